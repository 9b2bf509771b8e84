/*
 * Tests the export of tables: how csvText escapes cells for Excel, how record tables are built
 * from a dump image, from archive readings, from crane summaries and from a visit plan, and how
 * writeTable writes a CSV or XLSX file. DumpBuilder sets bytes at frame and overload offsets, and
 * sealAll covers them; bytes written after sealAll break a record, as its inline comments note.
 * textUnder and csvRow read a single cell or a single CSV row back for comparison. The UsersLocale
 * fixture switches the C library to the environment's locale for one test and restores it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <clocale>
#include <fstream>
#include <iterator>

#include "dump_builder.h"
#include "export/record_tables.h"
#include "export/table_files.h"
#include "sample_dump.h"
#include "xlsx_check.h"
#include "zip_entry.h"

namespace valta9 {
namespace {

using test::DumpBuilder;
using test::frameAt;
using test::overloadAt;

// One cell of each awkward kind: leading zeros, a field separator inside text, a leading '=',
// quotes, an empty cell, a whole number and text made of digits and letters. The CSV, workbook and
// refusal tests all use it.
ExportTable awkwardTable() {
    ExportTable t;
    t.title = "Проба: [1]";
    t.header = {"Кран", "Число", "Текст"};
    t.rows = {
        {ExportCell::text("00010007"), ExportCell::number(12.5, 2), ExportCell::text("a;b")},
        {ExportCell::text("=cmd"), ExportCell::number(-0.5, 1), ExportCell::text("say \"hi\"")},
        {ExportCell{}, ExportCell::whole(3), ExportCell::text("1A2B")}};
    return t;
}

// With the point "," the number 12.5 at two decimals becomes 12,50 unquoted; with ";" it becomes
// "12;50" and must be quoted, because it then holds the field separator. In both cases the file
// starts with the UTF-8 byte order mark, lines end in CRLF, and the empty cell leaves an empty
// field.
TEST(CsvText, WhatExcelNeedsToReadEveryCellBack) {
    const struct {
        const char* point;
        const char* expected;
    } cases[] = {
        {",", "\xEF\xBB\xBF"
              "Кран;Число;Текст\r\n"
              "=\"00010007\";12,50;\"a;b\"\r\n"
              "\"'=cmd\";-0,5;\"say \"\"hi\"\"\"\r\n"
              ";3;1A2B\r\n"},
        {";", "\xEF\xBB\xBF"
              "Кран;Число;Текст\r\n"
              "=\"00010007\";\"12;50\";\"a;b\"\r\n"
              "\"'=cmd\";\"-0;5\";\"say \"\"hi\"\"\"\r\n"
              ";3;1A2B\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvText(awkwardTable(), c.point), c.expected) << "separator " << c.point;
    }
}

// Excel reads a bare 00001E05 as 1E+05 and runs a cell that starts with a formula character;
// a tab or a carriage return in front hides one.
TEST(CsvText, IdentifiersStayAsTypedAndNoTextRunsAsAFormula) {
    // An id cell is written as ="…", so Excel keeps it as typed; one holding a quote is written as
    // ordinary quoted text instead, with the quote doubled. Text starting with a tab, a CR, '+' or
    // '@' gets a leading apostrophe and quotes.
    const struct {
        const char* name;
        ExportCell cell;
        const char* field;
    } cases[] = {
        {"crane_number_like_a_power_of_ten", ExportCell::id("00001E05"), "=\"00001E05\""},
        {"recorder_number_of_digits", ExportCell::id("02000007"), "=\"02000007\""},
        {"reading_number", ExportCell::id("12"), "=\"12\""},
        {"identifier_with_a_quote_is_kept_as_text", ExportCell::id("1\"2"), "\"1\"\"2\""},
        {"formula_after_a_tab", ExportCell::text("\t=1+2"), "\"'\t=1+2\""},
        {"formula_after_a_carriage_return", ExportCell::text("\r=1+2"), "\"'\r=1+2\""},
        {"plus", ExportCell::text("+7 912"), "\"'+7 912\""},
        {"at_sign", ExportCell::text("@SUM(A1)"), "\"'@SUM(A1)\""},
    };
    for (const auto& c : cases) {
        ExportTable t;
        t.header = {"x"};
        t.rows = {{c.cell}};
        // The expected file is the byte order mark, the header x, CRLF, the one field and a final
        // CRLF.
        EXPECT_EQ(csvText(t, ","), std::string("\xEF\xBB\xBFx\r\n") + c.field + "\r\n") << c.name;
    }
}

TEST(RecordTables, BrokenRecordsKeepOnlyTheirNumberAndState) {
    DumpBuilder dump;
    // Frame 0 and overload records 0 and 1 get content before sealAll; the writes after it leave
    // frame 1 and overload 1 no longer matching their seal.
    dump.bytes(frameAt(0), {0x05, 0x03, 0x26, 0x09, 0x30, 0x14})
        .i32(frameAt(0) + 6, 1500)
        .bytes(frameAt(0) + 22, {85})
        .bytes(overloadAt(0), {120, 0})
        .bytes(overloadAt(1), {0, 125})
        .sealAll()
        .bytes(frameAt(1) + 29, {0x01})    // frame 1 changed behind its checksum
        .bytes(overloadAt(1) + 16, {0x00}) // so is overload record 1
        .bytes(frameAt(2047) + 31, {175})
        .bytes(overloadAt(99) + 17, {175});
    const LoadedImage image = dump.open();

    const ExportTable frames = framesTable(image.frames);
    // The frames table keeps one row for every frame slot, 2048 of them, whether or not a frame
    // holds data.
    ASSERT_EQ(frames.rows.size(), 2048u);
    const auto& sound = frames.rows[0];
    EXPECT_EQ(std::get<std::string>(sound[1].value), "05.03.26");
    // The 1500 written at offset 6 reads back as 1.5 in column 4.
    EXPECT_EQ(std::get<double>(sound[4].value), 1.5);
    EXPECT_EQ(std::get<double>(sound[7].value), 85);
    // A broken frame keeps only its number in column 0 and its state in column 12; its other
    // cells, such as column 4, hold no value.
    const auto& broken = frames.rows[1];
    EXPECT_EQ(std::get<double>(broken[0].value), 1);
    EXPECT_EQ(std::get<std::string>(broken[12].value), "Брак");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(broken[4].value));

    const ExportTable overloads = overloadsTable(image.overloads);
    // Unlike frames, overload records without content get no row, so only records 0 and 1 appear.
    ASSERT_EQ(overloads.rows.size(), 2u) << "empty records are left out";
    EXPECT_EQ(std::get<double>(overloads.rows[0][3].value), 120);
    EXPECT_EQ(std::get<std::string>(overloads.rows[1][7].value), "Брак");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(overloads.rows[1][4].value));
}

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes for an exact comparison.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cell under `caption` in row `row`, as text; empty for a number or nothing.
std::string textUnder(const ExportTable& t, const char* caption, std::size_t row = 0) {
    // Takes the first column whose caption matches; rows.at throws for a row that does not exist,
    // and a missing caption records a non-fatal failure and yields an empty string.
    for (std::size_t c = 0; c < t.header.size(); ++c) {
        if (t.header[c] == caption) {
            const auto* text = std::get_if<std::string>(&t.rows.at(row).at(c).value);
            return text != nullptr ? *text : std::string();
        }
    }
    ADD_FAILURE() << "no column " << caption;
    return {};
}

// A reading whose id, as-of date and five provenance strings readingsTable turns into the columns
// checked below.
StoredReading storedReading() {
    StoredReading r;
    r.id = 12;
    r.asOf = Date(std::chrono::year(2026) / 11 / 18);
    r.provenance = {"2026-12-13T07:22:11+03:00", "ivanov", "laptop-7", "/home/ivanov/crane7-0.drn",
                    "1.0"};
    return r;
}

TEST(RecordTables, ReadingsTellWhoAddedThemWhenWhereFromWhatAndWithWhat) {
    const ExportTable t = readingsTable(std::vector<StoredReading>{storedReading()});
    ASSERT_EQ(t.rows.size(), 1u);
    ASSERT_EQ(t.rows[0].size(), t.header.size());
    // The stored ISO timestamp is shown as day.month.year and time, with its own offset kept
    // rather than converted to local time.
    EXPECT_EQ(textUnder(t, "Добавлено в архив"), "13.12.2026 07:22:11 +03:00");
    EXPECT_EQ(textUnder(t, "Добавил"), "ivanov");
    EXPECT_EQ(textUnder(t, "Компьютер"), "laptop-7");
    EXPECT_EQ(textUnder(t, "Файл"), "/home/ivanov/crane7-0.drn");
    EXPECT_EQ(textUnder(t, "Версия программы"), "1.0");
}

// Cranes due for a visit, in the plan's order, a crane's reasons in one cell.
TEST(RecordTables, PlanOfVisitsOneRowACraneInItsOrder) {
    // Every crane shares the recorder number and the Normal state, so only its number and last
    // dated reading differ.
    const auto crane = [](const char* number, std::optional<Date> lastAsOf) {
        CraneSummary c;
        c.craneNumber = number;
        c.recorderNumber = "02000007";
        c.lastAsOf = lastAsOf;
        c.state = ResourceState::Normal;
        return c;
    };
    const Date today(std::chrono::year(2026) / 12 / 13);
    std::vector<CraneSummary> cranes{crane("00010007", Date(std::chrono::year(2025) / 3 / 1)),
                                     crane("00010008", std::nullopt),
                                     crane("00010009", Date(std::chrono::year(2026) / 10 / 1))};
    // Just under 80 % used, with a projected date, which gives crane 0 a second reason in its row.
    cranes[0].usedPercent = 79.999;
    cranes[0].projectedNearLimit = Date(std::chrono::year(2027) / 1 / 10);
    const ExportTable t = visitPlanTable(planVisits(cranes, today, 1), today);
    EXPECT_EQ(t.header,
              (std::vector<std::string>{"Срок", "Кран мостовой №", "ВАЛТА-9М №", "Последнее чтение",
                                        "Выработано ресурса, %", "Основание"}));
    // Row 0 is the crane with no dated reading, row 1 the crane whose yearly reading is overdue;
    // the recently read crane gets no row.
    ASSERT_EQ(t.rows.size(), 2u) << "crane 9 was read two months ago";
    EXPECT_EQ(textUnder(t, "Кран мостовой №", 0), "00010008");
    // The crane number is flagged as an identifier, so the CSV writes it as ="…" and keeps its
    // leading zeros.
    EXPECT_TRUE(t.rows[0][1].identifier);
    EXPECT_EQ(textUnder(t, "Срок", 0), "сразу");
    EXPECT_EQ(textUnder(t, "Последнее чтение", 0), "без даты");
    EXPECT_EQ(textUnder(t, "Основание", 0), "нет чтения с датой");
    EXPECT_EQ(textUnder(t, "Срок", 1), "01.03.2026");
    EXPECT_EQ(textUnder(t, "Основание", 1),
              "ежегодное чтение до 01.03.2026 (просрочено); 80 % ресурса по прогнозу 10.01.2027");
    // The numeric cell is cut to two decimals, so 79.999 becomes 79.99, while the text of the
    // reason above shows 80.
    EXPECT_EQ(std::get<double>(t.rows[1][4].value), 79.99) << "cut, not rounded to 80";
}

// Row `row` of the table as its CSV file holds it, with a decimal comma.
std::string csvRow(const ExportTable& t, std::size_t row) {
    // Copies the table down to the one row, then keeps what lies between the header's CRLF and the
    // final CRLF; this assumes the header holds no CRLF of its own.
    ExportTable one = t;
    one.rows = {t.rows.at(row)};
    const std::string text = csvText(one, ",");
    const std::size_t start = text.find("\r\n") + 2;
    return text.substr(start, text.size() - start - 2);
}

// Every table that carries both winches puts each winch's value in its own column: the values
// of winch 1 and winch 2 differ in every field, so a swap or a copy of one into the other shows.
TEST(RecordTables, EachWinchInItsOwnColumn) {
    DumpBuilder dump;
    // Every field of winch 1 differs from winch 2: loads of 1500 and 4750 kg, moments of 120 and
    // 125, and values of 3000 and 3500.
    dump.bytes(frameAt(0), {0x05, 0x03, 0x26, 0x09, 0x30, 0x14})
        .i32(frameAt(0) + 6, 1500)  // load on winch 1, kg
        .i32(frameAt(0) + 10, 250)  // tare on winch 1
        .i32(frameAt(0) + 14, 4750) // load on winch 2
        .bytes(frameAt(0) + 18, {73, 0, 0x05, 0x0A, 85, 47, 3, 0})
        .bytes(overloadAt(0), {120, 125})
        .i32(overloadAt(0) + 2, 3000)
        .i32(overloadAt(0) + 6, 3500)
        .bytes(overloadAt(0) + 10, {0x10, 0x03, 0x26, 0x00, 0x30, 0x10})
        .sealAll()
        .bytes(frameAt(2047) + 31, {175})
        .bytes(overloadAt(99) + 17, {175});
    const LoadedImage image = dump.open();

    StoredReading reading = storedReading();
    // The two winches differ in every field, down to the state.
    reading.assessment.winches[0] = {1, 25000, 20.0, 100000, ResourceState::Normal};
    reading.assessment.winches[1] = {2, 112500, 90.0, 12500, ResourceState::NearLimit};
    CraneSummary crane;
    crane.craneNumber = "00010007";
    crane.recorderNumber = "02000007";
    crane.readings = 3;
    crane.lastAsOf = Date(std::chrono::year(2026) / 11 / 18);
    crane.usedPercent = 90.0; // winch 2's, the larger
    crane.usedPercent1 = 20.0;
    crane.state = ResourceState::NearLimit;
    crane.maxOverload = 125; // winch 2's moment
    crane.serviceLifeEndYear = 2040;

    // Each case pairs a table with its first CSV row under a decimal comma: 1500 shows as 1,500,
    // the byte 73 as 7,30, and the bytes 0x05 and 0x0A as ="00000101" and ="00001010".
    const struct {
        const char* name;
        ExportTable table;
        const char* row;
    } cases[] = {
        {"frames", framesTable(image.frames),
         "0;05.03.26;14:30:09;7,30;1,500;0,250;4,750;85;47;=\"00000101\";=\"00001010\";3;Норма;0"},
        {"overloads", overloadsTable(image.overloads),
         "0;10.03.26;10:30:00;120;125;3,000;3,500;Норма;0"},
        {"cranes", cranesTable(std::vector<CraneSummary>{crane}),
         "=\"00010007\";=\"02000007\";3;18.11.2026;90,00;приближается к пределу;125;2040"},
        {"readings", readingsTable(std::vector<StoredReading>{reading}),
         "=\"12\";18.11.2026;20,00;90,00;приближается к пределу;;;/home/ivanov/crane7-0.drn;"
         "13.12.2026 07:22:11 +03:00;ivanov;laptop-7;1.0"},
    };
    for (const auto& c : cases) {
        // Only row 0 is compared, since each table above holds its test values there.
        EXPECT_EQ(csvRow(c.table, 0), c.row) << c.name;
    }
}

TEST(WriteTable, WorkbookKeepsNumbersAsNumbersAndTextsAsTexts) {
    QTemporaryDir dir;
    // The extension is upper case, so writeTable must choose the workbook format regardless of
    // letter case.
    const auto path = std::filesystem::path(dir.path().toStdString()) / "table.XLSX";
    ASSERT_TRUE(writeTable(awkwardTable(), path, ",").ok());
    const auto bytes = bytesOf(path);
    const auto sheet = test::zipEntry(bytes, "xl/worksheets/sheet1.xml");
    const auto strings = test::zipEntry(bytes, "xl/sharedStrings.xml");
    const auto book = test::zipEntry(bytes, "xl/workbook.xml");
    ASSERT_TRUE(sheet && strings && book);
    // The comma passed as the point does not reach the workbook: numbers are stored with a dot.
    EXPECT_NE(sheet->find("<v>12.5</v>"), std::string::npos) << *sheet;
    EXPECT_NE(sheet->find("<v>-0.5</v>"), std::string::npos);
    EXPECT_EQ(sheet->find("<f>"), std::string::npos) << "no text becomes a formula";
    EXPECT_NE(strings->find("00010007"), std::string::npos);
    EXPECT_NE(strings->find("=cmd"), std::string::npos);
    // The title loses its brackets and colon on the way to a sheet name, so "Проба: [1]" becomes
    // "Проба 1".
    EXPECT_NE(book->find("name=\"Проба 1\""), std::string::npos) << "a sheet name without []:";
}

// The process's C locale as a Qt application sets it: from the environment, so that under
// ru_RU.UTF-8 the C library writes numbers with a comma.
class UsersLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // The name is copied into a string because the pointer that setlocale returns may be
        // overwritten by the next call; passing "" then selects the locale from the environment.
        m_previous = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "");
    }
    // Restores the saved locale so that later tests in the same process see the one they started
    // with.
    void TearDown() override { std::setlocale(LC_ALL, m_previous.c_str()); }

private:
    std::string m_previous;
};

TEST_F(UsersLocale, WorkbookReadsBackAsTheCsvOfTheSameTable) {
    const LoadedImage sample = [] {
        LoadedImage image;
        const auto bytes = sample::generateSampleDump(4301).bytes;
        (void)OpenDumpBytes(bytes, bytes.size(), "sample.drn", image);
        return image;
    }();
    CraneSummary crane;
    crane.craneNumber = "00010007";
    crane.recorderNumber = "0042";
    crane.readings = 3;
    crane.lastAsOf = Date(std::chrono::year(2026) / 11 / 18);
    crane.usedPercent = 81.25;
    crane.state = ResourceState::NearLimit;
    crane.maxOverload = 125;
    crane.serviceLifeEndYear = 2050;
    // Every exported table kind is covered, with the awkward table as well, so each is checked
    // under the user's locale.
    const struct {
        const char* name;
        ExportTable table;
    } cases[] = {{"awkward", awkwardTable()},
                 {"frames", framesTable(sample.frames)},
                 {"overloads", overloadsTable(sample.overloads)},
                 {"cranes", cranesTable(std::vector<CraneSummary>{crane})},
                 {"readings", readingsTable(std::vector<StoredReading>{storedReading()})},
                 {"plan", visitPlanTable(planVisits(std::vector<CraneSummary>{crane},
                                                    Date(std::chrono::year(2028) / 1 / 1), 12),
                                         Date(std::chrono::year(2028) / 1 / 1))}};
    QTemporaryDir dir;
    const auto folder = std::filesystem::path(dir.path().toStdString());
    for (const auto& c : cases) {
        // Both points are written under the same locale, and each pair of files overwrites the
        // previous pair of that name.
        for (const char* point : {",", "."}) {
            const auto xlsx = folder / (std::string(c.name) + ".xlsx");
            const auto csv = folder / (std::string(c.name) + ".csv");
            ASSERT_TRUE(writeTable(c.table, xlsx, point).ok()) << c.name;
            ASSERT_TRUE(writeTable(c.table, csv, point).ok()) << c.name;
            // xlsxDiffersFromCsv returns an empty string when the two files agree; the message
            // names the LC_NUMERIC locale in force.
            EXPECT_EQ(test::xlsxDiffersFromCsv(xlsx, csv, point), "")
                << c.name << " with " << point << " under " << std::setlocale(LC_NUMERIC, nullptr);
        }
    }
}

TEST(WriteTable, RefusesOtherFormatsAndNeverReplacesItsInput) {
    QTemporaryDir dir;
    const auto folder = std::filesystem::path(dir.path().toStdString());
    // An extension that is neither csv nor xlsx is refused as BadInput before any file is created.
    EXPECT_EQ(writeTable(awkwardTable(), folder / "table.txt", ",").problem().kind,
              ProblemKind::BadInput);
    EXPECT_FALSE(std::filesystem::exists(folder / "table.txt"));

    const auto input = folder / "dump.csv";
    std::ofstream(input) << "the dump";
    files::WriteRules rules;
    rules.inputs.push_back(input);
    // The target is listed among the inputs of the rules, so writing there is refused.
    const auto written = writeTable(awkwardTable(), input, ",", rules);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.problem().kind, ProblemKind::SameAsInput);
    // The input still holds its eight original bytes, unchanged.
    EXPECT_EQ(bytesOf(input), (std::vector<std::uint8_t>{'t', 'h', 'e', ' ', 'd', 'u', 'm', 'p'}));
}

} // namespace
} // namespace valta9
