#include "cli/archive_command.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <charconv>

#include "cli/archive_json.h"
#include "cli/archive_texts.h"
#include "cli/compare_command.h"
#include "cli/qt_application.h"
#include "cli/run_cli.h"
#include "cli/russian_cli.h"
#include "files/atomic_file.h"
#include "presentation/import_texts.h"
#include "text/utf8.h"

namespace valta9 {

namespace {

void addCommon(CLI::App& command, ArchiveOptions& o, bool json) {
    addArchiveOption(command, o.archive);
    if (json) {
        command.add_flag("--json", o.json, "Результат в формате JSON");
        command
            .add_option("--decimal-point", o.decimalPoint,
                        "Десятичный разделитель в текстах (по умолчанию из локали пользователя)")
            ->type_name("ЗНАК");
    }
}

// Files one per line on standard error as they go in, so that a long import shows progress.
int runAdd(archive::Archive& archive, const ArchiveOptions& o, std::ostream& out,
           std::ostream& err) {
    std::vector<std::filesystem::path> files;
    for (const std::string& f : o.files) {
        files.emplace_back(std::u8string(f.begin(), f.end()));
    }
    auto summary = valueOr(
        archive.addFiles(files,
                         [&](std::size_t done, std::size_t total, const archive::AddOutcome& r) {
                             err << "valta9-cli: [" << done << "/" << total << "] "
                                 << escapeControls(r.fileName) << ": ";
                             switch (r.status) {
                             case archive::AddStatus::Added:
                                 err << "добавлен, чтение " << r.id << '\n';
                                 break;
                             case archive::AddStatus::Already:
                                 err << "уже в архиве, чтение " << r.id << '\n';
                                 break;
                             case archive::AddStatus::Refused:
                                 err << "отклонен: " << messageLine(r.message) << '\n';
                                 break;
                             }
                         }),
        err);
    if (!summary) {
        return kExitFailure;
    }
    if (o.json) {
        out << jsonText(addSummaryJson(*summary)) << '\n';
    } else {
        out << addSummaryText(*summary);
    }
    // A file left out is a failure of the command, though the others were stored.
    return summary->refused.empty() ? kExitOk : kExitFailure;
}

std::optional<int> wholeNumber(const std::string& text, const char* option, std::ostream& err) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        err << "valta9-cli: " << option << ": «" << escapeControls(text)
            << "» не является целым числом\n";
        return std::nullopt;
    }
    return value;
}

std::optional<double> realNumber(std::string text, const char* option, std::ostream& err) {
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() ||
        !std::isfinite(value)) {
        err << "valta9-cli: " << option << ": «" << escapeControls(text)
            << "» не является числом\n";
        return std::nullopt;
    }
    return value;
}

std::optional<Date> dateOption(const std::string& text, const char* option, std::ostream& err) {
    const auto date = parseIsoDate(text);
    if (!date) {
        err << "valta9-cli: " << option << ": «" << escapeControls(text)
            << "» не является датой ГГГГ-ММ-ДД\n";
    }
    return date;
}

// The query as typed, or nothing with the reason on `err`.
std::optional<archive::FleetQuery> fleetQuery(const ArchiveOptions& o, std::ostream& err) {
    archive::FleetQuery q;
    if (!o.overloadMin.empty()) {
        const auto m = wholeNumber(o.overloadMin, "--overload-min", err);
        if (!m) {
            return std::nullopt;
        }
        q.overloadMin = *m;
    }
    if (!o.from.empty() && !(q.from = dateOption(o.from, "--from", err))) {
        return std::nullopt;
    }
    if (!o.to.empty() && !(q.to = dateOption(o.to, "--to", err))) {
        return std::nullopt;
    }
    if (!o.usedMin.empty() && !(q.usedMin = realNumber(o.usedMin, "--used-min", err))) {
        return std::nullopt;
    }
    if (!o.lifeEndBefore.empty()) {
        const auto year = wholeNumber(o.lifeEndBefore, "--life-end-before", err);
        if (!year) {
            return std::nullopt;
        }
        q.lifeEndBefore = *year;
    }
    return q;
}

int printCranes(const std::vector<CraneSummary>& cranes, const ArchiveOptions& o,
                std::string_view point, std::ostream& out) {
    if (o.json) {
        out << jsonText(cranesJson(cranes)) << '\n';
    } else {
        out << cranesText(cranes, point);
    }
    return kExitOk;
}

