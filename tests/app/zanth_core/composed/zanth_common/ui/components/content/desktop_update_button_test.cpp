// The desktop update banner over the update store: the offer, the download's percent, the
// downloaded file, the failures and their retries, and no space at all without an update.

#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/version/update_windows_repository.h"
#include "zanth_common/stores/desktop/desktop_update_state.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/ui/components/content/desktop_update_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace zanth;

namespace {

std::optional<DynamicConfig> offer(const std::string& version,
                                   const std::string& link = "https://u.test/x.msi") {
    auto o = boost::json::parse(R"({
      "headers": {"headerSystemId": "sys", "headerAppId": "app"},
      "cloud": {"gatewayUrl": "https://gw", "microservices": {}},
      "mobile": {"apps": {}}
    })")
                 .as_object();
    boost::json::object update;
    update["version"] = version;
    update["link"] = link;
    o["desktop"] = {{"windows", {{"messengerOnly", {{"syncInterval", 1}, {"update", update}}}}}};
    return DynamicConfig::fromJson(o);
}

class Installer final : public PackageInstaller {
public:
    std::optional<QString> verifySignature(const QString&) override { return std::nullopt; }
    QCoro::Task<std::optional<QString>> install(QString path) override {
        calls << path;
        co_return failure;
    }
    QStringList calls;
    std::optional<QString> failure = QStringLiteral("отказано");
};

struct UpdateFixture {
    // stand: the signed-in stand's client, whose plain-http links are let through.
    explicit UpdateFixture(ApiClient* stand = nullptr) {
        const bool allowAnyLink = stand != nullptr;
        if (stand)
            repository = std::make_shared<UpdateWindowsRepository>(*stand, dir.filePath("cache"));
        auto* navigator = new GlobalDispatchingObserver;
        configs = std::make_unique<DynamicConfigsState>(
            [](bool) -> QCoro::Task<LoadResult<DynamicConfig>> {
                co_return LoadResult<DynamicConfig>::failure("none");
            },
            [] { return QString("1.0.0"); }, [](std::optional<bool>) {}, *navigator);
        navigator->setParent(configs.get());
        WindowsUpdateState::LinkPolicy anyLink;
        if (allowAnyLink)
            anyLink = [](const QUrl&) { return true; };
        store = std::make_unique<WindowsUpdateState>(*configs, *repository,
                                                     WindowsUpdateState::Options{installer, anyLink, {}});
        store->setCurrentVersion("1.4.0");
    }
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings =
        testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
    ApiClient api{*settings, {}};
    std::shared_ptr<UpdateWindowsRepository> repository =
        std::make_shared<UpdateWindowsRepository>(api, dir.filePath("cache"));
    std::shared_ptr<Installer> installer = std::make_shared<Installer>();
    std::unique_ptr<DynamicConfigsState> configs;
    std::unique_ptr<WindowsUpdateState> store;
};

} // namespace

TEST(DesktopUpdateButton, EachStateOfTheStoreHasItsBannerAndItsTap) {
    KitContext kit;
    UpdateFixture f;
    DesktopUpdateButton banner(kit, *f.store);
    banner.resize(400, banner.sizeHint().height());
    EXPECT_EQ(banner.part(), DesktopUpdateButton::Part::none);
    EXPECT_EQ(banner.height(), 0) << "no update takes no space";
    EXPECT_EQ(banner.sizeHint().height(), 0);

    f.configs->setConfigs(offer("1.10.0"));
    EXPECT_EQ(banner.part(), DesktopUpdateButton::Part::availableUpdate);
    EXPECT_EQ(banner.title(), "Новая версия 1.10.0 доступна");
    EXPECT_EQ(banner.subtitle(), "Нажмите чтобы скачать обновление");
    EXPECT_EQ(banner.height(), 82);

    f.store->bindableUpdateStatus().setValue(UpdateStatus::downloadingFile);
    f.store->bindableFileDownloadProgress().setValue(42);
    EXPECT_EQ(banner.title(), "Идет загрузка файла 42%");
    EXPECT_FALSE(banner.isTappable());

    f.store->bindablePathFile().setValue(f.dir.filePath("x.msi"));
    f.store->bindableUpdateStatus().setValue(UpdateStatus::fileDownloaded);
    EXPECT_EQ(banner.title(), "Обновление загруженно");
    EXPECT_EQ(banner.subtitle(), "Нажмите чтобы установить");

    banner.show();
    auto* surface = banner.findChild<InkSurface*>();
    QTest::mouseClick(surface, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.installer->calls.size(), 1);
    EXPECT_EQ(banner.part(), DesktopUpdateButton::Part::error);
    EXPECT_EQ(banner.bannerColour(), QColor::fromRgba(0xE9FF3131));
    EXPECT_TRUE(banner.title().startsWith("Произошла ошибка. "));
    EXPECT_EQ(banner.subtitle(), "Нажмите чтобы повторить");
    QTest::mouseClick(surface, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.installer->calls.size(), 2) << "after an install failure a tap retries the install";

    f.store->bindableErrorMessage().setValue(QString(10240, QLatin1Char('x')));
    EXPECT_EQ(banner.title().size(), 18 + 10240);
    f.store->bindableErrorMessage().setValue(QString());
    EXPECT_EQ(banner.title(), "Произошла ошибка. ");
}

// The stand serves the installer: a tap on the offer downloads it to the downloaded banner, and
// a tap there hands the file to the installer.
class UpdateOnStand : public testing_support::SignedInStand {};

TEST_F(UpdateOnStand, TheOfferDownloadsTheServedFileAndATapInstallsIt) {
    KitContext kit;
    UpdateFixture f(&api());
    DesktopUpdateButton banner(kit, *f.store);
    banner.resize(400, 82);
    banner.show();
    const QString path = QStringLiteral("/stand/sample.txt");
    f.configs->setConfigs(offer("1.10.0", stand.url(path).toString().toStdString()));
    ASSERT_EQ(banner.title(), "Новая версия 1.10.0 доступна");
    auto* surface = banner.findChild<InkSurface*>();
    QTest::mouseClick(surface, Qt::LeftButton);
    QElapsedTimer waited;
    waited.start();
    while (banner.part() != DesktopUpdateButton::Part::fileDownloaded && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(banner.part(), DesktopUpdateButton::Part::fileDownloaded) << banner.title().toStdString();
    EXPECT_EQ(banner.title(), "Обновление загруженно");
    EXPECT_EQ(stand.requests(path).size(), 1u);
    QTest::mouseClick(surface, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(f.installer->calls.size(), 1);
    EXPECT_TRUE(QFileInfo(f.installer->calls.first()).exists());
    EXPECT_TRUE(banner.title().startsWith("Произошла ошибка. "));
}
