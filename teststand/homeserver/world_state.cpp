/*
 * Turns a whole World into one JSON object and back, so that its state can outlive the process.
 * World::dump() walks the containers and hands users, rooms and events to the dump helpers, while
 * World::restore() reads the same keys through typed getters that throw with the path of the
 * offending member. Events refer to each other by their index in one list, and rooms and relations
 * use those same indices, so restore() reads the events first and checks later indices against
 * their count. Everything is built in a separate World and moved over only after the last check
 * has passed.
 */
#include "world.h"

#include <QByteArray>

namespace teststand::homeserver {

namespace {
namespace kept {

// A kept file may have been edited or cut short: every member is checked for its type, and every
// index into the event list for its range, so that a bad file is refused here instead of crashing
// a later request.
[[noreturn]] void refuse(const std::string& where) {
    // Being noreturn lets a function with a return value end in a call to this, as integerOf()
    // does, without a dummy return after it.
    throw std::runtime_error("malformed world state at " + where);
}

// The other getters find their members through this one. An absent key is refused, while a key
// holding null is returned like any other value, which is how optional members can be told apart
// from missing ones. The reference points into the dumped object and is good only while that
// object lives. The path grows as it goes down: "world.events[3]" with key "pos" is reported as
// "world.events[3].pos".
const value& member(const object& o, std::string_view key, const std::string& where) {
    const value* v = o.if_contains(key);
    if (!v)
        refuse(where + "." + std::string(key));
    return *v;
}

// Returns a reference into the parent, not a copy, so callers can loop over a large member
// directly; an assignment from it makes the copy.
const object& objectMember(const object& o, std::string_view key, const std::string& where) {
    const value& v = member(o, key, where);
    if (!v.is_object())
        refuse(where + "." + std::string(key));
    return v.get_object();
}

const array& arrayMember(const object& o, std::string_view key, const std::string& where) {
    const value& v = member(o, key, where);
    if (!v.is_array())
        refuse(where + "." + std::string(key));
    return v.get_array();
}

// Takes the value itself rather than a key, so it also serves array items and map entries, which
// have no fixed member name.
std::string textOf(const value& v, const std::string& where) {
    if (!v.is_string())
        refuse(where);
    return std::string(v.get_string());
}

std::string textMember(const object& o, std::string_view key, const std::string& where) {
    return textOf(member(o, key, where), where + "." + std::string(key));
}

// JSON integers can be held as signed or unsigned, so both forms are accepted as long as the
// number fits in 64 signed bits. 9223372036854775807 passes in either form, one more is refused,
// and so is a floating-point value such as 5.0, even though it is whole.
std::int64_t integerOf(const value& v, const std::string& where) {
    if (v.is_int64())
        return v.get_int64();
    // The range is tested before the cast, since a larger number would turn negative.
    if (v.is_uint64() && v.get_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(v.get_uint64());
    refuse(where);
}

std::int64_t integerMember(const object& o, std::string_view key, const std::string& where) {
    return integerOf(member(o, key, where), where + "." + std::string(key));
}

bool flagMember(const object& o, std::string_view key, const std::string& where) {
    const value& v = member(o, key, where);
    if (!v.is_bool())
        refuse(where + "." + std::string(key));
    return v.get_bool();
}

// Accepts 0 to eventCount - 1. With 10 events, 9 passes while 10 and -1 are refused; with no
// events, no index passes.
std::size_t indexOf(const value& v, std::size_t eventCount, const std::string& where) {
    const std::int64_t index = integerOf(v, where);
    // The sign is tested first, because the cast to unsigned would otherwise turn -1 into a huge
    // number and hide what was wrong with it.
    if (index < 0 || static_cast<std::uint64_t>(index) >= eventCount)
        refuse(where);
    return static_cast<std::size_t>(index);
}

// Shared by the maps from a name to a number: stream positions and also the typing expiry times.
// An empty map gives an empty object, which positionsFrom() accepts, so the key is present in the
// dump even when there is nothing to keep.
object positions(const std::map<std::string, std::int64_t>& from) {
    object out;
    for (const auto& [key, pos] : from)
        out[key] = pos;
    return out;
}

// Inverse of positions(). A bad entry is reported with its own key added to the path.
std::map<std::string, std::int64_t> positionsFrom(const object& from, const std::string& where) {
    std::map<std::string, std::int64_t> out;
    for (const auto& entry : from)
        out[std::string(entry.key())] = integerOf(entry.value(), where + "." + std::string(entry.key()));
    return out;
}

array texts(const std::vector<std::string>& from) {
    array out;
    for (const std::string& item : from)
        out.emplace_back(item);
    return out;
}

// Keeps order and repeated items. A bad item is reported under the path of the list, without its
// place in it.
std::vector<std::string> textsFrom(const array& from, const std::string& where) {
    std::vector<std::string> out;
    for (const value& item : from)
        out.push_back(textOf(item, where));
    return out;
}

// The keys here and in restoreUser() have to stay the same set: a member written but not read is
// lost on restore, and one read but not written makes each new dump unreadable.
object dumpUser(const User& user) {
    object filters;
    for (const auto& [id, filter] : user.filters)
        filters[id] = filter;
    return object{{"id", user.id},
                  {"login", user.login},
                  {"displayName", user.displayName},
                  {"avatarUrl", user.avatarUrl},
                  {"userType", user.userType},
                  {"regionalUnit", user.regionalUnit},
                  {"usualUnit", user.usualUnit},
                  {"title", user.title},
                  {"accountData", user.accountData},
                  {"accountDataPos", positions(user.accountDataPos)},
                  {"presence", user.presence},
                  {"statusMsg", user.statusMsg},
                  {"lastActiveMs", user.lastActiveMs},
                  {"presencePos", user.presencePos},
                  {"whitelist", texts(user.whitelist)},
                  {"folders", user.folders},
                  {"filters", std::move(filters)}};
}

// No member has a default here: the initial values in User, such as the "offline" presence, never
// stand in for a missing key. A new field read in this way therefore makes dumps written before it
// was added fail to restore.
User restoreUser(const object& o, const std::string& where) {
    User user;
    user.id = textMember(o, "id", where);
    user.login = textMember(o, "login", where);
    user.displayName = textMember(o, "displayName", where);
    user.avatarUrl = textMember(o, "avatarUrl", where);
    user.userType = textMember(o, "userType", where);
    user.regionalUnit = textMember(o, "regionalUnit", where);
    user.usualUnit = textMember(o, "usualUnit", where);
    user.title = textMember(o, "title", where);
    user.accountData = objectMember(o, "accountData", where);
    user.accountDataPos = positionsFrom(objectMember(o, "accountDataPos", where), where + ".accountDataPos");
    user.presence = textMember(o, "presence", where);
    user.statusMsg = textMember(o, "statusMsg", where);
    user.lastActiveMs = integerMember(o, "lastActiveMs", where);
    user.presencePos = integerMember(o, "presencePos", where);
    user.whitelist = textsFrom(arrayMember(o, "whitelist", where), where + ".whitelist");
    user.folders = objectMember(o, "folders", where);
    // Filters may be of any JSON type, so their values are copied without a type check, unlike the
    // members above.
    for (const auto& filter : objectMember(o, "filters", where))
        user.filters[std::string(filter.key())] = filter.value();
    return user;
}

// Event indices are written as signed integers, the form integerOf() reads back first. The room
// holds only indices, so its dump means something only beside the event list it was taken with.
object dumpRoom(const Room& room) {
    array timeline;
    for (const std::size_t index : room.timeline)
        timeline.emplace_back(static_cast<std::int64_t>(index));
    object state;
    for (const auto& [key, index] : room.state)
        state[key] = static_cast<std::int64_t>(index);
    object accountDataPos;
    for (const auto& [user, byType] : room.accountDataPos)
        accountDataPos[user] = positions(byType);
    object accountData;
    for (const auto& [user, content] : room.accountData)
        accountData[user] = content;
    object receipts;
    // A receipt becomes a two-item array of event id and timestamp, in that order; restoreRoom()
    // reads the items by position.
    for (const auto& [user, receipt] : room.receipts)
        receipts[user] = array{value(receipt.first), value(receipt.second)};
    object threadAllowed;
    for (const auto& [eventId, allowed] : room.threadAllowed)
        threadAllowed[eventId] = allowed;
    return object{{"id", room.id},
                  {"timeline", std::move(timeline)},
                  {"state", std::move(state)},
                  {"accountDataPos", std::move(accountDataPos)},
                  {"accountData", std::move(accountData)},
                  {"receipts", std::move(receipts)},
                  {"receiptPos", positions(room.receiptPos)},
                  {"typingUntilMs", positions(room.typingUntilMs)},
                  {"typingPos", room.typingPos},
                  {"visibility", room.visibility},
                  {"threadAllowed", std::move(threadAllowed)},
                  {"lastPos", room.lastPos},
                  {"deleted", room.deleted}};
}

// eventCount must be the size of the complete event list, because timeline and state are checked
// against it. Only the range is checked, not whether the event at an index belongs to this room.
Room restoreRoom(const object& o, std::size_t eventCount, const std::string& where) {
    Room room;
    room.id = textMember(o, "id", where);
    for (const value& index : arrayMember(o, "timeline", where))
        room.timeline.push_back(indexOf(index, eventCount, where + ".timeline"));
    for (const auto& entry : objectMember(o, "state", where))
        room.state[std::string(entry.key())] = indexOf(entry.value(), eventCount, where + ".state");
    for (const auto& entry : objectMember(o, "accountDataPos", where)) {
        if (!entry.value().is_object())
            refuse(where + ".accountDataPos");
        room.accountDataPos[std::string(entry.key())] =
            positionsFrom(entry.value().get_object(), where + ".accountDataPos");
    }
    for (const auto& entry : objectMember(o, "accountData", where)) {
        if (!entry.value().is_object())
            refuse(where + ".accountData");
        room.accountData[std::string(entry.key())] = entry.value().get_object();
    }
    for (const auto& entry : objectMember(o, "receipts", where)) {
        // if_array() gives null for another type, and the size test comes after the null test and
        // before the items are read, since indexing a shorter array would run past its end.
        const array* pair = entry.value().if_array();
        if (!pair || pair->size() != 2)
            refuse(where + ".receipts");
        room.receipts[std::string(entry.key())] = {textOf((*pair)[0], where + ".receipts"),
                                                   integerOf((*pair)[1], where + ".receipts")};
    }
    room.receiptPos = positionsFrom(objectMember(o, "receiptPos", where), where + ".receiptPos");
    room.typingUntilMs = positionsFrom(objectMember(o, "typingUntilMs", where), where + ".typingUntilMs");
    room.typingPos = integerMember(o, "typingPos", where);
    room.visibility = textMember(o, "visibility", where);
    for (const auto& entry : objectMember(o, "threadAllowed", where)) {
        if (!entry.value().is_bool())
            refuse(where + ".threadAllowed");
        room.threadAllowed[std::string(entry.key())] = entry.value().get_bool();
    }
    room.lastPos = integerMember(o, "lastPos", where);
    room.deleted = flagMember(o, "deleted", where);
    return room;
}

// The two optional members are written as null when unset, so their keys are present in each
// dumped event. An empty previous content stays distinct from none: it is written as an empty
// object, not as null.
object dumpEvent(const StoredEvent& stored) {
    return object{{"event", stored.event},
                  {"pos", stored.pos},
                  {"txnId", stored.txnId},
                  {"prevContent", stored.prevContent ? value(*stored.prevContent) : value(nullptr)},
                  {"redactedBy",
                   stored.redactedBy ? value(static_cast<std::int64_t>(*stored.redactedBy)) : value(nullptr)},
                  {"outlier", stored.outlier}};
}

// eventCount is the length of the list being read, not the number of events restored so far,
// because an event can name a later one: in a list of 10, event 3 may have been redacted by event
// 7.
StoredEvent restoreEvent(const object& o, std::size_t eventCount, const std::string& where) {
    StoredEvent stored;
    stored.event = objectMember(o, "event", where);
    // World::restore() reads event_id as a string without testing it again, so this check has to
    // stay ahead of that use. The other fields inside the event are not checked here.
    if (!stored.event.if_contains("event_id") || !stored.event.at("event_id").is_string())
        refuse(where + ".event.event_id");
    stored.pos = integerMember(o, "pos", where);
    stored.txnId = textMember(o, "txnId", where);
    if (const value& prev = member(o, "prevContent", where); !prev.is_null()) {
        if (!prev.is_object())
            refuse(where + ".prevContent");
        stored.prevContent = prev.get_object();
    }
    if (const value& by = member(o, "redactedBy", where); !by.is_null())
        stored.redactedBy = indexOf(by, eventCount, where + ".redactedBy");
    stored.outlier = flagMember(o, "outlier", where);
    return stored;
}

} // namespace kept
} // namespace

// Leaves out eventIndex_, which restore() rebuilds from the event ids, as well as the clock and
// the listeners, which are functions and have no JSON form. The result is a full copy, media
// included, and later changes to the world do not reach it.
object World::dump() const {
    using namespace kept;
    object users;
    for (const auto& [id, user] : users_)
        users[id] = dumpUser(user);
    object loginToUser;
    for (const auto& [login, id] : loginToUser_)
        loginToUser[login] = id;
    object rooms;
    for (const auto& [id, room] : rooms_)
        rooms[id] = dumpRoom(room);
    array events;
    // The order of this array is what gives the indices in rooms, relations and redactedBy their
    // meaning, so events must be written without skipping or sorting any.
    for (const StoredEvent& stored : events_)
        events.emplace_back(dumpEvent(stored));
    object relations;
    for (const auto& [related, indices] : relations_) {
        array list;
        for (const std::size_t index : indices)
            list.emplace_back(static_cast<std::int64_t>(index));
        relations[related] = std::move(list);
    }
    object aliases;
    for (const auto& [alias, roomId] : aliases_)
        aliases[alias] = roomId;
    object links;
    // The link's id is carried by the key alone, and restore() fills it in from there.
    for (const auto& [id, link] : links_)
        links[id] = object{{"roomId", link.roomId},
                           {"creator", link.creator},
                           {"expiresMs", link.expiresMs ? value(*link.expiresMs) : value(nullptr)}};
    object media;
    // Media can hold any bytes, while a JSON string has to be valid UTF-8, so they travel as
    // Base64. The bytes FF D8 FF, for example, become "/9j/"; the text is about a third longer
    // than the data.
    for (const auto& [id, item] : media_)
        media[id] = object{{"bytes", QByteArray::fromStdString(item.bytes).toBase64().toStdString()},
                           {"contentType", item.contentType},
                           {"fileName", item.fileName}};
    return object{{"serverName", serverName_},
                  {"config", config_},
                  {"userProfiles", userProfiles_},
                  {"serviceChannelId", serviceChannelId_},
                  {"assistantId", assistantId_},
                  {"users", std::move(users)},
                  {"loginToUser", std::move(loginToUser)},
                  {"rooms", std::move(rooms)},
                  {"events", std::move(events)},
                  {"relations", std::move(relations)},
                  {"aliases", std::move(aliases)},
                  {"links", std::move(links)},
                  {"media", std::move(media)},
                  {"leakWords", texts(leakWords_)},
                  {"position", pos_},
                  {"serial", serial_}};
}

// Safe to call with unchecked input in the sense that a refusal throws while only the local world
// has been touched. A new World member that should survive needs three places: dump(), a read into
// the local world, and the move at the end.
void World::restore(const object& dumped) {
    using namespace kept;
    const std::string at = "world";
    World next;
    next.serverName_ = textMember(dumped, "serverName", at);
    next.config_ = objectMember(dumped, "config", at);
    next.userProfiles_ = objectMember(dumped, "userProfiles", at);
    next.serviceChannelId_ = textMember(dumped, "serviceChannelId", at);
    next.assistantId_ = textMember(dumped, "assistantId", at);

    const array& events = arrayMember(dumped, "events", at);
    // Each pass either appends exactly one event or throws, so i is also the event's index in the
    // restored list.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string where = at + ".events[" + std::to_string(i) + "]";
        if (!events[i].is_object())
            refuse(where);
        StoredEvent stored = restoreEvent(events[i].get_object(), events.size(), where);
        const std::string eventId(stored.event.at("event_id").get_string());
        // emplace() does not overwrite, so a repeated id comes back as false and is refused;
        // otherwise one id would stand for two events and the index could find only one of them.
        if (!next.eventIndex_.emplace(eventId, i).second)
            refuse(where + " (a second " + eventId + ")");
        next.events_.push_back(std::move(stored));
    }
    for (const auto& entry : objectMember(dumped, "users", at)) {
        const std::string where = at + ".users." + std::string(entry.key());
        if (!entry.value().is_object())
            refuse(where);
        User user = restoreUser(entry.value().get_object(), where);
        // Users and rooms carry their id both as key and as member. The two must agree, or a
        // lookup by key would yield an object that calls itself something else.
        if (user.id != entry.key())
            refuse(where + ".id");
        next.users_[user.id] = std::move(user);
    }
    // Has to follow the users, since each login must lead to one that has already been restored.
    for (const auto& entry : objectMember(dumped, "loginToUser", at)) {
        const std::string userId = textOf(entry.value(), at + ".loginToUser");
        if (!next.users_.count(userId))
            refuse(at + ".loginToUser." + std::string(entry.key()));
        next.loginToUser_[std::string(entry.key())] = userId;
    }
    for (const auto& entry : objectMember(dumped, "rooms", at)) {
        const std::string where = at + ".rooms." + std::string(entry.key());
        if (!entry.value().is_object())
            refuse(where);
        // The event list is complete by now, so its size is the right bound for the room's
        // indices.
        Room room = restoreRoom(entry.value().get_object(), next.events_.size(), where);
        if (room.id != entry.key())
            refuse(where + ".id");
        next.rooms_[room.id] = std::move(room);
    }
    for (const auto& entry : objectMember(dumped, "relations", at)) {
        const value& list = entry.value();
        if (!list.is_array())
            refuse(at + ".relations");
        // The entry is made before the list is read, so a related id with an empty list comes back
        // as an empty entry rather than vanishing.
        std::vector<std::size_t>& indices = next.relations_[std::string(entry.key())];
        for (const value& index : list.get_array())
            indices.push_back(indexOf(index, next.events_.size(), at + ".relations"));
    }
    for (const auto& entry : objectMember(dumped, "aliases", at))
        next.aliases_[std::string(entry.key())] = textOf(entry.value(), at + ".aliases");
    for (const auto& entry : objectMember(dumped, "links", at)) {
        const std::string where = at + ".links." + std::string(entry.key());
        if (!entry.value().is_object())
            refuse(where);
        const object& o = entry.value().get_object();
        InviteLink link;
        link.id = std::string(entry.key());
        link.roomId = textMember(o, "roomId", where);
        link.creator = textMember(o, "creator", where);
        // Null means that no expiry was set and leaves the optional empty; a link without the key
        // at all is refused.
        if (const value& expires = member(o, "expiresMs", where); !expires.is_null())
            link.expiresMs = integerOf(expires, where + ".expiresMs");
        next.links_[link.id] = std::move(link);
    }
    for (const auto& entry : objectMember(dumped, "media", at)) {
        const std::string where = at + ".media." + std::string(entry.key());
        if (!entry.value().is_object())
            refuse(where);
        const object& o = entry.value().get_object();
        const std::string encoded = textMember(o, "bytes", where);
        // By default Qt skips characters that are not Base64 and decodes the rest, which would
        // quietly give altered media. With this option decoding stops with an error, which the
        // test below turns into a refusal.
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(encoded),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            refuse(where + ".bytes");
        Media item;
        item.bytes = decoded.decoded.toStdString();
        item.contentType = textMember(o, "contentType", where);
        item.fileName = textMember(o, "fileName", where);
        next.media_[std::string(entry.key())] = std::move(item);
    }
    next.leakWords_ = textsFrom(arrayMember(dumped, "leakWords", at), at + ".leakWords");
    next.pos_ = integerMember(dumped, "position", at);
    next.serial_ = integerMember(dumped, "serial", at);
    // The last check. All refusals come before the moves that follow, so a caller never sees part
    // of one world mixed with part of another.
    if (next.pos_ < 0 || next.serial_ < 0)
        refuse(at + ".position");

    // The clock and the waiting syncs stay this world's own.
    serverName_ = std::move(next.serverName_);
    config_ = std::move(next.config_);
    userProfiles_ = std::move(next.userProfiles_);
    serviceChannelId_ = std::move(next.serviceChannelId_);
    assistantId_ = std::move(next.assistantId_);
    // The old users, rooms and events are destroyed by these moves, so pointers and references to
    // them taken before a restore must not be used after it.
    users_ = std::move(next.users_);
    loginToUser_ = std::move(next.loginToUser_);
    rooms_ = std::move(next.rooms_);
    events_ = std::move(next.events_);
    // Moved together with the events, because its values are positions in exactly that list.
    eventIndex_ = std::move(next.eventIndex_);
    relations_ = std::move(next.relations_);
    aliases_ = std::move(next.aliases_);
    links_ = std::move(next.links_);
    media_ = std::move(next.media_);
    leakWords_ = std::move(next.leakWords_);
    // The counter returns with the positions stored in events, rooms and users, keeping them on
    // one scale. The listeners are not called here, so a restore by itself wakes no waiting sync.
    pos_ = next.pos_;
    serial_ = next.serial_;
}

} // namespace teststand::homeserver
