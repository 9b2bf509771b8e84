#include "reports/frame_range_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "image/layout.h"
#include "presentation/frame_selection.h"
#include "views/prompts.h"

namespace valta9 {

namespace {

template <typename Widget> Widget* place(Widget* widget, const char* name, int left, int top) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->move(left, top);
    return widget;
}

QLineEdit* field(QWidget* parent, const char* name, int left, const QString& text) {
    auto* edit = place(new QLineEdit(text, parent), name, left, 36);
    edit->resize(65, edit->sizeHint().height());
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, int left, const QString& caption) {
    auto* b = place(new QPushButton(caption, parent), name, left, 80);
    b->resize(75, 25);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

TForm_Kadr1::TForm_Kadr1(Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_prompts(prompts) {
    setObjectName(QStringLiteral("Form_Kadr1"));
    setWindowTitle(QStringLiteral("Вывод кадров на печать"));
    setFixedSize(313, 128);
    // The positions are those of a window set in 11-pixel type; a larger default would push
    // the words of the sentence into the fields.
    QFont design = font();
    design.setPixelSize(11);
    setFont(design);

    // One sentence across the window: "Печатать с [0] кадра по [200] кадр".
    Label1 = place(new QLabel(QStringLiteral("Печатать с"), this), "Label1", 8, 40);
    E_Home = field(this, "E_Home", 74, QStringLiteral("0"));
    Label2 = place(new QLabel(QStringLiteral("кадра по"), this), "Label2", 148, 40);
    E_End = field(this, "E_End", 206, QStringLiteral("200"));
    Label3 = place(new QLabel(QStringLiteral("кадр"), this), "Label3", 280, 40);
    B_Ok = button(this, "B_Ok", 72, QStringLiteral("Ok"));
    B_Cancel = button(this, "B_Cancel", 176, QStringLiteral("Отмена"));
    for (QLabel* label : {Label1, Label2, Label3}) {
        label->adjustSize();
    }

    setTabOrder(B_Ok, B_Cancel);
    setTabOrder(B_Cancel, E_Home);
    setTabOrder(E_Home, E_End);
    B_Ok->setFocus();

    connect(B_Ok, &QPushButton::clicked, this, &TForm_Kadr1::B_OkClick);
    connect(B_Cancel, &QPushButton::clicked, this, &TForm_Kadr1::B_CancelClick);
}

void TForm_Kadr1::B_OkClick() {
    FrameRange range;
    for (const auto& [edit, value] : {std::pair{E_Home, &range.first}, {E_End, &range.last}}) {
        const std::string text = edit->text().toStdString();
        const std::optional<int> number = parseInteger(text);
        if (!number) {
            m_prompts.error(this, QString::fromStdString(notAnIntegerMessage(text)));
            return;
        }
        *value = *number;
    }
    if (const auto refusal = frameRangeRefusal(range, static_cast<int>(layout::kFrames))) {
        m_prompts.message(this, QString::fromStdString(*refusal));
        return;
    }
    m_range = range;
    accept();
}

void TForm_Kadr1::B_CancelClick() {
    reject();
}

void TForm_Kadr1::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
            focused->click();
        }
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace valta9
