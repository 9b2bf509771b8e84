/*
 * Asks where to go in a recording: by frame number or by date and time, chosen with two radio
 * buttons. Typing into a field selects its button. On Ok, B_OkClick parses only the chosen field
 * and stores the result in m_frame or m_moment, leaving the other empty; the dialog is accepted
 * only when parsing succeeds, and otherwise shows an error through Prompts and stays open.
 */
#include "app/go_to_frame_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "image/layout.h"
#include "presentation/frame_selection.h"
#include "views/prompts.h"
#include "views/qs.h"

namespace valta9 {

GoToFrameDialog::GoToFrameDialog(Prompts& prompts, std::optional<CalendarTime> newest,
                                 QWidget* parent)
    : QDialog(parent), m_prompts(prompts),
      m_byNumber(new QRadioButton(QStringLiteral("По &номеру кадра:"), this)),
      m_byTime(
          new QRadioButton(QStringLiteral("По &дате и времени (первый кадр не раньше):"), this)),
      Edit_GoFrame(new QLineEdit(this)), Edit_GoTime(new QLineEdit(this)) {
    setObjectName(QStringLiteral("Form_GoTo"));
    setWindowTitle(QStringLiteral("Перейти к кадру"));
    m_byNumber->setObjectName(QStringLiteral("RB_GoFrame"));
    m_byTime->setObjectName(QStringLiteral("RB_GoTime"));
    Edit_GoFrame->setObjectName(QStringLiteral("Edit_GoFrame"));
    Edit_GoFrame->setPlaceholderText(QStringLiteral("0 … %1").arg(layout::kLastFrame));
    Edit_GoTime->setObjectName(QStringLiteral("Edit_GoTime"));
    Edit_GoTime->setPlaceholderText(QStringLiteral("ДД.ММ.ГГГГ ЧЧ:ММ:СС"));
    // The width fits a full "00.00.0000 00:00:00" in the current font, plus 16 pixels of margin.
    Edit_GoTime->setMinimumWidth(
        Edit_GoTime->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) + 16);
    // When the newest moment is known, the time field is pre-filled in the typed format, ready to
    // be edited.
    if (newest) {
        Edit_GoTime->setText(qs(typedMoment(*newest)));
    }
    m_byNumber->setChecked(true);
    // Typing into a field chooses it.
    connect(Edit_GoFrame, &QLineEdit::textEdited, m_byNumber,
            [this] { m_byNumber->setChecked(true); });
    connect(Edit_GoTime, &QLineEdit::textEdited, m_byTime, [this] { m_byTime->setChecked(true); });

    auto* grid = new QGridLayout;
    grid->addWidget(m_byNumber, 0, 0);
    grid->addWidget(Edit_GoFrame, 0, 1);
    grid->addWidget(m_byTime, 1, 0);
    grid->addWidget(Edit_GoTime, 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    // Ok goes through B_OkClick instead of accept directly, so bad input keeps the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &GoToFrameDialog::B_OkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    Edit_GoFrame->setFocus();
}

void GoToFrameDialog::B_OkClick() {
    // Both results are cleared first, so after a failed try only the current choice's value can
    // end up set.
    m_frame.reset();
    m_moment.reset();
    if (m_byNumber->isChecked()) {
        const QString text = Edit_GoFrame->text().trimmed();
        const std::optional<int> frame = parseFrameNumber(text.toStdString());
        // On failure, the message quotes the trimmed text, focus returns to the field, and the
        // dialog stays open.
        if (!frame) {
            m_prompts.error(this, qs(notAFrameNumberMessage(text.toStdString())));
            Edit_GoFrame->setFocus();
            return;
        }
        m_frame = frame;
    } else {
        const QString text = Edit_GoTime->text().trimmed();
        m_moment = parseTypedMoment(text.toStdString());
        // The parse result is stored before the check, so on failure m_moment is empty and both
        // results stay unset.
        if (!m_moment) {
            m_prompts.error(this, qs(notAMomentMessage(text.toStdString())));
            Edit_GoTime->setFocus();
            return;
        }
    }
    accept();
}

} // namespace valta9
