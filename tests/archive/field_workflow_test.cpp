// From the crane site to the office: a laptop's archive pushed to the organisation's server and
// the organisation's readings pulled to a laptop, with the server stopping, a push killed, and
// two laptops pushing the same readings at once.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <csignal>
#include <nlohmann/json.hpp>

#include "archive/sync.h"
#include "archive_fixture.h"
#include "sample_dump.h"

namespace valta9::test {
namespace {

// The organisation's archive on the real server; laptops' archives are SQLite files beside it.
class FieldWorkflow : public ArchiveFixture {
protected:
    // A laptop's archive holding readings 0 to count - 1 of each crane given.
    std::string laptop(const std::string& name, std::vector<std::uint32_t> cranes, int count) {
        // One "archive add" run stores count readings of each crane, every dump first written
        // under a unique name; laptop("laptop", {7, 8}, 3) stores six.
        const std::string at = (folder() / (name + ".sqlite")).string();
        std::vector<std::string> add{"archive", "add"};
        for (std::uint32_t crane : cranes) {
            for (int k = 0; k < count; ++k) {
                add.push_back(
                    writeFile(name + "-" + std::to_string(crane) + "-" + std::to_string(k) + ".drn",
                              sample::generateCraneReading(crane, k).bytes)
                        .string());
            }
        }
        add.insert(add.end(), {"--archive", at});
        const CliRun r = cli(add, 120000);
        EXPECT_EQ(r.code, 0) << r.err;
        return at;
    }

