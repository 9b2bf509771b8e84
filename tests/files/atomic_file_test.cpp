/*
 * Tests writeFileAtomically and AtomicFile, which write new contents into a hidden file beside the
 * target and put them in place only when they are complete. The Folder fixture gives each test its
 * own empty temporary folder, named after the test. Targets runs one table of cases, each building
 * what stands at the target first. On a refusal it checks the problem's kind, subject and action
 * and that the old file is untouched; otherwise it checks the written contents. Every case also
 * checks that no hidden file is left. Other tests fork a child that exits without any cleanup or
 * under a file-size limit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/atomic_file.h"
#include "files/file_problem.h"
#include "temp_name.h"

namespace valta9::files {
namespace {

namespace fs = std::filesystem;

// The zero byte and 0xFF make any text-mode write, or any copy that stops at a zero byte, show up
// as a mismatch.
const std::vector<std::uint8_t> kNew{'n', 'e', 'w', 0, 0xFF, '!'};
const std::string kOld = "an older file that must survive";

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& path, const std::string& text) {
    // Binary and without a newline, so contents reads back exactly the text given.
    std::ofstream(path, std::ios::binary) << text;
}

class Folder : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir =
            test::uniqueTempPath(std::string("valta9-files-") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes any folder left under the same name, so each test starts empty.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        // Adds the owner's rights back before removing the folder, so cleanup is not stopped by
        // permissions that a test changed.
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_dir);
    }
    // Every name in the folder, hidden ones included.
    [[nodiscard]] std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            out.push_back(entry.path().filename().string());
        }
        // Sorted so that comparisons with expected lists do not depend on directory order; a name
        // starting with '.' sorts before letters.
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path m_dir;
};

// One row of the Targets table: the rules' inputs are names relative to the folder, and an empty
// checked means there is no file to check.
struct TargetCase {
    const char* name;
    // Makes what stands at the target and returns the target to write.
    std::function<fs::path(const fs::path& dir)> setUp;
    WriteRules rules;
    std::optional<ProblemKind> kind; // nothing: written
    // The file that holds kNew after a write, or must still hold kOld after a refusal.
    const char* checked;
};

// Lets gtest print a parameter by its case name instead of by its raw bytes.
void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class Targets : public Folder, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(Targets, WriteOrRefuseWithoutLosingTheOldFile) {
    const TargetCase& c = GetParam();
    const fs::path target = c.setUp(m_dir);
    WriteRules rules = c.rules;
    for (fs::path& input : rules.inputs) {
        // Makes each relative input name absolute inside this test's folder, as setUp builds its
        // files there.
        input = m_dir / input;
    }

    const Result<void> written = writeFileAtomically(target, kNew, rules);

    if (c.kind) {
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.problem().kind, *c.kind) << written.problem().reason;
        // Every refusal names the target through fileSubject and gives the same action text.
        EXPECT_EQ(written.problem().what, fileSubject(target));
        EXPECT_EQ(written.problem().action, "записать");
        // Skipped for targets that have no regular file to keep, such as a folder, a pipe or a
        // missing path.
        if (*c.checked != '\0') {
            EXPECT_EQ(contents(m_dir / c.checked), kOld);
        }
    } else {
        ASSERT_TRUE(written.ok()) << written.problem().message();
        EXPECT_EQ(contents(m_dir / c.checked), std::string(kNew.begin(), kNew.end()));
    }
    // No hidden file is left behind, whatever happened.
    for (const std::string& name : names()) {
        // Hidden names start with '.', and no scratch file may survive either success or refusal.
        EXPECT_NE(name.front(), '.') << name;
    }
}

// The last case uses a 255-character name, which the scratch file beside it must not overflow; the
// final lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Files, Targets,
    ::testing::Values(
        TargetCase{"NewFileIsCreated",
                   [](const fs::path& d) { return d / "new.pdf"; },
                   {},
                   std::nullopt,
                   "new.pdf"},
        TargetCase{"OldFileIsReplacedWhole",
                   [](const fs::path& d) {
                       put(d / "old.pdf", kOld);
                       return d / "old.pdf";
                   },
                   {},
                   std::nullopt,
                   "old.pdf"},
        TargetCase{"ReportOverItsOwnDumpIsRefused",
                   [](const fs::path& d) {
                       put(d / "d.drn", kOld);
                       return d / "d.drn";
                   },
                   {{"d.drn"}},
                   ProblemKind::SameAsInput,
                   "d.drn"},
        TargetCase{"InputReachedThroughALinkIsRefused",
                   [](const fs::path& d) {
                       put(d / "d.drn", kOld);
                       // The link resolves to the input, so the write is refused even though the
                       // two names differ.
                       fs::create_symlink("d.drn", d / "link.pdf");
                       return d / "link.pdf";
                   },
                   {{"d.drn"}},
                   ProblemKind::SameAsInput,
                   "d.drn"},
        TargetCase{"InputReachedThroughAHardLinkIsRefused",
                   [](const fs::path& d) {
                       put(d / "d.drn", kOld);
                       // A hard link is the same file under a second name, and it is refused too.
                       fs::create_hard_link(d / "d.drn", d / "second.drn");
                       return d / "second.drn";
                   },
                   {{"d.drn"}},
                   ProblemKind::SameAsInput,
                   "d.drn"},
        TargetCase{"LinkIsWrittenThroughAndStaysALink",
                   [](const fs::path& d) {
                       put(d / "real.drn", kOld);
                       // The write goes through the link, so real.drn is the file that must hold
                       // kNew.
                       fs::create_symlink("real.drn", d / "link.drn");
                       return d / "link.drn";
                   },
                   {},
                   std::nullopt,
                   "real.drn"},
        TargetCase{"DanglingLinkCreatesTheFileItNames",
                   [](const fs::path& d) {
                       // The link points at nothing yet, and the write creates later.drn.
                       fs::create_symlink("later.drn", d / "link.drn");
                       return d / "link.drn";
                   },
                   {},
                   std::nullopt,
                   "later.drn"},
        TargetCase{"ScratchFileNeverFollowsALink",
                   [](const fs::path& d) {
                       put(d / "victim.txt", kOld);
                       fs::create_symlink("victim.txt", d / "temp.bin");
                       // The name is a link to victim.txt; with these rules the write is refused
                       // as WrongKind, and victim.txt keeps kOld.
                       return d / "temp.bin";
                   },
                   WriteRules{{}, false, false}, ProblemKind::WrongKind, "victim.txt"},
        TargetCase{"ReadOnlyFileIsRefused",
                   [](const fs::path& d) {
                       put(d / "ro.drn", kOld);
                       // Read permission only, so the write is refused as ReadOnly rather than
                       // replaced through a rename.
                       fs::permissions(d / "ro.drn", fs::perms::owner_read | fs::perms::group_read |
                                                         fs::perms::others_read);
                       return d / "ro.drn";
                   },
                   {},
                   ProblemKind::ReadOnly,
                   "ro.drn"},
        TargetCase{"FolderIsRefused",
                   [](const fs::path& d) {
                       fs::create_directory(d / "folder");
                       return d / "folder";
                   },
                   {},
                   ProblemKind::WrongKind,
                   ""},
        TargetCase{"NamedPipeIsRefusedWithoutBlocking",
                   [](const fs::path& d) {
                       ::mkfifo((d / "pipe").c_str(), 0600);
                       // Opening a FIFO for writing blocks while no reader exists, so the test
                       // would hang if the pipe were opened before the refusal.
                       return d / "pipe";
                   },
                   {},
                   ProblemKind::WrongKind,
                   ""},
        TargetCase{"DeviceIsRefused",
                   [](const fs::path&) { return fs::path("/dev/null"); },
                   {},
                   ProblemKind::WrongKind,
                   ""},
        TargetCase{"EmptyNameIsRefused",
                   [](const fs::path&) { return fs::path(); },
                   {},
                   ProblemKind::BadInput,
                   ""},
        TargetCase{"MissingFolderIsNamed",
                   [](const fs::path& d) { return d / "missing" / "x.pdf"; },
                   {},
                   ProblemKind::NotFound,
                   ""},
        TargetCase{
            "LongestNameHasRoomForItsTemporaryFile",
            [](const fs::path& d) { return d / std::string(255, 'n'); },
            {},
            std::nullopt,
            "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
            "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
            "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
            "nnnnnnnnnnnnnnn"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Folder, TheNameHoldsTheOldFileUntilTheNewOneIsComplete) {
    const fs::path target = m_dir / "dump.drn";
    put(target, kOld);
    AtomicFile file;
    ASSERT_TRUE(file.open(target).ok());
    ASSERT_TRUE(file.write(kNew).ok());
    // Once write has returned, the new bytes sit only in the scratch file, and names counts it
    // beside the target.
    EXPECT_EQ(contents(target), kOld); // while the operator is asked
    ASSERT_EQ(names().size(), 2u);
    std::vector<std::uint8_t> back(kNew.size());
    // readBack reads the scratch file from offset 0 and returns how many bytes it got.
    const Result<std::size_t> got = file.readBack(0, back);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(*got, kNew.size());
    EXPECT_EQ(back, kNew);
    // abandon removes the scratch file, so the target and its old contents are all that remain.
    file.abandon();
    EXPECT_EQ(names(), std::vector<std::string>{"dump.drn"});
    EXPECT_EQ(contents(target), kOld);
}

TEST_F(Folder, ReplacedFileKeepsItsPermissions) {
    const fs::path target = m_dir / "shared.drn";
    put(target, kOld);
    // Mode 0660 differs from what a new file usually gets, so a replacement that lost the mode
    // would show it.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write);
    ASSERT_TRUE(writeFileAtomically(target, kNew).ok());
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::group_write);
}

// A save killed halfway leaves its hidden file; the next save of that name removes it, but
// never the file of a save still under way, nor one just made and not yet locked.
TEST_F(Folder, LeftoversOfAKilledSaveGoWithTheNextSave) {
    const fs::path target = m_dir / "dump.drn";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile file;
        const bool opened = file.open(target).ok() && file.write(kNew).ok();
        ::_exit(opened ? 0 : 1); // no destructor runs: as killed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit status 0 means the child both opened and wrote before exiting.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::vector<std::string> left = names();
    ASSERT_EQ(left.size(), 1u);
    // The leftover is recognised as belonging to dump.drn and to no other name.
    EXPECT_TRUE(isLeftoverOf(left.front(), "dump.drn"));
    EXPECT_FALSE(isLeftoverOf(left.front(), "other.drn"));

    // Just made: it may be another save's between creating its file and locking it.
    ASSERT_TRUE(writeFileAtomically(target, kNew).ok());
    // The fresh leftover stays beside the new file and sorts first because of its leading '.'.
    EXPECT_EQ(names(), (std::vector<std::string>{left.front(), "dump.drn"}));
    fs::remove(target);
    // Back-dating it two minutes makes it old enough to remove, and deleting the target leaves it
    // alone in the folder.
    fs::last_write_time(m_dir / left.front(),
                        fs::file_time_type::clock::now() - std::chrono::minutes(2));

    AtomicFile underWay;
    ASSERT_TRUE(underWay.open(target).ok());
    // The open removed the aged leftover, so the single name is the new scratch file of underWay.
    EXPECT_EQ(names().size(), 1u); // the leftover went, the new one stands

    ASSERT_TRUE(writeFileAtomically(target, kNew).ok());
    // The count is dump.drn plus the scratch file of underWay.
    EXPECT_EQ(names().size(), 2u); // the one under way was left alone
    ASSERT_TRUE(underWay.write(kNew).ok());
    // commit puts the scratch file in place under the target name, leaving only dump.drn.
    ASSERT_TRUE(underWay.commit().ok());
    EXPECT_EQ(names(), std::vector<std::string>{"dump.drn"});
}

// A full disk (here a file-size limit, which fails the write the same way) leaves the older
// file whole and says why.
TEST_F(Folder, FailedWriteLeavesTheOlderFile) {
    const fs::path target = m_dir / "report.pdf";
    put(target, kOld);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // A four-byte limit is shorter than the six bytes of kNew, so the write fails partway.
        const rlimit limit{4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto written = writeFileAtomically(target, kNew);
        ::_exit(!written.ok() && written.problem().kind == ProblemKind::Failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent checks that the old file is whole and that the failed save left no hidden file.
    EXPECT_EQ(contents(target), kOld);
    EXPECT_EQ(names(), std::vector<std::string>{"report.pdf"});
}

} // namespace
} // namespace valta9::files
