/*
 * Turns Matrix call events into typed values and those values back into JSON. A timeline array
 * enters through matrixEventsToCallEvents, which hands each object to CallEvent::fromMatrixEvent;
 * that filters by type, then lets CallEventContent::fromJson read the content, and the nested
 * parts have a fromJson of their own. Shared key readers turn a wrong JSON type into
 * CallEventFormatError, which climbs through these levels and is caught per event at the top. The
 * functions work on their arguments alone and keep no state between events.
 */
#include "call_event.h"

#include "zanth_common/utils/json.h"

#include <boost/json/serialize.hpp>

#include <QTimeZone>

#include <algorithm>

namespace zanth::messenger::voip {

namespace {

namespace bj = boost::json;

// Marked noreturn so that the readers below can end on this call with no value to return.
[[noreturn]] void wrongType(std::string_view key) {
    throw CallEventFormatError("call event key \"" + std::string(key) + "\" has the wrong type");
}

// A key that is missing or null reads as none; any other type but text is a format error.
std::optional<QString> text(const bj::object& o, std::string_view key) {
    const bj::value* v = o.if_contains(key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_string())
        wrongType(key);
    return json::toQString(v->get_string());
}

// Missing or null reads as none, as it does for text. Only whole JSON numbers pass: 60000 is
// taken, while 60000.0 is a double to Boost.JSON and throws.
std::optional<std::int64_t> integer(const bj::object& o, std::string_view key) {
    const bj::value* v = o.if_contains(key);
    if (!v || v->is_null())
        return std::nullopt;
    if (v->is_int64())
        return v->get_int64();
    // Boost.JSON parses a number above INT64_MAX as unsigned. 9223372036854775808 therefore falls
    // through to the error instead of wrapping to a negative value.
    if (v->is_uint64() && v->get_uint64() <= std::uint64_t(INT64_MAX))
        return std::int64_t(v->get_uint64());
    wrongType(key);
}

// Missing and null both count as false, so the caller can't tell them from a written false. A
// number such as 1 is not taken as true but throws.
bool flag(const bj::object& o, std::string_view key) {
    const bj::value* v = o.if_contains(key);
    if (!v || v->is_null())
        return false;
    if (!v->is_bool())
        wrongType(key);
    return v->get_bool();
}

// Returns a reference into v, so v must outlive its use. A JSON null is not an object and throws
// as well.
const bj::object& objectOf(const bj::value& v, std::string_view what) {
    if (!v.is_object())
        wrongType(what);
    return v.get_object();
}

// A text that is none stays out of the written object.
void putText(bj::object& o, std::string_view key, const std::optional<QString>& value) {
    if (value)
        o[key] = json::fromQString(*value);
}

} // namespace

// An exact, case-sensitive match against the whole name; a shared prefix such as "m.call." is not
// enough.
bool isCallEventType(std::string_view type) {
    return std::find(kCallEventTypes.begin(), kCallEventTypes.end(), type) != kCallEventTypes.end();
}

SessionDescription SessionDescription::fromJson(const bj::value& json) {
    const bj::object& o = objectOf(json, "session description");
    return {text(o, "sdp"), text(o, "type")};
}

// Unlike putText, this writes a missing part as null, so both keys appear in the output. fromJson
// reads that null back as none.
bj::object SessionDescription::toJson() const {
    bj::object o;
    o["sdp"] = sdp ? bj::value(json::fromQString(*sdp)) : bj::value(nullptr);
    o["type"] = type ? bj::value(json::fromQString(*type)) : bj::value(nullptr);
    return o;
}

IceCandidate IceCandidate::fromJson(const bj::value& json) {
    const bj::object& o = objectOf(json, "candidate");
    return {text(o, "candidate"), text(o, "sdpMid"), integer(o, "sdpMLineIndex")};
}

bj::object IceCandidate::toJson() const {
    bj::object o;
    o["candidate"] = candidate ? bj::value(json::fromQString(*candidate)) : bj::value(nullptr);
    o["sdpMid"] = sdpMid ? bj::value(json::fromQString(*sdpMid)) : bj::value(nullptr);
    // The test is for presence, not for value: index 0 is written as 0, and only a missing index
    // becomes null.
    o["sdpMLineIndex"] = sdpMLineIndex ? bj::value(*sdpMLineIndex) : bj::value(nullptr);
    return o;
}

SDPStreamPurpose SDPStreamPurpose::fromJson(const bj::value& json) {
    const bj::object& o = objectOf(json, "stream purpose");
    return {text(o, "purpose").value_or(QString()), flag(o, "audio_muted"), flag(o, "video_muted")};
}

bj::object SDPStreamPurpose::toJson() const {
    return bj::object{{"purpose", json::fromQString(purpose)}, {"audio_muted", audioMuted},
                      {"video_muted", videoMuted}};
}

// The pointer leads into streams and holds only until that vector changes or ends. An unknown id
// gives null.
const SDPStreamPurpose* SDPStreamMetadata::find(const QString& streamId) const {
    for (const auto& [id, purpose] : streams) {
        if (id == streamId)
            return &purpose;
    }
    return nullptr;
}

SDPStreamMetadata SDPStreamMetadata::fromJson(const bj::value& json) {
    SDPStreamMetadata metadata;
    // One entry of the wrong shape throws for the whole map, and with it for the event that
    // carries it.
    for (const auto& entry : objectOf(json, kStreamMetadataKey))
        metadata.streams.emplace_back(json::toQString(entry.key()), SDPStreamPurpose::fromJson(entry.value()));
    return metadata;
}

bj::object SDPStreamMetadata::toJson() const {
    bj::object o;
    for (const auto& [id, purpose] : streams)
        o[json::fromQString(id)] = purpose.toJson();
    return o;
}

CallCapabilities CallCapabilities::fromJson(const bj::value& json) {
    const bj::object& o = objectOf(json, "capabilities");
    return {flag(o, "m.call.transferee"), flag(o, "m.call.dtmf")};
}

bj::object CallCapabilities::toJson() const {
    return bj::object{{"m.call.transferee", transferee}, {"m.call.dtmf", dtmf}};
}

AssertedIdentity AssertedIdentity::fromJson(const bj::value& json) {
    const bj::object& o = objectOf(json, "asserted_identity");
    // Used in place of text() so that a number or an object under one key gives none instead of an
    // exception: a bad display_name costs that name only. The identity itself must still be an
    // object.
    const auto lenient = [&o](std::string_view key) -> std::optional<QString> {
        const bj::value* v = o.if_contains(key);
        if (!v || !v->is_string())
            return std::nullopt;
        return json::toQString(v->get_string());
    };
    // Filled by position, so the order must follow the fields' declaration. All three have the
    // same type, and a swap would still compile.
    return {lenient("id"), lenient("display_name"), lenient("avatar_url")};
}

bj::object AssertedIdentity::toJson() const {
    bj::object o;
    putText(o, "display_name", displayName);
    putText(o, "id", id);
    putText(o, "avatar_url", avatarUrl);
    return o;
}

// The first key of a wrong type throws, so no half-read content reaches the caller. A missing
// call_id is no error and becomes an empty string.
CallEventContent CallEventContent::fromJson(const bj::object& o) {
    CallEventContent c;
    c.callId = text(o, "call_id").value_or(QString());
    c.callerName = text(o, "caller_name");
    c.callerId = text(o, "caller_id");
    c.roomId = text(o, "room_id");
    c.inviteeId = text(o, "invitee_id");
    c.partyId = text(o, "party_id");
    c.selectedPartyId = text(o, "selected_party_id");
    // Presence alone decides here: a key that holds null is passed on and objectOf refuses it,
    // whereas a null text reads as none. The other nested objects below behave the same way.
    if (const bj::value* v = o.if_contains("answer"))
        c.answer = SessionDescription::fromJson(*v);
    if (const bj::value* v = o.if_contains("offer"))
        c.offer = SessionDescription::fromJson(*v);
    if (const bj::value* v = o.if_contains("description"))
        c.description = SessionDescription::fromJson(*v);
    if (const bj::value* v = o.if_contains("candidates")) {
        if (!v->is_array())
            wrongType("candidates");
        // Built aside and moved in once each item has been read. An empty array gives a list that
        // is present but empty, which toJson writes as [] rather than leaving the key out.
        QList<IceCandidate> candidates;
        candidates.reserve(qsizetype(v->get_array().size()));
        for (const bj::value& item : v->get_array())
            candidates.append(IceCandidate::fromJson(item));
        c.candidates = std::move(candidates);
    }
    if (const bj::value* v = o.if_contains("asserted_identity"))
        c.assertedIdentity = AssertedIdentity::fromJson(*v);
    if (const bj::value* v = o.if_contains("capabilities"))
        c.capabilities = CallCapabilities::fromJson(*v);
    if (const bj::value* v = o.if_contains(kStreamMetadataKey))
        c.sdpStreamMetadata = SDPStreamMetadata::fromJson(*v);
    c.reason = text(o, "reason");
    c.lifetime = integer(o, "lifetime");
    c.version = text(o, "version");
    c.duration = integer(o, "duration");
    return c;
}

// call_id is written even when empty; the other keys appear only when their member holds a value.
// A lifetime or duration of 0 is a value and is written.
bj::object CallEventContent::toJson() const {
    bj::object o;
    o["call_id"] = json::fromQString(callId);
    putText(o, "caller_name", callerName);
    putText(o, "caller_id", callerId);
    putText(o, "room_id", roomId);
    putText(o, "invitee_id", inviteeId);
    putText(o, "party_id", partyId);
    putText(o, "selected_party_id", selectedPartyId);
    if (answer)
        o["answer"] = answer->toJson();
    if (offer)
        o["offer"] = offer->toJson();
    if (description)
        o["description"] = description->toJson();
    if (candidates) {
        bj::array list;
        for (const IceCandidate& candidate : *candidates)
            list.push_back(candidate.toJson());
        o["candidates"] = std::move(list);
    }
    if (assertedIdentity)
        o["asserted_identity"] = assertedIdentity->toJson();
    if (capabilities)
        o["capabilities"] = capabilities->toJson();
    if (sdpStreamMetadata)
        o[kStreamMetadataKey] = sdpStreamMetadata->toJson();
    putText(o, "reason", reason);
    if (lifetime)
        o["lifetime"] = *lifetime;
    putText(o, "version", version);
    if (duration)
        o["duration"] = *duration;
    return o;
}

std::optional<CallEvent> CallEvent::fromMatrixEvent(const bj::object& event) {
    // The type is settled before anything can throw, so an ordinary message gives none however odd
    // its other keys are.
    const bj::value* type = event.if_contains("type");
    if (!type || !type->is_string() || !isCallEventType(type->get_string()))
        return std::nullopt;
    const bj::value* content = event.if_contains("content");
    if (!content || !content->is_object())
        throw CallEventFormatError("call event without a content object");
    CallEvent out;
    out.content = CallEventContent::fromJson(content->get_object());
    out.type = json::toQString(type->get_string());
    const std::optional<std::int64_t> ts = integer(event, "origin_server_ts");
    // A missing timestamp becomes 0, which is 1970-01-01 00:00 UTC, and not an invalid date.
    out.originServerTs = QDateTime::fromMSecsSinceEpoch(ts.value_or(0), QTimeZone::utc());
    out.eventId = text(event, "event_id");
    out.senderId = text(event, "sender").value_or(QString());
    out.roomId = text(event, "room_id");
    // The event's own room_id wins and the content's is the fallback, which is why the content is
    // read first. With neither, the room stays none.
    if (!out.roomId)
        out.roomId = out.content.roomId;
    return out;
}

// The key names differ from those fromMatrixEvent reads, such as originServerTs against
// origin_server_ts, so this output is not meant as its input.
bj::object CallEvent::toJson() const {
    bj::object o;
    o["content"] = content.toJson();
    o["originServerTs"] = originServerTs.toMSecsSinceEpoch();
    o["type"] = json::fromQString(type);
    o["eventId"] = eventId ? bj::value(json::fromQString(*eventId)) : bj::value(nullptr);
    o["senderId"] = json::fromQString(senderId);
    o["roomId"] = roomId ? bj::value(json::fromQString(*roomId)) : bj::value(nullptr);
    return o;
}

QList<CallEvent> matrixEventsToCallEvents(const bj::array& events) {
    QList<CallEvent> out;
    for (const bj::value& item : events) {
        if (!item.is_object())
            continue;
        // The try sits inside the loop so that events before and after a refused one are kept.
        // Exceptions of other types still leave the function.
        try {
            if (std::optional<CallEvent> event = CallEvent::fromMatrixEvent(item.get_object()))
                out.append(std::move(*event));
        } catch (const CallEventFormatError&) {
            // One call event of the wrong shape (an older client's numeric "version") costs that
            // event only, never the sync that carries it.
        }
    }
    return out;
}

} // namespace zanth::messenger::voip
