#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace engine {
class Engine;
}

namespace zanth {

struct TrayMenuItem {
    QString key;
    // "normal" or "separator".
    QString type;
    QString label;

    bool operator==(const TrayMenuItem&) const = default;
};

// What the tray icon reports to the stores.
class TrayListener {
public:
    virtual ~TrayListener() = default;
    virtual void onTrayIconMouseDown() {}
    virtual void onTrayIconRightMouseDown() {}
    virtual void onTrayMenuItemClick(const QString& key) { (void)key; }
};

// The system-tray icon as the stores use it; the host's tray plug-in serves it.
class Tray {
public:
    virtual ~Tray() = default;
    // False when the desktop has no tray to show the icon in.
    virtual bool isAvailable() const = 0;
    virtual void setIcon(const QString& assetPath) = 0;
    virtual void setContextMenu(const std::vector<TrayMenuItem>& items) = 0;
    virtual void setToolTip(const QString& toolTip) = 0;
    virtual void popUpContextMenu() = 0;
    // A short message beside the icon.
    virtual void showMessage(const QString& title, const QString& body) = 0;
    virtual void destroy() = 0;
    virtual void addListener(TrayListener* listener) = 0;
    virtual void removeListener(TrayListener* listener) = 0;
};

// The host's tray, or one that does nothing when the host publishes none.
std::shared_ptr<Tray> makePlatformTray(engine::Engine* engine);

} // namespace zanth
