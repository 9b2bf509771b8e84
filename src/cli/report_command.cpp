#include "cli/report_command.h"

#include <CLI/CLI.hpp>
#include <QLibrary>
#include <QString>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "cli/run_cli.h"
#include "files/path_text.h"
#include "version.h"

namespace valta9 {

namespace {

// The folder of the running program; empty when the system does not tell.
std::filesystem::path programFolder() {
#ifdef _WIN32
    std::wstring name(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0 || length >= name.size()) {
        return {};
    }
    name.resize(length);
    return std::filesystem::path(name).parent_path();
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
#endif
}

// Where the reports module may be: beside the program, as in the build folder and a Windows
// installation, then where an installation keeps private libraries, relative to the program.
std::vector<std::filesystem::path> moduleCandidates() {
    const std::filesystem::path folder = programFolder();
    if (folder.empty()) {
        return {};
    }
    return {folder / VALTA9_REPORTS_MODULE,
            (folder / VALTA9_REPORTS_MODULE_DIR / VALTA9_REPORTS_MODULE).lexically_normal()};
}

} // namespace

CLI::App* addReportCommand(CLI::App& app, ReportOptions& o) {
    auto* command = app.add_subcommand(
        "report", "Отчет в PDF, как его печатает окно: информационная карта, оперативная "
                  "информация, перегрузки, графики");
    command
        ->add_option("KIND", o.kind,
                     "card - информационная карта, operative - оперативная информация, "
                     "overloads - перегрузки, chart-param и chart-rele - графики, resource - "
                     "оценка остаточного ресурса")
        ->required()
        ->check(CLI::IsMember(
                    {"card", "operative", "overloads", "chart-param", "chart-rele", "resource"})
                    .description(""))
        ->type_name("");
    command->add_option("FILE", o.file, "Файл дампа РП (*.drn)")->required()->type_name("");
    command->add_option("-o,--output", o.output, "Файл PDF, в который записать отчет")
        ->required()
        ->type_name("ФАЙЛ");
    command->add_option("--from", o.from, "Оперативная информация: первый кадр (0 по умолчанию)")
        ->type_name("НОМЕР");
    command->add_option("--to", o.to, "Оперативная информация: последний кадр (200 по умолчанию)")
        ->type_name("НОМЕР");
    addArchiveOption(*command, o.archive);
    command
        ->add_option("--decimal-point", o.decimalPoint,
                     "Десятичный разделитель в текстах (по умолчанию из локали пользователя)")
        ->type_name("ЗНАК");
    return command;
}

int runReport(const ReportOptions& options, std::ostream& out, std::ostream& err,
              const LocaleEnvironment& locale) {
    std::string why = "нет модуля отчетов " VALTA9_REPORTS_MODULE;
    for (const std::filesystem::path& candidate : moduleCandidates()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error)) {
            continue;
        }
        // Loaded for the rest of the run: Qt's objects made inside it live until the exit.
        QLibrary module(QString::fromStdU16String(candidate.u16string()));
        if (!module.load()) {
            why = module.errorString().toStdString();
            continue;
        }
        const auto version =
            reinterpret_cast<ReportsVersionEntry>(module.resolve(kReportsVersionEntry));
        const auto run = reinterpret_cast<RunReportEntry>(module.resolve(kRunReportEntry));
        if (version == nullptr || run == nullptr || std::string_view(version()) != kVersion) {
            why = pathText(candidate) + " не модуль отчетов версии " + kVersion;
            continue;
        }
        return run(options, out, err, locale);
    }
    err << "valta9-cli: отчеты недоступны: " << why << '\n';
    return kExitFailure;
}

} // namespace valta9
