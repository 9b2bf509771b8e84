/*
 * Command-line tool that builds one generated dump and writes it atomically to the --out file,
 * returning 2 if the write fails. With --crane it builds the given reading of that crane's series;
 * otherwise it builds the dump that --seed yields. Parse errors and help requests end through
 * reportParseEnd.
 */
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>

#include "cli/russian_cli.h"
#include "files/atomic_file.h"
#include "sample_dump.h"
#include "version.h"

// Writes a generated dump file; the build makes the sample the README opens with it.
int main(int argc, char** argv) {
    CLI::App app{"Генератор правдоподобных дампов РП ВАЛТА-9 для проверки программы",
                 "valta9-sample-dump"};
    valta9::speakRussian(app, std::string("valta9-sample-dump ") + valta9::kVersion);
    // Defaults to 1, so a run without --seed is still reproducible; capture_default_str shows that
    // value in the help.
    std::uint32_t seed = 1;
    std::string out;
    app.add_option("--seed", seed, "Зерно: одно и то же зерно дает один и тот же дамп")
        ->capture_default_str();
    // Stays empty unless --crane is given, and its presence alone switches to the crane series,
    // leaving --seed unused.
    std::optional<std::uint32_t> crane;
    int reading = 0;
    app.add_option("--crane", crane,
                   "Номер крана: дампы одного крана, считанные раз в три месяца (вместо --seed)")
        ->type_name("НОМЕР");
    // Negative counts are refused while parsing, so generateCraneReading only ever receives
    // readings from 0 up.
    app.add_option("--reading", reading, "Какое по счету чтение крана --crane, с 0")
        ->type_name("НОМЕР")
        ->check(CLI::NonNegativeNumber.description(""))
        ->capture_default_str();
    app.add_option("--out", out, "Файл дампа (*.drn)")->required()->type_name("ФАЙЛ");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return valta9::reportParseEnd(app, e, std::cout, std::cerr);
    }

    const auto dump = crane ? valta9::sample::generateCraneReading(*crane, reading)
                            : valta9::sample::generateSampleDump(seed);
    if (const auto written = valta9::files::writeFileAtomically(out, dump.bytes); !written) {
        std::cerr << written.problem().message() << '\n';
        return 2;
    }
    return 0;
}
