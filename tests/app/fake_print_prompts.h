#pragma once

#include <QPrinter>
#include <QString>
#include <QStringList>

#include "reports/print_prompts.h"

namespace valta9::test {

// Answers the print dialog by sending the printer's output to a PDF file (or cancels it when
// no file is set), and the PDF file dialog with a preset path.
class FakePrintPrompts : public PrintPrompts {
public:
    bool choosePrinter(QWidget*, QPrinter& printer) override {
        ++printDialogs;
        lastPrinter = &printer;
        if (printerFile.isEmpty()) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printerFile);
        return true;
    }
    QString choosePdfFile(QWidget*, const QString& proposedName) override {
        proposedNames << proposedName;
        return pdfFile;
    }

    QString printerFile; // empty: the print dialog is cancelled
    QString pdfFile;     // empty: the file dialog is cancelled
    int printDialogs = 0;
    QPrinter* lastPrinter = nullptr; // the printer the last print dialog was shown for
    QStringList proposedNames;
};

} // namespace valta9::test
