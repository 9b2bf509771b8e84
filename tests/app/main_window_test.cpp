/*
 * Drives the main window as a user would and reads back what its widgets show. The window is built
 * on a FakePrompts object: answers queued in it stand in for the open dialog, and every message
 * the window raises is collected in it for checking. One sample dump is generated and written once
 * per run. Other dumps are assembled byte by byte with DumpBuilder and its frame and overload
 * helpers. Each test gets a fresh window and prompts through init and cleanup, so nothing a test
 * changes reaches the next. Widgets are looked up by object name, and command-line parsing is
 * checked separately from table rows.
 */
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "app/command_line.h"
#include "app/main_window.h"
#include "dump_builder.h"
#include "fake_prompts.h"
#include "presentation/components.h"
#include "presentation/design_view.h"
#include "presentation/info_card.h"
#include "presentation/main_view.h"
#include "sample_dump.h"
#include "views/frame_page.h"
#include "views/param_chart_page.h"
#include "views/rele_chart_page.h"
#include "views/widgets.h"
#include "window_helpers.h"

using valta9::LoadedImage;
using valta9::TForm_Main;
using valta9::test::DumpBuilder;
using valta9::test::FakePrompts;
using valta9::test::frameAt;
using valta9::test::overloadAt;
using valta9::test::ringWithLoads;

namespace {

// A "size" of the failed-open rows that stands for a named pipe made in place of the file.
constexpr int kNamedPipe = -2;

} // namespace

// Qt Test fixture: QTEST_MAIN runs the private slots in declaration order, calling init before and
// cleanup after every test function and every data row.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Every fixture file lives here and is removed with the folder, except names Qt cannot express
    // (see fileNameInAnotherEncodingOpens).
    QTemporaryDir m_dir;
    // Path of the sample dump, written once in initTestCase and opened by most tests.
    QString m_sample;
    // What the sample generator reports about the dump it built; used as expected texts for the
    // crane number, operator and BTP version.
    valta9::sample::SampleFacts m_facts;
    // The window keeps a reference to this object, so it is created before the window and
    // destroyed after it.
    std::unique_ptr<FakePrompts> m_prompts;
    std::unique_ptr<TForm_Main> m_window;

    // Writes the bytes under the given name in m_dir and returns the path the helper reports.
    QString write(const QString& name, const std::vector<std::uint8_t>& bytes) {
        return valta9::test::writeFixture(m_dir, name, bytes);
    }
    // Typed lookup of a descendant of the window by object name; T defaults to QWidget.
    template <typename T = QWidget> T* find(const char* name) const {
        return valta9::test::named<T>(*m_window, name);
    }
    // Only labels and line edits may be named here: for any other widget the second cast yields
    // null and the call crashes rather than failing.
    QString text(const char* name) const {
        QWidget* w = find(name);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            return label->text();
        }
        return qobject_cast<QLineEdit*>(w)->text();
    }
    // The item must exist; a cell never filled has no item and would crash here.
    QString cell(const char* grid, int row, int column) const {
        return find<QTableWidget>(grid)->item(row, column)->text();
    }
    // Queues the path as the dialog's answer and runs the menu handler. The result is only whether
    // some image is loaded afterwards, so after one good open a failed one still returns true;
    // failedOpenChangesNothing therefore checks texts instead.
    bool open(const QString& path) {
        m_prompts->answers << path;
        m_window->Menu_OpenClick();
        return m_window->image().loaded;
    }

