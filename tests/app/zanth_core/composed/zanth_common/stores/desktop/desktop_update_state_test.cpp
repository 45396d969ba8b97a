// The desktop update: the offer from the remote configuration, the download from the stand
// into the private folder, and the installation through a fake installer.

#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/manual_timers.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/services/version/update_windows_repository.h"
#include "zanth_common/stores/desktop/desktop_update_state.h"
#include "zanth_common/stores/dynamic_configs_state.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <coroutine>

using namespace zanth;
using namespace std::chrono_literals;
using testing_support::runSync;
using testsupport::TestStand;

namespace {

// Builds a configuration around one Windows update entry. An argument that is nullopt leaves its
// key out of the JSON altogether, so the tests cover an absent version or link, not an empty
// string.
std::optional<DynamicConfig> offer(std::optional<std::string> version, std::optional<QString> link) {
    auto o = boost::json::parse(R"({
      "headers": {"headerSystemId": "sys", "headerAppId": "app"},
      "cloud": {"gatewayUrl": "https://gw", "microservices": {}},
      "mobile": {"apps": {}}
    })")
                 .as_object();
    boost::json::object update;
    if (version)
        update["version"] = *version;
    if (link)
        update["link"] = link->toStdString();
    o["desktop"] = {{"windows", {{"messengerOnly", {{"syncInterval", 1}, {"update", update}}}}}};
    return DynamicConfig::fromJson(o);
}

// A configuration store that never loads: the tests set its configuration by hand.
std::unique_ptr<DynamicConfigsState> makeConfigs() {
    // The store takes the observer by reference, so the observer has to exist first. It becomes
    // the store's child below, and QObject deletes its children in its own destructor, so the
    // reference stays valid until the store's own members are gone.
    auto* navigator = new GlobalDispatchingObserver;
    auto configs = std::make_unique<DynamicConfigsState>(
        [](bool) -> QCoro::Task<LoadResult<DynamicConfig>> {
            co_return LoadResult<DynamicConfig>::failure("none");
        },
        [] { return QString("1.0.0"); }, [](std::optional<bool>) {}, *navigator);
    navigator->setParent(configs.get());
    return configs;
}

// Records each call in order and answers from two settable fields. In both, nullopt means success
// and a text is the failure's reason. install has no suspension point, so its task is finished as
// soon as it is called.
class FakeInstaller final : public PackageInstaller {
public:
    std::optional<QString> verifySignature(const QString& path) override {
        calls << "verify " + path;
        return signatureFailure;
    }
    QCoro::Task<std::optional<QString>> install(QString path) override {
        calls << "install " + path;
        co_return installFailure;
    }
    QStringList calls;
    std::optional<QString> signatureFailure;
    std::optional<QString> installFailure;
};

// An update repository for stores whose tests download nothing.
struct IdleRepository {
    // The order of these members matters. Each initializer uses the members above it, and
    // destruction runs the other way, so the folder is removed last.
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings =
        testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
    ApiClient api{*settings, {}};
    std::shared_ptr<UpdateWindowsRepository> repository =
        std::make_shared<UpdateWindowsRepository>(api, dir.filePath("cache"));
};

