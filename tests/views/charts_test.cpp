/*
 * Qt Test suite that builds recorder dump images with DumpBuilder, fills the parameter and relay
 * chart pages from them, and checks their series, check boxes, relay marks, clicks, zooming,
 * titles, tick steps and the resource history axis. The helpers at the top turn a frame number
 * into its ring slot and byte offset, and turn chart values into viewport pixels, so a test can
 * press exactly where the chart draws. makePage wraps either page type in a PageUnderTest, so the
 * shared tests for titles, zoom and clicks run against both pages through the same members and
 * signal spy. Any test that presses or grabs pixels first shows the page at a fixed size, because
 * the value-to-pixel mapping depends on the layout.
 */
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QValueAxis>
#include <functional>
#include <memory>

#include "dump_builder.h"
#include "views/chart_zoom.h"
#include "views/param_chart_page.h"
#include "views/relay_marks_item.h"
#include "views/rele_chart_page.h"
#include "views/resource_history_chart.h"

using namespace valta9;
using valta9::test::DumpBuilder;

namespace {

// The one frame most tests write data into; it sits well inside 0..2047, so kFrame ± 20 and the
// zoom window 980..1020 stay on the chart.
constexpr int kFrame = 1000;
const QSize kWindowSize(900, 500);

// Without a last-record mark slot 1 becomes frame 0 and slot 0 becomes frame 2047.
std::size_t slotOf(int frame) {
    // Example: frame 1000 lands in slot 1001, and frame 2047 wraps to (2047 + 1) % 2048 = 0.
    return (static_cast<std::size_t>(frame) + 1) % 2048;
}

// Byte offset into the image of a field inside a frame: the slot's start from test::frameAt plus
// the field offset, e.g. frameField(kFrame, 20) is byte 20 of slot 1001.
std::size_t frameField(int frame, std::size_t offset) {
    return test::frameAt(slotOf(frame)) + offset;
}

// Crane "00000123" and recorder "00000456" in Bank-0.
DumpBuilder identified() {
    DumpBuilder b;
    b.bytes(0, {0x23, 0x01, 0x00, 0x00}).bytes(14, {0x56, 0x04, 0x00, 0x00});
    return b;
}

// The bit of frame byte 20 (inputs, levels 1-5) or 21 (relays, levels 6-8) a level shows.
void setLevel(DumpBuilder& b, int frame, int level) {
    // Example: level 3 is bit 2 of byte 20, and level 7 is bit 1 of byte 21.
    const std::size_t at = frameField(frame, level <= 5 ? 20 : 21);
    const int bit = level <= 5 ? level - 1 : level - 6;
    // ORs the bit into the byte's current value taken from build(), so several calls on one frame
    // add levels rather than overwrite the earlier ones.
    b.bytes(at, {static_cast<std::uint8_t>(b.build()[at] | (1U << bit))});
}

// Lets one test body drive either chart page: widget owns the page, chart and view point into it
// and stay valid only while widget lives, and clicks records frameClicked.
struct PageUnderTest {
    std::unique_ptr<QWidget> widget;
    QChart* chart = nullptr;
    QChartView* view = nullptr;
    std::function<void(const LoadedImage&)> fill;
    std::function<void()> clear;
    std::unique_ptr<QSignalSpy> clicks;
};

// Raw pointers, lambdas and the spy all refer to p, taken before the unique_ptr moves into
// t.widget; the move transfers ownership without relocating the page, so p stays valid for the
// life of t.
template <typename Page> PageUnderTest makePage() {
    auto page = std::make_unique<Page>();
    Page* p = page.get();
    PageUnderTest t;
    t.chart = p->chart();
    t.view = p->chartView();
    t.fill = [p](const LoadedImage& image) { p->fill(image); };
    t.clear = [p] { p->clear(); };
    t.clicks = std::make_unique<QSignalSpy>(p, &Page::frameClicked);
    t.widget = std::move(page);
    return t;
}

PageUnderTest makePage(const QString& kind) {
    // Any kind other than "param" yields the relay page.
    return kind == QLatin1String("param") ? makePage<ParamChartPage>() : makePage<ReleChartPage>();
}

// Matches on objectName, not on the title shown in the legend; returns null if no series matches
// or the first match is not a QLineSeries.
QLineSeries* seriesNamed(QChart* chart, const QString& name) {
    for (QAbstractSeries* s : chart->series()) {
        if (s->objectName() == name) {
            return qobject_cast<QLineSeries*>(s);
        }
    }
    return nullptr;
}

QValueAxis* axis(QChart* chart, Qt::Orientation orientation) {
    // value(0) yields null when the chart has no axis of that orientation, and the cast yields
    // null when the first axis is not a QValueAxis.
    return qobject_cast<QValueAxis*>(chart->axes(orientation).value(0));
}

QPoint toViewport(const QChart* chart, const QChartView* view, QPointF chartPos) {
    // Chart coordinates go through the scene to viewport pixels; the result is rounded to whole
    // pixels, which is why several click checks allow a frame of slack.
    return view->mapFromScene(chart->mapToScene(chartPos));
}

// Where Qt itself puts (frame, level): through the hidden series that carries the axes.
QPointF levelPosition(ReleChartPage& page, double frame, int level) {
    return page.chart()->mapToPosition(QPointF(frame, level), page.chart()->series().value(0));
}

// A snapshot of an axis's bounds, kept so that later zooming cannot change the numbers being
// compared against.
struct Range {
    double min;
    double max;
};

Range rangeOf(QValueAxis* a) {
    return {a->min(), a->max()};
}

// Moves to the midpoint before the end point, so the view sees real motion between press and
// release.
void drag(QWidget* viewport, QPoint from, QPoint to) {
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, from + (to - from) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

} // namespace

// Each private slot is one test function; a slot with a _data partner runs once per row that the
// partner adds.
class ChartsTest : public QObject {
    Q_OBJECT

private:
    // A fixed size, so that pixels computed before a press are the pixels pressed.
    bool showFixed(QWidget* page) {
        // Returns false if the window never gets exposed; every caller wraps it in QVERIFY so the
        // test stops before measuring pixels on an unlaid-out chart.
        page->resize(kWindowSize);
        page->show();
        return QTest::qWaitForWindowExposed(page);
    }

private slots:
    void paramSeriesAfterFill_data();
    void paramSeriesAfterFill();
    void paramCheckBoxes_data();
    void paramCheckBoxes();
    void paramCheckStatesAcrossFillAndClear();
    void paramValueRangeFollowsVisibleLines_data();
    void paramValueRangeFollowsVisibleLines();
    void paramLineClickGivesNearestFrame_data();
    void paramLineClickGivesNearestFrame();
    void paramClickOnDrawnLine();

