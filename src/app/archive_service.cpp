#include "app/archive_service.h"

#include "archive/record_dump.h"

namespace valta9 {

// Lives on the archive's thread and keeps its connection, opened by the first operation and
// again after one that failed or a change of location.
class ArchiveService::Worker : public QObject {
public:
    std::unique_ptr<archive::Archive> archive;
    int generation = -1;
};

ArchiveService::ArchiveService(archive::ArchiveLocation location, QObject* parent)
    : QObject(parent), m_location(std::move(location)),
      m_stopping(std::make_shared<std::atomic<bool>>(false)), m_worker(new Worker) {
    m_thread.setObjectName(QStringLiteral("archive"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

ArchiveService::~ArchiveService() {
    m_stopping->store(true);
    // Queued behind the operations still waiting, which the flag above turns into nothing: the
    // connection is closed on the thread that opened it.
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker] {
            worker->archive.reset();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
    delete m_worker;
}

archive::ArchiveLocation ArchiveService::location() const {
    const std::lock_guard lock(m_mutex);
    return m_location;
}

void ArchiveService::setLocation(archive::ArchiveLocation location) {
    const std::lock_guard lock(m_mutex);
    m_location = std::move(location);
    ++m_generation;
}

void ArchiveService::post(Job job) {
    archive::ArchiveLocation location;
    int generation = 0;
    {
        const std::lock_guard lock(m_mutex);
        location = m_location;
        generation = m_generation;
    }
    ++m_pending;
    QMetaObject::invokeMethod(
        m_worker,
        [this, worker = m_worker, stopping = m_stopping, job = std::move(job),
         location = std::move(location), generation] {
            if (!stopping->load()) {
                if (worker->generation != generation) {
                    worker->archive.reset();
                }
                archive::ArchiveProblem problem;
                if (!worker->archive) {
                    auto opened = archive::Archive::open(location);
                    if (auto* archive = std::get_if<std::unique_ptr<archive::Archive>>(&opened)) {
                        worker->archive = std::move(*archive);
                        worker->generation = generation;
                    } else {
                        problem = std::get<archive::ArchiveProblem>(opened);
                    }
                }
                if (job(worker->archive.get(), &problem)) {
                    worker->archive.reset();
                }
            }
            if (--m_pending == 0 && !stopping->load()) {
                QMetaObject::invokeMethod(this, &ArchiveService::idle, Qt::QueuedConnection);
            }
        },
        Qt::QueuedConnection);
}

void ArchiveService::record(std::vector<std::uint8_t> file, std::string fileName, QObject* receiver,
                            std::function<void(archive::ArchiveResult<archive::AddOutcome>)> done) {
    run<archive::AddOutcome>(
        [file = std::move(file), fileName = std::move(fileName)](archive::Archive& archive) {
            return archive.add(file, fileName);
        },
        receiver,
        [done = std::move(done)](archive::ArchiveResult<archive::AddOutcome> result) {
            if (auto* problem = std::get_if<archive::ArchiveProblem>(&result)) {
                result = archive::notRecorded(std::move(*problem));
            }
            done(std::move(result));
        });
}

} // namespace valta9
