#pragma once

#include "zanth_common/services/platform/tray.h"
#include "zanth_common/services/platform/window_manager.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QObject>
#include <QProperty>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

namespace zanth {

enum class SystemTrayIcon { normal, active };

// The icon's asset path, such as "assets/tray/32.ico".
QString systemTrayIconAsset(SystemTrayIcon icon);

// The desktop window's size limits, hide-on-close and the tray icon with its menu.
class WindowSizeLockState : public QObject,
                            public Initializable,
                            public Disposable,
                            public WindowManagerListener,
                            public TrayListener {
    Q_OBJECT
    Q_PROPERTY(bool isWindowSizeLocked READ isWindowSizeLocked NOTIFY isWindowSizeLockedChanged BINDABLE
                   bindableIsWindowSizeLocked)
    // An invalid size is none.
    Q_PROPERTY(QSize windowSize READ windowSize NOTIFY windowSizeChanged BINDABLE bindableWindowSize)
public:
    static constexpr QSize defaultMinimumSize{720, 600};
    static constexpr QSize defaultMaximumSize{9999, 9999};

    // Both are required (std::invalid_argument otherwise); makePlatformWindowManager and
    // makePlatformTray give harmless ones on a host without them.
    WindowSizeLockState(std::shared_ptr<WindowManager> windowManager, std::shared_ptr<Tray> tray,
                        QObject* parent = nullptr);
    ~WindowSizeLockState() override;

    static std::vector<TrayMenuItem> trayMenu();
    static QString trayToolTip();

    QCoro::Task<void> initialize() override;
    // Stops listening; the window and the tray stay as they are.
    QCoro::Task<void> dispose() override;

    bool isWindowSizeLocked() const { return m_isWindowSizeLocked; }
    QBindable<bool> bindableIsWindowSizeLocked() { return &m_isWindowSizeLocked; }
    QSize windowSize() const { return m_windowSize; }
    QBindable<QSize> bindableWindowSize() { return &m_windowSize; }
    SystemTrayIcon currentIcon() const { return m_currentIcon; }

    // Record the window's size while an overlay is open and forget it after; the window's
    // limits stay the defaults, so neither moves nor resizes the window.
    QCoro::Task<void> lockWindowSize();
    QCoro::Task<void> unlockWindowSize();
    void setSystemIcon(SystemTrayIcon icon);

    void onTrayIconMouseDown() override;
    void onTrayIconRightMouseDown() override;
    void onTrayMenuItemClick(const QString& key) override;
    void onWindowClose() override;

Q_SIGNALS:
    void isWindowSizeLockedChanged();
    void windowSizeChanged();

private:
    void setDefaultWindowSize();
    void exitApp();

    std::shared_ptr<WindowManager> m_windowManager;
    std::shared_ptr<Tray> m_tray;
    SystemTrayIcon m_currentIcon = SystemTrayIcon::normal;

    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WindowSizeLockState, bool, m_isWindowSizeLocked, false,
                                         &WindowSizeLockState::isWindowSizeLockedChanged)
    Q_OBJECT_BINDABLE_PROPERTY(WindowSizeLockState, QSize, m_windowSize,
                               &WindowSizeLockState::windowSizeChanged)

    // Holds the two listener registrations.
    Lifetime m_lifetime;
};

} // namespace zanth
