/*
 * Holds the state of a Matrix homeserver in memory and builds sync replies from it. Events of all
 * rooms go into one list, events_, and the rooms' timelines and states, the event index and the
 * relations refer to them by index. One growing counter, pos_, numbers the changes, and sync
 * tokens are positions of that counter. A write checks membership and power level, goes through
 * append() or takes a position with bump(), and then calls notify() once its data is complete.
 * load() empties the world and replays a seed document through the same calls that serve clients,
 * so seeded data obeys the same rules.
 */
#include "world.h"

#include "filters.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace teststand::homeserver {

namespace {

// Stands between type and state key in the keys of Room::state. Without it the pairs ("ab", "c")
// and ("a", "bc") would share one key, and a search for the prefix "m.room.member" plus separator
// could hit longer type names.
constexpr char kStateSep = '\x1f';
constexpr int kDefaultTimelineLimit = 10;

// The key of a room's state map. An empty state key still leaves the separator, so the room name
// sits under "m.room.name\x1f"; readers and writers must both build keys here.
std::string stateKeyOf(std::string_view type, std::string_view stateKey) {
    std::string key(type);
    key += kStateSep;
    key += stateKey;
    return key;
}

// Works byte by byte, which suits logins; text with Cyrillic letters needs folded() instead. The
// lambda takes unsigned char because std::tolower has no defined result for negative char values.
std::string lower(std::string_view in) {
    std::string out(in);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string matrixLocalpart(std::string_view login) {
    std::string local = lower(login);
    std::replace(local.begin(), local.end(), '@', '_');
    return local;
}

object eventMatch(std::string_view key, std::string_view pattern) {
    return object{{"kind", "event_match"}, {"key", key}, {"pattern", pattern}};
}

// "default": true marks a rule as the server's own; the rules loadAccounts() adds for muted rooms
// carry false. Empty actions mean that a match stays silent.
object predefined(std::string_view id, array conditions, array actions, bool enabled = true) {
    return object{{"rule_id", id},
                  {"default", true},
                  {"enabled", enabled},
                  {"conditions", std::move(conditions)},
                  {"actions", std::move(actions)}};
}

// The rules every account starts with, as a server predefines them; a client reads them to know
// what notifies.
object predefinedPushRules(const std::string& userId, const std::string& localpart) {
    const object sound{{"set_tweak", "sound"}, {"value", "default"}};
    const object ring{{"set_tweak", "sound"}, {"value", "ring"}};
    const object highlight{{"set_tweak", "highlight"}};
    const object roomNotifPermission{{"kind", "sender_notification_permission"}, {"key", "room"}};
    const object twoMembers{{"kind", "room_member_count"}, {"is", "2"}};
    // The order carries meaning, since the first matching rule decides. invite_for_me stands
    // before member_event, so an invitation of this user sounds while other membership changes end
    // at a rule with no actions. The master rule is first and has no conditions, so once enabled
    // it silences everything; it starts disabled.
    array override{
        predefined(".m.rule.master", {}, {}, false),
        predefined(".m.rule.suppress_notices", {eventMatch("content.msgtype", "m.notice")}, {}),
        predefined(".m.rule.invite_for_me",
                   {eventMatch("type", "m.room.member"), eventMatch("content.membership", "invite"),
                    eventMatch("state_key", userId)},
                   {"notify", sound}),
        predefined(".m.rule.member_event", {eventMatch("type", "m.room.member")}, {}),
        predefined(".m.rule.is_user_mention",
                   {object{{"kind", "event_property_contains"},
                           {"key", "content.m\\.mentions.user_ids"},
                           {"value", userId}}},
                   {"notify", sound, highlight}),
        predefined(".m.rule.contains_display_name", {object{{"kind", "contains_display_name"}}},
                   {"notify", sound, highlight}),
        predefined(
            ".m.rule.is_room_mention",
            {object{{"kind", "event_property_is"}, {"key", "content.m\\.mentions.room"}, {"value", true}},
             roomNotifPermission},
            {"notify", highlight}),
        predefined(".m.rule.roomnotif", {roomNotifPermission, eventMatch("content.body", "@room")},
                   {"notify", highlight}),
        predefined(".m.rule.tombstone", {eventMatch("type", "m.room.tombstone"), eventMatch("state_key", "")},
                   {"notify", highlight}),
        predefined(".m.rule.reaction", {eventMatch("type", "m.reaction")}, {}),
        predefined(".m.rule.room.server_acl",
                   {eventMatch("type", "m.room.server_acl"), eventMatch("state_key", "")}, {}),
        predefined(".m.rule.suppress_edits",
                   {object{{"kind", "event_property_is"},
                           {"key", "content.m\\.relates_to.rel_type"},
                           {"value", "m.replace"}}},
                   {}),
    };
    // A content rule has a pattern in place of conditions: it looks for the user's localpart in
    // the message body.
    array content{object{{"rule_id", ".m.rule.contains_user_name"},
                         {"default", true},
                         {"enabled", true},
                         {"pattern", localpart},
                         {"actions", array{"notify", sound, highlight}}}};
    // These apply when no rule above matched. The two-member rules come before the general ones,
    // so a message in a room of two gets a sound and the same message in a larger room a plain
    // "notify".
    array underride{
        predefined(".m.rule.call", {eventMatch("type", "m.call.invite")}, {"notify", ring}),
        predefined(".m.rule.encrypted_room_one_to_one", {twoMembers, eventMatch("type", "m.room.encrypted")},
                   {"notify", sound}),
        predefined(".m.rule.room_one_to_one", {twoMembers, eventMatch("type", "m.room.message")},
                   {"notify", sound}),
        predefined(".m.rule.message", {eventMatch("type", "m.room.message")}, {"notify"}),
        predefined(".m.rule.encrypted", {eventMatch("type", "m.room.encrypted")}, {"notify"}),
    };
    // "room" and "sender" are present though empty, so a reader finds an array under each of the
    // five kinds.
    return object{{"override", std::move(override)},
                  {"content", std::move(content)},
                  {"room", array()},
                  {"sender", array()},
                  {"underride", std::move(underride)}};
}

// Keys that survive a redaction, by event type (the redaction algorithm of the room versions).
object redactedContent(const std::string& type, const object& content) {
    // Types outside this table lose their whole content, as a message does. Membership, join rule
    // and power levels stay because membership(), join() and powerLevel() read them from the same
    // stored event after a redaction.
    static const std::map<std::string, std::vector<std::string>> kept = {
        {"m.room.member", {"membership", "join_authorised_via_users_server"}},
        {"m.room.create", {"creator", "room_version"}},
        {"m.room.join_rules", {"join_rule", "allow"}},
        {"m.room.power_levels",
         {"ban", "events", "events_default", "invite", "kick", "redact", "state_default", "users",
          "users_default"}},
        {"m.room.history_visibility", {"history_visibility"}},
        {"m.room.redaction", {"redacts"}},
    };
    object out;
    const auto found = kept.find(type);
    if (found == kept.end())
        return out;
    // Copies just the keys the content has, so an absent one stays absent and does not turn into
    // null.
    for (const std::string& key : found->second) {
        if (const value* v = content.if_contains(key))
            out[key] = *v;
    }
    return out;
}

// Gives a copy, empty when the event relates to nothing. Callers can thus read fields from it
// without a test, and append() can go on using it after the event itself has been moved away.
object relatesTo(const object& event) {
    if (const object* content = objectAt(event, "content")) {
        if (const object* rel = objectAt(*content, "m.relates_to"))
            return *rel;
    }
    return {};
}

// Words compare without regard to case, Cyrillic included.
QString folded(std::string_view text) {
    // The length is passed along because a string_view need not end in a null byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded();
}

// Walks nested objects and arrays and looks at their string values, not at member names. A word
// matches anywhere inside a text: "secret" is found in {"a": [{"body": "Top SECRETS"}]}. Numbers,
// booleans and null do not match.
bool containsWord(const value& v, const std::vector<std::string>& words) {
    if (v.is_string()) {
        const QString haystack = folded(v.get_string());
        return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
            // An empty word is passed over, since every text contains the empty string and all
            // messages would be refused.
            return !word.empty() && haystack.contains(folded(word));
        });
    }
    if (v.is_object()) {
        return std::any_of(v.get_object().begin(), v.get_object().end(),
                           [&](const auto& member) { return containsWord(member.value(), words); });
    }
    if (v.is_array())
        return std::any_of(v.get_array().begin(), v.get_array().end(),
                           [&](const value& item) { return containsWord(item, words); });
    return false;
}

// Reads a position from a token. Both "s42", the next_batch of sync(), and "t42", the prev_batch
// of a timeline, give 42. A lone letter, another first letter or a non-digit gives a 400.
std::int64_t parseToken(const std::string& token) {
    if (token.size() < 2 || (token[0] != 's' && token[0] != 't'))
        throw MatrixError(400, "M_INVALID_PARAM", "unknown token \"" + token + "\"");
    std::int64_t pos = 0;
    for (std::size_t i = 1; i < token.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(token[i])))
            throw MatrixError(400, "M_INVALID_PARAM", "unknown token \"" + token + "\"");
        // Builds the number digit by digit: "s42" goes 0, 4, 4 * 10 + 2 = 42.
        pos = pos * 10 + (token[i] - '0');
    }
    return pos;
}

} // namespace

// The fallback serves for a missing key and for a value that is not a string. A string that is
// present but empty is returned as it is.
std::string text(const object& o, std::string_view key, std::string_view fallback) {
    const value* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : std::string(fallback);
}

// The pointer leads into the given object, so it lasts no longer than that object stays alive and
// unchanged. Null covers both a missing key and another type.
const object* objectAt(const object& o, std::string_view key) {
    const value* v = o.if_contains(key);
    return v && v->is_object() ? &v->get_object() : nullptr;
}

// The same contract as objectAt(), for arrays.
const array* arrayAt(const object& o, std::string_view key) {
    const value* v = o.if_contains(key);
    return v && v->is_array() ? &v->get_array() : nullptr;
}

