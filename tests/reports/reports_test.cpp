/*
 * Qt Test suite for the printed reports and the dialogs around them: each private slot builds a
 * report or widget from test data, writes a PDF into a temporary folder and reads it back, either
 * as page text through pdfPages and pageLines or as word boxes in millimetres through pdfLayout.
 * The info card, operative sheet, overload table and visit plan are checked for text, paging,
 * repeated headings and margins; printChart is checked on both chart pages for orientation,
 * legend, geometry and axis range; the frame range dialog for layout, focus, validation and keys;
 * and TForm_Print for preview and saving. All slots share one temporary folder held by the test
 * object.
 */
#include <QChart>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QValueAxis>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "../app/fake_print_prompts.h"
#include "../app/fake_prompts.h"
#include "dump_builder.h"
#include "pdf_text.h"
#include "presentation/info_card.h"
#include "presentation/print_lists.h"
#include "reports/chart_print.h"
#include "reports/frame_range_dialog.h"
#include "reports/info_card_report.h"
#include "reports/operative_sheet_report.h"
#include "reports/overload_table_report.h"
#include "reports/page_canvas.h"
#include "reports/print_form.h"
#include "reports/visit_plan_report.h"
#include "views/param_chart_page.h"
#include "views/rele_chart_page.h"

using namespace valta9;
using valta9::test::FakePrintPrompts;
using valta9::test::FakePrompts;
using valta9::test::pageLines;
using valta9::test::pdfLayout;
using valta9::test::pdfPages;
using valta9::test::PdfWord;

namespace {

// Whether the report's PDF was written to `file`.
bool writePdf(const Report& report, const QString& file) {
    // The path goes through UTF-16 so a non-ASCII folder name reaches std::filesystem intact; only
    // the success flag of the write is kept.
    return writeReportPdf(report, std::filesystem::path(file.toStdU16String())).ok();
}

// Page margins restated: what the reader of the file measures from the paper's edge.
constexpr double kMargin = 10;

// Two maximum-overload sentences and two total-mass sentences, one for each of the four views that
// can be shown or hidden, each with its own date so a single word finds it.
const char* const kSentences[4] = {
    "Максимальная перегрузка первой лебедки произошла 01.02.03 в 10:00:00 и составила 128%.",
    "Максимальная перегрузка второй лебедки произошла 02.02.03 в 11:00:00 и составила 127%.",
    "Суммарная масса грузов поднятых 03.02.03 составила 2765,99 т.",
    "Суммарная масса грузов поднятых 04.02.03 составила 844874,82 т.",
};
// A word of each sentence that no other text on the card has.
const char* const kSentenceMarks[4] = {"первой", "второй", "03.02.03", "04.02.03"};
// Expected tops of the four sentence lines in millimetres inside the margin, about 4.2 mm apart;
// they hold whatever is hidden.
const double kSentenceTops[4] = {177.3, 181.5, 185.7, 190.0};

// Every view the card copies, with texts that tell them apart.
ViewTexts cardViews(std::array<bool, 4> shown = {true, true, true, true}) {
    // Each band's counts differ by row and by column (1000 + band and 2000 + band), so a card line
    // such as "0% < M < 10% 1000 2000" shows both the row and which view fed each column.
    ViewTexts v;
    const std::pair<const char*, const char*> texts[] = {
        {"Edit_Name", "Петров А.В."}, {"Edit_NUd", "Н/11217"},
        {"Edit_Org", "ООО Кран"},     {"Edit_DataSch", "13.11.26"},
        {"Edit_NKr", "00000123"},     {"Edit_GodKr", "15.06.2006"},
        {"Edit_DataUst", "22.03.19"}, {"Edit_NRP", "00000045"},
        {"Edit_VProg", "2.1.15"},     {"L_GRKr", "A5"},
        {"Label_RezhA", "A3"},        {"Edit_HarCh1", "14366,67"},
        {"Edit_HarCh2", "1394,27"},   {"Label_NHarch", "125000"},
        {"Label_KIspU", "U4"},        {"Label_RezhQ", "Q1"},
        {"Label_KNag", "0,089"},      {"L_TimeAll", "3379:28:00"},
    };
    for (const auto& [name, text] : texts) {
        v.text(name, text);
    }
    for (std::size_t band = 0; band < 15; ++band) {
        v.text("Edit_N_" + bandSuffix(band), std::to_string(1000 + band));
        v.text("Edit_ON_" + bandSuffix(band), std::to_string(2000 + band));
    }
    // Only these four views get visibility entries; the card leaves the line of a hidden one
    // blank.
    const char* views[4] = {"Label_MaxM1", "Label_MaxM2", "L_Sum0", "L_Sum1"};
    for (std::size_t i = 0; i < 4; ++i) {
        v.text(views[i], kSentences[i]);
        v.visible.emplace_back(views[i], shown[i]);
    }
    return v;
}

std::vector<FrameRecord> ring() {
    // A full ring of 2048 frames, numbered by index and differing otherwise only in load1 (index
    // mod 130), so a printed line's first word tells which frame it came from.
    std::vector<FrameRecord> frames(2048);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        FrameRecord& f = frames[i];
        f.number = static_cast<int>(i);
        f.wind = 5.5F;
        f.loadMass1 = 12.5F;
        f.load1 = static_cast<int>(i % 130);
        f.inputs = 0x13;
        f.relays = 0x07;
        f.dateBcd = {0x10, 0x11, 0x26};
        f.timeBcd = {0x08, 0x46, 0x04};
    }
    return frames;
}

