// The homeserver's standard room routes (/_matrix/client/{v3,r0}, relations under v1): createRoom,
// send, state, single events, history (messages, context), members, redact, membership (invite,
// kick, join, leave), read markers, receipts, typing, relations, search, aliases, the public room
// directory. Power levels are enforced by the world: a refused change answers 403 M_FORBIDDEN; a send
// holding a data-leak word answers 400 {"errcode": "DLP-E0004"}.
#include "endpoint_module.h"
#include "filters.h"
#include "homeserver.h"
#include "stand.h"

#include <boost/json/parse.hpp>

#include <algorithm>
#include <cctype>

namespace teststand {

namespace {

using namespace homeserver;

// History is readable for anyone who has a membership in the room.
Room& readableRoom(Call& call, const std::string& roomId) {
    Room& room = call.world.room(roomId);
    // Tests only that some membership exists, not which one; search is stricter and asks for
    // "join".
    if (!call.world.membership(room, call.userId))
        throw MatrixError(403, "M_FORBIDDEN", call.userId + " is not in the room");
    return room;
}

// Reads a query item that holds JSON text. An absent or empty item gives nullopt, which callers
// treat as no filter; broken JSON, or valid JSON such as [1] that is not an object, answers 400.
// The error_code overload of parse reports bad input without throwing, so the answer can be a
// MatrixError.
std::optional<value> jsonQuery(const Call& call, std::string_view name) {
    const std::optional<std::string> text = call.request.queryItem(name);
    if (!text || text->empty())
        return std::nullopt;
    boost::system::error_code error;
    value parsed = boost::json::parse(*text, error);
    if (error || !parsed.is_object())
        throw MatrixError(400, "M_INVALID_PARAM", std::string(name) + " is not a JSON object");
    return parsed;
}

// Turns a paging token into a stream position: "t42" and "s42" both give 42. A token that is
// empty, shorter than two characters or led by another letter gives the fallback, while one such
// as "tx", with no number after the letter, answers 400.
std::int64_t tokenPos(const std::string& token, std::int64_t fallback) {
    if (token.size() < 2 || (token[0] != 't' && token[0] != 's'))
        return fallback;
    try {
        return std::stoll(token.substr(1));
    } catch (const std::exception&) {
        throw MatrixError(400, "M_INVALID_PARAM", "unknown token " + token);
    }
}

// Member events of the senders, for lazily loaded members.
array memberState(Call& call, const Room& room, const std::set<std::string>& senders) {
    array state;
    // The set holds each sender once, so a member event is not repeated however many events that
    // user sent. Senders without a member event in the room state are passed over.
    for (const std::string& sender : senders) {
        if (const StoredEvent* member = call.world.stateEvent(room, "m.room.member", sender))
            state.push_back(call.world.clientEvent(*member, call.userId));
    }
    return state;
}

// Pages through the room timeline by position. Backwards the token is exclusive (pos < from),
// forwards it is inclusive (pos >= from), and the "end" token is built to fit. With events at 1 to
// 5 and limit 2, going back from the newest gives 5 and 4 with end "t4", and the next page starts
// at 3; going forward gives 1 and 2 with end "t3", and the next page starts at 3 too.
Reply messages(Call& call) {
    Room& room = readableRoom(call, call.param("roomId"));
    const std::string dir = call.request.queryItem("dir").value_or("b");
    if (dir != "b" && dir != "f")
        throw MatrixError(400, "M_INVALID_PARAM", "dir must be b or f");
    const std::int64_t limit =
        std::clamp<std::int64_t>(queryInteger(call.request, "limit").value_or(10), 0, 1000);
    const std::optional<value> filter = jsonQuery(call, "filter");
    // Points into the local optional, so filter has to outlive each use of filterPtr. A null
    // pointer stands for no filter.
    const value* filterPtr = filter ? &*filter : nullptr;
    const std::string from = call.request.queryItem("from").value_or("");
    // Without a usable token, going back starts one past the current position, because the strict
    // < test would otherwise drop an event at that very position. Going forward starts at 0.
    const std::int64_t fromPos = tokenPos(from, dir == "b" ? call.world.position() + 1 : 0);
    array chunk;
    std::set<std::string> senders;
    std::int64_t lastPos = fromPos;
    bool more = false;
    // Returns false to stop the walk. The filter is tested before the limit, so events that do not
    // match neither fill the page nor count as a further page. Only a matching event found after
    // the page is full sets more; if exactly limit events match, no "end" is sent and the client
    // knows it has reached the edge.
    const auto take = [&](std::size_t index) {
        const StoredEvent& stored = call.world.events()[index];
        if (!filters::matches(filterPtr, stored.event))
            return true;
        if (static_cast<std::int64_t>(chunk.size()) >= limit) {
            more = true;
            return false;
        }
        chunk.push_back(call.world.clientEvent(stored, call.userId));
        senders.insert(text(stored.event, "sender"));
        lastPos = stored.pos;
        return true;
    };
    if (dir == "b") {
        for (auto it = room.timeline.rbegin(); it != room.timeline.rend(); ++it) {
            if (call.world.events()[*it].pos < fromPos && !take(*it))
                break;
        }
    } else {
        for (const std::size_t index : room.timeline) {
            if (call.world.events()[index].pos >= fromPos && !take(index))
                break;
        }
    }
    // A token the client sent is echoed as it came; only a missing one is replaced by the computed
    // start position.
    object reply{{"start", from.empty() ? "t" + std::to_string(fromPos) : from}, {"chunk", std::move(chunk)}};
    // Backwards, the last position taken is itself the exclusive bound for the next page.
    // Forwards, the bound is inclusive, so one is added to keep the last event from being sent
    // twice.
    if (more)
        reply["end"] = "t" + std::to_string(dir == "b" ? lastPos : lastPos + 1);
    if (filters::flag(filterPtr, "lazy_load_members"))
        reply["state"] = memberState(call, room, senders);
    return ok(reply);
}

// Returns one event with its neighbours on both sides, plus tokens that messages can carry on
// from. With events at 10 to 16, target 13 and limit 4, before holds 12 and 11, after holds 14 and
// 15, start is "t11" and end is "t16". Paging back from "t11" then begins at 10 and paging forward
// from "t16" begins at 16.
Reply context(Call& call) {
    Room& room = readableRoom(call, call.param("roomId"));
    const StoredEvent* target = call.world.findEvent(call.param("eventId"));
    // The event lookup takes no room, so this comparison is what keeps a member of one room from
    // reading another room's event through this path. Both cases give the same answer.
    if (!target || text(target->event, "room_id") != room.id)
        throw MatrixError(404, "M_NOT_FOUND", "unknown event");
    const std::int64_t limit =
        std::clamp<std::int64_t>(queryInteger(call.request, "limit").value_or(10), 0, 1000);
    const std::optional<value> filter = jsonQuery(call, "filter");
    const value* filterPtr = filter ? &*filter : nullptr;
    // Finds the target's slot in the timeline by comparing addresses, not ids. This works only
    // while findEvent returns a pointer into the same storage that events() exposes.
    const auto position = std::find_if(room.timeline.begin(), room.timeline.end(),
                                       [&](std::size_t i) { return &call.world.events()[i] == target; });
    // An odd limit gives the extra event to the later side: 5 splits into 2 before and 3 after.
    const std::int64_t beforeLimit = limit / 2;
    const std::int64_t afterLimit = limit - beforeLimit;
    array before;
    array after;
    std::set<std::string> senders{text(target->event, "sender")};
    // Starting values for a side that yields no neighbours: the exclusive start is the target
    // itself and the inclusive end is one past it, so paging from either token does not repeat the
    // target.
    std::int64_t startPos = target->pos;
    std::int64_t endPos = target->pos + 1;
    // A reverse iterator made from position refers to the element before it, so this walk begins
    // just ahead of the target and runs towards older events. That makes events_before newest
    // first, while events_after is oldest first.
    for (auto it = std::make_reverse_iterator(position); it != room.timeline.rend(); ++it) {
        const StoredEvent& stored = call.world.events()[*it];
        // The filter applies to neighbours only; the target is returned whether it matches or not.
        // Skipped events do not use up the limit.
        if (!filters::matches(filterPtr, stored.event))
            continue;
        if (static_cast<std::int64_t>(before.size()) >= beforeLimit)
            break;
        before.push_back(call.world.clientEvent(stored, call.userId));
        senders.insert(text(stored.event, "sender"));
        startPos = stored.pos;
    }
    for (auto it = std::next(position); it != room.timeline.end(); ++it) {
        const StoredEvent& stored = call.world.events()[*it];
        if (!filters::matches(filterPtr, stored.event))
            continue;
        if (static_cast<std::int64_t>(after.size()) >= afterLimit)
            break;
        after.push_back(call.world.clientEvent(stored, call.userId));
        senders.insert(text(stored.event, "sender"));
        endPos = stored.pos + 1;
    }
    object reply{{"event", call.world.clientEvent(*target, call.userId)},
                 {"events_before", std::move(before)},
                 {"events_after", std::move(after)},
                 {"start", "t" + std::to_string(startPos)},
                 {"end", "t" + std::to_string(endPos)}};
    // Here "state" is present in every successful answer, empty unless lazy loading is asked for,
    // whereas messages leaves the key out.
    reply["state"] =
        filters::flag(filterPtr, "lazy_load_members") ? memberState(call, room, senders) : array();
    return ok(reply);
}

// Lists the events whose m.relates_to names the given event. The whole timeline is filtered first
// and the page is cut afterwards, so an "r" token is an index into the filtered, ordered list and
// fits only a request with the same filters and direction.
Reply relations(Call& call) {
    Room& room = readableRoom(call, call.param("roomId"));
    const std::string eventId = call.param("eventId");
    const std::string relType = call.param("relType");
    const std::string eventType = call.param("eventType");
    const std::string dir = call.request.queryItem("dir").value_or("b");
    // The lower bound is 1, not 0 as in messages, so a page that has events left to give moves its
    // token forward.
    const std::int64_t limit =
        std::clamp<std::int64_t>(queryInteger(call.request, "limit").value_or(50), 1, 100000);
    std::vector<const StoredEvent*> related;
    for (const std::size_t index : room.timeline) {
        const StoredEvent& stored = call.world.events()[index];
        // A redacted event no longer counts as a relation, whatever its content still holds.
        if (stored.redactedBy)
            continue;
        const object* content = objectAt(stored.event, "content");
        const object* rel = content ? objectAt(*content, "m.relates_to") : nullptr;
        if (!rel || text(*rel, "event_id") != eventId)
            continue;
        // The three relations routes share this handler; an empty relType or eventType, as on the
        // shorter paths, places no restriction on the result.
        if (!relType.empty() && text(*rel, "rel_type") != relType)
            continue;
        if (!eventType.empty() && text(stored.event, "type") != eventType)
            continue;
        related.push_back(&stored);
    }
    // The timeline is walked in its own order, so the default direction has to be reversed before
    // the offset is applied.
    if (dir == "b")
        std::reverse(related.begin(), related.end());
    const std::string from = call.request.queryItem("from").value_or("");
    std::size_t offset = 0;
    if (!from.empty()) {
        if (from[0] != 'r')
            throw MatrixError(400, "M_INVALID_PARAM", "unknown token " + from);
        offset = static_cast<std::size_t>(std::stoll(from.substr(1)));
    }
    array chunk;
    std::size_t i = offset;
    // An offset beyond the list skips the loop and gives an empty chunk without next_batch. With 7
    // related events and limit 3, the first page takes indexes 0 to 2 and answers "r3", the second
    // takes 3 to 5 and answers "r6", and the third takes index 6 and has no next_batch.
    for (; i < related.size() && static_cast<std::int64_t>(chunk.size()) < limit; ++i)
        chunk.push_back(call.world.clientEvent(*related[i], call.userId));
    object reply{{"chunk", std::move(chunk)}};
    if (i < related.size())
        reply["next_batch"] = "r" + std::to_string(i);
    // The previous page starts limit entries earlier and stops at 0. The comparison comes first
    // because the subtraction is unsigned and would wrap: offset 6 with limit 3 gives "r3", offset
    // 2 gives "r0".
    if (offset > 0)
        reply["prev_batch"] =
            "r" + std::to_string(offset > static_cast<std::size_t>(limit) ? offset - limit : 0);
    return ok(reply);
}

Reply search(Call& call) {
    const object body = call.body();
    const object* categories = objectAt(body, "search_categories");
    if (!categories)
        throw MatrixError(400, "M_BAD_JSON", "search_categories is missing");
    const object* roomEvents = objectAt(*categories, "room_events");
    if (!roomEvents)
        return ok(object{{"search_categories", object()}});
    // The term and each message body go through the same folding, so the two are compared in one
    // form.
    const std::string term = folded(requiredText(*roomEvents, "search_term"));
    // This filter is checked at two levels, first against the room as a whole and then against
    // each event. The result limit is also read from inside it, not from room_events.
    const value* filter = roomEvents->if_contains("filter");
    const std::int64_t limit =
        filter && filter->is_object() ? integerAt(filter->get_object(), "limit").value_or(10) : 10;
    const object* context = objectAt(*roomEvents, "event_context");
    std::vector<const StoredEvent*> hits;
    for (const auto& [roomId, room] : call.world.rooms()) {
        // Search covers only rooms the caller is joined to at present, which is narrower than the
        // check in readableRoom.
        if (room.deleted || call.world.membership(room, call.userId) != "join" ||
            !filters::roomAllowed(filter, roomId))
            continue;
        for (const std::size_t index : room.timeline) {
            const StoredEvent& stored = call.world.events()[index];
            // An event with a state_key is a state event; leaving those out means that only the
            // "body" of ordinary messages is searched.
            if (stored.redactedBy || stored.event.contains("state_key") ||
                !filters::matches(filter, stored.event))
                continue;
            const object* content = objectAt(stored.event, "content");
            const std::string bodyText = content ? folded(text(*content, "body")) : std::string();
            // Finding an empty string succeeds in any text, so without the first test an empty
            // term would return every message.
            if (!term.empty() && bodyText.find(term) != std::string::npos)
                hits.push_back(&stored);
        }
    }
    // Hits were gathered room by room, so they are ordered by position here to run newest first
    // across rooms. This must precede the limit below, or the page would depend on the order of
    // the rooms.
    std::sort(hits.begin(), hits.end(),
              [](const StoredEvent* a, const StoredEvent* b) { return a->pos > b->pos; });
    array results;
    for (const StoredEvent* hit : hits) {
        if (static_cast<std::int64_t>(results.size()) >= limit)
            break;
        object result{{"rank", 1.0}, {"result", call.world.clientEvent(*hit, call.userId)}};
        if (context) {
            result["context"] =
                object{{"events_before", array()}, {"events_after", array()}, {"profile_info", object()}};
        }
        results.push_back(std::move(result));
    }
    // count is the number of all hits, not of the results returned: 25 hits with limit 10 give 10
    // results and a count of 25. The highlight is the whole folded term, not its separate words.
    object reply{{"results", std::move(results)},
                 {"count", static_cast<std::int64_t>(hits.size())},
                 {"highlights", term.empty() ? array() : array{value(term)}}};
    return ok(object{{"search_categories", object{{"room_events", std::move(reply)}}}});
}

// Builds a room's directory entry from its current state. publicRooms uses it twice: to get the
// text a search term is matched against, and to fill the page. Optional fields appear only when
// their state event exists, so a missing name stays distinct from an empty one.
object publicEntry(World& world, const Room& room) {
    object entry{{"room_id", room.id}, {"world_readable", true}, {"guest_can_join", false}};
    std::int64_t joined = 0;
    // Members are counted from the room state on each call, so there is no stored counter to keep
    // in step with joins and leaves.
    for (const auto& [key, index] : room.state) {
        const StoredEvent& stored = world.events()[index];
        if (text(stored.event, "type") == "m.room.member" &&
            text(stored.event.at("content").as_object(), "membership") == "join")
            ++joined;
    }
    entry["num_joined_members"] = joined;
    if (const StoredEvent* name = world.stateEvent(room, "m.room.name", ""))
        entry["name"] = text(name->event.at("content").as_object(), "name");
    if (const StoredEvent* topic = world.stateEvent(room, "m.room.topic", ""))
        entry["topic"] = text(topic->event.at("content").as_object(), "topic");
    if (const StoredEvent* avatar = world.stateEvent(room, "m.room.avatar", "")) {
        const std::string url = text(avatar->event.at("content").as_object(), "url");
        // Unlike name and topic, an empty avatar url is left out altogether.
        if (!url.empty())
            entry["avatar_url"] = url;
    }
    if (const StoredEvent* alias = world.stateEvent(room, "m.room.canonical_alias", ""))
        entry["canonical_alias"] = text(alias->event.at("content").as_object(), "alias");
    if (const StoredEvent* rules = world.stateEvent(room, "m.room.join_rules", ""))
        entry["join_rule"] = text(rules->event.at("content").as_object(), "join_rule");
    // Replaces the false set at the start, but only "can_join" turns it to true; any other value
    // leaves guests out.
    if (const StoredEvent* guests = world.stateEvent(room, "m.room.guest_access", ""))
        entry["guest_can_join"] = text(guests->event.at("content").as_object(), "guest_access") == "can_join";
    return entry;
}

// Backs both the GET and the POST form of the room directory. An empty since means the first page
// and an empty term means no search. The "p" token is an index into the rooms that passed the
// filter, so it fits only a request with the same term.
Reply publicRooms(Call& call, std::int64_t limit, const std::string& since, const std::string& term) {
    std::vector<const Room*> listed;
    for (const auto& [roomId, room] : call.world.rooms()) {
        if (room.deleted || room.visibility != "public")
            continue;
        if (!term.empty()) {
            const object entry = publicEntry(call.world, room);
            // The spaces keep the end of one field from running into the start of the next, so a
            // word cannot match across two fields by accident.
            const std::string haystack = folded(text(entry, "name") + " " + text(entry, "topic") + " " +
                                                text(entry, "canonical_alias"));
            if (haystack.find(folded(term)) == std::string::npos)
                continue;
        }
        listed.push_back(&room);
    }
    std::size_t offset = 0;
    if (!since.empty()) {
        if (since[0] != 'p')
            throw MatrixError(400, "M_INVALID_PARAM", "unknown token " + since);
        offset = static_cast<std::size_t>(std::stoll(since.substr(1)));
    }
    array chunk;
    std::size_t i = offset;
    for (; i < listed.size() && static_cast<std::int64_t>(chunk.size()) < limit; ++i)
        chunk.push_back(publicEntry(call.world, *listed[i]));
    // The total is taken after the search but before paging. For 250 listed rooms and limit 100,
    // each page reports 250, and the tokens run "p100", "p200" and then none.
    object reply{{"chunk", std::move(chunk)},
                 {"total_room_count_estimate", static_cast<std::int64_t>(listed.size())}};
    if (i < listed.size())
        reply["next_batch"] = "p" + std::to_string(i);
    if (offset > 0)
        reply["prev_batch"] =
            "p" + std::to_string(offset > static_cast<std::size_t>(limit) ? offset - limit : 0);
    return ok(reply);
}

Reply state(Call& call) {
    Room& room = readableRoom(call, call.param("roomId"));
    const StoredEvent* stored = call.world.stateEvent(room, call.param("eventType"), call.param("stateKey"));
    if (!stored)
        throw MatrixError(404, "M_NOT_FOUND", "Event not found.");
    // Answers only the event's content, not the whole event. On the route without {stateKey} the
    // lookup is for the empty key, under which events such as m.room.name are held.
    return ok(stored->event.at("content"));
}

// Shared by the routes with and without {stateKey}. The body becomes the event content as it
// stands, and no membership or power check is made here, as that is left to sendState.
Reply setState(Call& call) {
    const object body = call.body();
    return ok(
        object{{"event_id", call.world.sendState(call.userId, call.param("roomId"), call.param("eventType"),
                                                 call.param("stateKey"), body)}});
}

void registerRoutes(Stand& stand) {
    Homeserver& server = Homeserver::of(stand);
    clientRoute(server, "POST", "/createRoom", [](Call& call) {
        object body = call.body();
        // Removed before the body reaches createRoom, so a client's own x_room_id is not passed
        // on. This is why body is not const here.
        body.erase("x_room_id");
        // The list is checked before the room is created, so a bad entry leaves no half-made room
        // behind. An absent or empty list passes.
        if (const value* invite = body.if_contains("invite")) {
            if (!invite->is_array() || std::any_of(invite->get_array().begin(), invite->get_array().end(),
                                                   [](const value& v) { return !v.is_string(); }))
                throw MatrixError(400, "M_BAD_JSON", "invite must be a list of user ids");
        }
        return ok(object{{"room_id", call.world.createRoom(call.userId, body)}});
    });
    clientRoute(server, "PUT", "/rooms/{roomId}/send/{eventType}/{txnId}", [](Call& call) {
        const object body = call.body();
        return ok(object{{"event_id", call.world.send(call.userId, call.param("roomId"),
                                                      call.param("eventType"), body, call.param("txnId"))}});
    });
    clientRoute(server, "PUT", "/rooms/{roomId}/state/{eventType}/{stateKey}", &setState);
    clientRoute(server, "PUT", "/rooms/{roomId}/state/{eventType}", &setState);
    clientRoute(server, "GET", "/rooms/{roomId}/state/{eventType}/{stateKey}", &state);
    clientRoute(server, "GET", "/rooms/{roomId}/state/{eventType}", &state);
    clientRoute(server, "GET", "/rooms/{roomId}/state", [](Call& call) {
        Room& room = readableRoom(call, call.param("roomId"));
        array events;
        for (const auto& [key, index] : room.state)
            events.push_back(call.world.clientEvent(call.world.events()[index], call.userId));
        return ok(events);
    });
    clientRoute(server, "GET", "/rooms/{roomId}/event/{eventId}", [](Call& call) {
        Room& room = readableRoom(call, call.param("roomId"));
        const StoredEvent* stored = call.world.findEvent(call.param("eventId"));
        // As in context, the room comparison stops an event of another room from being read
        // through a room the caller may see.
        if (!stored || text(stored->event, "room_id") != room.id)
            throw MatrixError(404, "M_NOT_FOUND", "Event not found.");
        return ok(call.world.clientEvent(*stored, call.userId));
    });
    clientRoute(server, "GET", "/rooms/{roomId}/messages", &messages);
    clientRoute(server, "GET", "/rooms/{roomId}/context/{eventId}", &context);
    clientRoute(server, "GET", "/rooms/{roomId}/members", [](Call& call) {
        Room& room = readableRoom(call, call.param("roomId"));
        const std::optional<std::string> only = call.request.queryItem("membership");
        array chunk;
        for (const auto& [key, index] : room.state) {
            const StoredEvent& stored = call.world.events()[index];
            if (text(stored.event, "type") != "m.room.member")
                continue;
            // Without the membership query item each member event is returned, including those of
            // users who left; with it, the value must match exactly.
            if (only && text(stored.event.at("content").as_object(), "membership") != *only)
                continue;
            chunk.push_back(call.world.clientEvent(stored, call.userId));
        }
        return ok(object{{"chunk", std::move(chunk)}});
    });
    clientRoute(server, "GET", "/rooms/{roomId}/joined_members", [](Call& call) {
        Room& room = readableRoom(call, call.param("roomId"));
        object joined;
        for (const auto& [key, index] : room.state) {
            const StoredEvent& stored = call.world.events()[index];
            // Read before the type is checked, so each state event in the room, not just member
            // events, must have an object as its content: at() and as_object() throw otherwise.
            const object& content = stored.event.at("content").as_object();
            if (text(stored.event, "type") != "m.room.member" || text(content, "membership") != "join")
                continue;
            object member;
            if (!text(content, "displayname").empty())
                member["display_name"] = text(content, "displayname");
            if (!text(content, "avatar_url").empty())
                member["avatar_url"] = text(content, "avatar_url");
            // Keyed by state_key, which for a member event is the user the membership belongs to.
            // The sender may be someone else, for example after a forced change.
            joined[text(stored.event, "state_key")] = std::move(member);
        }
        return ok(object{{"joined", std::move(joined)}});
    });
    clientRoute(server, "PUT", "/rooms/{roomId}/redact/{eventId}/{txnId}", [](Call& call) {
        object body = call.body();
        // A reason of the wrong type is refused here, before anything is redacted; a missing
        // reason is allowed.
        if (const value* reason = body.if_contains("reason"); reason && !reason->is_string())
            throw MatrixError(400, "M_BAD_JSON", "reason must be a string");
        return ok(object{{"event_id", call.world.redact(call.userId, call.param("roomId"),
                                                        call.param("eventId"), body, call.param("txnId"))}});
    });
    clientRoute(server, "POST", "/rooms/{roomId}/invite", [](Call& call) {
        const object body = call.body();
        call.world.invite(call.userId, call.param("roomId"), requiredText(body, "user_id"));
        return ok(object());
    });
    clientRoute(server, "POST", "/rooms/{roomId}/kick", [](Call& call) {
        const object body = call.body();
        const value* reason = body.if_contains("reason");
        // Unlike redact, a reason that is not a string is dropped and the kick goes ahead without
        // one.
        call.world.kick(call.userId, call.param("roomId"), requiredText(body, "user_id"),
                        reason && reason->is_string() ? std::optional<std::string>(reason->get_string())
                                                      : std::nullopt);
        return ok(object());
    });
    // Used by both join routes. An id starting with '#' is an alias and is resolved first; the
    // answer carries the resolved room id, so the client learns which room it joined. The route
    // lambdas capture this handler by value because they outlive registerRoutes, where it is a
    // local.
    const auto joinHandler = [](Call& call, const std::string& idOrAlias) {
        std::string roomId = idOrAlias;
        if (!roomId.empty() && roomId.front() == '#') {
            const auto found = call.world.roomForAlias(roomId);
            if (!found)
                throw MatrixError(404, "M_NOT_FOUND", "unknown alias " + roomId);
            roomId = *found;
        }
        call.world.join(call.userId, roomId);
        return ok(object{{"room_id", roomId}});
    };
    clientRoute(server, "POST", "/rooms/{roomId}/join",
                [joinHandler](Call& call) { return joinHandler(call, call.param("roomId")); });
    clientRoute(server, "POST", "/join/{roomIdOrAlias}",
                [joinHandler](Call& call) { return joinHandler(call, call.param("roomIdOrAlias")); });
    clientRoute(server, "POST", "/rooms/{roomId}/leave", [](Call& call) {
        call.world.leave(call.userId, call.param("roomId"));
        return ok(object());
    });
    clientRoute(server, "POST", "/rooms/{roomId}/read_markers", [](Call& call) {
        const object body = call.body();
        const std::string roomId = call.param("roomId");
        // The two markers are independent: either may be missing, and one that is not a string is
        // ignored, so an empty object still answers 200.
        if (const value* fully = body.if_contains("m.fully_read"); fully && fully->is_string()) {
            // The returned room is not used; the lookup runs ahead of the write so that, if it
            // throws, no account data is stored.
            call.world.room(roomId);
            call.world.setRoomAccountData(call.userId, roomId, "m.fully_read", object{{"event_id", *fully}});
        }
        if (const value* read = body.if_contains("m.read"); read && read->is_string())
            call.world.setReceipt(call.userId, roomId, std::string(read->get_string()));
        return ok(object());
    });
    clientRoute(server, "POST", "/rooms/{roomId}/receipt/{receiptType}/{eventId}", [](Call& call) {
        call.world.setReceipt(call.userId, call.param("roomId"), call.param("eventId"));
        return ok(object());
    });
    clientRoute(server, "PUT", "/rooms/{roomId}/typing/{userId}", [](Call& call) {
        requireSelf(call, call.param("userId"));
        const object body = call.body();
        // An optional keeps a missing "typing" apart from false. False is a valid request to stop,
        // while a missing value answers 400.
        const std::optional<bool> typing = optionalFlag(body, "typing");
        if (!typing)
            throw MatrixError(400, "M_BAD_JSON", "\"typing\" is missing");
        // The timeout falls back to 30000, which the Matrix API counts in milliseconds, so 30
        // seconds.
        call.world.setTyping(call.userId, call.param("roomId"), *typing,
                             integerAt(body, "timeout").value_or(30000));
        return ok(object());
    });
    for (const char* suffix :
         {"/rooms/{roomId}/relations/{eventId}", "/rooms/{roomId}/relations/{eventId}/{relType}",
          "/rooms/{roomId}/relations/{eventId}/{relType}/{eventType}"}) {
        // Uses server.route with a full path, as these routes exist under v1 only, while
        // clientRoute adds the v3 and r0 prefixes.
        server.route("GET", std::string("/_matrix/client/v1") + suffix, &relations);
    }
    clientRoute(server, "POST", "/search", &search);
    clientRoute(server, "GET", "/publicRooms", [](Call& call) {
        return publicRooms(call, queryInteger(call.request, "limit").value_or(100),
                           call.request.queryItem("since").value_or(""), "");
    });
    clientRoute(server, "POST", "/publicRooms", [](Call& call) {
        const object body = call.body();
        const object* filter = objectAt(body, "filter");
        // The same default of 100 as the GET form, so both page alike. Here since and the search
        // term come from the body, and a missing filter becomes an empty term.
        return publicRooms(call, integerAt(body, "limit").value_or(100), text(body, "since"),
                           filter ? text(*filter, "generic_search_term") : "");
    });
    // Open to callers without a token, so the handler must not rely on call.userId. The same holds
    // for the GET on /directory/list/room below.
    clientRoute(
        server, "GET", "/directory/room/{roomAlias}",
        [](Call& call) {
            const auto roomId = call.world.roomForAlias(call.param("roomAlias"));
            if (!roomId)
                throw MatrixError(404, "M_NOT_FOUND", "Room alias not found.");
            return ok(object{{"room_id", *roomId}, {"servers", array{value(call.world.serverName())}}});
        },
        Homeserver::Access::Public);
    clientRoute(server, "PUT", "/directory/room/{roomAlias}", [](Call& call) {
        const object body = call.body();
        call.world.setAlias(call.param("roomAlias"), requiredText(body, "room_id"));
        return ok(object());
    });
    clientRoute(server, "DELETE", "/directory/room/{roomAlias}", [](Call& call) {
        if (!call.world.removeAlias(call.param("roomAlias")))
            throw MatrixError(404, "M_NOT_FOUND", "Room alias not found.");
        return ok(object());
    });
    clientRoute(
        server, "GET", "/directory/list/room/{roomId}",
        [](Call& call) {
            return ok(object{{"visibility", call.world.room(call.param("roomId")).visibility}});
        },
        Homeserver::Access::Public);
    clientRoute(server, "PUT", "/directory/list/room/{roomId}", [](Call& call) {
        const object body = call.body();
        const std::string visibility = requiredText(body, "visibility");
        // publicRooms lists a room only if its visibility equals "public" exactly, so other
        // spellings are refused here instead of silently hiding the room.
        if (visibility != "public" && visibility != "private")
            throw MatrixError(400, "M_INVALID_PARAM", "visibility must be public or private");
        // Has to be a reference: the assignment below changes the world's own room, and a copy
        // would lose it.
        Room& room = call.world.room(call.param("roomId"));
        // Visibility is written straight to the room and not sent as a state event, so the power
        // level is checked here by hand. A level of exactly 50 is enough.
        if (call.world.powerLevel(room, call.userId) < 50)
            throw MatrixError(403, "M_FORBIDDEN", "publishing needs power level 50");
        room.visibility = visibility;
        return ok(object());
    });
}

// Built during static initialisation; it passes on the function pointer, and the routes are added
// once registerRoutes is called with a Stand.
const EndpointModule module("homeserver_rooms", &registerRoutes);

} // namespace

} // namespace teststand
