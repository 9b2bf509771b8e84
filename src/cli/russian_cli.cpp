/*
 * Puts a CLI11 parser's help and usage errors into Russian. speakRussian installs a formatter that
 * pads the name column by characters, Russian headings and value-type labels, and a failure
 * message built by usageErrorText. nameCommandsInRussian runs after the subcommands are added, to
 * regroup them and their help flags. reportParseEnd takes the error a parse threw: help and
 * version go to `out` with exit code 0, and anything else goes to `err` as one translated line and
 * a pointer to --help, with exit code 2. The translation picks the English message apart by exit
 * code, around ": " and fixed English phrases.
 */
#include "cli/russian_cli.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string_view>

#include "text/utf8.h"

namespace valta9 {

namespace {

constexpr int kExitUsage = 2;
// Width of the option-name column in characters; both the formatter's column_width and the padding
// in make_option use it, so the two agree.
constexpr std::size_t kNameColumn = 34;

// The parser pads the column of names by bytes; Russian words take two bytes a letter, so the
// padding here counts characters.
class RussianFormatter : public CLI::Formatter {
public:
    // One help line: two blanks, the option's name and value text, padded to kNameColumn by code
    // points, so a 20-letter Russian name gets 14 blanks whatever its byte length; the byte length
    // stands in when codePointCount gives no value.
    std::string make_option(const CLI::Option* opt, bool isPositional) const override {
        const std::string name = "  " + make_option_name(opt, isPositional) + make_option_opts(opt);
        const std::string description = make_option_desc(opt);
        const std::size_t width = codePointCount(name).value_or(name.size());
        std::string out = name;
        // A name of 34 characters or more leaves no room, so the description starts on the next
        // line, indented to the column.
        if (width >= kNameColumn) {
            out += "\n" + std::string(kNameColumn, ' ');
        } else {
            out += std::string(kNameColumn - width, ' ');
        }
        // Each line break inside the description is followed by the indent, so continuation lines
        // stay under the description column.
        for (const char c : description) {
            out += c;
            if (c == '\n') {
                out += std::string(kNameColumn, ' ');
            }
        }
        return out + "\n";
    }
};

bool is(const CLI::Error& error, CLI::ExitCodes code) {
    return error.get_exit_code() == static_cast<int>(code);
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The text after the first ": ", or the whole text.
std::string_view afterColon(std::string_view text) {
    const auto at = text.find(": ");
    return at == std::string_view::npos ? text : text.substr(at + 2);
}

// Unlike afterColon, this gives an empty view when there is no ": ", and callers read that as "no
// name found".
std::string_view beforeColon(std::string_view text) {
    const auto at = text.find(": ");
    return at == std::string_view::npos ? std::string_view() : text.substr(0, at);
}

// "параметр --output" for an option, "аргумент FILE" for a positional.
std::string argumentName(std::string_view name) {
    // Only a leading "-" marks an option; anything else is called a positional argument.
    return (startsWith(name, "-") ? "параметр " : "аргумент ") + std::string(name);
}

// "--output is required" gives "не указан параметр --output"; without " is required", find yields
// npos and substr keeps the whole text as the name.
std::string requiredText(std::string_view what) {
    if (what.find("subcommand") != std::string_view::npos) {
        return "не указана команда";
    }
    const auto end = what.find(" is required");
    return "не указан " + argumentName(what.substr(0, end));
}

// Splits "name: detail". A detail "csv2 not in {csv,xlsx}" becomes the rejected value "csv2" and
// the allowed list "csv, xlsx"; any other detail is kept as it stands.
std::string validationText(std::string_view what) {
    const std::string_view name = beforeColon(what);
    const std::string_view detail = afterColon(what);
    const auto notIn = detail.find(" not in {");
    if (notIn != std::string_view::npos) {
        // Skips the nine characters of " not in {"; the closing brace is dropped next.
        std::string allowed(detail.substr(notIn + 9));
        if (!allowed.empty() && allowed.back() == '}') {
            allowed.pop_back();
        }
        // Each replacement makes the text one character longer, so the next search starts at comma
        // + 2, past the inserted blank.
        for (std::size_t comma = allowed.find(','); comma != std::string::npos;
             comma = allowed.find(',', comma + 2)) {
            allowed.replace(comma, 1, ", ");
        }
        return "недопустимое значение " + std::string(detail.substr(0, notIn)) + " (" +
               argumentName(name) + "); допустимы: " + allowed;
    }
    return "недопустимое значение (" + argumentName(name) + "): " + std::string(detail);
}

} // namespace

// Order matters: option_defaults only affects options created after it, and the help flag set here
// is the one subcommands made later inherit.
void speakRussian(CLI::App& app, const std::string& version) {
    auto formatter = std::make_shared<RussianFormatter>();
    formatter->label("Usage", "Использование");
    formatter->label("OPTIONS", "ПАРАМЕТРЫ");
    formatter->label("SUBCOMMAND", "КОМАНДА");
    formatter->label("SUBCOMMANDS", "КОМАНДЫ");
    formatter->label("Positionals", "Аргументы");
    formatter->label("REQUIRED", "(обязательно)");
    formatter->label("TEXT", "ТЕКСТ");
    formatter->label("INT", "ЦЕЛОЕ");
    formatter->label("UINT", "ЦЕЛОЕ");
    formatter->label("FLOAT", "ЧИСЛО");
    formatter->label("Needs", "Требует");
    formatter->label("Excludes", "Исключает");
    formatter->column_width(kNameColumn);
    app.formatter(formatter);
    app.option_defaults()->group("Параметры");
    app.set_help_flag("-h,--help", "Показать эту справку и выйти");
    app.set_version_flag("--version", version, "Показать версию программы и выйти");
    // app.exit formats failures through this, so any path that prints a parse error gives the same
    // Russian text.
    app.failure_message([](const CLI::App*, const CLI::Error& e) { return usageErrorText(e); });
}

// Visits the subcommands returned for an empty filter, moving each under one Russian heading and
// its help flag under the same options heading as the main program.
void nameCommandsInRussian(CLI::App& app) {
    for (CLI::App* command : app.get_subcommands({})) {
        command->group("Команды");
        // A subcommand may have no help flag, hence the null check.
        if (CLI::Option* help = command->get_help_ptr()) {
            help->group("Параметры");
        }
    }
}

int reportParseEnd(const CLI::App& app, const CLI::Error& error, std::ostream& out,
                   std::ostream& err) {
    const std::string name = error.get_name();
    // Help and version arrive as errors; they are told apart by name, and app.exit prints them on
    // `out`. Its own return value is ignored in favour of 0.
    if (name == "CallForHelp" || name == "CallForAllHelp" || name == "CallForVersion") {
        app.exit(error, out, err);
        return 0;
    }
    // The program's name, the translated error, then a line pointing to --help.
    err << app.get_name() << ": " << usageErrorText(error) << '\n'
        << "Справка: " << app.get_name() << " --help\n";
    return kExitUsage;
}

std::string usageErrorText(const CLI::Error& error) {
    // By exit code: some errors carry the subcommand's name in place of their own.
    using CLI::ExitCodes;
    const std::string_view what = error.what();
    if (is(error, ExitCodes::RequiredError)) {
        return requiredText(what);
    }
    if (is(error, ExitCodes::ExtrasError)) {
        return "лишние аргументы: " + std::string(afterColon(what));
    }
    if (is(error, ExitCodes::ValidationError)) {
        return validationText(what);
    }
    if (is(error, ExitCodes::ArgumentMismatch)) {
        const std::string_view option = beforeColon(what);
        // An empty option name means the message had no ": ", so only the bare text is given.
        return option.empty() ? "неверное число значений"
                              : "неверное число значений: " + argumentName(option);
    }
    if (is(error, ExitCodes::ConversionError)) {
        return "значение не распознано: " + std::string(afterColon(what));
    }
    if (is(error, ExitCodes::RequiresError) || is(error, ExitCodes::ExcludesError)) {
        // These keep the parser's whole English message after the Russian prefix.
        return "несовместимые параметры: " + std::string(what);
    }
    // Any error not matched above keeps its English text, so no parse failure goes unreported.
    return "ошибка в аргументах командной строки: " + std::string(what);
}

} // namespace valta9
