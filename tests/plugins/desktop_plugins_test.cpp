// The real window-management and tray plug-ins under Xvfb, reached as the app reaches them
// (engine services behind the app-side adapters) and driven by the desktop stores.

#include "common/run_sync.h"
#include "engine/engine.h"
#include "engine/plugin_registrar.h"
#include "engine/top_level_window.h"
#include "plugins/tray/tray_plugin.h"
#include "plugins/tray/tray_service.h"
#include "plugins/tray_host/tray_host_protocol.h"
#include "plugins/window_manager/window_manager_plugin.h"
#include "plugins/window_manager/window_manager_service.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/stores/desktop/window_size_lock_state.h"
#include "zanth_common/stores/desktop/window_status_state.h"
#include "zanth_common/stores/dynamic_configs_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QMenu>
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
    void requestClose(bool final) override {
        m_finalCloseRequested = m_finalCloseRequested || final;
        close();
    }
    bool closedForGood() const { return m_closedForGood; }
    // The program's window ends the program on such a close.
    bool finalCloseRequested() const { return m_finalCloseRequested; }

protected:
    void closeEvent(QCloseEvent* event) override {
        m_closedForGood = true;
        event->accept();
    }

private:
    bool m_closedForGood = false;
    bool m_finalCloseRequested = false;
};

// The program's window as the host makes it: an ordinary close only hides it, a final one ends it.
class HostLikeWindow final : public QWidget, public engine::TopLevelWindow {
public:
    QWidget* widget() override { return this; }
    void requestClose(bool final) override {
        m_final = m_final || final;
        close();
    }
    bool finalCloseRequested() const { return m_final; }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (m_final) {
            event->accept();
            return;
        }
        event->ignore();
        hide();
    }

private:
    bool m_final = false;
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

// The test tray host that runs this program (tests/plugins/tray_host), reached over the session bus.
// Calls are asynchronous and wait with the event loop running: the host calls back into this program
// to read the icon.
class TrayHostClient {
public:
    static bool present() { return qEnvironmentVariableIsSet(trayhost::environmentVariable); }

    QStringList items() { return call("Items").value(0).toStringList(); }
    QVariantMap describe() { return qdbus_cast<QVariantMap>(call("Describe").value(0)); }
    // Each answers an empty text when the item took the press.
    QString activate() { return call("Activate", {10, 10}).value(0).toString(); }
    QString contextMenu() { return call("ContextMenu", {10, 10}).value(0).toString(); }

private:
    static QVariantList call(const char* method, const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QString::fromLatin1(trayhost::controlService), QString::fromLatin1(trayhost::controlPath),
            QString::fromLatin1(trayhost::controlInterface), QString::fromLatin1(method));
        message.setArguments(arguments);
        QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(message, 10000);
        QElapsedTimer elapsed;
        elapsed.start();
        while (!pending.isFinished() && elapsed.elapsed() < 10000)
            QTest::qWait(5);
        const QDBusMessage reply = pending.reply();
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << method << ": " << reply.errorMessage().toStdString();
        return reply.arguments();
    }
};

} // namespace

