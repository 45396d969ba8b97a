#pragma once

#include <QString>

#include <vector>

namespace plugins {

struct TrayMenuItem {
    QString key;
    // "normal" or "separator".
    QString type;
    QString label;
};

// What the tray icon reports; every call comes on the UI thread.
class TrayListener {
public:
    virtual ~TrayListener() = default;
    // The primary button was pressed on the icon.
    virtual void onTrayIconMouseDown() {}
    // The secondary button was pressed on the icon.
    virtual void onTrayIconRightMouseDown() {}
    virtual void onTrayMenuItemClick(const QString& key) { (void)key; }
    // The service is being destroyed (the engine shuts down): forget it, call it no more.
    virtual void onTrayGone() {}
};

// The program's one icon in the system tray.
class TrayService {
public:
    static constexpr const char* serviceName = "tray";

    virtual ~TrayService() = default;
    // False when the desktop has no tray to show the icon in.
    virtual bool isAvailable() const = 0;
    // An asset path such as "assets/tray/32.ico"; shows the icon.
    virtual void setIcon(const QString& assetPath) = 0;
    virtual QString icon() const = 0;
    virtual void setToolTip(const QString& toolTip) = 0;
    virtual QString toolTip() const = 0;
    virtual void setContextMenu(const std::vector<TrayMenuItem>& items) = 0;
    virtual std::vector<TrayMenuItem> contextMenu() const = 0;
    virtual void popUpContextMenu() = 0;
    // A short message beside the icon (the stand-in where the desktop has no notification server).
    virtual void showMessage(const QString& title, const QString& body) = 0;
    // Removes the icon from the tray; a later setIcon shows it again.
    virtual void destroy() = 0;
    virtual bool isShown() const = 0;
    virtual void addListener(TrayListener* listener) = 0;
    virtual void removeListener(TrayListener* listener) = 0;
};

} // namespace plugins
