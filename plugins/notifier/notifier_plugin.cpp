/*
 * Talks to the desktop's notification server over the session bus and relays its signals to
 * registered listeners. Outgoing requests go through call(), which hands the answer to a callback
 * from the event loop. An id enters m_ours when Notify succeeds and leaves it when the server
 * reports the notification closed; the slots check that set before tell() passes a signal on.
 * Without a session bus no signals are subscribed, but requests still get an error answer by the
 * same asynchronous route. The registration function at the end creates the plugin and publishes
 * it as a service.
 */
#include "notifier_plugin.h"

#include "notifier_service.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Bus name and interface happen to share one text but are separate arguments of every call, so
// they stay separate constants.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// A client of the freedesktop notification server. The server's signals go to every client on the
// bus: only ids this program was given pass on to the listeners.
class NotifierPlugin final : public QObject, public engine::Plugin, public plugins::NotifierService {
    Q_OBJECT
public:
    NotifierPlugin() : m_bus(QDBusConnection::sessionBus()) {
        // Without a bus there is nothing to subscribe to; call() tests the connection again for
        // each request and answers with an error.
        if (!m_bus.isConnected())
            return;
        // The SLOT() texts are looked up at run time, so a slot that is renamed or given other
        // parameter types must be changed here too; the compiler does not notice a mismatch.
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(uint, QString)));
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActivationToken"), this,
                      SLOT(onActivationToken(uint, QString)));
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                      SLOT(onClosed(uint, uint)));
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationReplied"), this,
                      SLOT(onReplied(uint, QString)));
    }
    ~NotifierPlugin() override {
        // Moving the list out first leaves m_listeners empty, so a listener that calls
        // removeListener() from onNotifierGone() does not disturb this loop. Requests still
        // waiting are dropped without running their done, because their watchers are children of
        // this object.
        const std::vector<plugins::NotifierListener*> listeners = std::move(m_listeners);
        for (plugins::NotifierListener* listener : listeners)
            listener->onNotifierGone();
    }

    void notify(const plugins::NotifierRequest& request, NotifyDone done) override {
        QDBusMessage message =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
        // The server reads these by position and D-Bus type, so both the order and the field types
        // matter: replacesId must stay an unsigned and expireTimeoutMs a signed 32-bit integer.
        message << request.appName << request.replacesId << request.appIcon << request.summary << request.body
                << request.actions << request.hints << request.expireTimeoutMs;
        call(message, [this, done = std::move(done)](const QDBusMessage& reply) {
            if (reply.type() != QDBusMessage::ReplyMessage) {
                if (done)
                    done(0, errorText(reply));
                return;
            }
            const QVariantList values = reply.arguments();
            bool ok = false;
            // toUInt() clears ok for a value that is not a number, and an empty reply leaves it
            // false. An id of 0 is refused as well, because done uses 0 to mean failure.
            const quint32 id = values.isEmpty() ? 0 : values.first().toUInt(&ok);
            if (!ok || id == 0) {
                if (done)
                    done(0, QStringLiteral("the server answered Notify without an id"));
                return;
            }
            // Recorded before done runs, so a done that calls closeNotification(id) at once finds
            // the id. A replacement that keeps its old id changes nothing in the set.
            m_ours.insert(id);
            if (done)
                done(id, QString());
        });
    }

    void closeNotification(quint32 serverId) override {
        // The id stays in m_ours after the request; it leaves when NotificationClosed arrives, so
        // listeners still hear of a close this program asked for.
        if (!m_ours.contains(serverId))
            return;
        QDBusMessage message =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
        message << serverId;
        call(message, [](const QDBusMessage&) {});
    }

    void capabilities(CapabilitiesDone done) override {
        QDBusMessage message =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
        call(message, [done = std::move(done)](const QDBusMessage& reply) {
            if (!done)
                return;
            // A proper reply without arguments also counts as a failure; errorText() then gives
            // its general text, since there is no D-Bus error to quote.
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                done({}, errorText(reply));
            else
                done(reply.arguments().first().toStringList(), QString());
        });
    }

    // Applies to calls made from now on; those already sent keep the time-out they started with.
    void setCallTimeoutMs(int timeoutMs) override { m_timeoutMs = timeoutMs; }

    void addListener(plugins::NotifierListener* listener) override {
        // Null and repeated listeners are ignored, so each one is told once per signal. The
        // pointers are not owned: a listener must remove itself before it dies.
        if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            m_listeners.push_back(listener);
    }
    void removeListener(plugins::NotifierListener* listener) override { std::erase(m_listeners, listener); }

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& key) {
        // The id stays in the set here, because a close signal can still follow the action.
        if (m_ours.contains(id))
            tell([&](plugins::NotifierListener* l) { l->onNotifierActionInvoked(id, key); });
    }
    void onActivationToken(uint id, const QString& token) {
        if (m_ours.contains(id))
            tell([&](plugins::NotifierListener* l) { l->onNotifierActivationToken(id, token); });
    }
    void onClosed(uint id, uint reason) {
        // remove() is true only if the id was held, so a second close for the same id is ignored.
        // The id is gone before the listeners run, so closeNotification(id) from inside
        // onNotifierClosed() sends nothing.
        if (m_ours.remove(id))
            tell([&](plugins::NotifierListener* l) { l->onNotifierClosed(id, reason); });
    }
    void onReplied(uint id, const QString& text) {
        if (m_ours.contains(id))
            tell([&](plugins::NotifierListener* l) { l->onNotifierReplied(id, text); });
    }