    void releLevels_data();
    void releLevels();
    void releMarksPerFrameBits_data();
    void releMarksPerFrameBits();
    void relePressOnMarks_data();
    void relePressOnMarks();
    void releClearRemovesMarks();
    void releBandsKeepApartOnAShortChart();

    void titles_data();
    void titles();
    void zoomAndBack_data();
    void zoomAndBack();
    void clickDoesNotZoom_data();
    void clickDoesNotZoom();
    void rightButtonKeepsZoom_data();
    void rightButtonKeepsZoom();
    void roundTickSteps_data();
    void roundTickSteps();

    void historyAxisReachesTheProjectedDay();
};

// One row per series of the parameter page: all eight appear, with the 100 % line constant
// everywhere and the zero line wider and left out of the legend.
void ChartsTest::paramSeriesAfterFill_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("inLegend");
    QTest::addColumn<double>("atFrame");   // the fixture's value at kFrame
    QTest::addColumn<double>("elsewhere"); // the value of an all-zero frame

    QTest::newRow("Series1") << "Series1"
                             << "Предел 100%" << QColor(0xFF0000) << 1 << true << true << 100.0
                             << 100.0;
    QTest::newRow("Series2") << "Series2"
                             << "Процент загрузки M1 (%)" << QColor(0x008000) << 1 << true << true
                             << 77.0 << 0.0;
    QTest::newRow("Series3") << "Series3"
                             << "Процент загрузки M2(т)" << QColor(0x0000FF) << 1 << true << true
                             << 55.0 << 0.0;
    QTest::newRow("Series4") << "Series4"
                             << "Груз Q1 (т.)" << QColor(0x800000) << 1 << false << true << 12.5
                             << 0.0;
    QTest::newRow("Series5") << "Series5"
                             << "Тара Q1 (т.)" << QColor(Qt::black) << 1 << false << true << 1.25
                             << 0.0;
    QTest::newRow("Series16") << "Series16"
                              << "Груз Q2 (т.)" << QColor(0x008080) << 1 << false << true << 3.5
                              << 0.0;
    QTest::newRow("Series14") << "Series14"
                              << "Ветер V (м/с)" << QColor(0x808000) << 1 << false << true
                              << double(12.3F) << 0.0;
    QTest::newRow("Series18") << "Series18"
                              << "Осевая" << QColor(Qt::black) << 2 << true << false << 0.0 << 0.0;
}

void ChartsTest::paramSeriesAfterFill() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QColor, colour);
    QFETCH(int, width);
    QFETCH(bool, visible);
    QFETCH(bool, inLegend);
    QFETCH(double, atFrame);
    QFETCH(double, elsewhere);

    DumpBuilder b = identified();
    // Percent loads 77 and 55 go in bytes 22 and 23; the 32-bit raws 12500, 1250 and 3500 and the
    // 16-bit 123 correspond to the 12.5, 1.25, 3.5 and 12.3 expected in the table.
    b.bytes(frameField(kFrame, 22), {77, 55})
        .i32(frameField(kFrame, 6), 12500)
        .i32(frameField(kFrame, 10), 1250)
        .i32(frameField(kFrame, 14), 3500)
        .u16(frameField(kFrame, 18), 123);
    ParamChartPage page;
    page.fill(b.sealAll().open());

    // Eight series, one per data row, so no row can be skipped unnoticed.
    QCOMPARE(page.chart()->series().size(), 8);
    QLineSeries* series = seriesNamed(page.chart(), name);
    QVERIFY(series);
    QCOMPARE(series->name(), title);
    QCOMPARE(series->pen().color(), colour);
    QCOMPARE(series->pen().width(), width);
    QVERIFY(!series->pointsVisible());
    QCOMPARE(series->isVisible(), visible);
    // A hidden line's marker is hidden too; with every box on, only the zero line lacks one.
    for (QCheckBox* box : page.findChildren<QCheckBox*>()) {
        if (!box->isChecked()) {
            box->click();
        }
    }
    page.chart()->legend()->show(); // as printing will
    // The legend hides the markers it has no room for, so it needs a laid-out chart.
    QVERIFY(showFixed(&page));
    // Each line series owns exactly one legend marker; only its visibility differs between rows.
    const QList<QLegendMarker*> markers = page.chart()->legend()->markers(series);
    QCOMPARE(markers.size(), 1);
    QCOMPARE(markers.first()->isVisible(), inLegend);

    // The item draws the line, one value per frame at x = the frame.
    const auto line = static_cast<std::size_t>(page.chart()->series().indexOf(series));
    const std::vector<double>& values = page.linesItem()->values()[line];
    // One value per frame of the 2048-frame ring.
    QCOMPARE(values.size(), std::size_t{2048});
    QCOMPARE(values[kFrame], atFrame);
    // Frames kFrame - 1 and 2047 hold no written data, so they show the all-zero frame's value,
    // which is 100 for the limit line and 0 for the rest.
    QCOMPARE(values[kFrame - 1], elsewhere);
    QCOMPARE(values[2047], elsewhere);
    QVERIFY(page.linesItem()->lineVisible(line));
    // The item's x for frame 100 must agree with Qt's own mapping, or clicks and painted lines
    // would drift apart.
    QCOMPARE(page.linesItem()->pointOf(line, 100).x(),
             page.chart()->mapToPosition(QPointF(100, 0), series).x());
}

