#include "push_handlers.h"

#include "notification_manager.h"
#include "push_client.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/json.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUuid>

Q_DECLARE_LOGGING_CATEGORY(lcLocalNotifications)

namespace zanth {

namespace {

const boost::json::string* pushText(const boost::json::object& map, const char* key) {
    const auto it = map.find(key);
    return it != map.end() && it->value().is_string() ? &it->value().get_string() : nullptr;
}

bool hasNonEmptyText(const boost::json::object& map, const char* key) {
    const boost::json::string* text = pushText(map, key);
    return text && !text->empty();
}

QString uuidOrNew(const boost::json::object& map) {
    if (const boost::json::string* uuid = pushText(map, "uuid"))
        return QString::fromUtf8(uuid->data(), static_cast<qsizetype>(uuid->size()));
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

PushHandlers::PushHandlers(NotificationManager& manager, PushClient& client, Hooks hooks, QObject* parent)
    : QObject(parent), m_manager(manager), m_client(client), m_hooks(std::move(hooks)) {}

void PushHandlers::registerFirebaseListeners() {
    if (m_registered)
        return;
    m_registered = true;
    connect(&m_client, &PushClient::message, this, &PushHandlers::onForegroundMessage);
    connect(&m_client, &PushClient::messageOpenedApp, this, &PushHandlers::onMessageOpenedApp);
}

void PushHandlers::onForegroundMessage(const RemoteMessage& message) {
    const boost::json::object& data = message.data;
    if (data.contains("uniqueKey"))
        return;
    const bool titleAbsent = !message.notification || !message.notification->title;
    const bool bodyAbsent = !message.notification || !message.notification->body;
    if (titleAbsent && bodyAbsent && hasNonEmptyText(data, "call_id")) {
        if (m_hooks.onCallInvite)
            m_hooks.onCallInvite(data);
        return;
    }
    const bool titleEmpty = titleAbsent || message.notification->title->isEmpty();
    const bool bodyEmpty = bodyAbsent || message.notification->body->isEmpty();
    if (titleEmpty && bodyEmpty) {
        if (pushText(data, "meta")) {
            parseNordwellPush(data, false);
            return;
        }
        if (hasNonEmptyText(data, "content") && hasNonEmptyText(data, "uuid")) {
            parseNordwellPushContent(data, false);
            return;
        }
    }
    if (!m_hooks.isPinCodeEntered || !m_hooks.isPinCodeEntered())
        return;
    Notification notification;
    try {
        notification = Notification::fromFcmRemoteMessage(message);
    } catch (const std::exception& e) {
        qCWarning(lcLocalNotifications) << "a push message cannot be read:" << e.what();
        return;
    }
    spawn(&m_manager, m_manager.showNotification(std::move(notification)), "the push message's notification");
}

void PushHandlers::onMessageOpenedApp(const RemoteMessage& message) {
    try {
        m_manager.setPendingPayload(Notification::fromFcmRemoteMessage(message).payload, true);
    } catch (const std::exception& e) {
        qCWarning(lcLocalNotifications) << "a tapped push message cannot be read:" << e.what();
    }
}

QCoro::Task<void> PushHandlers::backgroundPushHandling(boost::json::object data) {
    if (data.contains("uniqueKey"))
        co_return;
    if (pushText(data, "call_id")) {
        if (m_hooks.showCallkitIncoming)
            m_hooks.showCallkitIncoming(uuidOrNew(data), data);
        co_return;
    }
    if (pushText(data, "meta")) {
        parseNordwellPush(data, true);
        co_return;
    }
    if (hasNonEmptyText(data, "uuid") && hasNonEmptyText(data, "content")) {
        parseNordwellPushContent(data, true);
        co_return;
    }
    std::shared_ptr<const NotificationPayload> payload;
    try {
        payload = NotificationPayload::fromJson(data);
    } catch (const std::exception& e) {
        qCWarning(lcLocalNotifications) << "a background push cannot be read:" << e.what();
        co_return;
    }
    Notification notification;
    notification.payload = payload;
    if (payload->entry == AppEntryType::calendar) {
        if (!m_hooks.isCalendarPushAvailable || !m_hooks.isCalendarPushAvailable())
            co_return;
        notification.title =
            payload->title.isEmpty() ? QStringLiteral("Новое уведомление календаря") : payload->title;
        notification.body = payload->message;
    } else if (payload->entry == AppEntryType::messenger) {
        notification.title =
            payload->title.isEmpty() ? QStringLiteral("Новое уведомление мессенджера") : payload->title;
        notification.body =
            payload->message.isEmpty() ? QStringLiteral("У вас новое сообщение") : payload->message;
    } else {
        co_return;
    }
    const QPointer<PushHandlers> self(this);
    auto initializing = m_manager.initializeLocalNotification();
    co_await std::move(initializing);
    if (!self)
        co_return;
    auto showing = m_manager.showNotification(std::move(notification));
    co_await std::move(showing);
}

void PushHandlers::parseNordwellPush(const boost::json::object& data, bool isBackgroundHandling) {
    const boost::json::string* meta = pushText(data, "meta");
    if (!meta)
        return;
    const std::optional<boost::json::value> decoded =
        json::parse(QByteArray(meta->data(), static_cast<qsizetype>(meta->size())));
    if (!decoded) {
        qCWarning(lcLocalNotifications) << "a call push's meta is not JSON";
        return;
    }
    if (decoded->is_object())
        parseNordwellPushContent(decoded->get_object(), isBackgroundHandling);
}

void PushHandlers::parseNordwellPushContent(const boost::json::object& map, bool isBackgroundHandling) {
    try {
        const auto it = map.find("content");
        if (it == map.end())
            return;
        std::optional<boost::json::value> content;
        if (it->value().is_string()) {
            const boost::json::string& text = it->value().get_string();
            content = json::parse(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
        } else {
            content = it->value();
        }
        if (!content || !content->is_object())
            return;
        const boost::json::object& call = content->get_object();
        if (!pushText(call, "call_id"))
            return;
        if (isBackgroundHandling) {
            if (m_hooks.showCallkitIncoming)
                m_hooks.showCallkitIncoming(uuidOrNew(map), call);
        } else if (m_hooks.onCallInvite) {
            m_hooks.onCallInvite(call);
        }
    } catch (const std::exception& e) {
        qCDebug(lcLocalNotifications) << "a call push cannot be handled:" << e.what();
    }
}

} // namespace zanth
