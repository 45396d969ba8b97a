// The settings across real processes: settings_helper writes them in one run and reads them
// back in the next, over a file-backed secure store or the real keychain.

#include "zanth_common/services/settings/app.h"
#include "zanth_common/services/settings/backends.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/login_domain.h"
#include "zanth_common/services/settings/texts_preinstalled.h"

#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace zanth;

namespace {

// Outcome of one child process. exitCode stays -1 unless the program ended normally, so a failed
// start, a timeout and a crash each fail a comparison with 0.
struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end, blocking the test, and captures both output streams. The environment
// defaults to that of the test itself; the keyring tests pass an altered copy.
ProcessResult runProgram(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProcessResult result;
    // Allows 10 seconds for the start and 60 for the run, so a hanging helper fails its test
    // instead of stalling the suite. On this path `out` stays empty and the reason goes into
    // `err`, which many assertions print.
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
        process.kill();
        // kill() does not wait, so this collects the child before the QProcess is destroyed.
        process.waitForFinished();
        result.err = "did not run to its end: " + process.errorString().toUtf8();
        return result;
    }
    // Qt defines the exit code only for a normal exit, hence the fixed -1 after a crash.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// The JSON object on the output line that starts with "{" and holds `key`.
boost::json::object jsonLine(const QByteArray& out, const char* key) {
    // The first matching line wins, which matters when one output holds several reports, as in
    // RealKeyringRoundTrip.
    for (const QByteArray& line : out.split('\n')) {
        if (!line.startsWith('{'))
            continue;
        boost::system::error_code error;
        // A QByteArray line is passed with its length. The error_code overload keeps a log line
        // that merely begins with a brace from throwing; such a line is passed over.
        auto parsed = boost::json::parse(std::string_view(line.constData(), line.size()), error);
        if (!error && parsed.is_object() && parsed.as_object().contains(key))
            return parsed.as_object();
    }
    // An empty object means that no line matched. at() on it throws, so a test that reads a
    // missing report fails rather than passes.
    return {};
}

class SettingsProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(helper())) << "settings_helper is built beside the tests";
        // The helper itself tells where the script and the placeholder deployment are, so their
        // paths are not repeated in the tests.
        const ProcessResult paths = runProgram(helper(), {"paths"});
        const auto json = jsonLine(paths.out, "writeDeploymentScript");
        // A failed ASSERT leaves SetUp() early, and GoogleTest then skips the test body, so no
        // test runs with an empty m_script.
        ASSERT_FALSE(json.empty()) << paths.err.constData();
        m_script = QString::fromStdString(std::string(json.at("writeDeploymentScript").as_string()));
        m_placeholder = QString::fromStdString(std::string(json.at("placeholderDeployment").as_string()));
        ASSERT_EQ(runProgram("bash", {m_script, deployment(), "http://127.0.0.1:18080"}).exitCode, 0);
    }
    // Several tests replace the process-wide Deployment with one read from a file; this puts the
    // stock one back for whatever runs next.
    void TearDown() override { testing_support::useDeployment(); }

    // Resolved from the directory of the test binary, so the working directory does not matter.
    static QString helper() {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/settings_helper");
    }
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QString deployment() const { return path("deployment.json"); }
    // The mode comes first, followed by flag and value pairs. Two calls share state by naming the
    // same prefs and secure files, and start from nothing by naming files not used yet.
    QStringList fileArguments(const char* mode, const char* prefs, const char* secure) const {
        return {mode, "--prefs", path(prefs), "--deployment", deployment(), "--secure-file", path(secure)};
    }

    QTemporaryDir m_dir;
    QString m_script;
    QString m_placeholder;
};

TEST_F(SettingsProcessTest, ValuesSurviveARestart) {
    const ProcessResult written = runProgram(helper(), fileArguments("write", "prefs.ini", "secure.json"));
    const ProcessResult read = runProgram(helper(), fileArguments("read", "prefs.ini", "secure.json"));
    // Reading over two files that do not exist yet gives the defaults to compare with.
    const ProcessResult defaults = runProgram(helper(), fileArguments("read", "fresh.ini", "fresh.json"));
    ASSERT_EQ(written.exitCode, 0) << written.err.constData();
    ASSERT_EQ(read.exitCode, 0) << read.err.constData();
    const auto before = jsonLine(written.out, "accessToken");
    const auto after = jsonLine(read.out, "accessToken");
    const auto fresh = jsonLine(defaults.out, "accessToken");
    ASSERT_FALSE(before.empty());
    // Walks the keys the writer reported, so a key absent from the reader's report makes at()
    // throw and fails the test.
    for (const auto& entry : before) {
        const std::string key(entry.key());
        EXPECT_EQ(after.at(key), entry.value()) << key;
        // The sample changes every value, so a value that did not persist cannot pass.
        if (key != "backend") {
            EXPECT_NE(fresh.at(key), entry.value()) << key;
        }
    }
    // Exact sizes also catch a list that lost or doubled items in both reports alike.
    EXPECT_EQ(after.at("calendarPlaces").as_array().size(), 2u);
    EXPECT_EQ(after.at("callsLog").as_array().size(), 1u);
    // The loop exempts backend from the comparison with the defaults, so its default is pinned
    // here.
    EXPECT_EQ(fresh.at("backend").as_string(), "prod");
}

