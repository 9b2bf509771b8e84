#pragma once

#include "views/prompts.h"

namespace valta9 {

// Prompts for a window nobody sits at, as when it is measured or photographed: every file
// dialog is cancelled, every question answered "Нет", no dialog of the program's own is run,
// and the messages go to note(), which drops them unless overridden.
class QuietPrompts : public Prompts {
public:
    QString chooseDumpFile(QWidget*, const QString&) override { return {}; }
    void message(QWidget*, const QString& text) override { note(text); }
    void error(QWidget*, const QString& text) override { note(text); }
    QString chooseSaveFile(QWidget*, const QString&, const QString&) override { return {}; }
    void information(QWidget*, const QString& text) override { note(text); }
    QString chooseTableFile(QWidget*, const QString&, const QString&) override { return {}; }
    QStringList chooseDumpFiles(QWidget*, const QString&) override { return {}; }
    bool ask(QWidget*, const QString&) override { return false; }
    void runModal(QDialog&) override {}

protected:
    virtual void note(const QString&) {}
};

} // namespace valta9
