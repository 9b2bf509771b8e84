#include <QApplication>
#include <QStringList>
#include <QTimer>

#include "app/main_window.h"
#include "app/operator_dialog.h"
#include "app/qt_prompts.h"
#include "app/transfer_command.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("valta9"));
    QApplication::setApplicationDisplayName(QStringLiteral("Анализ РП ВАЛТА-9"));

    QStringList args = QApplication::arguments();
    valta9::QtPrompts prompts;
    valta9::TForm_Main window(prompts);
    valta9::TForm_saver saver(valta9::OperatorFields::of(window), &window);
    valta9::TransferCommand transfer(window, saver, prompts, valta9::takePortArguments(args));
    window.setTransferCommand(&transfer);
    window.show();

    // A dump named on the command line is opened once the window stands.
    if (args.size() > 1) {
        const QString path = args.at(1);
        QTimer::singleShot(0, &window, [&window, path] { window.openFile(path); });
    }
    return QApplication::exec();
}
