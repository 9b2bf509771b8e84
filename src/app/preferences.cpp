/*
 * Keeps the window's settings under fixed keys. Every getter and setter goes through value and
 * setValue, which use the QSettings store when there is one and the in-memory map otherwise.
 * system() opens the user-scope store named valta9; the path constructor opens an ini file; the
 * default constructor opens nothing, so values last as long as the object.
 */
#include "app/preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace valta9 {

namespace {

// The key each setting is kept under; renaming one loses what earlier runs stored under it.
const QString kRecent = QStringLiteral("files/recent");
const QString kLastFolder = QStringLiteral("files/lastFolder");
const QString kGeometry = QStringLiteral("window/geometry");
const QString kOperator = QStringLiteral("operator/texts");
const QString kArchive = QStringLiteral("archive/location");
const QString kRecordDumps = QStringLiteral("archive/recordDumps");

} // namespace

std::unique_ptr<Preferences> Preferences::system() {
    return std::unique_ptr<Preferences>(new Preferences(std::make_unique<QSettings>(
        QSettings::UserScope, QStringLiteral("valta9"), QStringLiteral("valta9"))));
}

Preferences::Preferences(const QString& path)
    : Preferences(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

Preferences::Preferences() = default;

Preferences::Preferences(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {}

Preferences::~Preferences() = default;

void Preferences::sync() {
    m_settings->sync();
}

QVariant Preferences::value(const QString& key) const {
    // A key never set gives an invalid QVariant, so the getters return an empty list, string or
    // array.
    return m_settings ? m_settings->value(key) : m_memory.value(key);
}

void Preferences::setValue(const QString& key, const QVariant& value) {
    if (m_settings) {
        m_settings->setValue(key, value);
    } else {
        m_memory.insert(key, value);
    }
}

QStringList Preferences::recentFiles() const {
    return value(kRecent).toStringList();
}

void Preferences::addRecentFile(const QString& given) {
    // Kept whole, so that it opens from any working folder.
    const QString path = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
    // Moving the path to the front keeps each entry once: adding b to [a, b] gives [b, a]; a new
    // path added to eight entries drops the oldest.
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFiles) {
        files.removeLast();
    }
    setValue(kRecent, files);
}

void Preferences::removeRecentFile(const QString& path) {
    QStringList files = recentFiles();
    // The path is not cleaned here, so it must match the stored form exactly to be removed.
    files.removeAll(path);
    setValue(kRecent, files);
}

QString Preferences::dumpFolder() const {
    const QString last = value(kLastFolder).toString();
    if (!last.isEmpty() && QDir(last).exists()) {
        return last;
    }
    // The relative folder name is looked up from the working folder, and its absolute form is
    // returned.
    if (QDir(QString::fromLatin1(kDumpFolder)).exists()) {
        return QDir(QString::fromLatin1(kDumpFolder)).absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When the system names no documents folder, the home folder is used.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void Preferences::setLastFolder(const QString& folder) {
    // Stored whole, a relative folder being resolved against the working folder at the time of the
    // call.
    setValue(kLastFolder, QDir(folder).absolutePath());
}

QByteArray Preferences::windowGeometry() const {
    return value(kGeometry).toByteArray();
}

void Preferences::setWindowGeometry(const QByteArray& geometry) {
    setValue(kGeometry, geometry);
}

QStringList Preferences::operatorTexts() const {
    return value(kOperator).toStringList();
}

void Preferences::setOperatorTexts(const QStringList& texts) {
    setValue(kOperator, texts);
}

QString Preferences::archiveLocation() const {
    return value(kArchive).toString();
}

void Preferences::setArchiveLocation(const QString& location) {
    setValue(kArchive, location);
}

bool Preferences::recordsDumps() const {
    const QVariant stored = value(kRecordDumps);
    // A value never stored counts as yes; only a stored false turns the recording off.
    return !stored.isValid() || stored.toBool();
}

void Preferences::setRecordsDumps(bool records) {
    setValue(kRecordDumps, records);
}

} // namespace valta9
