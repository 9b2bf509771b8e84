#include "app/go_to_frame_dialog.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "image/layout.h"

namespace valta9 {

GoToFrameDialog::GoToFrameDialog(std::optional<CalendarTime> newest, QWidget* parent)
    : QDialog(parent), m_byNumber(new QRadioButton(QStringLiteral("По &номеру кадра:"), this)),
      m_byTime(
          new QRadioButton(QStringLiteral("По &дате и времени (первый кадр не раньше):"), this)),
      Edit_GoFrame(new QSpinBox(this)), Edit_GoTime(new QDateTimeEdit(this)) {
    setObjectName(QStringLiteral("Form_GoTo"));
    setWindowTitle(QStringLiteral("Перейти к кадру"));
    m_byNumber->setObjectName(QStringLiteral("RB_GoFrame"));
    m_byTime->setObjectName(QStringLiteral("RB_GoTime"));
    Edit_GoFrame->setObjectName(QStringLiteral("Edit_GoFrame"));
    Edit_GoFrame->setRange(0, static_cast<int>(layout::kFrames) - 1);
    Edit_GoTime->setObjectName(QStringLiteral("Edit_GoTime"));
    Edit_GoTime->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    Edit_GoTime->setDateTimeRange(QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                  QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)));
    if (newest) {
        setMoment(*newest);
    }
    m_byNumber->setChecked(true);
    Edit_GoTime->setEnabled(false);
    connect(m_byNumber, &QRadioButton::toggled, Edit_GoFrame, &QWidget::setEnabled);
    connect(m_byTime, &QRadioButton::toggled, Edit_GoTime, &QWidget::setEnabled);

    auto* grid = new QGridLayout;
    grid->addWidget(m_byNumber, 0, 0);
    grid->addWidget(Edit_GoFrame, 0, 1);
    grid->addWidget(m_byTime, 1, 0);
    grid->addWidget(Edit_GoTime, 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    Edit_GoFrame->setFocus();
}

std::optional<int> GoToFrameDialog::frameNumber() const {
    return m_byNumber->isChecked() ? std::optional<int>(Edit_GoFrame->value()) : std::nullopt;
}

std::optional<CalendarTime> GoToFrameDialog::moment() const {
    if (!m_byTime->isChecked()) {
        return std::nullopt;
    }
    const QDateTime t = Edit_GoTime->dateTime();
    return CalendarTime{t.date().year(), t.date().month(),  t.date().day(),
                        t.time().hour(), t.time().minute(), t.time().second()};
}

void GoToFrameDialog::setFrameNumber(int frame) {
    m_byNumber->setChecked(true);
    Edit_GoFrame->setValue(frame);
}

void GoToFrameDialog::setMoment(const CalendarTime& when) {
    Edit_GoTime->setDateTime(QDateTime(QDate(when.year, when.month, when.day),
                                       QTime(when.hour, when.minute, when.second)));
}

} // namespace valta9