    // The table name is put into the text, since an identifier cannot be a bound value.
    [[nodiscard]] int count(const char* table) const {
        return rawQuery(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
            .toInt();
    }
};

// The office holds crane 7's reading 0; the laptop holds readings 0–2 of cranes 7 and 8, six in
// all; the push sends 5, finds 1 already there, and leaves 6 on the server.
TEST_P(FieldWorkflow, PushSendsWhatTheOfficeLacksWithItsProvenanceAndAgainNothing) {
    {
        auto office = openArchive(); // the organisation's archive, with one reading already
        ASSERT_TRUE(office);
        take(office->add(sample::generateCraneReading(7, 0).bytes, "office.drn"));
    }
    const std::string local = laptop("laptop", {7, 8}, 3);
    const CliRun first =
        cli({"archive", "push", "--to", locationText(), "--archive", local, "--json"});
    EXPECT_EQ(first.code, 0) << first.err;
    const auto j = nlohmann::json::parse(first.out);
    EXPECT_EQ(j["sent"], 5);
    EXPECT_EQ(j["already"], 1) << "crane 7's first reading was there";
    EXPECT_EQ(count("readings"), 6);

    const CliRun again =
        cli({"archive", "push", "--to", locationText(), "--archive", local, "--json"});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(nlohmann::json::parse(again.out)["sent"], 0);
    EXPECT_EQ(nlohmann::json::parse(again.out)["already"], 0) << "not even asked about again";

    // The provenance is the laptop's, unchanged.
    const auto mine = nlohmann::json::parse(
        cli({"archive", "history", "00010008", "--archive", local, "--json"}).out);
    const auto theirs = nlohmann::json::parse(
        cli({"archive", "history", "00010008", "--archive", locationText(), "--json"}).out);
    ASSERT_EQ(mine.size(), 3u);
    ASSERT_EQ(theirs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        for (const char* key : {"added_at", "added_by", "host", "file_name", "program_version",
                                "sha256", "image_sha256"}) {
            EXPECT_EQ(theirs[i][key], mine[i][key]) << key;
        }
    }
    // "1.0" differs from the fixture stamp's "9.9", which shows these readings are the ones stored
    // by the command-line run on the laptop.
    EXPECT_EQ(theirs[0]["program_version"], "1.0");
    EXPECT_NE(theirs[0]["added_at"].get<std::string>().find('T'), std::string::npos);
}

TEST_P(FieldWorkflow, PullTakesTheOrganisationsReadingsOfACraneBeforeATrip) {
    {
        auto office = openArchive();
        ASSERT_TRUE(office);
        // The roles script, run as the owner, sets up the "viewer" login used by the pull below.
        QFile roles(QStringLiteral(VALTA9_ROLES_SQL));
        ASSERT_TRUE(roles.open(QIODevice::ReadOnly));
        ownerExec(QString::fromUtf8(roles.readAll()));
        for (std::uint32_t crane : {7u, 8u}) {
            for (int k = 0; k < 3; ++k) {
                take(office->add(sample::generateCraneReading(crane, k).bytes,
                                 "office-" + std::to_string(crane) + "-" + std::to_string(k)));
            }
        }
    }
    const std::string local = (folder() / "trip.sqlite").string();
    const CliRun pulled = cli({"archive", "pull", "--from", locationText("viewer"), "--crane",
                               "00010007", "--archive", local, "--json"});
    // A viewer's login is enough to pull.
    EXPECT_EQ(pulled.code, 0) << pulled.err;
    EXPECT_EQ(nlohmann::json::parse(pulled.out)["sent"], 3);
    const auto history = nlohmann::json::parse(
        cli({"archive", "history", "00010007", "--archive", local, "--json"}).out);
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0]["file_name"], "office-7-0");
    // "engineer" is the fixture stamp's user, given when the office stored the reading.
    EXPECT_EQ(history[0]["added_by"], "engineer") << "who stored it first, not who pulled it";
    EXPECT_EQ(
        nlohmann::json::parse(cli({"archive", "cranes", "--archive", local, "--json"}).out).size(),
        1u)
        << "crane 8 was not asked for";
    // On site, the assessment uses the crane's history.
    const auto dump = writeFile("site.drn", sample::generateCraneReading(7, 3).bytes);
    const auto assessed =
        nlohmann::json::parse(cli({"assess", dump.string(), "--archive", local, "--json"}).out);
    EXPECT_EQ(assessed["rate_basis"], "archive");
}

// The server goes away in the middle of a push, and a push is killed: both archives stay whole,
// and the next push completes.
TEST_P(FieldWorkflow, APushCutShortLeavesBothWholeAndTheNextCompletes) {
    {
        auto office = openArchive();
        ASSERT_TRUE(office);
    }
    // Four cranes of 40 readings each make the 160 expected below.
    const std::string local = laptop("cut", {20, 21, 22, 23}, 40);
    // Another session holds crane 23's summary row: the push stops there until it is cut.
    for (const bool kill : {false, true}) {
        {
            const auto holder =
                holdCraneRow(QStringLiteral("push-holder"), QStringLiteral("00010023"),
                             QStringLiteral("02000023"));
            QProcess push;
            push.start(QStringLiteral(VALTA9_CLI_PATH),
                       {QStringLiteral("archive"), QStringLiteral("push"), QStringLiteral("--to"),
                        QString::fromStdString(locationText("valta9", "lock_timeout=120")),
                        QStringLiteral("--archive"), QString::fromStdString(local)});
            QByteArray err;
            // Acting only once a lock wait is seen makes sure the push is cut mid-way, not before
            // it starts or after it ends.
            ASSERT_TRUE(waitForALockWait(push, err)) << err.toStdString();
            if (kill) {
                ASSERT_GT(push.processId(), 0);
                ::kill(static_cast<pid_t>(push.processId()), SIGKILL);
            } else {
                cutConnections();
            }
            ASSERT_TRUE(push.waitForFinished(60000));
            if (!kill) {
                EXPECT_EQ(push.exitStatus(), QProcess::NormalExit);
                // A lost server connection gives exit code 2 and a message about it on stderr; the
                // text read while polling is joined with the rest.
                EXPECT_EQ(push.exitCode(), 2) << err.toStdString();
                const std::string text = (err + push.readAllStandardError()).toStdString();
                EXPECT_NE(text.find("соединение с сервером прервано"), std::string::npos) << text;
            }
        }
        // The holder has ended with its scope, so its uncommitted row is gone; equal counts show
        // that no reading was stored without its dump.
        EXPECT_EQ(count("readings"), count("dumps")) << "no reading without its file";
        EXPECT_LT(count("readings"), 160) << "cut short";
    }
    // The third push completes: 160 readings and dumps, and the crane summaries' reading counts
    // also add up to 160; one more push adds nothing.
    const CliRun rest = cli({"archive", "push", "--to", locationText(), "--archive", local});
    EXPECT_EQ(rest.code, 0) << rest.err;
    EXPECT_EQ(count("readings"), 160);
    EXPECT_EQ(count("dumps"), 160);
    EXPECT_EQ(rawQuery(QStringLiteral("SELECT SUM(readings) FROM crane_summaries")).toInt(), 160);
    EXPECT_EQ(cli({"archive", "push", "--to", locationText(), "--archive", local}).code, 0);
    EXPECT_EQ(count("readings"), 160);
}

TEST_P(FieldWorkflow, TwoLaptopsPushingTheSameReadingsAtOnceStoreEachOnce) {
    {
        auto office = openArchive();
        ASSERT_TRUE(office);
    }
    // The same cranes read by two engineers: most images on both laptops.
    const std::string a = laptop("a", {30, 31, 32}, 30);
    const std::string b = laptop("b", {31, 32, 33}, 30);
    // Both pushes are started before either is waited on, so they run at the same time.
    std::vector<std::unique_ptr<QProcess>> pushes;
    for (const std::string& local : {a, b}) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(VALTA9_CLI_PATH),
                 {QStringLiteral("archive"), QStringLiteral("push"), QStringLiteral("--to"),
                  QString::fromStdString(locationText()), QStringLiteral("--archive"),
                  QString::fromStdString(local), QStringLiteral("--json")});
        pushes.push_back(std::move(p));
    }
    int sent = 0;
    for (auto& p : pushes) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        sent += nlohmann::json::parse(p->readAllStandardOutput().toStdString())["sent"].get<int>();
    }
    // A total of 120, not 180, shows that each shared reading was sent by only one of the two
    // laptops.
    EXPECT_EQ(sent, 120) << "each image sent once";
    EXPECT_EQ(count("readings"), 120);
    EXPECT_EQ(count("dumps"), 120);
}

// Only PostgreSQL is run, since the office archive is a server.
INSTANTIATE_TEST_SUITE_P(Engines, FieldWorkflow, ::testing::Values(Engine::Postgres), engineName);

} // namespace
} // namespace valta9::test
