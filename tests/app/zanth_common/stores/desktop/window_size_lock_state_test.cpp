// The window's size limits, hide-on-close and the tray icon, against fakes of both.

#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "fake_desktop.h"
#include "zanth_common/stores/desktop/window_size_lock_state.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zanth;
using testing_support::FakeTray;
using testing_support::FakeWindowManager;
using testing_support::runSync;

namespace {

class WindowSizeLock : public ::testing::Test {
protected:
    // The journal still holds entries of earlier tests, so it is emptied before the store does
    // anything. Each test then starts with an initialised store and a window that is not ready
    // yet.
    void SetUp() override {
        testing_support::desktopJournal().clear();
        runSync(store->initialize());
    }

    // Shared with the store, so both fakes can still be examined after store.reset().
    std::shared_ptr<FakeWindowManager> window = std::make_shared<FakeWindowManager>();
    std::shared_ptr<FakeTray> tray = std::make_shared<FakeTray>();
    // Declared last because it is built from the two fakes, and members are initialised in the
    // order of declaration.
    std::unique_ptr<WindowSizeLockState> store = std::make_unique<WindowSizeLockState>(window, tray);
};

} // namespace

TEST_F(WindowSizeLock, InitializeShowsTheTrayAndLimitsTheWindowOnceItIsReady) {
    // value(0) gives an empty string for an empty list, so a missing call fails the comparison and
    // does not abort.
    EXPECT_EQ(window->calls.value(0), "ensureInitialized");
    EXPECT_EQ(tray->icon, "assets/tray/32.ico");
    EXPECT_EQ(tray->toolTip, "Брайтдеск");
    const std::vector<TrayMenuItem> menu = {
        {"show_window", "normal", "Показать окно"}, {"", "separator", ""}, {"exit_app", "normal", "Выход"}};
    EXPECT_EQ(tray->menu, menu);
    EXPECT_EQ(tray->listeners.size(), 1u);
    EXPECT_EQ(window->listeners.size(), 1u);
    EXPECT_TRUE(window->preventClose);

    EXPECT_FALSE(window->minimumSize.isValid()) << "no limits before the window is ready";
    window->becomeReady();
    EXPECT_EQ(window->minimumSize, QSize(720, 600));
    EXPECT_EQ(window->maximumSize, QSize(9999, 9999));
    EXPECT_FALSE(store->isWindowSizeLocked());
    EXPECT_FALSE(store->windowSize().isValid());
}

// Limits equal to the window's size make the window manager un-maximise and re-place the window:
// the lock keeps the size it froze, and the window keeps its limits.
TEST_F(WindowSizeLock, LockRecordsTheCurrentSizeAndLeavesTheWindowsLimits) {
    window->becomeReady();
    // The limits set when the window became ready are in this list and would spoil the check
    // below.
    window->calls.clear();

    runSync(store->lockWindowSize());
    EXPECT_TRUE(store->isWindowSizeLocked());
    // The size reported by the fake's bounds() at the moment of the lock.
    EXPECT_EQ(store->windowSize(), QSize(1280, 720));
    runSync(store->unlockWindowSize());
    EXPECT_FALSE(store->isWindowSizeLocked());
    EXPECT_FALSE(store->windowSize().isValid());
    EXPECT_TRUE(window->calls.filter(QRegularExpression("^(min|max) ")).isEmpty()) << window->calls.join(", ").toStdString();
    EXPECT_EQ(window->minimumSize, QSize(720, 600));
    EXPECT_EQ(window->maximumSize, QSize(9999, 9999));
}

TEST_F(WindowSizeLock, TheTrayIconChangesOnlyWhenTheIconDoes) {
    // Drops the entry made by initialize, which has already set the normal icon; asking for it
    // again must therefore do nothing.
    tray->calls.clear();
    store->setSystemIcon(SystemTrayIcon::normal);
    EXPECT_TRUE(tray->calls.isEmpty());

    store->setSystemIcon(SystemTrayIcon::active);
    store->setSystemIcon(SystemTrayIcon::active);
    // Two requests for the active icon, one call.
    EXPECT_EQ(tray->calls, QStringList({"icon assets/tray/32_active.ico"}));
    EXPECT_EQ(store->currentIcon(), SystemTrayIcon::active);

    store->setSystemIcon(SystemTrayIcon::normal);
    EXPECT_EQ(tray->calls.last(), "icon assets/tray/32.ico");
}

