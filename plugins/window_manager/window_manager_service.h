#pragma once

#include <QSize>

namespace plugins {

// Window management as the application sees it: the one top-level window.
class WindowManagerService {
public:
    static constexpr const char* serviceName = "window_manager";

    virtual ~WindowManagerService() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void focus() = 0;
    virtual bool isVisible() const = 0;
    virtual bool isMinimized() const = 0;
    virtual bool isFocused() const = 0;
    virtual void setMinimumSize(QSize size) = 0;
    virtual void setMaximumSize(QSize size) = 0;
    // Closes the window for good, which ends the program.
    virtual void destroy() = 0;
};

} // namespace plugins
