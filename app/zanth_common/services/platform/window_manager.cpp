/*
 * Connects the app's window interface to the host's window manager service and passes the window's
 * events to the app's listeners. Once the service has reported that it is gone, its pointer is
 * null: commands do nothing and queries give false or an empty rectangle. A close request that
 * arrives while no listener is registered is remembered and replayed to one added later, in a
 * later turn of the event loop. Without a service the factory returns a manager that does nothing.
 */
#include "window_manager.h"

#include "engine/engine.h"
#include "plugins/window_manager/window_manager_service.h"

#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcWindowManager, "lumo.window")

namespace zanth {

namespace {

// Needs a non-null service, which keeps a pointer to this object until the destructor removes it.
// The service therefore has to outlive this object or call onWindowManagerGone first.
class PluginWindowManager final : public WindowManager, private plugins::WindowManagerListener {
public:
    explicit PluginWindowManager(plugins::WindowManagerService* service) : m_service(service) {
        m_service->addListener(this);
    }
    ~PluginWindowManager() override {
        if (m_service)
            m_service->removeListener(this);
    }

    void ensureInitialized() override {}
    void waitUntilReadyToShow(std::function<void()> ready) override {
        if (m_service)
            m_service->whenReadyToShow(std::move(ready));
    }
    void show() override {
        if (m_service)
            m_service->show();
    }
    void hide() override {
        if (m_service)
            m_service->hide();
    }
    bool isMinimized() const override { return m_service && m_service->isMinimized(); }
    bool isFocused() const override { return m_service && m_service->isFocused(); }
    void focus(const QString& activationToken) override {
        if (m_service)
            m_service->focus(activationToken);
    }
    QRect bounds() const override { return m_service ? m_service->bounds() : QRect(); }
    void setMinimumSize(QSize size) override {
        if (m_service)
            m_service->setMinimumSize(size);
    }
    void setMaximumSize(QSize size) override {
        if (m_service)
            m_service->setMaximumSize(size);
    }
    void setPreventClose(bool prevent) override {
        if (m_service)
            m_service->setPreventClose(prevent);
    }
    void addListener(zanth::WindowManagerListener* listener) override {
        if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            return;
        m_listeners.push_back(listener);
        // A close the user asked for before anyone listened (just after the first paint, while the
        // stores start) is the first listener's to answer: it hides into the tray, or ends the
        // program when there is none, instead of leaving a hidden window nothing brings back.
        const bool unheard = std::exchange(m_unheardClose, false) | (m_service && m_service->takeUnheardClose());
        // The single | above evaluates both sides, so the service is asked even when this object's
        // own flag was set; || would skip that call. The exchange clears the flag, so the next
        // listener does not get the same close again.
        if (!unheard)
            return;
        // The zero delay lets addListener return first, so the listener is not called back while
        // its owner is still registering it.
        QTimer::singleShot(0, &m_context, [this, listener] {
            // The state may have changed before the timer fires, so it is checked anew: the
            // service may be gone, the window shown, or the listener removed and perhaps deleted.
            // The pointer is compared with the list before it is used, and in these cases the
            // close is dropped.
            if (!m_service || m_service->isVisible() ||
                std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
                return;
            qCInfo(lcWindowManager) << "a close asked for before the window was listened to is answered now";
            listener->onWindowClose();
        });
    }
    void removeListener(zanth::WindowManagerListener* listener) override {
        std::erase(m_listeners, listener);
    }
    void destroy() override {
        if (m_service)
            m_service->destroy();
    }

private:
    void onWindowMinimize() override { notify(&zanth::WindowManagerListener::onWindowMinimize); }
    void onWindowRestore() override { notify(&zanth::WindowManagerListener::onWindowRestore); }
    void onWindowClose() override {
        // With no listeners the notify below reaches nobody, so the flag keeps the request for
        // addListener. Several such closes lead to one replay.
        if (m_listeners.empty())
            m_unheardClose = true;
        notify(&zanth::WindowManagerListener::onWindowClose);
    }
    void onWindowManagerGone() override { m_service = nullptr; }

    void notify(void (zanth::WindowManagerListener::*callback)()) {
        // A callback may change the list, so the loop runs over a copy and looks each listener up
        // in the live list before calling it. One removed by an earlier callback in the same round
        // is skipped.
        const std::vector<zanth::WindowManagerListener*> listeners = m_listeners;
        for (zanth::WindowManagerListener* listener : listeners) {
            if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
                (listener->*callback)();
        }
    }

    plugins::WindowManagerService* m_service;
    std::vector<zanth::WindowManagerListener*> m_listeners;
    bool m_unheardClose = false;
    // The replay of an unheard close ends with this adapter.
    QObject m_context;
};

class NoWindowManager final : public WindowManager {
public:
    void ensureInitialized() override {}
    // The callback is dropped without being called, so work placed in it does not run on a host
    // without a window manager.
    void waitUntilReadyToShow(std::function<void()>) override {}
    void show() override {}
    void hide() override {}
    bool isMinimized() const override { return false; }
    bool isFocused() const override { return false; }
    void focus(const QString&) override {}
    QRect bounds() const override { return {}; }
    void setMinimumSize(QSize) override {}
    void setMaximumSize(QSize) override {}
    void setPreventClose(bool) override {}
    void addListener(zanth::WindowManagerListener*) override {}
    void removeListener(zanth::WindowManagerListener*) override {}
    void destroy() override {}
};

} // namespace

std::shared_ptr<WindowManager> makePlatformWindowManager(engine::Engine* engine) {
    auto* service = engine ? engine->service<plugins::WindowManagerService>() : nullptr;
    if (service)
        return std::make_shared<PluginWindowManager>(service);
    qCWarning(lcWindowManager) << "the host publishes no window manager: window events are not seen";
    return std::make_shared<NoWindowManager>();
}

} // namespace zanth
