/*
 * Writes an ExportTable as CSV text or as an XLSX workbook and saves it. csvText produces UTF-8
 * with a byte order mark, ';' between fields and CRLF line ends, quoting fields so a spreadsheet
 * neither splits them nor runs them as formulas. xlsxBytes has libxlsxwriter build the workbook in
 * a new temporary folder of its own, under the C numeric locale, then reads the finished file back
 * and removes the folder. writeTable chooses the format from the target's extension, in any letter
 * case, and passes the bytes to writeFileAtomically.
 */
#include "export/table_files.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <locale.h> // newlocale, uselocale; _configthreadlocale on Windows
#include <random>
#include <xlsxwriter.h>

#include "files/file_problem.h"
#include "files/read_file.h"
#include "presentation/number_format.h"
#include "text/utf8.h"

namespace valta9 {

namespace {

// The UTF-8 byte order mark, written before the header row.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Far above any table of one dump or one archive's cranes.
constexpr std::size_t kLargestWorkbook = 256 * 1024 * 1024;

// A field needs quotes when it holds the separator, a quote or a line break, or begins or ends
// with a blank that a reader could trim.
bool needsQuotes(std::string_view field) {
    return field.find_first_of(";\"\r\n") != std::string_view::npos ||
           (!field.empty() && (field.front() == ' ' || field.back() == ' '));
}

// Each quote inside is doubled: a"b becomes "a""b".
std::string csvQuoted(std::string_view field) {
    std::string out = "\"";
    for (char c : field) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

// At least two characters, the first '0', all digits: "007" matches, "0" and "0x1" do not.
bool digitsWithLeadingZero(std::string_view text) {
    return text.size() > 1 && text.front() == '0' &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numbers use the given decimal separator and are quoted only when that text needs it.
std::string csvField(const ExportCell& cell, std::string_view point) {
    if (const auto* number = std::get_if<double>(&cell.value)) {
        const std::string text = formatFixed(*number, cell.decimals, point);
        return needsQuotes(text) ? csvQuoted(text) : text;
    }
    const auto* text = std::get_if<std::string>(&cell.value);
    // Monostate and empty text both give an empty field.
    if (text == nullptr || text->empty()) {
        return {};
    }
    const std::string valid = validUtf8(*text);
    const bool plain = valid.find_first_of("\";\r\n\t") == std::string::npos;
    // Identifiers and zero-led digit strings become ="...", so "00001E05" stays text; a text
    // holding a quote, ';', tab or line break cannot go inside that formula and takes the paths
    // below.
    if ((cell.identifier || digitsWithLeadingZero(valid)) && plain) {
        return "=\"" + valid + "\"";
    }
    // Excel would run "=...", "+...", "-..." or "@..." as a formula, and a leading tab or
    // carriage return hides one.
    if (std::string_view("=+-@\t\r").find(valid.front()) != std::string_view::npos) {
        // The apostrophe goes first and the result is always quoted, so "-5" becomes "'-5";
        // front() is reached only for text that is not empty.
        return csvQuoted("'" + valid);
    }
    return needsQuotes(valid) ? csvQuoted(valid) : valid;
}

// libxlsxwriter writes numbers, column widths and margins with the C library's printf, which
// follows LC_NUMERIC; a Qt application sets that from the environment, and a workbook written
// under ru_RU would hold "597,7975", which no reader accepts. The writer's thread works in the
// C locale while it lives, whatever the rest of the process does.
class CNumericLocale {
public:
#if defined(_WIN32)
    // Windows: switches this thread to its own locale, remembers the current LC_NUMERIC name ("C"
    // when none is reported) and sets "C"; the destructor restores both, in reverse order.
    CNumericLocale()
        : m_mode(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)),
          m_previous(std::setlocale(LC_NUMERIC, nullptr) ? std::setlocale(LC_NUMERIC, nullptr)
                                                         : "C") {
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CNumericLocale() {
        std::setlocale(LC_NUMERIC, m_previous.c_str());
        _configthreadlocale(m_mode);
    }

private:
    int m_mode;
    std::string m_previous;
#else
    // POSIX: installs a fresh C locale for this thread only; when newlocale fails nothing is
    // changed and the destructor does nothing.
    CNumericLocale() : m_c(newlocale(LC_ALL_MASK, "C", nullptr)) {
        if (m_c != nullptr) {
            m_previous = uselocale(m_c);
        }
    }
    ~CNumericLocale() {
        if (m_c != nullptr) {
            uselocale(m_previous);
            freelocale(m_c);
        }
    }

private:
    locale_t m_c;
    locale_t m_previous = LC_GLOBAL_LOCALE;
#endif
public:
    // A copy would restore the locale twice and, on POSIX, free the same locale object twice.
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;
};

Problem workbookProblem(const std::filesystem::path& path, std::string reason) {
    return files::fileProblem(ProblemKind::Failed, path, std::move(reason), files::kWrite);
}

// A folder only this process writes to, for libxlsxwriter's file and its scratch files.
Result<std::filesystem::path> privateFolder() {
    // Tries up to 16 random names. create_directory returns false without an error when the name
    // is taken, so the loop moves on, while any real error ends the search. Permissions are set to
    // the owner alone.
    std::error_code error;
    const auto base = std::filesystem::temp_directory_path(error);
    if (error) {
        return files::problemFromError({}, error.value(), files::kWrite);
    }
    std::random_device device;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const auto folder = base / ("valta9-xlsx-" + std::to_string(device()));
        if (std::filesystem::create_directory(folder, error)) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, error);
            return folder;
        }
        if (error) {
            return files::problemFromError(folder, error.value(), files::kWrite);
        }
    }
    // Reached only when all 16 names were already taken.
    return workbookProblem(base, "не удалось создать временную папку");
}

// The sheet's name without the characters a workbook refuses, at most 31 of them.
std::string sheetName(const std::string& title) {
    std::string name;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < title.size() && count < 31;) {
        const std::size_t start = pos;
        const auto codePoint = nextCodePoint(title, pos);
        if (codePoint &&
            std::u32string_view(U"[]:*?/\\").find(*codePoint) == std::u32string_view::npos) {
            name.append(title, start, pos - start);
            ++count;
        }
    }
    return name.empty() ? "Лист1" : name;
}

