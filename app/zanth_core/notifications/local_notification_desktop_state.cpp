/*
 * Turns batches of synced room messages into desktop notifications and brings the user to the room
 * when one is tapped. A batch passes through a chain of early exits, from the cheap checks to the
 * room lookup, and what survives becomes one notification under an id derived from the room. The
 * start time, set at construction and moved by a refreshing initialization, separates old messages
 * from new ones. The tap handler stores the room in the same encoded form that the filter later
 * compares against.
 */
#include "local_notification_desktop_state.h"

#include "local_notifications.h"
#include "notification_ids.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/services/platform/window_manager.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ru_plural.h"
#include "zanth_common/utils/stable_hash.h"

#include <QPointer>

#include <algorithm>

namespace zanth {

LocalNotificationDesktopState::LocalNotificationDesktopState(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_c(std::move(collaborators)) {
    m_startTime = now();
}

QDateTime LocalNotificationDesktopState::now() const {
    // An injected clock takes precedence, so the start time and its later resets come from the
    // same source.
    return m_c.now ? m_c.now() : clock::now();
}

QCoro::Task<void> LocalNotificationDesktopState::initialize() {
    if (!m_c.notifications)
        co_return;
    auto initializing = m_c.notifications->initialize();
    co_await std::move(initializing);
}

void LocalNotificationDesktopState::onInitEvent(const messenger::MessengerStateInitializationEvent& event) {
    // After a refresh, messages stamped up to this moment count as old and raise no notification.
    if (event.isRefreshing)
        m_startTime = now();
}

int LocalNotificationDesktopState::roomNotificationId(const QString& roomId) {
    // Clearing the top bit keeps the id non-negative as an int: a hash of 0x80000005 gives 5. The
    // same room gives the same id each time.
    return static_cast<int>(stableTextHash(roomId) & 0x7FFFFFFFu);
}

QString LocalNotificationDesktopState::bodyFor(const QList<messenger::Event>& messages,
                                               qsizetype othersCount) {
    if (messages.isEmpty() || othersCount <= 0)
        return QString();
    if (othersCount == 1) {
        // The other user's message, not an own one sent from another device beside it.
        const auto others = std::find_if(messages.cbegin(), messages.cend(),
                                         [](const messenger::Event& e) { return !e.isMine(); });
        // The fallback keeps the end iterator from being dereferenced when the list holds own
        // messages only.
        const messenger::Event& first = others != messages.cend() ? *others : messages.constFirst();
        const QString type = first.messageType();
        if (type == QLatin1String("m.music"))
            return QStringLiteral("Отправляет аудиофайл");
        if (type == QLatin1String("m.image") || type == QLatin1String("m.multiphotos"))
            return QStringLiteral("Отправляет изображение");
        if (type == QLatin1String("m.audio"))
            return QStringLiteral("Отправляет голосовое");
        // Checked after the media types, since an image sent as m.room.message must get its label
        // and not its raw text.
        if (first.type() == QLatin1String("m.room.message"))
            return first.text();
        return QStringLiteral("1 новое сообщение");
    }
    const qint64 n = messages.size();
    return QString::number(n) + QLatin1Char(' ') +
           plural::ruPluralForm(n, QStringLiteral("новое сообщение"), QStringLiteral("новых сообщения"),
                                QStringLiteral("новых сообщений"), QStringLiteral("новых сообщений"));
}

void LocalNotificationDesktopState::onSyncEvents(const messenger::MessengerSyncEvents& batch) {
    // The checks that cost nothing first: a first sync's every batch is older than the program's
    // start, and looking up a room's title and push rules for each of thousands of rooms held the
    // window.
    if (batch.messages.isEmpty() || !m_c.notifications)
        return;
    // The first message decides for the whole batch, and one stamped exactly at the start time is
    // still old.
    if (!(batch.messages.constFirst().originServerTs() > m_startTime))
        return;
    if (!(m_c.isLogged && m_c.isLogged()))
        return;
    QList<int> aliases;
    qsizetype others = 0;
    for (const messenger::Event& event : batch.messages) {
        if (event.isMine())
            continue;
        // Counted even without an event id; such a message just adds no alias.
        ++others;
        if (!event.eventId().isEmpty())
            aliases << messageNotificationId(batch.roomId, event.eventId());
    }
    if (others == 0)
        return;
    const std::optional<QString> lastRoomId = m_c.lastRoomId ? m_c.lastRoomId() : std::nullopt;
    const std::optional<bool> disabled =
        m_c.notificationsDisabled ? m_c.notificationsDisabled() : std::nullopt;
    // An unknown last room or an unknown setting silences the batch, just as disabled
    // notifications do.
    if (!lastRoomId || !disabled || *disabled)
        return;
    const bool focused = m_c.window && m_c.window->isFocused();
    // Being focused on this room is not enough: with another page on top, the messages are out of
    // sight and still notify.
    if (focused && *lastRoomId == nav::roomIdEncode(batch.roomId)) {
        const std::optional<QString> topRoute = m_c.topRouteName ? m_c.topRouteName() : std::nullopt;
        if (topRoute == QStringLiteral("room_page"))
            return;
    }
    const std::optional<RoomFacts> room = m_c.room ? m_c.room(batch.roomId) : std::nullopt;
    if (!room || room->isMuted)
        return;

    LocalNotifications::Options options;
    options.aliases = aliases;
    // A tap can arrive after this object is gone; the guarded pointer then makes it do nothing.
    options.onTap = [self = QPointer<LocalNotificationDesktopState>(this),
                     roomId = batch.roomId](const NotificationTap& tap) {
        if (self)
            self->onClickRoom(roomId, tap.activationToken);
    };
    m_c.notifications->show(roomNotificationId(batch.roomId), room->title, bodyFor(batch.messages, others),
                            std::move(options));
}

void LocalNotificationDesktopState::onClickRoom(const QString& roomId, const QString& activationToken) {
    if (m_c.openRoom)
        m_c.openRoom(roomId);
    if (m_c.setLastRoomId)
        m_c.setLastRoomId(nav::roomIdEncode(roomId));
    if (m_c.window) {
        m_c.window->show();
        m_c.window->focus(activationToken);
    }
}

} // namespace zanth
