/*
 * Implements the frame-range dialog. Three helpers create named fields, labels and buttons owned
 * by the dialog. The constructor lays these out as one sentence above a centred row of buttons.
 * B_OkClick parses both fields, checks the range with frameRangeRefusal, and only then stores it
 * and accepts. keyPressEvent sends Enter and Escape to the same handlers as the buttons, so
 * m_range changes only on a successful Ok.
 */
#include "reports/frame_range_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "image/layout.h"
#include "presentation/frame_selection.h"
#include "views/prompts.h"

namespace valta9 {

namespace {

QLineEdit* field(QWidget* parent, const char* name, int value) {
    auto* edit = new QLineEdit(QString::number(value), parent);
    // Object names let each widget be looked up by name.
    edit->setObjectName(QString::fromLatin1(name));
    // Room for "2047" and a little more, in whatever font.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    // Capping the width at twice the minimum keeps a field from stretching along the sentence.
    edit->setMaximumWidth(edit->minimumWidth() * 2);
    return edit;
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With neither auto-default nor default set, QDialog's own handling presses no button on
    // Enter. keyPressEvent decides instead.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

TForm_Kadr1::TForm_Kadr1(Prompts& prompts, QWidget* parent, FrameRange initial)
    : QDialog(parent, Qt::Tool), m_prompts(prompts) {
    setObjectName(QStringLiteral("Form_Kadr1"));
    setWindowTitle(QStringLiteral("Вывод кадров на печать"));

    // One sentence across the window: "Печатать с [0] кадра по [200] кадр".
    Label1 = label(this, "Label1", QStringLiteral("Печатать с"));
    E_Home = field(this, "E_Home", initial.first);
    Label2 = label(this, "Label2", QStringLiteral("кадра по"));
    E_End = field(this, "E_End", initial.last);
    Label3 = label(this, "Label3", QStringLiteral("кадр"));
    B_Ok = button(this, "B_Ok", QStringLiteral("Ok"));
    B_Cancel = button(this, "B_Cancel", QStringLiteral("Отмена"));

    auto* sentence = new QHBoxLayout;
    sentence->addWidget(Label1);
    sentence->addWidget(E_Home);
    sentence->addWidget(Label2);
    sentence->addWidget(E_End);
    sentence->addWidget(Label3);
    sentence->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(B_Ok);
    buttons->addWidget(B_Cancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(sentence);
    // The gap between the sentence and the buttons is twice the layout's usual spacing.
    layout->addSpacing(layout->spacing() * 2);
    layout->addLayout(buttons);
    layout->addStretch(1);
    // The window cannot be shrunk below what the layout needs.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // The window starts at 313 by 128 or more, growing when the font needs more room.
    resize(std::max(313, minimumSizeHint().width()), std::max(128, minimumSizeHint().height()));

    // Tab goes Ok, Cancel, first field, second field. Focus starts on Ok, so Enter right away
    // takes the initial range.
    setTabOrder(B_Ok, B_Cancel);
    setTabOrder(B_Cancel, E_Home);
    setTabOrder(E_Home, E_End);
    B_Ok->setFocus();

    connect(B_Ok, &QPushButton::clicked, this, &TForm_Kadr1::B_OkClick);
    connect(B_Cancel, &QPushButton::clicked, this, &TForm_Kadr1::B_CancelClick);
}

void TForm_Kadr1::B_OkClick() {
    FrameRange range;
    // The fields are checked in order. The first that fails to parse shows an error and returns,
    // leaving m_range unchanged and the dialog open.
    for (const auto& [edit, value] : {std::pair{E_Home, &range.first}, {E_End, &range.last}}) {
        const std::string text = edit->text().toStdString();
        const std::optional<int> number = parseInteger(text);
        if (!number) {
            m_prompts.error(this, QString::fromStdString(notAnIntegerMessage(text)));
            return;
        }
        *value = *number;
    }
    // The ring size layout::kFrames bounds both ends. A returned text is the reason for refusal
    // and is shown as a message, not an error.
    if (const auto refusal = frameRangeRefusal(range, static_cast<int>(layout::kFrames))) {
        m_prompts.message(this, QString::fromStdString(*refusal));
        return;
    }
    // The range is stored before accept, so range() holds it as soon as the dialog closes.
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
        // Enter on a focused button clicks that button, so Enter on Cancel cancels.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
            focused->click();
        } else {
            B_OkClick(); // Enter in a field takes the range typed
        }
        event->accept();
        return;
    case Qt::Key_Escape:
        B_CancelClick();
        event->accept();
        return;
    default:
        // Every other key gets QDialog's usual handling.
        QDialog::keyPressEvent(event);
    }
}

} // namespace valta9
