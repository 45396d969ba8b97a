#pragma once

#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/sync_events.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class LocalNotifications;
class WindowManager;

// New chat messages from other users as desktop notifications, one per room and sync batch, and
// the click that brings the window forward with that room open.
class LocalNotificationDesktopState : public QObject {
    Q_OBJECT
public:
    static inline const QString kAppName = QStringLiteral("ЛУМО Мессенджер");

    struct RoomFacts {
        QString title;
        bool isMuted = false;
    };

    struct Collaborators {
        LocalNotifications* notifications = nullptr;
        std::shared_ptr<WindowManager> window;
        // None for an unknown room.
        std::function<std::optional<RoomFacts>(const QString& roomId)> room;
        std::function<bool()> isLogged;
        // The open room (encoded); none while the open-room store is not registered.
        std::function<std::optional<QString>()> lastRoomId;
        std::function<void(const QString& encodedRoomId)> setLastRoomId;
        // The switch "no desktop notifications"; none while its store is not registered.
        std::function<std::optional<bool>()> notificationsDisabled;
        // The name of the workspace navigator's top page; none when it shows none.
        std::function<std::optional<QString>()> topRouteName;
        // Goes to "room_page" with the room id as given.
        std::function<void(const QString& roomId)> openRoom;
        // Empty: the app clock.
        std::function<QDateTime()> now;
    };

    explicit LocalNotificationDesktopState(Collaborators collaborators, QObject* parent = nullptr);

    QDateTime startTime() const { return m_startTime; }

    QCoro::Task<void> initialize();
    void onInitEvent(const messenger::MessengerStateInitializationEvent& event);
    // Decides and raises a notification for one batch.
    void onSyncEvents(const messenger::MessengerSyncEvents& batch);
    // activationToken: the notification server's token for bringing the window forward, if any.
    void onClickRoom(const QString& roomId, const QString& activationToken = QString());

    // The text of a batch's notification: for one message of others its kind or text, for more
    // the count of all messages.
    static QString bodyFor(const QList<messenger::Event>& messages, qsizetype othersCount);
    // The notification of a room: one per room, a newer one replaces it.
    static int roomNotificationId(const QString& roomId);

private:
    QDateTime now() const;

    Collaborators m_c;
    QDateTime m_startTime;
};

} // namespace zanth