// Each row gives a box's objectName, caption, text colour, default state and the series it
// controls; the first box drives two series.
void ChartsTest::paramCheckBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QStringList>("series");

    QTest::newRow("M") << "CheckBox_GrParM"
                       << "------ M1(t) " << QColor(0x008000) << true
                       << QStringList{"Series1", "Series2"};
    QTest::newRow("Q") << "CheckBox_GrParQ"
                       << "-------- M2(t)" << QColor(0x0000FF) << true << QStringList{"Series3"};
    QTest::newRow("R") << "CheckBox_GrParR"
                       << "-------- Q1(t)" << QColor(0x800000) << false << QStringList{"Series4"};
    QTest::newRow("H") << "CheckBox_GrParH"
                       << "-------- Q1t(t)" << QColor(Qt::black) << false << QStringList{"Series5"};
    QTest::newRow("S") << "CheckBox_GrParS"
                       << "-------- Q2(t)" << QColor(0x008080) << false << QStringList{"Series16"};
    QTest::newRow("GA") << "CheckBox_GrParGA"
                        << "-------- V(t)" << QColor(0x808000) << false << QStringList{"Series14"};
}

void ChartsTest::paramCheckBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    QFETCH(bool, checked);
    QFETCH(QStringList, series);

    ParamChartPage page;
    page.fill(identified().sealAll().open());
    auto* check = page.findChild<QCheckBox*>(box);
    QVERIFY(check);
    QCOMPARE(check->text(), caption);
    QCOMPARE(check->palette().color(QPalette::WindowText), colour);
    QCOMPARE(check->isChecked(), checked);

    // Visibility before any click, so series outside this box can be checked to keep their own
    // state.
    QMap<QString, bool> before;
    for (QAbstractSeries* s : page.chart()->series()) {
        before[s->objectName()] = s->isVisible();
    }
    // Two clicks: the first flips the box away from its default, the second brings it back.
    for (bool expected : {!checked, checked}) {
        check->click();
        QCOMPARE(check->isChecked(), expected);
        const QList<QAbstractSeries*> all = page.chart()->series();
        for (qsizetype i = 0; i < all.size(); ++i) {
            const bool own = series.contains(all[i]->objectName());
            QCOMPARE(all[i]->isVisible(), own ? expected : before[all[i]->objectName()]);
            // The line drawn follows its legend entry.
            QCOMPARE(page.linesItem()->lineVisible(static_cast<std::size_t>(i)),
                     all[i]->isVisible());
        }
    }

    // Label33 is the plain label for the limit line, coloured like that line but not a box.
    const auto* limit = page.findChild<QLabel*>(QStringLiteral("Label33"));
    QVERIFY(limit);
    QCOMPARE(limit->text(), QStringLiteral("------- 100%"));
    QCOMPARE(limit->palette().color(QPalette::WindowText), QColor(0xFF0000));
}

// Box states set by the user survive a refill with the same image; only resetCheckBoxes restores
// the defaults.
void ChartsTest::paramCheckStatesAcrossFillAndClear() {
    ParamChartPage page;
    const LoadedImage image = identified().sealAll().open();
    page.fill(image);
    page.findChild<QCheckBox*>(QStringLiteral("CheckBox_GrParM"))->click();
    page.findChild<QCheckBox*>(QStringLiteral("CheckBox_GrParR"))->click();

    // Refill after toggling: the first box turned off and the fourth turned on.
    page.fill(image);
    QVERIFY(!page.findChild<QCheckBox*>(QStringLiteral("CheckBox_GrParM"))->isChecked());
    QVERIFY(page.findChild<QCheckBox*>(QStringLiteral("CheckBox_GrParR"))->isChecked());
    QStringList shown;
    for (QAbstractSeries* s : page.chart()->series()) {
        if (s->isVisible()) {
            shown << s->objectName();
        }
    }
    // Series1 and Series2 follow the turned-off box, Series4 follows the turned-on one, Series3
    // keeps its default, and Series18 has no box.
    QCOMPARE(shown, (QStringList{"Series3", "Series4", "Series18"}));

    // Clearing empties the lines but leaves the boxes; only resetting them brings the defaults.
    page.clear();
    QVERIFY(!page.findChild<QCheckBox*>(QStringLiteral("CheckBox_GrParM"))->isChecked());
    for (QAbstractSeries* s : page.chart()->series()) {
        QCOMPARE(qobject_cast<QLineSeries*>(s)->count(), 0);
    }
    // Back to the defaults: the first two boxes on and the rest off, as the rows of
    // paramCheckBoxes_data expect.
    page.resetCheckBoxes();
    QVERIFY(page.findChild<QCheckBox*>(QStringLiteral("CheckBox_GrParM"))->isChecked());
    QVERIFY(!page.findChild<QCheckBox*>(QStringLiteral("CheckBox_GrParR"))->isChecked());
    shown.clear();
    for (QAbstractSeries* s : page.chart()->series()) {
        if (s->isVisible()) {
            shown << s->objectName();
        }
    }
    QCOMPARE(shown, (QStringList{"Series1", "Series2", "Series3", "Series18"}));
}