TEST_F(DesktopPlugins, WindowLimitsMinimiseAndCloseToTheTray) {
    QTRY_COMPARE_WITH_TIMEOUT(window.minimumSize(), QSize(720, 600), 5000);
    EXPECT_EQ(window.maximumSize(), QSize(9999, 9999));

    // The lock records the size; the window's limits stay, so the window manager moves nothing.
    runSync(lockState->lockWindowSize());
    EXPECT_EQ(lockState->windowSize(), QSize(1280, 720));
    EXPECT_EQ(window.minimumSize(), QSize(720, 600));
    EXPECT_EQ(window.maximumSize(), QSize(9999, 9999));
    runSync(lockState->unlockWindowSize());
    EXPECT_EQ(window.minimumSize(), QSize(720, 600));
    EXPECT_EQ(window.maximumSize(), QSize(9999, 9999));

    // Minimising and restoring reach the window-status store.
    GlobalDispatchingObserver navigator;
    DynamicConfigsState configs(
        [](bool) -> QCoro::Task<LoadResult<DynamicConfig>> {
            co_return LoadResult<DynamicConfig>::failure("none");
        },
        [] { return QString("1.0.0"); }, [](std::optional<bool>) {}, navigator);
    WindowStatusState status(windowManager, configs);
    runSync(status.initialize());
    window.showMinimized();
    QTRY_COMPARE_WITH_TIMEOUT(status.currentWindowState(), WindowStatus::minimized, 5000);
    EXPECT_TRUE(windowService->isMinimized());
    EXPECT_EQ(status.requestDelay(), std::chrono::seconds(10));
    windowService->show();
    QTRY_COMPARE_WITH_TIMEOUT(status.currentWindowState(), WindowStatus::expanded, 5000);
    EXPECT_EQ(status.requestDelay(), std::chrono::seconds(1));

    // Without a tray the window could not come back: closing ends the program instead.
    if (TrayHostClient::present()) {
        ASSERT_TRUE(trayService->isAvailable()) << "Qt did not take the host's tray";
    }
    if (!trayService->isAvailable()) {
        EXPECT_TRUE(window.close());
        EXPECT_TRUE(window.closedForGood());
        EXPECT_TRUE(window.finalCloseRequested());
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
    EXPECT_TRUE(window.finalCloseRequested());
    EXPECT_FALSE(trayService->isShown());
}

// A close asked for just after the first paint, before the window-size store listens, is not
// lost in the host's hiding: the store answers it once it listens, so without a tray (which alone
// could bring the window back) the program ends; a window shown again meanwhile stays.
TEST_F(DesktopPlugins, WindowCloseBeforeTheStoreListensIsAnsweredOnceItDoes) {
    for (const bool shownAgain : {false, true}) {
        HostLikeWindow window;
        window.resize(1280, 720);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        engine::Engine engine;
        engine.setWindow(&window);
        TrayPluginRegisterWithRegistrar(engine.registrarForPlugin("TrayPlugin")->handle());
        WindowManagerPluginRegisterWithRegistrar(engine.registrarForPlugin("WindowManagerPlugin")->handle());
        auto windowManager = makePlatformWindowManager(&engine);
        auto tray = makePlatformTray(&engine);

        EXPECT_FALSE(window.close());
        EXPECT_FALSE(window.isVisible());
        if (shownAgain)
            window.show();
        {
            WindowSizeLockState lockState(windowManager, tray);
            runSync(lockState.initialize());
            if (shownAgain || engine.service<plugins::TrayService>()->isAvailable()) {
                // Nothing to answer, or hidden into the tray: the program goes on.
                QTest::qWait(50);
                EXPECT_FALSE(window.finalCloseRequested()) << shownAgain;
                EXPECT_EQ(window.isVisible(), shownAgain);
            } else {
                EXPECT_TRUE(QTest::qWaitFor([&] { return window.finalCloseRequested(); }, 5000));
            }
        }
        windowManager.reset();
        tray.reset();
        engine.shutdown();
    }
}

// A notification's click brings the window back from the tray or the taskbar with the focus.
TEST_F(DesktopPlugins, WindowFocusFromHiddenAndMinimised) {
    const auto focusedWithin = [this] {
        return QTest::qWaitFor([this] { return windowManager->isFocused(); }, 5000);
    };
    windowManager->focus();
    EXPECT_TRUE(focusedWithin()) << "shown";
    window.hide();
    EXPECT_FALSE(windowManager->isFocused());
    windowManager->focus();
    EXPECT_TRUE(focusedWithin()) << "from hidden";
    EXPECT_TRUE(window.isVisible());

    window.showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([this] { return windowManager->isMinimized(); }, 5000));
    EXPECT_FALSE(windowManager->isFocused());
    windowManager->focus();
    EXPECT_TRUE(focusedWithin()) << "from minimised";
    EXPECT_FALSE(windowManager->isMinimized());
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

    if (!TrayHostClient::present())
        GTEST_SKIP() << "no tray host: run under dbus-run-session and tray_host (see CMakeLists.txt)";
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable()) << "Qt did not take the host's tray";
    ASSERT_TRUE(trayService->isAvailable());
    EXPECT_TRUE(trayService->isShown());

    // The icon as the tray shows it.
    TrayHostClient host;
    QTRY_COMPARE_WITH_TIMEOUT(host.items().size(), 1, 5000);
    const QVariantMap shown = host.describe();
    EXPECT_EQ(shown.value(trayhost::keyToolTipTitle).toString(), "Брайтдеск");
    EXPECT_EQ(shown.value("Status").toString(), "Active");
    ASSERT_GT(shown.value(trayhost::keyIconPixmaps).toInt(), 0) << "the tray got no picture";
    const QString activeIcon = shown.value(trayhost::keyIconDigest).toString();
    // The store owns the menu and pops it up when the tray asks for one: an exported menu would be
    // shown beside it.
    EXPECT_FALSE(shown.value(trayhost::keyItemIsMenu).toBool());
    EXPECT_TRUE(shown.value(trayhost::keyMenuLabels).toStringList().isEmpty());

    // The unread-messages switch changes the picture the tray shows.
    lockState->setSystemIcon(SystemTrayIcon::normal);
    EXPECT_EQ(trayService->icon(), "assets/tray/32.ico");
    QTRY_VERIFY_WITH_TIMEOUT(host.describe().value(trayhost::keyIconDigest).toString() != activeIcon, 5000);

    // A primary press brings a closed window back.
    EXPECT_FALSE(window.close());
    ASSERT_FALSE(window.isVisible());
    EXPECT_EQ(host.activate(), "");
    QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 5000);

    // A secondary press pops up the store's menu; each of its items is clicked as a user would.
    const auto popUpMenu = [&]() -> QMenu* {
        EXPECT_EQ(host.contextMenu(), "");
        const auto popup = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return popup() != nullptr; }, 5000)) << "no menu popped up";
        return popup();
    };
    const auto click = [](QMenu* menu, const QString& label) {
        for (QAction* action : menu->actions()) {
            if (action->text() == label) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        ADD_FAILURE() << "no menu item " << label.toStdString();
    };

    EXPECT_FALSE(window.close());
    ASSERT_FALSE(window.isVisible());
    QMenu* menu = popUpMenu();
    ASSERT_TRUE(menu);
    QStringList labels;
    for (const QAction* action : menu->actions())
        labels.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(labels, QStringList({"Показать окно", "-", "Выход"}));
    click(menu, "Показать окно");
    QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 5000);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(window.closedForGood());

    // "Выход" takes the icon out of the tray and closes the window for good, which ends the program.
    menu = popUpMenu();
    ASSERT_TRUE(menu);
    click(menu, "Выход");
    QTRY_VERIFY_WITH_TIMEOUT(window.closedForGood(), 5000);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.finalCloseRequested());
    EXPECT_FALSE(trayService->isShown());
    QTRY_VERIFY_WITH_TIMEOUT(host.items().isEmpty(), 5000);
}