TEST_F(SettingsProcessTest, WrittenDeploymentPointsEveryEnvironmentAtTheStand) {
    Deployment::setCurrent(Deployment::fromFile(deployment()));
    // The script was given one address and every environment must return it in parts: url()
    // without the port, port() as 18080, and fullUrl() joined again for prod.
    for (Backends backend : BackendsName::values()) {
        EXPECT_EQ(BackendsName::url(backend), "http://127.0.0.1")
            << BackendsName::name(backend).toStdString();
        EXPECT_EQ(BackendsName::port(backend), 18080) << BackendsName::name(backend).toStdString();
    }
    EXPECT_EQ(BackendsName::fullUrl(Backends::prod), "http://127.0.0.1:18080");
    EXPECT_FALSE(BackendsName::clientId(Backends::prod).isEmpty());

    const QString refused = path("refused.json");
    // Exit code 2 is the script's refusal. The first address is not a loopback one, the second is
    // but carries a path. Neither call may leave a file, so both can name the same target.
    EXPECT_EQ(runProgram("bash", {m_script, refused, "http://192.0.2.1:80"}).exitCode, 2);
    EXPECT_EQ(runProgram("bash", {m_script, refused, "http://127.0.0.1:1/path"}).exitCode, 2);
    EXPECT_FALSE(QFile::exists(refused));
}

TEST_F(SettingsProcessTest, WrittenDeploymentSignsInWithTheStandsClientAndLogins) {
    // The stand's own sign-in client, read back from its fixture by the script.
    Deployment::setCurrent(Deployment::fromFile(deployment()));
    // These expectations repeat the stand's fixture; a change of realm, client or login domains
    // there has to be made here too.
    for (Backends backend : {Backends::prod, Backends::fakeProd, Backends::dev, Backends::vesk}) {
        EXPECT_EQ(BackendsName::realm(backend), "lumo-tst") << BackendsName::name(backend).toStdString();
        EXPECT_EQ(BackendsName::clientId(backend), "lumo-mobile-app")
            << BackendsName::name(backend).toStdString();
        EXPECT_EQ(BackendsName::clientSecret(backend), "8d3f2a61-4c7e-4b9a-a2d5-6e1f0c9b7a34")
            << BackendsName::name(backend).toStdString();
    }
    EXPECT_EQ(LoginDomainExt::value(LoginDomain::go), "@go.lumo.test");
    EXPECT_EQ(LoginDomainExt::value(LoginDomain::rf), "@rf.lumo.test");
    EXPECT_EQ(LoginDomainExt::value(LoginDomain::corvane), "@lumo-corvane.test");
}

TEST_F(SettingsProcessTest, PlaceholderDeploymentIsCompleteAndFake) {
    Deployment::setCurrent(Deployment::fromFile(m_placeholder));
    for (Backends backend : BackendsName::values()) {
        // The .invalid top-level domain is reserved and does not resolve, so placeholder origins
        // cannot reach a real server. The suffix check works because url() leaves out the port.
        EXPECT_TRUE(BackendsName::url(backend).startsWith("https://"))
            << BackendsName::name(backend).toStdString();
        EXPECT_TRUE(BackendsName::url(backend).endsWith(".example.invalid"))
            << BackendsName::name(backend).toStdString();
    }
    // Anchored at both ends, since match() otherwise accepts the pattern anywhere in the text. The
    // vesk secret has a form of its own, 32 letters or digits, and is checked separately below.
    const QRegularExpression uuid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    for (Backends backend : {Backends::prod, Backends::fakeProd, Backends::dev})
        EXPECT_TRUE(uuid.match(BackendsName::clientSecret(backend)).hasMatch());
    EXPECT_TRUE(
        QRegularExpression("^[A-Za-z0-9]{32}$").match(BackendsName::clientSecret(Backends::vesk)).hasMatch());
    EXPECT_FALSE(BackendsName::clientId(Backends::prod).isEmpty());
    EXPECT_FALSE(TextsPreinstalled::domain().isEmpty());
    EXPECT_FALSE(TextsPreinstalled::cardNumber().isEmpty());
    for (App app : AppExt::values())
        EXPECT_FALSE(AppExt::title(app).isEmpty() || AppExt::webAddress(app).isEmpty() ||
                     AppExt::appName(app).isEmpty());
    EXPECT_FALSE(AppExt::veskPackageId().isEmpty());
}

