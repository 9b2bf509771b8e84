#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/archive_service.h"
#include "app/archive_settings_dialog.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/operator_dialog.h"
#include "app/preferences.h"
#include "app/qt_prompts.h"
#include "app/transfer_command.h"
#include "app/translations.h"

int main(int argc, char** argv) {
    // --help and --version answer before any window system is asked for, so that they work
    // without a display too.
    const std::vector<std::string> raw(argv, argv + argc);
    QStringList args;
    for (const std::string& arg : raw) {
        args << QString::fromLocal8Bit(arg.c_str());
    }
    const valta9::ParsedCommandLine command = valta9::parseWindowCommandLine(args, raw);
    if (!command.arguments) {
        std::fputs(command.output.toUtf8().constData(), command.exitCode == 0 ? stdout : stderr);
        return command.exitCode;
    }

    // Qt's own warnings ("QSqlQuery::exec: database not open") are not for a terminal the window
    // was started from: whatever fails is told in the window, in Russian.
    if (std::getenv("VALTA9_DEBUG") == nullptr) {
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtFatalMsg) {
                std::fputs(qPrintable(text), stderr);
            }
        });
    }
    QApplication app(argc, argv);
    // Qt has just set the C library's locale from the environment; numbers in files (the
    // workbooks' printf among them) are written with a point, and what a person reads takes its
    // separator from Qt's locale data, which LC_NUMERIC does not touch.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("valta9"));
    // The main window's own caption: the system adds it to the other windows' titles and
    // finds it already in the main window's.
    QApplication::setApplicationDisplayName(
        QStringLiteral("Анализ данных регистратора параметров ВАЛТА-9"));
    QApplication::setDesktopFileName(QStringLiteral("org.valta9.Valta9"));
    QIcon icon;
    for (int size : {16, 32, 64, 256}) {
        icon.addFile(QStringLiteral(":/icons/valta9-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
    valta9::installRussianTranslations(app);

    valta9::QtPrompts prompts;
    const auto preferences = valta9::Preferences::system();
    // Made before the window and gone after it: the window hands it questions to the end.
    // Read once, here: the window learns the archive it falls back on from its setup.
    const char* environment = std::getenv("VALTA9_ARCHIVE");
    const std::optional<std::string> archiveEnvironment =
        environment != nullptr && *environment != '\0' ? std::optional<std::string>(environment)
                                                       : std::nullopt;
    const valta9::ChosenArchive archive = valta9::chooseWindowArchive(
        command.arguments->archive.value_or(preferences->archiveLocation()), archiveEnvironment);
    auto archiveService = std::make_unique<valta9::ArchiveService>(archive.location);
    // This computer's own archive, which every reading goes into first: nothing read is lost
    // while the configured archive is out of reach.
    auto localArchive =
        std::make_unique<valta9::ArchiveService>(valta9::archive::defaultArchiveLocation());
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
    window.setArchive(archiveService.get(), valta9::fallbackArchive(archiveEnvironment),
                      localArchive.get());
    window.show();
    if (archive.problem) {
        prompts.error(&window, QString::fromStdString(*archive.problem));
    }

    // A dump named on the command line is opened once the window stands.
    if (const auto& file = command.arguments->file) {
        QTimer::singleShot(0, &window, [&window, path = *file] { window.openFile(path); });
    }
    const int code = QApplication::exec();
    // The window is closed: what the archive is doing is stopped, within a second. An operation
    // that would not stop (a server that answers nothing) is left behind, its transaction never
    // committed, and the program ends at once rather than wait for it.
    window.setArchive(nullptr, archive.location);
    localArchive.reset();
    archiveService.reset();
    if (valta9::ArchiveService::abandonedWork()) {
        preferences->sync();
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