// One sheet: a bold header in row 0, frozen, with data from row 1 and every column 18 wide. The
// first error libxlsxwriter reports is returned, and monostate cells write nothing.
lxw_error fillWorkbook(lxw_workbook* book, const ExportTable& table) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName(table.title).c_str());
    if (sheet == nullptr) {
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    std::vector<lxw_format*> decimals;
    // decimals[k] shows k decimals, for k from 0 to 3.
    for (const char* pattern : {"0", "0.0", "0.00", "0.000"}) {
        lxw_format* f = workbook_add_format(book);
        format_set_num_format(f, pattern);
        decimals.push_back(f);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    // header.size() - 1 would wrap around for an empty header, hence the check.
    if (!table.header.empty()) {
        worksheet_set_column(sheet, 0, static_cast<lxw_col_t>(table.header.size() - 1), 18,
                             nullptr);
    }
    for (std::size_t col = 0; col < table.header.size(); ++col) {
        const lxw_error e = worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(col),
                                                   validUtf8(table.header[col]).c_str(), bold);
        if (e != LXW_NO_ERROR) {
            return e;
        }
    }
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        const auto r = static_cast<lxw_row_t>(row + 1);
        for (std::size_t col = 0; col < table.rows[row].size(); ++col) {
            const ExportCell& cell = table.rows[row][col];
            const auto c = static_cast<lxw_col_t>(col);
            lxw_error e = LXW_NO_ERROR;
            if (const auto* number = std::get_if<double>(&cell.value)) {
                // Cells asking for more than 3 decimals get 3, and negative counts get 0.
                const auto shown = static_cast<std::size_t>(std::clamp(cell.decimals, 0, 3));
                e = worksheet_write_number(sheet, r, c, *number, decimals[shown]);
            } else if (const auto* text = std::get_if<std::string>(&cell.value)) {
                // Strings only: a text is never written as a formula.
                e = worksheet_write_string(sheet, r, c, validUtf8(*text).c_str(), nullptr);
            }
            if (e != LXW_NO_ERROR) {
                return e;
            }
        }
    }
    return LXW_NO_ERROR;
}

