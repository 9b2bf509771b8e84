#include "views/apply_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "views/qs.h"

namespace valta9 {

void applyTexts(QWidget* root, const ViewTexts& views) {
    for (const auto& [name, text] : views.texts) {
        QWidget* w = root->findChild<QWidget*>(qs(name));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(qs(text));
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(qs(text));
            edit->setCursorPosition(0);
        }
    }
    for (const auto& [name, shown] : views.visible) {
        if (QWidget* w = root->findChild<QWidget*>(qs(name))) {
            w->setVisible(shown);
        }
    }
    for (const auto& [name, value] : views.progress) {
        if (auto* bar = root->findChild<QProgressBar*>(qs(name))) {
            bar->setValue(value);
        }
    }
}

ViewTexts readTexts(const QWidget& root, std::span<const std::string> texts,
                    std::span<const std::string> visibility, std::span<const std::string> bars) {
    ViewTexts views;
    for (const std::string& name : texts) {
        views.text(name, widgetText(root.findChild<QWidget*>(qs(name))).toStdString());
    }
    for (const std::string& name : visibility) {
        const auto* w = root.findChild<QWidget*>(qs(name));
        views.visible.emplace_back(name, w != nullptr && !w->isHidden());
    }
    for (const std::string& name : bars) {
        const auto* bar = root.findChild<QProgressBar*>(qs(name));
        views.progress.emplace_back(name, bar != nullptr ? bar->value() : 0);
    }
    return views;
}

QString widgetText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text();
    }
    return {};
}

} // namespace valta9
