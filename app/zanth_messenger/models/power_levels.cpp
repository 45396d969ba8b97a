/*
 * Reads the power levels of a room from JSON, answers permission questions from them and writes
 * them back. fromJson fills a Levels value through the level and levelMap helpers and keeps the
 * whole content beside it; toJson starts from that content, so keys unknown here survive. The
 * users map is the part setUserLevel rewrites, and it also marks the model as written, which makes
 * isReadFrom false from then on.
 */
#include "power_levels.h"

#include "zanth_common/utils/json.h"
#include "zanth_messenger/utils/matrix_json.h"

namespace zanth::messenger {

namespace {

// Absent and null both give none, so the caller picks the default; a value that is present but not
// a whole number throws instead of falling back to it.
std::optional<std::int64_t> level(const boost::json::object& content, const char* key) {
    const auto* v = content.if_contains(key);
    if (!v || v->is_null())
        return std::nullopt;
    const auto whole = mj::integer(v);
    if (!whole)
        throw json::ReadError(std::string("power levels: \"") + key + "\" is not a whole number");
    return whole;
}

// One bad entry throws away the whole map: a partly read map could give a user or an event type
// the default level in place of its own.
LevelMap levelMap(const boost::json::object& content, const char* key) {
    LevelMap out;
    const auto* v = content.if_contains(key);
    if (!v || v->is_null())
        return out;
    if (!v->is_object())
        throw json::ReadError(std::string("power levels: \"") + key + "\" is not an object");
    for (const auto& [name, value] : v->get_object()) {
        const auto whole = mj::integer(&value);
        if (!whole)
            throw json::ReadError(std::string("power levels: an entry of \"") + key +
                                  "\" is not a whole number");
        out.insert(json::toQString(name), *whole);
    }
    return out;
}

// The map over what the content held under the key: present entries keep their place.
boost::json::object writeMap(const boost::json::object& content, const char* key, const LevelMap& map) {
    boost::json::object out;
    // The first pass takes the order from the old entries and drops names the map has lost. Old
    // {a: 50, b: 0} with the map {b: 10, c: 5} gives {b: 10} here.
    if (const auto* old = mj::object(content, key)) {
        for (const auto& [name, value] : *old) {
            const QString id = json::toQString(name);
            if (map.contains(id))
                out[name] = map.value(id);
        }
    }
    // The second pass adds the names that are new, in the sorted order of QMap; the example above
    // ends as {b: 10, c: 5}.
    for (auto it = map.begin(); it != map.end(); ++it) {
        const auto name = mj::str(it.key());
        if (!out.contains(name))
            out[name] = it.value();
    }
    return out;
}

} // namespace

MessengerRoomPowerLevels::MessengerRoomPowerLevels(Levels levels, boost::json::object content)
    : m_content(std::move(content)), m_events(std::move(levels.events)), m_users(std::move(levels.users)),
      m_ban(levels.ban), m_eventsDefault(levels.eventsDefault), m_stateDefault(levels.stateDefault),
      m_kick(levels.kick), m_invite(levels.invite), m_redact(levels.redact),
      m_usersDefault(levels.usersDefault) {}

// Everything is read before the model is made, so a throw leaves no half-filled object behind. The
// content is passed on whole because isReadFrom compares with it and toJson builds on it.
PowerLevelsPtr MessengerRoomPowerLevels::fromJson(const boost::json::object& content) {
    Levels levels;
    levels.ban = level(content, "ban").value_or(50);
    levels.eventsDefault = level(content, "events_default").value_or(0);
    levels.kick = level(content, "kick").value_or(50);
    levels.invite = level(content, "invite").value_or(50);
    levels.redact = level(content, "redact").value_or(50);
    levels.stateDefault = level(content, "state_default").value_or(50);
    levels.usersDefault = level(content, "users_default").value_or(0);
    levels.users = levelMap(content, "users");
    levels.events = levelMap(content, "events");
    return std::make_shared<MessengerRoomPowerLevels>(std::move(levels), content);
}

// The model counts as written even when the level is the one already held. The next power-levels
// event then replaces the model, also if its content equals the one first read.
void MessengerRoomPowerLevels::setUserLevel(const QString& userId, std::optional<std::int64_t> level) {
    m_written = true;
    // The map is copied, changed and assigned back, because observers of a QProperty are told by
    // the assignment.
    LevelMap users = m_users.value();
    if (level)
        users.insert(userId, *level);
    else
        users.remove(userId);
    m_users = users;
}

std::int64_t MessengerRoomPowerLevels::changePowerLevelsLevel() const {
    return m_events.value().value(QStringLiteral("m.room.power_levels"), 100);
}

std::int64_t MessengerRoomPowerLevels::changeRoomNameLevel() const {
    return m_events.value().value(QStringLiteral("m.room.name"), 50);
}

// An entry of the user wins even when it is lower than the default: with users_default 10 and an
// entry of 0 the answer is 0.
std::int64_t MessengerRoomPowerLevels::getUserPowerLevelById(const QString& userId) const {
    const LevelMap users = m_users.value();
    const auto it = users.constFind(userId);
    return it != users.constEnd() ? *it : m_usersDefault;
}

bool MessengerRoomPowerLevels::isActionAllowed(const QString& eventType, std::int64_t level) const {
    const LevelMap events = m_events.value();
    const auto it = events.constFind(eventType);
    return it != events.constEnd() && level >= *it;
}

boost::json::object MessengerRoomPowerLevels::toJson() const {
    // Assigning to a key that exists keeps its place in the object, so the copy also fixes the
    // order of the keys.
    boost::json::object out = m_content;
    out["events"] = writeMap(m_content, "events", m_events.value());
    out["users"] = writeMap(m_content, "users", m_users.value());
    out["ban"] = m_ban;
    out["events_default"] = m_eventsDefault;
    out["state_default"] = m_stateDefault;
    out["kick"] = m_kick;
    out["invite"] = m_invite;
    out["redact"] = m_redact;
    out["users_default"] = m_usersDefault;
    return out;
}

QString MessengerRoomPowerLevels::toString() const {
    // Gives {a: 50, b: 0} for two entries and {} for none.
    auto mapText = [](const LevelMap& map) {
        QStringList entries;
        for (auto it = map.begin(); it != map.end(); ++it)
            entries.append(it.key() + QStringLiteral(": ") + QString::number(it.value()));
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    };
    const QStringList lines = {
        QStringLiteral("_MessengerRoomPowerLevels.eventsLevel: ") + mapText(m_events.value()),
        QStringLiteral("_MessengerRoomPowerLevels.usersLevel: ") + mapText(m_users.value()),
        QStringLiteral("_MessengerRoomPowerLevels.banLevel: ") + QString::number(m_ban),
        QStringLiteral("_MessengerRoomPowerLevels.sendMessagesLevel: ") + QString::number(m_eventsDefault),
        QStringLiteral("_MessengerRoomPowerLevels.sendStatesLevel: ") + QString::number(m_stateDefault),
        QStringLiteral("_MessengerRoomPowerLevels.kickLevel: ") + QString::number(m_kick),
        QStringLiteral("_MessengerRoomPowerLevels.inviteLevel: ") + QString::number(m_invite),
        QStringLiteral("_MessengerRoomPowerLevels.redactLevel: ") + QString::number(m_redact),
        QStringLiteral("_MessengerRoomPowerLevels.usersInitialLevel: ") + QString::number(m_usersDefault),
        QStringLiteral("_MessengerRoomPowerLevels.changePowerLevelsLevel: ") +
            QString::number(changePowerLevelsLevel()),
        QStringLiteral("_MessengerRoomPowerLevels.changeRoomNameLevel: ") +
            QString::number(changeRoomNameLevel()),
        QStringLiteral("_MessengerRoomPowerLevels.conversationAllowed: ") +
            (conversationAllowed() ? QStringLiteral("true") : QStringLiteral("false")),
    };
    return lines.join(QStringLiteral(",\n"));
}

} // namespace zanth::messenger
