#pragma once

#include <QDialog>
#include <optional>

#include "presentation/frame_time.h"

class QLineEdit;
class QRadioButton;

namespace valta9 {

class Prompts;

// "Перейти к кадру": a frame by its number in the ring, or the first frame recorded at or after
// a date and time. Both are typed as text, whole ("18.11.2026 12:00:00", the seconds optional),
// and read only on "Ok": a text that is not a frame number or a moment gets a message and the
// dialog stays. Laid out, so that it reads in any font.
class GoToFrameDialog : public QDialog {
    Q_OBJECT
public:
    // `newest` is where the date and time start: the newest frame's, when there is one.
    GoToFrameDialog(Prompts& prompts, std::optional<CalendarTime> newest,
                    QWidget* parent = nullptr);

    // The number asked for, when the frame is asked for by number.
    [[nodiscard]] std::optional<int> frameNumber() const { return m_frame; }
    // The moment asked for, when the frame is asked for by date and time.
    [[nodiscard]] std::optional<CalendarTime> moment() const { return m_moment; }

    // "Ok": takes what the chosen field holds, or tells why it cannot.
    void B_OkClick();

private:
    Prompts& m_prompts;
    QRadioButton* m_byNumber;
    QRadioButton* m_byTime;
    QLineEdit* Edit_GoFrame;
    QLineEdit* Edit_GoTime;
    std::optional<int> m_frame;
    std::optional<CalendarTime> m_moment;
};

} // namespace valta9