// Raws chosen so that each value falls outside the default vertical range; offset 18 holds a
// 16-bit field and the others 32-bit ones.
void ChartsTest::paramValueRangeFollowsVisibleLines_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("offset"); // of the field in the frame
    QTest::addColumn<int>("raw");
    QTest::addColumn<double>("value");

    QTest::newRow("load mass 1 high") << "CheckBox_GrParR" << 6 << 250000 << 250.0;
    QTest::newRow("tare mass 1 below zero") << "CheckBox_GrParH" << 10 << -40000 << -40.0;
    QTest::newRow("load mass 2 high") << "CheckBox_GrParS" << 14 << 180000 << 180.0;
    QTest::newRow("wind below zero") << "CheckBox_GrParGA" << 18 << -300 << -30.0;
}

void ChartsTest::paramValueRangeFollowsVisibleLines() {
    QFETCH(QString, box);
    QFETCH(int, offset);
    QFETCH(int, raw);
    QFETCH(double, value);

    DumpBuilder b = identified();
    const std::size_t at = frameField(kFrame, static_cast<std::size_t>(offset));
    // The 16-bit field is written through int16 so that a negative raw keeps its two's-complement
    // bits, e.g. -300 is stored as 65236.
    if (offset == 18) {
        b.u16(at, static_cast<std::uint16_t>(static_cast<std::int16_t>(raw)));
    } else {
        b.i32(at, raw);
    }
    ParamChartPage page;
    page.fill(b.sealAll().open());
    QValueAxis* y = axis(page.chart(), Qt::Vertical);
    QVERIFY(y);
    QCOMPARE(page.chart()->axes(Qt::Vertical).size(), 1);
    // Strictly inside the axis, so a value exactly on a bound does not count as reached.
    const auto reaches = [&] { return y->min() < value && value < y->max(); };

    // The 100 % line and the zero line are shown by default; the range holds both.
    QVERIFY(y->min() < 0 && y->max() > 100);
    // While its line is hidden, the out-of-range value must not widen the axis.
    QVERIFY(!reaches());
    auto* check = page.findChild<QCheckBox*>(box);
    check->click();
    // On failure, the message shows the range the axis actually had.
    QVERIFY2(reaches(), qPrintable(QStringLiteral("%1..%2").arg(y->min()).arg(y->max())));
    check->click();
    QVERIFY(!reaches());
}

// Positions are fractional frames along a line, lifted the given number of pixels; -1 means no
// frame should be found.
void ChartsTest::paramLineClickGivesNearestFrame_data() {
    QTest::addColumn<QString>("series");
    QTest::addColumn<double>("x");      // where on the line, in frames
    QTest::addColumn<double>("offset"); // pixels above the line
    QTest::addColumn<int>("frame");     // -1: no line there

    // 999.6 and 1000.4 both round to frame 1000; 17.2 lifted 2 pixels still hits the zero line; 30
    // pixels away misses every line.
    QTest::newRow("just left of a frame") << "Series2" << 999.6 << 0.0 << 1000;
    QTest::newRow("just right of a frame") << "Series3" << 1000.4 << 0.0 << 1000;
    QTest::newRow("the zero line") << "Series18" << 17.2 << 2.0 << 17;
    QTest::newRow("the first frame") << "Series1" << 0.2 << 0.0 << 0;
    QTest::newRow("the last frame") << "Series1" << 2046.8 << 0.0 << 2047;
    QTest::newRow("beside every line") << "Series1" << 500.0 << 30.0 << -1;
}

void ChartsTest::paramLineClickGivesNearestFrame() {
    QFETCH(QString, series);
    QFETCH(double, x);
    QFETCH(double, offset);
    QFETCH(int, frame);

    ParamChartPage page;
    page.fill(identified().sealAll().open());
    QVERIFY(showFixed(&page));
    QLineSeries* line = seriesNamed(page.chart(), series);
    QVERIFY(line);
    // The x comes from Qt's mapping at the fractional frame, and the y from the item's point at
    // the truncated frame; the lines are flat with this fixture, so that y is the line's y.
    const QPointF at = page.chart()->mapToPosition(QPointF(x, 0), line);
    const auto index = static_cast<std::size_t>(page.chart()->series().indexOf(line));
    const QPointF onLine(at.x(), page.linesItem()->pointOf(index, static_cast<int>(x)).y());
    // Chart y grows downward, so subtracting the offset moves the point above the line.
    QCOMPARE(page.linesItem()->frameAt(onLine - QPointF(0, offset)),
             frame < 0 ? std::nullopt : std::optional<int>(frame));
}

// A left click on the limit line at frame 500 must report that frame, within one frame of pixel
// rounding, and must not start a zoom.
void ChartsTest::paramClickOnDrawnLine() {
    ParamChartPage page;
    page.fill(identified().sealAll().open());
    QVERIFY(showFixed(&page));
    QSignalSpy clicks(&page, &ParamChartPage::frameClicked);
    QLineSeries* limit = seriesNamed(page.chart(), QStringLiteral("Series1"));
    const QPointF onLine = page.chart()->mapToPosition(QPointF(500, 100), limit);
    QTest::mouseClick(page.chartView()->viewport(), Qt::LeftButton, {},
                      toViewport(page.chart(), page.chartView(), onLine));
    QCOMPARE(clicks.size(), 1);
    QVERIFY(std::abs(clicks.first().first().toInt() - 500) <= 1);
    QVERIFY(!page.chart()->isZoomed());
}

