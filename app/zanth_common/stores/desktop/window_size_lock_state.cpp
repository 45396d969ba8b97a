#include "window_size_lock_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <stdexcept>

namespace zanth {

QString systemTrayIconAsset(SystemTrayIcon icon) {
    switch (icon) {
    case SystemTrayIcon::active:
        return QStringLiteral("assets/tray/32_active.ico");
    case SystemTrayIcon::normal:
        break;
    }
    return QStringLiteral("assets/tray/32.ico");
}

WindowSizeLockState::WindowSizeLockState(std::shared_ptr<WindowManager> windowManager,
                                         std::shared_ptr<Tray> tray, QObject* parent)
    : QObject(parent), m_windowManager(std::move(windowManager)), m_tray(std::move(tray)) {
    reserveBindingStorage(this, m_isWindowSizeLocked, m_windowSize);
    if (!m_windowManager || !m_tray)
        throw std::invalid_argument("WindowSizeLockState: a window manager and a tray are required");
}

WindowSizeLockState::~WindowSizeLockState() {
    m_lifetime.end();
}

std::vector<TrayMenuItem> WindowSizeLockState::trayMenu() {
    return {
        {QStringLiteral("show_window"), QStringLiteral("normal"), QStringLiteral("Показать окно")},
        {QString(), QStringLiteral("separator"), QString()},
        {QStringLiteral("exit_app"), QStringLiteral("normal"), QStringLiteral("Выход")},
    };
}

QString WindowSizeLockState::trayToolTip() {
    return QStringLiteral("Брайтдеск");
}

QCoro::Task<void> WindowSizeLockState::initialize() {
    m_lifetime.restart();
    m_windowManager->ensureInitialized();

    m_tray->setIcon(systemTrayIconAsset(m_currentIcon));
    m_tray->setContextMenu(trayMenu());
    m_tray->setToolTip(trayToolTip());
    m_tray->addListener(this);
    m_lifetime.onEnd([this] { m_tray->removeListener(this); });

    m_windowManager->waitUntilReadyToShow([this, guard = m_lifetime.guard()] {
        if (guard.alive())
            setDefaultWindowSize();
    });
    // Closing hides the window into the tray instead.
    m_windowManager->setPreventClose(true);
    m_windowManager->addListener(this);
    m_lifetime.onEnd([this] { m_windowManager->removeListener(this); });
    co_return;
}

QCoro::Task<void> WindowSizeLockState::dispose() {
    m_lifetime.end();
    co_return;
}

// The frozen size is recorded, never applied as the window's limits: a window manager given equal
// minimum and maximum sizes takes the window for a fixed-size one, un-maximises it and places it
// anew, so a right click would move the window under the user's hand.
QCoro::Task<void> WindowSizeLockState::lockWindowSize() {
    const QSize size = m_windowManager->bounds().size();
    {
        PropertyBatch batch;
        m_windowSize = size;
        m_isWindowSizeLocked = true;
    }
    co_return;
}

QCoro::Task<void> WindowSizeLockState::unlockWindowSize() {
    {
        PropertyBatch batch;
        m_isWindowSizeLocked = false;
        m_windowSize = QSize();
    }
    co_return;
}

void WindowSizeLockState::setDefaultWindowSize() {
    m_windowManager->setMinimumSize(defaultMinimumSize);
    m_windowManager->setMaximumSize(defaultMaximumSize);
}

void WindowSizeLockState::setSystemIcon(SystemTrayIcon icon) {
    if (icon == m_currentIcon)
        return;
    m_currentIcon = icon;
    m_tray->setIcon(systemTrayIconAsset(icon));
}

void WindowSizeLockState::onTrayIconMouseDown() {
    m_windowManager->show();
}

void WindowSizeLockState::onTrayIconRightMouseDown() {
    m_tray->popUpContextMenu();
}

void WindowSizeLockState::onTrayMenuItemClick(const QString& key) {
    if (key == QLatin1String("show_window"))
        m_windowManager->show();
    else if (key == QLatin1String("exit_app"))
        exitApp();
}

void WindowSizeLockState::onWindowClose() {
    // Hidden without a tray icon, the window could never be shown again nor the program ended.
    if (m_tray->isAvailable())
        m_windowManager->hide();
    else
        exitApp();
}

void WindowSizeLockState::exitApp() {
    // Keep both alive through the final close, which may take the store's owner down with it.
    const auto windowManager = m_windowManager;
    const auto tray = m_tray;
    tray->removeListener(this);
    tray->destroy();
    // Removes the window listener; the tray's second removal finds nothing to remove.
    m_lifetime.end();
    windowManager->destroy();
}

} // namespace zanth
