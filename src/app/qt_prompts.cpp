#include "app/qt_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace valta9 {

QString QtPrompts::chooseDumpFile(QWidget* parent, const QString& folder) {
    // The dumps' folder beside the working folder when there is one, else the working folder.
    const QString start = QDir(folder).exists() ? QDir(folder).absolutePath() : QDir::currentPath();
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Открыть"), start,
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

} // namespace valta9
