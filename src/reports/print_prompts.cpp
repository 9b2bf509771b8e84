/*
 * Runs the real modal print and PDF-file dialogs from Qt; each exec() blocks until the user
 * answers.
 */
#include "reports/print_prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace valta9 {

bool QtPrintPrompts::choosePrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString QtPrintPrompts::choosePdfFile(QWidget* parent, const QString& proposedName) {
    QFileDialog dialog(parent, QStringLiteral("Сохранить в PDF"),
                       QDir::current().filePath(proposedName),
                       QStringLiteral("PDF (*.pdf);;Все файлы (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Both a cancel and an accept with no file selected give an empty string, the caller's sign of
    // cancelling.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace valta9
