/*
 * Runs SQL on one Connection. Each prepare or exec first calls statementStarts, and a failed
 * statement's error becomes the connection's Problem through problemOf. Transaction rolls back on
 * destruction unless commit ran; the matching BEGIN is issued by the caller. variantOf and cellOf
 * convert between a Cell and the driver's QVariant, using the column's type to settle nulls and
 * number widths.
 */
#include "archive/sql_run.h"

#include <QSqlError>

namespace valta9::archive {

Problem SqlRun::failure(const QSqlQuery& query) const {
    return m_connection.problemOf(query.lastError());
}

QSqlQuery SqlRun::query() {
    QSqlQuery q(m_connection.db());
    // Forward only: rows are read once, in order, and the driver need not keep the ones already
    // passed.
    q.setForwardOnly(true);
    return q;
}

Result<void> SqlRun::exec(std::string_view sql) {
    QSqlQuery q = query();
    return exec(q, sql);
}

Result<void> SqlRun::exec(QSqlQuery& query, std::string_view sql) {
    // Called before every statement, prepares included, so each one is timed on its own.
    m_connection.statementStarts();
    if (!query.exec(qs(sql))) {
        return failure(query);
    }
    return {};
}

Result<void> SqlRun::exec(QSqlQuery& query) {
    m_connection.statementStarts();
    if (!query.exec()) {
        return failure(query);
    }
    return {};
}

Result<void> SqlRun::prepare(QSqlQuery& query, std::string_view sql) {
    m_connection.statementStarts();
    if (!query.prepare(qs(sql))) {
        return failure(query);
    }
    return {};
}

// An uncommitted transaction is rolled back here, and the result is ignored because a destructor
// cannot report it.
Transaction::~Transaction() {
    if (m_open) {
        (void)m_run.exec("ROLLBACK");
    }
}

Result<void> Transaction::commit() {
    // Cleared before COMMIT so that the destructor does not roll back a second time. On failure
    // the rollback happens here and the commit's problem is returned.
    m_open = false;
    if (auto done = m_run.exec("COMMIT"); !done) {
        (void)m_run.exec("ROLLBACK");
        return done.problem();
    }
    return {};
}

QVariant variantOf(const Cell& cell, ColumnType type) {
    if (const auto* text = std::get_if<std::string>(&cell)) {
        return QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()));
    }
    if (const auto* whole = std::get_if<std::int64_t>(&cell)) {
        return QVariant::fromValue<qlonglong>(*whole);
    }
    if (const auto* real = std::get_if<double>(&cell)) {
        return *real;
    }
    // Reached only by a cell holding none of the three values. Its null still carries a type: an
    // empty Real cell, for example, binds as a null double.
    switch (type) {
    case ColumnType::Real:
    case ColumnType::Float:
        return QVariant(QMetaType::fromType<double>());
    case ColumnType::Id:
    case ColumnType::Integer:
    case ColumnType::BigInteger:
        return QVariant(QMetaType::fromType<qlonglong>());
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}

Cell cellOf(const QVariant& value, ColumnType type) {
    // A null reads back as a default Cell, whatever the column's type.
    if (value.isNull()) {
        return {};
    }
    switch (type) {
    case ColumnType::Id:
    case ColumnType::Integer:
    case ColumnType::BigInteger:
        return static_cast<std::int64_t>(value.toLongLong());
    case ColumnType::Real:
    case ColumnType::Float:
        return value.toDouble();
    // Every other column type, such as Key, Hash or Text, is read as UTF-8 text.
    default:
        return value.toString().toStdString();
    }
}

} // namespace valta9::archive
