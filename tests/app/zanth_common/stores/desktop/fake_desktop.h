/*
 * Stands in for the desktop in two ways. Calls made by a store are recorded in fields and call
 * lists that a test can read. Methods such as becomeReady, close, press and click play the user or
 * the system and pass the event to the registered listeners. The calls that matter for shutdown
 * also go into one journal shared by both fakes, because two separate lists could not show their
 * order.
 */
#pragma once

// A window manager and a tray that record what the stores ask of them, for offscreen tests.

#include "zanth_common/services/platform/tray.h"
#include "zanth_common/services/platform/window_manager.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

namespace testing_support {

// Both fakes also write their calls here, so a test can check their order across the two.
inline QStringList& desktopJournal() {
    // One list for the whole process that outlives the single test, so a test that reads it has to
    // clear it first.
    static QStringList journal;
    return journal;
}

class FakeWindowManager final : public zanth::WindowManager {
public:
    void ensureInitialized() override { calls << "ensureInitialized"; }
    // The callback is stored, not run, so a test can act between the request and becomeReady.
    void waitUntilReadyToShow(std::function<void()> ready) override {
        readyCallbacks.push_back(std::move(ready));
    }
    void show() override {
        calls << "show";
        visible = true;
    }
    void hide() override {
        calls << "hide";
        visible = false;
    }
    bool isMinimized() const override { return minimized; }
    bool isFocused() const override { return focused; }
    void focus(const QString& activationToken) override {
        calls << "focus";
        lastActivationToken = activationToken;
        visible = true;
        minimized = false;
        focused = true;
    }
    // The position is fixed; only the size can be changed by a test.
    QRect bounds() const override { return QRect(QPoint(10, 20), size); }
    void setMinimumSize(QSize s) override {
        // Gives entries such as "min 720x600"; tests filter the list by these prefixes.
        calls << QStringLiteral("min %1x%2").arg(s.width()).arg(s.height());
        minimumSize = s;
    }
    void setMaximumSize(QSize s) override {
        calls << QStringLiteral("max %1x%2").arg(s.width()).arg(s.height());
        maximumSize = s;
    }
    // Only recorded: close() below notifies the listeners whatever this says.
    void setPreventClose(bool prevent) override { preventClose = prevent; }
    void addListener(zanth::WindowManagerListener* l) override { listeners.push_back(l); }
    // Like the adapters, removing a listener that is not there does nothing (and is not journaled).
    void removeListener(zanth::WindowManagerListener* l) override {
        // std::erase returns the number of removed entries, so zero, a listener that was not
        // registered, writes nothing.
        if (std::erase(listeners, l))
            desktopJournal() << "window removeListener";
    }
    // Leaves a mark and nothing else; the fake can still be used and inspected afterwards.
    void destroy() override {
        calls << "destroy";
        desktopJournal() << "window destroy";
        destroyed = true;
    }

    void becomeReady() {
        // The list is moved out first, so each callback runs once, and one that registers another
        // does not change the vector being walked.
        auto callbacks = std::move(readyCallbacks);
        for (auto& ready : callbacks)
            ready();
    }
    void minimize() {
        // Walks a copy, since a listener may remove itself while it is being notified. The other
        // notifying methods of both fakes do the same.
        for (auto* l : std::vector(listeners))
            l->onWindowMinimize();
    }
    void restore() {
        for (auto* l : std::vector(listeners))
            l->onWindowRestore();
    }
    // Does not touch visible or destroyed: those change only if a listener answers with hide() or
    // destroy().
    void close() {
        for (auto* l : std::vector(listeners))
            l->onWindowClose();
    }

    QStringList calls;
    std::vector<std::function<void()>> readyCallbacks;
    std::vector<zanth::WindowManagerListener*> listeners;
    QSize size{1280, 720};
    // Invalid until a limit is set, which lets a test tell "no limit yet" from any real size.
    QSize minimumSize;
    QSize maximumSize;
    bool visible = true;
    bool minimized = false;
    bool focused = false;
    QString lastActivationToken;
    bool preventClose = false;
    bool destroyed = false;
};

class FakeTray final : public zanth::Tray {
public:
    bool isAvailable() const override { return available; }
    void setIcon(const QString& assetPath) override {
        calls << "icon " + assetPath;
        icon = assetPath;
        shown = true;
    }
    // Kept in menu but not added to calls, unlike the icon and the messages.
    void setContextMenu(const std::vector<zanth::TrayMenuItem>& items) override { menu = items; }
    void setToolTip(const QString& text) override { toolTip = text; }
    void popUpContextMenu() override { calls << "popUp"; }
    void showMessage(const QString& title, const QString& body) override {
        calls << "message " + title + ": " + body;
    }
    void destroy() override {
        calls << "destroy";
        desktopJournal() << "tray destroy";
        shown = false;
    }
    void addListener(zanth::TrayListener* l) override { listeners.push_back(l); }
    void removeListener(zanth::TrayListener* l) override {
        if (std::erase(listeners, l))
            desktopJournal() << "tray removeListener";
    }

    // True stands for the secondary button, false for the primary one.
    void press(bool secondary) {
        for (auto* l : std::vector(listeners))
            secondary ? l->onTrayIconRightMouseDown() : l->onTrayIconMouseDown();
    }
    // The key is not looked up in menu, so a test can also send one that no item has.
    void click(const QString& key) {
        for (auto* l : std::vector(listeners))
            l->onTrayMenuItemClick(key);
    }

    QStringList calls;
    std::vector<zanth::TrayMenuItem> menu;
    std::vector<zanth::TrayListener*> listeners;
    QString icon;
    QString toolTip;
    bool shown = false;
    // A test may switch this off at any time, also after the store has been initialised.
    bool available = true;
};

} // namespace testing_support
