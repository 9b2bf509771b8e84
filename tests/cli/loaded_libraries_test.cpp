// What the real valta9-cli loads for each command, as the dynamic loader tells it: the commands
// that print no report must start without the GUI libraries, whose loading used to be most of
// their time, and still do their work; "show", "views" and "select" without Qt at all, where
// the user's locale is one Qt knew when the tool was built; "report" must find its module.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>

#include "sample_dump.h"

namespace valta9 {
namespace {

// The GUI libraries: Qt's widgets, painting, charts and printing, OpenGL and the X connection.
const QRegularExpression kGuiLibrary(QStringLiteral(
    R"((^|/)lib(Qt6(Widgets|Gui|Charts|PrintSupport|OpenGL\w*|XcbQpa)|xcb[\w-]*|GL\w*|EGL)\.so)"));

struct LoadRun {
    int exitCode = -1;
    QStringList loaded; // every library the loader mapped, by its name or path
    QString err;
};

// Runs the tool with LD_DEBUG=files in `dir`, with the user's data folder there too, so that no
// archive of the machine's user takes part.
LoadRun runTool(const QString& dir, const QStringList& args, const char* locale) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    env.insert(QStringLiteral("HOME"), dir);
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir + QStringLiteral("/data"));
    env.remove(QStringLiteral("VALTA9_ARCHIVE"));
    env.insert(QStringLiteral("LC_ALL"), QString::fromUtf8(locale));
    tool.setProcessEnvironment(env);
    tool.setWorkingDirectory(dir);
    tool.start(QStringLiteral(VALTA9_CLI_PATH), args);
    LoadRun run;
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished();
        return run;
    }
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.err = QString::fromUtf8(tool.readAllStandardError());
    // "file=libQt6Core.so.6 [0];  generating link map" for each library linked in or opened.
    static const QRegularExpression init(
        QStringLiteral(R"(file=(\S+) \[\d+\];\s+generating link map)"));
    for (const auto& match : init.globalMatch(run.err)) {
        run.loaded << match.captured(1);
    }
    return run;
}

struct Row {
    const char* name;
    QStringList args;
    int exitCode;
    bool gui;            // the GUI libraries are loaded
    bool qt;             // Qt's core library is loaded
    const char* library; // one further library that must be loaded, or null
    const char* written; // a file the command must write, or null
    const char* locale = "ru_RU.UTF-8";
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class LoadedLibraries : public ::testing::TestWithParam<Row> {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(s_dir.isValid());
        ASSERT_TRUE(
            sample::writeFile(std::filesystem::path(s_dir.filePath("sample.drn").toStdString()),
                              sample::generateSampleDump(4301).bytes));
    }
    static inline QTemporaryDir s_dir;
};

TEST_P(LoadedLibraries, OnlyWhatTheCommandUses) {
    const Row& row = GetParam();
    const LoadRun run = runTool(s_dir.path(), row.args, row.locale);
    ASSERT_FALSE(run.loaded.isEmpty()) << "the loader told nothing: " << run.err.toStdString();
    EXPECT_EQ(run.exitCode, row.exitCode) << run.err.right(2000).toStdString();
    const QStringList gui = run.loaded.filter(kGuiLibrary);
    if (row.gui) {
        EXPECT_FALSE(gui.filter(QStringLiteral("libQt6Widgets")).isEmpty());
    } else {
        EXPECT_TRUE(gui.isEmpty()) << gui.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(!run.loaded.filter(QStringLiteral("libQt6Core")).isEmpty(), row.qt);
    if (row.library != nullptr) {
        EXPECT_FALSE(run.loaded.filter(QString::fromUtf8(row.library)).isEmpty())
            << run.loaded.join(QLatin1Char('\n')).toStdString();
    }
    if (row.written != nullptr) {
        EXPECT_GT(QFileInfo(s_dir.filePath(QString::fromUtf8(row.written))).size(), 0);
    }
}

// A program copied without its modules: the commands it runs itself still work, and the others
// say which module is missing instead of failing in the dark.
TEST(MissingModule, TheCommandsThatNeedItSaySo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("valta9-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VALTA9_CLI_PATH), program));
    ASSERT_TRUE(sample::writeFile(std::filesystem::path(dir.filePath("sample.drn").toStdString()),
                                  sample::generateSampleDump(4301).bytes));
    const struct {
        QStringList args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"show", "sample.drn"}, 0, ""},
        {{"assess", "sample.drn"}, 2, "valta9-cli: нет модуля valta9-commands"},
    };
    for (const auto& c : cases) {
        QProcess tool;
        tool.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        tool.setProcessEnvironment(env);
        tool.start(program, c.args);
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(
            QString::fromUtf8(tool.readAllStandardError()).contains(QString::fromUtf8(c.says)))
            << c.args.join(' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LoadedLibraries,
    ::testing::Values(
        Row{"show", {"show", "sample.drn"}, 0, false, false, nullptr, nullptr},
        Row{"show_json", {"show", "sample.drn", "--json"}, 0, false, false, nullptr, nullptr},
        Row{"views", {"views", "sample.drn"}, 0, false, false, nullptr, nullptr},
        Row{"select", {"select", "sample.drn", "--faults"}, 0, false, false, nullptr, nullptr},
        Row{"show_in_a_locale_qt_must_read",
            {"show", "sample.drn"},
            0,
            false,
            true,
            "valta9-commands",
            nullptr,
            "xx_YY.UTF-8"},
        Row{"assess", {"assess", "sample.drn"}, 0, false, true, nullptr, nullptr},
        Row{"export_xlsx",
            {"export", "frames", "sample.drn", "-o", "frames.xlsx"},
            0,
            false,
            true,
            "libxlsxwriter",
            "frames.xlsx"},
        Row{"archive_add_loads_the_sql_driver",
            {"archive", "add", "sample.drn", "--archive", "archive.sqlite"},
            0,
            false,
            true,
            "libqsqlite",
            "archive.sqlite"},
        // An archive not made yet reads as empty: nothing is opened for it.
        Row{"archive_cranes",
            {"archive", "cranes", "--archive", "archive.sqlite"},
            0,
            false,
            true,
            "libQt6Sql",
            nullptr},
        Row{"read_without_a_device",
            {"read", "--port", "/nonexistent/tty", "-o", "read.drn"},
            1,
            false,
            true,
            "libQt6SerialPort",
            nullptr},
        Row{"report_loads_its_module",
            {"report", "card", "sample.drn", "-o", "card.pdf"},
            0,
            true,
            true,
            "valta9-reports",
            "card.pdf"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace valta9
