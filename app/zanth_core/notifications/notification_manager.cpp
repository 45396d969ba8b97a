/*
 * Decides whether, under which id and with which text a notification is shown, and where a click
 * or reply on it leads. showNotification() filters repeats and messages of the room on screen,
 * then show() hands the rest to LocalNotifications with the payload packed as JSON text. A tap
 * brings that text back to onTapNotification(): a reply goes out through a hook, while a click is
 * posted on the event bus or, outside the workspace, held until firePendingTap(). Router, settings
 * and messenger are reached only through the hooks, and each hook may be empty.
 */
#include "notification_manager.h"

#include "notification_ids.h"
#include "push_client.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/services/event_bus.h"

#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcLocalNotifications)

namespace zanth {

namespace {

QString firstNonEmpty(std::initializer_list<QString> texts) {
    for (const QString& text : texts)
        if (!text.isEmpty())
            return text;
    return QString();
}

// Turns a parse failure into null and a log line, so an unreadable payload ends the tap quietly
// instead of throwing into the code that delivered it.
std::shared_ptr<const NotificationPayload> readPayload(const QString& text) {
    try {
        return NotificationPayload::fromJsonEncodedString(text);
    } catch (const std::exception& e) {
        qCWarning(lcLocalNotifications) << "a notification's payload cannot be read:" << e.what();
        return nullptr;
    }
}

} // namespace

NotificationDetails getNotificationDetails(const Notification& notification) {
    NotificationDetails details;
    const NotificationPayload* payload = notification.payload.get();
    if (!payload)
        return details;
    if (payload->entry == AppEntryType::messenger)
        details.category = NotificationManager::kMessengerCategory;
    // A message of nothing but whitespace leaves expandedText empty, for calendar payloads too.
    // Otherwise a calendar description comes first, and the message is used when there is none.
    if (!payload->message.trimmed().isEmpty()) {
        const auto* calendar = dynamic_cast<const DazezCalendarNotificationPayload*>(payload);
        const std::optional<QString> description = calendar ? calendar->prepairDescription() : std::nullopt;
        details.expandedText = description ? *description : payload->message;
    }
    return details;
}

NotificationManager::NotificationManager(LocalNotifications& client, std::shared_ptr<PushClient> push,
                                         Hooks hooks, QObject* parent)
    : QObject(parent), m_client(client), m_push(std::move(push)), m_hooks(std::move(hooks)) {}

NotificationManager::~NotificationManager() = default;

// A null payload clears both the held tap and the flag, whatever fromTap says; logout relies on
// this.
void NotificationManager::setPendingPayload(std::shared_ptr<const NotificationPayload> payload,
                                            bool fromTap) {
    m_pendingPayload = std::move(payload);
    m_hasPendingTap = m_pendingPayload && fromTap;
}

QCoro::Task<void> NotificationManager::initialize() {
    auto initializing = initializeLocalNotification();
    co_await std::move(initializing);
}

QCoro::Task<void> NotificationManager::initializeLocalNotification() {
    auto initializing = m_client.initialize();
    co_await std::move(initializing);
}

int NotificationManager::nextRandomId() const {
    return m_hooks.randomId ? m_hooks.randomId() : randomNotificationId();
}

bool NotificationManager::isHideMessengerPush(const NotificationPayload& payload) const {
    const QString entryId = payload.entryId.value_or(QString());
    if (entryId.isEmpty() || !m_hooks.routerUri)
        return false;
    const std::optional<QUrl> uri = m_hooks.routerUri();
    if (!uri)
        return false;
    // The test is on the whole text of the location, so it holds for one that starts with the
    // path, without scheme or host. With no hook or no location the message is not hidden.
    if (!uri->toString().startsWith(QStringLiteral("/messenger/room")))
        return false;
    // For "/messenger/room/abc" the last part is "abc", which is compared with the encoded entry
    // id, not the plain one. split() gives at least one part, so constLast() is valid even for an
    // empty path.
    return uri->path().split(QLatin1Char('/')).constLast() == nav::roomIdEncode(entryId);
}

QCoro::Task<void> NotificationManager::showNotification(Notification notification) {
    const NotificationDetails details = getNotificationDetails(notification);
    // Only the message id directly before is remembered: of the ids A, A, B, A the second is
    // dropped and the last is shown again.
    if (m_lastNotificationId && m_lastNotificationId == notification.messageId)
        co_return;
    // Stored before the room check below, so a message hidden because its room was open stays
    // hidden when it is delivered again right after.
    m_lastNotificationId = notification.messageId;

    // An empty payload stands in for a missing one, so the code below can read its fields without
    // null checks.
    const std::shared_ptr<const NotificationPayload> payload =
        notification.payload ? notification.payload : std::make_shared<const NotificationPayload>();
    if (payload->entry == AppEntryType::messenger) {
        if (isHideMessengerPush(*payload))
            co_return;
        const QString entryId = payload->entryId.value_or(QString());
        const QString eventId = payload->eventId.value_or(QString());
        // Both parts are needed for the stable id. With the room alone, all its messages would
        // share one id and replace each other, so a random id is taken instead.
        const int id = !entryId.isEmpty() && !eventId.isEmpty() ? messageNotificationId(entryId, eventId)
                                                                : nextRandomId();
        show(id,
             firstNonEmpty(
                 {notification.title, payload->title, QStringLiteral("Новое уведомление мессенджера")}),
             firstNonEmpty({notification.body, payload->message, QStringLiteral("У вас новое сообщение")}),
             *payload, details);
        co_return;
    }
    const auto* calendar = dynamic_cast<const DazezCalendarNotificationPayload*>(payload.get());
    // The cast must succeed as well, since only that type has the description. When a condition
    // fails, the last branch decides: it uses the notification's own title and body and shows
    // nothing if both are empty.
    if (payload->entry == AppEntryType::calendar && calendar && m_hooks.isCalendarPushAvailable &&
        m_hooks.isCalendarPushAvailable()) {
        show(nextRandomId(), payload->title, calendar->prepairDescription().value_or(QString()), *payload,
             details);
        co_return;
    }
    if (!notification.title.isEmpty() || !notification.body.isEmpty())
        show(nextRandomId(), notification.title, notification.body, *payload, details);
}

void NotificationManager::show(int id, const QString& title, const QString& body,
                               const NotificationPayload& payload, const NotificationDetails& details) {
    LocalNotifications::Options options;
    options.payload = payload.jsonEncodedString();
    options.withReply = details.category == kMessengerCategory;
    // The client keeps this handler and may outlive the manager; a tap that comes after the
    // manager is gone does nothing.
    options.onTap = [self = QPointer<NotificationManager>(this)](const NotificationTap& tap) {
        if (self)
            self->onTapNotification(tap);
    };
    m_client.show(id, title, body, std::move(options));
}

void NotificationManager::onDidReceiveLocalNotification(int, const QString&, const QString&,
                                                        const QString& payload) {
    // Posts at once wherever the router is, unlike onTapNotification(), which may hold the payload
    // back.
    if (auto read = readPayload(payload))
        EventBus::instance().post(FcmTapEvent(std::move(read)));
}

void NotificationManager::onTapNotification(const NotificationTap& tap) {
    // A reply without text does not enter this branch and is treated like a click below.
    if (tap.actionId == LocalNotifications::kReplyAction && !tap.input.isEmpty() && !tap.payload.isEmpty()) {
        const auto payload = readPayload(tap.payload);
        const QString roomId = payload ? payload->entryId.value_or(QString()) : QString();
        if (roomId.isEmpty())
            return;
        // No background worker runs on this host: without a repository there is no one to send.
        if (!m_hooks.sendMessage || !m_hooks.sendMessage(roomId, tap.input))
            qCWarning(lcLocalNotifications)
                << "a reply from a notification was not sent: the messenger is not running";
        return;
    }
    auto payload = readPayload(tap.payload);
    if (!payload)
        return;
    // Without the hook the app counts as outside the workspace. One payload is held at a time, so
    // a second tap there overwrites the first.
    if (m_hooks.isWorkspace && m_hooks.isWorkspace())
        EventBus::instance().post(FcmTapEvent(std::move(payload)));
    else
        setPendingPayload(std::move(payload));
}

QCoro::Task<std::optional<QString>> NotificationManager::deleteCurrentPushToken() {
    if (!m_push)
        co_return QStringLiteral("no push client");
    auto deleting = m_push->deleteToken();
    co_return co_await std::move(deleting);
}

bool NotificationManager::firePendingTap() {
    if (!m_pendingPayload)
        return false;
    // The held state is emptied before the post, so a listener that sets a new pending payload
    // while handling the event does not have it wiped here.
    auto payload = std::move(m_pendingPayload);
    m_pendingPayload.reset();
    m_hasPendingTap = false;
    EventBus::instance().post(FcmTapEvent(std::move(payload)));
    return true;
}

} // namespace zanth
