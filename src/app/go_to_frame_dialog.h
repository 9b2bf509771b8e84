#pragma once

#include <QDialog>
#include <optional>

#include "presentation/frame_time.h"

class QDateTimeEdit;
class QRadioButton;
class QSpinBox;

namespace valta9 {

// "Перейти к кадру": a frame by its number in the ring, or the first frame recorded at or after
// a date and time. Laid out, so that it reads in any font.
class GoToFrameDialog : public QDialog {
    Q_OBJECT
public:
    // `newest` is where the date and time start: the newest frame's, when there is one.
    GoToFrameDialog(std::optional<CalendarTime> newest, QWidget* parent = nullptr);

    // The number asked for, when the frame is asked for by number.
    [[nodiscard]] std::optional<int> frameNumber() const;
    // The moment asked for, when the frame is asked for by date and time.
    [[nodiscard]] std::optional<CalendarTime> moment() const;

    void setFrameNumber(int frame);
    void setMoment(const CalendarTime& when);

private:
    QRadioButton* m_byNumber;
    QRadioButton* m_byTime;
    QSpinBox* Edit_GoFrame;
    QDateTimeEdit* Edit_GoTime;
};

} // namespace valta9
