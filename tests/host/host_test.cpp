// Starts the real program with a stand-in application library.

#include "../common/program_install.h"
#include "host_paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testing_support::ProgramInstall;

// GoogleTest builds a new fixture for each test, so each gets its own ProgramInstall; the test
// that breaks the application library relies on this.
class HostProgram : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body.
    void SetUp() override { ASSERT_TRUE(install.isValid()); }

    QString program() const { return install.program(); }
    std::unique_ptr<QProcess> start(const QStringList& arguments = {}) { return install.start(arguments); }
    static QString waitLine(QProcess& process, const QString& prefix) {
        return ProgramInstall::waitLine(process, prefix);
    }

    // Command and query go out in one write, and the next state line is taken as the answer. An
    // empty command sends a blank line before the query, which is how stateBecomes polls.
    static QString ask(QProcess& process, const QByteArray& command) {
        process.write(command + "\nstate\n");
        return waitLine(process, "state");
    }

    // A second start hands its request over a socket and ends without waiting for the first copy to
    // act on it, so the first may answer a state query before it has read the request: ask until the
    // state the request leads to holds, which then stays.
    static QString stateBecomes(QProcess& process, const QString& expected) {
        QString state;
        QElapsedTimer waited;
        waited.start();
        // An empty answer stops the polling at once. The ten seconds are checked between queries,
        // so a slow last answer can run past them.
        do {
            state = ask(process, "");
        } while (state != expected && !state.isEmpty() && waited.elapsed() < 10000);
        // On a timeout this is the last state seen, so the caller's EXPECT_EQ prints it beside the
        // expected one.
        return state;
    }

    // A crash gives -1, which keeps it apart from the exit code 1 that the failure tests expect. A
    // timeout fails the test through EXPECT_TRUE, whatever is returned.
    static int finish(QProcess& process) {
        EXPECT_TRUE(process.waitForFinished(10000));
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    ProgramInstall install{host_paths::binDir(), host_paths::probeAppPath()};
};

TEST_F(HostProgram, HandsArgumentsAndPluginsToTheApplication) {
    auto first = start({QStringLiteral("один"), QString::fromLatin1("\xff"), "last"});
    // "\xff" as Latin-1 reaches argv as the UTF-8 of U+00FF, so make a really broken one too.
    EXPECT_EQ(waitLine(*first, "args"), "args 3");
    // Arguments come back as the hex of their UTF-8 bytes: four Cyrillic letters of two bytes each
    // give sixteen digits. Each waitLine call moves on through the output, so these checks must
    // keep the order of the arguments.
    EXPECT_EQ(waitLine(*first, "arg"), "arg d0bed0b4d0b8d0bd");
    EXPECT_EQ(waitLine(*first, "arg"), "arg c3bf");
    EXPECT_EQ(waitLine(*first, "arg"), "arg 6c617374");
    // The built plug-ins, in the table's order (more join as they are built).
    const QStringList plugins = waitLine(*first, "plugins").mid(8).split(',');
    const QStringList expected = {"ConnectivityPlugin", "CipherbridgePluginCApi", "SecureStoragePlugin",
                                  "LocalAuthPlugin",    "RecordPlugin",           "TrayPlugin",
                                  "WindowManagerPlugin", "CameraPlugin"};
    // Starting at -1 lets index 0 pass. Only the relative order counts, so other plug-ins may
    // stand between these. A missing name is found at -1 and fails, and it also resets the mark,
    // so the names after it don't all fail with it.
    qsizetype at = -1;
    for (const QString& name : expected) {
        const qsizetype found = plugins.indexOf(name);
        EXPECT_GT(found, at) << name.toStdString() << " in " << plugins.join(',').toStdString();
        at = found;
    }
    EXPECT_EQ(waitLine(*first, "size"), "size 1280x720");
    first->write("final\n");
    EXPECT_EQ(finish(*first), 0);
}

TEST_F(HostProgram, InvalidUtf8ArgumentBecomesEmptyInItsPlace) {
    // QProcess passes bytes through its 8-bit codec; go through the shell for raw bytes.
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(install.environment());
    // The shell takes the program's path as $0, and exec puts the program in the shell's place, so
    // the pipes and the exit code are the program's own. The octal escapes give the bytes ff fe,
    // which UTF-8 never contains.
    process->start("/bin/sh", {"-c", "exec \"$0\" a \"$(printf '\\377\\376')\" b", program()});
    ASSERT_TRUE(process->waitForStarted(5000));
    EXPECT_EQ(waitLine(*process, "args"), "args 3");
    EXPECT_EQ(waitLine(*process, "arg"), "arg 61");
    // An empty argument is printed as a dash; the count of 3 above and the 62 ("b") below show
    // that its place is kept.
    EXPECT_EQ(waitLine(*process, "arg"), "arg -");
    EXPECT_EQ(waitLine(*process, "arg"), "arg 62");
    process->write("final\n");
    EXPECT_EQ(finish(*process), 0);
}

