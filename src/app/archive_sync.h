#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_location.h"
#include "readings/archive_records.h"
#include "result/result.h"

namespace valta9 {

class ArchiveService;

// How often the window sends what waits while it is open.
inline constexpr std::chrono::milliseconds kSendInterval = std::chrono::minutes(3);

// What waits to be sent, as last counted.
struct SendState {
    int waiting = 0; // readings of this computer's archive that the configured one lacks
    // Why the last sending did not complete; none once one has.
    std::optional<Problem> failure;
};

// Local first: every reading the window records goes at once into the archive on this computer,
// which is always at hand, and from there to the archive the settings name (the organisation's
// PostgreSQL server) in the background: at start, after each reading and every few minutes.
// Sending runs on the configured archive's own thread and opens this computer's archive there;
// a server out of reach costs a failed attempt and nothing else, and what was not sent goes with
// the next. When the configured archive is this computer's, readings are recorded there and
// nothing is sent.
class ArchiveSync : public QObject {
    Q_OBJECT
public:
    // `local` is the archive on this computer, `configured` the one the settings name; both live
    // as long as this object.
    ArchiveSync(ArchiveService& local, ArchiveService& configured,
                std::chrono::milliseconds interval = kSendInterval, QObject* parent = nullptr);
    ~ArchiveSync() override;

    // Whether readings are sent on: the configured archive is another than this computer's.
    [[nodiscard]] bool sends() const { return m_sends; }
    [[nodiscard]] const SendState& state() const { return m_state; }

    // Records a dump file's bytes in this computer's archive; `done` learns how, and what
    // waits is counted and sent after it.
    void record(std::vector<std::uint8_t> file, std::string fileName, QObject* receiver,
                std::function<void(Result<AddOutcome>)> done);
    // Sends what waits now, or once the sending under way has ended; counts what waits.
    void send();
    // Starts sending: now and every interval. Until then nothing is sent on its own; stop ends
    // it again (the recording of opened dumps turned off).
    void start();
    void stop();
    // The configured archive has changed: what waits is counted for it, and sent.
    void configuredChanged();

signals:
    // The count of what waits, or the outcome of a sending, is known.
    void stateChanged();
    // Some readings reached the configured archive.
    void readingsSent();

private:
    // Counts what waits on this computer's thread, then calls `then` with whether it could.
    void count(std::function<void(bool counted)> then);
    void finishSending();

    ArchiveService& m_local;
    ArchiveService& m_configured;
    QTimer m_timer;
    SendState m_state;
    // Whether the two are other archives, worked out when the configured one is set: it asks the
    // file system, and is asked on every state shown.
    bool m_sends = false;
    bool m_sending = false;
    bool m_again = false; // asked to send while sending
};

} // namespace valta9
