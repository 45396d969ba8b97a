#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

const char* folderPurgePath();

namespace {

constexpr const char* kStart = "Start FolderPurge.\n";
const std::string kNoPath = std::string(kStart) + "No directory path provided.\n";
const std::string kDeleted = std::string(kStart) + "Directory deleted successfully.\n";
const std::string kFailed = std::string(kStart) + "Failed to delete directory.\n";

struct RunResult {
    int exitCode = -1;
    std::string errorText;
};

bool present(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Gives every directory below `path` back to its owner, so that the fixture can remove it.
void openUp(const fs::path& path) {
    ::chmod(path.c_str(), 0700);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
        if (fs::is_directory(entry.symlink_status(error)))
            openUp(entry.path());
    }
}

// Each test works in a temporary folder of its own. Root passes every
// permission check, so as root the tool runs as "nobody" on a tree that
// "nobody" owns: read-only then binds it as it binds any user.
class FolderPurgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "folder_purge_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base = pattern;
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            ASSERT_NE(nobody, nullptr) << "running as root needs the user nobody";
            runAsUid = nobody->pw_uid;
            runAsGid = nobody->pw_gid;
            // The build tree may lie where "nobody" cannot reach (a clone in /root), so the
            // tool runs from a copy in a folder of its own.
            std::string toolPattern = (fs::temp_directory_path() / "folder_purge_tool_XXXXXX").string();
            ASSERT_NE(::mkdtemp(toolPattern.data()), nullptr);
            toolDir = toolPattern;
            ASSERT_EQ(::chmod(toolDir.c_str(), 0755), 0);
            const fs::path copy = toolDir / "FolderPurge";
            fs::copy_file(folderPurgePath(), copy);
            ASSERT_EQ(::chmod(copy.c_str(), 0755), 0);
            tool = copy.string();
        }
    }

    void TearDown() override {
        openUp(base);
        std::error_code error;
        fs::remove_all(base, error);
        if (!toolDir.empty())
            fs::remove_all(toolDir, error);
    }

    fs::path makeDir(const std::string& relative, mode_t mode = 0755) {
        const fs::path path = base / relative;
        fs::create_directories(path);
        modes.push_back({path, mode});
        return path;
    }

    fs::path makeFile(const std::string& relative, mode_t mode = 0644) {
        const fs::path path = base / relative;
        std::ofstream(path) << "content of " << relative << '\n';
        modes.push_back({path, mode});
        return path;
    }

    fs::path makeLink(const std::string& relative, const fs::path& target) {
        const fs::path path = base / relative;
        fs::create_symlink(target, path);
        return path;
    }

    // Hands the tree to the user the tool runs as and sets the modes asked
    // for, deepest first, so that a read-only directory is filled before it closes.
    void sealTree() {
        if (runAsUid != 0)
            chownAll(base);
        for (auto it = modes.rbegin(); it != modes.rend(); ++it)
            ASSERT_EQ(::chmod(it->first.c_str(), it->second), 0) << it->first;
        modes.clear();
    }

    RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments) {
        sealTree();
        RunResult result;
        int errorPipe[2] = {-1, -1};
        if (::pipe2(errorPipe, O_CLOEXEC) != 0)
            return result;
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(errorPipe[1], STDERR_FILENO);
            if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0)
                ::_exit(125);
            if (runAsUid != 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(runAsGid) != 0 || ::setuid(runAsUid) != 0))
                ::_exit(126);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(errorPipe[1]);
        char buffer[512] = {};
        for (;;) {
            const ssize_t count = ::read(errorPipe[0], buffer, sizeof buffer);
            if (count <= 0)
                break;
            result.errorText.append(buffer, static_cast<std::size_t>(count));
        }
        ::close(errorPipe[0]);
        int status = 0;
        if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        return result;
    }

    // Runs the tool and checks what every run must give: exit code 0 and the messages.
    void expectPurge(const std::vector<std::string>& arguments, const std::string& expectedText) {
        const RunResult result = runProgram(tool, arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.errorText, expectedText);
    }

    fs::path base;
    // Where the tool runs; the test's own folder when empty.
    fs::path workingDirectory;
    uid_t runAsUid = 0;
    gid_t runAsGid = 0;
    std::string tool = folderPurgePath();
    fs::path toolDir;

private:
    void chownAll(const fs::path& path) {
        ASSERT_EQ(::lchown(path.c_str(), runAsUid, runAsGid), 0) << path;
        std::error_code error;
        if (!fs::is_directory(fs::symlink_status(path, error)))
            return;
        for (const fs::directory_entry& entry : fs::directory_iterator(path))
            chownAll(entry.path());
    }

    std::vector<std::pair<fs::path, mode_t>> modes;
};

