#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "archive/archive.h"

namespace valta9 {

// The window's way to the crane archive. Every operation runs on a thread of the archive's own,
// one after the other on its own connection, and its result is posted to this object, which
// lives on the window's thread and hands it on there: a slow or absent PostgreSQL server never
// holds the window, and a Qt SQL connection stays on the thread that opened it. Ending the
// service stops the operation under way within a second; one that will not stop is left to end
// with the program, its transaction never committed.
class ArchiveService : public QObject {
    Q_OBJECT
public:
    explicit ArchiveService(archive::ArchiveLocation location,
                            archive::Stamp stamp = archive::systemStamp(),
                            QObject* parent = nullptr);
    ~ArchiveService() override;

    [[nodiscard]] archive::ArchiveLocation location() const;
    // Operations asked for from now on go to this archive.
    void setLocation(archive::ArchiveLocation location);

    // Hands a callable to the window's thread, for progress while an operation runs.
    using Post = std::function<void(std::function<void()>)>;

    // Runs `job` on the archive's thread with the archive open for `access`, and hands its result,
    // or the problem of opening the archive, to `done` on the window's thread, unless `receiver`
    // is gone by then.
    template <typename T>
    void run(archive::Access access, std::function<Result<T>(archive::Archive&, const Post&)> job,
             QObject* receiver, std::function<void(Result<T>)> done) {
        auto delivery = std::make_shared<Delivery<T>>(Delivery<T>{receiver, std::move(done)});
        post(access, [shared = m_shared, job = std::move(job), delivery](archive::Archive* opened,
                                                                         const Problem* problem) {
            const Post progress = [shared, delivery](std::function<void()> step) {
                deliver(*shared, [delivery, step = std::move(step)] {
                    if (!delivery->receiver.isNull()) {
                        step();
                    }
                });
            };
            auto result = opened != nullptr ? job(*opened, progress) : Result<T>(*problem);
            const bool failed = !result.ok();
            deliver(*shared, [delivery, result = std::move(result)]() mutable {
                if (!delivery->receiver.isNull()) {
                    delivery->done(std::move(result));
                }
            });
            return failed;
        });
    }
    template <typename T>
    void run(archive::Access access, std::function<Result<T>(archive::Archive&)> job,
             QObject* receiver, std::function<void(Result<T>)> done) {
        run<T>(
            access, [job = std::move(job)](archive::Archive& a, const Post&) { return job(a); },
            receiver, std::move(done));
    }

    // Stores one dump file's bytes; `done` learns whether it was added, was there already, or
    // why it was not recorded.
    void record(std::vector<std::uint8_t> file, std::string fileName, QObject* receiver,
                std::function<void(Result<AddOutcome>)> done);

    // Whether operations are waiting or under way.
    [[nodiscard]] bool busy() const;

    // Whether a service ended with an operation that would not stop; the program then ends at
    // once rather than wait for it. waitForAbandoned waits for such operations up to `limit`.
    [[nodiscard]] static bool abandonedWork();
    static bool waitForAbandoned(std::chrono::milliseconds limit);

private:
    template <typename T> struct Delivery {
        QPointer<QObject> receiver; // made and read on the window's thread only
        std::function<void(Result<T>)> done;
    };

    // Runs on the archive's thread with the open archive, or without one and the problem of
    // opening it; true when the operation failed, so that the next one connects afresh.
    using Job = std::function<bool(archive::Archive*, const Problem*)>;
    void post(archive::Access access, Job job);

    struct Shared;
    // Posts to the service on the window's thread, unless the service has ended.
    static void deliver(Shared& shared, std::function<void()> callable);

    std::shared_ptr<Shared> m_shared;
};

} // namespace valta9