QStringList toQt(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& line : lines) {
        out << QString::fromStdString(line);
    }
    return out;
}

// The first word with this text, or null.
const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text) {
    for (const PdfWord& w : words) {
        if (w.text == text) {
            return &w;
        }
    }
    return nullptr;
}

// True when the first space-separated word parses as an integer: data lines start with a frame
// number, captions, the title and "Страница N" do not.
bool startsWithNumber(const QString& line) {
    bool ok = false;
    line.section(QLatin1Char(' '), 0, 0).toInt(&ok);
    return ok;
}

// Lines per page as the sheet lays them out in a PDF.
int sheetLinesPerPage(const OperativeSheetReport& sheet, const QString& scratch) {
    // Lays the sheet out on a scratch PDF with reportPageLayout, so the page count worked out from
    // it can be set against the file writePdf produced.
    QPdfWriter writer(scratch);
    writer.setPageLayout(reportPageLayout());
    QPainter painter(&writer);
    return sheet.linesPerPage(PageCanvas(painter));
}

QValueAxis* horizontalAxis(QChart* chart) {
    // The first horizontal axis as a QValueAxis; null when the chart has no horizontal axis or it
    // is of another kind.
    return qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0));
}

} // namespace

class ReportsTest : public QObject {
    Q_OBJECT

private:
    // Removed with the test object; every file a slot writes lives here, and names reused by data
    // rows overwrite the earlier file.
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    QString writeCard(const ViewTexts& views, const QString& name) {
        const QString file = path(name);
        // qFatal ends the whole run, since every check that follows reads this file.
        if (!writePdf(InfoCardReport(infoCardFromViews(views)), file)) {
            qFatal("cannot write %s", qPrintable(file));
        }
        return file;
    }

private slots:
    void cardCarriesTheViewsTextsAtTheirPlaces() {
        const QString file = writeCard(cardViews(), QStringLiteral("card.pdf"));
        const QStringList pages = pdfPages(file);
        QCOMPARE(pages.size(), 1);
        const QString text = pageLines(pages[0]).join(QLatin1Char('\n'));
        for (const char* expected : {
                 "Информационная карта",
                 "по данным регистратора параметров ВАЛТА-9 №00000045",
                 "на мостовой кран №00000123",
                 "1. Иформация о кране, ограничителе грузоподъемности и наладчике",
                 "Информацию считал: Петров А.В.",
                 "Удостоверение № Н/11217",
                 "Кран мостовой № 00000123",
                 "Дата установки прибора на кран 22.03.19",
                 "Версия РП: 2.1.15",
                 "Таблица нарабоки крана по степени загрузки",
                 "0% < M < 10% 1000 2000",
                 "140% < M 1014 2014",
                 "Группа классификации (режима) крана в целом по ИСО 4301/1-85 A5",
                 "Характеристическе число лебедки №1 (текущее) 14366,67",
                 "Характеристическе число нормативное 125000",
                 "Счетчик моточасов 3379:28:00",
                 "М. П.",
             }) {
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        }
        QVERIFY(!text.contains(QStringLiteral("A3"))); // the computed group is not printed

        // Where a reader finds the fixed elements, in millimetres inside the margins.
        const auto layout = pdfLayout(file);
        const struct {
            const char* word;
            double left; // negative: not checked
            double top;
            double right; // negative: not checked
        } anchors[] = {
            {"Информацию", 10.8, 31.5, -1},   {"Удостоверение", 122.8, 31.5, -1},
            {"Ограничитель", 10.6, 60.1, -1}, {"Специалист", 1.6, 260.9, -1},
            {"М.", 110.1, 270.9, -1},         {"A5", -1, 210.1, 159.5},
            {"3379:28:00", -1, 248.4, 159.5},
        };
        // pdfLayout measures from the paper's edge; subtracting kMargin gives positions inside the
        // margin, compared to within 0.6 mm.
        for (const auto& a : anchors) {
            const PdfWord* w = findWord(layout.words, QString::fromUtf8(a.word));
            QVERIFY2(w != nullptr, a.word);
            QVERIFY2(std::abs(w->top - kMargin - a.top) < 0.6, a.word);
            QVERIFY2(a.left < 0 || std::abs(w->left - kMargin - a.left) < 0.6, a.word);
            QVERIFY2(a.right < 0 || std::abs(w->right - kMargin - a.right) < 0.6, a.word);
        }
    }

