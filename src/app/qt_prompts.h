/*
 * Declares QtPrompts, the Prompts implementation that shows real Qt dialogs: choosers for opening
 * and saving dumps and for exporting tables, plus modal message boxes. Every override blocks until
 * the user answers.
 */
#pragma once

#include "views/prompts.h"

namespace valta9 {

// The real dialogs: the open and save dialogs and modal message boxes.
class QtPrompts : public Prompts {
public:
    QString chooseDumpFile(QWidget* parent, const QString& folder) override;
    void message(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    QString chooseSaveFile(QWidget* parent, const QString& folder,
                           const QString& proposedName) override;
    void information(QWidget* parent, const QString& text) override;
    QString chooseTableFile(QWidget* parent, const QString& folder,
                            const QString& proposedName) override;
    QStringList chooseDumpFiles(QWidget* parent, const QString& folder) override;
    // True only when the user answers Yes.
    bool ask(QWidget* parent, const QString& text) override;
    void runModal(QDialog& dialog) override;
};

} // namespace valta9
