#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "archive/archive_location.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace valta9 {

// The archive used when the settings name none: VALTA9_ARCHIVE's (read once at start and passed
// in), else the SQLite file in the user's data folder.
[[nodiscard]] archive::ArchiveLocation
fallbackArchive(const std::optional<std::string>& environment);

// The archive the window starts with: the one the settings or the command line name, else the
// fallback; a name that cannot be used gives the fallback and the reason to show.
struct ChosenArchive {
    archive::ArchiveLocation location;
    std::optional<std::string> problem;
};
[[nodiscard]] ChosenArchive chooseWindowArchive(const QString& given,
                                                const std::optional<std::string>& environment);

// "Настройки архива": the default archive or one the user names, an SQLite file or a PostgreSQL
// database by its URL, and whether every dump opened or read is recorded. A URL with a password
// is refused here already, so that none reaches the settings.
class ArchiveSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // `given` is the archive as last set, empty for the default; `fallback` is the archive used
    // when none is named (VALTA9_ARCHIVE's, else the file in the user's data folder).
    ArchiveSettingsDialog(const QString& given, const archive::ArchiveLocation& fallback,
                          bool recordsDumps, QWidget* parent = nullptr);

    // The archive named, empty for the default, and where it is.
    [[nodiscard]] QString locationText() const;
    [[nodiscard]] archive::ArchiveLocation location() const { return m_location; }
    [[nodiscard]] bool recordsDumps() const;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showProblem(const QString& text);
    // As tall as its wrapped texts need at its width: a dialog keeps its size when a line
    // appears in it, and would lay the lines over one another.
    void fitHeight();

    archive::ArchiveLocation m_fallback;
    archive::ArchiveLocation m_location;
    QRadioButton* RB_Default = nullptr;
    QRadioButton* RB_Given = nullptr;
    QLineEdit* Edit_Archive = nullptr;
    QLabel* Label_Problem = nullptr;
    QCheckBox* CB_Record = nullptr;
};

} // namespace valta9
