// The archive as the window uses it: every dump opened recorded in the background, the rate of
// use from the crane's earlier readings, the archive window's crane list, history, comparison
// and stored readings, an archive that cannot answer, the export and the archive's settings.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "analysis/calendar.h"
#include "app/archive_service.h"
#include "app/archive_window.h"
#include "app/comparison_dialog.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "app/visit_plan_panel.h"
#include "archive/archive_location.h"
#include "cli/run_cli.h"
#include "fake_print_prompts.h"
#include "fake_prompts.h"
#include "pdf_text.h"
#include "reports/print_form.h"
#include "sample_dump.h"
#include "window_helpers.h"
#include "xlsx_check.h"

using valta9::ArchiveService;
using valta9::ArchiveWindow;
using valta9::Preferences;
using valta9::TForm_Main;
using valta9::test::FakePrompts;

namespace {

valta9::archive::ArchiveLocation sqliteAt(const QString& path) {
    valta9::archive::ArchiveLocation at;
    at.file = path.toStdU16String();
    return at;
}

// A PostgreSQL address whose server takes every connection and never answers.
class SilentServer {
public:
    SilentServer() {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                m_held.emplace_back(s);
            }
        });
    }
    [[nodiscard]] valta9::archive::ArchiveLocation location(int connectTimeout) const {
        auto location = valta9::archive::parseArchiveLocation(
            QStringLiteral("postgresql://valta9@127.0.0.1:%1/valta9?connect_timeout=%2")
                .arg(m_server.serverPort())
                .arg(connectTimeout)
                .toStdString());
        if (!location.ok()) {
            qFatal("%s", location.problem().message().c_str());
        }
        return *location;
    }
    // Whether a connection has come in.
    [[nodiscard]] bool reached() const { return !m_held.empty(); }
    void dropConnections() { m_held.clear(); }

private:
    QTcpServer m_server;
    std::vector<std::unique_ptr<QTcpSocket>> m_held;
};

} // namespace

class ArchiveWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePrompts> m_prompts;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<ArchiveService> m_archive;
    std::unique_ptr<ArchiveService> m_local;
    std::unique_ptr<TForm_Main> m_window;

    QString archiveFile() const { return m_dir->filePath(QStringLiteral("archive.sqlite")); }
    QString reading(int k) const {
        return valta9::test::writeFixture(*m_dir, QStringLiteral("crane7-%1.drn").arg(k),
                                          valta9::sample::generateCraneReading(7, k).bytes);
    }
    QString text(const char* name) const {
        return valta9::test::named<QLabel>(*m_window, name)->text();
    }
    // Runs the command line on the same archive and reads the JSON it prints.
    nlohmann::json cli(std::vector<std::string> args) const {
        args.insert(args.end(), {"--archive", archiveFile().toStdString(), "--json"});
        std::ostringstream out;
        std::ostringstream err;
        if (valta9::runCli(args, out, err, {}) != 0) {
            qFatal("valta9-cli: %s", err.str().c_str());
        }
        return nlohmann::json::parse(out.str());
    }
    ArchiveWindow* archiveWindow() {
        m_window->showArchive();
        ArchiveWindow* window = m_window->archiveWindow();
        if (window != nullptr) {
            settle(*window);
        }
        return window;
    }
    static void settle(const ArchiveWindow& window) {
        QTRY_VERIFY_WITH_TIMEOUT(!window.waiting(), 10000);
    }
    // With `local`, dumps go into an archive of this computer's first and are sent on.
    void makeWindow(const valta9::archive::ArchiveLocation& location, bool local = false) {
        m_archive = std::make_unique<ArchiveService>(location);
        if (local) {
            m_local = std::make_unique<ArchiveService>(
                sqliteAt(m_dir->filePath(QStringLiteral("local.sqlite"))));
        }
        m_window = std::make_unique<TForm_Main>(*m_prompts, nullptr, nullptr, m_preferences.get());
        m_window->setArchive(m_archive.get(), location, m_local.get());
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_prompts = std::make_unique<FakePrompts>();
        m_preferences = std::make_unique<Preferences>(m_dir->filePath(QStringLiteral("v.ini")));
        makeWindow(sqliteAt(archiveFile()));
    }
    void cleanup() {
        m_window.reset();
        m_local.reset();
        m_archive.reset();
        m_preferences.reset();
        m_prompts.reset();
        m_dir.reset();
    }

    // Three dumps of one crane read months apart, opened one after the other on an archive that
    // needed no set-up: the share, the rate from the archive, the projected date as the command
    // line gives them, and what changed between the first and the last reading.
    void threeReadingsOfACraneGiveTheRateAndWhatChanged() {
        for (int k = 0; k < 3; ++k) {
            QVERIFY(m_window->openFile(reading(k)));
            QTRY_COMPARE(m_window->archiveState(), QStringLiteral("Архив: записано"));
        }
        QTRY_VERIFY(text("Label_ResRate").endsWith(QStringLiteral("(по архиву чтений)")));

        const auto assessed = cli({"assess", reading(2).toStdString()});
        QCOMPARE(assessed["rate_basis"].get<std::string>(), std::string("archive"));
        const auto projected = valta9::parseIsoDate(assessed["projected_end"].get<std::string>());
        QVERIFY(projected);
        QCOMPARE(text("Label_ResEnd"), QString::fromStdString(valta9::russianDate(*projected)));
        const double used = assessed["winches"][0]["used_percent"];
        QCOMPARE(
            text("Label_ResUsed1"),
            QString::number(std::floor(used * 100) / 100, 'f', 2)
                    .replace(QLatin1Char('.'), QString::fromStdString(m_window->decimalPoint())) +
                QStringLiteral(" %"));

        // The same file again, under another name: stored once.
        QFile::copy(reading(0), m_dir->filePath(QStringLiteral("copy.drn")));
        QVERIFY(m_window->openFile(m_dir->filePath(QStringLiteral("copy.drn"))));
        QTRY_COMPARE(m_window->archiveState(), QStringLiteral("Архив: уже в архиве"));

        ArchiveWindow* window = archiveWindow();
        QVERIFY(window != nullptr);
        QCOMPARE(window->cranesView().model()->rowCount(), 1);
        window->cranesView().selectRow(0);
        settle(*window);
        QTableView& readings = window->readingsView();
        QCOMPARE(readings.model()->rowCount(), 3);

        readings.clearSelection();
        readings.selectionModel()->select(readings.model()->index(2, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        readings.selectionModel()->select(readings.model()->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QString compared;
        m_prompts->onModal = [&compared](QDialog& dialog) {
            if (auto* c = qobject_cast<valta9::ComparisonDialog*>(&dialog)) {
                compared = c->text();
            }
        };
        valta9::test::named<QPushButton>(*window, "Button_Compare")->click();
        settle(*window);
        QVERIFY2(!window->stateText().endsWith(QStringLiteral("...")),
                 qPrintable(window->stateText())); // it no longer says it compares
        const auto fromCli =
            cli({"archive", "compare", reading(2).toStdString(), reading(0).toStdString()});
        QVERIFY2(
            compared.contains(QRegularExpression(
                QStringLiteral("Дней между чтениями\\s+%1\\b").arg(fromCli["days"].get<int>()))),
            qPrintable(compared));
        QVERIFY(compared.contains(QStringLiteral("Перегрузки после предыдущего чтения: %1")
                                      .arg(fromCli["new_overloads"].size())));

        // A fleet query no crane meets, then the whole list again.
        valta9::test::named<QSpinBox>(*window, "SE_Used")->setValue(1000);
        valta9::test::named<QPushButton>(*window, "Button_Query")->click();
        settle(*window);
        QCOMPARE(window->cranesView().model()->rowCount(), 0);
        valta9::test::named<QPushButton>(*window, "Button_All")->click();
        settle(*window);
        QCOMPARE(window->cranesView().model()->rowCount(), 1);

        // The list as a workbook and as CSV, which a spreadsheet reader must find the same.
        const std::string cranes = m_dir->filePath(QStringLiteral("краны")).toStdString();
        m_prompts->tableAnswers = {QString::fromStdString(cranes + ".xlsx"),
                                   QString::fromStdString(cranes + ".csv")};
        valta9::test::named<QPushButton>(*window, "Button_Export")->click();
        valta9::test::named<QPushButton>(*window, "Button_Export")->click();
        const std::string differs = valta9::test::xlsxDiffersFromCsv(
            cranes + ".xlsx", cranes + ".csv", m_window->decimalPoint());
        QVERIFY2(differs.empty(), differs.c_str());
    }

    // Each reading tells who added it, when, on which computer, from which file and with which
    // version of the program, as the command line does.
    void readingsTellWhoAddedThemAndFromWhere() {
        QVERIFY(m_window->openFile(reading(0)));
        QTRY_COMPARE(m_window->archiveState(), QStringLiteral("Архив: записано"));
        ArchiveWindow* window = archiveWindow();
        window->cranesView().selectRow(0);
        settle(*window);
        const QAbstractItemModel& model = *window->readingsView().model();
        QCOMPARE(model.rowCount(), 1);
        const auto cell = [&model](const char* caption) {
            for (int c = 0; c < model.columnCount(); ++c) {
                if (model.headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(caption)) {
                    return model.index(0, c).data().toString();
                }
            }
            return QStringLiteral("no column %1").arg(QString::fromUtf8(caption));
        };
        const auto stored = cli({"archive", "history", "00010007"})[0];
        const auto text = [&stored](const char* key) {
            return QString::fromStdString(stored[key].get<std::string>());
        };
        QCOMPARE(cell("Добавил"), text("added_by"));
        QCOMPARE(cell("Компьютер"), text("host"));
        QCOMPARE(cell("Файл"), text("file_name"));
        QVERIFY(cell("Файл").endsWith(QStringLiteral("crane7-0.drn")));
        QCOMPARE(cell("Версия программы"), text("program_version"));
        // "2026-12-13T07:22:11+03:00" reads "13.12.2026 07:22:11 +03:00".
        const QString at = text("added_at");
        QCOMPARE(cell("Добавлено в архив"),
                 QStringLiteral("%1.%2.%3 %4 %5")
                     .arg(at.mid(8, 2), at.mid(5, 2), at.left(4), at.mid(11, 8), at.mid(19)));
    }

    // The plan of visits on a day of its own: the cranes due by the horizon chosen, by the day
    // they are due, whatever the fleet query shows; printed and exported as shown.
    void planOfVisitsListsTheCranesDueAndPrintsAndExports() {
        std::vector<std::string> add{"archive", "add"};
        const std::pair<std::uint32_t, int> readings[] = {{7, 0}, {7, 1}, {8, 4}, {8, 6}, {9, 2}};
        for (const auto& [crane, k] : readings) {
            add.push_back(
                valta9::test::writeFixture(*m_dir, QStringLiteral("c%1-%2.drn").arg(crane).arg(k),
                                           valta9::sample::generateCraneReading(crane, k).bytes)
                    .toStdString());
        }
        cli(add);
        // Their latest readings as the command line dates them: crane 8's under a year old.
        std::map<std::string, std::string> latest;
        for (const auto& c : cli({"archive", "cranes"})) {
            latest[c["crane_number"]] = c["last_as_of"];
        }
        QCOMPARE(latest.size(), 3u);
        const valta9::Date today = *valta9::parseIsoDate("2026-12-13");
        for (const auto& [crane, asOf] : latest) {
            const bool recent = crane == "00010008";
            QVERIFY2((*valta9::parseIsoDate(asOf) + std::chrono::days(365) > today) == recent,
                     asOf.c_str());
        }

        valta9::test::FakePrintPrompts printPrompts;
        valta9::ArchiveWindowSetup setup{
            *m_archive,
            *m_prompts,
            printPrompts,
            *m_preferences,
            m_window->decimalPoint(),
            [](const std::vector<std::uint8_t>&, const QString&) { return false; }};
        setup.today = [today] { return today; };
        ArchiveWindow window(std::move(setup));
        window.refresh();
        settle(window);
        // A fleet query that no crane meets leaves the plan whole.
        valta9::test::named<QSpinBox>(window, "SE_Used")->setValue(1000);
        valta9::test::named<QPushButton>(window, "Button_Query")->click();
        settle(window);
        QCOMPARE(window.cranesView().model()->rowCount(), 0);

        valta9::test::named<QTabWidget>(window, "Tabs_Archive")->setCurrentIndex(1);
        QVERIFY(valta9::test::named<QPushButton>(window, "Button_Open")->isHidden());
        auto* horizon = valta9::test::named<QSpinBox>(window, "SE_Horizon");
        const QAbstractItemModel& plan = *window.planPanel().planView().model();
        const auto rows = [&plan] {
            QStringList out;
            for (int r = 0; r < plan.rowCount(); ++r) {
                out << plan.index(r, 1).data().toString() + QLatin1Char(' ') +
                           plan.index(r, 0).data().toString();
            }
            return out;
        };
        const auto due = [&latest](const char* crane) {
            // A year after the latest reading, restated.
            const std::string& iso = latest.at(crane);
            return QStringLiteral("%1 %2.%3.%4")
                .arg(QString::fromLatin1(crane), QString::fromStdString(iso.substr(8, 2)),
                     QString::fromStdString(iso.substr(5, 2)))
                .arg(std::stoi(iso.substr(0, 4)) + 1);
        };
        horizon->setValue(0);
        QCOMPARE(rows(), (QStringList{due("00010007"), due("00010009")}));
        horizon->setValue(12);
        QCOMPARE(rows(), (QStringList{due("00010007"), due("00010009"), due("00010008")}));
        QCOMPARE(valta9::test::named<QLabel>(window, "Label_PlanCount")->text(),
                 QStringLiteral("Кранов в плане: 3 из 3"));

        valta9::test::named<QPushButton>(window, "Button_PrintPlan")->click();
        auto* preview = window.findChild<valta9::TForm_Print*>();
        QVERIFY(preview != nullptr);
        printPrompts.pdfFile = m_dir->filePath(QStringLiteral("план.pdf"));
        preview->savePdfAction()->trigger();
        QCOMPARE(printPrompts.proposedNames, QStringList{QStringLiteral("План обследований.pdf")});
        const QStringList printed =
            valta9::test::pageLines(valta9::test::pdfPages(printPrompts.pdfFile).value(0));
        QVERIFY2(printed.contains(QStringLiteral("на 13.12.2026, прогноз на 12 мес. (до "
                                                 "13.12.2027)")),
                 qPrintable(printed.join(QLatin1Char('\n'))));
        QStringList printedCranes;
        for (const QString& line : printed) {
            if (line.contains(QStringLiteral(" 0200000"))) {
                printedCranes << line.section(QLatin1Char(' '), 1, 1) + QLatin1Char(' ') +
                                     line.section(QLatin1Char(' '), 0, 0);
            }
        }
        QCOMPARE(printedCranes, rows());
        QVERIFY(printed.contains(QStringLiteral("Кранов в плане: 3 из 3")));
        preview->close();

        const std::string file = m_dir->filePath(QStringLiteral("план")).toStdString();
        m_prompts->tableAnswers = {QString::fromStdString(file + ".xlsx"),
                                   QString::fromStdString(file + ".csv")};
        valta9::test::named<QPushButton>(window, "Button_ExportPlan")->click();
        valta9::test::named<QPushButton>(window, "Button_ExportPlan")->click();
        const std::string differs = valta9::test::xlsxDiffersFromCsv(file + ".xlsx", file + ".csv",
                                                                     m_window->decimalPoint());
        QVERIFY2(differs.empty(), differs.c_str());
        QFile csv(QString::fromStdString(file + ".csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0), QStringLiteral("Срок;Кран мостовой №;ВАЛТА-9М №;Последнее "
                                                "чтение;Выработано ресурса, %;Основание"));
        QVERIFY2(lines.value(1).contains(QStringLiteral("00010007")), qPrintable(lines.value(1)));
        QVERIFY2(lines.value(3).contains(QStringLiteral("00010008")), qPrintable(lines.value(3)));
        QVERIFY(m_prompts->shown.empty());
    }

    // A dump a reading has just saved is recorded even when the engineer does not open it.
    void aSavedReadingIsRecordedUnopened() {
        m_window->offerToOpen(reading(1));
        QCOMPARE(m_prompts->shown.size(), 1u); // "Открыть его?" answered "Нет"
        QTRY_COMPARE(m_window->archiveState(), QStringLiteral("Архив: записано"));
        QVERIFY(!m_window->image().loaded);
        const auto cranes = cli({"archive", "cranes"});
        QCOMPARE(cranes.size(), 1u);
        QCOMPARE(cranes[0]["readings"].get<int>(), 1);
    }

    // A reading whose file is gone opens from the archive as the file did, and is not recorded
    // again.
    void aStoredReadingOpensAsItsFileDid() {
        const QString file = reading(1);
        QVERIFY(m_window->openFile(file));
        QTRY_COMPARE(m_window->archiveState(), QStringLiteral("Архив: записано"));
        const QString craneNumber = valta9::test::named<QLineEdit>(*m_window, "Edit_NKr")->text();
        const QString used = text("Label_ResUsed1");
        m_window->ClearAll();
        QCOMPARE(m_window->archiveState(), QString()); // it told of the dump no longer shown
        QVERIFY(QFile::remove(file));

        ArchiveWindow* window = archiveWindow();
        window->cranesView().selectRow(0);
        settle(*window);
        QCOMPARE(window->readingsView().selectionModel()->selectedRows().size(), 1);
        valta9::test::named<QPushButton>(*window, "Button_Open")->click();
        settle(*window);
        QTRY_VERIFY(m_window->image().loaded);
        QCOMPARE(valta9::test::named<QLineEdit>(*m_window, "Edit_NKr")->text(), craneNumber);
        QCOMPARE(text("Label_ResUsed1"), used);
        QVERIFY(m_window->windowTitle().startsWith(QStringLiteral("Архив, чтение 1")));
        QCOMPARE(m_window->archiveState(), QString()); // taken from the archive, not recorded
        QVERIFY(m_prompts->shown.empty());
    }

    // A server that takes the connection and never answers: the dump opens at once, the window
    // goes on, and once the archive gives up the status bar says the reading was not recorded.
    void anArchiveThatNeverAnswersDoesNotHoldTheWindow() {
        SilentServer silent;
        m_window.reset();
        makeWindow(silent.location(2));

        QElapsedTimer clock;
        clock.start();
        QVERIFY(m_window->openFile(reading(0)));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(m_window->archiveState(), QStringLiteral("Архив: запись..."));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->archiveState(), QStringLiteral("Архив: не записано"),
                                  15000);
        QVERIFY(m_window->image().loaded);
        QVERIFY(m_prompts->shown.empty()); // told in the status bar, not in the way

        // The whole message on a click.
        auto* label = valta9::test::named<QLabel>(*m_window, "Label_Archive");
        emit label->linkActivated(QStringLiteral("details"));
        QCOMPARE(m_prompts->shown.size(), 1u);
        QVERIFY2(
            m_prompts->shown.front().second.endsWith(QStringLiteral("Чтение не записано в архив.")),
            qPrintable(m_prompts->shown.front().second));
    }

    // Closing the window while the archive is still connecting to a server that never answers:
    // the window and its archives are gone within a second, the connection left to end alone.
    void theWindowClosesWithinASecondWhateverTheArchiveDoes_data() {
        QTest::addColumn<bool>("local");
        QTest::newRow("recording there") << false;
        QTest::newRow("sending there from this computer's archive") << true;
    }
    void theWindowClosesWithinASecondWhateverTheArchiveDoes() {
        QFETCH(bool, local);
        SilentServer silent;
        m_window.reset();
        makeWindow(silent.location(10), local);
        QVERIFY(m_window->openFile(reading(0)));
        QTRY_VERIFY(silent.reached()); // the archive's thread is connecting now
        if (local) {
            QTRY_COMPARE(m_window->archiveState(), QStringLiteral("Архив: 1 чтение ждет отправки"));
        }
        QElapsedTimer clock;
        clock.start();
        m_window->close();
        m_window.reset();
        m_local.reset();
        m_archive.reset();
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(ArchiveService::abandonedWork());
        silent.dropConnections(); // the connection left behind ends soon after
        QVERIFY(ArchiveService::waitForAbandoned(std::chrono::seconds(15)));
    }

    // Frames and overloads to XLSX and CSV, not before a dump is open, never over the dump.
    void theDumpsRecordsExportFromTheWindow() {
        auto* frames = valta9::test::named<QAction>(*m_window, "M_ExportFrames");
        auto* overloads = valta9::test::named<QAction>(*m_window, "M_ExportOverloads");
        QVERIFY(!frames->isEnabled() && !overloads->isEnabled());
        const QString dump = reading(2);
        QVERIFY(m_window->openFile(dump));
        QVERIFY(frames->isEnabled() && overloads->isEnabled());

        // Each table as a workbook and as CSV, which a spreadsheet reader must find the same.
        const auto file = [this](const char* name) {
            return m_dir->filePath(QString::fromUtf8(name));
        };
        m_prompts->tableAnswers = {file("кадры.xlsx"), file("кадры.csv"), file("перегрузки.xlsx"),
                                   file("перегрузки.csv"), dump};
        frames->trigger();
        frames->trigger();
        overloads->trigger();
        overloads->trigger();
        QCOMPARE(m_prompts->proposals.front(), QStringLiteral("crane7-2-кадры.xlsx"));
        QFile table(file("перегрузки.csv"));
        QVERIFY(table.open(QIODevice::ReadOnly));
        QVERIFY(table.readLine().startsWith("\xEF\xBB\xBFНомер записи;Дата перегрузки;"));
        for (const char* name : {"кадры", "перегрузки"}) {
            const std::string differs = valta9::test::xlsxDiffersFromCsv(
                file(name).toStdString() + ".xlsx", file(name).toStdString() + ".csv",
                m_window->decimalPoint());
            QVERIFY2(differs.empty(), differs.c_str());
        }

        const QByteArray before = [&dump] {
            QFile f(dump);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        frames->trigger();
        QCOMPARE(m_prompts->shown.size(), 1u);
        QCOMPARE(m_prompts->shown.front().first, FakePrompts::Kind::Error);
        QFile again(dump);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), before);
    }

    // A URL with a password is refused in the dialog and never reaches the settings; a file is
    // taken, and the next recording goes there.
    void archiveSettingsNeverKeepAPassword() {
        const QString other = m_dir->filePath(QStringLiteral("other.sqlite"));
        int round = 0;
        m_prompts->onModal = [&](QDialog& dialog) {
            auto* given = valta9::test::named<QRadioButton>(dialog, "RB_Given");
            auto* edit = valta9::test::named<QLineEdit>(dialog, "Edit_Archive");
            auto* problem = valta9::test::named<QLabel>(dialog, "Label_Problem");
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            given->setChecked(true);
            edit->setText(QStringLiteral("postgresql://valta9:secret@db.example.org/valta9"));
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QVERIFY(!problem->isHidden());
            QVERIFY(problem->text().contains(QStringLiteral("парол")));
            // The refusal takes a room of its own: the dialog grows rather than squeeze it and
            // the help text above it into fewer lines than they need.
            QApplication::processEvents();
            for (const char* wrapped : {"Label_Note", "Label_Problem"}) {
                auto* label = valta9::test::named<QLabel>(dialog, wrapped);
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), wrapped);
            }
            edit->setText(other);
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            ++round;
        };
        valta9::test::named<QAction>(*m_window, "Menu_ArchiveSettings")->trigger();
        QCOMPARE(round, 1);
        QCOMPARE(m_preferences->archiveLocation(), other);

        QVERIFY(m_window->openFile(reading(0)));
        QTRY_COMPARE(m_window->archiveState(), QStringLiteral("Архив: записано"));
        QVERIFY(QFile::exists(other));
        QVERIFY(!QFile::exists(archiveFile()));
        const QSettings kept(m_dir->filePath(QStringLiteral("v.ini")), QSettings::IniFormat);
        for (const QString& key : kept.allKeys()) {
            QVERIFY(!kept.value(key).toString().contains(QStringLiteral("secret")));
        }
    }
};

QTEST_MAIN(ArchiveWindowTest)
#include "archive_window_test.moc"