// Levels 1-5 are inputs drawn green and levels 6-8 relays drawn red; row N checks entry N - 1 of
// kRelayLevelSeries.
void ChartsTest::releLevels_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QColor>("colour");

    const QColor green(0x008000);
    const QColor red(0xFF0000);
    QTest::newRow("1") << 1 << "Series6"
                       << "1 - Подъем груза первой лебедкой" << green;
    QTest::newRow("2") << 2 << "Series7"
                       << "2 - Подъем груза второй лебедкой" << green;
    QTest::newRow("3") << 3 << "Series8"
                       << "3 - Передвижение тележки" << green;
    QTest::newRow("4") << 4 << "Series9"
                       << "4 - Передвижение крана" << green;
    QTest::newRow("5") << 5 << "Series10"
                       << "5 - Груз на консоли" << green;
    QTest::newRow("6") << 6 << "Series11"
                       << "6 - Перегрузка" << red;
    QTest::newRow("7") << 7 << "Series12"
                       << "7 - Блокировка захвата" << red;
    QTest::newRow("8") << 8 << "Series13"
                       << "8 - Блокировка спадания каната" << red;
}

// Each level's bit puts a mark of the level's colour at (frame, level) and nowhere else.
void ChartsTest::releLevels() {
    QFETCH(int, level);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QColor, colour);

    const auto index = static_cast<std::size_t>(level - 1);
    QCOMPARE(QString::fromLatin1(kRelayLevelSeries[index].name), name);
    QCOMPARE(QString::fromUtf8(kRelayLevelSeries[index].title), title);

    DumpBuilder b = identified();
    setLevel(b, kFrame, level);
    ReleChartPage page;
    page.fill(b.sealAll().open());
    QVERIFY(showFixed(&page));
    // Only the level whose bit was set holds a mark, and only at kFrame.
    for (int l = 1; l <= 8; ++l) {
        const std::vector<int> expected =
            l == level ? std::vector<int>{kFrame} : std::vector<int>{};
        QCOMPARE(page.marksItem()->marks()[static_cast<std::size_t>(l - 1)], expected);
    }

    // A grab of what the viewport actually painted, read at the pixel where Qt maps each (frame,
    // level).
    const QImage shot = page.chartView()->viewport()->grab().toImage();
    const auto pixel = [&](double frame, int l) {
        return shot.pixelColor(
            toViewport(page.chart(), page.chartView(), levelPosition(page, frame, l)));
    };
    QCOMPARE(pixel(kFrame, level), colour);
    // A neighbouring level at the same frame, using level 2 for level 1 since there is no level 0.
    QVERIFY(pixel(kFrame, level == 1 ? 2 : level - 1) != colour);
    // Twenty frames to the right lies outside the mark even unzoomed.
    QVERIFY(pixel(kFrame + 20, level) != colour);
}

// Byte 20 carries the inputs and byte 21 the relays; only bits 0-4 and 0-2 map to levels. For
// example 0x15 sets bits 0, 2 and 4, giving levels 1, 3 and 5, and relays 0xFE set bits 1-7, of
// which only bits 1 and 2 become levels 7 and 8.
void ChartsTest::releMarksPerFrameBits_data() {
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("relays");
    QTest::addColumn<QList<int>>("levels");

    QTest::newRow("00000000 00000000") << 0x00 << 0x00 << QList<int>{};
    QTest::newRow("11111111 11111111") << 0xFF << 0xFF << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("relays 11111110") << 0x00 << 0xFE << QList<int>{7, 8};
    QTest::newRow("inputs 11100000") << 0xE0 << 0x00 << QList<int>{};
    QTest::newRow("relays 11111000") << 0x00 << 0xF8 << QList<int>{};
    QTest::newRow("inputs 00010101") << 0x15 << 0x00 << QList<int>{1, 3, 5};
    QTest::newRow("relays 00000001") << 0x00 << 0x01 << QList<int>{6};
}

void ChartsTest::releMarksPerFrameBits() {
    QFETCH(int, inputs);
    QFETCH(int, relays);
    QFETCH(QList<int>, levels);

    DumpBuilder b = identified();
    // Both bytes written in one call, inputs first.
    b.bytes(frameField(kFrame, 20),
            {static_cast<std::uint8_t>(inputs), static_cast<std::uint8_t>(relays)});
    ReleChartPage page;
    page.fill(b.sealAll().open());
    QVERIFY(showFixed(&page));
    const QImage shot = page.chartView()->viewport()->grab().toImage();
    for (int level = 1; level <= 8; ++level) {
        const bool marked = levels.contains(level);
        const std::vector<int>& frames =
            page.marksItem()->marks()[static_cast<std::size_t>(level - 1)];
        QCOMPARE(frames, marked ? std::vector<int>{kFrame} : std::vector<int>{});
        const QColor painted = shot.pixelColor(
            toViewport(page.chart(), page.chartView(), levelPosition(page, kFrame, level)));
        const QColor colour(level <= 5 ? 0x008000 : 0xFF0000);
        // A level is painted in its colour exactly when it is marked.
        QCOMPARE(painted == colour, marked);
    }
}

