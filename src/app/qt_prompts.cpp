/*
 * Implements the Prompts interface with Qt's modal dialogs. It offers file choosers for opening
 * dumps, saving a dump and exporting a table, and message boxes titled with the application's
 * display name. Every call blocks in exec() until the user answers. The file choosers return an
 * empty string, or an empty list, when the user cancels. Only ask returns a decision.
 */
#include "app/qt_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace valta9 {

QString QtPrompts::chooseDumpFile(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Открыть"), folder,
                                        QStringLiteral("Бинарные (*.drn);;Все файлы (*)"));
}

void QtPrompts::message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

void QtPrompts::error(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

QString QtPrompts::chooseSaveFile(QWidget* parent, const QString& folder,
                                  const QString& proposedName) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(
        {QStringLiteral("Информация БТП (*.drn)"), QStringLiteral("Все файлы (*)")});
    // The extension the open dialog lists, so that a dump saved under a plain name is found.
    dialog.setDefaultSuffix(QStringLiteral("drn"));
    dialog.setDirectory(folder);
    dialog.selectFile(proposedName);
    // A rejected dialog gives an empty string. value(0) also gives an empty string, instead of
    // failing, if no file is selected.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtPrompts::chooseTableFile(QWidget* parent, const QString& folder,
                                   const QString& proposedName) {
    QFileDialog dialog(parent, QStringLiteral("Экспорт"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters{QStringLiteral("Книга Excel (*.xlsx)"),
                              QStringLiteral("CSV для Excel (*.csv)")};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    // The type chosen gives a name typed without an extension its own.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, filters](const QString& filter) {
                         dialog.setDefaultSuffix(filter == filters.at(1) ? QStringLiteral("csv")
                                                                         : QStringLiteral("xlsx"));
                     });
    dialog.setDirectory(folder);
    dialog.selectFile(proposedName);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QStringList QtPrompts::chooseDumpFiles(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileNames(parent, QStringLiteral("Добавить в архив"), folder,
                                         QStringLiteral("Бинарные (*.drn);;Все файлы (*)"));
}

void QtPrompts::information(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

bool QtPrompts::ask(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Yes is the default button, so Enter confirms.
    box.setDefaultButton(QMessageBox::Yes);
    // True only when Yes was pressed; No and closing the box both give false.
    return box.exec() == QMessageBox::Yes;
}

// The caller reads the outcome afterwards, as TransferCommand does with m_saver.result().
void QtPrompts::runModal(QDialog& dialog) {
    dialog.exec();
}

} // namespace valta9
