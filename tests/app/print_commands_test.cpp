/*
 * Checks the print commands of the main window: previews of reports as TForm_Print windows, saving
 * them as PDF, the operative sheet with its frame-range dialog, and chart printing. A FakePrompts
 * object collects messages, and FakePrintPrompts supplies the file names that stand in for the
 * save and print dialogs and counts the print dialogs. The modal range dialog is answered by a
 * zero-delay timer, which fires inside the dialog's own event loop. Saved PDFs are read back as
 * pages and lines, and some are compared with the same report made by runCli.
 */
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QFileInfo>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <sstream>

#include "app/main_window.h"
#include "cli/run_cli.h"
#include "dump_builder.h"
#include "fake_print_prompts.h"
#include "fake_prompts.h"
#include "pdf_text.h"
#include "reports/frame_range_dialog.h"
#include "reports/print_form.h"
#include "sample_dump.h"
#include "views/param_chart_page.h"
#include "views/rele_chart_page.h"
#include "window_helpers.h"

using valta9::TForm_Kadr1;
using valta9::TForm_Main;
using valta9::TForm_Print;
using valta9::test::DumpBuilder;
using valta9::test::FakePrintPrompts;
using valta9::test::FakePrompts;
using valta9::test::overloadAt;
using valta9::test::pageLines;
using valta9::test::pdfPages;

namespace {

// What to do in the frame-range dialog once it is up; it must close the dialog.
using DialogAnswer = std::function<void(TForm_Kadr1&)>;

// Finds a line edit of the dialog by object name; the result is null if no such field exists.
QLineEdit* field(TForm_Kadr1& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Clicks the named button at its centre with the left mouse button.
void press(TForm_Kadr1& dialog, const char* button) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

// Both texts are captured by value, because the answer runs later from the timer, after the
// caller's strings may be gone.
DialogAnswer okWith(const QString& first, const QString& last) {
    return [first, last](TForm_Kadr1& dialog) {
        field(dialog, "E_Home")->setText(first);
        field(dialog, "E_End")->setText(last);
        press(dialog, "B_Ok");
    };
}

// Closes the dialog with its cancel button without touching the fields.
const DialogAnswer kCancel = [](TForm_Kadr1& dialog) { press(dialog, "B_Cancel"); };

// The frame numbers an operative sheet lists, in the order printed.
QList<int> sheetFrames(const QString& pdf) {
    // A line counts as a frame row only when its first space-separated word parses as an integer;
    // "17 …" gives 17, while titles and headings are skipped.
    QList<int> frames;
    for (const QString& page : pdfPages(pdf)) {
        for (const QString& line : pageLines(page)) {
            bool number = false;
            const int frame = line.section(QLatin1Char(' '), 0, 0).toInt(&number);
            if (number) {
                frames << frame;
            }
        }
    }
    return frames;
}

// Inclusive on both ends; span(5, 9) gives 5, 6, 7, 8, 9, and a first above last gives an empty
// list.
QList<int> span(int first, int last) {
    QList<int> out;
    for (int n = first; n <= last; ++n) {
        out << n;
    }
    return out;
}

} // namespace

// Each test gets a fresh window built on both fakes; the temporary folder and the sample are
// shared by the whole class.
class PrintCommandsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_sample;
    std::unique_ptr<FakePrompts> m_prompts;
    std::unique_ptr<FakePrintPrompts> m_printPrompts;
    std::unique_ptr<TForm_Main> m_window;
    // Numbers the saved files saved-1.pdf, saved-2.pdf and so on, so no save overwrites an earlier
    // one within a run.
    int m_saved = 0;

