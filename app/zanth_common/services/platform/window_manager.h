#pragma once

#include <QRect>
#include <QString>
#include <QSize>

#include <functional>
#include <memory>

namespace engine {
class Engine;
}

namespace zanth {

// What the desktop window reports to the stores.
class WindowManagerListener {
public:
    virtual ~WindowManagerListener() = default;
    virtual void onWindowMinimize() {}
    virtual void onWindowRestore() {}
    // An ordinary close was asked for; with preventClose set the window stays as it is.
    virtual void onWindowClose() {}
};

// The desktop window as the stores use it; the host's window-management plug-in serves it.
class WindowManager {
public:
    virtual ~WindowManager() = default;
    virtual void ensureInitialized() = 0;
    // Calls back once the window exists and can be shown.
    virtual void waitUntilReadyToShow(std::function<void()> ready) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isMinimized() const = 0;
    // The window has the keyboard focus (false when minimised, hidden or behind another program).
    virtual bool isFocused() const = 0;
    // Shows the window (restored when minimised), raises it and asks for the focus. A desktop that
    // keeps programs from taking the focus lets it through with the token of the user's action (a
    // notification server's activation token), when there is one.
    virtual void focus(const QString& activationToken = QString()) = 0;
    virtual QRect bounds() const = 0;
    virtual void setMinimumSize(QSize size) = 0;
    virtual void setMaximumSize(QSize size) = 0;
    virtual void setPreventClose(bool prevent) = 0;
    virtual void addListener(WindowManagerListener* listener) = 0;
    virtual void removeListener(WindowManagerListener* listener) = 0;
    // Closes the window for good, which ends the program.
    virtual void destroy() = 0;
};

// The host's window manager, or one that does nothing when the host publishes none.
std::shared_ptr<WindowManager> makePlatformWindowManager(engine::Engine* engine);

} // namespace zanth
