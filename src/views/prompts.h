#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace valta9 {

// Every modal question and message of the window goes through here, so that tests record the
// texts and answer them instead of blocking.
class Prompts {
public:
    virtual ~Prompts() = default;

    // The dump file to open, starting in `folder`, or an empty text when the user cancels.
    virtual QString chooseDumpFile(QWidget* parent, const QString& folder) = 0;
    // A plain message box with one OK button.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // An error box with one OK button: files that cannot be opened, texts that are not numbers.
    virtual void error(QWidget* parent, const QString& text) = 0;

    // The file to save a read dump in, `proposedName` offered; empty when the user cancels.
    virtual QString chooseSaveFile(QWidget* parent, const QString& folder,
                                   const QString& proposedName) = 0;
    // An information box with one OK button.
    virtual void information(QWidget* parent, const QString& text) = 0;
    // The CSV or XLSX file to export a table to, `proposedName` offered; empty when the user
    // cancels. The name ends in the extension of the type chosen.
    virtual QString chooseTableFile(QWidget* parent, const QString& folder,
                                    const QString& proposedName) = 0;
    // Dump files to add to the archive, as many as the user picks; none when cancelled.
    virtual QStringList chooseDumpFiles(QWidget* parent, const QString& folder) = 0;
    // A question with "Да" and "Нет"; true for "Да".
    virtual bool ask(QWidget* parent, const QString& text) = 0;
    // Shows a dialog of the program's own modally and returns once it has closed.
    virtual void runModal(QDialog& dialog) = 0;
};

} // namespace valta9