    QString write(const QString& name, const std::vector<std::uint8_t>& bytes) {
        return valta9::test::writeFixture(m_dir, name, bytes);
    }
    // Opens directly by path, without the open dialog.
    bool open(const QString& path) { return m_window->openFile(path); }
    QAction* item(const char* name) const {
        return m_window->findChild<QAction*>(QString::fromLatin1(name));
    }
    QString text(const char* name) const {
        auto* w = m_window->findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            return label->text();
        }
        return qobject_cast<QLineEdit*>(w)->text();
    }
    // The previews open now, oldest first.
    QList<TForm_Print*> previews() const {
        // Only visible forms count, so a closed preview still among the children is left out.
        QList<TForm_Print*> open;
        for (TForm_Print* form : m_window->findChildren<TForm_Print*>()) {
            if (form->isVisible()) {
                open << form;
            }
        }
        return open;
    }
    // Saves the report of a preview as a PDF through its own action; returns the file.
    QString save(TForm_Print* form) {
        // The file name is set before the action runs, because the fake answers the save dialog
        // with it; the same path is returned for reading.
        m_printPrompts->pdfFile = m_dir.filePath(QStringLiteral("saved-%1.pdf").arg(++m_saved));
        form->savePdfAction()->trigger();
        return m_printPrompts->pdfFile;
    }
    // "Оперативная информация" with the dialog answered; returns the saved sheet, or nothing
    // when no sheet came up.
    QString operative(const DialogAnswer& answer, QStringList* dialogTexts = nullptr) {
        // The command opens a modal dialog whose event loop blocks trigger(); a zero-delay timer
        // fires inside that loop while the dialog is up. A failing QVERIFY here leaves only the
        // lambda.
        QTimer::singleShot(0, this, [answer, dialogTexts] {
            auto* dialog = qobject_cast<TForm_Kadr1*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            if (dialogTexts != nullptr) {
                *dialogTexts << field(*dialog, "E_Home")->text() << field(*dialog, "E_End")->text();
            }
            answer(*dialog);
            // A refused range can leave the dialog open, so it is closed here; otherwise trigger()
            // would never return.
            if (dialog->isVisible()) { // what a refused range leaves: close it as "Отмена" does
                press(*dialog, "B_Cancel");
            }
        });
        // A sheet came up exactly when the number of visible previews grew.
        const auto before = previews().size();
        item("M_Oper")->trigger();
        return previews().size() > before ? save(previews().last()) : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_sample =
            write(QStringLiteral("sample.drn"), valta9::sample::generateSampleDump(4301).bytes);
    }
    // Prompts before the window, which binds to both fakes.
    void init() {
        m_prompts = std::make_unique<FakePrompts>();
        m_printPrompts = std::make_unique<FakePrintPrompts>();
        m_window = std::make_unique<TForm_Main>(*m_prompts, nullptr, m_printPrompts.get());
    }
    // Window first, then the fakes it refers to.
    void cleanup() {
        m_window.reset();
        m_printPrompts.reset();
        m_prompts.reset();
    }

    void printMenuHoldsItsCommands() {
        // The command names must be exactly these six, in this order.
        auto* menu = m_window->findChild<QMenu*>(QStringLiteral("Menu_Print"));
        QStringList names;
        for (QAction* action : menu->actions()) {
            names << action->objectName();
        }
        QCOMPARE(names, (QStringList{"M_IK", "M_Grf", "M_KZ", "M_Oper", "M_Per", "M_Res"}));
    }

    // The assessment as the page "Служебная" shows it, on one page, and the same page from the
    // command line.
    void resourceReportPrintsTheAssessmentShown() {
        QVERIFY(open(m_sample));
        item("M_Res")->trigger();
        TForm_Print* form = previews().last();
        QCOMPARE(form->windowTitle(), QStringLiteral("Оценка остаточного ресурса"));
        const QString fromWindow = save(form);
        const QStringList pages = pdfPages(fromWindow);
        QCOMPARE(pages.size(), 1);
        const QString page = pageLines(pages[0]).join(QLatin1Char('\n'));
        // A label's value with its " %" removed, as the report prints it.
        const auto unit = [&](const char* shown) {
            return text(shown).remove(QStringLiteral(" %"));
        };
        // Each winch's value in its own column of the row it belongs to: the method paragraph
        // names every state, so a value found anywhere on the page proves nothing.
        const QStringList lines = pageLines(pages[0]);
        // The used share and the state are matched as whole lines with both winch values in order.
        QVERIFY2(lines.contains(QStringLiteral("Выработано ресурса, % %1 %2")
                                    .arg(unit("Label_ResUsed1"), unit("Label_ResUsed2"))),
                 qPrintable(page));
        QVERIFY2(lines.contains(QStringLiteral("Состояние %1 %2")
                                    .arg(text("Label_ResState1"), text("Label_ResState2"))),
                 qPrintable(page));
        for (const char* shown : {"Label_ResEnd", "Label_ResRate"}) {
            QVERIFY2(page.contains(unit(shown)), shown);
        }

        const QString fromCli = m_dir.filePath(QStringLiteral("cli-resource.pdf"));
        std::ostringstream out;
        std::ostringstream err;
        // runCli gets the same sample, an empty archive path in the temporary folder, and the
        // locale's decimal point, so its numbers are formatted as in the window.
        const int code = valta9::runCli(
            {"report", "resource", m_sample.toStdString(), "-o", fromCli.toStdString(), "--archive",
             m_dir.filePath(QStringLiteral("empty.sqlite")).toStdString(), "--decimal-point",
             QLocale().decimalPoint().toStdString()},
            out, err, {});
        QCOMPARE(code, 0);
        // The two PDFs must give identical laid-out text.
        QCOMPARE(valta9::test::pdfLayoutText(fromCli), valta9::test::pdfLayoutText(fromWindow));
    }

    void cardCopiesTheWindowAsItIsAtTheCommand() {
        QVERIFY(open(m_sample));
        const QString secondSentence = text("Label_MaxM2");
        const QString firstSentence = text("Label_MaxM1");
        // The operator's name typed after the open; the sentences' page is not in front.
        m_window->findChild<QLineEdit*>(QStringLiteral("Edit_Name"))
            ->setText(QStringLiteral("Сидоров"));
        // Switching the tab away shows the sentences are taken even from a page that is not in
        // front.
        m_window->findChild<QTabWidget*>(QStringLiteral("PageControl_Main"))->setCurrentIndex(2);

        item("M_IK")->trigger();
        QCOMPARE(previews().size(), 1);
        TForm_Print* form = previews().first();
        // Non-modal: the window stays usable while the preview is open.
        QVERIFY(!form->isModal());
        QCOMPARE(form->windowTitle(), QStringLiteral("Информационная карта"));
        // The page across the preview's width, where it can be read.
        QCOMPARE(form->findChild<QPrintPreviewWidget*>()->zoomMode(),
                 QPrintPreviewWidget::FitToWidth);
        const QStringList pages = pdfPages(save(form));
        QCOMPARE(pages.size(), 1);
        const QString card = pageLines(pages[0]).join(QLatin1Char('\n'));
        QVERIFY(card.contains(QStringLiteral("Информацию считал: Сидоров")));
        QVERIFY(card.contains(QStringLiteral("на мостовой кран №") + text("Edit_NKr")));
        QVERIFY(!firstSentence.isEmpty() && card.contains(firstSentence));
        QVERIFY(!secondSentence.isEmpty() && card.contains(secondSentence));
    }

    void windowAndCommandLinePrintTheSameCard() {
        QVERIFY(open(m_sample));
        item("M_IK")->trigger();
        const QString fromWindow = save(previews().last());

        const QString fromCli = m_dir.filePath(QStringLiteral("cli-card.pdf"));
        std::ostringstream out;
        std::ostringstream err;
        const int code =
            valta9::runCli({"report", "card", m_sample.toStdString(), "-o", fromCli.toStdString(),
                            "--decimal-point", QLocale().decimalPoint().toStdString()},
                           out, err, {});
        QCOMPARE(code, 0);
        QCOMPARE(valta9::test::pdfLayoutText(fromCli), valta9::test::pdfLayoutText(fromWindow));
    }

    void aCommandDuringAPreviewBuildsOnlyItsOwnReport() {
        QVERIFY(open(m_sample));
        item("M_IK")->trigger();
        item("M_Per")->trigger();
        // Both previews are open at once, oldest first.
        const QList<TForm_Print*> open = previews();
        QCOMPARE(open.size(), 2);
        QCOMPARE(open[0]->windowTitle(), QStringLiteral("Информационная карта"));
        QCOMPARE(open[1]->windowTitle(), QStringLiteral("Перегрузки"));
        const QString card = pdfPages(save(open[0])).join(QLatin1Char('\f'));
        const QString table = pdfPages(save(open[1])).join(QLatin1Char('\f'));
        QVERIFY(card.contains(QStringLiteral("Информационная карта")));
        QVERIFY(!card.contains(QStringLiteral("Таблица перегрузок")));
        QVERIFY(table.contains(QStringLiteral("Таблица перегрузок")));
        QVERIFY(!table.contains(QStringLiteral("Информационная карта")));
        // Closing a preview frees it and leaves the other one.
        open[0]->close();
        // Closing queues the deletion; delivering the deferred deletes here removes the closed
        // preview before the children are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_window->findChildren<TForm_Print*>().size(), 1);
    }

    void operativeSheetKeepsTheLastRangeTaken() {
        QVERIFY(open(m_sample));
        // "Отмена" prints nothing; the first dialog proposes 0 to 200.
        QStringList dialogTexts;
        // A cancelled dialog produces no preview, so operative returns an empty string.
        QCOMPARE(operative(kCancel, &dialogTexts), QString());
        QCOMPARE(dialogTexts, (QStringList{"0", "200"}));

        // 0 to 200 inclusive lists 201 frames.
        const QString sheet = operative(okWith(QStringLiteral("0"), QStringLiteral("200")));
        QCOMPARE(sheetFrames(sheet), span(0, 200));
        const QString title = QStringLiteral("Оперативная информация о работе мостового крана №%1, "
                                             "записанная в РП ВАЛТА-9 №%2")
                                  .arg(text("Edit_NKr"), text("Edit_NRP"));
        // Only the first page is checked for the title with the crane and recorder numbers.
        QVERIFY(pdfPages(sheet).value(0).contains(title));

        QCOMPARE(sheetFrames(operative(okWith(QStringLiteral("5"), QStringLiteral("9")))),
                 span(5, 9));
        // The next dialog proposes the range taken last; "Отмена" still prints nothing.
        dialogTexts.clear();
        QCOMPARE(operative(kCancel, &dialogTexts), QString());
        QCOMPARE(dialogTexts, (QStringList{"5", "9"}));

        // A refused range prints nothing and changes nothing.
        QCOMPARE(operative(okWith(QStringLiteral("10"), QStringLiteral("10"))), QString());
        QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("Неправильный диапазон!")});
        // A non-numeric start is reported as an error.
        QCOMPARE(operative(okWith(QStringLiteral("x"), QStringLiteral("9"))), QString());
        QCOMPARE(m_prompts->shown.back().first, FakePrompts::Kind::Error);

        // Nor does another dump.
        QVERIFY(open(write(QStringLiteral("erased.drn"), DumpBuilder(0xFF).build())));
        dialogTexts.clear();
        QCOMPARE(
            sheetFrames(operative(okWith(QStringLiteral("5"), QStringLiteral("9")), &dialogTexts)),
            span(5, 9));
        QCOMPARE(dialogTexts, (QStringList{"5", "9"}));
    }

    // Without a dump nothing can be printed: a card of design-time values would pass for a
    // real one.
    void printCommandsWaitForADump() {
        // All five commands are disabled before any open.
        for (const char* name : {"M_IK", "M_Grf", "M_KZ", "M_Oper", "M_Per"}) {
            QVERIFY2(!item(name)->isEnabled(), name);
        }
        QVERIFY(open(m_sample));
        for (const char* name : {"M_IK", "M_Grf", "M_KZ", "M_Oper", "M_Per"}) {
            QVERIFY2(item(name)->isEnabled(), name);
        }
        // Clearing the window disables them again.
        item("Menu_Clear")->trigger();
        for (const char* name : {"M_IK", "M_Grf", "M_KZ", "M_Oper", "M_Per"}) {
            QVERIFY2(!item(name)->isEnabled(), name);
        }
        // Triggering a disabled action does nothing, so no preview appears.
        item("M_IK")->trigger();
        QVERIFY(previews().isEmpty());
    }

    void overloadTableListsEveryRecordedOverload() {
        // A sealed log with no overloads prints the "none" sentence.
        QVERIFY(open(write(QStringLiteral("empty-log.drn"), DumpBuilder().sealAll().build())));
        item("M_Per")->trigger();
        QVERIFY(pdfPages(save(previews().last()))
                    .value(0)
                    .contains(QStringLiteral("Перегрузок не было!")));

        // Two overloads early in the log while its last record is empty.
        DumpBuilder dump;
        // Overloads at log positions 10 and 20, 105 on the first winch and 130 on the second.
        dump.bytes(overloadAt(10), {105, 0}).bytes(overloadAt(20), {0, 130});
        dump.bytes(overloadAt(99) + 17, {175}).sealAll();
        QVERIFY(open(write(QStringLiteral("overloads.drn"), dump.build())));
        item("M_Per")->trigger();
        const QString table = pdfPages(save(previews().last())).value(0);
        QVERIFY(!table.contains(QStringLiteral("Перегрузок не было!")));
        QStringList numbers;
        for (const QString& line : pageLines(table)) {
            // Lines carrying either moment; their first word is the row number in the table.
            if (line.contains(QStringLiteral("105")) || line.contains(QStringLiteral("130"))) {
                numbers << line.section(QLatin1Char(' '), 0, 0);
            }
        }
        // The rows are numbered 0 and 1 in table order, not 10 and 20 by log position.
        QCOMPARE(numbers, (QStringList{"0", "1"}));
    }

    void chartCommands_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("parameters") << QStringLiteral("M_Grf");
        QTest::newRow("relays") << QStringLiteral("M_KZ");
    }
    // One dump and one chart per row. The chart is taken from its page so its legend can be
    // checked after printing.
    void chartCommands() {
        QFETCH(QString, command);
        QVERIFY(open(m_sample));
        QChart* chart = command == QLatin1String("M_Grf")
                            ? m_window->findChild<valta9::ParamChartPage*>()->chart()
                            : m_window->findChild<valta9::ReleChartPage*>()->chart();
        QAction* print = item(command.toLatin1().constData());

        // The print dialog cancelled: nothing is printed, nothing is said.
        print->trigger();
        QCOMPARE(m_printPrompts->printDialogs, 1);
        QVERIFY(m_prompts->shown.empty());

        const QString file = m_dir.filePath(command + QStringLiteral(".pdf"));
        m_printPrompts->printerFile = file;
        print->trigger();
        // A non-empty file means something was printed to it.
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY(m_prompts->shown.empty());
        // The printer's layout is back to portrait after the print, while the printed page itself
        // is wider than tall.
        QCOMPARE(m_printPrompts->lastPrinter->pageLayout().orientation(), QPageLayout::Portrait);
        // The legend is hidden after printing.
        QVERIFY(!chart->legend()->isVisible());
        const auto layout = valta9::test::pdfLayout(file);
        QCOMPARE(layout.pageSizes.size(), std::size_t{1});
        QVERIFY(layout.pageSizes[0].width() > layout.pageSizes[0].height());

        // A printer that cannot print: the error is told, and the window is as before.
        m_printPrompts->printerFile = m_dir.filePath(QStringLiteral("no-such-folder/c.pdf"));
        print->trigger();
        // Exactly one message, an error.
        QCOMPARE(m_prompts->shown.size(), std::size_t{1});
        QCOMPARE(m_prompts->shown.front().first, FakePrompts::Kind::Error);
        QCOMPARE(m_printPrompts->lastPrinter->pageLayout().orientation(), QPageLayout::Portrait);
        QVERIFY(!chart->legend()->isVisible());
        // One print dialog per trigger: three in all.
        QCOMPARE(m_printPrompts->printDialogs, 3);
    }
};

// Creates the application and runs the slots. The moc include supplies the meta-object code for
// the class declared in this file.
QTEST_MAIN(PrintCommandsTest)
#include "print_commands_test.moc"
