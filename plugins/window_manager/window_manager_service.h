#pragma once

#include <QRect>
#include <QString>
#include <QSize>

#include <functional>

namespace plugins {

// What the window reports; every call comes on the UI thread.
class WindowManagerListener {
public:
    virtual ~WindowManagerListener() = default;
    virtual void onWindowMinimize() {}
    // The window left the minimised state.
    virtual void onWindowRestore() {}
    // An ordinary close was asked for (the close button, Alt+F4); a final close is not reported.
    virtual void onWindowClose() {}
    // The service is being destroyed (the engine shuts down): forget it, call it no more.
    virtual void onWindowManagerGone() {}
};

// Window management as the application sees it: the one top-level window.
class WindowManagerService {
public:
    static constexpr const char* serviceName = "window_manager";

    virtual ~WindowManagerService() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Shows, raises and activates the window; activationToken is the desktop's token of the user's
    // action that asked for it (xdg-activation on Wayland; on X11 a startup id whose "_TIME" part
    // is the action's server time), empty when there is none.
    virtual void focus(const QString& activationToken = QString()) = 0;
    virtual void minimize() = 0;
    virtual bool isVisible() const = 0;
    virtual bool isMinimized() const = 0;
    virtual bool isFocused() const = 0;
    // The client area in logical pixels, frame excluded.
    virtual QRect bounds() const = 0;
    virtual void setMinimumSize(QSize size) = 0;
    // An empty size lifts the limit.
    virtual void setMaximumSize(QSize size) = 0;
    virtual QSize minimumSize() const = 0;
    virtual QSize maximumSize() const = 0;
    // While set, an ordinary close does nothing but reach the listeners.
    virtual void setPreventClose(bool prevent) = 0;
    virtual bool isPreventClose() const = 0;
    // Calls back (in a later turn of the event loop) once the window exists.
    virtual void whenReadyToShow(std::function<void()> ready) = 0;
    // An ordinary close that came while nobody listened (the window only hid, as the host does
    // with one) and the window has not been shown since: true once, then false.
    virtual bool takeUnheardClose() { return false; }
    virtual void addListener(WindowManagerListener* listener) = 0;
    virtual void removeListener(WindowManagerListener* listener) = 0;
    // Closes the window for good, which ends the program.
    virtual void destroy() = 0;
};

} // namespace plugins
