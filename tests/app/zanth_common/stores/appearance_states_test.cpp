/*
 * Checks the stores behind the look of the program: theme, message scale, blur and the optimized
 * graphics mode. Most of the checks concern the interplay of a store with Settings, where a value
 * chosen in the store can hide the stored one and a write to the settings reaches a store that
 * already exists. The tests open Settings over a temporary prefs.ini and build the stores from a
 * reference to it, so the settings are opened first.
 */
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/blur_app_state.h"
#include "zanth_common/stores/desktop/windows_optimized_graphics_mode_state.h"
#include "zanth_common/stores/theme_state.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

class AppearanceStates : public ::testing::Test {
protected:
    // Reads the file through a QSettings of its own, past the Settings object, to see what was
    // really written.
    QString storedTheme() const {
        return QSettings(prefsPath(), QSettings::IniFormat).value("theme").toString();
    }
    QString prefsPath() const { return dir.filePath("prefs.ini"); }
    std::shared_ptr<Settings> open() {
        return testing_support::makeSettings(prefsPath(), std::make_shared<InMemorySecureStore>());
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(AppearanceStates, ThemeFollowsTheChoiceThenTheStoredPreference) {
    auto settings = open();
    ThemeState theme(*settings);
    EXPECT_EQ(theme.themeMode(), ThemeMode::light); // nothing stored, nothing chosen

    QSignalSpy changes(&theme, &ThemeState::themeModeChanged);
    theme.setThemeMode(ThemeMode::dark);
    EXPECT_EQ(theme.themeMode(), ThemeMode::dark);
    EXPECT_EQ(settings->themeMode(), ThemeMode::dark);
    // Choosing the mode already in force emits nothing, so the count stays at one.
    theme.setThemeMode(ThemeMode::dark);
    EXPECT_EQ(changes.count(), 1);

    // A second store over the same settings stands for the next start: it has no choice of its own
    // and takes the stored dark.
    ThemeState nextRun(*settings);
    EXPECT_EQ(nextRun.themeMode(), ThemeMode::dark);
    // Clearing does not fall back to the dark stored a moment ago: light comes into force and is
    // stored as well.
    nextRun.setThemeMode(std::nullopt);
    EXPECT_EQ(nextRun.themeMode(), ThemeMode::light);
    EXPECT_EQ(settings->themeMode(), ThemeMode::light);
    // Lets go of the settings before the file is read; no theme state is used after this.
    settings.reset();
    EXPECT_EQ(storedTheme(), "light");
}

TEST_F(AppearanceStates, TheStoredModeIsFollowedWhereverItIsWritten) {
    auto settings = open();
    ThemeState theme(*settings);
    QSignalSpy changes(&theme, &ThemeState::themeModeChanged);
    settings->setThemeMode(ThemeMode::dark); // another store, or the settings page, writes it
    EXPECT_EQ(theme.themeMode(), ThemeMode::dark);
    settings->setThemeMode(ThemeMode::dark);
    EXPECT_EQ(changes.count(), 1);

    // A choice of this run wins over the stored mode until it is cleared.
    theme.setThemeMode(ThemeMode::system);
    settings->setThemeMode(ThemeMode::light);
    EXPECT_EQ(theme.themeMode(), ThemeMode::system);
    theme.setThemeMode(std::nullopt);
    EXPECT_EQ(theme.themeMode(), ThemeMode::light);
}

TEST_F(AppearanceStates, ScaleAndBlur) {
    auto settings = open();
    ThemeState theme(*settings);
    EXPECT_EQ(theme.messengerScale(), MessengerScale::regular);
    theme.changeScale(MessengerScale::large);
    EXPECT_EQ(theme.messengerScale(), MessengerScale::large);
    theme.changeScale(std::nullopt);
    EXPECT_EQ(theme.messengerScale(), MessengerScale::regular);

    BlurAppState blur;
    EXPECT_FALSE(blur.isBlur());
    // set() returns the resulting state, not whether it succeeded, which is why set(false) gives
    // false below.
    EXPECT_TRUE(blur.set(true));
    EXPECT_TRUE(blur.isBlur());
    EXPECT_FALSE(blur.set(false));
    EXPECT_FALSE(blur.isBlur());
}

TEST_F(AppearanceStates, OptimizedGraphicsFollowsTheFlagAndLeavesItAlone) {
    auto settings = open();
    EXPECT_FALSE(WindowsOptimizedGraphicsModeState(*settings).enable());
    settings->setWindowsOptimizedGraphicsModeEnabled(true);
    WindowsOptimizedGraphicsModeState mode(*settings);
    EXPECT_TRUE(mode.enable());
    // Switches off this store alone; the stored flag stays true.
    mode.setEnable(false);
    EXPECT_FALSE(mode.enable());
    EXPECT_TRUE(settings->isWindowsOptimizedGraphicsModeEnabled());

    // A later write of the flag reaches the living store.
    settings->setWindowsOptimizedGraphicsModeEnabled(false);
    // The flag was still true before these two writes, so it goes through false first to make this
    // one a real change. That change overrides the mode's own off.
    settings->setWindowsOptimizedGraphicsModeEnabled(true);
    EXPECT_TRUE(mode.enable());
}
