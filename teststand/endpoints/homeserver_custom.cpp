// The homeserver's own endpoints beside the standard ones:
// - GET  /_matrix/client/api/v1/config: {"file_names_whitelist", "redaction_timeout", "max_upload_size"}
// - GET  /_matrix/client/api/v1/services/serviceChannel: {"users": [the service account]}
// - GET  /_matrix/client/v2/folders: the caller's folders, {name: {"folders", "is_channels",
//   "unmodifiable"}} in insertion order; PUT and DELETE /_matrix/client/api/v1/folders, POST and
//   DELETE /_matrix/client/api/v1/folders/rooms change them and answer the envelope
//   {"success", "errors"}; an unmodifiable or unknown folder gives success false
// - GET, PUT, DELETE /_matrix/client/api/v1/whitelist: {"users"}, {"users": [...]}, {"user_id"}
// - POST /_matrix/client/api/v1/rooms/{roomId}/delete: every member leaves; the envelope
// - POST /_matrix/client/v3/rooms/{roomId}/thread_status/{eventId} {"thread_allowed"}: the event,
//   whose unsigned "thread_allowed" then holds the flag
// - PUT  /_matrix/client/r0/rooms/send/{eventType}/{txnId}: the content (less "rooms") into every
//   room of "rooms" that takes it; {"event_ids"} of those that did
// - GET  /_matrix/client/r0/rooms/{roomId}/content/{visual|audio|link|voice}?from&limit: a JSON list
//   of the room's messages of that kind, newest first; photos sent as "extra" attachments are visual
// - POST /_matrix/client/v3/rooms/{roomId}/generate_link {"is_expirable", "expire_ts_millis"}: {"link_id"}
// - GET  /_matrix/client/v3/link/{linkId}: {"room_id", "room_name", "topic", "img_url",
//   "creator_id", "expire_ts_millis"}; POST joins the room, 403 once the link has expired
#include "endpoint_module.h"
#include "homeserver.h"
#include "stand.h"

#include <algorithm>
#include <cctype>

