#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

class QSettings;

namespace valta9 {

// What the window keeps between runs: the recent files, the folder dumps were last opened from
// or saved to, the window's place and size, the operator's texts and the archive. Kept in the
// system's settings store, or in an ini file given by path; with neither (as in tests), for this
// run only.
class Preferences {
public:
    static constexpr int kRecentFiles = 8;

    // The program's own settings store.
    [[nodiscard]] static std::unique_ptr<Preferences> system();
    // An ini file at `path`.
    explicit Preferences(const QString& path);
    // Nothing kept beyond the object.
    Preferences();
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Newest first, at most kRecentFiles, each once.
    [[nodiscard]] QStringList recentFiles() const;
    void addRecentFile(const QString& path);
    void removeRecentFile(const QString& path);

    // Where the open and save dialogs start: the folder last used when it still exists, else
    // "bin_prm" beside the working folder when there is one, else the user's documents.
    [[nodiscard]] QString dumpFolder() const;
    void setLastFolder(const QString& folder);

    [[nodiscard]] QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);

    // Who read the recorder, the organisation and the certificate, as last confirmed.
    [[nodiscard]] QStringList operatorTexts() const;
    void setOperatorTexts(const QStringList& texts);

    // The crane archive as the user gave it, an SQLite file or a PostgreSQL URL (never with a
    // password); empty for the default.
    [[nodiscard]] QString archiveLocation() const;
    void setArchiveLocation(const QString& location);
    // Whether every dump opened or read is recorded in the archive; yes until the user says no.
    [[nodiscard]] bool recordsDumps() const;
    void setRecordsDumps(bool records);
    // Writes what was set to the disk now, for a program that ends without its destructors.
    void sync();

private:
    explicit Preferences(std::unique_ptr<QSettings> settings);
    [[nodiscard]] QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_memory; // when there is no store
};

// Where the dialogs for dump files start when there is nothing better: beside the working folder.
inline constexpr const char* kDumpFolder = "bin_prm";

} // namespace valta9