TEST_F(HostProgram, CloseHidesAndASecondStartShowsTheWindowAgain) {
    auto first = start();
    // The first copy must be up before the second starts, or there would be no running window to
    // hand the request to.
    ASSERT_FALSE(waitLine(*first, "ready").isEmpty());
    EXPECT_EQ(ask(*first, "close"), "state visible=0 minimized=0");

    auto second = start({"ignored"});
    EXPECT_EQ(finish(*second), 0);
    EXPECT_EQ(stateBecomes(*first, "state visible=1 minimized=0"), "state visible=1 minimized=0");

    EXPECT_EQ(ask(*first, "minimize"), "state visible=1 minimized=1");
    auto third = start();
    EXPECT_EQ(finish(*third), 0);
    EXPECT_EQ(stateBecomes(*first, "state visible=1 minimized=0"), "state visible=1 minimized=0");

    // The later starts ended by themselves; the first process has to outlive both.
    EXPECT_EQ(first->state(), QProcess::Running);
    first->write("final\n");
    EXPECT_EQ(finish(*first), 0);
}

TEST_F(HostProgram, LockHeldWithoutAWindowEndsWithZero) {
    // The test itself holds the lock, so the program finds it taken with no window behind it. The
    // name must match the program's own lock file, or the start would not meet the lock at all.
    QLockFile lock(install.runtimePath() + "/LUMO_WINDOWS.lock");
    ASSERT_TRUE(lock.tryLock(0));
    auto second = start();
    EXPECT_EQ(finish(*second), 0);
}

// Qt aborts when its platform finds no display; the program says so itself and ends with 1.
TEST_F(HostProgram, NoDisplayEndsWithOneAndOneLine) {
    // Takes the first number from 90 up with neither a socket nor a lock file: if only 90 is in
    // use, the dead display is ":91".
    int free = 90;
    while (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(free)) ||
           QFile::exists(QString("/tmp/.X%1-lock").arg(free)))
        ++free;
    const QString dead = QString(":%1").arg(free);
    QTemporaryDir runtime;
    const struct {
        const char* label;
        QString platform;
        QString display;
        QString wayland;
    } cases[] = {
        {"no display at all", "", "", ""},
        {"a display without a server", "", dead, ""},
        {"a display name that is no display", "", "nonsense", ""},
        {"X asked for by name, no server", "xcb", dead, ""},
        {"a dead display beside a Wayland name without a compositor", "", dead, "wayland-gone"},
        {"a Wayland name without a compositor alone", "", "", "wayland-gone"},
        {"a Wayland path without a compositor", "", dead, runtime.filePath("wayland-0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QProcessEnvironment env = install.environment();
        // Clears what the machine running the tests has set, so that an empty field in a case
        // means an unset variable, not an inherited one.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(name);
        if (!c.platform.isEmpty())
            env.insert("QT_QPA_PLATFORM", c.platform);
        if (!c.display.isEmpty())
            env.insert("DISPLAY", c.display);
        if (!c.wayland.isEmpty()) {
            env.insert("WAYLAND_DISPLAY", c.wayland);
            env.insert("XDG_RUNTIME_DIR", runtime.path());
        }
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program(), {});
        ASSERT_TRUE(process.waitForStarted(5000));
        EXPECT_EQ(finish(process), 1);
        const QStringList lines =
            QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        // The whole of stderr is compared, so an extra message from Qt would fail the case too.
        EXPECT_EQ(lines, QStringList{"mobile: the window cannot be made: no display"});
    }
}

TEST_F(HostProgram, BrokenApplicationLibraryEndsWithOneAndOneLine) {
    const QString app = install.filePath("data/app.so");
    // The cases share one install and run in order, each starting from what the last one left.
    // Removing the data directory has to stay last, since the two cases before it create a file
    // there.
    const std::vector<std::function<void()>> breakages = {
        [&] { QFile::remove(app); },
        [&] {
            QFile::remove(app);
            QFile garbage(app);
            ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
            garbage.write("not a library");
        },
        [&] {
            // QFile::link does not overwrite, so the garbage file of the previous case must go
            // first.
            QFile::remove(app);
            // A real library without the entry point.
            ASSERT_TRUE(
                QFile::link(host_paths::binDir() + QStringLiteral("/libwindow_manager_plugin.so"), app));
        },
        [&] { QDir(install.filePath("data")).removeRecursively(); },
    };
    for (std::size_t i = 0; i < breakages.size(); ++i) {
        breakages[i]();
        auto process = start();
        EXPECT_EQ(finish(*process), 1) << "case " << i;
        const QStringList lines =
            QString::fromUtf8(process->readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        // Unlike the display test, this one lets other lines stand on stderr and counts only the
        // program's own.
        QStringList ours = lines.filter(QRegularExpression("^mobile: "));
        EXPECT_EQ(ours.size(), 1) << "case " << i << ": " << lines.join(" | ").toStdString();
    }
}

} // namespace