// ASSERT_TRUE returns from this helper only, so the calling test goes on after a failed open. The
// file is closed when the helper returns, which puts the bytes on disk before the store looks at
// them.
void writeUpdateFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// An offer needs a running version that parses, an offered version strictly above it, and a link.
// Each row of the table breaks at most one of these conditions.
TEST(WindowsUpdateOffer, AnUpdateIsOfferedOnlyForAHigherVersionWithALink) {
    struct Case {
        const char* running;
        std::optional<std::string> offered;
        bool withLink;
        bool available;
    };
    // Versions compare by number, part by part: 1.10.0 is above 1.4.0, although as text it would
    // sort below it. A pre-release ranks under its release, so 2.0.0-beta is offered 2.0.0 but not
    // the other way round.
    const std::vector<Case> cases = {
        {"1.4.0", "1.4.0", true, false},          {"1.4.0", "1.10.0", true, true},
        {"1.4.0", "1.3.9", true, false},          {"2.0.0-beta", "2.0.0", true, true},
        {"2.0.0", "2.0.0-beta", true, false},     {"1.4.0", "1.10.0", false, false},
        {"1.4.0", std::nullopt, true, false},     {"", "1.10.0", true, false},
        {"not a version", "1.10.0", true, false},
    };
    IdleRepository idle;
    UpdateWindowsRepository& repository = *idle.repository;
    for (const Case& c : cases) {
        // A new configuration store for each case, declared before the update store that refers to
        // it and so destroyed after it.
        auto configs = makeConfigs();
        configs->setConfigs(
            offer(c.offered, c.withLink ? std::optional<QString>("https://u.test/x.msi") : std::nullopt));
        // The two empty options are the link policy and the reader of the running version. This
        // test never calls initialize, so it sets the running version by hand.
        WindowsUpdateState store(*configs, repository, {std::make_shared<FakeInstaller>(), {}, {}});
        store.setCurrentVersion(QString::fromLatin1(c.running));
        EXPECT_EQ(store.isUpdateAvailable(), c.available) << c.running << " -> " << c.offered.value_or("none")
                                                          << (c.withLink ? " with" : " without") << " link";
    }

    // Before initialize has read the running version there is no offer.
    auto configs = makeConfigs();
    configs->setConfigs(offer("9.0.0", QString("https://u.test/x.msi")));
    WindowsUpdateState fresh(*configs, repository, {std::make_shared<FakeInstaller>(), {}, {}});
    EXPECT_FALSE(fresh.isUpdateAvailable());
    // The offered version is readable even while no update counts as available, since it comes
    // from the configuration alone. Clearing the configuration below therefore clears it at once.
    EXPECT_EQ(fresh.updateVersion(), Version::parse("9.0.0"));
    configs->setConfigs(std::nullopt);
    EXPECT_FALSE(fresh.updateVersion());
}

TEST(WindowsUpdateOffer, ProgressIsWrittenAtMostOnceASecond) {
    testing_support::ManualTimers timers;
    IdleRepository idle;
    UpdateWindowsRepository& repository = *idle.repository;
    auto configs = makeConfigs();
    WindowsUpdateState store(*configs, repository, {std::make_shared<FakeInstaller>(), {}, {}});
    std::vector<int> seen;
    // Only a value that is really written emits the signal, so a dropped one leaves no entry in
    // the list.
    QObject::connect(&store, &WindowsUpdateState::fileDownloadProgressChanged,
                     [&] { seen.push_back(store.fileDownloadProgress()); });
    // Twenty calls at 0, 100, ... 1900 ms. The eleventh comes at 1000 ms with 5 * 11 = 55, the
    // first call a full second after the write of 5; the nine in between are dropped.
    for (int percent = 5; percent <= 100; percent += 5) {
        store.setFileDownloadProgress(percent);
        timers.advance(100ms);
    }
    // Written at 0 ms, 1000 ms; the last 100 came 900 ms after the previous write and is dropped.
    EXPECT_EQ(seen, (std::vector<int>{5, 55}));
    // The loop left the clock at 2000 ms. This step makes it 2100 ms, 1100 ms after 55 was
    // written, so the repeated 100 gets through.
    timers.advance(100ms);
    store.setFileDownloadProgress(100);
    EXPECT_EQ(store.fileDownloadProgress(), 100);
}

namespace {

// Runs the whole update path against the stand. The stand, the API client, the temporary folder
// and the collected reports come from the base; the repository, the fake installer and the
// configuration are added here.
class WindowsUpdate : public testing_support::SignedInStandWithReports {
protected:
    // The repository is built from the base's API client and folder, so the base is set up first.
    // Until then the repository pointer is null and makeStore must not be called.
    void SetUp() override {
        SignedInStandWithReports::SetUp();
        repository = std::make_shared<UpdateWindowsRepository>(api(), dir.filePath("cache"));
    }
    // https only, and the stand's own loopback origin for these tests.
    WindowsUpdateState::LinkPolicy httpsOrTheStand() {
        // The origin is copied into the lambda, so the policy does not depend on the fixture once
        // it is made. Scheme, host and port must all match: another port on the same loopback host
        // is refused.
        const QUrl origin = stand.baseUrl();
        return [origin](const QUrl& link) {
            return WindowsUpdateState::httpsOnly(link) ||
                   (link.scheme() == origin.scheme() && link.host() == origin.host() &&
                    link.port() == origin.port());
        };
    }
    // The store gets references to the fixture's configuration and repository, so it must not
    // outlive the fixture. The running version is fixed at 2.3.0, which makes the 2.3.1 used by
    // the tests an update. An empty policy leaves the store with its https-only rule.
    std::unique_ptr<WindowsUpdateState> makeStore(WindowsUpdateState::LinkPolicy policy) {
        return std::make_unique<WindowsUpdateState>(
            *configs, *repository,
            WindowsUpdateState::Options{installer, std::move(policy), [] { return QString("2.3.0"); }});
    }
    // The id selects the stand's answer: the tests use 1 for a file that downloads and 404 for one
    // that fails.
    QString fileUrl(const QString& id) { return stand.url("/storage/api/v1/getFile/" + id).toString(); }

