/*
 * Declares the "report" subcommand's options and runs it by calling the entry of the separately
 * loaded reports module, which receives the options as parsed.
 */
#include "cli/report_command.h"

#include <CLI/CLI.hpp>

#include "cli/run_cli.h"
#include "cli/tool_module.h"

namespace valta9 {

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
    // --from and --to stay text here and are not checked at parse time.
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
    std::string why;
    // The entry is found by the name kRunReportEntry and cast to RunReportEntry, so the module's
    // exported function must have exactly that type. When the lookup fails, why holds the reason,
    // which is printed before the failure exit.
    const auto run =
        reinterpret_cast<RunReportEntry>(moduleEntry("valta9-reports", kRunReportEntry, why));
    if (run == nullptr) {
        err << "valta9-cli: отчеты недоступны: " << why << '\n';
        return kExitFailure;
    }
    return run(options, out, err, locale);
}

} // namespace valta9