TEST_F(SettingsProcessTest, RealKeyringRoundTrip) {
    const QString dbusRunSession = QStandardPaths::findExecutable("dbus-run-session");
    const QString keyringDaemon = QStandardPaths::findExecutable("gnome-keyring-daemon");
    if (dbusRunSession.isEmpty() || keyringDaemon.isEmpty())
        GTEST_SKIP() << "needs dbus-run-session and gnome-keyring-daemon (packages dbus, gnome-keyring)";
    // HOME and XDG_RUNTIME_DIR point at throwaway directories, so the daemon's keyring files and
    // sockets stay apart from those of the user running the tests.
    QTemporaryDir home;
    QTemporaryDir runtime;
    // The XDG rules want a runtime directory that only its owner can access.
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    // Drops the user's own session, so the child depends on the bus that dbus-run-session starts
    // and no prompt can open on a display.
    environment.remove("DISPLAY");
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    // Paths travel as variables quoted in the script, so a space in the temporary path does not
    // split an argument.
    environment.insert("HELPER", helper());
    environment.insert("PREFS", path("keyring.ini"));
    environment.insert("DEPLOYMENT", deployment());
    // A private session bus with an unlocked keyring; another program's entry must survive our wipe.
    const QString script = QStringLiteral(R"sh(set -e
eval "$(printf pw | gnome-keyring-daemon --unlock --components=secrets)"
"$HELPER" foreign-write
"$HELPER" write --keyring --prefs "$PREFS" --deployment "$DEPLOYMENT"
"$HELPER" read --keyring --prefs "$PREFS" --deployment "$DEPLOYMENT" | sed 's/^{/{"run":"read",/'
"$HELPER" foreign-read
)sh");
    const ProcessResult run = runProgram(dbusRunSession, {"--", "bash", "-c", script}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const auto written = jsonLine(run.out, "accessToken");
    // Found by the tag that sed added. The tag has to go before the comparison, or the extra key
    // would make the two objects differ.
    auto read = jsonLine(run.out, "run");
    read.erase("run");
    ASSERT_FALSE(written.empty()) << run.out.constData();
    // Shows that the keyring was really in use and the values were not just served from memory.
    EXPECT_TRUE(written.at("_secureAvailable").as_bool()) << run.err.constData();
    EXPECT_EQ(read, written);
    EXPECT_EQ(read.at("accessToken").as_string(), "access.token,with \"quotes\"");
    // foreign-write ran before the settings' first start, whose wipe must not have touched this
    // entry.
    EXPECT_EQ(jsonLine(run.out, "value").at("value").as_string(), "theirs");
}

TEST_F(SettingsProcessTest, NoSecretServiceStillStarts) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.remove("DISPLAY");
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    const QStringList write = {"write",           "--keyring",    "--prefs",
                               path("nobus.ini"), "--deployment", deployment()};
    // Same arguments apart from the mode, so the second run opens the preferences file the first
    // one wrote.
    QStringList read = write;
    read[0] = "read";
    const ProcessResult written = runProgram(helper(), write, environment);
    const ProcessResult again = runProgram(helper(), read, environment);
    // Ending with 0 is part of the expectation: a missing secret service must not stop the program
    // from starting.
    ASSERT_EQ(written.exitCode, 0) << written.err.constData();
    ASSERT_EQ(again.exitCode, 0) << again.err.constData();
    const auto before = jsonLine(written.out, "accessToken");
    const auto after = jsonLine(again.out, "accessToken");
    EXPECT_FALSE(before.at("_secureAvailable").as_bool());
    EXPECT_EQ(before.at("accessToken").as_string(), "access.token,with \"quotes\""); // served from memory
    EXPECT_EQ(after.at("accessToken").as_string(), "");                              // so sign in again
    // The default is true, so false can only have come from the file of the first run.
    EXPECT_FALSE(after.at("isMailEnabled").as_bool());                               // preferences persist
}

} // namespace
