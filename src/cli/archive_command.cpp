/*
 * Builds the "archive" command with its subcommands on one shared ArchiveOptions and, after
 * parsing, runs whichever subcommand was chosen. runArchive first checks the decimal point and any
 * query options, then starts a Qt core application. It hands compare, push and pull to routines
 * that open their own archives, and opens the chosen archive once for every other subcommand, for
 * writing only for add and migrate. Each runner prints to `out` as text or JSON, reports problems
 * on `err` and returns the exit code.
 */
#include "cli/archive_command.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <charconv>

#include "archive/sync.h"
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

// archive check found rows that do not match their dumps.
constexpr int kExitDifferences = 1;

// Every subcommand gets --archive; --json and --decimal-point go only where results are printed,
// since get and migrate pass false.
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
        // Each argument's bytes are taken as UTF-8 text, so a non-ASCII file name becomes the path
        // it spells.
        files.emplace_back(std::u8string(f.begin(), f.end()));
    }
    auto summary =
        archive.addFiles(files, [&](std::size_t done, std::size_t total, const AddOutcome& r) {
            err << "valta9-cli: [" << done << "/" << total << "] " << escapeControls(r.fileName)
                << ": ";
            switch (r.status) {
            case AddStatus::Added:
                err << "добавлен, чтение " << r.id << '\n';
                break;
            case AddStatus::Already:
                err << "уже в архиве, чтение " << r.id << '\n';
                break;
            case AddStatus::Refused:
                // A refusal without a problem attached still gets its line, with an empty message.
                err << "отклонен: " << messageLine(r.refusal ? r.refusal->message() : "") << '\n';
                break;
            }
        });
    // A problem for the whole call, rather than a stopped summary, fails before anything is
    // printed on `out`.
    if (!summary) {
        return failed(err, summary.problem());
    }
    if (summary->stopped) {
        // Told once, whatever the number of files left.
        err << "valta9-cli: " << summary->stopped->message()
            << " Не обработано файлов: " << summary->notTried << ".\n";
    }
    if (o.json) {
        out << jsonText(addSummaryJson(*summary)) << '\n';
    } else {
        out << addSummaryText(*summary);
    }
    // A file left out is a failure of the command, though the others were stored.
    return summary->refused.empty() && !summary->stopped ? kExitOk : kExitFailure;
}

std::optional<int> wholeNumber(const std::string& text, const char* option, std::ostream& err) {
    int value = 0;
    // from_chars neither skips spaces nor takes a leading '+', and any leftover character or an
    // int overflow is refused: "12" gives 12, while "12a", " 12" and "99999999999" give nothing.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        err << "valta9-cli: " << option << ": «" << escapeControls(text)
            << "» не является целым числом\n";
        return std::nullopt;
    }
    return value;
}

std::optional<double> realNumber(std::string text, const char* option, std::ostream& err) {
    // A comma is taken as the decimal separator too: "1,5" becomes "1.5" and parses to 1.5. The
    // error message then shows the text with points.
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // isfinite turns away "inf" and "nan", which from_chars would otherwise accept as numbers.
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
    // The parse result is returned as it is, so a failure gives nothing after its message.
    return date;
}

// The query as typed, or nothing with the reason on `err`.
std::optional<FleetQuery> fleetQuery(const ArchiveOptions& o, std::ostream& err) {
    FleetQuery q;
    if (!o.overloadMin.empty()) {
        // Each option is parsed only when it was typed. The first one that fails ends the query
        // with its message, and later options go unchecked.
        const auto m = wholeNumber(o.overloadMin, "--overload-min", err);
        if (!m) {
            return std::nullopt;
        }
        q.overloadMin = *m;
    }
    // The assignment inside the test both stores the date in the query and checks that it parsed.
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
    if (!o.notReadSince.empty() &&
        !(q.notReadSince = dateOption(o.notReadSince, "--not-read-since", err))) {
        return std::nullopt;
    }
    if (!o.exhaustedBefore.empty() &&
        !(q.exhaustedBefore = dateOption(o.exhaustedBefore, "--exhausted-before", err))) {
        return std::nullopt;
    }
    // Equal dates pass, since --to includes its day; only a --to strictly before --from is
    // refused.
    if (q.from && q.to && *q.to < *q.from) {
        err << "valta9-cli: --from позже --to: перегрузок в таком промежутке быть не может\n";
        return std::nullopt;
    }
    return q;
}

int printCranes(const std::vector<CraneSummary>& cranes, const ArchiveOptions& o,
                std::string_view point, std::ostream& out) {
    // Always succeeds. The decimal point matters only for the text form; JSON carries the numbers
    // as they are.
    if (o.json) {
        out << jsonText(cranesJson(cranes)) << '\n';
    } else {
        out << cranesText(cranes, point);
    }
    return kExitOk;
}

