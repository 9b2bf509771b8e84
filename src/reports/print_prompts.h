#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace valta9 {

// The modal dialogs of printing, behind an interface so that tests answer them instead of
// blocking.
class PrintPrompts {
public:
    virtual ~PrintPrompts() = default;

    // The print dialog on `printer` (printer, copies); false when the user cancels it.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
    // The PDF file to save a report as, or an empty text when the user cancels.
    virtual QString choosePdfFile(QWidget* parent, const QString& proposedName) = 0;
};

// The real dialogs.
class QtPrintPrompts : public PrintPrompts {
public:
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    QString choosePdfFile(QWidget* parent, const QString& proposedName) override;
};

} // namespace valta9
