// The window on a laptop while the organisation's PostgreSQL server is out of reach: every dump
// opened is recorded on the laptop at once and the status bar counts what waits; the archive
// window shows the laptop's archive meanwhile; once the server is back the readings reach it
// and the status bar says they are recorded. The server is a private one of this test, started
// and stopped by the same script as the archive tests' own.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/archive_service.h"
#include "app/archive_window.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "archive/archive_location.h"
#include "cli/run_cli.h"
#include "fake_prompts.h"
#include "sample_dump.h"
#include "window_helpers.h"

using valta9::ArchiveService;
using valta9::TForm_Main;
using valta9::test::FakePrompts;

class FieldWorkflowWindowTest : public QObject {
    Q_OBJECT

    // The server's folder: under /tmp itself, which the server's own user may enter, and short
    // enough for its socket's name.
    const QString m_server =
        QStringLiteral("/tmp/valta9-window-pg-%1").arg(QCoreApplication::applicationPid());
    QTemporaryDir m_dir;

    bool server(const char* action) const {
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        script.start(QStringLiteral("bash"), {QStringLiteral(VALTA9_POSTGRES_SERVER),
                                              QString::fromLatin1(action), m_server});
        return script.waitForFinished(180000) && script.exitStatus() == QProcess::NormalExit &&
               script.exitCode() == 0;
    }
    std::string serverUrl() const {
        return "postgresql://valta9@" +
               QString(m_server).replace(QLatin1Char('/'), QStringLiteral("%2F")).toStdString() +
               "/valta9?connect_timeout=3";
    }
    QString reading(int k) const {
        return valta9::test::writeFixture(m_dir, QStringLiteral("crane7-%1.drn").arg(k),
                                          valta9::sample::generateCraneReading(7, k).bytes);
    }
    // The file names of crane 7's readings in an archive, oldest first, as the command line
    // gives them.
    static QStringList readingsIn(const std::string& archive) {
        std::ostringstream out;
        std::ostringstream err;
        if (valta9::runCli({"archive", "history", "00010007", "--archive", archive, "--json"}, out,
                           err, {}) != 0) {
            return {QString::fromStdString("valta9-cli: " + err.str())};
        }
        QStringList names;
        for (const auto& r : nlohmann::json::parse(out.str())) {
            names
                << QFileInfo(QString::fromStdString(r["file_name"].get<std::string>())).fileName();
        }
        return names;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY2(server("start"), "the test's PostgreSQL server did not start");
    }
    void cleanupTestCase() { server("stop"); }

    void readingsWaitWhileTheServerIsDownAndGoOnceItIsBack() {
        FakePrompts prompts;
        valta9::Preferences preferences(m_dir.filePath(QStringLiteral("v.ini")));
        auto office = valta9::archive::parseArchiveLocation(serverUrl());
        QVERIFY(office.ok());
        valta9::archive::ArchiveLocation laptop;
        laptop.file = m_dir.filePath(QStringLiteral("laptop.sqlite")).toStdU16String();
        const std::string laptopFile =
            m_dir.filePath(QStringLiteral("laptop.sqlite")).toStdString();
        ArchiveService configured(*office);
        ArchiveService local(laptop);
        TForm_Main window(prompts, nullptr, nullptr, &preferences);
        // Sent every fifth of a second rather than every few minutes.
        window.setArchive(&configured, *office, &local, std::chrono::milliseconds(200));
        window.show();

        QVERIFY(server("stop"));
        for (int k = 0; k < 2; ++k) {
            QElapsedTimer clock;
            clock.start();
            QVERIFY(window.openFile(reading(k)));
            QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
            QTRY_COMPARE_WITH_TIMEOUT(window.archiveState(),
                                      k == 0 ? QStringLiteral("Архив: 1 чтение ждет отправки")
                                             : QStringLiteral("Архив: 2 чтения ждут отправки"),
                                      10000);
        }
        QCOMPARE(readingsIn(laptopFile),
                 (QStringList{QStringLiteral("crane7-0.drn"), QStringLiteral("crane7-1.drn")}));
        // Why they wait, in red, on a click; nothing in the way meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(!window.archiveStateDetails().isEmpty(), 10000);
        QVERIFY(prompts.shown.empty());
        emit valta9::test::named<QLabel>(window, "Label_Archive")
            ->linkActivated(QStringLiteral("details"));
        QCOMPARE(prompts.shown.size(), 1u);
        QVERIFY2(prompts.shown.front().second.contains(QStringLiteral("этого компьютера")),
                 qPrintable(prompts.shown.front().second));
        QCOMPARE(window.archiveState(), QStringLiteral("Архив: 2 чтения ждут отправки"));

        // The archive window stands in with this computer's archive, and says so.
        window.showArchive();
        valta9::ArchiveWindow* archiveWindow = window.archiveWindow();
        QVERIFY(archiveWindow != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(!archiveWindow->waiting(), 20000);
        QVERIFY(archiveWindow->showsStandIn());
        QVERIFY2(
            archiveWindow->stateText().contains(QStringLiteral("Показан архив этого компьютера")),
            qPrintable(archiveWindow->stateText()));
        QCOMPARE(archiveWindow->cranesView().model()->rowCount(), 1);

        // The server back (a new one, empty, at the same address): what waits goes on its own.
        QVERIFY(server("start"));
        QTRY_COMPARE_WITH_TIMEOUT(window.archiveState(), QStringLiteral("Архив: записано"), 60000);
        QCOMPARE(readingsIn(serverUrl()),
                 (QStringList{QStringLiteral("crane7-0.drn"), QStringLiteral("crane7-1.drn")}));
        QTRY_VERIFY_WITH_TIMEOUT(!archiveWindow->showsStandIn() && !archiveWindow->waiting(),
                                 20000);

        // With the server in reach a reading goes there at once.
        QVERIFY(window.openFile(reading(2)));
        QTRY_COMPARE_WITH_TIMEOUT(window.archiveState(), QStringLiteral("Архив: записано"), 20000);
        QCOMPARE(readingsIn(serverUrl()).size(), 3);
        QCOMPARE(prompts.shown.size(), 1u);
    }
};

QTEST_MAIN(FieldWorkflowWindowTest)
#include "field_workflow_window_test.moc"