// Each row sets marks on one level, presses near one (frame, level) and names the frame expected
// from frameClicked.
void ChartsTest::relePressOnMarks_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("frames"); // set on that level
    QTest::addColumn<int>("pressLevel");
    QTest::addColumn<int>("pressFrame");
    QTest::addColumn<QPoint>("offset"); // pixels from the centre of (pressFrame, pressLevel)
    QTest::addColumn<bool>("zoomed");   // to frames 980..1020 first
    QTest::addColumn<int>("expected");  // -1: no signal

    const QList<int> lone{kFrame};
    const QList<int> band{kFrame - 1, kFrame, kFrame + 1};
    QTest::newRow("centre of a mark") << 1 << lone << 1 << kFrame << QPoint() << false << kFrame;
    // Offsets of ±13 pixels stay inside the band, 18 pixels below falls outside, and 4 or 5 pixels
    // across misses a single frame's mark.
    QTest::newRow("near the top of a mark")
        << 4 << lone << 4 << kFrame << QPoint(0, -13) << false << kFrame;
    QTest::newRow("near the bottom, level 8")
        << 8 << lone << 8 << kFrame << QPoint(0, 13) << false << kFrame;
    QTest::newRow("below a mark") << 4 << lone << 4 << kFrame << QPoint(0, 18) << false << -1;
    QTest::newRow("beside a mark") << 6 << lone << 6 << kFrame << QPoint(5, 0) << false << -1;
    QTest::newRow("a level without marks") << 2 << lone << 3 << kFrame << QPoint() << false << -1;
    // Unzoomed, neighbouring frames lie well within one pixel of each other.
    QTest::newRow("zoomed, the middle of a band")
        << 5 << band << 5 << kFrame << QPoint() << true << kFrame;
    QTest::newRow("zoomed, the end of a band")
        << 7 << band << 7 << kFrame + 1 << QPoint() << true << kFrame + 1;
    QTest::newRow("zoomed, a neighbour of a band")
        << 3 << band << 3 << kFrame - 1 << QPoint() << true << kFrame - 1;
    QTest::newRow("zoomed, beside a mark")
        << 3 << lone << 3 << kFrame << QPoint(4, 0) << true << -1;
}

void ChartsTest::relePressOnMarks() {
    QFETCH(int, level);
    QFETCH(QList<int>, frames);
    QFETCH(int, pressLevel);
    QFETCH(int, pressFrame);
    QFETCH(QPoint, offset);
    QFETCH(bool, zoomed);
    QFETCH(int, expected);

    DumpBuilder b = identified();
    for (int frame : frames) {
        setLevel(b, frame, level);
    }
    ReleChartPage page;
    page.fill(b.sealAll().open());
    QVERIFY(showFixed(&page));
    // Zooms to frames 980..1020 over the whole plot height by turning both frames into chart x
    // positions.
    if (zoomed) {
        const QRectF plot = page.chart()->plotArea();
        const double left = levelPosition(page, 980, 1).x();
        const double right = levelPosition(page, 1020, 1).x();
        page.chart()->zoomIn(QRectF(left, plot.top(), right - left, plot.height()));
        QVERIFY(axis(page.chart(), Qt::Horizontal)->max() < 1100);
    }
    // Created after the zoom, so it counts only the press below.
    QSignalSpy clicks(&page, &ReleChartPage::frameClicked);

    const QPointF centre = levelPosition(page, pressFrame, pressLevel);
    const QPointF drawn = page.marksItem()->markCentre(pressFrame, std::size_t(pressLevel - 1));
    // markCentre must agree with Qt's mapping within half a pixel, or the pixel offsets of the
    // rows would not land where intended.
    QVERIFY2(QLineF(centre, drawn).length() < 0.5, "the item maps values as the chart does");
    QTest::mouseClick(page.chartView()->viewport(), Qt::LeftButton, {},
                      toViewport(page.chart(), page.chartView(), centre) + offset);
    if (expected < 0) {
        QCOMPARE(clicks.size(), 0);
    } else {
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.first().first().toInt(), expected);
    }
}

// At 200 % on a small screen the chart is short: the bands of neighbouring levels, 30 pixels
// high by design, ran into one red and green mass; they stay apart with room between them.
void ChartsTest::releBandsKeepApartOnAShortChart() {
    // The second size is the short chart; both must keep the bands apart.
    for (const QSize size : {kWindowSize, QSize(600, 260)}) {
        ReleChartPage page;
        page.fill(identified().sealAll().open());
        page.resize(size);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        RelayMarksItem& marks = *page.marksItem();
        // Level 1 sits below level 2 and chart y grows downward, so the difference of their
        // centres is the level pitch in pixels.
        const qreal pitch = marks.markCentre(0, 0).y() - marks.markCentre(0, 1).y();
        QVERIFY2(2 * marks.halfHeight() < pitch,
                 qPrintable(QStringLiteral("bands %1 high, levels %2 apart")
                                .arg(2 * marks.halfHeight())
                                .arg(pitch)));
        // The band may shrink to fit but never grows beyond its design half-height.
        QVERIFY(marks.halfHeight() <= RelayMarksItem::kHalfHeight);
    }
}

// With every bit set on kFrame, clear must drop all marks, and a press where level 1's mark was
// must then emit nothing.
void ChartsTest::releClearRemovesMarks() {
    DumpBuilder b = identified();
    b.bytes(frameField(kFrame, 20), {0xFF, 0xFF});
    ReleChartPage page;
    page.fill(b.sealAll().open());
    QVERIFY(showFixed(&page));
    page.clear();
    for (const std::vector<int>& frames : page.marksItem()->marks()) {
        QVERIFY(frames.empty());
    }
    QSignalSpy clicks(&page, &ReleChartPage::frameClicked);
    QTest::mouseClick(page.chartView()->viewport(), Qt::LeftButton, {},
                      toViewport(page.chart(), page.chartView(), levelPosition(page, kFrame, 1)));
    QCOMPARE(clicks.size(), 0);
}

