// Writes the separators decimalPointFor takes from Qt's locale data as a table for the tool to
// look up without loading Qt: one row for every language and every language_COUNTRY name Qt
// knows, each with what Qt gives for exactly that name. Run at build time, against the Qt the
// tool is built with.
#include <QLocale>
#include <QString>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    std::map<std::string, std::string> rows;
    const auto add = [&rows](const QString& name) {
        if (!name.isEmpty() && name != QStringLiteral("C")) {
            rows[name.toStdString()] = QLocale(name).decimalPoint().toStdString();
        }
    };
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        add(locale.name());
        add(QLocale::languageToCode(locale.language()));
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "// Written by decimal_point_table_maker from Qt " << QT_VERSION_STR
        << "'s locale data.\n"
        << "inline constexpr std::pair<std::string_view, std::string_view> kDecimalPoints[] = {\n";
    for (const auto& [name, point] : rows) {
        out << "    {\"" << name << "\", \"";
        // Octal escapes: a separator outside ASCII cannot run into the characters after it.
        for (const unsigned char c : point) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out << escaped;
        }
        out << "\"},\n";
    }
    out << "};\n";
    return out ? 0 : 1;
}