int runGet(archive::Archive& archive, const ArchiveOptions& o, std::ostream& err) {
    const auto id = readingId(o.id);
    if (!id) {
        err << "valta9-cli: «" << escapeControls(o.id) << "» не является номером чтения\n";
        return kExitFailure;
    }
    const auto bytes = valueOr(archive.dumpBytes(*id), err);
    if (!bytes) {
        return kExitFailure;
    }
    const std::filesystem::path target(std::u8string(o.output.begin(), o.output.end()));
    if (const auto problem = files::writeFileAtomically(target, *bytes)) {
        err << "valta9-cli: " << problem->message("записать") << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

CLI::App* addArchiveCommand(CLI::App& app, ArchiveOptions& o) {
    auto* command = app.add_subcommand(
        "archive", "Архив чтений кранов: добавление дампов, краны, история, сравнение, отбор");
    command->require_subcommand(1);

    auto* add = command->add_subcommand("add", "Добавить дампы в архив (каждый один раз)");
    add->add_option("FILE", o.files, "Файлы дампов РП (*.drn)")->required()->type_name("");
    addCommon(*add, o, true);

    auto* cranes = command->add_subcommand("cranes", "Краны архива по последнему чтению");
    addCommon(*cranes, o, true);

    auto* history = command->add_subcommand("history", "Чтения крана от старых к новым");
    history->add_option("CRANE_NUMBER", o.craneNumber, "Номер крана (8 знаков)")
        ->required()
        ->type_name("");
    addCommon(*history, o, true);

    auto* compare = command->add_subcommand(
        "compare", "Что изменилось между двумя чтениями крана (номера чтений или файлы)");
    compare->add_option("A", o.first, "Раннее чтение: номер в архиве или файл")
        ->required()
        ->type_name("");
    compare->add_option("B", o.second, "Позднее чтение: номер в архиве или файл")
        ->required()
        ->type_name("");
    addCommon(*compare, o, true);

    auto* query = command->add_subcommand("query", "Отбор кранов по перегрузкам, выработке "
                                                   "ресурса и сроку службы");
    query->add_option("--overload-min", o.overloadMin, "Перегрузка не менее M% любой лебедки")
        ->type_name("M");
    query->add_option("--from", o.from, "Перегрузки с даты ГГГГ-ММ-ДД")->type_name("ДАТА");
    query->add_option("--to", o.to, "Перегрузки по дату ГГГГ-ММ-ДД включительно")
        ->type_name("ДАТА");
    query->add_option("--used-min", o.usedMin, "Выработано не менее P% ресурса")->type_name("P");
    query->add_option("--life-end-before", o.lifeEndBefore, "Срок службы кончается до года")
        ->type_name("ГОД");
    addCommon(*query, o, true);

    auto* get = command->add_subcommand("get", "Выдать дамп чтения из архива байт в байт");
    get->add_option("ID", o.id, "Номер чтения")->required()->type_name("");
    get->add_option("-o,--output", o.output, "Файл дампа (*.drn)")->required()->type_name("ФАЙЛ");
    addCommon(*get, o, false);

    nameCommandsInRussian(*command);
    return command;
}

int runArchive(const CLI::App& command, const ArchiveOptions& o, std::ostream& out,
               std::ostream& err, const LocaleEnvironment& locale) {
    const auto point = chosenDecimalPoint(o.decimalPoint, locale, err);
    if (!point) {
        return kExitFailure;
    }
    const auto parsed = [&](const char* name) { return command.get_subcommand(name)->parsed(); };
    std::optional<archive::FleetQuery> query;
    if (parsed("query") && !(query = fleetQuery(o, err))) {
        return kExitFailure;
    }
    const auto application = startQtApplication<QCoreApplication>();
    if (parsed("compare")) {
        return runCompare(o, out, err, *point);
    }
    const auto archive = openChosenArchive(o.archive, err);
    if (!archive) {
        return kExitFailure;
    }
    if (parsed("add")) {
        return runAdd(*archive, o, out, err);
    }
    if (parsed("get")) {
        return runGet(*archive, o, err);
    }
    if (parsed("history")) {
        const auto readings = valueOr(archive->history(o.craneNumber), err);
        if (!readings) {
            return kExitFailure;
        }
        if (o.json) {
            Json list = Json::array();
            for (const archive::StoredReading& r : *readings) {
                list.push_back(storedReadingJson(r));
            }
            out << jsonText(list) << '\n';
        } else {
            out << historyText(*readings, *point);
        }
        return kExitOk;
    }
    const auto cranes = valueOr(query ? archive->query(*query) : archive->cranes(), err);
    return cranes ? printCranes(*cranes, o, *point, out) : kExitFailure;
}

} // namespace valta9