// Each row's tag must equal the view's objectName; the filled title carries the crane and recorder
// numbers written by identified().
void ChartsTest::titles_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("filled");
    QTest::addColumn<QString>("design");

    QTest::newRow("Chart_Param")
        << "param"
        << "График параметров работы мостового крана №00000123 по данным РП ВАЛТА-9 №00000456 "
           "(по кадрам)"
        << "Графики временной зависимости регистрируемых параметров";
    QTest::newRow("Chart_Rele") << "rele"
                                << "График работы дискр. входов и выходных реле мостового крана "
                                   "№00000123 по данным РП ВАЛТА-9 №00000456 (по кадрам)"
                                << "Графики временной зависимости работы реле и концевиков";
}

void ChartsTest::titles() {
    QFETCH(QString, page);
    QFETCH(QString, filled);
    QFETCH(QString, design);

    PageUnderTest p = makePage(page);
    // The data tag doubles as the expected object name of the chart view.
    QCOMPARE(p.view->objectName(), QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(p.chart->title(), design);
    // The legend stays hidden on screen; the check boxes stand in for it.
    QVERIFY(!p.chart->legend()->isVisible());
    QValueAxis* x = axis(p.chart, Qt::Horizontal);
    QVERIFY(x);
    QCOMPARE(x->titleText(), QStringLiteral("Кадры"));
    p.fill(identified().sealAll().open());
    QCOMPARE(p.chart->title(), filled);
    // After a fill the frame axis spans the whole ring, 0..2047.
    QCOMPARE(x->min(), 0.0);
    QCOMPARE(x->max(), 2047.0);

    // On a chart too narrow for it the title takes two lines rather than lose the recorder's
    // number off its end, and one again once the chart is wide.
    p.widget->resize(420, 300);
    p.widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.widget.get()));
    // QTRY because the title is rebuilt only after the resize has been laid out; the break is an
    // HTML tag inside the title.
    QTRY_VERIFY(p.chart->title().contains(QStringLiteral("<br>по данным РП ВАЛТА-9 №00000456")));
    p.widget->resize(1600, 500);
    QTRY_COMPARE(p.chart->title(), filled);

    // Clearing brings back the design-time title.
    p.clear();
    QCOMPARE(p.chart->title(), design);
}

// Both pages, each zoomed back by the context menu and by the Home key.
void ChartsTest::zoomAndBack_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("way");

    QTest::newRow("param, context menu") << "param"
                                         << "menu";
    QTest::newRow("param, Home") << "param"
                                 << "home";
    QTest::newRow("rele, context menu") << "rele"
                                        << "menu";
    QTest::newRow("rele, Home") << "rele"
                                << "home";
}

void ChartsTest::zoomAndBack() {
    QFETCH(QString, page);
    QFETCH(QString, way);

    DumpBuilder b = identified();
    // Every input and relay bit plus percent loads of 120 and 30 at kFrame, so both pages have
    // something to draw.
    b.bytes(frameField(kFrame, 20), {0xFF, 0xFF}).bytes(frameField(kFrame, 22), {120, 30});
    PageUnderTest p = makePage(page);
    p.fill(b.sealAll().open());
    QVERIFY(showFixed(p.widget.get()));
    QValueAxis* x = axis(p.chart, Qt::Horizontal);
    QValueAxis* y = axis(p.chart, Qt::Vertical);
    // The unzoomed vertical range, to check that zooming back restores it exactly.
    const Range wholeY = rangeOf(y);

    const QRectF plot = p.chart->plotArea();
    // A drag from 30 % to 60 % of the plot; with the axis at 0..2047 that is roughly frames 614 to
    // 1228.
    drag(p.view->viewport(),
         toViewport(p.chart, p.view,
                    plot.topLeft() + QPointF(0.3 * plot.width(), 0.3 * plot.height())),
         toViewport(p.chart, p.view,
                    plot.topLeft() + QPointF(0.6 * plot.width(), 0.6 * plot.height())));
    QVERIFY(p.chart->isZoomed());
    QVERIFY(x->min() > 500 && x->max() < 1500);
    // Unzoomed the step is 200, as in the roundTickSteps row for the whole ring, so a smaller step
    // shows the ticks were recomputed.
    QVERIFY(x->tickInterval() < 200); // ticks follow the zoom
    if (page == QLatin1String("rele")) {
        // On the relay page only x zooms; y stays 0..9 so all eight levels remain visible.
        QCOMPARE(y->min(), 0.0); // the levels stay readable
        QCOMPARE(y->max(), 9.0);
    } else {
        QVERIFY(y->max() - y->min() < wholeY.max - wholeY.min);
    }

    if (way == QLatin1String("home")) {
        // The Home key reaches the view only once its window is active and the view has focus.
        p.view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.widget.get()));
        p.view->setFocus();
        QTest::keyClick(p.view, Qt::Key_Home);
    } else {
        QStringList items;
        // The zero-delay timer fires inside the event loop of the popup menu, where it records and
        // triggers the menu's actions; with no popup active it records nothing and the comparison
        // below fails.
        QTimer::singleShot(0, p.view, [&items] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                return;
            }
            for (QAction* action : menu->actions()) {
                items << action->text();
                if (action->text() == QStringLiteral("Показать весь график")) {
                    action->trigger();
                }
            }
            menu->close();
        });
        const QPoint at = toViewport(p.chart, p.view, plot.center());
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, p.view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(p.view->viewport(), &event);
        // The menu must offer exactly one action.
        QCOMPARE(items, QStringList{QStringLiteral("Показать весь график")});
    }
    // Zooming back restores both axes to their exact unzoomed bounds.
    QVERIFY(!p.chart->isZoomed());
    QCOMPARE(x->min(), 0.0);
    QCOMPARE(x->max(), 2047.0);
    QCOMPARE(y->min(), wholeY.min);
    QCOMPARE(y->max(), wholeY.max);
}

// Both pages share the same click test.
void ChartsTest::clickDoesNotZoom_data() {
    QTest::addColumn<QString>("page");
    QTest::newRow("param") << "param";
    QTest::newRow("rele") << "rele";
}

