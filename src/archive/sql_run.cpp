#include "archive/sql_run.h"

#include <QSqlError>

#include "text/utf8.h"

namespace valta9::archive {

namespace {

QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ArchiveProblem SqlRun::failure(const QSqlQuery& query) const {
    const QSqlError error = query.lastError();
    QString reason = error.databaseText().trimmed();
    if (reason.isEmpty()) {
        reason = error.driverText().trimmed();
    }
    return {ArchiveFault::Failed,
            "Ошибка архива " + m_shown + ": " + validUtf8(reason.toStdString())};
}

std::optional<ArchiveProblem> SqlRun::exec(std::string_view sql) {
    QSqlQuery query(m_db);
    return exec(query, sql);
}

std::optional<ArchiveProblem> SqlRun::exec(QSqlQuery& query, std::string_view sql) {
    if (!query.exec(qtText(sql))) {
        return failure(query);
    }
    return std::nullopt;
}

std::optional<ArchiveProblem> SqlRun::exec(QSqlQuery& query) {
    if (!query.exec()) {
        return failure(query);
    }
    return std::nullopt;
}

std::optional<ArchiveProblem> SqlRun::prepare(QSqlQuery& query, std::string_view sql) {
    if (!query.prepare(qtText(sql))) {
        return failure(query);
    }
    return std::nullopt;
}

Transaction::~Transaction() {
    if (m_open) {
        (void)m_run.exec("ROLLBACK");
    }
}

std::optional<ArchiveProblem> Transaction::commit() {
    m_open = false;
    if (auto problem = m_run.exec("COMMIT")) {
        (void)m_run.exec("ROLLBACK");
        return problem;
    }
    return std::nullopt;
}

} // namespace valta9::archive
