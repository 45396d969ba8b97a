#include "desktop_notifier.h"

#include "engine/engine.h"
#include "plugins/notifier/notifier_service.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <vector>

Q_LOGGING_CATEGORY(lcDesktopNotifier, "lumo.notifier")

namespace zanth {

namespace {

class PluginDesktopNotifier final : public DesktopNotifier, private plugins::NotifierListener {
public:
    // The service must not be null here; the factory checks it. It is borrowed, and it holds a
    // plain pointer to this object until the destructor removes it.
    explicit PluginDesktopNotifier(plugins::NotifierService* service) : m_service(service) {
        m_service->addListener(this);
    }
    ~PluginDesktopNotifier() override {
        if (m_service)
            m_service->removeListener(this);
    }

    void notify(const DesktopNotifierRequest& request, NotifyDone done) override {
        if (!m_service) {
            // The failure is reported with server id 0 and a text. The lambda owns done and does
            // not use this, so the report still arrives if the notifier is destroyed first.
            failLater([done = std::move(done)] {
                if (done)
                    done(0, QStringLiteral("the notifier is gone"));
            });
            return;
        }
        plugins::NotifierRequest call;
        call.appName = request.appName;
        call.replacesId = request.replacesId;
        call.summary = request.summary;
        call.body = request.body;
        call.actions = request.actions;
        call.hints = request.hints;
        m_service->notify(call, std::move(done));
    }
    void close(quint32 serverId) override {
        // Closing after the service has gone is silently ignored; there is no callback to tell.
        if (m_service)
            m_service->closeNotification(serverId);
    }
    void capabilities(CapabilitiesDone done) override {
        if (!m_service) {
            failLater([done = std::move(done)] {
                if (done)
                    done({}, QStringLiteral("the notifier is gone"));
            });
            return;
        }
        m_service->capabilities(std::move(done));
    }
    void addListener(DesktopNotifierListener* listener) override {
        // Null and repeated listeners are ignored, so a listener hears each event once and a
        // single removeListener is enough.
        if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            m_listeners.push_back(listener);
    }
    void removeListener(DesktopNotifierListener* listener) override { std::erase(m_listeners, listener); }

private:
    // A zero timer runs the callback from the event loop, after the caller has returned, so a
    // caller never sees done run inside its own call. It needs a running event loop on this
    // thread.
    template <typename F> static void failLater(F&& fail) { QTimer::singleShot(0, std::forward<F>(fail)); }

    void onNotifierActionInvoked(quint32 serverId, const QString& key) override {
        tell([&](DesktopNotifierListener* l) { l->onActionInvoked(serverId, key); });
    }
    void onNotifierActivationToken(quint32 serverId, const QString& token) override {
        tell([&](DesktopNotifierListener* l) { l->onActivationToken(serverId, token); });
    }
    // The service's second argument is not passed on; listeners learn only which notification
    // closed.
    void onNotifierClosed(quint32 serverId, quint32) override {
        tell([&](DesktopNotifierListener* l) { l->onClosed(serverId); });
    }
    void onNotifierReplied(quint32 serverId, const QString& text) override {
        tell([&](DesktopNotifierListener* l) { l->onReplied(serverId, text); });
    }
    // Listeners are not told. The null pointer switches every later call to its failure path and
    // keeps the destructor from touching the service.
    void onNotifierGone() override { m_service = nullptr; }

    template <typename F> void tell(F&& what) {
        // A listener may add or remove listeners while being called, which would invalidate
        // iterators into m_listeners, so the loop runs over a copy.
        const std::vector<DesktopNotifierListener*> listeners = m_listeners;
        for (DesktopNotifierListener* listener : listeners) {
            // Skips a listener removed during this round, which may already be destroyed. With A,
            // B and C registered, if A removes B and adds D, then C is still called, B is not, and
            // D hears the next event.
            if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
                what(listener);
        }
    }

    plugins::NotifierService* m_service;
    // Not owned: a listener must remove itself before it is destroyed.
    std::vector<DesktopNotifierListener*> m_listeners;
};

// Requests still get their callback, later and with an error, so callers need no special case.
// Listeners are not stored because no event can ever come.
class NoDesktopNotifier final : public DesktopNotifier {
public:
    void notify(const DesktopNotifierRequest&, NotifyDone done) override {
        QTimer::singleShot(0, [done = std::move(done)] {
            if (done)
                done(0, QStringLiteral("the host has no notifier"));
        });
    }
    void close(quint32) override {}
    void capabilities(CapabilitiesDone done) override {
        QTimer::singleShot(0, [done = std::move(done)] {
            if (done)
                done({}, QStringLiteral("the host has no notifier"));
        });
    }
    void addListener(DesktopNotifierListener*) override {}
    void removeListener(DesktopNotifierListener*) override {}
};

} // namespace

// The result is never null, so callers can use it without checking whether the host has a
// notifier.
std::shared_ptr<DesktopNotifier> makePlatformDesktopNotifier(engine::Engine* engine) {
    auto* service = engine ? engine->service<plugins::NotifierService>() : nullptr;
    if (service)
        return std::make_shared<PluginDesktopNotifier>(service);
    qCWarning(lcDesktopNotifier) << "the host publishes no notifier: notifications go to the tray, if any";
    return std::make_shared<NoDesktopNotifier>();
}

} // namespace zanth
