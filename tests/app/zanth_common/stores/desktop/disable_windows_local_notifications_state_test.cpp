// The desktop-notifications switch: starts from the preference, follows its writes, and
// setEnable changes it without writing the preference.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "zanth_common/stores/desktop/disable_windows_local_notifications_state.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// The preferences file lies in a temporary folder made for each test, so nothing is stored when a
// test begins.
class DisableNotifications : public ::testing::Test {
protected:
    std::shared_ptr<Settings> openSettings() {
        return testing_support::makeSettings(dir.filePath("prefs.ini"),
                                             std::make_shared<InMemorySecureStore>());
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(DisableNotifications, StartsFromThePreferenceAndFollowsItsWrites) {
    auto settings = openSettings();
    // A temporary store is enough here, as only its starting value is read.
    EXPECT_FALSE(DisableWindowsLocalNotificationsState(*settings).enable()) << "never stored: shown";

    settings->setDisableWindowsLocalNotificationsEnabled(true);
    // Created after the write, so this checks the starting value; the write further down checks
    // that a living store follows.
    DisableWindowsLocalNotificationsState store(*settings);
    EXPECT_TRUE(store.enable());

    int changes = 0;
    QObject::connect(&store, &DisableWindowsLocalNotificationsState::enableChanged, [&] { ++changes; });
    settings->setDisableWindowsLocalNotificationsEnabled(false);
    EXPECT_FALSE(store.enable()) << "a write of the preference reaches a living store";
    settings->setDisableWindowsLocalNotificationsEnabled(false);
    // The second write repeats the value and brings no signal: only real changes are announced.
    EXPECT_EQ(changes, 1);
}

TEST_F(DisableNotifications, SetEnableActsAtOnceAndLeavesThePreferenceToTheCaller) {
    auto settings = openSettings();
    DisableWindowsLocalNotificationsState store(*settings);
    int changes = 0;
    QObject::connect(&store, &DisableWindowsLocalNotificationsState::enableChanged, [&] { ++changes; });

    store.setEnable(true);
    // Repeats the value on purpose; the count below stays at 1.
    store.setEnable(true);
    EXPECT_TRUE(store.enable());
    EXPECT_EQ(changes, 1);
    // The store and the preference now disagree until the caller writes the preference itself.
    EXPECT_FALSE(settings->isDisableWindowsLocalNotificationsEnabled());

    store.setEnable(false);
    EXPECT_FALSE(store.enable());
    // Going back to false is a real change again, the second one.
    EXPECT_EQ(changes, 2);
}
