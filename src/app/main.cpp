#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/operator_dialog.h"
#include "app/preferences.h"
#include "app/qt_prompts.h"
#include "app/transfer_command.h"
#include "app/translations.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("valta9"));
    QApplication::setApplicationDisplayName(QStringLiteral("Анализ РП ВАЛТА-9"));
    valta9::installRussianTranslations(app);

    const valta9::ParsedCommandLine command = valta9::parseWindowCommandLine(
        QApplication::arguments(), std::vector<std::string>(argv, argv + argc));
    if (!command.arguments) {
        std::fputs(command.output.toUtf8().constData(), command.exitCode == 0 ? stdout : stderr);
        return command.exitCode;
    }

    valta9::QtPrompts prompts;
    const auto preferences = valta9::Preferences::system();
    valta9::TForm_Main window(prompts, nullptr, nullptr, preferences.get());
    valta9::TForm_saver saver(window.operatorFields(), &window);
    saver.setTexts(preferences->operatorTexts());
    valta9::TransferSetup setup;
    if (!command.arguments->ports.empty()) {
        setup.portNames = [ports = command.arguments->ports] { return ports; };
    }
    valta9::TransferCommand transfer(window.transferView(), saver, prompts, *preferences, setup);
    QObject::connect(&transfer, &valta9::TransferCommand::saved, &window,
                     &valta9::TForm_Main::offerToOpen);
    window.setTransferCommand(&transfer);
    window.show();

    // A dump named on the command line is opened once the window stands.
    if (const auto& file = command.arguments->file) {
        QTimer::singleShot(0, &window, [&window, path = *file] { window.openFile(path); });
    }
    return QApplication::exec();
}