// JSON integers may be held signed or unsigned, so both kinds are accepted as long as the value
// fits into int64. A floating number gives nothing, even one like 5.0, and the caller's default
// applies.
std::optional<std::int64_t> integerAt(const object& o, std::string_view key) {
    const value* v = o.if_contains(key);
    if (v && v->is_int64())
        return v->get_int64();
    if (v && v->is_uint64() && v->get_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(v->get_uint64());
    return std::nullopt;
}

// The clock may be left empty; nowMs() then reads the system clock.
World::World(std::function<std::int64_t()> nowMs) : nowMs_(std::move(nowMs)) {}

// Three sources in order: the moment load() sets while it creates a backdated room, the clock
// given to the constructor, and the system clock. Code in this class that needs the time should
// ask here, or backdated rooms and test clocks stop working for it.
std::int64_t World::nowMs() const {
    if (clockBack_)
        return *clockBack_;
    if (nowMs_)
        return nowMs_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Gives the next position. Values only grow between two loads, so "changed after the token" is the
// plain comparison position > since.
std::int64_t World::bump() {
    return ++pos_;
}

// Runs the listeners at once, on the caller's stack. A write calls it after its last change,
// because a listener may read the world right away.
void World::notify() {
    for (const auto& listener : listeners_)
        listener();
}

// serial_ is shared by events, rooms, links and media, so an id's number shows the order of making
// and need not be consecutive within one kind.
std::string World::newEventId() {
    return "$ev" + std::to_string(++serial_);
}

// A hint "abc" gives "!abc:<server>" as long as no room has that id. A taken or empty hint falls
// back to a numbered id such as "!r17:<server>".
std::string World::newRoomId(std::string_view hint) {
    if (!hint.empty()) {
        const std::string id = "!" + std::string(hint) + ":" + serverName_;
        if (!rooms_.count(id))
            return id;
    }
    return "!r" + std::to_string(++serial_) + ":" + serverName_;
}

// The order of the steps matters: the server name goes into all ids, profiles must be there before
// accounts are made, the assistant before the first account, and all rooms before the folders that
// name them. Registered listeners stay and are called for the seeded changes too. A seed that
// breaks a rule, such as a message from someone outside the room, makes this throw.
void World::load(const object& document) {
    users_.clear();
    loginToUser_.clear();
    rooms_.clear();
    events_.clear();
    eventIndex_.clear();
    relations_.clear();
    aliases_.clear();
    links_.clear();
    media_.clear();
    leakWords_.clear();
    // Positions start again with the new world, so tokens handed out before the load do not
    // describe it.
    pos_ = 0;
    serial_ = 0;
    serverName_ = text(document, "serverName", "lumo.test");
    config_ = objectAt(document, "config") ? *objectAt(document, "config") : object();
    userProfiles_.clear();
    if (const array* profiles = arrayAt(document, "users")) {
        for (const value& entry : *profiles) {
            // Keyed by the lower-case login, the form userForLogin() looks up. A profile alone
            // makes no account; that happens at first use or through "exists" below.
            if (entry.is_object())
                userProfiles_[lower(text(entry.get_object(), "login"))] = entry.get_object();
        }
    }
    if (const array* words = arrayAt(document, "leakWords")) {
        for (const value& word : *words) {
            if (word.is_string())
                leakWords_.emplace_back(word.get_string());
        }
    }
    // "media": [{"id", "contentType", "fileName", "base64"}]: files the rooms' messages point at
    // as mxc://<serverName>/<id>.
    if (const array* files = arrayAt(document, "media")) {
        for (const value& entry : *files) {
            if (!entry.is_object())
                continue;
            const object& file = entry.get_object();
            const std::string id = text(file, "id");
            // A file without an id could not be addressed by any mxc address, so it is skipped.
            if (id.empty())
                continue;
            Media media;
            const std::string encoded = text(file, "base64");
            // The decoded bytes are kept in a std::string, which holds binary data with null bytes
            // as well.
            media.bytes = QByteArray::fromBase64(QByteArray::fromStdString(encoded)).toStdString();
            media.contentType = text(file, "contentType", "application/octet-stream");
            media.fileName = text(file, "fileName");
            media_[id] = std::move(media);
        }
    }
    const object* service = objectAt(document, "serviceChannel");
    // The localpart and its default here must match those used for serviceChannelId_ below, or
    // that id would name nobody.
    addServiceUser(service ? text(*service, "localpart", "service-channel") : "service-channel",
                   service ? text(*service, "displayName", "Service") : "Service", "serviceChannel");
    serviceChannelId_ = "@" + (service ? text(*service, "localpart", "service-channel") : "service-channel") +
                        ":" + serverName_;
    // The assistant must exist before the first userForLogin() call, because each new account gets
    // a room that the assistant creates.
    const object* assistant = objectAt(document, "assistant");
    const std::string assistantLocal = assistant ? text(*assistant, "localpart", "assistant") : "assistant";
    addServiceUser(assistantLocal, assistant ? text(*assistant, "displayName", "Assistant") : "Assistant",
                   "serviceVA");
    assistantId_ = "@" + assistantLocal + ":" + serverName_;

    // Accounts marked "exists" are made now; the others wait until something names them.
    // userForLogin() reads userProfiles_ without changing it, so calling it inside this loop keeps
    // the iteration valid.
    for (const auto& [login, profile] : userProfiles_) {
        if (profile.is_object()) {
            const value* exists = profile.get_object().if_contains("exists");
            if (exists && exists->is_bool() && exists->get_bool())
                userForLogin(login);
        }
    }
    // Both maps collect data over all rooms: the first gives the room id for a seed key, the
    // second each user's m.direct content. They are used after the loop, so an account may name a
    // room listed anywhere and each m.direct is written once, complete.
    std::map<std::string, std::string> keyedRooms;
    std::map<std::string, object> directs;
    if (const array* seededRooms = arrayAt(document, "rooms")) {
        for (const value& entry : *seededRooms) {
            if (!entry.is_object())
                continue;
            const object& spec = entry.get_object();
            // Makes the account when it is new, together with its own two rooms, so those come
            // before the seeded room in the event list.
            const std::string creator = userForLogin(text(spec, "creator")).id;
            object body;
            // Only these members reach createRoom(). "members" is left out on purpose of the order
            // below: each member is invited and then joins, which leaves the events a real history
            // would have.
            for (const char* key : {"name", "topic", "preset", "visibility", "room_alias_name", "is_direct",
                                    "power_level_content_override", "initial_state", "x_room_id"}) {
                if (const value* v = spec.if_contains(key))
                    body[key] = *v;
            }
            // A room a deployment names (a known channel) keeps the id the world gives it.
            if (const value* fixed = spec.if_contains("roomId"); fixed && fixed->is_string())
                body["x_room_id"] = *fixed;
            // Without this line createRoom() would pick "public_chat" for a room with
            // "visibility": "public". A seeded room can so be listed as public and still start
            // with the invite-only join rule unless the seed names a preset.
            if (!body.contains("preset"))
                body["preset"] = "private_chat";
            // A room whose messages are dated back was made before the first of them: its creation
            // and joins would otherwise be its newest events and close its history.
            clockBack_ = oldestSeededMs(spec);
            // Runs with the clock set back, so the creation events carry the old date; the
            // invitations and joins of the members below do too.
            const std::string roomId = createRoom(creator, body);
            if (const array* members = arrayAt(spec, "members")) {
                for (const value& member : *members) {
                    if (!member.is_string())
                        continue;
                    const std::string userId = userForLogin(member.get_string()).id;
                    // Skips the creator and a login listed twice, whom invite() would refuse as
                    // already joined. The invitation comes first because join() demands one unless
                    // the room is public.
                    if (membership(room(roomId), userId) != "join") {
                        invite(creator, roomId, userId);
                        join(userId, roomId);
                    }
                }
            }
            // From here on the real time is needed: "minutesAgo" counts from nowMs(), and an event
            // without a date is stamped with it.
            clockBack_.reset();
            std::vector<std::string> pinned;
            // "label" names an event for the later ones of the room ("replyTo").
            std::map<std::string, std::string> labelled;
            if (const array* seededEvents = arrayAt(spec, "events")) {
                for (const value& event : *seededEvents) {
                    if (!event.is_object())
                        continue;
                    const object& e = event.get_object();
                    const std::string sender = userForLogin(text(e, "sender", text(spec, "creator"))).id;
                    const object* content = objectAt(e, "content");
                    // "minutesAgo" dates a message back from now, so a world shows today, this week
                    // and earlier whatever day it is loaded.
                    std::optional<std::int64_t> at;
                    // Fractions are allowed: 1.5 gives 90000 ms before now.
                    if (const value* ago = e.if_contains("minutesAgo"); ago && ago->is_number())
                        at = nowMs() - static_cast<std::int64_t>(ago->to_number<double>() * 60000.0);
                    object sent = content ? *content : object();
                    // Only labels of earlier events are known here. An unknown or missing
                    // "replyTo" finds nothing, since empty labels are not stored, and the event
                    // goes out without a relation.
                    if (const auto replied = labelled.find(text(e, "replyTo")); replied != labelled.end())
                        sent["m.relates_to"] = object{{"m.in_reply_to", object{{"event_id", replied->second}}}};
                    const std::string eventId = send(sender, roomId, text(e, "type", "m.room.message"), sent, {}, at);
                    if (const std::string label = text(e, "label"); !label.empty())
                        labelled[label] = eventId;
                    // Reactions, edit and deletion are dated from the event's own time, or from
                    // now when it has none.
                    seedAfterwards(e, roomId, eventId, sender, at.value_or(nowMs()));
                    // "pin": the event joins the room's pinned events; "comments": [{sender,
                    // body}] its thread, each a minute later.
                    if (const value* pin = e.if_contains("pin"); pin && pin->is_bool() && pin->get_bool())
                        pinned.emplace_back(eventId);
                    if (const array* comments = arrayAt(e, "comments")) {
                        std::int64_t when = at.value_or(nowMs());
                        for (const value& comment : *comments) {
                            if (!comment.is_object())
                                continue;
                            const object& c = comment.get_object();
                            // An event ten minutes old gets its first comment nine minutes ago and
                            // the second eight minutes ago. The minimum in the call keeps comments
                            // on a fresh event from being dated in the future.
                            when += 60000;
                            object body{
                                {"msgtype", "m.text"},
                                {"body", text(c, "body")},
                                {"m.relates_to", object{{"rel_type", "m.thread"}, {"event_id", eventId}}}};
                            send(userForLogin(text(c, "sender", text(spec, "creator"))).id, roomId,
                                 "m.comment", body, {}, std::min(when, nowMs()));
                        }
                    }
                }
            }
            // The timeline follows the order of sending, not the dates, so the generated messages
            // stand after the listed events.
            loadGeneratedMessages(spec, roomId);
            // All pins go into one state event, because each m.room.pinned_events replaces the one
            // before it. With no pins the room gets no such event.
            if (!pinned.empty()) {
                array ids;
                for (const std::string& id : pinned)
                    ids.emplace_back(id);
                sendState(creator, roomId, "m.room.pinned_events", "", object{{"pinned", std::move(ids)}});
            }
            // Must follow the messages: "readBy" puts its receipt on the newest event, and users
            // under "left" should leave after everything else was said.
            loadRoomExtras(spec, roomId, creator, keyedRooms, directs);
        }
    }
    loadAccounts(document, keyedRooms);
    for (auto& [userId, content] : directs)
        setAccountData(userId, "m.direct", std::move(content));
}

// A minute before the oldest message a world's room dates back ("minutesAgo", "generated"); none
// when all of them are sent now.
std::optional<std::int64_t> World::oldestSeededMs(const object& spec) const {
    // For example, events 30 and 120 minutes old and 100 generated messages 2 minutes apart give
    // 200 minutes as the oldest, and the result is 201 minutes before now.
    const std::int64_t now = nowMs();
    std::int64_t oldest = now;
    if (const array* seededEvents = arrayAt(spec, "events")) {
        for (const value& event : *seededEvents) {
            if (!event.is_object())
                continue;
            if (const value* ago = event.get_object().if_contains("minutesAgo"); ago && ago->is_number())
                oldest = std::min(oldest, now - static_cast<std::int64_t>(ago->to_number<double>() * 60000.0));
        }
    }
    if (const object* generated = objectAt(spec, "generated")) {
        // Count and spacing are limited exactly as in loadGeneratedMessages(). The two must stay
        // alike, or the room could be created after its first message.
        const std::int64_t count =
            std::clamp<std::int64_t>(integerAt(*generated, "count").value_or(0), 0, 100000);
        const std::int64_t apart = std::max<std::int64_t>(1, integerAt(*generated, "minutesApart").value_or(1));
        if (count > 0)
            oldest = std::min(oldest, now - count * apart * 60000);
    }
    // A "minutesAgo" of zero or below does not date anything back, so the clock stays as it is.
    if (oldest >= now)
        return std::nullopt;
    return oldest - 60000;
}

// What happened to a seeded event later, each a little after it: "reactions" [{sender, key}], "edit"
// {body} (the sender's replacement), "redacted" (the sender deleted it).
void World::seedAfterwards(const object& e, const std::string& roomId, const std::string& eventId,
                           const std::string& sender, std::int64_t at) {
    // Each later() call moves on by 20 seconds, shared by reactions and edit: for an event at
    // 12:00:00 two reactions come at 12:00:20 and 12:00:40 and the edit at 12:01:00. The result is
    // held at now, so nothing lies in the future.
    std::int64_t when = at;
    const auto later = [&] {
        when += 20000;
        return std::min(when, nowMs());
    };
    if (const array* reactions = arrayAt(e, "reactions")) {
        for (const value& reaction : *reactions) {
            if (!reaction.is_object())
                continue;
            const object& r = reaction.get_object();
            send(userForLogin(text(r, "sender", text(e, "sender"))).id, roomId, "m.reaction",
                 object{{"m.relates_to",
                         object{{"rel_type", "m.annotation"}, {"event_id", eventId}, {"key", text(r, "key")}}}},
                 {}, later());
        }
    }
    // The outer body with "* " is what a client without support for edits shows; the new text
    // itself is in m.new_content. aggregations() accepts an edit only from the same sender and of
    // the same type, which is why the original sender sends it.
    if (const object* edit = objectAt(e, "edit")) {
        const std::string body = text(*edit, "body");
        send(sender, roomId, "m.room.message",
             object{{"msgtype", "m.text"},
                    {"body", "* " + body},
                    {"m.new_content", object{{"msgtype", "m.text"}, {"body", body}}},
                    {"m.relates_to", object{{"rel_type", "m.replace"}, {"event_id", eventId}}}},
             {}, later());
    }
    // Comes last, so the reactions and the edit are already stored. Once the event is redacted,
    // clientEvent() shows the redaction in place of its relations. redact() takes no date and
    // stamps the present time.
    if (const value* redacted = e.if_contains("redacted"); redacted && redacted->is_bool() && redacted->get_bool())
        redact(sender, roomId, eventId, object(), {});
}

// "generated" {"count", "senders": [logins], "minutesApart"}: a long history of plain messages
// "Сообщение 1" (the oldest) to "Сообщение <count>" (a minute before now by default), the senders
// taking turns, so that a world shows a room of thousands of messages over many days.
void World::loadGeneratedMessages(const object& spec, const std::string& roomId) {
    const object* generated = objectAt(spec, "generated");
    if (!generated)
        return;
    // A missing, negative or huge count is brought into 0 to 100000; with 0 the loop below does
    // not run.
    const std::int64_t count =
        std::clamp<std::int64_t>(integerAt(*generated, "count").value_or(0), 0, 100000);
    // At least one minute apart, so zero or a negative number cannot give equal or reversed dates.
    const std::int64_t apart = std::max<std::int64_t>(1, integerAt(*generated, "minutesApart").value_or(1));
    std::vector<std::string> senders;
    if (const array* logins = arrayAt(*generated, "senders")) {
        for (const value& login : *logins) {
            if (login.is_string())
                senders.push_back(userForLogin(login.get_string()).id);
        }
    }
    // The turn below divides by the number of senders, so the list must not be empty; the room's
    // creator steps in.
    if (senders.empty())
        senders.push_back(userForLogin(text(spec, "creator")).id);
    // Read once, so the dates stay evenly spaced however long the loop takes.
    const std::int64_t now = nowMs();
    for (std::int64_t n = 1; n <= count; ++n) {
        const std::string body = "Сообщение " + std::to_string(n);
        // With count 3 and one minute apart, message 1 is dated three minutes ago and message 3
        // one minute ago. The index is n modulo the number of senders, so with two senders message
        // 1 comes from the second login of the list and message 2 from the first.
        send(senders[std::size_t(n) % senders.size()], roomId, "m.room.message",
             object{{"msgtype", "m.text"}, {"body", body}}, {}, now - (count - n + 1) * apart * 60000);
    }
}

// What a world gives a room beyond its creation and messages: "key" (named by folders and
// accounts), "invited" (invited, not joined), "left" (joined, then left: the archive), "readBy"
// (a receipt on the newest event), "typing", "roomAccountData" {login: {type: content}} and
// "direct" [two logins]: the room is their direct chat in both users' m.direct.
void World::loadRoomExtras(const object& spec, const std::string& roomId, const std::string& creator,
                           std::map<std::string, std::string>& keyedRooms, std::map<std::string, object>& directs) {
    // Remembered for loadAccounts(), where folders and muted rooms name rooms by this key. A key
    // used twice ends up with the later room.
    if (const value* key = spec.if_contains("key"); key && key->is_string())
        keyedRooms[std::string(key->get_string())] = roomId;
    // Reads a list of logins as user ids and makes accounts that do not exist yet. Entries that
    // are not strings are dropped.
    const auto logins = [&](const char* name) {
        std::vector<std::string> ids;
        if (const array* list = arrayAt(spec, name)) {
            for (const value& login : *list) {
                if (login.is_string())
                    ids.push_back(userForLogin(login.get_string()).id);
            }
        }
        return ids;
    };
    // These users must not be among the members: invite() throws for someone who has joined.
    for (const std::string& userId : logins("invited"))
        invite(creator, roomId, userId);
    // events_ holds the events of all rooms in the order they were added, so the last match in the
    // walk is the newest event of this room, a state event included.
    std::string eventId;
    for (const StoredEvent& stored : events_) {
        const value* room = stored.event.if_contains("room_id");
        const value* id = stored.event.if_contains("event_id");
        if (room && room->is_string() && room->get_string() == roomId && id && id->is_string())
            eventId = std::string(id->get_string());
    }
    if (!eventId.empty()) {
        // setReceipt() accepts joined users only, so "readBy" must name members; the same holds
        // for "typing" below.
        for (const std::string& userId : logins("readBy"))
            setReceipt(userId, roomId, eventId);
    }
    // A day of 86400000 ms, so the notice does not lapse soon after loading, as an ordinary one
    // would.
    for (const std::string& userId : logins("typing"))
        setTyping(userId, roomId, true, 24LL * 3600 * 1000);
    if (const object* data = objectAt(spec, "roomAccountData")) {
        for (const auto& [login, types] : *data) {
            if (!types.is_object())
                continue;
            const std::string userId = userForLogin(login).id;
            for (const auto& [type, content] : types.get_object()) {
                if (content.is_object())
                    setRoomAccountData(userId, roomId, std::string(type), content.get_object());
            }
        }
    }
    // Last: a user who left reads nothing more.
    for (const std::string& userId : logins("left")) {
        // A user who is not a member yet is invited and joins first. leave() needs a membership to
        // end, and the room then shows as one the user once belonged to.
        if (membership(room(roomId), userId) != "join") {
            invite(creator, roomId, userId);
            join(userId, roomId);
        }
        leave(userId, roomId);
    }
    // Any other number of logins is ignored, since a direct chat has two sides.
    const std::vector<std::string> pair = logins("direct");
    if (pair.size() == 2) {
        // Each side lists the room under the other's id: for the pair A and B, directs[A][B] and
        // directs[B][A] both gain it. Two rooms for the same pair end up in one list.
        for (int i = 0; i < 2; ++i) {
            object& content = directs[pair[i]];
            value& list = content[pair[1 - i]];
            // The first access creates a null member, which has to become an array before anything
            // can be added.
            if (!list.is_array())
                list = array();
            list.as_array().push_back(value(roomId));
        }
    }
}

// "accounts" {login: {"folders": {name: {"rooms": [room keys], "is_channels", "unmodifiable"}},
// "whitelist": [logins], "mutedRooms": [room keys]}}.
void World::loadAccounts(const object& document, const std::map<std::string, std::string>& keyedRooms) {
    const object* accounts = objectAt(document, "accounts");
    if (!accounts)
        return;
    // Turns a seed key into a room id. An unknown key gives nothing, and folders and muted rooms
    // simply leave it out.
    const auto roomOf = [&](const value& key) -> std::optional<std::string> {
        if (!key.is_string())
            return std::nullopt;
        const auto it = keyedRooms.find(std::string(key.get_string()));
        if (it == keyedRooms.end())
            return std::nullopt;
        return it->second;
    };
    for (const auto& [login, entry] : *accounts) {
        if (!entry.is_object())
            continue;
        const object& account = entry.get_object();
        User& user = userForLogin(login);
        const std::string userId = user.id;
        if (const object* folders = objectAt(account, "folders")) {
            for (const auto& [name, folder] : *folders) {
                if (!folder.is_object())
                    continue;
                array ids;
                if (const array* keys = arrayAt(folder.get_object(), "rooms")) {
                    for (const value& key : *keys) {
                        if (const std::optional<std::string> id = roomOf(key))
                            ids.push_back(value(*id));
                    }
                }
                const value* channels = folder.get_object().if_contains("is_channels");
                const value* fixed = folder.get_object().if_contains("unmodifiable");
                // The member called "folders" holds the ids of the rooms in the folder. Flags that
                // are missing or not booleans count as false.
                findUser(userId)->folders[name] =
                    object{{"folders", std::move(ids)},
                           {"is_channels", channels && channels->is_bool() && channels->get_bool()},
                           {"unmodifiable", fixed && fixed->is_bool() && fixed->get_bool()}};
            }
        }
        if (const array* whitelist = arrayAt(account, "whitelist")) {
            for (const value& other : *whitelist) {
                if (other.is_string())
                    findUser(userId)->whitelist.push_back(userForLogin(other.get_string()).id);
            }
        }
        if (const array* muted = arrayAt(account, "mutedRooms")) {
            // A reference to the stored rules, so the additions below change the account in place.
            // They get no new position by themselves; pushRulesChanged() after the loop gives one
            // for all of them.
            object& rules = pushRules(userId);
            value& overrides = rules["override"];
            if (!overrides.is_array())
                overrides = array();
            for (const value& key : *muted) {
                if (const std::optional<std::string> id = roomOf(key)) {
                    // Muting is a rule of the user's own: its id is the room id, and its condition
                    // compares the room_id of the event with it.
                    overrides.as_array().push_back(object{
                        {"rule_id", *id},
                        {"default", false},
                        {"enabled", true},
                        {"actions", array{"dont_notify"}},
                        {"conditions", array{object{{"kind", "event_match"}, {"key", "room_id"}, {"pattern", *id}}}}});
                }
            }
            pushRulesChanged(userId);
        }
    }
}

// Makes a user without a login, push rules or rooms. loginToUser_ does not know such a user, so a
// seed must name it by its full "@..." id, which userForLogin() looks up directly.
void World::addServiceUser(const std::string& localpart, const std::string& displayName,
                           const std::string& type) {
    User user;
    user.id = "@" + localpart + ":" + serverName_;
    user.displayName = displayName;
    user.userType = type;
    users_[user.id] = user;
}

std::string World::userIdForLogin(std::string_view login) const {
    return "@" + matrixLocalpart(login) + ":" + serverName_;
}

// Stores a new account and its predefined push rules but makes no rooms; userForLogin() does that.
// Without a profile the display name is the login up to its '@'. The localpart given to the rules
// is cut from the id: "@ivan_lumo.test:lumo.test" gives "ivan_lumo.test".
User& World::addUser(const std::string& login, const object* profile) {
    User user;
    user.login = lower(login);
    user.id = userIdForLogin(login);
    const std::string local = login.substr(0, login.find('@'));
    user.displayName = profile ? text(*profile, "displayName", local) : local;
    if (profile) {
        user.avatarUrl = text(*profile, "avatarUrl");
        user.userType = text(*profile, "userType", "base");
        user.regionalUnit = text(*profile, "regionalUnit");
        user.usualUnit = text(*profile, "usualUnit");
        user.title = text(*profile, "title");
    }
    // The rule set a new account starts with: the predefined rules, no rules of its own yet.
    user.accountData["m.push_rules"] =
        object{{"global", predefinedPushRules(user.id, user.id.substr(1, user.id.find(':') - 1))}};
    // An entry in accountData needs a position beside it, since sync() reads it with at(), which
    // throws for a missing key.
    user.accountDataPos["m.push_rules"] = bump();
    loginToUser_[user.login] = user.id;
    return users_[user.id] = std::move(user);
}

// Finds the account of a login or makes it, whether or not the world has a profile for it. The
// search ignores the case of the login.
User& World::userForLogin(std::string_view login) {
    const std::string key = lower(login);
    if (const auto found = loginToUser_.find(key); found != loginToUser_.end())
        return users_.at(found->second);
    // Ids are only looked up, in their exact spelling, and an unknown one is a 404. Without this
    // branch an id would be taken for a login and get an account of its own.
    if (!login.empty() && login.front() == '@') {
        // A Matrix id: a service account or a user already seen.
        if (const auto found = users_.find(std::string(login)); found != users_.end())
            return found->second;
        throw MatrixError(404, "M_NOT_FOUND", "unknown user " + std::string(login));
    }
    const value* profile = userProfiles_.if_contains(key);
    // The user must be stored before the rooms are made, because createRoom() and invite() take
    // the display name from users_.
    User& user = addUser(key, profile && profile->is_object() ? &profile->get_object() : nullptr);
    const std::string userId = user.id;
    const std::string local = matrixLocalpart(key);

    // Saved messages and the assistant's room come with every account.
    const std::string favouritesId = "!" + local + "favourites:" + serverName_;
    // The id is fixed by the login, as in "!ivan_lumo.testfavourites:<server>", so the room can be
    // found without a search. A seeded room may already hold this id, and createRoom() would
    // refuse it a second time.
    if (!rooms_.count(favouritesId))
        createRoom(userId,
                   object{{"preset", "private_chat"}, {"name", "Избранное"}, {"x_room_id", favouritesId}});
    const std::string assistantAlias = "#" + local + "RoomVA1:" + serverName_;
    // The alias is how this user's assistant room is found, and its presence means that the room
    // exists.
    if (!aliases_.count(assistantAlias)) {
        const std::string roomId =
            createRoom(assistantId_, object{{"preset", "private_chat"}, {"name", "Виртуальный ассистент"}});
        // The assistant created the room and holds the power in it; the user needs an invitation
        // because the room is private.
        invite(assistantId_, roomId, userId);
        join(userId, roomId);
        // Written straight into the map, so the room gets no canonical alias event.
        aliases_[assistantAlias] = roomId;
    }
    return users_.at(userId);
}

// Adds accounts for people from an employee directory. Entries without a login and people who
// already have an account are passed over, so a second call with the same list adds nothing.
void World::addDirectoryUsers(const array& employees) {
    for (const value& entry : employees) {
        if (!entry.is_object())
            continue;
        const object& employee = entry.get_object();
        const std::string login = lower(text(employee, "userPrincipalName"));
        if (login.empty() || loginToUser_.count(login))
            continue;
        // A profile from the world document wins over the directory entry.
        if (!userProfiles_.contains(login)) {
            std::string name = text(employee, "contactName");
            // Without a contact name the display name is made as "<last name> <first name>".
            if (name.empty())
                name = text(employee, "lastName") + " " + text(employee, "firstName");
            object profile{{"login", login}, {"displayName", name}, {"title", text(employee, "titleDisplay")}};
            if (const object* unit = objectAt(employee, "unit"))
                profile["usualUnit"] = text(*unit, "name");
            userProfiles_[login] = std::move(profile);
        }
        userForLogin(login);
    }
}

// Null for an unknown id, while the calls that need a user answer 404.
User* World::findUser(std::string_view userId) {
    const auto found = users_.find(std::string(userId));
    return found == users_.end() ? nullptr : &found->second;
}

// Finds deleted rooms too; room() is the variant that refuses them.
Room* World::findRoom(std::string_view roomId) {
    const auto found = rooms_.find(std::string(roomId));
    return found == rooms_.end() ? nullptr : &found->second;
}

// The entrance for calls that act on a room: an unknown id is a 404 and a deleted room a 403, so
// callers get a usable room or an exception.
Room& World::room(std::string_view roomId) {
    Room* found = findRoom(roomId);
    if (!found)
        throw MatrixError(404, "M_NOT_FOUND", "unknown room " + std::string(roomId));
    if (found->deleted)
        throw MatrixError(403, "M_FORBIDDEN", "the room was deleted");
    return *found;
}

// The current event of this type and key, or null. The pointer leads into events_, which append()
// grows, so use it before the next write.
const StoredEvent* World::stateEvent(const Room& room, std::string_view type,
                                     std::string_view stateKey) const {
    const auto found = room.state.find(stateKeyOf(type, stateKey));
    return found == room.state.end() ? nullptr : &events_[found->second];
}

const StoredEvent* World::findEvent(std::string_view eventId) const {
    const auto found = eventIndex_.find(eventId);
    return found == eventIndex_.end() ? nullptr : &events_[found->second];
}

// Nothing means the user has no member event in this room. Comparing the result with "join" is
// false in that case too, so callers need no separate test.
std::optional<std::string> World::membership(const Room& room, std::string_view userId) const {
    const StoredEvent* member = stateEvent(room, "m.room.member", userId);
    if (!member)
        return std::nullopt;
    const object* content = objectAt(member->event, "content");
    return content ? text(*content, "membership") : std::string();
}

// Looks for the user's own entry, then "users_default", then takes 0. A room with no power levels
// event gives 0 to everyone.
int World::powerLevel(const Room& room, std::string_view userId) const {
    const StoredEvent* pl = stateEvent(room, "m.room.power_levels", "");
    if (!pl)
        return 0;
    const object& content = pl->event.at("content").as_object();
    if (const object* usersMap = objectAt(content, "users")) {
        if (const auto level = integerAt(*usersMap, userId))
            return static_cast<int>(*level);
    }
    return static_cast<int>(integerAt(content, "users_default").value_or(0));
}

// The level needed to send a type: its entry under "events", else the default of its kind. In a
// room with the standard levels m.room.name needs 50 by its entry, m.room.topic 50 by
// "state_default", and a message 0.
int World::eventLevel(const Room& room, const std::string& type, bool isState) const {
    const StoredEvent* pl = stateEvent(room, "m.room.power_levels", "");
    if (!pl)
        return 0;
    const object& content = pl->event.at("content").as_object();
    if (const object* eventsMap = objectAt(content, "events")) {
        if (const auto level = integerAt(*eventsMap, type))
            return static_cast<int>(*level);
    }
    return static_cast<int>(
        integerAt(content, isState ? "state_default" : "events_default").value_or(isState ? 50 : 0));
}

void World::requireJoined(const Room& room, const std::string& userId) const {
    if (membership(room, userId) != "join")
        throw MatrixError(403, "M_FORBIDDEN", userId + " is not in the room");
}

// A level equal to the needed one is enough. The text in "what" opens the error message, as in
// "inviting needs power level 50".
void World::requirePower(const Room& room, const std::string& userId, int needed,
                         const std::string& what) const {
    const int level = powerLevel(room, userId);
    if (level < needed)
        throw MatrixError(403, "M_FORBIDDEN",
                          what + " needs power level " + std::to_string(needed) + ", " + userId + " has " +
                              std::to_string(level));
}

// The one place that adds events. It gives position, room and, where absent, id and date, and
// records the event in the list, the id index, the room's timeline and the relations. It neither
// checks permissions nor calls notify(); the callers do both.
std::size_t World::append(Room& room, object event, const std::string& txnId) {
    StoredEvent stored;
    // Taken in the same step as the addition, so positions rise along events_ and along each
    // timeline. roomSection() and joinedAt() rely on that order when they walk backwards.
    stored.pos = bump();
    event["room_id"] = room.id;
    if (!event.contains("event_id"))
        event["event_id"] = newEventId();
    // A date given by the caller stays, which is how seeded messages are dated back.
    if (!event.contains("origin_server_ts"))
        event["origin_server_ts"] = nowMs();
    stored.txnId = txnId;
    // Id and relation are read out before the event is moved into the list.
    const std::string eventId(event.at("event_id").as_string());
    const object rel = relatesTo(event);
    stored.event = std::move(event);
    const std::size_t index = events_.size();
    events_.push_back(std::move(stored));
    eventIndex_[eventId] = index;
    room.timeline.push_back(index);
    // sync() skips a room whose lastPos is not after the token, so each change that a client
    // should hear of must move it.
    room.lastPos = pos_;
    // Only a relation with an event_id of its own is indexed: reactions, edits, comments and
    // votes. A plain reply keeps its id inside m.in_reply_to and is not counted among them.
    const std::string related = text(rel, "event_id");
    if (!related.empty())
        relations_[related].push_back(index);
    return index;
}

// Writes state without looking at permissions and without notice, so createRoom() can set up a
// room before anyone holds power, and several changes can share one notice.
std::string World::setStateInternal(Room& room, const std::string& sender, const std::string& type,
                                    const std::string& stateKey, object content) {
    object event{
        {"type", type}, {"sender", sender}, {"state_key", stateKey}, {"content", std::move(content)}};
    const std::string key = stateKeyOf(type, stateKey);
    std::optional<object> previous;
    // Copied before the new event is added; it becomes the prev_content that clients receive. It
    // stays empty when the key is set for the first time.
    if (const auto found = room.state.find(key); found != room.state.end())
        previous = events_[found->second].event.at("content").as_object();
    const std::size_t index = append(room, std::move(event));
    events_[index].prevContent = std::move(previous);
    // The state now points to the new event, while the earlier one stays in the timeline as
    // history.
    room.state[key] = index;
    return std::string(events_[index].event.at("event_id").as_string());
}

// Writes the events of a new room in a fixed order: creation, the creator's join, power levels,
// alias, access rules, initial state, name and topic, invitations. Later steps replace what
// earlier ones set.
std::string World::createRoom(const std::string& creator, const object& body) {
    // A named preset wins; otherwise "visibility": "public" leads to public_chat and anything else
    // to private_chat.
    const std::string preset =
        text(body, "preset", text(body, "visibility") == "public" ? "public_chat" : "private_chat");
    if (preset != "public_chat" && preset != "private_chat" && preset != "trusted_private_chat")
        throw MatrixError(400, "M_INVALID_PARAM", "unknown preset " + preset);
    std::string alias;
    if (const value* aliasName = body.if_contains("room_alias_name"); aliasName && aliasName->is_string()) {
        alias = "#" + std::string(aliasName->get_string()) + ":" + serverName_;
        // Checked before the room is stored, so a taken alias leaves no half-made room behind.
        if (aliases_.count(alias))
            throw MatrixError(400, "M_ROOM_IN_USE", "the alias " + alias + " is taken");
    }
    std::string roomId;
    // A caller may fix the id, as seeded rooms and saved messages do. It must be free; an existing
    // room is not replaced.
    if (const value* fixed = body.if_contains("x_room_id"); fixed && fixed->is_string()) {
        roomId = std::string(fixed->get_string());
        if (rooms_.count(roomId))
            throw MatrixError(400, "M_ROOM_IN_USE", "the room " + roomId + " exists");
    } else
        roomId = newRoomId();
    Room& created = rooms_[roomId];
    created.id = roomId;

    // The normal calls would refuse these events, as nobody is a member yet; setStateInternal()
    // asks for no membership.
    setStateInternal(created, creator, "m.room.create", "",
                     object{{"creator", creator}, {"room_version", "10"}});
    setStateInternal(
        created, creator, "m.room.member", creator,
        object{{"membership", "join"},
               {"displayname", users_.count(creator) ? users_.at(creator).displayName : creator}});

    object users{{creator, 100}};
    const bool trusted = preset == "trusted_private_chat";
    std::vector<std::string> invites;
    if (const array* inviteList = arrayAt(body, "invite")) {
        for (const value& invitee : *inviteList) {
            if (invitee.is_string())
                invites.emplace_back(invitee.get_string());
        }
    }
    // In a trusted chat the invited people get the creator's level of 100; with the other presets
    // they have the default of 0.
    if (trusted) {
        for (const std::string& invitee : invites)
            users[invitee] = 100;
    }
    // The last entry decides who may invite: level 50 in a public room, any member in a private
    // one.
    object powerLevels{{"users", users},
                       {"users_default", 0},
                       {"events", object{{"m.room.name", 50},
                                         {"m.room.power_levels", 100},
                                         {"m.room.history_visibility", 100},
                                         {"m.room.canonical_alias", 50},
                                         {"m.room.avatar", 50},
                                         {"m.room.tombstone", 100},
                                         {"m.room.server_acl", 100},
                                         {"m.room.encryption", 100}}},
                       {"events_default", 0},
                       {"state_default", 50},
                       {"ban", 50},
                       {"kick", 50},
                       {"redact", 50},
                       {"invite", preset == "public_chat" ? 50 : 0}};
    // An override replaces whole top-level members, it does not merge them. With {"events":
    // {"m.room.name": 0}} the other entries under "events" are gone, so m.room.encryption falls
    // from 100 to the "state_default" of 50.
    if (const object* override = objectAt(body, "power_level_content_override")) {
        for (const auto& member : *override)
            powerLevels[member.key()] = member.value();
    }
    setStateInternal(created, creator, "m.room.power_levels", "", std::move(powerLevels));
    if (!alias.empty()) {
        aliases_[alias] = roomId;
        setStateInternal(created, creator, "m.room.canonical_alias", "", object{{"alias", alias}});
    }
    setStateInternal(created, creator, "m.room.join_rules", "",
                     object{{"join_rule", preset == "public_chat" ? "public" : "invite"}});
    setStateInternal(created, creator, "m.room.history_visibility", "",
                     object{{"history_visibility", "shared"}});
    setStateInternal(created, creator, "m.room.guest_access", "",
                     object{{"guest_access", preset == "public_chat" ? "forbidden" : "can_join"}});
    // Applied after the defaults, so a caller can replace join rules or history visibility here.
    // An entry without a type or a content object ends the call with a 400.
    if (const array* initial = arrayAt(body, "initial_state")) {
        for (const value& entry : *initial) {
            if (!entry.is_object())
                throw MatrixError(400, "M_BAD_JSON", "an initial state event must be an object");
            const object& e = entry.get_object();
            const object* content = objectAt(e, "content");
            if (text(e, "type").empty() || !content)
                throw MatrixError(400, "M_BAD_JSON", "an initial state event needs \"type\" and \"content\"");
            setStateInternal(created, creator, text(e, "type"), text(e, "state_key"), *content);
        }
    }
    // Name and topic follow the initial state, so they win when both set the same thing.
    if (const value* name = body.if_contains("name"); name && name->is_string())
        setStateInternal(created, creator, "m.room.name", "", object{{"name", *name}});
    if (const value* topic = body.if_contains("topic"); topic && topic->is_string())
        setStateInternal(created, creator, "m.room.topic", "", object{{"topic", *topic}});
    const value* isDirect = body.if_contains("is_direct");
    // Invitations come last, when the room has its name and rules, which sync() shows to the
    // invited user. Someone the world does not know is invited as well, only without a display
    // name.
    for (const std::string& invitee : invites) {
        object content{{"membership", "invite"}};
        // Marks the invitation as one to a direct chat, so the invited client can file the room
        // accordingly.
        if (isDirect && isDirect->is_bool() && isDirect->get_bool())
            content["is_direct"] = true;
        if (const User* user = findUser(invitee))
            content["displayname"] = user->displayName;
        setStateInternal(created, creator, "m.room.member", invitee, std::move(content));
    }
    // Whether the room is listed is kept apart from the join rule, which came from the preset.
    if (text(body, "visibility") == "public")
        created.visibility = "public";
    // One notice for the whole room, so listeners see it complete and not event by event.
    notify();
    return roomId;
}

// Without words the content is not walked at all.
bool World::containsLeakWord(const value& content) const {
    return !leakWords_.empty() && containsWord(content, leakWords_);
}

// Adds a message event after four checks: the room, membership, power and leak words. The date is
// given by seeding only within this class; without one append() stamps the present.
std::string World::send(const std::string& sender, const std::string& roomId, const std::string& type,
                        const object& content, const std::string& txnId,
                        std::optional<std::int64_t> originServerTsMs) {
    Room& target = room(roomId);
    requireJoined(target, sender);
    requirePower(target, sender, eventLevel(target, type, false), "sending " + type);
    // Runs before the transaction check and before anything is stored, so a refused message leaves
    // no trace. Seeded messages pass through it as well.
    if (containsLeakWord(content))
        throw MatrixError(400, "DLP-E0004", "the message holds data that must not leave the company");
    if (!txnId.empty()) {
        // The same transaction again gives the same event.
        for (auto it = target.timeline.rbegin(); it != target.timeline.rend(); ++it) {
            const StoredEvent& stored = events_[*it];
            if (stored.txnId == txnId && text(stored.event, "sender") == sender)
                return text(stored.event, "event_id");
        }
    }
    // There is no state_key, and that absence is what tells a message from a state event.
    object event{{"type", type}, {"sender", sender}, {"content", content}};
    if (originServerTsMs)
        event["origin_server_ts"] = *originServerTsMs;
    const std::size_t index = append(target, std::move(event), txnId);
    notify();
    return text(events_[index].event, "event_id");
}

// The checked way to write state. Setting the same content again still makes a new event with a
// new position.
std::string World::sendState(const std::string& sender, const std::string& roomId, const std::string& type,
                             const std::string& stateKey, const object& content) {
    Room& target = room(roomId);
    requireJoined(target, sender);
    requirePower(target, sender, eventLevel(target, type, true), "setting " + type);
    // Written here, a member event would get past the rules of join(), invite(), kick(), ban() and
    // leave(), for example the demand for an invitation.
    if (type == "m.room.member")
        throw MatrixError(403, "M_FORBIDDEN", "membership changes go through join, invite, kick and leave");
    const std::string id = setStateInternal(target, sender, type, stateKey, content);
    notify();
    return id;
}

// Adds a redaction event and strips the target's content in place. Because room state refers to
// the same stored event, redacting the current m.room.name also empties the name in the state.
std::string World::redact(const std::string& sender, const std::string& roomId, const std::string& eventId,
                          const object& body, const std::string& txnId) {
    Room& target = room(roomId);
    requireJoined(target, sender);
    const auto found = eventIndex_.find(eventId);
    // An event of another room is reported as unknown, so the power held in one room cannot reach
    // into the next.
    if (found == eventIndex_.end() || text(events_[found->second].event, "room_id") != roomId)
        throw MatrixError(404, "M_NOT_FOUND", "unknown event " + eventId);
    const std::size_t targetIndex = found->second;
    // Someone else's event needs the room's "redact" level, 50 by default. One's own needs just
    // the level for sending an m.room.redaction, 0 with the standard levels.
    if (text(events_[targetIndex].event, "sender") != sender)
        requirePower(
            target, sender,
            static_cast<int>(
                integerAt(stateEvent(target, "m.room.power_levels", "")->event.at("content").as_object(),
                          "redact")
                    .value_or(50)),
            "redacting another's event");
    else
        requirePower(target, sender, eventLevel(target, "m.room.redaction", false), "redacting");
    // The same repeat rule as in send(), with the type compared too, so a message sent under this
    // transaction id is not returned as the redaction.
    if (!txnId.empty()) {
        for (auto it = target.timeline.rbegin(); it != target.timeline.rend(); ++it) {
            const StoredEvent& stored = events_[*it];
            if (stored.txnId == txnId && text(stored.event, "sender") == sender &&
                text(stored.event, "type") == "m.room.redaction")
                return text(stored.event, "event_id");
        }
    }
    object content = body;
    // The target id goes into the content and to the top level of the event, since room versions
    // differ in where a reader looks for it.
    content["redacts"] = eventId;
    const std::size_t index = append(
        target,
        object{{"type", "m.room.redaction"}, {"sender", sender}, {"redacts", eventId}, {"content", content}},
        txnId);
    // Taken after append(), which grows events_, by the index kept from before.
    StoredEvent& redacted = events_[targetIndex];
    // A second redaction is stored as an event, but the target keeps the first one as its reason
    // and is stripped only once.
    if (!redacted.redactedBy) {
        redacted.redactedBy = index;
        redacted.event["content"] =
            redactedContent(text(redacted.event, "type"), redacted.event.at("content").as_object());
    }
    target.lastPos = pos_;
    notify();
    return text(events_[index].event, "event_id");
}

// The target may be new, may have left or may be invited already; a repeated invitation writes a
// new event. Joined and banned users are refused.
void World::invite(const std::string& sender, const std::string& roomId, const std::string& targetUser) {
    Room& target = room(roomId);
    requireJoined(target, sender);
    const StoredEvent* pl = stateEvent(target, "m.room.power_levels", "");
    // Without an "invite" level any member may invite, while kicking and banning fall back to 50.
    requirePower(target, sender,
                 pl ? static_cast<int>(integerAt(pl->event.at("content").as_object(), "invite").value_or(0))
                    : 0,
                 "inviting");
    const auto current = membership(target, targetUser);
    if (current == "join")
        throw MatrixError(403, "M_FORBIDDEN", targetUser + " is already in the room");
    if (current == "ban")
        throw MatrixError(403, "M_FORBIDDEN", targetUser + " is banned from the room");
    object content{{"membership", "invite"}};
    if (const User* user = findUser(targetUser))
        content["displayname"] = user->displayName;
    setStateInternal(target, sender, "m.room.member", targetUser, std::move(content));
    notify();
}

void World::kick(const std::string& sender, const std::string& roomId, const std::string& targetUser,
                 const std::optional<std::string>& reason) {
    Room& target = room(roomId);
    requireJoined(target, sender);
    const auto current = membership(target, targetUser);
    // An invited user counts as well, so a kick can take back an invitation.
    if (current != "join" && current != "invite")
        throw MatrixError(403, "M_FORBIDDEN", targetUser + " is not in the room");
    const StoredEvent* pl = stateEvent(target, "m.room.power_levels", "");
    requirePower(target, sender,
                 pl ? static_cast<int>(integerAt(pl->event.at("content").as_object(), "kick").value_or(50))
                    : 50,
                 "kicking");
    // Strictly higher power is needed: a member at 50 can remove one at 0 but not another at 50.
    // It also stops members from kicking themselves; leave() is the way out.
    if (powerLevel(target, sender) <= powerLevel(target, targetUser))
        throw MatrixError(403, "M_FORBIDDEN", "kicking a member of equal or higher power");
    object content{{"membership", "leave"}};
    if (reason)
        content["reason"] = *reason;
    setStateInternal(target, sender, "m.room.member", targetUser, std::move(content));
    notify();
}

// Unlike a kick, a ban does not ask the target to be in the room, only to be known to the world.
// From then on join() and invite() refuse the user.
void World::ban(const std::string& sender, const std::string& roomId, const std::string& targetUser,
                const std::optional<std::string>& reason) {
    Room& target = room(roomId);
    requireJoined(target, sender);
    if (!findUser(targetUser))
        throw MatrixError(404, "M_NOT_FOUND", "unknown user " + targetUser);
    const StoredEvent* pl = stateEvent(target, "m.room.power_levels", "");
    requirePower(target, sender,
                 pl ? static_cast<int>(integerAt(pl->event.at("content").as_object(), "ban").value_or(50))
                    : 50,
                 "banning");
    // The same strict comparison as in kick(), so equals cannot ban each other.
    if (powerLevel(target, sender) <= powerLevel(target, targetUser))
        throw MatrixError(403, "M_FORBIDDEN", "banning a member of equal or higher power");
    object content{{"membership", "ban"}};
    if (reason)
        content["reason"] = *reason;
    setStateInternal(target, sender, "m.room.member", targetUser, std::move(content));
    notify();
}

void World::join(const std::string& userId, const std::string& roomId) {
    Room& target = room(roomId);
    const auto current = membership(target, userId);
    // Joining twice is no error and makes no second event.
    if (current == "join")
        return;
    if (current == "ban")
        throw MatrixError(403, "M_FORBIDDEN", userId + " is banned from the room");
    const StoredEvent* rules = stateEvent(target, "m.room.join_rules", "");
    // A room without join rules is treated as invite-only.
    const std::string rule = rules ? text(rules->event.at("content").as_object(), "join_rule") : "invite";
    // An invitation opens any room, and a public rule opens it without one. Someone who left a
    // private room needs a fresh invitation, as the membership is then "leave".
    if (current != "invite" && rule != "public")
        throw MatrixError(403, "M_FORBIDDEN", userId + " is not invited to the room");
    object content{{"membership", "join"}};
    if (const User* user = findUser(userId)) {
        content["displayname"] = user->displayName;
        if (!user->avatarUrl.empty())
            content["avatar_url"] = user->avatarUrl;
    }
    setStateInternal(target, userId, "m.room.member", userId, std::move(content));
    notify();
}

// Serves both to leave a room and to decline an invitation. No power level is asked for.
void World::leave(const std::string& userId, const std::string& roomId) {
    Room& target = room(roomId);
    const auto current = membership(target, userId);
    if (current != "join" && current != "invite")
        throw MatrixError(403, "M_FORBIDDEN", userId + " is not in the room");
    setStateInternal(target, userId, "m.room.member", userId, object{{"membership", "leave"}});
    notify();
}

// Nothing is erased: the members are taken out, the aliases freed and the room marked. It asks for
// level 100, which the creator has under the standard levels.
void World::deleteRoom(const std::string& sender, const std::string& roomId) {
    Room& target = room(roomId);
    requireJoined(target, sender);
    requirePower(target, sender, 100, "deleting the room");
    // Gathered first, because setStateInternal() writes to target.state, which this loop is
    // walking.
    std::vector<std::string> members;
    for (const auto& [key, index] : target.state) {
        // rfind with position 0 is a test for a prefix; the separator keeps out types that merely
        // begin with the same letters.
        if (key.rfind(std::string("m.room.member") + kStateSep, 0) == 0) {
            const std::string m = text(events_[index].event.at("content").as_object(), "membership");
            if (m == "join" || m == "invite")
                members.push_back(text(events_[index].event, "state_key"));
        }
    }
    for (const std::string& member : members)
        setStateInternal(target, sender, "m.room.member", member,
                         object{{"membership", "leave"}, {"reason", "room deleted"}});
    // erase() returns the iterator after the removed entry, so the loop moves on by it and steps
    // forward by hand only otherwise.
    for (auto it = aliases_.begin(); it != aliases_.end();)
        it = it->second == roomId ? aliases_.erase(it) : std::next(it);
    target.visibility = "private";
    // From now on room() refuses the room. It stays in rooms_, so sync() can still deliver the
    // leave events written above.
    target.deleted = true;
    notify();
}

// Keeps a flag for one event outside the timeline; clientEvent() shows it as "thread_allowed". The
// author may change it freely, others need level 50.
void World::setThreadAllowed(const std::string& sender, const std::string& roomId, const std::string& eventId,
                             bool allowed) {
    Room& target = room(roomId);
    requireJoined(target, sender);
    const StoredEvent* stored = findEvent(eventId);
    if (!stored || text(stored->event, "room_id") != roomId)
        throw MatrixError(404, "M_NOT_FOUND", "unknown event " + eventId);
    if (text(stored->event, "sender") != sender)
        requirePower(target, sender, 50, "changing comments of another's post");
    target.threadAllowed[eventId] = allowed;
    // No event is added, so the position must be moved by hand for sync() to look at the room.
    target.lastPos = bump();
    notify();
}

void World::setTyping(const std::string& userId, const std::string& roomId, bool typing,
                      std::int64_t timeoutMs) {
    Room& target = room(roomId);
    requireJoined(target, userId);
    // Stores when the notice ends, not when it began; a new call moves the end. A negative
    // time-out counts as 0, and endLapsedTyping() then removes the entry at the next sync.
    if (typing)
        target.typingUntilMs[userId] = nowMs() + std::max<std::int64_t>(timeoutMs, 0);
    else
        target.typingUntilMs.erase(userId);
    // typingPos tells roomSection() that the list of typing users changed, lastPos tells sync() to
    // visit the room. Both get the same position.
    target.typingPos = target.lastPos = bump();
    notify();
}

// Keeps one receipt per user and room, the new one replacing the old. The event must belong to
// this room, since roomSection() counts unread messages from its position.
void World::setReceipt(const std::string& userId, const std::string& roomId, const std::string& eventId) {
    Room& target = room(roomId);
    requireJoined(target, userId);
    const StoredEvent* stored = findEvent(eventId);
    if (!stored || text(stored->event, "room_id") != roomId)
        throw MatrixError(404, "M_NOT_FOUND", "unknown event " + eventId);
    target.receipts[userId] = {eventId, nowMs()};
    // Kept apart from the receipt's date: the position decides which receipts a later sync still
    // has to carry.
    target.receiptPos[userId] = target.lastPos = bump();
    notify();
}

void World::setRoomAccountData(const std::string& userId, const std::string& roomId, const std::string& type,
                               object content) {
    // Uses findRoom(), so this private data can be written without membership and in a deleted
    // room as well.
    Room* target = findRoom(roomId);
    if (!target)
        throw MatrixError(404, "M_NOT_FOUND", "unknown room " + roomId);
    target->accountData[userId][type] = std::move(content);
    // Content and position must be written together: roomSection() reads the position with at(),
    // which throws for a type that has none.
    target->accountDataPos[userId][type] = target->lastPos = bump();
    notify();
}

// The same pairing of content and position for data of the whole account, which sync() relies on.
void World::setAccountData(const std::string& userId, const std::string& type, object content) {
    User* user = findUser(userId);
    if (!user)
        throw MatrixError(404, "M_NOT_FOUND", "unknown user " + userId);
    user->accountData[type] = std::move(content);
    user->accountDataPos[type] = bump();
    notify();
}

// Hands out the stored rules themselves, not a copy. Whoever changes them must call
// pushRulesChanged() afterwards, or clients do not learn of it. The user must have the rule set
// that addUser() stores; service users do not get one.
object& World::pushRules(const std::string& userId) {
    User* user = findUser(userId);
    if (!user)
        throw MatrixError(404, "M_NOT_FOUND", "unknown user " + userId);
    return user->accountData["m.push_rules"].as_object()["global"].as_object();
}

// Gives the whole rule set a new position, so the next sync sends all of it. An unknown user is
// passed over.
void World::pushRulesChanged(const std::string& userId) {
    if (User* user = findUser(userId)) {
        user->accountDataPos["m.push_rules"] = bump();
        notify();
    }
}

void World::setPresence(const std::string& userId, const std::string& presence,
                        const std::string& statusMsg) {
    User* user = findUser(userId);
    if (!user)
        throw MatrixError(404, "M_NOT_FOUND", "unknown user " + userId);
    user->presence = presence;
    user->statusMsg = statusMsg;
    user->lastActiveMs = nowMs();
    // Moves even when the presence is the same as before, so a changed status text reaches the
    // others.
    user->presencePos = bump();
    notify();
}

// Notes a sign of life. Only the change to "online" takes a position; the time alone does not, or
// each request of one user would be news for all the others.
void World::touch(const std::string& userId) {
    User* user = findUser(userId);
    if (!user)
        return;
    user->lastActiveMs = nowMs();
    if (user->presence != "online") {
        user->presence = "online";
        user->presencePos = bump();
    }
}

std::optional<std::string> World::roomForAlias(std::string_view alias) const {
    const auto found = aliases_.find(alias);
    if (found == aliases_.end())
        return std::nullopt;
    return found->second;
}

void World::setAlias(const std::string& alias, const std::string& roomId) {
    if (aliases_.count(alias))
        throw MatrixError(409, "M_UNKNOWN", "the alias " + alias + " exists");
    // Called only for its check: it throws for an unknown or deleted room before the alias is
    // stored.
    room(roomId);
    aliases_[alias] = roomId;
}

bool World::removeAlias(const std::string& alias) {
    return aliases_.erase(alias) != 0;
}

// Goes through all aliases, as the map leads from alias to room and not back.
std::vector<std::string> World::aliasesOf(std::string_view roomId) const {
    std::vector<std::string> list;
    for (const auto& [alias, room] : aliases_) {
        if (room == roomId)
            list.push_back(alias);
    }
    return list;
}

// Any joined member may make a link. The expiry is a point in time on the clock of nowMs(), not a
// duration; without one the link does not run out.
std::string World::generateLink(const std::string& sender, const std::string& roomId,
                                std::optional<std::int64_t> expiresMs) {
    Room& target = room(roomId);
    requireJoined(target, sender);
    InviteLink link;
    link.id = "lnk" + std::to_string(++serial_);
    link.roomId = roomId;
    link.creator = sender;
    link.expiresMs = expiresMs;
    // Copied before the link is moved into the map, since the id is needed for the answer.
    const std::string id = link.id;
    links_[id] = std::move(link);
    return id;
}

const InviteLink* World::findLink(std::string_view linkId) const {
    const auto found = links_.find(linkId);
    return found == links_.end() ? nullptr : &found->second;
}

std::string World::joinByLink(const std::string& userId, const std::string& linkId) {
    const InviteLink* link = findLink(linkId);
    if (!link)
        throw MatrixError(404, "M_NOT_FOUND", "unknown link " + linkId);
    // A link still works in the very millisecond it expires and fails from the next one.
    if (link->expiresMs && *link->expiresMs < nowMs())
        throw MatrixError(403, "M_FORBIDDEN", "the link has expired");
    Room& target = room(link->roomId);
    // The link takes the place of an invitation, so the join rule is not asked and a private room
    // opens too. A member who uses it gets the room id and no new event.
    if (membership(target, userId) != "join") {
        object content{{"membership", "join"}};
        if (const User* user = findUser(userId))
            content["displayname"] = user->displayName;
        setStateInternal(target, userId, "m.room.member", userId, std::move(content));
        notify();
    }
    return link->roomId;
}

std::string World::storeMedia(Media media) {
    const std::string id = "m" + std::to_string(++serial_);
    media_[id] = std::move(media);
    return "mxc://" + serverName_ + "/" + id;
}

const Media* World::findMedia(std::string_view serverName, std::string_view mediaId) const {
    // Only files of this server are held here, so an address with another server name finds
    // nothing.
    if (serverName != serverName_)
        return nullptr;
    const auto found = media_.find(mediaId);
    return found == media_.end() ? nullptr : &found->second;
}

// Gathers what later events say about this one, from the viewer's side: reactions, the last edit,
// the comment thread and poll votes. relations_ lists them in the order they were added, so
// "latest" simply means the last one met in the walk.
object World::aggregations(const StoredEvent& stored, const std::string& viewer) const {
    object relations;
    const std::string eventId = text(stored.event, "event_id");
    const auto found = relations_.find(eventId);
    const std::string type = text(stored.event, "type");
    const std::string sender = text(stored.event, "sender");
    array reactions;
    // Maps a reaction key to its place in the array, which keeps the groups in the order of their
    // first use.
    std::map<std::string, std::size_t> reactionSlot;
    const StoredEvent* latestEdit = nullptr;
    const StoredEvent* latestComment = nullptr;
    std::int64_t comments = 0;
    bool commented = false;
    std::map<std::string, const StoredEvent*> votes; // voter → latest vote
    bool completed = false;
    if (found != relations_.end()) {
        for (const std::size_t index : found->second) {
            const StoredEvent& related = events_[index];
            // A withdrawn reaction, edit, comment or vote no longer counts; the one before it
            // takes its place where the latest matters.
            if (related.redactedBy)
                continue;
            const object rel = relatesTo(related.event);
            const std::string relType = text(rel, "rel_type");
            const std::string relatedType = text(related.event, "type");
            const std::string relatedSender = text(related.event, "sender");
            if (relType == "m.annotation" && relatedType == "m.reaction") {
                const std::string key = text(rel, "key");
                auto slot = reactionSlot.find(key);
                if (slot == reactionSlot.end()) {
                    slot = reactionSlot.emplace(key, reactions.size()).first;
                    reactions.push_back(object{{"type", "m.reaction"}, {"key", key}, {"count", 0}});
                }
                // Three users who send the same key give one group with count 3. If the viewer is
                // among them, "my" holds the id of the viewer's own reaction, which is the event
                // to redact to take it back.
                object& group = reactions[slot->second].as_object();
                group["count"] = group.at("count").as_int64() + 1;
                if (relatedSender == viewer) {
                    group["my"] = text(related.event, "event_id");
                    group["ts"] = std::to_string(integerAt(related.event, "origin_server_ts").value_or(0));
                }
            } else if (relType == "m.replace" && relatedType == type && relatedSender == sender) {
                // Counts only when the author sends it and the type is the same, so nobody can
                // rewrite another's message.
                latestEdit = &related;
            } else if (relType == "m.thread" && relatedType == "m.comment") {
                ++comments;
                latestComment = &related;
                commented = commented || relatedSender == viewer;
            } else if (relType == "m.vote" && type == "m.poll.start" && !completed) {
                // The map keeps the last vote of each voter, so voting again replaces the earlier
                // choice. After "poll.end" the condition above fails and later votes are ignored.
                if (relatedType == "poll.response")
                    votes[relatedSender] = &related;
                else if (relatedType == "poll.end")
                    completed = true;
            }
        }
    }
    if (!reactions.empty())
        relations["m.annotation"] = object{{"chunk", std::move(reactions)}};
    // clientEvent() calls back into aggregations() for the nested event, so the edit and the last
    // comment arrive with relations of their own.
    if (latestEdit)
        relations["m.replace"] = clientEvent(*latestEdit, viewer);
    if (comments > 0)
        relations["m.thread"] = object{{"latest_event", clientEvent(*latestComment, viewer)},
                                       {"count", comments},
                                       {"current_user_participated", commented}};
    if (type == "m.poll.start") {
        // Starts with each answer of the poll at zero, so options nobody chose are shown too.
        object chunk;
        if (const object* content = objectAt(stored.event, "content")) {
            if (const object* poll = objectAt(*content, "poll.start")) {
                if (const array* answers = arrayAt(*poll, "answers")) {
                    for (const value& answer : *answers) {
                        if (answer.is_object() && !text(answer.get_object(), "id").empty())
                            chunk[text(answer.get_object(), "id")] =
                                object{{"count", 0}, {"voters", array()}};
                    }
                }
            }
        }
        for (const auto& [voter, vote] : votes) {
            const object* content = objectAt(vote->event, "content");
            const object* response = content ? objectAt(*content, "poll.response") : nullptr;
            const array* answers = response ? arrayAt(*response, "answers") : nullptr;
            if (!answers)
                continue;
            // One vote may name several answers and counts for each: A voting for x and y and B
            // for x gives x 2 and y 1. A vote with an empty list adds nothing, which takes back
            // the voter's earlier choice.
            for (const value& answer : *answers) {
                if (!answer.is_string())
                    continue;
                value& slot = chunk[answer.get_string()];
                // An answer id that the poll did not list gets its entry here.
                if (!slot.is_object())
                    slot = object{{"count", 0}, {"voters", array()}};
                object& entry = slot.as_object();
                entry["count"] = entry.at("count").as_int64() + 1;
                entry["voters"].as_array().push_back(value(voter));
                if (voter == viewer)
                    entry["my"] = text(vote->event, "event_id");
            }
        }
        relations["m.vote"] = object{{"chunk", std::move(chunk)}};
        relations["completed"] = completed; // moved to unsigned by the caller
    }
    return relations;
}

// Makes the form of an event that one viewer receives. It works on a copy; what depends on the
// viewer or the moment goes into "unsigned", so the stored event stays the same for all.
object World::clientEvent(const StoredEvent& stored, const std::string& viewer, bool withRoomId) const {
    object event = stored.event;
    // Left out in sync replies, where the room id is already the key of the section.
    if (!withRoomId)
        event.erase("room_id");
    object unsignedData;
    // Held at 0 for an event dated later than now.
    unsignedData["age"] =
        std::max<std::int64_t>(0, nowMs() - integerAt(stored.event, "origin_server_ts").value_or(0));
    // Only the sender gets it back, to match the event with the message the client already shows
    // as being sent.
    if (!stored.txnId.empty() && text(stored.event, "sender") == viewer)
        unsignedData["transaction_id"] = stored.txnId;
    if (stored.prevContent)
        unsignedData["prev_content"] = *stored.prevContent;
    if (stored.redactedBy) {
        // A redacted event carries the redaction that emptied it, and its relations are left out.
        unsignedData["redacted_because"] = clientEvent(events_[*stored.redactedBy], viewer, withRoomId);
    } else {
        object relations = aggregations(stored, viewer);
        if (const value* completed = relations.if_contains("completed")) {
            // aggregations() passes the state of a poll along inside the relations; it is lifted
            // out before the test for emptiness below.
            unsignedData["completed"] = *completed;
            relations.erase("completed");
        }
        if (!relations.empty())
            unsignedData["m.relations"] = std::move(relations);
        const auto roomIt = rooms_.find(text(stored.event, "room_id"));
        if (roomIt != rooms_.end()) {
            // Present only where setThreadAllowed() was called for this event, with true or false.
            const auto allowed = roomIt->second.threadAllowed.find(text(stored.event, "event_id"));
            if (allowed != roomIt->second.threadAllowed.end())
                unsignedData["thread_allowed"] = allowed->second;
        }
    }
    event["unsigned"] = std::move(unsignedData);
    return event;
}

// The four fields an invited user may see of a room. at() throws for a missing key, so this is for
// state events only.
object World::strippedState(const StoredEvent& stored) const {
    return object{{"type", stored.event.at("type")},
                  {"state_key", stored.event.at("state_key")},
                  {"sender", stored.event.at("sender")},
                  {"content", stored.event.at("content")}};
}

// Builds one room's part of a sync from the events after "since" up to "until". The member
// "x_anything" is a note to sync() on whether the section holds news, and sync() removes it before
// the reply.
object World::roomSection(const std::string& userId, const Room& room, std::int64_t since, bool fullState,
                          const value* roomFilter) {
    const value* timelineFilter = filters::section(roomFilter, "timeline");
    const value* stateFilter = filters::section(roomFilter, "state");
    const value* ephemeralFilter = filters::section(roomFilter, "ephemeral");
    const value* accountFilter = filters::section(roomFilter, "account_data");
    const auto member = membership(room, userId);
    const bool left = member != "join";

    // A left room ends where the user left it.
    std::int64_t until = pos_;
    // The user's own leave or ban event is the last one shown. With that event at position 40, a
    // message at 41 stays hidden.
    if (left) {
        if (const StoredEvent* own = stateEvent(room, "m.room.member", userId))
            until = own->pos;
    }
    const int limit = filters::limit(timelineFilter, kDefaultTimelineLimit);
    std::vector<std::size_t> chosen;
    bool limited = false;
    // Goes from the newest event back, so a limit keeps the latest ones. Positions fall along this
    // walk: an event after the end is skipped, while the first one at or before the token ends the
    // search.
    for (auto it = room.timeline.rbegin(); it != room.timeline.rend(); ++it) {
        const StoredEvent& stored = events_[*it];
        if (stored.pos > until)
            continue;
        if (stored.pos <= since)
            break;
        if (!filters::matches(timelineFilter, stored.event))
            continue;
        // Reached only when one more matching event exists. With a limit of 10 and 10 new events
        // "limited" stays false, with 11 it is true and the oldest is left out.
        if (static_cast<int>(chosen.size()) >= limit) {
            limited = true;
            break;
        }
        chosen.push_back(*it);
    }
    // Clients expect the timeline with the oldest event first.
    std::reverse(chosen.begin(), chosen.end());
    // State events already in the timeline are not repeated under "state".
    std::set<std::size_t> inTimeline(chosen.begin(), chosen.end());
    std::set<std::string> senders;
    array timeline;
    for (const std::size_t index : chosen) {
        senders.insert(text(events_[index].event, "sender"));
        timeline.push_back(clientEvent(events_[index], userId, false));
    }
    const bool lazyMembers = filters::flag(stateFilter, "lazy_load_members");
    array state;
    // A first sync has no token and needs the full state, just as an explicit request for it does.
    const bool wholeState = fullState || since == 0;
    for (const auto& [key, index] : room.state) {
        const StoredEvent& stored = events_[index];
        if (inTimeline.count(index) || stored.pos > until)
            continue;
        if (!wholeState && stored.pos <= since)
            continue;
        if (!filters::matches(stateFilter, stored.event))
            continue;
        if (lazyMembers && text(stored.event, "type") == "m.room.member") {
            const std::string who = text(stored.event, "state_key");
            // With lazy loading, members come only if they sent something in this timeline. The
            // user's own membership is sent regardless.
            if (who != userId && !senders.count(who))
                continue;
        }
        state.push_back(clientEvent(stored, userId, false));
    }
    array accountData;
    if (const auto data = room.accountData.find(userId); data != room.accountData.end()) {
        const auto& positions = room.accountDataPos.at(userId);
        for (const auto& entry : data->second) {
            const std::string type(entry.key());
            // Only types written after the token are news, unless the whole state was asked for.
            if (positions.at(type) <= since && !wholeState)
                continue;
            object event{{"type", type}, {"content", entry.value()}};
            if (filters::matches(accountFilter, event))
                accountData.push_back(std::move(event));
        }
    }
    object section;
    object timelineSection{{"events", std::move(timeline)}, {"limited", limited}};
    // The token names the oldest event chosen; with none it is one past the end. An oldest event
    // at position 41 gives "t41", and an empty timeline that ends at 50 gives "t51".
    if (!chosen.empty())
        timelineSection["prev_batch"] = "t" + std::to_string(events_[chosen.front()].pos);
    else
        timelineSection["prev_batch"] = "t" + std::to_string(std::min(until, pos_) + 1);
    // Worked out here, before the arrays are moved into the section and can no longer be asked.
    const bool anything =
        !timelineSection.at("events").as_array().empty() || !state.empty() || !accountData.empty();
    section["timeline"] = std::move(timelineSection);
    section["state"] = object{{"events", std::move(state)}};
    section["account_data"] = object{{"events", std::move(accountData)}};
    // Typing, receipts and counters concern joined members, so the section of a left room ends
    // here.
    if (left) {
        section["x_anything"] = anything;
        return section;
    }
    array ephemeral;
    if (wholeState || room.typingPos > since) {
        array typing;
        const std::int64_t now = nowMs();
        for (const auto& [who, untilMs] : room.typingUntilMs) {
            if (untilMs > now)
                typing.push_back(value(who));
        }
        object event{{"type", "m.typing"}, {"content", object{{"user_ids", std::move(typing)}}}};
        // An empty list is sent only if typing changed after the token, which tells the client
        // that the last person stopped. Otherwise nobody typing means no event.
        if ((room.typingPos > since || !event.at("content").at("user_ids").as_array().empty()) &&
            filters::matches(ephemeralFilter, event))
            ephemeral.push_back(std::move(event));
    }
    // The whole state carries every receipt in one event; a later sync carries, in the order they
    // were written, one event per user whose receipt moved since the token.
    std::vector<std::vector<std::string>> receiptGroups;
    if (wholeState) {
        std::vector<std::string> everyone;
        for (const auto& entry : room.receipts)
            everyone.push_back(entry.first);
        if (!everyone.empty())
            receiptGroups.push_back(std::move(everyone));
    } else {
        std::vector<std::pair<std::int64_t, std::string>> moved;
        for (const auto& [who, pos] : room.receiptPos) {
            if (pos > since)
                moved.emplace_back(pos, who);
        }
        // Pairs compare by position first, so the receipts come out in the order they were
        // written.
        std::sort(moved.begin(), moved.end());
        for (auto& entry : moved)
            receiptGroups.push_back({std::move(entry.second)});
    }
    for (const auto& group : receiptGroups) {
        object content;
        for (const std::string& who : group) {
            const auto& receipt = room.receipts.at(who);
            // The content is nested as event id, "m.read", user: two users who read up to the same
            // event share one entry.
            value& slot = content[receipt.first];
            if (!slot.is_object())
                slot = object{{"m.read", object()}};
            slot.as_object()["m.read"].as_object()[who] = object{{"ts", receipt.second}};
        }
        object event{{"type", "m.receipt"}, {"content", std::move(content)}};
        if (filters::matches(ephemeralFilter, event))
            ephemeral.push_back(std::move(event));
    }
    const int ephemeralLimit = filters::limit(ephemeralFilter, 100);
    // Cuts from the end, so the typing event, which was added first, is the last to go.
    while (static_cast<int>(ephemeral.size()) > ephemeralLimit)
        ephemeral.pop_back();
    std::int64_t unread = 0;
    // Stays 0 for a user without a receipt, and then all messages of others count as unread.
    std::int64_t readPos = 0;
    if (const auto own = room.receipts.find(userId); own != room.receipts.end()) {
        if (const StoredEvent* read = findEvent(own->second.first))
            readPos = read->pos;
    }
    std::int64_t joined = 0;
    std::int64_t invited = 0;
    array heroes;
    for (const auto& [key, index] : room.state) {
        if (key.rfind(std::string("m.room.member") + kStateSep, 0) != 0)
            continue;
        const std::string m = text(events_[index].event.at("content").as_object(), "membership");
        const std::string who = text(events_[index].event, "state_key");
        if (m == "join")
            ++joined;
        else if (m == "invite")
            ++invited;
        // Heroes are up to five other members, from whom a client can make a name for a room that
        // has none.
        if ((m == "join" || m == "invite") && who != userId && heroes.size() < 5)
            heroes.push_back(value(who));
    }
    for (const std::size_t index : room.timeline) {
        const StoredEvent& stored = events_[index];
        // Counts messages of other people after the event the user has read. State events,
        // comments and reactions do not add to it.
        if (stored.pos > readPos && text(stored.event, "sender") != userId &&
            !stored.event.contains("state_key") && text(stored.event, "type") == "m.room.message")
            ++unread;
    }
    const bool ephemeralNew = !ephemeral.empty();
    section["ephemeral"] = object{{"events", std::move(ephemeral)}};
    section["unread_notifications"] = object{{"notification_count", unread}, {"highlight_count", 0}};
    section["summary"] = object{{"m.heroes", std::move(heroes)},
                                {"m.joined_member_count", joined},
                                {"m.invited_member_count", invited}};
    // lastPos also covers changes that show up nowhere in the section, such as a thread flag or an
    // event the filter held back.
    section["x_anything"] = anything || ephemeralNew || room.lastPos > since;
    return section;
}

// Whether the user was a member at an earlier position. With a join at 5, a leave at 9 and a join
// at 12, position 7 gives true and position 10 false.
bool World::joinedAt(const Room& room, const std::string& userId, std::int64_t pos) const {
    for (auto it = room.timeline.rbegin(); it != room.timeline.rend(); ++it) {
        const StoredEvent& stored = events_[*it];
        if (stored.pos > pos || text(stored.event, "type") != "m.room.member" ||
            text(stored.event, "state_key") != userId)
            continue;
        const value* content = stored.event.if_contains("content");
        // The first hit going back is the newest membership up to that position, so it alone
        // decides.
        return content && content->is_object() && text(content->get_object(), "membership") == "join";
    }
    return false;
}

// Removes typing notices whose time is over. It takes positions but does not call notify(), as it
// runs inside sync().
void World::endLapsedTyping() {
    const std::int64_t now = nowMs();
    for (auto& [roomId, room] : rooms_) {
        const auto lapsed = std::erase_if(room.typingUntilMs, [now](const auto& entry) { return entry.second <= now; });
        // A notice that ended by its time-out is news to the clients, as one taken back is.
        if (lapsed > 0)
            room.typingPos = room.lastPos = bump();
    }
}

// Collects all that changed for a user since the token. Rooms are sorted by the user's current
// membership into join, invite and leave; account data and presence follow. An empty result lets
// the caller wait for the next change.
SyncResult World::sync(const std::string& userId, const SyncRequest& request) {
    // Must run first: it can move rooms to new positions, and the room loop and the new token
    // below have to see them.
    endLapsedTyping();
    const std::int64_t since = request.since.empty() ? 0 : parseToken(request.since);
    const value* filter = request.filter ? &*request.filter : nullptr;
    const value* roomFilter = filters::section(filter, "room");
    const bool includeLeave = filters::flag(roomFilter, "include_leave");
    // Without a token, or with position 0, everything counts as new.
    const bool initial = since == 0;
    object join;
    object invite;
    object leave;
    for (const auto& [roomId, room] : rooms_) {
        // Saves building sections for rooms where nothing happened, which works because room
        // changes move lastPos.
        if (!initial && room.lastPos <= since)
            continue;
        // A user without a member event has nothing to do with the room, so it is not mentioned,
        // public or not.
        const StoredEvent* own = stateEvent(room, "m.room.member", userId);
        if (!own || !filters::roomAllowed(roomFilter, roomId))
            continue;
        const std::string m = text(own->event.at("content").as_object(), "membership");
        if (m == "join") {
            // A room joined after the token comes as in a first sync, with its whole state and its
            // newest events: the client knew nothing of it but an invitation's few stripped events.
            const bool newlyJoined = !initial && own->pos > since && !joinedAt(room, userId, since);
            // A user who left and came back between two syncs is not newly joined: with a token at
            // 7, a leave at 8 and a join at 9, joinedAt(7) is true and only the difference is
            // sent.
            object section =
                roomSection(userId, room, newlyJoined ? 0 : since, request.fullState, roomFilter);
            const bool anything = section.at("x_anything").as_bool();
            section.erase("x_anything");
            // A room is listed when it holds news, on a first or full sync, or when the user's own
            // membership changed.
            if (initial || request.fullState || anything || own->pos > since)
                join[roomId] = std::move(section);
        } else if (m == "invite") {
            // An invitation is sent once, in the sync after it was made, and again on a first
            // sync.
            if (initial || own->pos > since) {
                array stripped;
                for (const char* type : {"m.room.create", "m.room.name", "m.room.avatar", "m.room.join_rules",
                                         "m.room.canonical_alias", "m.room.topic"}) {
                    if (const StoredEvent* s = stateEvent(room, type, ""))
                        stripped.push_back(strippedState(*s));
                }
                // The inviter's own membership comes along, as a homeserver sends it: the invitee
                // names the invitation (a direct one has no name of its own) by who sent it.
                const std::string inviter = text(own->event, "sender");
                if (inviter != userId) {
                    if (const StoredEvent* theirs = stateEvent(room, "m.room.member", inviter))
                        stripped.push_back(strippedState(*theirs));
                }
                // The user's own member event closes the list; it is the invitation itself.
                stripped.push_back(strippedState(*own));
                invite[roomId] = object{{"invite_state", object{{"events", std::move(stripped)}}}};
            }
        } else if (m == "leave" || m == "ban") {
            // A room the user left shows up once, in the sync after the leave. A first or full
            // sync lists such rooms only if the filter asks for them with include_leave.
            if ((!initial && own->pos > since) || (includeLeave && (initial || request.fullState))) {
                object section =
                    roomSection(userId, room, initial ? 0 : since, request.fullState, roomFilter);
                section.erase("x_anything");
                leave[roomId] = std::move(section);
            }
        }
    }
    array accountData;
    const value* accountFilter = filters::section(filter, "account_data");
    if (const User* user = findUser(userId)) {
        for (const auto& entry : user->accountData) {
            const std::string type(entry.key());
            // at() expects a position for each type, which addUser(), setAccountData() and
            // pushRulesChanged() write.
            if (!initial && user->accountDataPos.at(type) <= since)
                continue;
            object event{{"type", type}, {"content", entry.value()}};
            if (filters::matches(accountFilter, event))
                accountData.push_back(std::move(event));
        }
    }
    array presence;
    const value* presenceFilter = filters::section(filter, "presence");
    const int presenceLimit = filters::limit(presenceFilter, 100);
    if (presenceLimit > 0) {
        const std::int64_t now = nowMs();
        for (const auto& [otherId, other] : users_) {
            // Only a presence changed after the token is sent; being active alone does not move
            // this position.
            if (other.presencePos <= since)
                continue;
            object event{
                {"type", "m.presence"},
                {"sender", otherId},
                {"content", object{{"presence", other.presence},
                                   {"last_active_ago", std::max<std::int64_t>(0, now - other.lastActiveMs)},
                                   {"currently_active", other.presence == "online"}}}};
            if (!other.statusMsg.empty())
                event["content"].as_object()["status_msg"] = other.statusMsg;
            // The limit counts events that passed the filter, not users looked at.
            if (filters::matches(presenceFilter, event) && static_cast<int>(presence.size()) < presenceLimit)
                presence.push_back(std::move(event));
        }
    }
    SyncResult result;
    // A first sync is never empty, so a new client gets its answer at once even in a bare world.
    result.empty = !initial && join.empty() && invite.empty() && leave.empty() && accountData.empty() &&
                   presence.empty();
    if (result.empty) {
        // Gives the same token back, so the client asks again from where it stood.
        result.reply = object{{"next_batch", request.since}};
        return result;
    }
    object rooms;
    if (!join.empty())
        rooms["join"] = std::move(join);
    if (!invite.empty())
        rooms["invite"] = std::move(invite);
    if (!leave.empty())
        rooms["leave"] = std::move(leave);
    // Covers all changes up to this moment: with pos_ at 57 the token is "s57", and the next sync
    // starts with position 58.
    result.reply["next_batch"] = "s" + std::to_string(pos_);
    // Parts without content are left out of the reply and not sent as empty objects.
    if (!rooms.empty())
        result.reply["rooms"] = std::move(rooms);
    if (!accountData.empty())
        result.reply["account_data"] = object{{"events", std::move(accountData)}};
    if (!presence.empty())
        result.reply["presence"] = object{{"events", std::move(presence)}};
    return result;
}

} // namespace teststand::homeserver