private:
    static QString errorText(const QDBusMessage& reply) {
        // An error reply becomes "name: message", for example
        // "org.freedesktop.DBus.Error.Disconnected: no session bus" for the reply that call()
        // builds without a bus.
        if (reply.type() == QDBusMessage::ErrorMessage)
            return reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
        return QStringLiteral("unexpected answer from the notification server");
    }

    // Never waits: the answer (or the time-out) comes back through the event loop.
    template <typename F> void call(const QDBusMessage& message, F&& onReply) {
        if (!m_bus.isConnected()) {
            // Queued, so that done does not run inside the caller's own notify() or
            // capabilities(), just as with a real answer. With this object as context, the
            // callback is dropped if the plugin is destroyed first.
            QMetaObject::invokeMethod(
                this,
                [onReply = std::forward<F>(onReply)] {
                    onReply(
                        QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
                                                  QStringLiteral("no session bus")));
                },
                Qt::QueuedConnection);
            return;
        }
        // Parented to this object, so a watcher whose answer has not come is deleted with the
        // plugin.
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, m_timeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [onReply = std::forward<F>(onReply)](QDBusPendingCallWatcher* finished) {
                    // Scheduled rather than deleted directly, because the watcher is still
                    // emitting its signal. onReply comes last since it runs the caller's code, and
                    // no member is touched after it.
                    finished->deleteLater();
                    onReply(finished->reply());
                });
    }

    // A listener may remove itself (or another) while it is told.
    template <typename F> void tell(F&& what) {
        const QPointer<QObject> self(this);
        // Walks a copy and checks each entry against the live list. With A, B and C registered, if
        // A removes B, B is still in the copy but fails the check, and C is told next. A listener
        // added during the round waits for the next signal.
        const std::vector<plugins::NotifierListener*> listeners = m_listeners;
        for (plugins::NotifierListener* listener : listeners) {
            // A listener may also have destroyed the plugin; self is null then, and m_listeners
            // must not be read.
            if (!self)
                return;
            if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
                what(listener);
        }
    }

    QDBusConnection m_bus;
    int m_timeoutMs = 5000;
    // Ids the server gave this program and has not yet reported closed.
    QSet<quint32> m_ours;
    std::vector<plugins::NotifierListener*> m_listeners;
};

} // namespace

void NotifierPluginRegisterWithRegistrar(EnginePluginRegistrarRef handle) {
    auto* registrar = engine::PluginRegistrar::fromHandle(handle);
    if (!registrar)
        return;
    auto plugin = std::make_unique<NotifierPlugin>();
    // Must come before addPlugin(): once plugin has been moved from, get() no longer gives the
    // object.
    registrar->publishService<plugins::NotifierService>(plugin.get());
    registrar->addPlugin(std::move(plugin));
}

#include "notifier_plugin.moc"
