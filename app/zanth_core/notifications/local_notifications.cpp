/*
 * Turns a show request under one of the program's own integer ids into a call to the notification
 * server, and routes the server's later events back to the handler given with that request. show()
 * records the request with server id 0, onNotifyAnswer() fills that id in, and clicks, replies and
 * closes then find the record through m_byServerId. Await initialize() before showing anything:
 * until the capability list is in, no reply field is offered and message text is not escaped for
 * servers that read markup.
 */
#include "local_notifications.h"

#include "zanth_common/services/platform/tray.h"
#include "zanth_common/utils/screen_hooks.h"

#include <QLoggingCategory>
#include <QPointer>

#include <utility>

Q_LOGGING_CATEGORY(lcLocalNotifications, "lumo.notifications")

namespace zanth {

namespace {

const QString kInlineReplyKey = QStringLiteral("inline-reply");

} // namespace

LocalNotifications::LocalNotifications(std::shared_ptr<DesktopNotifier> notifier, std::shared_ptr<Tray> tray,
                                       QString appName, QObject* parent)
    : QObject(parent), m_notifier(std::move(notifier)), m_tray(std::move(tray)),
      m_appName(std::move(appName)), m_capabilitiesKnown(std::make_shared<Completer>()) {
    if (m_notifier)
        m_notifier->addListener(this);
}

// The notifier is shared and holds this object as a listener, so the registration has to end here
// or later server events would reach a destroyed object.
LocalNotifications::~LocalNotifications() {
    if (m_notifier)
        m_notifier->removeListener(this);
}

QCoro::Task<void> LocalNotifications::initialize() {
    // The callback holds its own reference to the completer, so those waiting are released even if
    // this object is gone when the server answers.
    const std::shared_ptr<Completer> known = m_capabilitiesKnown;
    if (!m_asked && m_notifier) {
        m_asked = true;
        m_notifier->capabilities([self = QPointer<LocalNotifications>(this),
                                  known](const QStringList& capabilities, const QString& error) {
            if (self) {
                // An answer with an error also counts as initialized; the object then works with
                // whatever list came along, and show() can still fall back to the tray.
                self->m_capabilities = capabilities;
                self->m_initialized = true;
                if (!error.isEmpty())
                    qCInfo(lcLocalNotifications) << "no notification server answers:" << error;
            }
            known->complete();
        });
    } else if (!m_notifier) {
        m_initialized = true;
        known->complete();
    }
    auto waiting = known->wait();
    co_await waiting;
}

bool LocalNotifications::hasInlineReply() const {
    return m_capabilities.contains(QStringLiteral("inline-reply"));
}

bool LocalNotifications::hasBodyMarkup() const {
    return m_capabilities.contains(QStringLiteral("body-markup"));
}

void LocalNotifications::show(int id, const QString& title, const QString& body) {
    show(id, title, body, Options());
}

void LocalNotifications::show(int id, const QString& title, const QString& body, Options options) {
    // Aliases belong to the latest show. If 7 was shown with alias 70 and is shown again with
    // alias 71, then 70 no longer leads to 7. An alias that pointed at another id is taken over by
    // the insert below.
    for (auto it = m_aliases.begin(); it != m_aliases.end();) {
        if (it.value() == id)
            it = m_aliases.erase(it);
        else
            ++it;
    }
    for (const int alias : options.aliases)
        if (alias != id)
            m_aliases.insert(alias, id);

    // A first show creates the entry with server id 0, which asks the server for a new
    // notification; a repeated show finds the id already known and sends it as replacesId.
    Entry& entry = m_entries[id];
    // The counter is shared by all ids and not reset, so an entry that was forgotten and created
    // anew cannot match an answer meant for its predecessor.
    entry.generation = ++m_generation;
    const bool withReply = options.withReply && hasInlineReply();
    entry.options = std::move(options);

    DesktopNotifierRequest request;
    request.appName = m_appName;
    request.replacesId = entry.serverId;
    request.summary = title;
    // Servers with body markup would read message text as markup.
    request.body = hasBodyMarkup() ? body.toHtmlEscaped() : body;
    // The list alternates key and label. The default action stands for a click on the notification
    // itself, so its label stays empty.
    request.actions = {kDefaultAction, QString()};
    if (withReply) {
        request.actions << kInlineReplyKey << QStringLiteral("Ответить");
        request.hints.insert(QStringLiteral("x-kde-reply-placeholder-text"), QStringLiteral("Введите ответ"));
    }
    request.hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("lumo"));

    // Takes the same path as a refused notification, but at once: notifyFinished is emitted before
    // show() returns.
    if (!m_notifier) {
        onNotifyAnswer(id, entry.generation, title, body, 0, QStringLiteral("no notifier"));
        return;
    }
    m_notifier->notify(request, [self = QPointer<LocalNotifications>(this), id, generation = entry.generation,
                                 title, body](quint32 serverId, const QString& error) {
        if (self)
            self->onNotifyAnswer(id, generation, title, body, serverId, error);
    });
}