// The writer refuses to take the place of an SQLite database, the archive in use among them,
// whatever link or name leads to it.
int runGet(archive::Archive& archive, const ArchiveOptions& o, std::ostream& err) {
    // An id that readingId does not accept is refused before the archive is touched.
    const auto id = readingId(o.id);
    if (!id) {
        err << "valta9-cli: «" << escapeControls(o.id) << "» не является номером чтения\n";
        return kExitFailure;
    }
    const auto bytes = archive.dumpBytes(*id);
    if (!bytes) {
        return failed(err, bytes.problem());
    }
    const std::filesystem::path target(std::u8string(o.output.begin(), o.output.end()));
    // Nothing is printed on success; the written file is the output.
    if (const auto written = files::writeFileAtomically(target, *bytes); !written) {
        return failed(err, written.problem());
    }
    return kExitOk;
}

int runCheck(archive::Archive& archive, const ArchiveOptions& o, std::ostream& out,
             std::ostream& err) {
    const auto report = archive.check();
    if (!report) {
        return failed(err, report.problem());
    }
    if (o.json) {
        // JSON lists the differences as they are; the text form escapes each one for the terminal
        // and ends with a count.
        out << jsonText({{"readings", report->readings}, {"differences", report->differences}})
            << '\n';
    } else {
        out << "Проверено чтений: " << report->readings << ".\n";
        for (const std::string& difference : report->differences) {
            out << "  " << escapeControls(difference) << '\n';
        }
        out << (report->differences.empty()
                    ? "Расхождений нет.\n"
                    : "Расхождений: " + std::to_string(report->differences.size()) + ".\n");
    }
    // A found difference has its own exit code 1, while a check that cannot run at all goes
    // through failed.
    return report->differences.empty() ? kExitOk : kExitDifferences;
}

// A push to the organisation's archive or a pull from it, batch by batch, with the counts on
// standard error as it goes; the exit code is 0 only when every reading is where it should be.
int runCopy(bool push, const ArchiveOptions& o, std::ostream& out, std::ostream& err) {
    // The local archive is opened for writing in both directions: a push notes there what the
    // target has, and a pull stores there what it takes.
    const auto local = openChosenArchive(o.archive, archive::Access::Write);
    if (!local) {
        return failed(err, local.problem());
    }
    // The other archive comes only from --to or --from, never from VALTA9_ARCHIVE or the default
    // file. It needs write access only for a push.
    const auto other = archive::parseArchiveLocation(push ? o.target : o.source);
    if (!other) {
        return failed(err, other.problem());
    }
    const auto remote =
        archive::Archive::open(*other, push ? archive::Access::Write : archive::Access::Read);
    if (!remote) {
        return failed(err, remote.problem());
    }
    // Prints the running sent and already counts each time the copy reports progress.
    const auto progress = [&err, push](const archive::CopySummary& s) {
        err << "valta9-cli: " << (push ? "отправлено " : "получено ") << s.sent
            << ", уже были: " << s.already << '\n';
    };
    const auto summary =
        push ? archive::pushReadings(**local, **remote, progress)
             : archive::pullReadings(
                   **remote, **local,
                   o.crane.empty() ? std::nullopt : std::optional<std::string>(o.crane), progress);
    if (!summary) {
        return failed(err, summary.problem());
    }
    // The stop and the refusals are told on `err` before the summary, which still gives what got
    // through.
    if (summary->stopped) {
        err << "valta9-cli: " << summary->stopped->message() << '\n';
    }
    for (const AddOutcome& refused : summary->refused) {
        err << "valta9-cli: " << escapeControls(refused.fileName)
            << ": отклонен: " << messageLine(refused.refusal ? refused.refusal->message() : "")
            << '\n';
    }
    if (o.json) {
        // Here "refused" is a count, not the list. not_sent is always present, and stopped appears
        // only when the copy was cut short.
        Json j{{"sent", summary->sent},
               {"already", summary->already},
               {"refused", summary->refused.size()},
               {"not_sent", summary->notSent}};
        if (summary->stopped) {
            j["stopped"] = summary->stopped->message();
        }
        out << jsonText(j) << '\n';
    } else {
        out << (push ? "Отправлено в архив " : "Получено из архива ") << other->shown() << ": "
            << summary->sent << ", уже были: " << summary->already
            << ", отклонено: " << summary->refused.size();
        // The unsent count appears only when some readings were left behind, e.g. after the other
        // archive went out of reach.
        if (summary->notSent > 0) {
            out << ", не " << (push ? "отправлено" : "получено") << ": " << summary->notSent;
        }
        out << ".\n";
    }
    return summary->stopped || !summary->refused.empty() ? kExitFailure : kExitOk;
}

} // namespace