// A hand never holds still: a press and release a pixel apart is a click, not a zoom.
void ChartsTest::clickDoesNotZoom() {
    QFETCH(QString, page);

    DumpBuilder b = identified();
    b.bytes(frameField(kFrame, 20), {0x01, 0x00});
    PageUnderTest p = makePage(page);
    p.fill(b.sealAll().open());
    QVERIFY(showFixed(p.widget.get()));
    // On the relay page this is level 1's mark at kFrame, set by bit 0 of byte 20; on the
    // parameter page it is the 100 % limit line.
    const QPointF mark = p.chart->mapToPosition(QPointF(kFrame, page == "rele" ? 1 : 100),
                                                p.chart->series().value(0));
    const QPoint at = toViewport(p.chart, p.view, mark);
    drag(p.view->viewport(), at, at + QPoint(1, 1));
    QVERIFY(!p.chart->isZoomed());
    QCOMPARE(p.clicks->size(), 1);
    // The click still reports kFrame, within one frame of pixel rounding.
    QVERIFY(std::abs(p.clicks->first().first().toInt() - kFrame) <= 1);
}

// Both pages share the same right-button test.
void ChartsTest::rightButtonKeepsZoom_data() {
    QTest::addColumn<QString>("page");
    QTest::newRow("param") << "param";
    QTest::newRow("rele") << "rele";
}

// The right button opens the context menu; QChartView alone would also zoom out a step.
void ChartsTest::rightButtonKeepsZoom() {
    QFETCH(QString, page);

    PageUnderTest p = makePage(page);
    p.fill(identified().sealAll().open());
    QVERIFY(showFixed(p.widget.get()));
    const QRectF plot = p.chart->plotArea();
    // Zooms into the middle half of the plot horizontally.
    p.chart->zoomIn(plot.adjusted(plot.width() / 4, 0, -plot.width() / 4, 0));
    QValueAxis* x = axis(p.chart, Qt::Horizontal);
    const Range zoomed = rangeOf(x);
    // A right click at the plot centre, where a zoom-out would shift the range if it happened.
    QTest::mouseClick(p.view->viewport(), Qt::RightButton, {},
                      toViewport(p.chart, p.view, plot.center()));
    QVERIFY(p.chart->isZoomed());
    QCOMPARE(x->min(), zoomed.min);
    QCOMPARE(x->max(), zoomed.max);
}

void ChartsTest::roundTickSteps_data() {
    QTest::addColumn<double>("span");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<double>("minStep");
    QTest::addColumn<double>("step");

    QTest::newRow("the whole ring") << 2047.0 << 10 << 1.0 << 200.0;
    QTest::newRow("forty frames") << 40.0 << 10 << 1.0 << 5.0;
    QTest::newRow("a few frames") << 5.0 << 10 << 1.0 << 1.0;
    QTest::newRow("percent with room") << 115.5 << 8 << 0.0 << 10.0;
    QTest::newRow("a tenth of a tonne") << 0.9 << 8 << 0.0 << 0.1;
    QTest::newRow("thirty units") << 30.0 << 8 << 0.0 << 5.0;
    QTest::newRow("no span") << 0.0 << 10 << 1.0 << 1.0;
}

void ChartsTest::roundTickSteps() {
    QFETCH(double, span);
    QFETCH(int, ticks);
    QFETCH(double, minStep);
    QFETCH(double, step);

    // Fuzzy comparison, since steps like 0.1 are not exact in binary.
    QVERIFY(qFuzzyCompare(roundTickStep(span, ticks, minStep), step));
}

// Three readings in 2025 and a projection to 2050: the time axis reaches 2050, where the
// projection meets 100 %, rather than stop in 2027 under a title that names 2050.
void ChartsTest::historyAxisReachesTheProjectedDay() {
    using namespace std::chrono;
    // Three readings a few months apart plus a projected end far later, so the axis can reach that
    // end only if the chart includes it.
    ResourceHistory history;
    history.title = "Кран мостовой № 00010007: выработка ресурса";
    for (const auto& [day, used] :
         {std::pair{year(2025) / 1 / 17, 15.0}, std::pair{year(2025) / 4 / 26, 16.0},
          std::pair{year(2025) / 7 / 14, 17.0}}) {
        history.points.push_back({sys_days(day), used, 1.0});
    }
    history.projectedEnd = sys_days(year(2050) / 4 / 14);
    ResourceHistoryChart view;
    // Everything below reads the chart that showHistory built.
    view.showHistory(history);

    auto* axis = qobject_cast<QDateTimeAxis*>(view.chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(axis != nullptr);
    // The axis must run from no later than the first reading to no earlier than the projected end.
    QVERIFY(axis->max().date() >= QDate(2050, 4, 14));
    QVERIFY(axis->min().date() <= QDate(2025, 1, 17));
    QLineSeries* projection = nullptr;
    // The projection is found by its display name, not its objectName.
    for (QAbstractSeries* s : view.chart()->series()) {
        if (s->name() == QStringLiteral("Прогноз")) {
            projection = qobject_cast<QLineSeries*>(s);
        }
    }
    QVERIFY(projection != nullptr);
    // The last projection point's x is milliseconds since the epoch, read as a UTC date, and it
    // must lie on the projected day at exactly 100 %.
    const QPointF end = projection->points().constLast();
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(end.x()), QTimeZone::utc()).date(),
             QDate(2050, 4, 14));
    QCOMPARE(end.y(), 100.0);
}

// Creates the application object needed by the widgets and runs every slot of ChartsTest; the moc
// include is required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ChartsTest)
#include "charts_test.moc"
