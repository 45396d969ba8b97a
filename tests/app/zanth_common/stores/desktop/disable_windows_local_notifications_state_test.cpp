// The desktop-notifications switch: read from the preference once, changed only by setEnable.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/desktop/disable_windows_local_notifications_state.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

class DisableNotifications : public ::testing::Test {
protected:
    std::shared_ptr<Settings> openSettings() {
        return testing_support::makeSettings(dir.filePath("prefs.ini"),
                                             std::make_shared<InMemorySecureStore>());
    }
    void TearDown() override { ServiceRegistry::instance().reset(); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(DisableNotifications, FollowsThePreferenceReadAtCreation) {
    auto settings = openSettings();
    EXPECT_FALSE(DisableWindowsLocalNotificationsState(settings.get()).enable()) << "never stored: shown";

    settings->setDisableWindowsLocalNotificationsEnabled(true);
    ServiceRegistry::instance().registerSingleton<Settings>(settings);
    DisableWindowsLocalNotificationsState fromRegistry;
    EXPECT_TRUE(fromRegistry.enable());

    // Read once: a later write of the preference does not reach a living store.
    settings->setDisableWindowsLocalNotificationsEnabled(false);
    EXPECT_TRUE(fromRegistry.enable());

    ServiceRegistry::instance().reset();
    EXPECT_FALSE(DisableWindowsLocalNotificationsState().enable()) << "no settings at all: shown";
}

TEST_F(DisableNotifications, SetEnableActsAtOnceAndLeavesThePreferenceToTheCaller) {
    auto settings = openSettings();
    DisableWindowsLocalNotificationsState store(settings.get());
    int changes = 0;
    QObject::connect(&store, &DisableWindowsLocalNotificationsState::enableChanged, [&] { ++changes; });

    store.setEnable(true);
    store.setEnable(true);
    EXPECT_TRUE(store.enable());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(settings->isDisableWindowsLocalNotificationsEnabled());

    store.setEnable(false);
    EXPECT_FALSE(store.enable());
    EXPECT_EQ(changes, 2);
}
