#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "archive/archive.h"

namespace valta9 {

// The window's way to the crane archive. Every operation runs on a thread of the archive's own,
// one after the other on one connection, and its result comes back to the window's thread: a
// slow or absent PostgreSQL server never holds the window, and a Qt SQL connection stays on
// the thread that opened it.
class ArchiveService : public QObject {
    Q_OBJECT
public:
    explicit ArchiveService(archive::ArchiveLocation location, QObject* parent = nullptr);
    // Finishes the operation under way; those still waiting are dropped.
    ~ArchiveService() override;

    [[nodiscard]] archive::ArchiveLocation location() const;
    // Operations asked for from now on go to this archive.
    void setLocation(archive::ArchiveLocation location);

    // Runs `job` on the archive's thread and hands its result, or the problem of opening the
    // archive, to `done` on `receiver`'s thread; nothing is handed over once `receiver` is gone.
    template <typename T>
    void run(std::function<archive::ArchiveResult<T>(archive::Archive&)> job, QObject* receiver,
             std::function<void(archive::ArchiveResult<T>)> done) {
        post([job = std::move(job), done = std::move(done), receiver = QPointer<QObject>(receiver)](
                 archive::Archive* opened, const archive::ArchiveProblem* problem) {
            auto result = opened != nullptr ? job(*opened) : archive::ArchiveResult<T>(*problem);
            const bool failed = std::holds_alternative<archive::ArchiveProblem>(result);
            if (!receiver.isNull()) {
                QMetaObject::invokeMethod(
                    receiver.data(),
                    [done, result = std::move(result)]() mutable { done(std::move(result)); },
                    Qt::QueuedConnection);
            }
            return failed;
        });
    }

    // Stores one dump file's bytes; `done` learns whether it was added, was there already, or
    // why it was not recorded.
    void record(std::vector<std::uint8_t> file, std::string fileName, QObject* receiver,
                std::function<void(archive::ArchiveResult<archive::AddOutcome>)> done);

    // Whether operations are waiting or under way.
    [[nodiscard]] bool busy() const { return m_pending.load() > 0; }

signals:
    // Emitted on the window's thread when the last operation waiting has finished.
    void idle();

private:
    // Runs on the archive's thread with the open archive, or without one and the problem of
    // opening it; true when the operation failed, so that the next one connects afresh.
    using Job = std::function<bool(archive::Archive*, const archive::ArchiveProblem*)>;
    void post(Job job);

    class Worker;
    mutable std::mutex m_mutex;
    archive::ArchiveLocation m_location;
    int m_generation = 0; // counts the changes of location
    std::atomic<int> m_pending{0};
    std::shared_ptr<std::atomic<bool>> m_stopping;
    QThread m_thread;
    Worker* m_worker = nullptr;
};

} // namespace valta9
