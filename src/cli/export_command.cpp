/*
 * Registers and runs export, which writes a dump's frames or overloads, or the archive's crane
 * list, to CSV or XLSX. runExport checks that FILE is given exactly when the kind needs a dump,
 * and picks the separator. It then builds an ExportTable from the dump or the archive and passes
 * it to writeTable with the output path.
 */
#include "cli/export_command.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <memory>

#include "cli/qt_application.h"
#include "cli/run_cli.h"
#include "export/record_tables.h"
#include "export/table_files.h"
#include "model/loaded_image.h"

namespace valta9 {

namespace {

// Qt is started only here, on the archive path; dump exports in this file never start it.
Result<ExportTable> cranes(const ExportOptions& o) {
    const auto application = startQtApplication<QCoreApplication>();
    const auto archive = openChosenArchive(o.archive, archive::Access::Read);
    if (!archive) {
        return archive.problem();
    }
    const auto list = (*archive)->cranes();
    if (!list) {
        return list.problem();
    }
    return cranesTable(*list);
}

} // namespace

CLI::App* addExportCommand(CLI::App& app, ExportOptions& o) {
    auto* command = app.add_subcommand(
        "export", "Выгрузка кадров, перегрузок или списка кранов архива в CSV или XLSX");
    // IsMember restricts KIND to frames, overloads and cranes, so runExport sees no other value.
    command
        ->add_option("KIND", o.kind,
                     "frames - кадры, overloads - перегрузки (из дампа FILE), cranes - краны "
                     "архива")
        ->required()
        ->check(CLI::IsMember({"frames", "overloads", "cranes"}).description(""))
        ->type_name("");
    command->add_option("FILE", o.file, "Файл дампа РП (*.drn), для frames и overloads")
        ->type_name("");
    command
        ->add_option("-o,--output", o.output,
                     "Файл .csv (UTF-8, «;», для Excel) или .xlsx, в который выгрузить")
        ->required()
        ->type_name("ФАЙЛ");
    addArchiveOption(*command, o.archive);
    command
        ->add_option("--decimal-point", o.decimalPoint,
                     "Десятичный разделитель в CSV (по умолчанию из локали пользователя)")
        ->type_name("ЗНАК");
    return command;
}

int runExport(const ExportOptions& o, std::ostream& err, const LocaleEnvironment& locale) {
    const bool fromArchive = o.kind == "cranes";
    // cranes must have no FILE and the other kinds must have one. Both mismatches fail here,
    // before anything is opened.
    if (fromArchive != o.file.empty()) {
        err << "valta9-cli: "
            << (fromArchive ? "список кранов берется из архива, файл дампа не нужен"
                            : "не указан файл дампа FILE")
            << '\n';
        return kExitFailure;
    }
    const auto point = chosenDecimalPoint(o.decimalPoint, locale);
    if (!point) {
        return refusedArgument(err, point.problem());
    }
    files::WriteRules rules;
    std::optional<ExportTable> table;
    if (fromArchive) {
        auto listed = cranes(o);
        if (!listed) {
            return failed(err, listed.problem());
        }
        table = std::move(*listed);
    } else {
        auto image = std::make_unique<LoadedImage>();
        if (const auto opened = OpenDump(o.file, *image); !opened) {
            return openFailed(err, opened.problem());
        }
        // Any kind other than frames that reaches this point is overloads, because the parser
        // allows only three kinds and cranes took the other branch.
        table = o.kind == "frames" ? framesTable(image->frames) : overloadsTable(image->overloads);
        // Only dump exports list an input file in the write rules; the archive export passes none.
        rules.inputs.emplace_back(std::u8string(o.file.begin(), o.file.end()));
    }
    // The argument's UTF-8 bytes become a u8string so the path is built from UTF-8 on every
    // platform, not from the system code page.
    const std::filesystem::path target(std::u8string(o.output.begin(), o.output.end()));
    if (const auto written = writeTable(*table, target, *point, rules); !written) {
        return failed(err, written.problem());
    }
    return kExitOk;
}

} // namespace valta9