private slots:
    // Runs once for the whole class: an invalid temporary folder stops the run before any fixture
    // is written.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        const auto dump = valta9::sample::generateSampleDump(4301);
        m_facts = dump.facts;
        m_sample = write(QStringLiteral("sample.drn"), dump.bytes);
    }
    // Prompts first, because the window's constructor binds to them.
    void init() {
        m_prompts = std::make_unique<FakePrompts>();
        m_window = std::make_unique<TForm_Main>(*m_prompts);
    }
    // Window first, so it never outlives the prompts it refers to.
    void cleanup() {
        m_window.reset();
        m_prompts.reset();
    }

    // A row with an empty output expects parsing to succeed with arguments present; any other row
    // expects that text somewhere in the output and no arguments.
    void commandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QString>("output");
        // Ports are collected from both sides of the file name and kept in the order given.
        QTest::newRow("ports around the file")
            << QStringList{"valta9", "--port", "/dev/pts/3", "dump.drn", "--port", "/dev/ttyUSB0"}
            << 0 << QStringLiteral("dump.drn")
            << QStringList{QStringLiteral("/dev/pts/3"), QStringLiteral("/dev/ttyUSB0")}
            << QString();
        // No arguments at all: no file and an empty port list.
        QTest::newRow("nothing: the system's ports")
            << QStringList{"valta9"} << 0 << QString() << QStringList() << QString();
        // Help and version print and exit with 0, yet give no arguments to open a window with.
        QTest::newRow("help") << QStringList{"valta9", "--help"} << 0 << QString() << QStringList()
                              << QStringLiteral("Показать версию программы и выйти.");
        QTest::newRow("version") << QStringList{"valta9", "--version"} << 0 << QString()
                                 << QStringList() << QStringLiteral("valta9 1.");
        QTest::newRow("unknown option is a usage error")
            << QStringList{"valta9", "--frobnicate"} << 2 << QString() << QStringList()
            << QStringLiteral("Справка: valta9 --help");
        QTest::newRow("second file is a usage error")
            << QStringList{"valta9", "a.drn", "b.drn"} << 2 << QString() << QStringList()
            << QStringLiteral("лишние аргументы: b.drn");
        // Only the program-name prefix of this error is fixed.
        QTest::newRow("port without its name") << QStringList{"valta9", "--port"} << 2 << QString()
                                               << QStringList() << QStringLiteral("valta9: ");
    }
    // The parser takes both the decoded QString list and the raw byte strings, so the test builds
    // the raw list from the same arguments.
    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, file);
        QFETCH(QStringList, ports);
        QFETCH(QString, output);
        std::vector<std::string> raw;
        for (const QString& arg : args) {
            raw.push_back(arg.toStdString());
        }
        const valta9::ParsedCommandLine parsed = valta9::parseWindowCommandLine(args, raw);
        QCOMPARE(parsed.exitCode, exitCode);
        // Every string contains the empty string, so rows with no expected output pass this check
        // and are judged by the next one.
        QVERIFY2(parsed.output.contains(output), qPrintable(parsed.output));
        QCOMPARE(parsed.arguments.has_value(), output.isEmpty());
        if (parsed.arguments) {
            // A missing file compares as the empty string through value_or("").
            QCOMPARE(QString::fromStdString(parsed.arguments->file.value_or("").string()), file);
            QStringList named;
            for (const std::string& port : parsed.arguments->ports) {
                named << QString::fromStdString(port);
            }
            QCOMPARE(named, ports);
        }
    }
    // A file whose name bytes are not valid UTF-8 must still open when named on the command line.
    void fileNameInAnotherEncodingOpens() {
        // "Дамп.drn" in Windows-1251, as copied from a Windows machine onto a UTF-8 system.
        const std::string name = "\xC4\xE0\xEC\xEF.drn";
        // Built with std::filesystem so the raw name bytes survive; a QString could not carry
        // them.
        const std::filesystem::path path = std::filesystem::path(m_dir.path().toStdString()) / name;
        std::filesystem::copy_file(m_sample.toStdString(), path);
        const std::vector<std::string> raw{"valta9", path.string()};
        const valta9::ParsedCommandLine parsed = valta9::parseWindowCommandLine(
            {QStringLiteral("valta9"), QString::fromLocal8Bit(path.c_str())}, raw);
        QVERIFY(parsed.arguments && parsed.arguments->file);
        QCOMPARE(parsed.arguments->file->string(), path.string());
        const bool opened = m_window->openFile(*parsed.arguments->file);
        // Qt cannot name this file to remove it with the folder.
        std::filesystem::remove(path);
        QVERIFY(opened);
        // Each of the four undecodable name bytes is shown in the status as one U+FFFD replacement
        // character.
        QVERIFY(m_window->statusText(1).endsWith(QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD.drn")));
    }

    // A name the presentation produces that no widget carries would be skipped without a word
    // when the texts are applied; here it fails.
    void everyNameThePresentationProducesIsAWidget() {
        // A loaded image is needed so buildMainView produces its texts from real data.
        QVERIFY(open(m_sample));
        std::vector<std::string> names;
        // Gathers the widget names from all three maps of a ViewTexts: texts, visibility and
        // progress values.
        const auto addViews = [&names](const valta9::ViewTexts& v) {
            for (const auto& [name, text] : v.texts) {
                names.push_back(name);
            }
            for (const auto& [name, shown] : v.visible) {
                names.push_back(name);
            }
            for (const auto& [name, value] : v.progress) {
                names.push_back(name);
            }
        };
        addViews(valta9::designTimeView());
        addViews(valta9::buildMainView(m_window->image(), ",").views);
        for (const valta9::Component& c : valta9::components()) {
            names.push_back(c.name);
        }
        for (const valta9::ComponentGroup& g : valta9::componentGroups()) {
            names.emplace_back(g.name);
        }
        // The information card's sources are widget names too: texts, visibility flags and bars.
        const valta9::CardSources& card = valta9::infoCardSources();
        names.insert(names.end(), card.texts.begin(), card.texts.end());
        names.insert(names.end(), card.visibility.begin(), card.visibility.end());
        names.insert(names.end(), card.bars.begin(), card.bars.end());
        // The failing name is passed as the message, so a failure says which name has no widget.
        for (const std::string& name : names) {
            QVERIFY2(m_window->findChild<QWidget*>(QString::fromStdString(name)) != nullptr,
                     name.c_str());
        }
    }

    // The state right after construction, before any dump is opened.
    void startsOnTheOverloadPageWithTheDesignTexts() {
        QCOMPARE(m_window->windowTitle(),
                 QStringLiteral("Анализ данных регистратора параметров ВАЛТА-9"));
        QCOMPARE(find<QTabWidget>("PageControl_Main")->currentWidget()->objectName(),
                 QStringLiteral("TabSheet_Cikl"));
        QCOMPARE(find<QTabWidget>("PageControl_Cikl")->currentWidget()->objectName(),
                 QStringLiteral("TabSheet_Per"));
        QCOMPARE(find<QTabWidget>("PageControl_Const")->currentWidget()->objectName(),
                 QStringLiteral("TabSheet_Ident"));
        QCOMPARE(find<QTabWidget>("PageControl_Grafik")->currentWidget()->objectName(),
                 QStringLiteral("TabSheet_Param"));
        QCOMPARE(text("Edit_Name"), QStringLiteral("Неизвестен"));
        QCOMPARE(text("Label_KNag"), QStringLiteral("0"));
        QCOMPARE(find<QProgressBar>("CGauge_70")->value(), 55);
        // isVisibleTo judges visibility relative to the window, which works here even though the
        // window is never shown.
        QVERIFY(!find<QProgressBar>("ProgressBar_Read")->isVisibleTo(m_window.get()));
        // One step per 2700 bytes: the last byte of the image reaches the end, not a tenth of it.
        QCOMPARE(find<QProgressBar>("ProgressBar_Read")->maximum(), 270336 / 2700);
        // Each action is checked for exactly this key sequence.
        const std::pair<const char*, QKeySequence> shortcuts[] = {
            {"Menu_Open", QKeySequence(QStringLiteral("Ctrl+O"))},
            {"Menu_Clear", QKeySequence(QStringLiteral("Ctrl+W"))},
            {"Menu_DOREN4", QKeySequence(QStringLiteral("Ctrl+E"))}};
        for (const auto& [name, keys] : shortcuts) {
            QCOMPARE(find<QAction>(name)->shortcut(), keys);
        }
    }

    void openingTheSampleFillsEveryPage() {
        // No "bin_prm" beside the working folder: the open dialog starts among the documents,
        // and the next one where the last dump came from.
        QVERIFY(open(m_sample));
        // The second dialog must start where the first dump came from, so the recorded folders
        // show both starting points.
        QVERIFY(open(m_sample));
        // The fake records the folder each open dialog started in, in call order.
        QCOMPARE(m_prompts->folders,
                 (QStringList{QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                              m_dir.path()}));
        // A valid sample raises no message of any kind.
        QVERIFY(m_prompts->shown.empty());
        // The crane number is zero-padded to eight digits; 123, for example, reads "00000123".
        QCOMPARE(text("Edit_NKr"),
                 QStringLiteral("%1").arg(m_facts.craneNumber, 8, 10, QLatin1Char('0')));
        QCOMPARE(text("Edit_Name"), QString::fromStdString(m_facts.operatorTexts[0]));
        QCOMPARE(text("Edit_GodKr"), QStringLiteral("15.06.2006"));
        QCOMPARE(text("L_GRKr"), QStringLiteral("A5"));
        QCOMPARE(m_window->statusText(1), m_sample);
        QCOMPARE(m_window->statusText(2), QStringLiteral("Версия БТП: %1").arg(m_facts.btpVersion));
        QCOMPARE(find<QTextEdit>("RE_Param")->toPlainText().split(QLatin1Char('\n')).size(), 121);
        // The frame grid shows three columns starting at the scroll value. With 2048 frames the
        // last start is 2048 − 3 = 2045, which shows 2045, 2046 and 2047, so column 2 holds 2047.
        QCOMPARE(find<QScrollBar>("ScrollBar_Cikl")->value(), 2045);
        QCOMPARE(cell("StringGrid_O_Otb", 0, 2), QStringLiteral("2047"));
        // The overload grid shows eight records; with records 0 to 99 the last start is 100 − 8 =
        // 92.
        QCOMPARE(find<QScrollBar>("ScrollBar_Per")->value(), 92);
        QCOMPARE(text("Label_Per_OtbZap"), QStringLiteral("99"));
        QVERIFY(find<QLabel>("Label_MaxM1")->isVisibleTo(m_window.get()));
        QVERIFY(text("Label_MaxM1")
                    .startsWith(QStringLiteral("Максимальная перегрузка первой лебедки")));
        QVERIFY(find<QLabel>("L_Sum0")->isVisibleTo(m_window.get()));
        QVERIFY(find<QAction>("Menu_Parametr_Bank0")->isChecked());

        // A second open replaces the listing rather than adding to it.
        QVERIFY(open(m_sample));
        // Still 121 lines after a third open.
        QCOMPARE(find<QTextEdit>("RE_Param")->toPlainText().split(QLatin1Char('\n')).size(), 121);
    }

    // None of the fifteen checksum failures stops the open: all are plain messages, and the dump
    // still loads.
    void erasedDumpShowsEveryChecksumMessageInOrder() {
        QVERIFY(open(write(QStringLiteral("erased.drn"), DumpBuilder(0xFF).build())));
        // Indexes 0, 10 and the last are checked below for text; the count fixes how many come
        // between them.
        QCOMPARE(m_prompts->shown.size(), std::size_t{15});
        for (const auto& [kind, message] : m_prompts->shown) {
            QCOMPARE(kind, FakePrompts::Kind::Message);
        }
        QCOMPARE(m_prompts->shown.front().second,
                 QStringLiteral("Ошибка контольной суммы идентификации в Банке-0!"));
        QCOMPARE(m_prompts->shown[10].second,
                 QStringLiteral("Ошибка контольной суммы время работы механизмов в Банке-0!"));
        QCOMPARE(m_prompts->shown.back().second,
                 QStringLiteral("Ошибка контольной суммы структуры \"Parametr\""));
        // With the checksums failed, no BTP version is given.
        QCOMPARE(m_window->statusText(2), QStringLiteral("Версия БТП: не определена"));
        QVERIFY(!find<QLabel>("L_Sum0")->isVisibleTo(m_window.get()));
        // Erased records read as moments of 255 %: shown as stored.
        QVERIFY(text("Label_MaxM1").endsWith(QStringLiteral("составила 255%.")));
    }

    // Size −1 writes nothing, kNamedPipe makes a FIFO, and any size ≥ 0 writes that many 0xFF
    // bytes. An empty name stands for the folder itself, and "<cancel>" answers the dialog with an
    // empty string. "<path>" in the message is replaced by the real path before comparing.
    void failedOpenChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file")
            << QStringLiteral("missing.drn") << -1
            << QStringLiteral("\n Файл не удальсь открыть!\n<path>: нет такого файла или папки");
        QTest::newRow("folder") << QString() << -1
                                << QStringLiteral("\n Файл не удальсь открыть!\n<path>: это папка");
        // Opening a pipe would wait for a writer and freeze the window.
        QTest::newRow("named pipe")
            << QStringLiteral("pipe.drn") << kNamedPipe
            << QStringLiteral("\n Файл не удальсь открыть!\n<path>: не является обычным файлом: "
                              "это именованный канал");
        // 1000 bytes is under the minimum named in the message, so the size check refuses the file
        // before it is read as a dump.
        QTest::newRow("short file")
            << QStringLiteral("short.drn") << 1000
            << QStringLiteral("Файл повреждён или не является дампом РП:\n<path>: размер 1000 "
                              "байт, ожидается не менее 270337.");
        QTest::newRow("cancelled dialog") << QStringLiteral("<cancel>") << -1 << QString();
    }
    // Opens the sample and moves the frame scroll bar to 100, so a reset of any kind would show.
    // The crane number and first cell are noted, and old messages are cleared so only this open's
    // message remains.
    void failedOpenChangesNothing() {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, message);
        QVERIFY(open(m_sample));
        find<QScrollBar>("ScrollBar_Cikl")->setValue(100);
        const QString crane = text("Edit_NKr");
        const QString firstCell = cell("StringGrid_O_Otb", 0, 0);
        m_prompts->shown.clear();

        QString path = name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
        if (size >= 0) {
            path = write(name, std::vector<std::uint8_t>(static_cast<std::size_t>(size), 0xFF));
        } else if (size == kNamedPipe) {
            // mkfifo returns 0 on success; the FIFO is never opened by the test itself.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        m_prompts->answers << (name == QStringLiteral("<cancel>") ? QString() : path);
        m_window->Menu_OpenClick();

        // Either exactly one message with the path filled in, or none at all for a cancelled
        // dialog.
        QCOMPARE(m_prompts->texts(),
                 message.isEmpty()
                     ? QStringList()
                     : QStringList{QString(message).replace(QStringLiteral("<path>"), path)});
        if (!message.isEmpty()) {
            QCOMPARE(m_prompts->shown.front().first, FakePrompts::Kind::Error);
        }
        // Everything from the earlier open is unchanged: texts, status, grid, scroll position and
        // the loaded flag.
        QCOMPARE(text("Edit_NKr"), crane);
        QCOMPARE(m_window->statusText(1), m_sample);
        QCOMPARE(cell("StringGrid_O_Otb", 0, 0), firstCell);
        QCOMPARE(find<QScrollBar>("ScrollBar_Cikl")->value(), 100);
        QVERIFY(m_window->image().loaded);
    }

    void clearAllBringsBackTheDesign() {
        QVERIFY(open(m_sample));
        // The threshold and a chart check box are set by hand to see which of them survive a
        // reopen and which survive a clear.
        find<QLineEdit>("Edit_O_M")->setText(QStringLiteral("50"));
        find<QCheckBox>("CheckBox_GrParR")->click();
        // Opening another dump keeps what the user chose to look for and at.
        QVERIFY(open(m_sample));
        QCOMPARE(text("Edit_O_M"), QStringLiteral("50"));
        QVERIFY(find<QCheckBox>("CheckBox_GrParR")->isChecked());
        // Unlike a new open, the clear command also resets what the user chose, back to the design
        // values.
        find<QAction>("Menu_Clear")->trigger();
        QVERIFY(!find<QCheckBox>("CheckBox_GrParR")->isChecked());
        QVERIFY(!m_window->image().loaded);
        QCOMPARE(text("Edit_Name"), QStringLiteral("Неизвестен"));
        QCOMPARE(text("Edit_NKr"), QString());
        QCOMPARE(text("Label_RezhQ"), QStringLiteral("Q1"));
        QCOMPARE(text("Label_O_OtbZap"), QStringLiteral("0000"));
        QCOMPARE(text("Label_Per_OtbZap"), QStringLiteral("0000"));
        // The threshold field returns to "0", its design value.
        QCOMPARE(text("Edit_O_M"), QStringLiteral("0"));
        QCOMPARE(find<QProgressBar>("CGauge_10")->value(), 10);
        QCOMPARE(m_window->statusText(1), QString());
        QCOMPARE(m_window->statusText(2), QString());
        QCOMPARE(find<QTextEdit>("RE_Param")->toPlainText(), QString());
        QCOMPARE(cell("StringGrid_O_Otb", 0, 2), QString());
        QCOMPARE(cell("StringGrid_Per_Otb", 0, 7), QString());
        QVERIFY(!find<QLabel>("L_Sum0")->isVisibleTo(m_window.get()));
        // In the design state this label is shown while the checksum label stays hidden.
        QVERIFY(find<QLabel>("Label_MaxM1")->isVisibleTo(m_window.get()));
        QVERIFY(!find<QAction>("Menu_Parametr_Bank0")->isChecked());
        // With nothing loaded the selection does nothing.
        find<QPushButton>("Button_Find")->click();
        QCOMPARE(text("Label_O_OtbZap"), QStringLiteral("0000"));
    }

    // Loads are 100, 210, 255, 150 and 120 at frames 5, 10, 20, 30 and 40. Threshold 200 keeps 10
    // and 20: count 2, maximum 0, third column empty. Threshold 110 keeps 10, 20, 30 and 40: count
    // 4, maximum 4 − 3 = 1. 256 exceeds every load, and 0 keeps all 2048 frames.
    void frameSelectionThroughTheControls_data() {
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("firstRow");
        QTest::newRow("everything")
            << QStringLiteral("0") << 2048 << 2045 << 2045
            << QStringList{QStringLiteral("2045"), QStringLiteral("2046"), QStringLiteral("2047")};
        QTest::newRow("above every load")
            << QStringLiteral("256") << 0 << 0 << 0 << QStringList{{}, {}, {}};
        QTest::newRow("two frames") << QStringLiteral("200") << 2 << 0 << 0
                                    << QStringList{QStringLiteral("10"), QStringLiteral("20"), {}};
        QTest::newRow("four frames")
            << QStringLiteral("110") << 4 << 1 << 1
            << QStringList{QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40")};
    }
    // The selection moves the scroll bar to its maximum, which is why position equals maximum in
    // every row.
    void frameSelectionThroughTheControls() {
        QFETCH(QString, threshold);
        QFETCH(int, count);
        QFETCH(int, maximum);
        QFETCH(int, position);
        QFETCH(QStringList, firstRow);
        // Frame 30 passes at 100 % but its checksum is broken: it counts, and its column shows
        // only its number and "Брак".
        DumpBuilder dump = ringWithLoads({{5, 100}, {10, 210}, {20, 255}, {30, 150}, {40, 120}});
        dump.bytes(frameAt(30) + 30, {0x00});
        QVERIFY(open(write(QStringLiteral("loads.drn"), dump.build())));
        // Starting at 0 shows that the selection itself moves the scroll bar.
        find<QScrollBar>("ScrollBar_Cikl")->setValue(0);

        auto* edit = find<QLineEdit>("Edit_O_M");
        edit->clear();
        // Typed but not applied, the threshold reads in red; Return applies it and turns it black.
        QTest::keyClicks(edit, threshold);
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::red));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::black));

        QCOMPARE(text("Label_O_OtbZap"), QString::number(count));
        QCOMPARE(find<QScrollBar>("ScrollBar_Cikl")->maximum(), maximum);
        QCOMPARE(find<QScrollBar>("ScrollBar_Cikl")->value(), position);
        // Row 12 reads "Брак" for the broken frame, "Норма" for any other shown frame, and nothing
        // for an empty column. Row 1 is blank for both the broken frame and empty columns.
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(cell("StringGrid_O_Otb", 0, k), firstRow[k]);
            const bool broken = firstRow[k] == QStringLiteral("30");
            QCOMPARE(cell("StringGrid_O_Otb", 12, k),
                     broken ? QStringLiteral("Брак")
                            : (firstRow[k].isEmpty() ? QString() : QStringLiteral("Норма")));
            QCOMPARE(cell("StringGrid_O_Otb", 1, k).isEmpty(), broken || firstRow[k].isEmpty());
        }
        // "Найти" runs the same selection and leaves the colour alone.
        find<QPushButton>("Button_Find")->click();
        QCOMPARE(text("Label_O_OtbZap"), QString::number(count));
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::black));
    }

    // A threshold that is not an integer raises an error and leaves the last valid selection in
    // place.
    void thresholdThatIsNoNumberKeepsTheSelection() {
        QVERIFY(open(
            write(QStringLiteral("loads.drn"), ringWithLoads({{10, 210}, {20, 255}}).build())));
        auto* edit = find<QLineEdit>("Edit_O_M");
        edit->setText(QStringLiteral("200"));
        find<QPushButton>("Button_Find")->click();
        QCOMPARE(text("Label_O_OtbZap"), QStringLiteral("2"));
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("2x"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(m_prompts->texts(),
                 QStringList{QStringLiteral("\"2x\" не является целым числом.")});
        QCOMPARE(m_prompts->shown.front().first, FakePrompts::Kind::Error);
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::red));
        // The count and first column are still those of threshold 200: frames 10 and 20.
        QCOMPARE(text("Label_O_OtbZap"), QStringLiteral("2"));
        QCOMPARE(cell("StringGrid_O_Otb", 0, 0), QStringLiteral("10"));
        // The check boxes keep narrowing the same way once the number is right again.
        edit->setText(QStringLiteral("200"));
        find<QCheckBox>("CheckBox_Error")->click();
        QCOMPARE(text("Label_O_OtbZap"), QStringLiteral("0"));
    }

    void lampsShowTheFrameOfTheChosenColumn() {
        DumpBuilder dump;
        dump.bytes(frameAt(2045) + 20, {0x13, 0xF8}) // inputs 00010011, relays 11111000
            .bytes(frameAt(2046) + 20, {0x00, 0xFE}) // relays 11111110
            .u16(valta9::test::kSettings + 62, 5)    // relay V6 fitted, V7 not
            .bytes(frameAt(2047) + 31, {175})
            .sealAll();
        // The mouse click below needs a laid-out grid with real cell rectangles, so the window is
        // shown and waited for.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(open(write(QStringLiteral("lamps.drn"), dump.build())));
        find<QTabWidget>("PageControl_Cikl")->setCurrentIndex(0);
        // Collects the lit lamps in this fixed order, so each expected list must follow the same
        // order.
        const auto lit = [this] {
            QStringList on;
            for (const char* lamp :
                 {"L_D8", "L_D7", "L_D6", "L_D5", "L_D4", "L_V8", "L_V7", "L_V6"}) {
                if (find<valta9::Lamp>(lamp)->isLit()) {
                    on << QString::fromLatin1(lamp);
                }
            }
            return on;
        };
        // Frame 2045 shown and marked lights its lamps; a click on 2046's column, its own.
        QVERIFY(m_window->findChild<valta9::FramePage*>()->showFrame(2045));
        QCOMPARE(lit(), (QStringList{"L_D8", "L_D7", "L_D4", "L_V8", "L_V6"}));
        auto* grid = find<QTableWidget>("StringGrid_O_Otb");
        int column2046 = -1;
        // The column of frame 2046 is found by its number in row 0, not assumed from the scroll
        // position.
        for (int k = 0; k < grid->columnCount(); ++k) {
            if (grid->item(0, k)->text() == QStringLiteral("2046")) {
                column2046 = k;
            }
        }
        QVERIFY(column2046 >= 0);
        // A click on row 3 of that column selects the frame whose lamps are shown.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(3, column2046)).center());
        QCOMPARE(lit(), (QStringList{"L_V8"}));
    }

    // The chart signal is emitted directly, with no mouse event on the chart.
    void chartClickOpensTheFrameTable() {
        QVERIFY(open(m_sample));
        find<QTabWidget>("PageControl_Main")->setCurrentIndex(2);
        auto* rele = m_window->findChild<valta9::ReleChartPage*>();
        // Frame 1000 is reached from the relay chart, on page 2 of the main tabs.
        emit rele->frameClicked(1000);
        QCOMPARE(find<QTabWidget>("PageControl_Main")->currentWidget()->objectName(),
                 QStringLiteral("TabSheet_Cikl"));
        QCOMPARE(find<QTabWidget>("PageControl_Cikl")->currentWidget()->objectName(),
                 QStringLiteral("TabSheet_Osn"));
        // Frame 1000 leaves room for two more columns, so it becomes the first shown.
        QCOMPARE(find<QScrollBar>("ScrollBar_Cikl")->value(), 1000);
        emit m_window->findChild<valta9::ParamChartPage*>()->frameClicked(2047);
        // Frame 2047 cannot start a three-column view; the start is held at the last possible one,
        // 2045.
        QCOMPARE(find<QScrollBar>("ScrollBar_Cikl")->value(), 2045);
    }

    void popupItemSwitchesToTheCharts() {
        // This works with no dump loaded.
        find<QAction>("Go_KZ")->trigger();
        QCOMPARE(find<QTabWidget>("PageControl_Main")->currentWidget()->objectName(),
                 QStringLiteral("TabSheet_Grafik"));
    }

    void overloadTableAndItsSelection() {
        DumpBuilder dump;
        // Per record: its index in the log, the two winch moments, and day and month bytes whose
        // hex digits read as the date, so 0x15 and 0x02 show as 15.02. The third byte, 0x03, gives
        // the year 03.
        const struct {
            std::size_t k;
            std::uint8_t m1, m2;
            std::uint8_t day, month;
        } records[] = {{90, 105, 0, 0x02, 0x01},
                       {94, 0, 130, 0x05, 0x01},
                       {97, 120, 0, 0x10, 0x01},
                       {99, 140, 0, 0x15, 0x02}};
        for (const auto& r : records) {
            dump.bytes(overloadAt(r.k), {r.m1, r.m2})
                .bytes(overloadAt(r.k) + 10, {r.day, r.month, 0x03});
        }
        dump.bytes(overloadAt(99) + 17, {175}).sealAll();
        // Written after sealAll, so the checksum computed there no longer matches.
        dump.bytes(overloadAt(97) + 16, {0x00}); // broken checksum
        QVERIFY(open(write(QStringLiteral("overloads.drn"), dump.build())));

        // Records 92 to 99: the empty ones stay blank, the broken one shows its number and "Брак".
        const QStringList numbers{
            {}, {}, QStringLiteral("94"), {}, {}, QStringLiteral("97"), {}, QStringLiteral("99")};
        // Columns 0 to 7 show records 92 to 99: 94 in column 2, 97 in column 5, and 99 in column
        // 7. Record 90 falls before the view.
        for (int k = 0; k < 8; ++k) {
            QCOMPARE(cell("StringGrid_Per_Otb", 0, k), numbers[k]);
        }
        // Row 7 of column 5 (record 97) reads "Брак", and its row 1 stays empty.
        QCOMPARE(cell("StringGrid_Per_Otb", 7, 5), QStringLiteral("Брак"));
        QCOMPARE(cell("StringGrid_Per_Otb", 1, 5), QString());
        QCOMPARE(cell("StringGrid_Per_Otb", 5, 7), QStringLiteral("15.02.03"));
        // The first winch's highest moment is 140 from record 99, above 105 and 120; a broken
        // record still counts here.
        QCOMPARE(text("Label_MaxM1"),
                 QStringLiteral("Максимальная перегрузка первой лебедки произошла 15.02.03 в "
                                "00:00:00 и составила 140%."));
        // Scrolled to record 0, an empty record, so the first column is blank.
        find<QScrollBar>("ScrollBar_Per")->setValue(0);
        QCOMPARE(cell("StringGrid_Per_Otb", 0, 0), QString());

        // At 110 in January 2003, record 90 falls below the threshold, 94 passes on its second
        // winch (130), 97 passes at 120, and 99 is in February: two records.
        find<QLineEdit>("Edit_Per_M")->setText(QStringLiteral("110"));
        find<QLineEdit>("Edit_Per_Data0")->setText(QStringLiteral("01.01.03"));
        find<QLineEdit>("Edit_Per_Data1")->setText(QStringLiteral("31.01.03"));
        find<QPushButton>("Button3")->click();
        QCOMPARE(text("Label_Per_OtbZap"), QStringLiteral("2")); // records 94 and 97
        QCOMPARE(cell("StringGrid_Per_Otb", 0, 0), QStringLiteral("94"));
        QCOMPARE(cell("StringGrid_Per_Otb", 0, 1), QStringLiteral("97")); // broken, and shown so
        QCOMPARE(cell("StringGrid_Per_Otb", 7, 1), QStringLiteral("Брак"));
        // Two records fit in the eight columns, so there is nothing to scroll.
        QCOMPARE(find<QScrollBar>("ScrollBar_Per")->maximum(), 0);

        // 31 February does not exist; the date is refused and the previous selection stays.
        find<QLineEdit>("Edit_Per_Data1")->setText(QStringLiteral("31.02.03"));
        find<QPushButton>("Button3")->click();
        QCOMPARE(m_prompts->texts(),
                 QStringList{QStringLiteral("\"31.02.03\" не является датой вида дд.мм.гг.")});
        QCOMPARE(text("Label_Per_OtbZap"), QStringLiteral("2"));

        // A range whose end comes before its start is told, not shown as no overloads.
        m_prompts->shown.clear();
        find<QLineEdit>("Edit_Per_Data0")->setText(QStringLiteral("31.01.03"));
        find<QLineEdit>("Edit_Per_Data1")->setText(QStringLiteral("01.01.03"));
        find<QPushButton>("Button3")->click();
        QCOMPARE(m_prompts->texts(),
                 QStringList{QStringLiteral("Дата «с» (31.01.03) позже даты «по» (01.01.03): "
                                            "перегрузок в таком промежутке быть не может.")});
        QCOMPARE(text("Label_Per_OtbZap"), QStringLiteral("2"));
    }

    // A dump dropped anywhere on the window opens, also on a chart or a text field, which
    // would take it for their own.
    void droppingADumpOpensIt_data() {
        // An empty target means the drop goes to the window itself.
        QTest::addColumn<QString>("target");
        QTest::newRow("window") << QString();
        QTest::newRow("parameter chart") << QStringLiteral("Chart_Param");
        QTest::newRow("relay chart") << QStringLiteral("Chart_Rele");
        QTest::newRow("text field") << QStringLiteral("Edit_O_M");
        QTest::newRow("settings listing") << QStringLiteral("RE_Param");
    }
    void droppingADumpOpensIt() {
        QFETCH(QString, target);
        QWidget* on = m_window.get();
        if (!target.isEmpty()) {
            on = m_window->findChild<QWidget*>(target);
            QVERIFY(on != nullptr);
            // Scroll areas take drag events on their viewport, not on the area widget.
            if (auto* area = qobject_cast<QAbstractScrollArea*>(on)) {
                on = area->viewport(); // where the drag arrives
            }
        }
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(m_sample)});
        // The enter event must be accepted; otherwise the target would have no claim on the drop
        // that follows.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(on, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &drop);
        // No message: the dropped sample opens as cleanly as through the dialog.
        QCOMPARE(m_prompts->texts(), QStringList());
        QVERIFY(m_window->image().loaded);
        QCOMPARE(m_window->statusText(1), m_sample);
        // The text field kept its "0": the dropped URL was not typed into it.
        QCOMPARE(find<QLineEdit>("Edit_O_M")->text(), QStringLiteral("0"));
    }
};

// Creates the application and runs the slots. The moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
