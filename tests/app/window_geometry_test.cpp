// Every window on the screen it opens on: CTest runs this program on the screens users have
// (VALTA9_TEST_SCREEN: 1366 x 768 at 100 %, 1280 x 1024 at 150 % and 200 %, 1920 x 1080 at
// 200 %), given to Qt's offscreen platform, the scale through QT_SCALE_FACTOR. Each window must
// fit the screen with room for a title bar, keep its status line in sight, and scroll inside
// rather than put a control out of reach.
#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/about_box.h"
#include "app/archive_service.h"
#include "app/archive_settings_dialog.h"
#include "app/archive_window.h"
#include "app/comparison_dialog.h"
#include "app/go_to_frame_dialog.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/operator_dialog.h"
#include "app/preferences.h"
#include "fake_prompts.h"
#include "presentation/comparison_texts.h"
#include "readings/reading_comparison.h"
#include "reports/frame_range_dialog.h"
#include "reports/info_card_report.h"
#include "reports/print_form.h"
#include "reports/print_prompts.h"
#include "sample_dump.h"
#include "window_helpers.h"

using valta9::TForm_Main;
using valta9::test::FakePrompts;

namespace {

// What a title bar and borders take at most on the desktops our users have, in the window's own
// pixels; restated here rather than taken from the program.
const QMargins kFrame{4, 32, 4, 4};

// The screen's room for windows as the run was set up to give it, in Qt's pixels.
QSize expectedRoom() {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)@(\\d+)$"))
                                          .match(qEnvironmentVariable("VALTA9_TEST_SCREEN"));
    if (!m.hasMatch()) {
        return {};
    }
    const double scale = m.captured(3).toDouble() / 100;
    return {qRound(m.captured(1).toInt() / scale), qRound(m.captured(2).toInt() / scale)};
}

bool isTallScreen() {
    return qEnvironmentVariable("VALTA9_TEST_SCREEN").startsWith(QStringLiteral("1280x1024"));
}

// Why `window`, with a title bar, does not fit its screen; empty when it does.
QString misfit(const QWidget& window) {
    const QRect room = window.screen()->availableGeometry();
    const QRect outer(window.pos(), window.size().grownBy(kFrame));
    if (room.contains(outer)) {
        return {};
    }
    return QStringLiteral("%1 at %2,%3 %4 x %5 with its frame does not fit %6 x %7")
        .arg(window.objectName())
        .arg(window.x())
        .arg(window.y())
        .arg(window.width())
        .arg(window.height())
        .arg(room.width())
        .arg(room.height());
}

// Why a control of `page` is out of reach: a page that would have to be scrolled sideways.
QString sidewaysScroll(const QWidget& page) {
    for (const QScrollArea* area : page.findChildren<QScrollArea*>()) {
        if (area->isVisible() && area->horizontalScrollBar()->isVisible()) {
            return QStringLiteral("%1 scrolls sideways: %2 wide in %3")
                .arg(area->objectName())
                .arg(area->widget()->minimumSizeHint().width())
                .arg(area->viewport()->width());
        }
    }
    return {};
}

// Whether `widget` lies whole inside the visible part of `area`.
bool inSight(const QWidget& widget, const QAbstractScrollArea& area) {
    const QRect shown(widget.mapTo(area.viewport(), QPoint(0, 0)), widget.size());
    return area.viewport()->rect().contains(shown);
}

} // namespace

class WindowGeometryTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    FakePrompts m_prompts;
    std::unique_ptr<valta9::Preferences> m_preferences;
    std::unique_ptr<valta9::ArchiveService> m_archive;
    std::unique_ptr<TForm_Main> m_window;