    std::shared_ptr<UpdateWindowsRepository> repository;
    // Shared with the store, so a test can change the installer's answers after the store is made
    // and read its calls afterwards.
    std::shared_ptr<FakeInstaller> installer = std::make_shared<FakeInstaller>();
    std::unique_ptr<DynamicConfigsState> configs = makeConfigs();
};

} // namespace

TEST_F(WindowsUpdate, InitializeDeletesEarlierInstallersAndReadsTheRunningVersion) {
    const QString folder = repository->updatesFolder();
    // mkpath creates the parents as well, so this one call makes both the updates folder and the
    // sub-folder that has to survive.
    ASSERT_TRUE(QDir().mkpath(folder + "/keep"));
    writeUpdateFile(folder + "/2.2.0.msi", "old");
    writeUpdateFile(folder + "/keep/inner.txt", "inner");

    auto store = makeStore({});
    runSync(store->initialize());
    EXPECT_FALSE(QFileInfo::exists(folder + "/2.2.0.msi"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/keep/inner.txt")) << "sub-folders stay";
    EXPECT_EQ(store->currentVersion(), Version::parse("2.3.0"));
    // The clean-up is no update activity: the status stays unset until a download starts.
    EXPECT_FALSE(store->updateStatus());
}

TEST_F(WindowsUpdate, DownloadsTheOfferIntoThePrivateFolderAndInstallsItAfterItsCheck) {
    // The stand's link is plain http, so this test needs the policy that also admits the stand's
    // origin.
    configs->setConfigs(offer("2.3.1", fileUrl("1")));
    auto store = makeStore(httpsOrTheStand());
    runSync(store->initialize());
    ASSERT_TRUE(store->isUpdateAvailable());

    // Connected before the download starts, so the list holds every change of status in order. An
    // extra or repeated change would fail the comparison below.
    std::vector<std::optional<UpdateStatus>> statuses;
    QObject::connect(store.get(), &WindowsUpdateState::updateStatusChanged,
                     [&] { statuses.push_back(store->updateStatus()); });
    runSync(store->startDownloading());
    EXPECT_EQ(statuses, (std::vector<std::optional<UpdateStatus>>{UpdateStatus::downloadingFile,
                                                                  UpdateStatus::fileDownloaded}));
    // The file is named after the offered version. The last part of the link, here "1", plays no
    // role in the name.
    const QString path = QDir(repository->updatesFolder()).filePath("2.3.1.msi");
    EXPECT_EQ(store->pathFile(), path);
    EXPECT_TRUE(QFileInfo(path).isFile());
    // In Qt's permission flags 0x0070 is the group's and 0x0007 everybody else's, so a zero result
    // means that only the owner can enter the folder.
    EXPECT_EQ(QFileInfo(repository->updatesFolder()).permissions().toInt() & 0x0077, 0);
    EXPECT_EQ(store->fileDownloadProgress(), 100) << "the first progress value is always written";
    EXPECT_TRUE(store->errorMessage().isNull());

    runSync(store->startInstalling());
    // The check comes first, and both calls get the same path, so the package that is run is the
    // one that was checked.
    EXPECT_EQ(installer->calls, QStringList({"verify " + path, "install " + path}));
    // A successful installer run has no status of its own; the store stays at fileDownloaded.
    EXPECT_EQ(store->updateStatus(), UpdateStatus::fileDownloaded);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(WindowsUpdate, FailuresEndInTheirStatusAndAreReported) {
    configs->setConfigs(offer("2.3.1", fileUrl("404")));
    auto store = makeStore(httpsOrTheStand());
    runSync(store->initialize());
    runSync(store->startDownloading());
    EXPECT_EQ(store->updateStatus(), UpdateStatus::downloadError);
    EXPECT_TRUE(store->errorMessage().contains("404")) << store->errorMessage();
    // A failed download leaves no path, which is what makes the install attempt below do nothing.
    EXPECT_TRUE(store->pathFile().isNull());
    // Kept for the last check of the test: neither the later good download nor the install
    // failures replace this text.
    const QString downloadError = store->errorMessage();
    ASSERT_EQ(reports.size(), 1);

    // Installing without a downloaded file does nothing.
    runSync(store->startInstalling());
    EXPECT_TRUE(installer->calls.isEmpty());

    // A retry downloads again; then a package that fails its check is never run.
    configs->setConfigs(offer("2.3.1", fileUrl("1")));
    runSync(store->startDownloading());
    ASSERT_EQ(store->updateStatus(), UpdateStatus::fileDownloaded);
    installer->signatureFailure = "signed by someone else";
    runSync(store->startInstalling());
    EXPECT_EQ(store->updateStatus(), UpdateStatus::installingError);
    // The single call is the check; install was not reached.
    EXPECT_EQ(installer->calls.size(), 1);
    EXPECT_TRUE(reports.last().contains("signed by someone else")) << reports.last();

    // A failed installer run is an install failure too; the last download error stays.
    installer->signatureFailure.reset();
    installer->installFailure = "msiexec failed with exit code 1603";
    runSync(store->startInstalling());
    EXPECT_EQ(store->updateStatus(), UpdateStatus::installingError);
    EXPECT_EQ(installer->calls.last(), "install " + store->pathFile());
    EXPECT_TRUE(reports.last().contains("1603"));
    EXPECT_EQ(store->errorMessage(), downloadError);
}

TEST_F(WindowsUpdate, OnlyHttpsLinksAreFetched) {
    configs->setConfigs(offer("2.3.1", fileUrl("1")));
    auto store = makeStore({}); // the shipped policy
    runSync(store->initialize());
    // Drops what was requested during set-up, so that the check below sees only what
    // startDownloading sends.
    stand.clearRequests();
    runSync(store->startDownloading());
    EXPECT_EQ(store->updateStatus(), UpdateStatus::downloadError);
    EXPECT_EQ(store->errorMessage(), WindowsUpdateState::insecureLinkText());
    EXPECT_TRUE(stand.requests("/storage").empty()) << "nothing is asked of an http address";
    EXPECT_FALSE(QFileInfo::exists(QDir(repository->updatesFolder()).filePath("2.3.1.msi")));

    // QUrl lower-cases the scheme while parsing, so the capital spelling passes as well.
    for (const char* link : {"https://updates.test/a.msi", "HTTPS://updates.test/a.msi"})
        EXPECT_TRUE(WindowsUpdateState::httpsOnly(QUrl(link))) << link;
    // Besides the other schemes, this list has an https link without a host, a relative path and
    // an empty link. The scheme alone is not enough.
    for (const char* link :
         {"http://updates.test/a.msi", "file:///tmp/a.msi", "ftp://h/a.msi", "https:///a.msi", "a.msi", ""})
        EXPECT_FALSE(WindowsUpdateState::httpsOnly(QUrl(link))) << link;

    // No link at all: nothing starts.
    configs->setConfigs(offer("2.3.1", std::nullopt));
    // An absent link differs from a refused one: here the status stays unset, while the http link
    // above ended in downloadError.
    auto quiet = makeStore({});
    runSync(quiet->startDownloading());
    EXPECT_FALSE(quiet->updateStatus());
}

namespace {

// An installer whose run the test ends by hand.
class HeldInstaller final : public PackageInstaller {
public:
    std::optional<QString> verifySignature(const QString&) override { return std::nullopt; }
    // Stores a closure in finish and suspends; the test calls finish to let the run end with a
    // failure. It may be called once per run, because afterwards the coroutine behind the handle
    // has ended.
    QCoro::Task<std::optional<QString>> install(QString) override {
        struct Awaiter {
            // Points into the installer, so the installer has to stay alive until the run has been
            // suspended and resumed.
            std::function<void()>* resume;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> h) {
                *resume = [h] { h.resume(); };
            }
            void await_resume() const noexcept {}
        };
        Awaiter awaiter{&finish};
        co_await awaiter;
        co_return QString("msiexec failed with exit code 1603");
    }
    std::function<void()> finish;
};

} // namespace

TEST_F(WindowsUpdate, AStoreDestroyedWhileItDownloadsOrInstallsIsNotTouchedAfterwards) {
    configs->setConfigs(offer("2.3.1", fileUrl("1")));
    testsupport::StandScript slow;
    slow.method = "GET";
    slow.path = "/storage/api/v1/getFile/{id}";
    slow.body = "package";
    // The delay keeps the reply outstanding long enough to destroy the store in the middle of the
    // download.
    slow.delayMs = 300;
    stand.script(slow);
    auto store = makeStore(httpsOrTheStand());
    runSync(store->initialize());
    // A QCoro task starts running at the call, so the status has already changed here, before the
    // event loop has turned.
    auto downloading = store->startDownloading();
    EXPECT_EQ(store->updateStatus(), UpdateStatus::downloadingFile);
    // Destroying the store does not cancel the transfer: the repository belongs to the fixture,
    // and the file still arrives in its folder.
    store.reset();
    const QString file = QDir(repository->updatesFolder()).filePath("2.3.1.msi");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(file).isFile(); }, 5000));
    // Lets any continuation that is still queued run now, while a touch of the destroyed store
    // would show up in this test.
    QCoreApplication::processEvents();

    // The installer's failure comes back to no store: nothing is reported.
    auto held = std::make_shared<HeldInstaller>();
    auto installing = std::make_unique<WindowsUpdateState>(
        *configs, *repository, WindowsUpdateState::Options{held, httpsOrTheStand(), {}});
    configs->setConfigs(offer("2.3.1", fileUrl("1")));
    runSync(installing->startDownloading());
    ASSERT_EQ(installing->updateStatus(), UpdateStatus::fileDownloaded);
    auto running = installing->startInstalling();
    // finish is set only when install has reached its suspension point, so this proves that the
    // store is destroyed during the run and not before it.
    ASSERT_TRUE(held->finish);
    installing.reset();
    held->finish();
    EXPECT_TRUE(reports.isEmpty()) << reports.join("; ").toStdString();
}

