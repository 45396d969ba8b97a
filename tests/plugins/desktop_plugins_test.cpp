// The real window-management and tray plug-ins under Xvfb, reached as the app reaches them
// (engine services behind the app-side adapters) and driven by the desktop stores.

#include "common/run_sync.h"
#include "engine/engine.h"
#include "engine/plugin_registrar.h"
#include "engine/top_level_window.h"
#include "plugins/tray/tray_plugin.h"
#include "plugins/tray/tray_service.h"
#include "plugins/window_manager/window_manager_plugin.h"
#include "plugins/window_manager/window_manager_service.h"
#include "zanth_common/states/desktop/window_size_lock_state.h"
#include "zanth_common/states/desktop/window_status_state.h"

#include <QCloseEvent>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

// A bare top-level window that closes on every close it gets: only the plug-in and the store
// can keep it open.
class TestWindow final : public QWidget, public engine::TopLevelWindow {
public:
    QWidget* widget() override { return this; }
    void requestClose(bool) override { close(); }
    bool closedForGood() const { return m_closedForGood; }

protected:
    void closeEvent(QCloseEvent* event) override {
        m_closedForGood = true;
        event->accept();
    }

private:
    bool m_closedForGood = false;
};

class DesktopPlugins : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
        window.resize(1280, 720);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        engine.setWindow(&window);
        TrayPluginRegisterWithRegistrar(engine.registrarForPlugin("TrayPlugin")->handle());
        WindowManagerPluginRegisterWithRegistrar(engine.registrarForPlugin("WindowManagerPlugin")->handle());
        windowService = engine.service<plugins::WindowManagerService>();
        trayService = engine.service<plugins::TrayService>();
        ASSERT_TRUE(windowService && trayService);
        windowManager = makePlatformWindowManager(&engine);
        lockState = std::make_unique<WindowSizeLockState>(windowManager, makePlatformTray(&engine));
        runSync(lockState->initialize());
    }
    void TearDown() override {
        lockState.reset();
        windowManager.reset();
        engine.shutdown();
    }

    TestWindow window;
    engine::Engine engine;
    plugins::WindowManagerService* windowService = nullptr;
    plugins::TrayService* trayService = nullptr;
    std::shared_ptr<WindowManager> windowManager;
    std::unique_ptr<WindowSizeLockState> lockState;
};

} // namespace

TEST_F(DesktopPlugins, WindowLimitsMinimiseAndCloseToTheTray) {
    QTRY_COMPARE_WITH_TIMEOUT(window.minimumSize(), QSize(720, 600), 5000);
    EXPECT_EQ(window.maximumSize(), QSize(9999, 9999));

    runSync(lockState->lockWindowSize());
    EXPECT_EQ(lockState->windowSize(), QSize(1280, 720));
    EXPECT_EQ(window.minimumSize(), QSize(1280, 720));
    EXPECT_EQ(window.maximumSize(), QSize(1280, 720));
    runSync(lockState->unlockWindowSize());
    EXPECT_EQ(window.minimumSize(), QSize(720, 600));
    EXPECT_EQ(window.maximumSize(), QSize(9999, 9999));

    // Minimising and restoring reach the window-status store.
    WindowStatusState status(windowManager);
    runSync(status.initialize());
    window.showMinimized();
    QTRY_COMPARE_WITH_TIMEOUT(status.currentWindowState(), WindowStatus::minimized, 5000);
    EXPECT_TRUE(windowService->isMinimized());
    EXPECT_EQ(status.requestDelay(), std::chrono::seconds(10));
    windowService->show();
    QTRY_COMPARE_WITH_TIMEOUT(status.currentWindowState(), WindowStatus::expanded, 5000);
    EXPECT_EQ(status.requestDelay(), std::chrono::seconds(1));

    // Without a tray the window could not come back: closing ends the program instead.
    if (!trayService->isAvailable()) {
        EXPECT_TRUE(window.close());
        EXPECT_TRUE(window.closedForGood());
        EXPECT_FALSE(trayService->isShown());
        return;
    }
    // An ordinary close hides the window and keeps it; the tray's item brings it back.
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.closedForGood());
    lockState->onTrayMenuItemClick("show_window");
    QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 5000);

    // "Выход" closes the window for good.
    lockState->onTrayMenuItemClick("exit_app");
    EXPECT_TRUE(window.closedForGood());
    EXPECT_FALSE(trayService->isShown());
}

TEST_F(DesktopPlugins, TrayIconToolTipAndMenu) {
    // Set up whether or not a tray exists: the service keeps what it was given.
    EXPECT_EQ(trayService->icon(), "assets/tray/32.ico");
    EXPECT_EQ(trayService->toolTip(), "Брайтдеск");
    ASSERT_EQ(trayService->contextMenu().size(), 3u);
    EXPECT_EQ(trayService->contextMenu()[0].label, "Показать окно");
    EXPECT_EQ(trayService->contextMenu()[1].type, "separator");
    EXPECT_EQ(trayService->contextMenu()[2].key, "exit_app");
    EXPECT_FALSE(QIcon(":/assets/tray/32.ico").isNull()) << "the placeholder icons are shipped";
    EXPECT_FALSE(QIcon(":/assets/tray/32_active.ico").isNull());
    lockState->setSystemIcon(SystemTrayIcon::active);
    EXPECT_EQ(trayService->icon(), "assets/tray/32_active.ico");

    if (!QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "no system tray on this X server";
    EXPECT_TRUE(trayService->isShown());
    lockState->onTrayMenuItemClick("exit_app");
    EXPECT_FALSE(trayService->isShown());
}
