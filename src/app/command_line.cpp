/*
 * Turns the window's command line into either the arguments to start with, or the text to print
 * and the exit code to leave with. parseWindowCommandLine registers the options with
 * QCommandLineParser and then checks, in this order, for a parse failure, --help, --version and
 * extra positional arguments; each of these returns at once, with output set and arguments left
 * empty. Only when none applies does it fill WindowArguments. On systems other than Windows,
 * fileFromArguments maps the file name back to the bytes the system passed.
 */
#include "app/command_line.h"

#include <QCommandLineParser>

#include "version.h"

namespace valta9 {

namespace {

// The file as the system named it: on Windows the wide command line Qt read is exact; elsewhere
// the original bytes are taken, which Qt may have had to replace.
std::filesystem::path fileFromArguments(const QString& file, const std::vector<std::string>& raw) {
#ifndef _WIN32
    // Starts at 1 to skip the program name. Each raw argument is decoded the same local way and
    // compared with the name Qt parsed; the first match is returned as its untouched bytes, so a
    // name not valid in the local encoding keeps its exact bytes.
    for (std::size_t i = 1; i < raw.size(); ++i) {
        if (QString::fromLocal8Bit(raw[i].c_str()) == file) {
            return std::filesystem::path(raw[i]);
        }
    }
#else
    (void)raw;
#endif
    // Reached on Windows, or when no raw argument matched; the path is then built from the UTF-16
    // text.
    return std::filesystem::path(file.toStdU16String());
}

} // namespace

ParsedCommandLine parseWindowCommandLine(const QStringList& args,
                                         const std::vector<std::string>& raw) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Анализ данных регистратора параметров ВАЛТА-9: открывает дамп РП (*.drn) "
                       "и считывает память РП через устройство ДОРЕН-4."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Показать эту справку и выйти."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Показать версию программы и выйти."));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Порт устройства ДОРЕН-4 для «Считать ДОРЕН-4» "
                                                 "вместо портов системы; можно повторять."),
                                  QStringLiteral("ПОРТ"));
    const QCommandLineOption archive(
        QStringLiteral("archive"),
        QStringLiteral("Архив кранов на этот запуск: файл SQLite или адрес базы PostgreSQL."),
        QStringLiteral("АДРЕС"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(port);
    parser.addOption(archive);
    parser.addPositionalArgument(QStringLiteral("ФАЙЛ"),
                                 QStringLiteral("Дамп РП, который открыть при запуске."),
                                 QStringLiteral("[ФАЙЛ]"));

    ParsedCommandLine parsed;
    // parse is used rather than process, so the parser neither prints nor exits on its own; every
    // message and exit code stays under this function's control.
    if (!parser.parse(args)) {
        // The parser words its errors in English; those it can fail with here are said anew.
        QString why;
        // Unknown options are reported first, all their names joined by commas, even when another
        // error is also present.
        if (!parser.unknownOptionNames().isEmpty()) {
            why = QStringLiteral("неизвестный параметр: %1")
                      .arg(parser.unknownOptionNames().join(QStringLiteral(", ")));
        } else if (parser.errorText().contains(QStringLiteral("Missing value"))) {
            why = parser.errorText().contains(QStringLiteral("archive"))
                      ? QStringLiteral("у параметра --archive не указан архив")
                      : QStringLiteral("у параметра --port не указан порт");
        } else {
            why = QStringLiteral("ошибка в аргументах: %1").arg(parser.errorText());
        }
        parsed.output = QStringLiteral("valta9: %1\nСправка: valta9 --help\n").arg(why);
        // Exit code 2 marks a usage error, as for extra arguments below. Help and version keep 0,
        // and all three leave arguments unset so that the caller prints and exits.
        parsed.exitCode = 2;
        return parsed;
    }
    // Help is checked before version, so when both are given only the help is printed.
    if (parser.isSet(help)) {
        // Written here rather than by the parser, whose headings would need a translator that
        // is not there before the application is.
        parsed.output = QStringLiteral(
            "Использование: valta9 [ПАРАМЕТРЫ] [ФАЙЛ]\n"
            "Анализ данных регистратора параметров ВАЛТА-9: открывает дамп РП (*.drn) и\n"
            "считывает память РП через устройство ДОРЕН-4.\n\n"
            "Аргументы:\n"
            "  ФАЙЛ               Дамп РП, который открыть при запуске.\n\n"
            "Параметры:\n"
            "  -h, --help         Показать эту справку и выйти.\n"
            "  --version          Показать версию программы и выйти.\n"
            "  --port ПОРТ        Порт устройства ДОРЕН-4 для «Считать ДОРЕН-4» вместо портов\n"
            "                     системы; можно повторять.\n"
            "  --archive АДРЕС    Архив кранов на этот запуск: файл SQLite или адрес базы\n"
            "                     PostgreSQL (postgresql://пользователь@сервер/база), без\n"
            "                     пароля. Иначе архив из настроек, из VALTA9_ARCHIVE или файл\n"
            "                     в папке данных пользователя.\n");
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.output = QStringLiteral("valta9 %1\n").arg(QString::fromLatin1(kVersion));
        return parsed;
    }
    const QStringList files = parser.positionalArguments();
    // Only one dump can be opened at start. For example, "valta9 a.drn b.drn c.drn" prints "лишние
    // аргументы: b.drn c.drn" and exits with 2.
    if (files.size() > 1) {
        parsed.output = QStringLiteral("valta9: лишние аргументы: %1\nСправка: valta9 --help\n")
                            .arg(files.mid(1).join(QLatin1Char(' ')));
        parsed.exitCode = 2;
        return parsed;
    }
    WindowArguments arguments;
    if (!files.isEmpty()) {
        // At most one positional argument is left here, so front is the file.
        arguments.file = fileFromArguments(files.front(), raw);
    }
    if (parser.isSet(archive)) {
        arguments.archive = parser.value(archive);
    }
    // Every --port is kept, in the order given, converted to std::string through toStdString
    // (UTF-8).
    for (const QString& name : parser.values(port)) {
        arguments.ports.push_back(name.toStdString());
    }
    parsed.arguments = std::move(arguments);
    return parsed;
}

} // namespace valta9