TEST_F(FolderPurgeTest, RemovesReadOnlyFilesAndReadOnlyNestedDirectories) {
    const fs::path tree = makeDir("tree", 0555);
    makeFile("tree/read-only.txt", 0444);
    makeDir("tree/read-only-dir", 0555);
    makeFile("tree/read-only-dir/inner.txt", 0444);
    makeDir("tree/read-only-dir/no-write-no-list", 0100);
    makeFile("tree/read-only-dir/no-write-no-list/no-access.txt", 0000);
    makeDir("tree/list-only", 0444);
    makeFile("tree/list-only/file.txt");
    makeDir("tree/closed", 0000);
    makeDir("tree/closed/a/b/c");
    makeFile("tree/closed/a/b/c/deep.txt");
    makeFile("tree/plain.txt");

    // The modes really bind the user the tool runs as.
    runProgram("/bin/rm", {"-f", (tree / "read-only-dir/inner.txt").string()});
    ASSERT_TRUE(present(tree / "read-only-dir/inner.txt"));

    expectPurge({tree.string()}, kDeleted);
    EXPECT_FALSE(present(tree));
    EXPECT_TRUE(present(base));
}

TEST_F(FolderPurgeTest, DotNamedEntryStaysWithItsAncestorsAndFailureIsReported) {
    const fs::path tree = makeDir("tree");
    makeDir("tree/keep/.cache");
    makeFile("tree/keep/.cache/data.bin");
    makeFile("tree/keep/file.txt");
    makeDir("tree/gone/inner");
    makeFile("tree/gone/inner/file.txt");
    makeFile("tree/.profile");
    makeFile("tree/other.txt");

    expectPurge({tree.string()}, kFailed);
    EXPECT_TRUE(present(tree / "keep/.cache/data.bin"));
    EXPECT_TRUE(present(tree / ".profile"));
    EXPECT_FALSE(present(tree / "keep/file.txt"));
    EXPECT_FALSE(present(tree / "gone"));
    EXPECT_FALSE(present(tree / "other.txt"));
}

TEST_F(FolderPurgeTest, LinksInsideTheTreeGoWithoutWhatTheyPointTo) {
    const fs::path outside = makeDir("outside");
    makeFile("outside/precious.txt");
    makeDir("outside/sub");
    makeFile("outside/sub/also-precious.txt");
    const fs::path tree = makeDir("tree/sub");
    makeLink("tree/dir-link", outside);
    makeLink("tree/sub/file-link", outside / "precious.txt");
    makeLink("tree/sub/ancestor-link", base / "tree");
    makeLink("tree/dangling", base / "nowhere");

    expectPurge({(base / "tree").string()}, kDeleted);
    EXPECT_FALSE(present(base / "tree"));
    EXPECT_TRUE(present(outside / "precious.txt"));
    EXPECT_TRUE(present(outside / "sub/also-precious.txt"));
}

// A path that cannot be searched counts as deleted, and nothing changes.
TEST_F(FolderPurgeTest, PathThatCannotBeSearchedReportsSuccessAndDeletesNothing) {
    const fs::path tree = makeDir("tree/sub");
    makeFile("tree/sub/file.txt");
    const fs::path file = makeFile("plain.txt");
    const fs::path link = makeLink("link", base / "tree");
    const fs::path treePath = base / "tree";

    const struct {
        const char* label;
        std::vector<std::string> arguments;
    } cases[] = {
        {"missing directory", {(base / "missing").string()}},
        {"regular file", {file.string()}},
        {"quoted path", {'"' + treePath.string() + '"'}},
        {"trailing blank kept", {treePath.string() + " "}},
        {"link to a directory", {link.string()}},
        {"link to a directory, trailing slash", {link.string() + "/"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        expectPurge(testCase.arguments, kDeleted);
        EXPECT_TRUE(present(tree / "file.txt"));
        EXPECT_TRUE(present(file));
        EXPECT_TRUE(present(link));
    }
}

TEST_F(FolderPurgeTest, EmptyOrBlankCommandLineReportsNoPath) {
    const std::vector<std::vector<std::string>> commandLines = {{}, {""}, {"   "}, {" ", "\t"}};
    for (const auto& arguments : commandLines) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        expectPurge(arguments, kNoPath);
    }
}

// One argument is the path exactly as given; only several are joined by blanks, as the
// Windows command line reads. A blank in front names another directory, never the one
// without it.
TEST_F(FolderPurgeTest, PathIsOneArgumentAsGivenOrSeveralJoinedByBlanks) {
    const struct {
        const char* label;
        std::vector<std::string> arguments;
        std::vector<std::string> gone;
        std::vector<std::string> kept;
    } cases[] = {
        {"blank in front of a relative path", {" data"}, {" data"}, {"data"}},
        {"blank in front of an absolute path", {" " + (base / "data").string()}, {}, {"data", " data"}},
        {"blank at the end", {"data "}, {"data "}, {"data"}},
        {"blank inside kept", {"two  blanks"}, {"two  blanks"}, {"two", "data"}},
        {"split at a blank", {(base / "my").string(), "tree"}, {"my tree"}, {"my", "data"}},
    };
    workingDirectory = base;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        for (const char* name : {"data", " data", "data ", "two  blanks", "two", "my tree", "my"}) {
            makeDir(std::string(name) + "/inner");
            makeFile(std::string(name) + "/inner/file.txt");
        }
        expectPurge(testCase.arguments, kDeleted);
        for (const std::string& name : testCase.gone)
            EXPECT_FALSE(present(base / name)) << '"' << name << '"';
        for (const std::string& name : testCase.kept)
            EXPECT_TRUE(present(base / name / "inner/file.txt")) << '"' << name << '"';
    }
}

} // namespace