// Lowers ASCII letters only, so ".XLSX" becomes ".xlsx" while other bytes stay as they are.
std::string lowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return ext;
}

} // namespace

std::string csvText(const ExportTable& table, std::string_view point) {
    std::string out(kByteOrderMark);
    const auto line = [&](const std::vector<ExportCell>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) {
                out += ';';
            }
            out += csvField(cells[i], point);
        }
        out += "\r\n";
    };
    // The captions are made into text cells, so they get the same quoting and formula guard as the
    // data.
    std::vector<ExportCell> header;
    for (const std::string& caption : table.header) {
        header.push_back(ExportCell::text(caption));
    }
    line(header);
    for (const auto& row : table.rows) {
        line(row);
    }
    return out;
}

Result<std::vector<std::uint8_t>> xlsxBytes(const ExportTable& table) {
    auto made = privateFolder();
    if (!made) {
        return made.problem();
    }
    const std::filesystem::path folder = *made;
    const std::filesystem::path file = folder / "table.xlsx";
    // The result starts as a general failure and keeps it when workbook_new_opt returns null.
    Result<std::vector<std::uint8_t>> result =
        workbookProblem(file, "не удалось составить книгу XLSX");

    const std::string folderText = folder.string();
    // Declared before the workbook is made and destroyed only on return, so workbook_close, which
    // writes the file, also runs under the C numeric locale.
    const CNumericLocale numbersWithPoint;
    lxw_workbook_options options{};
    // The scratch files go into the new folder; folderText stays alive until the function returns.
    options.tmpdir = const_cast<char*>(folderText.c_str());
    lxw_workbook* book = workbook_new_opt(file.string().c_str(), &options);
    if (book != nullptr) {
        const lxw_error filled = fillWorkbook(book, table);
        const lxw_error closed = workbook_close(book); // frees the workbook in any case
        if (filled != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
            // When both steps failed, the filling error is the one reported.
            result = workbookProblem(file, lxw_strerror(filled != LXW_NO_ERROR ? filled : closed));
        } else {
            // The workbook is read back under a size limit, and a failure to read it is reported
            // as a failed write.
            auto read = files::readRegularFile(file, kLargestWorkbook);
            if (!read) {
                result = read.problem();
                result.problem().action = files::kWrite;
            } else {
                result = std::move(read->bytes);
            }
        }
    }
    std::error_code ignored;
    // The folder is removed on every path once it exists, whatever happened to the workbook; an
    // error in removing it is ignored.
    std::filesystem::remove_all(folder, ignored);
    return result;
}

Result<void> writeTable(const ExportTable& table, const std::filesystem::path& target,
                        std::string_view point, const files::WriteRules& rules) {
    const std::string ext = lowerExtension(target);
    if (ext == ".csv") {
        const std::string text = csvText(table, point);
        return files::writeFileAtomically(
            target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
            rules);
    }
    if (ext == ".xlsx") {
        auto bytes = xlsxBytes(table);
        if (!bytes) {
            return bytes.problem();
        }
        return files::writeFileAtomically(target, *bytes, rules);
    }
    // Any other extension is refused before anything is written.
    return files::fileProblem(ProblemKind::BadInput, target,
                              "выгрузка пишется только в файлы .csv и .xlsx", files::kWrite);
}

} // namespace valta9
