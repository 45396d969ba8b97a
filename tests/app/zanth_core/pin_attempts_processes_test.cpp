// The count of wrong PINs across two processes of the program: two wrong in one run, one more in
// the next, and the user is back at the sign-in. Once over the file store the settings tests use,
// once over the real keychain on a private session bus (the program's own store: without a bus
// nothing of the secure store outlives a run, so that case needs the bus).

#include "support/stand_deployment.h"
#include "support/teststand_process.h"

#include <boost/json/parse.hpp>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What one finished program left behind. The exit code starts at -1, so a run that was never
// filled in does not pass for a success.
struct PinProbeRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end, for two minutes at most, and returns its output even after a failure,
// so that the test can print it.
PinProbeRun runPinProbe(const QString& program, const QStringList& arguments,
                        const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    PinProbeRun run;
    if (!process.waitForFinished(120000)) {
        // After the kill it waits once more, so the process has really ended before its status and
        // output are read.
        process.kill();
        process.waitForFinished();
    }
    // An exit code has a meaning only after a normal exit; a crash or a kill is turned into -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The probe's line for one step ("sign-in" or the PIN typed).
boost::json::object pinProbeStep(const QByteArray& out, const std::string& step) {
    for (const QByteArray& line : out.split('\n')) {
        if (!line.startsWith('{'))
            continue;
        auto parsed = boost::json::parse(line.toStdString()).as_object();
        if (parsed.at("step").as_string() == step)
            return parsed;
    }
    return {};
}

std::string field(const boost::json::object& step, const char* name) {
    const auto* v = step.if_contains(name);
    return v && v->is_string() ? std::string(v->as_string()) : std::string("<none>");
}

class PinAttemptsAcrossProcesses : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        testsupport::writeStandDeployment(stand.baseUrl(), dir.filePath("deployment.json"));
        // A fatal check inside the helper leaves just the helper, so SetUp has to look for it and
        // stop by itself.
        if (HasFatalFailure())
            return;
        // A runtime directory is expected to be open to its owner alone, and programs that put
        // their sockets there may refuse it otherwise.
        QFile::setPermissions(runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment = QProcessEnvironment::systemEnvironment();
        // A home and a runtime directory of their own, and no display or session bus address, keep
        // the probe away from the desktop session and keyring of whoever runs the tests.
        environment.insert("HOME", home.path());
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.remove("DISPLAY");
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
    }

    QTemporaryDir dir;
    QTemporaryDir home;
    QTemporaryDir runtime;
    QProcessEnvironment environment;
    testsupport::TestStand stand;
};

TEST_P(PinAttemptsAcrossProcesses, TwoWrongThenARestartAndOneWrongSignsOut) {
    const bool keyring = GetParam();
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/auth_probe");
    const QStringList common = {"--dir", dir.path(), "--deployment", dir.filePath("deployment.json")};
    // Both ways keep the store outside the probe's process, so a later run finds the count that an
    // earlier one left.
    const QStringList store =
        keyring ? QStringList{"--keyring"} : QStringList{"--secure-file", dir.filePath("secure.json")};
    PinProbeRun run;
    if (keyring) {
        const QString dbusRunSession = QStandardPaths::findExecutable("dbus-run-session");
        if (dbusRunSession.isEmpty() || QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty())
            GTEST_SKIP() << "needs dbus-run-session and gnome-keyring-daemon (packages dbus, gnome-keyring)";
        // Three runs of the program on one private session bus with an unlocked keyring.
        environment.insert("PROBE", probe);
        // The script uses $ARGS without quotes, so the shell splits it into words again; this
        // works as long as none of the paths has a space in it.
        environment.insert("ARGS", (common + store).join(' '));
        // All three runs share one script because the bus lasts as long as dbus-run-session does.
        // The eval takes over the variables that the keyring daemon prints, and set -e stops at
        // the first failing run, whose code becomes the script's.
        const QString script = QStringLiteral(R"sh(set -e
eval "$(printf pw | gnome-keyring-daemon --unlock --components=secrets)"
"$PROBE" sign-in ivan.petrov 'Lumo-2024!' 24680 $ARGS
"$PROBE" pins 11111 22222 $ARGS
"$PROBE" pins 33333 $ARGS
)sh");
        run = runPinProbe(dbusRunSession, {"--", "bash", "-c", script}, environment);
    } else {
        for (const QStringList& step :
             {QStringList{"sign-in", "ivan.petrov", "Lumo-2024!", "24680"},
              QStringList{"pins", "11111", "22222"}, QStringList{"pins", "33333"}}) {
            // Each step is a new process. The outputs are joined and the loop stops at the first
            // failure, so the checks below read the same kind of result as from the script.
            const PinProbeRun one = runPinProbe(probe, step + common + store, environment);
            run.out += one.out;
            run.err += one.err;
            run.exitCode = one.exitCode;
            if (one.exitCode != 0)
                break;
        }
    }
    ASSERT_EQ(run.exitCode, 0) << run.out.constData() << run.err.constData();
    EXPECT_EQ(field(pinProbeStep(run.out, "sign-in"), "location"), "/login/finish-installation");
    // Three wrong PINs are allowed in all: 11111 leaves 2 and 22222 leaves 1, both in one process.
    // If the count were lost with that process, 33333 would leave 2 again and stay at /auth
    // instead of going to /login.
    const auto first = pinProbeStep(run.out, "11111");
    EXPECT_EQ(field(first, "location"), "/auth");
    EXPECT_EQ(field(first, "attempts"), "Осталось попыток: 2");
    const auto second = pinProbeStep(run.out, "22222");
    EXPECT_EQ(field(second, "location"), "/auth");
    EXPECT_EQ(field(second, "attempts"), "Осталось попыток: 1");
    const auto third = pinProbeStep(run.out, "33333");
    EXPECT_EQ(field(third, "location"), "/login") << run.out.constData();
    EXPECT_NE(field(third, "snack").find("Вы превысили допустимое количество попыток ввода пин-кода"),
              std::string::npos)
        << field(third, "snack");
}

// The parameter chooses the store: false runs the test over the file and true over the keychain,
// and the names given below appear in the test's name.
INSTANTIATE_TEST_SUITE_P(SecureStores, PinAttemptsAcrossProcesses, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Keychain") : std::string("FileStore");
                         });

} // namespace
