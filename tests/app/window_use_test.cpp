// The window as a service engineer works it: the chart click, the keyboard, the screen's width,
// the files kept between runs and the "Проверка" page.
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <memory>

#include "app/go_to_frame_dialog.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "dump_builder.h"
#include "fake_prompts.h"
#include "sample_dump.h"
#include "views/frame_page.h"
#include "views/param_chart_page.h"
#include "views/rele_chart_page.h"
#include "views/widgets.h"
#include "window_helpers.h"

using valta9::FramePage;
using valta9::Preferences;
using valta9::TForm_Main;
using valta9::test::DumpBuilder;
using valta9::test::FakePrompts;
using valta9::test::frameAt;
using valta9::test::ringWithLoads;

namespace {

// A text field as it behaves on X11, where Ctrl+E, Ctrl+W and Ctrl+O are editing keys of its
// own: it claims every key with Ctrl before any shortcut sees it.
class GreedyKeys : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier) != 0) {
            event->accept();
            return true;
        }
        return false;
    }
};

} // namespace

class WindowUseTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_sample;
    std::unique_ptr<FakePrompts> m_prompts;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<TForm_Main> m_window;
    int m_dialogResult = -1; // of the last dialog the test answered

    QString write(const QString& name, const std::vector<std::uint8_t>& bytes) {
        return valta9::test::writeFixture(m_dir, name, bytes);
    }
    template <typename T = QWidget> T* find(const char* name) const {
        return valta9::test::named<T>(*m_window, name);
    }
    FramePage* frames() const { return m_window->findChild<FramePage*>(); }
    QTableWidget* grid() const { return find<QTableWidget>("StringGrid_O_Otb"); }
    QScrollBar* bar() const { return find<QScrollBar>("ScrollBar_Cikl"); }
    QString cell(int row, int column) const { return grid()->item(row, column)->text(); }
    QString count() const { return find<QLabel>("Label_O_OtbZap")->text(); }
    int marked() const { return grid()->selectedItems().isEmpty() ? -1 : grid()->currentColumn(); }
    void showWindow() {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void select(const QString& threshold) {
        find<QLineEdit>("Edit_O_M")->setText(threshold);
        find<QPushButton>("Button_Find")->click();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_sample =
            write(QStringLiteral("sample.drn"), valta9::sample::generateSampleDump(4301).bytes);
    }
    void init() {
        m_prompts = std::make_unique<FakePrompts>();
        m_preferences = std::make_unique<Preferences>(m_dir.filePath(QStringLiteral("v.ini")));
        m_window = std::make_unique<TForm_Main>(*m_prompts, nullptr, nullptr, m_preferences.get());
    }
    void cleanup() {
        m_window.reset();
        m_preferences.reset();
        m_prompts.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("v.ini")));
    }

    // A click on a chart point shows that frame in the table, whatever the selection holds; the
    // conditions say what the table then shows.
    void chartClickShowsTheClickedFrame_data() {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<bool>("limits");
        // Frames 10, 20, 30 and 40 are selected above 100 % with a limit reached.
        QTest::newRow("outside the selection: the whole ring again, the conditions cleared")
            << 1000 << "2048" << 1000 << 0 << "0" << false;
        QTest::newRow("in the selection") << 20 << "4" << 1 << 0 << "101" << true;
        QTest::newRow("in the selection, at its end") << 40 << "4" << 1 << 2 << "101" << true;
    }
    void chartClickShowsTheClickedFrame() {
        QFETCH(int, frame);
        QFETCH(QString, count);
        QFETCH(int, position);
        QFETCH(int, column);
        QFETCH(QString, threshold);
        QFETCH(bool, limits);
        DumpBuilder dump = ringWithLoads({{5, 100}, {10, 210}, {20, 255}, {30, 150}, {40, 120}});
        for (std::size_t slot : {10, 20, 30, 40}) {
            dump.bytes(frameAt(slot) + 21, {0x01}); // the overload relay
        }
        dump.sealAll();
        QVERIFY(m_window->openFile(write(QStringLiteral("loads.drn"), dump.build())));
        select(QStringLiteral("101"));
        find<QCheckBox>("CheckBox_SLim")->click();
        QCOMPARE(this->count(), QStringLiteral("4"));
        find<QTabWidget>("PageControl_Main")->setCurrentIndex(2);

        emit m_window->findChild<valta9::ParamChartPage*>()->frameClicked(frame);

        QCOMPARE(find<QTabWidget>("PageControl_Cikl")->currentWidget()->objectName(),
                 QStringLiteral("TabSheet_Osn"));
        QCOMPARE(this->count(), count);
        QCOMPARE(bar()->value(), position);
        QCOMPARE(cell(0, column), QString::number(frame));
        QCOMPARE(marked(), column);
        QCOMPARE(frames()->lampsFrame(), std::optional<int>(frame));
        QCOMPARE(find<QLineEdit>("Edit_O_M")->text(), threshold);
        QCOMPARE(find<QCheckBox>("CheckBox_SLim")->isChecked(), limits);
    }

    // The highlight, the lamps and the count describe what the table shows, after an open, a
    // selection and a move of the window; a broken frame never lights the lamps.
    void highlightLampsAndCountAgree() {
        DumpBuilder dump = ringWithLoads({{10, 210}, {20, 220}, {30, 230}});
        dump.bytes(frameAt(10) + 30, {0x00}); // broken
        QVERIFY(m_window->openFile(write(QStringLiteral("loads.drn"), dump.build())));
        QCOMPARE(count(), QStringLiteral("2048"));
        QCOMPARE(marked(), 0);
        QCOMPARE(frames()->lampsFrame(), std::optional<int>(2045));

        select(QStringLiteral("200"));
        QCOMPARE(count(), QStringLiteral("3"));
        QCOMPARE(cell(0, 0), QStringLiteral("10"));
        QCOMPARE(cell(12, 0), QStringLiteral("Брак"));
        QCOMPARE(marked(), 1); // the first sound frame
        QCOMPARE(frames()->lampsFrame(), std::optional<int>(20));
        QCOMPARE(find<QLabel>("Label_LampsFrame")->text(), QStringLiteral("Сигналы кадра 20"));

        // Choosing the broken column puts the lamps out rather than leave another frame's lit
        // beside it.
        grid()->setCurrentCell(3, 0);
        QCOMPARE(frames()->lampsFrame(), std::nullopt);
        QCOMPARE(find<valta9::Lamp>("L_D8")->isLit(), false);
        QCOMPARE(find<QLabel>("Label_LampsFrame")->text(),
                 QStringLiteral("Кадр 10: брак, сигналы не показаны"));
        grid()->setCurrentCell(3, 2);
        QCOMPARE(frames()->lampsFrame(), std::optional<int>(30));
    }

    // Conditions kept across an open select in the new dump, rather than stand ticked over its
    // whole ring.
    void keptConditionsSelectInTheNextDump() {
        QVERIFY(m_window->openFile(
            write(QStringLiteral("a.drn"), ringWithLoads({{10, 210}, {20, 220}}).build())));
        select(QStringLiteral("200"));
        QCOMPARE(count(), QStringLiteral("2"));
        QVERIFY(m_window->openFile(
            write(QStringLiteral("b.drn"), ringWithLoads({{1, 201}, {2, 202}, {3, 203}}).build())));
        QCOMPARE(find<QLineEdit>("Edit_O_M")->text(), QStringLiteral("200"));
        QCOMPARE(count(), QStringLiteral("3"));
        QCOMPARE(cell(0, 0), QStringLiteral("1"));
    }

    // The program's shortcuts work from a text field, which would take Ctrl+E as "end of line"
    // and Ctrl+W as "delete a word".
    void shortcutsWorkFromTextFields() {
        showWindow();
        QVERIFY(m_window->openFile(m_sample));
        find<QTabWidget>("PageControl_Main")->setCurrentIndex(1);
        find<QTabWidget>("PageControl_Cikl")->setCurrentIndex(0);
        auto* edit = find<QLineEdit>("Edit_O_M");
        GreedyKeys greedy;
        edit->installEventFilter(&greedy);
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        QSignalSpy reading(find<QAction>("Menu_DOREN4"), &QAction::triggered);
        m_window->setTransferCommand(nullptr); // the command itself is not under test here
        find<QAction>("Menu_DOREN4")->setEnabled(true);
        QTest::keyClick(edit, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(reading.size(), 1);
        QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_prompts->folders.size(), 1);
        QTest::keyClick(edit, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!m_window->image().loaded);
    }

    void menusOpenFromTheKeyboard() {
        showWindow();
        QVERIFY(m_window->openFile(m_sample));
        QTest::keyClick(grid(), Qt::Key_P, Qt::ControlModifier);
        auto* print = find<QMenu>("Menu_Print");
        QTRY_VERIFY(print->isVisible());
        print->hide();
        QTest::keyClick(grid(), Qt::Key_F10);
        QCOMPARE(m_window->menuBar()->activeAction(), find<QMenu>("Menu_File")->menuAction());
    }

    // As many frames and records as the width holds; the scroll bars' ranges follow.
    void tablesShowAsManyRecordsAsFit() {
        showWindow();
        QVERIFY(m_window->openFile(m_sample));
        QCOMPARE(grid()->columnCount(), 3);
        QCOMPARE(bar()->maximum(), 2045);
        m_window->resize(1800, 800);
        find<QTabWidget>("PageControl_Cikl")->setCurrentIndex(0);
        QTRY_VERIFY(grid()->columnCount() > 3);
        const int columns = grid()->columnCount();
        QCOMPARE(bar()->maximum(), 2048 - columns);
        bar()->setValue(bar()->maximum());
        QCOMPARE(cell(0, columns - 1), QStringLiteral("2047"));
        find<QTabWidget>("PageControl_Cikl")->setCurrentIndex(1);
        auto* overloads = find<QTableWidget>("StringGrid_Per_Otb");
        QTRY_VERIFY(overloads->columnCount() > 8);
        QCOMPARE(find<QScrollBar>("ScrollBar_Per")->maximum(), 100 - overloads->columnCount());

        // Narrowed again, down to the fewest columns.
        m_window->resize(m_window->minimumSize());
        find<QTabWidget>("PageControl_Cikl")->setCurrentIndex(0);
        QTRY_COMPARE(grid()->columnCount(), 3);
        QCOMPARE(bar()->maximum(), 2045);
    }

    void keysAndWheelMoveTheFrames() {
        showWindow();
        QVERIFY(m_window->openFile(m_sample));
        find<QTabWidget>("PageControl_Cikl")->setCurrentIndex(0);
        grid()->setFocus();
        const int columns = grid()->columnCount();
        QTest::keyClick(grid(), Qt::Key_Home);
        QCOMPARE(bar()->value(), 0);
        QTest::keyClick(grid(), Qt::Key_PageDown);
        QCOMPARE(bar()->value(), columns);
        QTest::keyClick(grid(), Qt::Key_PageUp);
        QCOMPARE(bar()->value(), 0);
        grid()->setCurrentCell(0, columns - 1);
        QTest::keyClick(grid(), Qt::Key_Right);
        QCOMPARE(bar()->value(), 1);
        grid()->setCurrentCell(0, 0);
        QTest::keyClick(grid(), Qt::Key_Left);
        QCOMPARE(bar()->value(), 0);
        QTest::keyClick(grid(), Qt::Key_End);
        QCOMPARE(bar()->value(), bar()->maximum());
        QWheelEvent up(QPointF(10, 10), grid()->mapToGlobal(QPointF(10, 10)), QPoint(),
                       QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid()->viewport(), &up);
        QCOMPARE(bar()->value(), bar()->maximum() - 2);
    }

    void goToFrameByNumberOrByTime() {
        DumpBuilder dump = ringWithLoads({});
        // 10.03.25 12:00:00 and 13:00:00; every other frame has no valid date.
        dump.bytes(frameAt(100), {0x10, 0x03, 0x25, 0x00, 0x00, 0x12})
            .bytes(frameAt(200), {0x10, 0x03, 0x25, 0x00, 0x00, 0x13})
            .sealAll();
        QVERIFY(m_window->openFile(write(QStringLiteral("dated.drn"), dump.build())));
        // What the user types into the dialog, then "Ok".
        const auto answer = [this](const char* field, const char* typed) {
            m_prompts->onModal = [this, field, typed](QDialog& dialog) {
                auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field));
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromUtf8(typed));
                dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                m_dialogResult = dialog.result();
            };
            find<QAction>("Menu_GoTo")->trigger();
        };
        answer("Edit_GoFrame", "123");
        QCOMPARE(bar()->value(), 123);
        QCOMPARE(cell(0, 0), QStringLiteral("123"));

        // A date typed in full, with or without seconds, as the arrows of a spin box never
        // mangle it.
        answer("Edit_GoTime", "10.03.2025 12:30:00");
        QCOMPARE(cell(0, 0), QStringLiteral("200"));
        answer("Edit_GoTime", "10.03.2025 12:00");
        QCOMPARE(cell(0, 0), QStringLiteral("100"));
        answer("Edit_GoTime", "10.03.2025 13:00:01");
        QCOMPARE(m_prompts->texts(),
                 QStringList{QStringLiteral("Нет кадра с датой и временем не раньше указанных.")});
        QCOMPARE(cell(0, 0), QStringLiteral("100"));

        // A wrong text is told and keeps the dialog open; nothing moves.
        const struct {
            const char* field;
            const char* typed;
            const char* told;
        } wrong[] = {{"Edit_GoFrame", "2048", "«2048» — не номер кадра"},
                     {"Edit_GoFrame", "12a", "«12a» — не номер кадра"},
                     {"Edit_GoTime", "31.02.2025 12:00", "«31.02.2025 12:00» — не дата и время"},
                     {"Edit_GoTime", "10.03.2025 25:00", "«10.03.2025 25:00» — не дата и время"}};
        for (const auto& w : wrong) {
            m_prompts->shown.clear();
            answer(w.field, w.typed);
            QCOMPARE(m_dialogResult, int(QDialog::Rejected));
            QCOMPARE(m_prompts->shown.size(), 1u);
            QVERIFY2(m_prompts->shown.front().second.startsWith(QString::fromUtf8(w.told)),
                     qPrintable(m_prompts->shown.front().second));
            QCOMPARE(cell(0, 0), QStringLiteral("100"));
        }
    }

    // The recent files, the title and the window's size, kept in the settings between runs.
    void filesAreRememberedBetweenRuns() {
        QCOMPARE(m_window->windowTitle(),
                 QStringLiteral("Анализ данных регистратора параметров ВАЛТА-9"));
        // Named as typed in the dump's folder, as "valta9 sample.drn" does; kept whole.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY(m_window->openFile(QStringLiteral("sample.drn")));
        QVERIFY(QDir::setCurrent(QDir::rootPath()));
        QCOMPARE(m_preferences->recentFiles(), QStringList{m_sample});
        QCOMPARE(m_window->windowTitle(),
                 QStringLiteral("sample.drn — Анализ данных регистратора параметров ВАЛТА-9"));
        showWindow();
        m_window->resize(700, 500);
        m_window->close();
        m_window.reset();
        m_preferences.reset();

        m_preferences = std::make_unique<Preferences>(m_dir.filePath(QStringLiteral("v.ini")));
        m_window = std::make_unique<TForm_Main>(*m_prompts, nullptr, nullptr, m_preferences.get());
        QCOMPARE(m_window->size(), QSize(700, 500));
        const QList<QAction*> recent = find<QMenu>("Menu_Recent")->actions();
        QCOMPARE(recent.size(), 1);
        recent.front()->trigger();
        QVERIFY(m_window->image().loaded);
        QCOMPARE(m_window->statusText(1), m_sample);
        // The open dialog starts where the dump came from.
        m_window->Menu_OpenClick();
        QCOMPARE(m_prompts->folders, QStringList{m_dir.path()});
        QVERIFY(QDir::setCurrent(before));
    }

    // The help opens at the section of the page in front.
    void helpOpensAtThePageShown() {
        showWindow();
        find<QTabWidget>("PageControl_Main")->setCurrentIndex(2);
        find<QAction>("M_Help")->trigger();
        auto* text = m_window->findChild<QTextBrowser*>(QStringLiteral("HelpText"));
        QVERIFY(text != nullptr);
        QTRY_VERIFY(text->isVisible());
        QCOMPARE(text->cursorForPosition(QPoint(4, 4)).block().text(), QStringLiteral("Графики"));
    }

    void integrityPageListsWhatTheOpenFound() {
        QVERIFY(m_window->openFile(m_sample));
        QVERIFY(find<QTextBrowser>("RE_Check")
                    ->toPlainText()
                    .contains(QStringLiteral("контрольные суммы в норме")));
        DumpBuilder dump = ringWithLoads({});
        dump.bytes(25, {0x00});              // bank 0 identification broken
        dump.bytes(frameAt(7) + 30, {0x00}); // a broken frame
        QVERIFY(m_window->openFile(write(QStringLiteral("broken.drn"), dump.build())));
        const QString text = find<QTextBrowser>("RE_Check")->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Ошибка контольной суммы идентификации в Банке-0!")));
        QVERIFY(text.contains(
            QStringLiteral("Кадров с ошибкой контрольной суммы («Брак»): 1 из 2048.")));
        find<QAction>("Menu_Check")->trigger();
        QCOMPARE(find<QTabWidget>("PageControl_Main")->currentWidget()->objectName(),
                 QStringLiteral("TabSheet_Check"));
        // The boxes stay as well.
        QVERIFY(m_prompts->texts().contains(
            QStringLiteral("Ошибка контольной суммы идентификации в Банке-0!")));
    }
};

QTEST_MAIN(WindowUseTest)
#include "window_use_test.moc"