    // Each row hides a different mix; in the last only the fourth sentence shows, and it must
    // still sit on its own line.
    void cardLeavesTheLinesOfHiddenSentencesBlank_data() {
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("winch 1 hidden") << QList<bool>{false, true, true, true};
        QTest::newRow("totals hidden") << QList<bool>{true, true, false, false};
        QTest::newRow("only the last") << QList<bool>{false, false, false, true};
    }
    void cardLeavesTheLinesOfHiddenSentencesBlank() {
        QFETCH(QList<bool>, shown);
        const QString file =
            writeCard(cardViews({shown[0], shown[1], shown[2], shown[3]}), QStringLiteral("s.pdf"));
        const auto words = pdfLayout(file).words;
        for (int i = 0; i < 4; ++i) {
            // A hidden sentence leaves no word behind; a shown one keeps its fixed top to within
            // 0.8 mm.
            const PdfWord* mark = findWord(words, QString::fromUtf8(kSentenceMarks[i]));
            QCOMPARE(mark != nullptr, shown[i]);
            if (mark != nullptr) {
                // A sentence keeps its own line whatever is hidden above it.
                QVERIFY2(std::abs(mark->top - kMargin - kSentenceTops[i]) < 0.8, kSentenceMarks[i]);
            }
        }
    }

    void cardBarsAreTheirPercentOfTheFrame() {
        ViewTexts views = cardViews();
        // Rows and the colour their bar must have: green, yellow at 90 % and red above.
        const struct {
            std::size_t row;
            int percent;
            int units; // restated: percent of 255, truncated
            QRgb colour;
        } bars[] = {{0, 0, 0, 0x008000},    {1, 1, 2, 0x008000},     {2, 50, 127, 0x008000},
                    {3, 99, 252, 0x008000}, {4, 100, 255, 0x008000}, {9, 50, 127, 0xFFFF00},
                    {14, 99, 252, 0xFF0000}};
        // Truncating to units gives 50 % → 127.5 → 127, 1 % → 2.55 → 2 and 99 % → 252.45 → 252.
        // The colour follows the row, not the percent: row 9 at 50 % is yellow, row 14 at 99 %
        // red.
        for (const auto& b : bars) {
            views.progress.emplace_back("CGauge_" + bandSuffix(b.row), b.percent);
        }
        const InfoCardReport card(infoCardFromViews(views));

        // The A4 page less 10 mm margins, 190 × 277 mm, at 300 dpi; the dots per metre (300 /
        // 0.0254 ≈ 11811) give the image the same resolution the pixel counts below assume.
        constexpr double kDpi = 300;
        const double pxPerMm = kDpi / 25.4;
        QImage page(QSize(static_cast<int>(190 * pxPerMm), static_cast<int>(277 * pxPerMm)),
                    QImage::Format_RGB32);
        page.setDotsPerMeterX(static_cast<int>(std::lround(kDpi / 0.0254)));
        page.setDotsPerMeterY(static_cast<int>(std::lround(kDpi / 0.0254)));
        page.fill(Qt::white);
        {
            // The painter lives only inside this block, so its drawing is finished before any
            // pixel is read.
            QPainter painter(&page);
            card.paintPage(PageCanvas(painter), 0);
        }
        for (const auto& b : bars) {
            const QRectF frame = InfoCardReport::barFrame(b.row);
            // The frame is 255 px at 96 dpi, 255 × 25.4 / 96 ≈ 67.47 mm wide, and each bar is its
            // units at the same scale.
            QVERIFY(std::abs(frame.width() - 255 * 25.4 / 96) < 1e-9);
            QVERIFY(std::abs(card.bar(b.row).width() - b.units * 25.4 / 96) < 1e-9);
            // Counts pixels of the bar's exact colour along the frame's middle row; 127 units
            // should give 127 × 300 / 96 ≈ 396.9 px, with 3 px allowed for the edges.
            const int y = static_cast<int>(frame.center().y() * pxPerMm);
            int painted = 0;
            for (int x = static_cast<int>(frame.left() * pxPerMm);
                 x <= static_cast<int>(frame.right() * pxPerMm); ++x) {
                painted += (page.pixel(x, y) & 0xFFFFFF) == b.colour ? 1 : 0;
            }
            const double expected = b.units * kDpi / 96;
            QVERIFY2(std::abs(painted - expected) <= 3,
                     qPrintable(QStringLiteral("row %1: %2 px, expected %3")
                                    .arg(b.row)
                                    .arg(painted)
                                    .arg(expected)));
        }
    }

