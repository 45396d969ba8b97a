/*
 * Connects the app's tray interface to the host's tray service in both directions. Calls go down
 * through a service pointer that turns null once the service reports it is gone, after which they
 * do nothing. Clicks come up through the service's listener interface and are passed on to the
 * app's own listeners. Without a service the factory returns a tray whose methods do nothing, so
 * callers get an object either way.
 */
#include "tray.h"

#include "engine/engine.h"
#include "plugins/tray/tray_service.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcTray, "lumo.tray")

namespace zanth {

namespace {

// The service must not be null at construction. It holds a pointer to this object until the
// destructor takes it back, so it has to outlive this object or report onTrayGone first.
class PluginTray final : public Tray, private plugins::TrayListener {
public:
    explicit PluginTray(plugins::TrayService* service) : m_service(service) { m_service->addListener(this); }
    ~PluginTray() override {
        if (m_service)
            m_service->removeListener(this);
    }

    bool isAvailable() const override { return m_service && m_service->isAvailable(); }
    void setIcon(const QString& assetPath) override {
        if (m_service)
            m_service->setIcon(assetPath);
    }
    void setContextMenu(const std::vector<TrayMenuItem>& items) override {
        if (!m_service)
            return;
        std::vector<plugins::TrayMenuItem> menu;
        for (const TrayMenuItem& item : items)
            menu.push_back({item.key, item.type, item.label});
        m_service->setContextMenu(menu);
    }
    void setToolTip(const QString& toolTip) override {
        if (m_service)
            m_service->setToolTip(toolTip);
    }
    void popUpContextMenu() override {
        if (m_service)
            m_service->popUpContextMenu();
    }
    void showMessage(const QString& title, const QString& body) override {
        if (m_service)
            m_service->showMessage(title, body);
    }
    void destroy() override {
        if (m_service)
            m_service->destroy();
    }
    void addListener(zanth::TrayListener* listener) override {
        // Null and repeated listeners are ignored, so one added twice is told once.
        if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            m_listeners.push_back(listener);
    }
    void removeListener(zanth::TrayListener* listener) override { std::erase(m_listeners, listener); }

private:
    void onTrayIconMouseDown() override {
        notify([](zanth::TrayListener* l) { l->onTrayIconMouseDown(); });
    }
    void onTrayIconRightMouseDown() override {
        notify([](zanth::TrayListener* l) { l->onTrayIconRightMouseDown(); });
    }
    void onTrayMenuItemClick(const QString& key) override {
        notify([&key](zanth::TrayListener* l) { l->onTrayMenuItemClick(key); });
    }
    void onTrayGone() override { m_service = nullptr; }

    template <typename F> void notify(F&& tell) {
        // The loop runs over a copy because a callback may add or remove listeners, which would
        // invalidate iterators into m_listeners. The lookup in the live list skips those removed
        // meanwhile: with A and B registered, if A removes B, B is not called although the copy
        // still holds it. One added during the round is first told of the next event.
        const std::vector<zanth::TrayListener*> listeners = m_listeners;
        for (zanth::TrayListener* listener : listeners) {
            if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
                tell(listener);
        }
    }

    plugins::TrayService* m_service;
    std::vector<zanth::TrayListener*> m_listeners;
};

class NoTray final : public Tray {
public:
    bool isAvailable() const override { return false; }
    void setIcon(const QString&) override {}
    void setContextMenu(const std::vector<TrayMenuItem>&) override {}
    void setToolTip(const QString&) override {}
    void popUpContextMenu() override {}
    void showMessage(const QString&, const QString&) override {}
    void destroy() override {}
    void addListener(zanth::TrayListener*) override {}
    void removeListener(zanth::TrayListener*) override {}
};

} // namespace

std::shared_ptr<Tray> makePlatformTray(engine::Engine* engine) {
    auto* service = engine ? engine->service<plugins::TrayService>() : nullptr;
    if (service)
        return std::make_shared<PluginTray>(service);
    qCWarning(lcTray) << "the host publishes no tray: the window has no tray icon";
    return std::make_shared<NoTray>();
}

} // namespace zanth