TEST(PackageInstallers, AProcessRunIsCheckedAndOnThisHostNothingIsInstalled) {
    QTemporaryDir dir;
    const QString package = dir.filePath("2.3.1.msi");
    writeUpdateFile(package, "package");
    const auto passes = [](const QString&) -> std::optional<QString> { return std::nullopt; };

    // The program gets the fixed arguments and then the package.
    const QString log = dir.filePath("args.txt");
    // With sh -c, the first argument after the script becomes $0. The package is appended after
    // the fixed arguments, so the script writes the package's path to the log, and the file must
    // hold exactly that path.
    ProcessPackageInstaller recording("/bin/sh", {"-c", "printf '%s' \"$0\" > '" + log + "'"}, passes);
    EXPECT_FALSE(recording.verifySignature(package));
    EXPECT_FALSE(runSync(recording.install(package)));
    QFile args(log);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()), package);

    // A program that runs and fails is reported with its exit code; one that does not start, as
    // below, gets a different text.
    ProcessPackageInstaller failing("/bin/sh", {"-c", "exit 3"}, passes);
    EXPECT_EQ(runSync(failing.install(package)).value_or(""), "/bin/sh failed with exit code 3");
    ProcessPackageInstaller missing(dir.filePath("no-such-program"), {}, passes);
    EXPECT_TRUE(runSync(missing.install(package)).value_or("").contains("cannot be started"));
    // An installer without a check returns a failure text instead of passing the package.
    EXPECT_TRUE(ProcessPackageInstaller("/bin/true", {}, {}).verifySignature(package)) << "no check: refused";

    const auto platform = makePlatformPackageInstaller();
    EXPECT_EQ(platform->verifySignature(package).value_or(""),
              "installing an update is possible on Windows only");
}