void LocalNotifications::onNotifyAnswer(int id, quint64 generation, const QString& title, const QString& body,
                                        quint32 serverId, const QString& error) {
    auto it = m_entries.find(id);
    const bool current = it != m_entries.end() && it->generation == generation;
    if (serverId == 0) {
        qCInfo(lcLocalNotifications) << "the notification server did not show a notification:" << error;
        // Only a failure of the latest show drops the entry; a late failure of an older one must
        // not remove its successor.
        if (current)
            forget(id);
        showInTray(title, body);
        Q_EMIT notifyFinished(id, false);
        return;
    }
    if (!current) {
        // Withdrawn, or shown again before the server had answered: this one is stale.
        const bool stillUsed =
            m_byServerId.contains(serverId) || (it != m_entries.end() && it->serverId == serverId);
        // Example: two quick first shows under id 5 both go out with replacesId 0 and are answered
        // with 31 and 32. Answer 31 is stale and in no table, so it is closed, and 32 stays. Had
        // both replaced a known 31, both answers would be 31, and closing it would take down the
        // live notification.
        if (!stillUsed && m_notifier)
            m_notifier->close(serverId);
        Q_EMIT notifyFinished(id, true);
        return;
    }
    // The server may answer a replacement with a new id. The old mapping has to go, or a late
    // close event for it would forget the live entry.
    if (it->serverId != 0 && it->serverId != serverId)
        m_byServerId.remove(it->serverId);
    it->serverId = serverId;
    m_byServerId.insert(serverId, id);
    Q_EMIT notifyFinished(id, true);
}

void LocalNotifications::showInTray(const QString& title, const QString& body) {
    if (m_tray && m_tray->isAvailable()) {
        m_tray->showMessage(title, body);
        return;
    }
    qCWarning(lcLocalNotifications) << "a notification was not shown: no notification server and no tray";
}

QList<int> LocalNotifications::activeIds() const {
    QList<int> ids;
    // Entries still waiting for the server's answer have server id 0 and are left out, and so are
    // their aliases below.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (it->serverId != 0)
            ids << it.key();
    for (auto it = m_aliases.cbegin(); it != m_aliases.cend(); ++it) {
        const auto entry = m_entries.constFind(it.value());
        if (entry != m_entries.cend() && entry->serverId != 0)
            ids << it.key();
    }
    return ids;
}

// An id in use wins over an alias with the same number. An unknown number comes back unchanged and
// then finds no entry in cancel().
int LocalNotifications::resolve(int idOrAlias) const {
    return m_entries.contains(idOrAlias) ? idOrAlias : m_aliases.value(idOrAlias, idOrAlias);
}

void LocalNotifications::cancel(int idOrAlias) {
    const int id = resolve(idOrAlias);
    const auto it = m_entries.constFind(id);
    if (it == m_entries.cend())
        return;
    // Read before forget() erases the entry. If it is still 0, the answer is on its way:
    // onNotifyAnswer() will find no entry and close the notification then.
    const quint32 serverId = it->serverId;
    forget(id);
    if (serverId != 0 && m_notifier)
        m_notifier->close(serverId);
}

void LocalNotifications::forget(int id) {
    const auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    if (it->serverId != 0)
        m_byServerId.remove(it->serverId);
    m_entries.erase(it);
    for (auto alias = m_aliases.begin(); alias != m_aliases.end();) {
        if (alias.value() == id)
            alias = m_aliases.erase(alias);
        else
            ++alias;
    }
}

void LocalNotifications::installScreenHooks() {
    helpers::ScreenHooks& hooks = helpers::screenHooks();
    // The hooks may be called after this object is gone; they then report no ids and cancel
    // nothing.
    hooks.activeNotificationIds = [self = QPointer<LocalNotifications>(this)]() -> QCoro::Task<QList<int>> {
        co_return self ? self->activeIds() : QList<int>();
    };
    hooks.cancelNotification = [self = QPointer<LocalNotifications>(this)](int id) -> QCoro::Task<void> {
        if (self)
            self->cancel(id);
        co_return;
    };
}

void LocalNotifications::tap(quint32 serverId, const QString& actionId, const QString& input) {
    const auto known = m_byServerId.constFind(serverId);
    if (known == m_byServerId.cend())
        return;
    const int id = known.value();
    const auto entry = m_entries.find(id);
    if (entry == m_entries.end())
        return;
    const QString token = std::exchange(entry->activationToken, QString());
    if (!entry->options.onTap)
        return;
    // A copy: the handler may show or withdraw notifications.
    const auto onTap = entry->options.onTap;
    // The tap is built in full before the call, so nothing here reads the entry after the handler
    // has started, even if the handler cancels it.
    onTap(NotificationTap{id, actionId, input, entry->options.payload, token});
}

void LocalNotifications::onActivationToken(quint32 serverId, const QString& token) {
    const auto known = m_byServerId.constFind(serverId);
    if (known == m_byServerId.cend())
        return;
    const auto entry = m_entries.find(known.value());
    if (entry != m_entries.end())
        entry->activationToken = token;
}

void LocalNotifications::onActionInvoked(quint32 serverId, const QString& actionKey) {
    // The reply itself comes as NotificationReplied.
    if (actionKey == kInlineReplyKey)
        return;
    tap(serverId, actionKey == kDefaultAction ? kDefaultAction : actionKey, QString());
}

void LocalNotifications::onReplied(quint32 serverId, const QString& text) {
    tap(serverId, kReplyAction, text);
}

void LocalNotifications::onClosed(quint32 serverId) {
    // cancel() removes the mapping before it closes, so the close event that follows a withdrawal
    // finds nothing to do here.
    const auto known = m_byServerId.constFind(serverId);
    if (known != m_byServerId.cend())
        forget(known.value());
}

} // namespace zanth
