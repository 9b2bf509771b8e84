#pragma once

#include <cstddef>
#include <string>

namespace valta9::transfer {

// Colours of the status bar through a transfer; button face is the bar's own colour.
enum class StatusColour { ButtonFace, Red, Yellow, Green };

// Where the transfer shows its stages: the status bar's text and colour and the progress bar.
// Calls come from the thread that runs the transfer. Texts are UTF-8.
class TransferObserver {
public:
    virtual ~TransferObserver() = default;

    virtual void statusText(const std::string& text) { (void)text; }
    virtual void statusColour(StatusColour colour) { (void)colour; }
    virtual void progressVisible(bool visible) { (void)visible; }
    // Called only when the position changes.
    virtual void progressPosition(int position) { (void)position; }
};

// Follows a loop over bytes on the progress bar: position index / 2700, each change reported
// once, so that a reception of 270337 bytes makes a hundred calls rather than one per byte.
class ProgressFollower {
public:
    explicit ProgressFollower(TransferObserver& observer, int shown) noexcept
        : m_observer(observer), m_shown(shown) {}

    void at(std::size_t index) {
        const int position = static_cast<int>(index / kBytesPerStep);
        if (position != m_shown) {
            m_observer.progressPosition(position);
            m_shown = position;
        }
    }

    static constexpr std::size_t kBytesPerStep = 2700;

private:
    TransferObserver& m_observer;
    int m_shown;
};

} // namespace valta9::transfer