    void operativeSheetListsTheRangeUnderItsHeadersAndFooters() {
        // Frames 0 to 200 inclusive, so 201 data lines, with a comma as the decimal separator.
        const OperativeSheetReport sheet(toQt(operativeLines(ring(), {0, 200}, ",")),
                                         QStringLiteral("Title of the sheet"));
        const QString file = path(QStringLiteral("sheet.pdf"));
        QVERIFY(writePdf(sheet, file));

        const int perPage = sheetLinesPerPage(sheet, path(QStringLiteral("scratch.pdf")));
        const QStringList pages = pdfPages(file);
        // The page count must be exactly ceil(201 / perPage) and above one, so headers and footers
        // are seen repeated.
        QCOMPARE(pages.size(), (201 + perPage - 1) / perPage);
        QVERIFY(pages.size() > 1);
        const QString captions =
            QStringLiteral("№ V Q1 Q1т Q2 M1 M2 Дискр. вх. Вых. реле Err Мет. Дата, время");
        // Data lines must number 0, 1, 2 ... across all pages, none skipped or repeated; twelve
        // captions give thirteen words.
        int next = 0;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QStringList lines = pageLines(pages[p]);
            QCOMPARE(lines.first(), captions);
            QCOMPARE(lines[lines.size() - 2], QStringLiteral("Title of the sheet"));
            QCOMPARE(lines.last(), QStringLiteral("Страница %1").arg(p + 1));
            for (const QString& line : lines) {
                if (startsWithNumber(line)) {
                    QCOMPARE(line.section(QLatin1Char(' '), 0, 0).toInt(), next);
                    QCOMPARE(line.split(QLatin1Char(' ')).size(), 13); // date and time apart
                    ++next;
                }
            }
        }
        QCOMPARE(next, 201);
        // Wind 5.5 printed with the comma separator.
        QVERIFY(pages[0].contains(QStringLiteral("5,50")));
    }

    void operativeSheetStaysInsideThePage() {
        std::vector<FrameRecord> frames = ring();
        // Values no field was made for: they push the rest of the line, but not off the page.
        frames[1].loadMass1 = 3.0e38F;
        frames[2].wind = std::numeric_limits<float>::quiet_NaN();
        frames[3].tareMass1 = -123456.78F;
        const QString file = path(QStringLiteral("wide.pdf"));
        QVERIFY(writePdf(OperativeSheetReport(toQt(operativeLines(frames, {0, 100}, ".")),
                                              QStringLiteral("Title")),
                         file));
        const auto layout = pdfLayout(file);
        // An empty layout would pass the margin loop without checking anything.
        QVERIFY(!layout.words.empty());
        for (const PdfWord& w : layout.words) {
            // The device puts the margin on whole points, a tenth of a millimetre off.
            QVERIFY2(w.left >= kMargin - 0.3 && w.right <= kMargin + 190 + 0.3, qPrintable(w.text));
        }
    }

    void overloadTable_data() {
        QTest::addColumn<QList<int>>("overloaded"); // indexes of records with an overload
        QTest::addColumn<bool>("noneText");
        // The second row leaves record 99, the last, empty; the third gives an empty log.
        QTest::newRow("the last three") << QList<int>{97, 98, 99} << false;
        QTest::newRow("early ones, last record empty") << QList<int>{10, 20} << false;
        QTest::newRow("none") << QList<int>{} << true;
    }
    void overloadTable() {
        QFETCH(QList<int>, overloaded);
        QFETCH(bool, noneText);
        OverloadLog log{};
        for (int k : overloaded) {
            // moment1 = 100 + k ties each printed row to its record; load1 17.5 prints as 17,50
            // and the unset load2 as 0,00.
            log[static_cast<std::size_t>(k)].moment1 = 100 + k;
            log[static_cast<std::size_t>(k)].load1 = 17.5F;
            log[static_cast<std::size_t>(k)].date = "01.02.03";
            log[static_cast<std::size_t>(k)].time = "10:00:00";
        }
        const QString file = path(QStringLiteral("overloads.pdf"));
        QVERIFY(writePdf(
            OverloadTableReport(overloadRows(log, ","), QStringLiteral("Таблица перегрузок №1")),
            file));
        const QStringList pages = pdfPages(file);
        QCOMPARE(pages.size(), 1);
        const QStringList lines = pageLines(pages[0]);
        QCOMPARE(lines.first(), QStringLiteral("Таблица перегрузок №1"));
        QStringList rows;
        for (const QString& line : lines) {
            // Data rows are the lines ending in load2's 0,00; the title, headings and footer do
            // not.
            if (line.endsWith(QStringLiteral(" 0,00"))) {
                rows << line;
            }
        }
        QCOMPARE(rows.size(), overloaded.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // The first word runs 0, 1, 2 in print order whatever the records' indexes: records 10
            // and 20 print as rows 0 and 1.
            QCOMPARE(rows[i], QStringLiteral("%1 01.02.03 10:00:00 %2 0 17,50 0,00")
                                  .arg(i)
                                  .arg(100 + overloaded[i]));
        }
        // The "no overloads" sentence appears only when no record has a moment.
        QCOMPARE(pages[0].contains(QStringLiteral("Перегрузок не было!")), noneText);
        QCOMPARE(lines.last(), QStringLiteral("Страница 1"));
    }

    void overloadTableRepeatsTitleAndHeadingsOnEveryPage() {
        OverloadLog log{};
        // All 100 records overloaded take two pages.
        for (OverloadRecord& r : log) {
            r.moment2 = 120;
            r.date = "01.02.03";
            r.time = "10:00:00";
        }
        const QString file = path(QStringLiteral("long.pdf"));
        QVERIFY(writePdf(OverloadTableReport(overloadRows(log, ","), QStringLiteral("T")), file));
        const QStringList pages = pdfPages(file);
        QCOMPARE(pages.size(), 2);
        int rows = 0;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QStringList lines = pageLines(pages[p]);
            QCOMPARE(lines.first(), QStringLiteral("T"));
            QVERIFY(pages[p].contains(QStringLiteral("Груз на крюке")));
            QVERIFY(pages[p].contains(QStringLiteral("загрузки")));
            QCOMPARE(lines.last(), QStringLiteral("Страница %1").arg(p + 1));
            for (const QString& line : lines) {
                if (line.contains(QStringLiteral("10:00:00"))) {
                    // Row numbers carry on from the first page into the second and end at 99, so
                    // rows counts to 100.
                    QCOMPARE(line.section(QLatin1Char(' '), 0, 0), QString::number(rows++));
                }
            }
        }
        QCOMPARE(rows, 100);
    }

    void chartPrintTurnsOnlyThisPage_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("legend");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("parameters")
            << QStringLiteral("param") << QStringList{"Предел", "100%", "Процент", "M1", "M2(т)"}
            << QStringList{"Осевая", "Q1"}; // the zero line and the lines switched off
        // On the relay page one legend word per lamp must print, and none is expected absent.
        QTest::newRow("relays") << QStringLiteral("rele")
                                << QStringList{"первой",  "второй",     "тележки", "крана",
                                               "консоли", "Перегрузка", "захвата", "каната"}
                                << QStringList{};
    }
    void chartPrintTurnsOnlyThisPage() {
        QFETCH(QString, page);
        QFETCH(QStringList, legend);
        QFETCH(QStringList, absent);
        test::DumpBuilder dump;
        dump.bytes(0, {0x23, 0x01, 0x00, 0x00}).bytes(14, {0x56, 0x04, 0x00, 0x00});
        const LoadedImage image = dump.sealAll().open();
        // The widget owns the page; chart points into it and stays valid only while widget lives.
        std::unique_ptr<QWidget> widget;
        QChart* chart = nullptr;
        if (page == QLatin1String("param")) {
            auto* p = new ParamChartPage;
            p->fill(image);
            chart = p->chart();
            widget.reset(p);
        } else {
            auto* p = new ReleChartPage;
            p->fill(image);
            chart = p->chart();
            widget.reset(p);
        }
        // Shown and exposed so the chart has real on-screen geometry, which printing must leave as
        // it was.
        widget->resize(800, 450);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        const QRectF geometry = chart->geometry();
        QVERIFY(geometry.width() > 600);

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageLayout(reportPageLayout());
        printer.setOutputFileName(path(QStringLiteral("chart.pdf")));
        // After printing, the printer is back in portrait, the legend is not visible and the
        // chart's geometry is unchanged.
        QVERIFY(printChart(*chart, printer, QStringLiteral("Chart_X")));

        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
        QVERIFY(!chart->legend()->isVisible());
        QCOMPARE(chart->geometry(), geometry);

        const auto layout = pdfLayout(path(QStringLiteral("chart.pdf")));
        QCOMPARE(layout.pageSizes.size(), std::size_t{1});
        // A 297 × 210 mm page: the chart went out landscape though the printer stands in portrait.
        QVERIFY(std::abs(layout.pageSizes[0].width() - 297) < 1);
        QVERIFY(std::abs(layout.pageSizes[0].height() - 210) < 1);
        QStringList words;
        for (const PdfWord& w : layout.words) {
            words << w.text;
            // 2 % of the page on every side.
            QVERIFY2(w.left >= 297 * 0.02 - 0.1 && w.right <= 297 * 0.98 + 0.1 &&
                         w.top >= 210 * 0.02 - 0.1 && w.bottom <= 210 * 0.98 + 0.1,
                     qPrintable(w.text));
        }
        QVERIFY(words.contains(QStringLiteral("№00000123")));
        for (const QString& entry : legend) {
            QVERIFY2(words.contains(entry), qPrintable(entry));
        }
        for (const QString& entry : absent) {
            QVERIFY2(!words.contains(entry), qPrintable(entry));
        }
    }

    void chartPrintShowsTheRangeOnScreen() {
        ParamChartPage page;
        page.fill(test::DumpBuilder().sealAll().open());
        // Zoomed to 500–600 on screen: the print must show that range, with tick 550 and no 2000
        // from the full range, and the axis still starts at 500 afterwards.
        horizontalAxis(page.chart())->setRange(500, 600);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path(QStringLiteral("zoomed.pdf")));
        QVERIFY(printChart(*page.chart(), printer, QStringLiteral("Chart_Param")));
        QStringList words;
        for (const PdfWord& w : pdfLayout(path(QStringLiteral("zoomed.pdf"))).words) {
            words << w.text;
        }
        QVERIFY(words.contains(QStringLiteral("550")));
        QVERIFY(!words.contains(QStringLiteral("2000")));
        QCOMPARE(horizontalAxis(page.chart())->min(), 500.0);
    }

    // An output file in a missing folder makes printChart fail; the printer's portrait orientation
    // and the hidden legend must still be restored.
    void chartPrintThatFailsStillRestoresPrinterAndLegend() {
        ParamChartPage page;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setOutputFileName(path(QStringLiteral("no-such-folder/chart.pdf")));
        QVERIFY(!printChart(*page.chart(), printer, QStringLiteral("Chart_Param")));
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
        QVERIFY(!page.chart()->legend()->isVisible());
    }

    void frameRangeDialogLayout_data() {
        QTest::addColumn<int>("pointSize");
        // 0 keeps the dialog's own font.
        QTest::newRow("the window's own type") << 0;
        QTest::newRow("large type") << 20;
    }
    // Laid out, not placed: the sentence reads from left to right on one line over the buttons,
    // nothing overlaps or sticks out, in whatever type.
    void frameRangeDialogLayout() {
        QFETCH(int, pointSize);
        FakePrompts prompts;
        // The range {5, 9} is what the two fields start with, shown as 5 and 9.
        TForm_Kadr1 dialog(prompts, nullptr, {5, 9});
        if (pointSize > 0) {
            QFont big = dialog.font();
            big.setPointSize(pointSize);
            dialog.setFont(big);
        }
        QCOMPARE(dialog.objectName(), QStringLiteral("Form_Kadr1"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Вывод кадров на печать"));
        QVERIFY(dialog.windowFlags().testFlag(Qt::Tool));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const struct {
            const char* name;
            const char* text;
        } controls[] = {{"Label1", "Печатать с"}, {"E_Home", "5"},    {"Label2", "кадра по"},
                        {"E_End", "9"},           {"Label3", "кадр"}, {"B_Ok", "Ok"},
                        {"B_Cancel", "Отмена"}};
        std::vector<QWidget*> widgets;
        for (const auto& c : controls) {
            auto* w = dialog.findChild<QWidget*>(QString::fromLatin1(c.name));
            QVERIFY2(w != nullptr, c.name);
            widgets.push_back(w);
            QString text;
            if (auto* label = qobject_cast<QLabel*>(w)) {
                text = label->text();
                // A label narrower than its size hint would cut its text.
                QVERIFY2(w->width() >= label->sizeHint().width(), c.name); // no word cut
            } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                text = edit->text();
            } else {
                text = qobject_cast<QPushButton*>(w)->text();
            }
            QCOMPARE(text, QString::fromUtf8(c.text));
            // Every control lies wholly inside the dialog.
            QVERIFY2(QRect(QPoint(0, 0), dialog.size()).contains(w->geometry()), c.name);
        }
        // No two controls overlap, whatever the font.
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            for (std::size_t j = i + 1; j < widgets.size(); ++j) {
                QVERIFY2(!widgets[i]->geometry().intersects(widgets[j]->geometry()),
                         qPrintable(widgets[i]->objectName() + widgets[j]->objectName()));
            }
        }
        // The first five controls, reading "Печатать с 5 кадра по 9 кадр", run strictly left to
        // right.
        for (std::size_t i = 1; i < 5; ++i) {
            QVERIFY(widgets[i - 1]->geometry().right() < widgets[i]->x());
        }
        // Ok sits below the first field's row.
        QVERIFY(widgets[5]->y() > widgets[1]->geometry().bottom()); // buttons below
        QCOMPARE(dialog.focusWidget()->objectName(), QStringLiteral("B_Ok"));
        QStringList order;
        // Walks the focus chain from the focused B_Ok, keeping only widgets that take Tab focus,
        // until four names are collected; labels are passed over.
        for (QWidget* w = dialog.focusWidget(); order.size() < 4; w = w->nextInFocusChain()) {
            if (w->focusPolicy() & Qt::TabFocus) {
                order << w->objectName();
            }
        }
        QCOMPARE(order, (QStringList{"B_Ok", "B_Cancel", "E_Home", "E_End"}));
        // Neither button is default or autoDefault, so Return in a field does not press one of
        // them through QDialog's default-button handling.
        for (const char* name : {"B_Ok", "B_Cancel"}) {
            auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
            QVERIFY(!b->isDefault() && !b->autoDefault());
        }
    }

    void frameRangeDialogTakesOnlyARightRange_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("message"); // empty: the range is taken
        QTest::addColumn<bool>("error");      // shown as an error rather than a message
        const QString wrong = QStringLiteral("Неправильный диапазон!");
        const QString outside = QStringLiteral("Номера кадров должны быть от 0 до 2047!");
        // 0 and 200 are the dialog's initial texts. A range needs first strictly below last, so
        // 10–10 and 5–3 are wrong; a non-integer is reported as an error quoting the text; a
        // number outside 0–2047 gets its own message.
        QTest::newRow("initial texts") << "0"
                                       << "200" << QString() << false;
        QTest::newRow("the last two frames") << "2046"
                                             << "2047" << QString() << false;
        QTest::newRow("a single frame") << "10"
                                        << "10" << wrong << false;
        QTest::newRow("first after last") << "5"
                                          << "3" << wrong << false;
        QTest::newRow("first not a number")
            << "abc"
            << "200" << QStringLiteral("\"abc\" не является целым числом.") << true;
        QTest::newRow("last not a number")
            << "0"
            << "2.5" << QStringLiteral("\"2.5\" не является целым числом.") << true;
        QTest::newRow("before the ring") << "-1"
                                         << "5" << outside << false;
        QTest::newRow("beyond the ring") << "0"
                                         << "2048" << outside << false;
    }
    void frameRangeDialogTakesOnlyARightRange() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, message);
        QFETCH(bool, error);
        FakePrompts prompts;
        TForm_Kadr1 dialog(prompts, nullptr);
        dialog.show();
        dialog.findChild<QLineEdit*>(QStringLiteral("E_Home"))->setText(first);
        dialog.findChild<QLineEdit*>(QStringLiteral("E_End"))->setText(last);
        // Ok is clicked with the two texts typed.
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("B_Ok")), Qt::LeftButton);
        if (message.isEmpty()) {
            // Accepted: no prompt, the dialog closes and range() holds the two numbers.
            QVERIFY(prompts.shown.empty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.range(), (FrameRange{first.toInt(), last.toInt()}));
        } else {
            // Rejected: exactly one prompt of the expected kind, and the dialog stays open with
            // range() empty and the typed text kept.
            QCOMPARE(prompts.texts(), QStringList{message});
            QCOMPARE(prompts.shown.front().first,
                     error ? FakePrompts::Kind::Error : FakePrompts::Kind::Message);
            QVERIFY(dialog.isVisible());
            QVERIFY(!dialog.range());
            QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("E_Home"))->text(), first);
        }
    }

    void frameRangeDialogKeys() {
        FakePrompts prompts;
        TForm_Kadr1 dialog(prompts, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Enter in a field takes the range typed.
        auto* end = dialog.findChild<QLineEdit*>(QStringLiteral("E_End"));
        // E_Home keeps its initial text, so Return here takes the range ending at 50.
        end->setFocus();
        end->setText(QStringLiteral("50"));
        QTest::keyClick(end, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.range()->last, 50);

        // Escape, like "Отмена", takes nothing.
        TForm_Kadr1 second(prompts, nullptr);
        // A second dialog, since the first one has closed.
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QTest::keyClick(second.findChild<QLineEdit*>(QStringLiteral("E_Home")), Qt::Key_Escape);
        QVERIFY(!second.isVisible());
        QVERIFY(!second.range());
    }

    // More cranes than a page holds, every third with three reasons: the title, the scope and
    // the headings on every page, each crane once and in order, each reason on a line of its
    // own, the count at the end, nothing outside the page's margins.
    void visitPlanListsEveryCraneUnderItsHeadings() {
        // Title, scope, archive line, rows and count line, in that order; the rows are filled
        // below.
        VisitPlanSheet sheet{"План обследований кранов",
                             "на 13.12.2026, прогноз на 12 мес. (до 13.12.2027)",
                             "Архив: проба",
                             {},
                             "Кранов в плане: 70 из 75"};
        for (int i = 0; i < 70; ++i) {
            // Crane number 100 followed by i in five digits, so the rows print as 10000000,
            // 10000001 and so on; the due date and the first reason are the same in every row.
            VisitPlanRow row{
                "01.01.2027", QStringLiteral("100%1").arg(i, 5, 10, QLatin1Char('0')).toStdString(),
                "02000007",   "01.01.2026",
                "12,50",      {"ежегодное чтение до 01.01.2027"}};
            // i = 0, 3, ..., 69: 24 rows with two projection reasons each, 48 lines containing "по
            // прогнозу".
            if (i % 3 == 0) {
                row.reasons.push_back("80 % ресурса по прогнозу 02.02.2027");
                row.reasons.push_back("100 % ресурса по прогнозу 03.03.2028");
            }
            sheet.rows.push_back(row);
        }
        const QString file = path(QStringLiteral("plan.pdf"));
        QVERIFY(writePdf(VisitPlanReport(sheet), file));
        const QStringList pages = pdfPages(file);
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        int next = 0;
        int projections = 0;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QStringList lines = pageLines(pages[p]);
            QCOMPARE(lines.value(0), QStringLiteral("План обследований кранов"));
            QCOMPARE(lines.value(1), QString::fromStdString(sheet.scope));
            QCOMPARE(lines.value(2), QStringLiteral("Архив: проба"));
            const QString headings = lines.mid(3, 2).join(QLatin1Char(' '));
            for (const char* caption : {"Срок", "мостовой №", "ВАЛТА-9М №", "Основание"}) {
                QVERIFY2(headings.contains(QString::fromUtf8(caption)), qPrintable(headings));
            }
            QCOMPARE(lines.last(), QStringLiteral("Страница %1").arg(p + 1));
            for (const QString& line : lines) {
                // A row's first line starts with its due date and carries its first reason;
                // further reasons get lines of their own.
                if (line.startsWith(QStringLiteral("01.01.2027 "))) {
                    QCOMPARE(line, QStringLiteral("01.01.2027 100%1 02000007 01.01.2026 12,50 "
                                                  "ежегодное чтение до 01.01.2027")
                                       .arg(next++, 5, 10, QLatin1Char('0')));
                } else if (line.contains(QStringLiteral("по прогнозу"))) {
                    ++projections;
                }
            }
            // The count line must appear on the last page only.
            QCOMPARE(pages[p].contains(QStringLiteral("Кранов в плане: 70 из 75")),
                     p == pages.size() - 1);
        }
        QCOMPARE(next, 70);
        QCOMPARE(projections, 2 * 24);
        // Every word within A4's 210 × 297 mm less 10 mm margins, with 0.5 mm of slack.
        for (const PdfWord& w : pdfLayout(file).words) {
            QVERIFY2(w.left >= kMargin - 0.5 && w.right <= 210 - kMargin + 0.5 &&
                         w.bottom <= 297 - kMargin + 0.5,
                     qPrintable(w.text));
        }
    }

    void visitPlanWithoutCranesSaysSo() {
        const QString file = path(QStringLiteral("empty-plan.pdf"));
        // With no rows the report still prints one page, with a sentence saying no crane needs a
        // visit, plus the count line.
        QVERIFY(writePdf(VisitPlanReport({"План обследований кранов",
                                          "на 13.12.2026",
                                          "Архив: проба",
                                          {},
                                          "Кранов в плане: 0 из 4"}),
                         file));
        const QStringList pages = pdfPages(file);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].contains(QStringLiteral("Кранов, которым нужно обследование, нет.")));
        QVERIFY(pages[0].contains(QStringLiteral("Кранов в плане: 0 из 4")));
    }

    void printFormPreviewsAndSavesItsOwnReport() {
        FakePrompts prompts;
        FakePrintPrompts printPrompts;
        // preview shows a non-modal form that owns the report; the QPointer turns null once the
        // form is deleted.
        QPointer<TForm_Print> form = TForm_Print::preview(
            std::make_unique<OverloadTableReport>(std::vector<OverloadRow>{}, QStringLiteral("T")),
            prompts, printPrompts, nullptr);
        QVERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        QCOMPARE(form->objectName(), QStringLiteral("Form_Print"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Перегрузки"));
        const QPageLayout page = form->printer()->pageLayout();
        QCOMPARE(page.pageSize().id(), QPageSize::A4);
        QCOMPARE(page.orientation(), QPageLayout::Portrait);
        // A4 portrait with 10 mm margins, the layout the PDF checks above measure from.
        QCOMPARE(page.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));

        QAction* save = form->savePdfAction();
        QCOMPARE(save->text(), QStringLiteral("Сохранить в PDF..."));
        QVERIFY(form->findChild<QToolBar*>()->actions().contains(save));

        // The proposed name is the window title plus .pdf, and no file is written.
        save->trigger(); // the file dialog cancelled
        QCOMPARE(printPrompts.proposedNames, QStringList{QStringLiteral("Перегрузки.pdf")});
        printPrompts.pdfFile = path(QStringLiteral("saved.pdf"));
        // With a file set, the empty report is written and says "Перегрузок не было!", with no
        // message shown.
        save->trigger();
        QVERIFY(pdfPages(printPrompts.pdfFile)
                    .value(0)
                    .contains(QStringLiteral("Перегрузок не было!")));
        QVERIFY(prompts.shown.empty());

        printPrompts.pdfFile = path(QStringLiteral("no-such-folder/saved.pdf"));
        // A missing folder makes the write fail, reported through prompts with the full path.
        save->trigger();
        QCOMPARE(
            prompts.texts(),
            QStringList{QStringLiteral("Не удалось записать файл %1: нет такого файла или папки.")
                            .arg(printPrompts.pdfFile)});

        form->close();
        // Delivers the deferred delete posted by close, after which the form is gone and the
        // QPointer null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(form.isNull());
    }
};

// QTEST_MAIN creates the application the widgets need and runs the private slots in order; the moc
// include supplies the meta-object of ReportsTest, whose Q_OBJECT declaration is in this file.
QTEST_MAIN(ReportsTest)
#include "reports_test.moc"