private slots:
    void initTestCase() {
        QVERIFY2(!expectedRoom().isEmpty(), "VALTA9_TEST_SCREEN names no screen");
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), expectedRoom());
        m_preferences =
            std::make_unique<valta9::Preferences>(m_dir.filePath(QStringLiteral("v.ini")));
        valta9::archive::ArchiveLocation location;
        location.file = m_dir.filePath(QStringLiteral("archive.sqlite")).toStdU16String();
        m_archive = std::make_unique<valta9::ArchiveService>(location);
        m_window = std::make_unique<TForm_Main>(m_prompts, nullptr, nullptr, m_preferences.get());
        m_window->setArchive(m_archive.get(), location);
        const QString dump = valta9::test::writeFixture(
            m_dir, QStringLiteral("sample.drn"), valta9::sample::generateSampleDump(4301).bytes);
        QVERIFY(m_window->openFile(dump));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase() {
        m_window.reset();
        m_archive.reset();
    }

    // Every page: the window with its title bar on the screen, the status bar whole at its
    // bottom, and nothing that only a sideways scroll reaches.
    void mainWindowFitsOnEveryPage() {
        TForm_Main& window = *m_window;
        QVERIFY2(misfit(window).isEmpty(), qPrintable(misfit(window)));
        auto* pages = valta9::test::named<QTabWidget>(window, "PageControl_Main");
        for (int p = 0; p < pages->count(); ++p) {
            pages->setCurrentIndex(p);
            auto* inner = pages->widget(p)->findChild<QTabWidget*>();
            for (int i = 0; i < (inner != nullptr ? inner->count() : 1); ++i) {
                if (inner != nullptr) {
                    inner->setCurrentIndex(i);
                }
                QApplication::processEvents();
                const QString problem = sidewaysScroll(*pages->widget(p));
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
            }
        }
        QStatusBar* status = window.statusBar();
        QVERIFY(status->isVisible());
        QVERIFY(window.rect().contains(status->geometry()));
        QVERIFY(valta9::test::named<QLabel>(window, "Label_Archive")->isVisible());
    }

    // A laptop whose organisation's server is out of reach: the status bar tells whole how many
    // readings wait, in the window that still fits its screen.
    void statusBarTellsWhatWaitsWhole() {
        auto office = valta9::archive::parseArchiveLocation(
            "postgresql://valta9@127.0.0.1:1/valta9?connect_timeout=1");
        QVERIFY(office.ok());
        valta9::archive::ArchiveLocation laptop;
        laptop.file = m_dir.filePath(QStringLiteral("laptop.sqlite")).toStdU16String();
        valta9::ArchiveService configured(*office);
        valta9::ArchiveService local(laptop);
        valta9::Preferences preferences(m_dir.filePath(QStringLiteral("laptop.ini")));
        TForm_Main window(m_prompts, nullptr, nullptr, &preferences);
        window.setArchive(&configured, *office, &local);
        QVERIFY(window.openFile(m_dir.filePath(QStringLiteral("sample.drn"))));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE_WITH_TIMEOUT(window.archiveState(),
                                  QStringLiteral("Архив: 1 чтение ждет отправки"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!window.archiveStateDetails().isEmpty(), 10000);
        QApplication::processEvents();
        QVERIFY2(misfit(window).isEmpty(), qPrintable(misfit(window)));
        auto* label = valta9::test::named<QLabel>(window, "Label_Archive");
        QVERIFY(label->isVisible());
        QVERIFY(window.rect().contains(QRect(label->mapTo(&window, QPoint(0, 0)), label->size())));
        QVERIFY2(
            label->width() >= label->sizeHint().width(),
            qPrintable(
                QStringLiteral("%1 of %2").arg(label->width()).arg(label->sizeHint().width())));
        window.setArchive(nullptr, *office);
    }

    // The newest overload records and the command of the selection within the page's sight,
    // however few columns the width holds.
    void overloadPageShowsTheNewestRecords() {
        auto* pages = valta9::test::named<QTabWidget>(*m_window, "PageControl_Main");
        pages->setCurrentIndex(1);
        valta9::test::named<QTabWidget>(*m_window, "PageControl_Cikl")->setCurrentIndex(1);
        QApplication::processEvents();
        auto* grid = valta9::test::named<QTableWidget>(*m_window, "StringGrid_Per_Otb");
        QVERIFY(grid->columnCount() >= 4);
        QCOMPARE(grid->item(0, grid->columnCount() - 1)->text(), QStringLiteral("99"));
        auto* area = valta9::test::named<QScrollArea>(*m_window, "TabSheet_Per_Scroll");
        QVERIFY(inSight(*grid, *area));
        auto* select = valta9::test::named<QPushButton>(*m_window, "Button3");
        const QRect at(select->mapTo(area->viewport(), QPoint(0, 0)), select->size());
        QVERIFY2(at.right() < area->viewport()->width(), "Отобрать записи is off to the right");
    }

    // Each row caption of the record tables stands level with its row.
    void captionsStayLevelWithTheirRows() {
        const struct {
            int inner;
            const char* grid;
            std::vector<std::pair<const char*, int>> captions; // and their rows
        } tables[] = {
            {0, "StringGrid_O_Otb", {{"Label74", 0}, {"Label83", 9}, {"Label22", 13}}},
            {1, "StringGrid_Per_Otb", {{"LabelC_NKAD", 0}, {"Label55", 6}, {"Label19", 8}}}};
        valta9::test::named<QTabWidget>(*m_window, "PageControl_Main")->setCurrentIndex(1);
        for (const auto& table : tables) {
            valta9::test::named<QTabWidget>(*m_window, "PageControl_Cikl")
                ->setCurrentIndex(table.inner);
            QApplication::processEvents();
            auto* grid = valta9::test::named<QTableWidget>(*m_window, table.grid);
            for (const auto& [name, row] : table.captions) {
                const int rowTop =
                    grid->viewport()
                        ->mapTo(m_window.get(), QPoint(0, grid->rowViewportPosition(row)))
                        .y();
                const int captionTop = valta9::test::named<QLabel>(*m_window, name)
                                           ->mapTo(m_window.get(), QPoint(0, 0))
                                           .y();
                QVERIFY2(std::abs(captionTop - rowTop) <= 1,
                         qPrintable(QStringLiteral("%1 at %2, its row at %3")
                                        .arg(QString::fromLatin1(name))
                                        .arg(captionTop)
                                        .arg(rowTop)));
            }
        }
    }

    // The program's dialogs and the toolkit's, each as it comes up.
    void dialogsFit() {
        QWidget* parent = m_window.get();
        std::vector<std::unique_ptr<QWidget>> dialogs;
        dialogs.push_back(std::make_unique<valta9::TAboutBox>(parent));
        dialogs.push_back(
            std::make_unique<valta9::TForm_saver>(m_window->operatorFields(), parent));
        dialogs.push_back(std::make_unique<valta9::TForm_Kadr1>(m_prompts, parent));
        dialogs.push_back(
            std::make_unique<valta9::GoToFrameDialog>(m_prompts, std::nullopt, parent));
        dialogs.push_back(std::make_unique<valta9::ArchiveSettingsDialog>(
            QStringLiteral("postgresql://valta9@db.example.org/valta9"),
            valta9::fallbackArchive({}), true, parent));
        const valta9::LoadedImage& image = m_window->image();
        dialogs.push_back(std::make_unique<valta9::ComparisonDialog>(
            valta9::comparisonTexts(valta9::compareReadings(image, image), ","), std::string(),
            parent));
        dialogs.push_back(std::make_unique<valta9::HelpWindow>(parent));
        valta9::QtPrintPrompts printPrompts;
        dialogs.push_back(std::make_unique<valta9::TForm_Print>(
            std::make_unique<valta9::InfoCardReport>(valta9::InfoCard{}), m_prompts, printPrompts,
            parent));
        dialogs.push_back(std::make_unique<QMessageBox>(
            QMessageBox::Warning, QStringLiteral("Анализ РП"),
            QStringLiteral("Файл не удалось открыть: %1").arg(QString(300, QLatin1Char('x'))),
            QMessageBox::Ok, parent));
        for (const auto& dialog : dialogs) {
            dialog->setAttribute(Qt::WA_DeleteOnClose, false);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            QVERIFY2(misfit(*dialog).isEmpty(),
                     qPrintable(misfit(*dialog) + QLatin1Char(' ') +
                                QString::fromLatin1(dialog->metaObject()->className())));
            dialog->hide();
        }
    }

    // The archive window over the main window, on the screen, its buttons and status line in
    // sight, and ten cranes of its list at once on a 1280 x 1024 screen.
    void archiveWindowFitsWithTenCranesInSight() {
        m_window->showArchive();
        valta9::ArchiveWindow* archive = m_window->archiveWindow();
        QVERIFY(archive != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(archive));
        QTRY_VERIFY_WITH_TIMEOUT(!archive->waiting(), 10000);
        QVERIFY2(misfit(*archive).isEmpty(), qPrintable(misfit(*archive)));
        for (const char* name : {"Button_Open", "Button_Close", "Label_State"}) {
            QWidget* w = valta9::test::named<QWidget>(*archive, name);
            const QRect at(w->mapTo(archive, QPoint(0, 0)), w->size());
            QVERIFY2(archive->rect().contains(at), name);
        }
        if (isTallScreen()) {
            QTableView& cranes = archive->cranesView();
            const int rows =
                (cranes.viewport()->height()) / cranes.verticalHeader()->defaultSectionSize();
            QVERIFY2(rows >= 10, qPrintable(QStringLiteral("%1 rows").arg(rows)));
            auto* area = archive->findChild<QScrollArea*>();
            QVERIFY(inSight(cranes, *area));
        }
        archive->close();
    }
};

QTEST_MAIN(WindowGeometryTest)
#include "window_geometry_test.moc"