namespace teststand {

namespace {

using namespace homeserver;

// Success is derived from the errors and not passed in, so the two cannot disagree. The routes
// below work through their names one by one and collect a message for each refusal: with one new
// and one taken name the new folder is made, yet "success" is false with one error. Every message
// carries the same code.
Reply envelope(const std::vector<std::string>& errors) {
    array list;
    for (const std::string& message : errors)
        list.push_back(object{{"code", "MSG-E0001"}, {"message", message}});
    return ok(object{{"success", errors.empty()}, {"errors", std::move(list)}});
}

// Reads a list strictly, where the control routes skip odd entries: one item that is not a string
// refuses the whole list. A null pointer, which is what if_contains gives for a missing member, is
// refused too, while an empty list is fine. The text in what only names the member in the message.
std::vector<std::string> textList(const value* v, const std::string& what) {
    if (!v || !v->is_array())
        throw MatrixError(400, "M_BAD_JSON", what + " must be a list of strings");
    std::vector<std::string> out;
    for (const value& item : v->get_array()) {
        if (!item.is_string())
            throw MatrixError(400, "M_BAD_JSON", what + " must be a list of strings");
        out.emplace_back(item.get_string());
    }
    return out;
}

array toArray(const std::vector<std::string>& items) {
    array out;
    for (const std::string& item : items)
        out.push_back(value(item));
    return out;
}

// A folder counts as locked only with a literal true. Without the flag, or with one of another
// type, it may be changed and deleted.
bool unmodifiable(const object& folder) {
    const value* flag = folder.if_contains("unmodifiable");
    return flag && flag->is_bool() && flag->get_bool();
}

// A copy without one key, the others in their order.
object without(const object& in, std::string_view key) {
    // Built anew because erase on a Boost.JSON object may move the last member into the gap:
    // taking A out of A, B, C could leave C, B. Folders are shown in insertion order, so that
    // would reorder them for the client.
    object out;
    for (const auto& member : in) {
        if (member.key() != key)
            out[member.key()] = member.value();
    }
    return out;
}

// Photos sent with a caption or none travel as attachments under "extra", whatever the message's
// own "msgtype" ("m.text" as a rule): the client reads such a message as an album unless an
// attachment is a voice message.
bool holdsPhotos(const object& content) {
    const value* extra = content.if_contains("extra");
    if (!extra || !extra->is_array() || extra->get_array().empty())
        return false;
    // A found photo does not end the loop, since a later voice message still overrules it: image
    // then audio gives false, image then video gives true. An attachment that is not an object
    // also rules the album out, and a list without any image ends as false.
    bool photo = false;
    for (const value& item : extra->get_array()) {
        if (!item.is_object())
            return false;
        const std::string type = text(item.get_object(), "msgtype");
        if (type == "m.audio")
            return false;
        photo = photo || type == "m.image";
    }
    return photo;
}

// Decides whether a stored event belongs to one kind of room content. State events, other types
// and redacted messages are sorted out before the kind is looked at, so an unknown kind throws
// only once a live message with content gets this far. Kinds may overlap: a photo whose body holds
// a web address is both "visual" and "link".
bool isKind(const StoredEvent& stored, const std::string& kind) {
    if (text(stored.event, "type") != "m.room.message" || stored.redactedBy)
        return false;
    const object* content = objectAt(stored.event, "content");
    if (!content)
        return false;
    const std::string msgtype = text(*content, "msgtype");
    if (kind == "visual")
        return msgtype == "m.image" || msgtype == "m.multiphotos" || msgtype == "m.video" || holdsPhotos(*content);
    // The names cross over: "audio" means music files, while the type "m.audio" marks voice
    // messages and is asked for as "voice".
    if (kind == "audio")
        return msgtype == "m.music";
    if (kind == "voice")
        return msgtype == "m.audio";
    if (kind == "link") {
        std::string body = text(*content, "body");
        std::transform(body.begin(), body.end(), body.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return body.find("http://") != std::string::npos || body.find("https://") != std::string::npos;
    }
    throw MatrixError(400, "M_INVALID_PARAM", "unknown content kind " + kind);
}

// Registers with the homeserver and not with the stand, so these handlers get a Call that carries
// the world and the caller's id. There is no wrapper like control() here: a MatrixError leaves the
// handler with its own status.
void registerRoutes(Stand& stand) {
    Homeserver& server = Homeserver::of(stand);
    server.route("GET", "/_matrix/client/api/v1/config", [](Call& call) { return ok(call.world.config()); });
    server.route("GET", "/_matrix/client/api/v1/services/serviceChannel", [](Call& call) {
        // The account is listed unless the setting is a literal false; a missing setting or one of
        // another type keeps it listed. When hidden, "users" is an empty list and not absent.
        const value* listed = call.world.config().if_contains("serviceChannelListed");
        if (listed && listed->is_bool() && !listed->get_bool())
            return ok(object{{"users", array()}});
        return ok(object{{"users", array{value(call.world.serviceChannelId())}}});
    });

    // findUser is dereferenced without a check here and in the folder and white list routes below,
    // so the caller must be a known user before a handler runs.
    server.route("GET", "/_matrix/client/v2/folders",
                 [](Call& call) { return ok(call.world.findUser(call.userId)->folders); });
    server.route("PUT", "/_matrix/client/api/v1/folders", [](Call& call) {
        const object body = call.body();
        const std::vector<std::string> names = textList(body.if_contains("folders"), "folders");
        const object* append = objectAt(body, "rooms_to_append");
        // A reference to the caller's own folders: each change below takes effect at once and is
        // not undone if a later name makes the request fail.
        object& folders = call.world.findUser(call.userId)->folders;
        std::vector<std::string> errors;
        for (const std::string& name : names) {
            // An empty name gets the same message as a taken one. As the folders grow during the
            // loop, a name given twice clashes with itself: ["A", "A"] makes A and reports one
            // error.
            if (name.empty() || folders.contains(name)) {
                errors.push_back("Папка \"" + name + "\" уже существует");
                continue;
            }
            const value* rooms = append ? append->if_contains(name) : nullptr;
            // Within a folder the member "folders" holds the ids of its rooms. The right side is
            // evaluated before folders[name] adds the entry, so a room list that textList refuses
            // leaves no half-made folder behind.
            folders[name] = object{{"folders", rooms ? toArray(textList(rooms, "rooms_to_append")) : array()},
                                   {"is_channels", false},
                                   {"unmodifiable", false}};
        }
        return envelope(errors);
    });
    server.route("DELETE", "/_matrix/client/api/v1/folders", [](Call& call) {
        const object body = call.body();
        object& folders = call.world.findUser(call.userId)->folders;
        std::vector<std::string> errors;
        for (const std::string& name : textList(body.if_contains("folders"), "folders")) {
            const object* folder = objectAt(folders, name);
            if (!folder || unmodifiable(*folder)) {
                errors.push_back("Папку \"" + name + "\" нельзя удалить");
                continue;
            }
            // The copy is complete before it is assigned over the original. The folder pointer
            // refers into the old object and must not be used after this line.
            folders = without(folders, name);
        }
        return envelope(errors);
    });
    server.route("POST", "/_matrix/client/api/v1/folders/rooms", [](Call& call) {
        const object body = call.body();
        object& folders = call.world.findUser(call.userId)->folders;
        std::vector<std::string> errors;
        // The body maps each folder's name to its edit, taken in the body's order. Every edit sees
        // the result of those before it: after {"A": {"new_name": "B"}} a second entry must call
        // that folder "B".
        for (const auto& change : body) {
            const std::string name(change.key());
            const object* folder = objectAt(folders, name);
            if (!folder || unmodifiable(*folder) || !change.value().is_object()) {
                errors.push_back("Папку \"" + name + "\" нельзя изменить");
                continue;
            }
            const object& edit = change.value().get_object();
            // Work goes on in a copy so that an edit is applied whole or not at all. If the new
            // name turns out to be taken, the rooms added just above are dropped with it and the
            // folder stays as it was.
            object updated = *folder;
            if (const value* rooms = edit.if_contains("rooms")) {
                array& list = updated["folders"].as_array();
                for (const std::string& roomId : textList(rooms, "rooms")) {
                    // A room already in the folder is skipped, so sending the same edit twice adds
                    // nothing and keeps the order of the list.
                    if (std::find(list.begin(), list.end(), value(roomId)) == list.end())
                        list.push_back(value(roomId));
                }
            }
            const value* newName = edit.if_contains("new_name");
            // An edit without a usable name, be it missing, empty or not a string, means the
            // folder keeps its name and only its rooms change.
            const std::string target = newName && newName->is_string() && !newName->get_string().empty()
                                           ? std::string(newName->get_string())
                                           : name;
            // The first half lets a folder keep its own name; without it every edit of rooms alone
            // would clash with the folder itself.
            if (target != name && folders.contains(target)) {
                errors.push_back("Папка \"" + target + "\" уже существует");
                continue;
            }
            // A renamed folder keeps its place.
            object renamed;
            // A key of a Boost.JSON object cannot be changed in place, so the object is rebuilt
            // member by member: renaming B to D in A, B, C gives A, D, C. The same path serves
            // edits that leave the name alone, where target equals name.
            for (const auto& member : folders) {
                if (member.key() == name)
                    renamed[target] = updated;
                else
                    renamed[member.key()] = member.value();
            }
            // From here on the folder pointer found above is no longer valid; the next round looks
            // its folder up again.
            folders = std::move(renamed);
        }
        return envelope(errors);
    });
    server.route("DELETE", "/_matrix/client/api/v1/folders/rooms", [](Call& call) {
        const object body = call.body();
        object& folders = call.world.findUser(call.userId)->folders;
        std::vector<std::string> errors;
        for (const auto& change : body) {
            const std::string name(change.key());
            // Changeable access, as this route edits the folder where it stands. Only the room
            // list inside it is replaced, so neither the folders' order nor this pointer is
            // disturbed.
            value* folder = folders.if_contains(name);
            if (!folder || !folder->is_object() || unmodifiable(folder->get_object())) {
                errors.push_back("Папку \"" + name + "\" нельзя изменить");
                continue;
            }
            // The value under each name is the list of rooms to take out. The folder's name is
            // passed as the label, so a refusal says which entry was malformed.
            const std::vector<std::string> removed = textList(&change.value(), name);
            array kept;
            // Rooms that stay keep their order. An id that is not in the folder is simply not met
            // and gives no error.
            for (const value& roomId : folder->as_object()["folders"].as_array()) {
                if (std::find(removed.begin(), removed.end(), std::string(roomId.as_string())) ==
                    removed.end())
                    kept.push_back(roomId);
            }
            folder->as_object()["folders"] = std::move(kept);
        }
        return envelope(errors);
    });

    server.route("GET", "/_matrix/client/api/v1/whitelist", [](Call& call) {
        return ok(object{{"users", toArray(call.world.findUser(call.userId)->whitelist)}});
    });
    // Adds to the white list and does not replace it: with [a, b] stored, sending [b, c] gives [a,
    // b, c], and an empty list changes nothing. The ids are stored as given, without a lookup of
    // the users.
    server.route("PUT", "/_matrix/client/api/v1/whitelist", [](Call& call) {
        const object body = call.body();
        std::vector<std::string>& list = call.world.findUser(call.userId)->whitelist;
        for (const std::string& userId : textList(body.if_contains("users"), "users")) {
            if (std::find(list.begin(), list.end(), userId) == list.end())
                list.push_back(userId);
        }
        return ok(object());
    });
    server.route("DELETE", "/_matrix/client/api/v1/whitelist", [](Call& call) {
        const object body = call.body();
        const std::string userId = requiredText(body, "user_id");
        std::vector<std::string>& list = call.world.findUser(call.userId)->whitelist;
        // remove moves the ids that stay to the front and erase cuts off the rest. An id that is
        // not listed leaves the list as it is and still answers success.
        list.erase(std::remove(list.begin(), list.end(), userId), list.end());
        return ok(object());
    });

    server.route("POST", "/_matrix/client/api/v1/rooms/{roomId}/delete", [](Call& call) {
        // This route reports a refusal inside the envelope, so the client reads "success": false
        // with the error's text. The error's own status and errcode do not reach it.
        try {
            call.world.deleteRoom(call.userId, call.param("roomId"));
        } catch (const MatrixError& error) {
            return envelope({error.what()});
        }
        return envelope({});
    });
    server.route("POST", "/_matrix/client/v3/rooms/{roomId}/thread_status/{eventId}", [](Call& call) {
        const object body = call.body();
        const std::optional<bool> allowed = optionalFlag(body, "thread_allowed");
        // The flag has no default: without it the request is refused before the event is touched.
        if (!allowed)
            throw MatrixError(400, "M_MISSING_PARAM", "\"thread_allowed\" is missing");
        // The change comes before the event is rendered, so that the answer already shows the new
        // flag.
        call.world.setThreadAllowed(call.userId, call.param("roomId"), call.param("eventId"), *allowed);
        return ok(call.world.clientEvent(*call.world.findEvent(call.param("eventId")), call.userId));
    });
    server.route("PUT", "/_matrix/client/r0/rooms/send/{eventType}/{txnId}", [](Call& call) {
        object content = call.body();
        const std::vector<std::string> rooms = textList(content.if_contains("rooms"), "rooms");
        // The rooms are read first and then cut out, as the list is an instruction to the server
        // and must not end up in the messages themselves.
        content = without(content, "rooms");
        array ids;
        for (const std::string& roomId : rooms) {
            try {
                // Each room gets its own event from the same content and the same transaction id.
                ids.push_back(value(call.world.send(call.userId, roomId, call.param("eventType"), content,
                                                    call.param("txnId"))));
            } catch (const MatrixError& error) {
                // The leak refusal concerns the content, which is the same for every room, so it
                // fails the whole request where other refusals concern one room. Messages already
                // sent to earlier rooms of the list are not taken back.
                if (error.errcode() == "DLP-E0004")
                    throw;
                // A room that does not take the message is left out of the answer.
            }
        }
        // May be shorter than the list of rooms: if the second of three refuses, two ids come
        // back, and their positions no longer match those of the rooms.
        return ok(object{{"event_ids", std::move(ids)}});
    });
    server.route("GET", "/_matrix/client/r0/rooms/{roomId}/content/{kind}", [](Call& call) {
        Room& room = call.world.room(call.param("roomId"));
        if (!call.world.membership(room, call.userId))
            throw MatrixError(403, "M_FORBIDDEN", call.userId + " is not in the room");
        // Paging is forgiving: a negative start reads as 0, and the limit is forced into 0 to
        // 1000, so 5000 becomes 1000 and a missing one 30.
        const std::int64_t from = std::max<std::int64_t>(0, queryInteger(call.request, "from").value_or(0));
        const std::int64_t limit =
            std::clamp<std::int64_t>(queryInteger(call.request, "limit").value_or(30), 0, 1000);
        const std::string kind = call.param("kind");
        array list;
        std::int64_t skipped = 0;
        // The timeline runs from old to new, so it is walked backwards. With photos p1 to p6,
        // from=2 and limit=3, p6 and p5 are skipped, p4, p3 and p2 are listed, and p1 ends the
        // loop.
        for (auto it = room.timeline.rbegin(); it != room.timeline.rend(); ++it) {
            const StoredEvent& stored = call.world.events()[*it];
            if (!isKind(stored, kind))
                continue;
            // Counts only events of the wanted kind, so "from" is an offset into the filtered list
            // and not into the timeline.
            if (skipped++ < from)
                continue;
            // Tested before adding, so a limit of 0 gives an empty list.
            if (static_cast<std::int64_t>(list.size()) >= limit)
                break;
            list.push_back(call.world.clientEvent(stored, call.userId));
        }
        // isKind refuses an unknown kind only when it meets a live message. This check gives the
        // same error for a room that has none, which would otherwise answer with an empty list.
        if (kind != "visual" && kind != "audio" && kind != "voice" && kind != "link")
            throw MatrixError(400, "M_INVALID_PARAM", "unknown content kind " + kind);
        return ok(list);
    });
    server.route("POST", "/_matrix/client/v3/rooms/{roomId}/generate_link", [](Call& call) {
        const object body = call.body();
        const std::optional<bool> expirable = optionalFlag(body, "is_expirable");
        if (!expirable)
            throw MatrixError(400, "M_MISSING_PARAM", "\"is_expirable\" is missing");
        std::optional<std::int64_t> expires;
        // The time is read only for a link that expires, and is then required. Otherwise it is
        // ignored even if sent, and the empty value marks a link without an end.
        if (*expirable) {
            expires = integerAt(body, "expire_ts_millis");
            if (!expires)
                throw MatrixError(400, "M_MISSING_PARAM", "\"expire_ts_millis\" must be a whole number");
        }
        return ok(object{{"link_id", call.world.generateLink(call.userId, call.param("roomId"), expires)}});
    });
    server.route("GET", "/_matrix/client/v3/link/{linkId}", [](Call& call) {
        const InviteLink* link = call.world.findLink(call.param("linkId"));
        if (!link)
            throw MatrixError(404, "M_NOT_FOUND", "unknown link");
        Room& room = call.world.room(link->roomId);
        // The room's name starts as an empty text so that "room_name" is always present. "topic",
        // "img_url" and "expire_ts_millis" are added only when there is something to show, so
        // clients must expect them to be absent.
        object reply{{"room_id", room.id}, {"room_name", ""}, {"creator_id", link->creator}};
        if (const StoredEvent* name = call.world.stateEvent(room, "m.room.name", ""))
            reply["room_name"] = text(name->event.at("content").as_object(), "name");
        if (const StoredEvent* topic = call.world.stateEvent(room, "m.room.topic", ""))
            reply["topic"] = text(topic->event.at("content").as_object(), "topic");
        if (const StoredEvent* avatar = call.world.stateEvent(room, "m.room.avatar", ""))
            reply["img_url"] = text(avatar->event.at("content").as_object(), "url");
        // The expiry is reported but not enforced here: the details of an expired link can still
        // be read, and the refusal belongs to the join below.
        if (link->expiresMs)
            reply["expire_ts_millis"] = *link->expiresMs;
        return ok(reply);
    });
    server.route("POST", "/_matrix/client/v3/link/{linkId}", [](Call& call) {
        // The link is not looked up first; joinByLink does the whole work, and its answer goes out
        // as the room's id.
        return ok(object{{"room_id", call.world.joinByLink(call.userId, call.param("linkId"))}});
    });
}

// Like its counterpart in the control routes, this object exists for what its constructor does at
// program start; removing it as unused would drop all the routes above.
const EndpointModule module("homeserver_custom", &registerRoutes);

} // namespace

} // namespace teststand
