#pragma once

#include <QMap>
#include <QProperty>
#include <QString>

#include <boost/json/object.hpp>

#include <cstdint>
#include <memory>
#include <optional>

namespace zanth::messenger {

using LevelMap = QMap<QString, std::int64_t>;

// The observable model of a room's "m.room.power_levels" state. Only the two maps change
// during its life; a room replaces the whole model on every power-levels event. It keeps the
// content it was read from, so writing it back keeps what it does not model.
class MessengerRoomPowerLevels {
public:
    struct Levels {
        LevelMap events;
        LevelMap users;
        std::int64_t ban = 50;
        std::int64_t eventsDefault = 0;
        std::int64_t stateDefault = 50;
        std::int64_t kick = 50;
        std::int64_t invite = 50;
        std::int64_t redact = 50;
        std::int64_t usersDefault = 0;
    };

    MessengerRoomPowerLevels() = default;
    explicit MessengerRoomPowerLevels(Levels levels, boost::json::object content = {});

    // A value of the wrong kind (a text or a fraction for a level, a non-object for "users" or
    // "events") throws json::ReadError.
    static std::shared_ptr<MessengerRoomPowerLevels> fromJson(const boost::json::object& content);

    LevelMap eventsLevel() const { return m_events.value(); }
    QBindable<LevelMap> bindableEventsLevel() { return &m_events; }
    LevelMap usersLevel() const { return m_users.value(); }
    QBindable<LevelMap> bindableUsersLevel() { return &m_users; }
    std::int64_t banLevel() const { return m_ban; }
    std::int64_t sendMessagesLevel() const { return m_eventsDefault; }
    std::int64_t sendStatesLevel() const { return m_stateDefault; }
    std::int64_t kickLevel() const { return m_kick; }
    std::int64_t inviteLevel() const { return m_invite; }
    std::int64_t redactLevel() const { return m_redact; }
    std::int64_t usersInitialLevel() const { return m_usersDefault; }

    // Writes into the users map; none removes the user's entry.
    void setUserLevel(const QString& userId, std::optional<std::int64_t> level);
    // Read from exactly this content and not written since.
    bool isReadFrom(const boost::json::object& content) const { return !m_written && m_content == content; }

    // The entry "m.room.power_levels" of the events, else 100.
    std::int64_t changePowerLevelsLevel() const;
    // The entry "m.room.name" of the events, else 50.
    std::int64_t changeRoomNameLevel() const;
    // Members may write: events_default is 0.
    bool conversationAllowed() const { return m_eventsDefault == 0; }

    std::int64_t getUserPowerLevelById(const QString& userId) const;
    // False when the events hold no entry for the type.
    bool isActionAllowed(const QString& eventType, std::int64_t level) const;

    // The content it was read from with the nine modelled keys written over it: their order
    // is the content's, missing keys follow in the order events, users, ban, events_default,
    // state_default, kick, invite, redact, users_default.
    boost::json::object toJson() const;
    QString toString() const;

private:
    boost::json::object m_content;
    bool m_written = false;
    QProperty<LevelMap> m_events;
    QProperty<LevelMap> m_users;
    std::int64_t m_ban = 50;
    std::int64_t m_eventsDefault = 0;
    std::int64_t m_stateDefault = 50;
    std::int64_t m_kick = 50;
    std::int64_t m_invite = 50;
    std::int64_t m_redact = 50;
    std::int64_t m_usersDefault = 0;
};

using PowerLevelsPtr = std::shared_ptr<MessengerRoomPowerLevels>;

} // namespace zanth::messenger
