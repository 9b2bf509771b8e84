#include "app/archive_service.h"

#include <QMetaObject>
#include <thread>

#include "archive/record_dump.h"

namespace valta9 {

namespace {

// How long the end of the service waits for the operation under way, once cancelled, before it
// leaves it to end with the program: the window closes within a second whatever the archive does.
constexpr std::chrono::milliseconds kStopWait{700};

std::atomic<int> g_abandoned{0};
std::mutex g_abandonedMutex;
std::condition_variable g_abandonedDone;

} // namespace

// What the service and its thread share; the thread keeps it alive for as long as it runs.
struct ArchiveService::Shared {
    struct Task {
        archive::Access access;
        Job job;
        archive::ArchiveLocation location;
        int generation;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<Task> tasks;
    int pending = 0; // tasks waiting or under way
    bool stopping = false;
    bool done = false;
    ArchiveService* owner = nullptr; // cleared under the mutex when the service ends
    archive::ArchiveLocation location;
    archive::Stamp stamp;
    int generation = 0; // counts the changes of location
    std::shared_ptr<archive::Canceller> current;

    // The thread's own: its archive, opened by the first operation and again after one that
    // failed, a change of location, or one that must write where this one only reads.
    std::unique_ptr<archive::Archive> archive;
    int openGeneration = -1;

    void loop();
};

void ArchiveService::Shared::loop() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping || !tasks.empty(); });
            if (stopping) {
                break;
            }
            task = std::move(tasks.front());
            tasks.pop_front();
        }
        if (archive &&
            (openGeneration != task.generation || (task.access == archive::Access::Write &&
                                                   archive->access() == archive::Access::Read))) {
            archive.reset();
        }
        Problem problem;
        if (!archive) {
            auto opened = archive::Archive::open(task.location, task.access, stamp);
            if (opened) {
                archive = std::move(*opened);
                openGeneration = task.generation;
            } else {
                problem = opened.problem();
            }
        }
        {
            const std::lock_guard lock(mutex);
            current = archive ? archive->canceller() : nullptr;
            if (stopping && current) {
                current->cancel();
            }
        }
        if (task.job(archive.get(), &problem)) {
            archive.reset();
        }
        const std::lock_guard lock(mutex);
        current.reset();
        if (pending > 0) {
            --pending;
        }
    }
    archive.reset(); // closed on the thread that opened it
    const std::lock_guard lock(mutex);
    done = true;
    finished.notify_all();
}

ArchiveService::ArchiveService(archive::ArchiveLocation location, archive::Stamp stamp,
                               QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>()) {
    m_shared->owner = this;
    m_shared->location = std::move(location);
    m_shared->stamp = std::move(stamp);
    std::thread([shared = m_shared] { shared->loop(); }).detach();
}

ArchiveService::~ArchiveService() {
    std::unique_lock lock(m_shared->mutex);
    m_shared->owner = nullptr;
    m_shared->stopping = true;
    m_shared->tasks.clear();
    m_shared->pending = 0;
    if (m_shared->current) {
        m_shared->current->cancel();
    }
    m_shared->wake.notify_all();
    if (!m_shared->finished.wait_for(lock, kStopWait, [&] { return m_shared->done; })) {
        // Still connecting, or a server that answers nothing: left to end on its own.
        ++g_abandoned;
        std::thread([shared = m_shared] {
            std::unique_lock wait(shared->mutex);
            shared->finished.wait(wait, [&] { return shared->done; });
            wait.unlock();
            const std::lock_guard count(g_abandonedMutex);
            --g_abandoned;
            g_abandonedDone.notify_all();
        }).detach();
    }
}

bool ArchiveService::abandonedWork() {
    return g_abandoned.load() > 0;
}

bool ArchiveService::waitForAbandoned(std::chrono::milliseconds limit) {
    std::unique_lock lock(g_abandonedMutex);
    return g_abandonedDone.wait_for(lock, limit, [] { return g_abandoned.load() == 0; });
}

archive::ArchiveLocation ArchiveService::location() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->location;
}

void ArchiveService::setLocation(archive::ArchiveLocation location) {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->location = std::move(location);
    ++m_shared->generation;
}

bool ArchiveService::busy() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->pending > 0;
}

void ArchiveService::post(archive::Access access, Job job) {
    const std::lock_guard lock(m_shared->mutex);
    ++m_shared->pending;
    m_shared->tasks.push_back({access, std::move(job), m_shared->location, m_shared->generation});
    m_shared->wake.notify_all();
}

void ArchiveService::deliver(Shared& shared, std::function<void()> callable) {
    // Under the mutex, so that the service cannot end between the check and the post.
    const std::lock_guard lock(shared.mutex);
    if (shared.owner != nullptr) {
        QMetaObject::invokeMethod(shared.owner, std::move(callable), Qt::QueuedConnection);
    }
}

void ArchiveService::record(std::vector<std::uint8_t> file, std::string fileName, QObject* receiver,
                            std::function<void(Result<AddOutcome>)> done) {
    run<AddOutcome>(
        archive::Access::Write,
        [file = std::move(file), fileName = std::move(fileName)](archive::Archive& archive) {
            return archive.add(file, fileName);
        },
        receiver,
        [done = std::move(done)](Result<AddOutcome> result) {
            if (!result) {
                result = archive::notRecorded(result.problem());
            }
            done(std::move(result));
        });
}

} // namespace valta9
