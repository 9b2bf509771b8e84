/*
 * Records dump files in this computer's archive and copies the readings it holds into the
 * configured archive in the background. record hands the bytes to the local service, then counts
 * what waits and calls send. send counts, pushes the readings on the configured service's thread
 * by opening the local archive there, and counts again; m_sending and m_again fold any calls made
 * meanwhile into one more round. A timer started by start calls send every interval. m_sends
 * decides whether anything is sent at all and is recomputed by configuredChanged, and stateChanged
 * follows each count.
 */
#include "app/archive_sync.h"

#include <QPointer>
#include <system_error>

#include "app/archive_service.h"
#include "archive/sync.h"

namespace valta9 {

namespace {

// Whether two locations name one archive: the same SQLite file, however its path is written,
// or the same PostgreSQL address.
bool sameArchive(const archive::ArchiveLocation& a, const archive::ArchiveLocation& b) {
    // Archives on different engines never match.
    if (a.engine != b.engine) {
        return false;
    }
    if (a.engine == archive::ArchiveEngine::Postgres) {
        // PostgreSQL addresses match only when their shown strings are equal character for
        // character.
        return a.shown() == b.shown();
    }
    std::error_code error;
    // weakly_canonical resolves the parts of each path that exist, so "data/./a.sqlite" and
    // "data/a.sqlite" match. If the first call fails, the second path is not resolved at all; if
    // either call fails, the two paths are compared lexically normalised instead.
    const auto first = std::filesystem::weakly_canonical(a.file, error);
    const auto second = error ? b.file : std::filesystem::weakly_canonical(b.file, error);
    return error ? a.file.lexically_normal() == b.file.lexically_normal() : first == second;
}

// Whether readings recorded in `local` are sent on to `configured`: they are other archives.
bool sendsOn(const ArchiveService& local, const ArchiveService& configured) {
    // The same service object passed twice, or two services on one archive, means readings stay
    // where they are recorded.
    return &local != &configured && !sameArchive(local.location(), configured.location());
}

} // namespace

ArchiveSync::ArchiveSync(ArchiveService& local, ArchiveService& configured,
                         std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent), m_local(local), m_configured(configured),
      m_sends(sendsOn(local, configured)) {
    // The timer is set up but not started; nothing is sent on its own until start is called.
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &ArchiveSync::send);
}

ArchiveSync::~ArchiveSync() = default;

void ArchiveSync::start() {
    m_timer.start();
    // Sends at once rather than only after the first interval, which is three minutes by default.
    send();
}

void ArchiveSync::stop() {
    m_timer.stop();
}

void ArchiveSync::configuredChanged() {
    m_sends = sendsOn(m_local, m_configured);
    // The count and the failure belonged to the former target, so they are cleared, and shown
    // cleared, before anything else happens.
    m_state = {};
    emit stateChanged();
    // Only a started sync sends here. A change made while stopped leaves the state cleared until
    // the next send.
    if (m_timer.isActive()) {
        send();
    }
}

void ArchiveSync::record(std::vector<std::uint8_t> file, std::string fileName, QObject* receiver,
                         std::function<void(Result<AddOutcome>)> done) {
    m_local.record(std::move(file), std::move(fileName), this,
                   [this, receiver = QPointer<QObject>(receiver),
                    done = std::move(done)](Result<AddOutcome> result) {
                       // A failed recording, or one with nowhere to send on, goes straight to
                       // done. The QPointer makes done skipped when the receiver has been
                       // destroyed meanwhile.
                       if (!result || !sends()) {
                           if (receiver) {
                               done(std::move(result));
                           }
                           return;
                       }
                       // What waits is known before the recording is told, so that the status
                       // bar never says "записано" of a reading that is still to be sent.
                       count([this, receiver, done, result = std::move(result)](bool) mutable {
                           if (receiver) {
                               done(std::move(result));
                           }
                           // send follows done whether or not the count succeeded. A send already
                           // under way makes it run once more afterwards.
                           send();
                       });
                   });
}

void ArchiveSync::count(std::function<void(bool counted)> then) {
    const std::string target = m_configured.location().shown();
    m_local.run<int>(
        archive::Access::Read,
        [target](archive::Archive& local) { return local.unsentCount(target); }, this,
        [this, then = std::move(then)](Result<int> counted) {
            if (counted) {
                m_state.waiting = *counted;
            } else {
                m_state.failure = counted.problem();
            }
            emit stateChanged();
            then(counted.ok());
        });
}

void ArchiveSync::send() {
    if (!sends()) {
        return;
    }
    // A send asked for during another sets m_again. However many such calls arrive, finishSending
    // starts just one more round.
    if (m_sending) {
        m_again = true;
        return;
    }
    m_sending = true;
    count([this](bool counted) {
        if (!counted) {
            finishSending();
            return;
        }
        if (m_state.waiting == 0) {
            m_state.failure.reset();
            emit stateChanged();
            finishSending();
            return;
        }
        const archive::ArchiveLocation local = m_local.location();
        m_configured.run<archive::CopySummary>(
            archive::Access::Write,
            [local](archive::Archive& target) -> Result<archive::CopySummary> {
                // This work runs on the configured service's thread, so the local archive is
                // opened there anew for writing instead of being used through m_local.
                auto opened = archive::Archive::open(local, archive::Access::Write);
                if (!opened) {
                    return opened.problem();
                }
                auto summary = archive::pushReadings(**opened, target);
                // Told as a failure, so that the next sending connects afresh.
                if (summary && summary->stopped) {
                    return *summary->stopped;
                }
                return summary;
            },
            this,
            [this](Result<archive::CopySummary> result) {
                if (result) {
                    m_state.failure.reset();
                    if (result->sent > 0) {
                        emit readingsSent();
                    }
                } else {
                    // The failure stays in m_state until a later send succeeds or finds nothing
                    // waiting; a successful count alone does not clear it.
                    m_state.failure = result.problem();
                }
                // Counting again after the attempt makes waiting show what is left, and only then
                // does the sending end.
                count([this](bool) { finishSending(); });
            });
    });
}

void ArchiveSync::finishSending() {
    // The flag is cleared before the follow-up send, so that send is not itself folded into
    // m_again.
    m_sending = false;
    if (m_again) {
        m_again = false;
        send();
    }
}

} // namespace valta9
