/*
 * Copies named texts, visibilities and progress values from the presentation layer onto the
 * widgets of those names under `root`, in one pass per kind.
 */
#include "views/apply_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "views/qs.h"

namespace valta9 {

void applyTexts(QWidget* root, const ViewTexts& views) {
    for (const auto& [name, text] : views.texts) {
        // A name that matches no widget gives null, which both casts reject; a widget that is
        // neither a label nor a line edit is also skipped.
        QWidget* w = root->findChild<QWidget*>(qs(name));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(qs(text));
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(qs(text));
            // Keeps the field showing the start of a value longer than its width.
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

} // namespace valta9