TEST_F(WindowSizeLock, ClosingHidesIntoTheTrayAndTheTrayBringsTheWindowBack) {
    window->close();
    EXPECT_FALSE(window->visible);
    EXPECT_FALSE(window->destroyed);
    EXPECT_TRUE(tray->shown);

    tray->click("show_window");
    EXPECT_TRUE(window->visible);

    // Hides the window directly, without the store, so the press has something to bring back.
    window->hide();
    tray->press(false);
    EXPECT_TRUE(window->visible) << "a primary press shows the window";

    tray->calls.clear();
    tray->press(true);
    // A secondary press opens the menu.
    EXPECT_EQ(tray->calls, QStringList({"popUp"}));

    window->calls.clear();
    tray->click("no_such_item");
    // An unknown key is ignored: no call reaches the window.
    EXPECT_TRUE(window->calls.isEmpty());
    EXPECT_FALSE(window->destroyed);
}

TEST_F(WindowSizeLock, WithoutATrayToComeBackFromClosingEndsTheProgram) {
    // Switched off only after initialize, so what counts is whether there is a tray at the moment
    // of closing.
    tray->available = false;
    window->close();
    EXPECT_TRUE(window->destroyed);
    EXPECT_FALSE(window->calls.contains("hide"));
    EXPECT_TRUE(tray->listeners.empty());
    EXPECT_TRUE(window->listeners.empty());
}

TEST_F(WindowSizeLock, ExitStopsListeningRemovesTheIconAndEndsTheProgram) {
    tray->click("exit_app");
    // The order is the point: each side stops listening before it is destroyed, and the window
    // goes last because that ends the program.
    EXPECT_EQ(testing_support::desktopJournal(), QStringList({"tray removeListener", "tray destroy",
                                                              "window removeListener", "window destroy"}));
    EXPECT_TRUE(tray->listeners.empty());
    EXPECT_TRUE(window->listeners.empty());

    // Nothing reaches the store any more, and destroying it touches nothing twice.
    store.reset();
    // Still the four entries from the exit: the destructor removes no listener and destroys
    // nothing a second time.
    EXPECT_EQ(testing_support::desktopJournal().size(), 4);
}

TEST_F(WindowSizeLock, WithoutAHostServiceEverythingIsHarmless) {
    // Both adapters are made without a host service behind them, and the store has to get through
    // its whole cycle with them.
    WindowSizeLockState bare(makePlatformWindowManager(nullptr), makePlatformTray(nullptr));
    runSync(bare.initialize());
    runSync(bare.lockWindowSize());
    EXPECT_TRUE(bare.isWindowSizeLocked());
    // A valid size of zero, unlike the invalid one that an unlocked store reports.
    EXPECT_EQ(bare.windowSize(), QSize(0, 0));
    bare.setSystemIcon(SystemTrayIcon::active);
    // Called directly on the store, as no tray is there to deliver the click.
    bare.onTrayMenuItemClick("exit_app");
    runSync(bare.unlockWindowSize());
    EXPECT_FALSE(bare.isWindowSizeLocked());
}

TEST_F(WindowSizeLock, DisposeStopsListeningAndALateReadyWindowIsLeftAlone) {
    runSync(store->dispose());
    EXPECT_TRUE(tray->listeners.empty());
    EXPECT_TRUE(window->listeners.empty());
    // The fake still holds the callback registered in SetUp, so this runs it after the dispose.
    window->becomeReady();
    EXPECT_FALSE(window->minimumSize.isValid()) << "the ready callback of a disposed store does nothing";
    EXPECT_TRUE(tray->shown) << "the tray icon stays";

    runSync(store->initialize());
    // Exactly one listener on each side: a disposed store can be initialised again without
    // registering twice.
    EXPECT_EQ(tray->listeners.size(), 1u);
    EXPECT_EQ(window->listeners.size(), 1u);
    // This time without a dispose, so the destructor has to take the listeners off itself;
    // otherwise the fakes would keep pointers to a deleted store.
    store.reset();
    EXPECT_TRUE(tray->listeners.empty());
    EXPECT_TRUE(window->listeners.empty());
}

// Each collaborator is left out in turn while the other is real, so each null is refused on its
// own, already in the constructor.
TEST(WindowSizeLockCollaborators, AWindowManagerAndATrayAreRequired) {
    EXPECT_THROW(WindowSizeLockState(nullptr, std::make_shared<FakeTray>()), std::invalid_argument);
    EXPECT_THROW(WindowSizeLockState(std::make_shared<FakeWindowManager>(), nullptr), std::invalid_argument);
}