CLI::App* addArchiveCommand(CLI::App& app, ArchiveOptions& o) {
    // All subcommands write into the same ArchiveOptions. require_subcommand(1) asks for exactly
    // one of them, so fields meant for different subcommands are never filled together.
    auto* command = app.add_subcommand(
        "archive", "Архив чтений кранов: добавление дампов, краны, история, сравнение, отбор");
    command->require_subcommand(1);

    auto* add = command->add_subcommand("add", "Добавить дампы в архив (каждый один раз)");
    // The empty type_name keeps a type label off these positional arguments in the help.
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

    query
        ->add_option("--not-read-since", o.notReadSince,
                     "Последнее чтение раньше даты ГГГГ-ММ-ДД (или без даты)")
        ->type_name("ДАТА");
    query
        ->add_option("--exhausted-before", o.exhaustedBefore,
                     "Ресурс лебедки №1 исчерпан или будет исчерпан до даты ГГГГ-ММ-ДД")
        ->type_name("ДАТА");

    auto* get = command->add_subcommand("get", "Выдать дамп чтения из архива байт в байт");
    get->add_option("ID", o.id, "Номер чтения")->required()->type_name("");
    get->add_option("-o,--output", o.output, "Файл дампа (*.drn)")->required()->type_name("ФАЙЛ");
    addCommon(*get, o, false);

    auto* check = command->add_subcommand(
        "check", "Проверить архив: дампы по SHA-256, строки и сводки — заново по дампам");
    addCommon(*check, o, true);

    auto* migrate = command->add_subcommand(
        "migrate", "Создать архив или обновить его строение до этой версии программы");
    addCommon(*migrate, o, false);

    auto* push = command->add_subcommand(
        "push", "Отправить в архив организации все чтения, которых в нем нет");
    push->add_option("--to", o.target, "Архив организации: адрес postgresql://… или файл SQLite")
        ->required()
        ->type_name("АДРЕС");
    addCommon(*push, o, true);

    auto* pull = command->add_subcommand(
        "pull", "Взять из архива организации чтения (всех кранов или одного) в свой архив");
    // pull's --from fills `source`, not `from`, so it never mixes with the query's date option of
    // the same name.
    pull->add_option("--from", o.source, "Архив организации: адрес postgresql://… или файл SQLite")
        ->required()
        ->type_name("АДРЕС");
    pull->add_option("--crane", o.crane, "Только чтения этого крана (номер из 8 знаков)")
        ->type_name("НОМЕР");
    addCommon(*pull, o, true);

    nameCommandsInRussian(*command);
    return command;
}

int runArchive(const CLI::App& command, const ArchiveOptions& o, std::ostream& out,
               std::ostream& err, const LocaleEnvironment& locale) {
    // The decimal point is checked first, so a bad --decimal-point is refused for every
    // subcommand, even one printing JSON.
    const auto point = chosenDecimalPoint(o.decimalPoint, locale);
    if (!point) {
        return refusedArgument(err, point.problem());
    }
    // Each name passed here must be one that addArchiveCommand registered.
    const auto parsed = [&](const char* name) { return command.get_subcommand(name)->parsed(); };
    std::optional<FleetQuery> query;
    // Query options are checked before Qt starts, so a mistyped value fails with its message and
    // no archive is opened.
    if (parsed("query") && !(query = fleetQuery(o, err))) {
        return kExitFailure;
    }
    // The application object lives until runArchive returns. It therefore covers every archive
    // opened below, as openChosenArchive requires.
    const auto application = startQtApplication<QCoreApplication>();
    if (parsed("compare")) {
        return runCompare(o, out, err, *point);
    }
    if (parsed("push") || parsed("pull")) {
        // push and pull open both of their archives themselves, so they skip the single open
        // below.
        return runCopy(parsed("push"), o, out, err);
    }
    // Only the commands that store anything open the archive for writing; the others never
    // create, migrate or lock it.
    const bool writes = parsed("add") || parsed("migrate");
    const auto opened =
        openChosenArchive(o.archive, writes ? archive::Access::Write : archive::Access::Read);
    if (!opened) {
        return failed(err, opened.problem());
    }
    // The unique_ptr in `opened` owns the archive until return; the raw pointer only borrows it.
    archive::Archive* const archive = opened->get();
    if (parsed("add")) {
        return runAdd(*archive, o, out, err);
    }
    if (parsed("migrate")) {
        // Opening for writing has already created or updated the archive, so migrate only has to
        // say it is ready.
        out << "Архив " << archive->location().shown() << " готов к работе.\n";
        return kExitOk;
    }
    if (parsed("get")) {
        return runGet(*archive, o, err);
    }
    if (parsed("check")) {
        return runCheck(*archive, o, out, err);
    }
    if (parsed("history")) {
        const auto readings = archive->history(o.craneNumber);
        if (!readings) {
            return failed(err, readings.problem());
        }
        // JSON gives each reading together with its assessment; the text form uses the chosen
        // decimal point.
        if (o.json) {
            Json list = Json::array();
            for (const StoredReading& r : *readings) {
                list.push_back(storedReadingJson(r));
            }
            out << jsonText(list) << '\n';
        } else {
            out << historyText(*readings, *point);
        }
        return kExitOk;
    }
    // Reached only by cranes and query. `query` holds a value only when query was parsed;
    // otherwise every crane is listed.
    const auto cranes = query ? archive->query(*query) : archive->cranes();
    return cranes ? printCranes(*cranes, o, *point, out) : failed(err, cranes.problem());
}

} // namespace valta9
