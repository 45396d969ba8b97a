/*
 * Turns Matrix and cached JSON records into events and answers what an event is: its kind, texts,
 * relations, edits, redaction and reactions. The factories fill an EventInit, and the constructor
 * taking it builds the Data block, where a bundled edit already replaces the content. Copies of an
 * Event share that block, so a changing method clones it and returns a new Event; setStreamOrder
 * instead rebinds the event it is called on. Kind and relation getters read the JSON again at each
 * call. Room, current user and redaction timeout come from messengerRoot() at call time, so
 * answers such as isDeleted() can change while the data does not.
 */
#include "event.h"
#include "zanth_common/utils/json_parse.h"

#include <QDateTime>

#include <atomic>

#include "event_views.h"
#include "messenger_log.h"
#include "messenger_root.h"
#include "transaction_id.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/text_utils.h"
#include "zanth_messenger/utils/interned_text.h"
#include "zanth_messenger/utils/matrix_json.h"
#include "zanth_messenger/utils/reactions_helpers.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zanth::messenger {

namespace {

const QString kDeletedText = QStringLiteral("Сообщение удалено");

// A value's text form as the Matrix layout readers take it; none for absent or null.
std::optional<QString> textFormOrNone(const boost::json::object& json, boost::json::string_view key) {
    const auto* v = json.if_contains(key);
    if (!v || v->is_null())
        return std::nullopt;
    return json::textForm(*v);
}

// An absent or null value is the four letters "null", as the text form of a missing value.
QString textFormOrNull(const boost::json::object& json, boost::json::string_view key) {
    const auto* v = json.if_contains(key);
    return v ? json::textForm(*v) : QStringLiteral("null");
}

std::int64_t nowMs() {
    return clock::now().toMSecsSinceEpoch();
}

// Bound on either side of the epoch: 8'640'000'000'000'000 ms divided by 86'400'000 ms a day is
// 100 million days. The limit itself is still accepted. recordTime throws beyond it, while
// replacedDateTime gives none.
constexpr std::int64_t kTimeLimitMs = 8'640'000'000'000'000;

// Throws instead of clamping, so a record with an impossible time yields no event at all and the
// caller of the factory has to handle the ReadError.
std::int64_t checkedTime(std::int64_t ms) {
    if (ms > kTimeLimitMs || ms < -kTimeLimitMs)
        throw json::ReadError("\"origin_server_ts\" is out of the range of dates");
    return ms;
}

// The record's time: its text form parsed as whole milliseconds.
std::int64_t recordTime(const boost::json::object& json) {
    // Only a missing key falls back to the current time. A null that is present goes on to the
    // text path, where "null" does not parse, and the record is refused.
    const auto* v = json.if_contains("origin_server_ts");
    if (!v)
        return nowMs();
    if (const auto whole = mj::integer(v))
        return checkedTime(*whole);
    bool ok = false;
    // Text that is not wholly a number, such as 12ab, leaves ok false, so the record is refused
    // rather than dated wrongly.
    const qint64 parsed = json::textForm(*v).toLongLong(&ok);
    if (!ok)
        throw json::ReadError("\"origin_server_ts\" is not a whole number");
    return checkedTime(parsed);
}

// A value of another kind (text, list, null) counts as absent, so the callers' value_or() gives an
// empty content for it.
std::optional<boost::json::object> objectCopy(const boost::json::object& json, boost::json::string_view key) {
    if (const auto* o = mj::object(json, key))
        return *o;
    return std::nullopt;
}

// The same, taken out of a record that is not needed afterwards.
std::optional<boost::json::object> objectCopy(boost::json::object& json, boost::json::string_view key) {
    // Overload resolution picks this version when the record is not const. The key stays in the
    // record with a moved-from object, so each such key may be read only once; matrixEventOf keeps
    // to that.
    auto* v = json.if_contains(key);
    if (v && v->is_object())
        return std::move(v->get_object());
    return std::nullopt;
}

// Json is a const object (its parts copied) or one the caller gives up (its parts moved).
template <typename Json>
Event matrixEventOf(Json& json, const std::optional<QString>& roomId, EventStatus status) {
    EventInit init;
    init.type = mj::string(json, "type").value_or(QString());
    init.senderId = mj::string(json, "sender").value_or(QString());
    init.stateKey = mj::string(json, "state_key");
    init.eventId = mj::string(json, "event_id").value_or(QString());
    init.originServerTsMs = recordTime(json);
    init.redacts = mj::string(json, "redacts");
    // The caller's room wins over the record's own "room_id", because events inside a sync
    // response are grouped by room and do not repeat it.
    init.roomId = roomId ? roomId : mj::string(json, "room_id");
    init.content = objectCopy(json, "content").value_or(boost::json::object());
    init.unsignedData = objectCopy(json, "unsigned");
    // An "age" alone is the server's count at the reply's sending, stale from then on and read by
    // nothing: an event keeps no object for it (most events of a sync carry nothing else there).
    if (init.unsignedData && init.unsignedData->size() == 1 && init.unsignedData->contains("age"))
        init.unsignedData.reset();
    init.prevContent = objectCopy(json, "prev_content");
    init.status = status;
    // Reading this after the reset above loses nothing: the object dropped there held "age" and no
    // other key, so it had no "is_fake".
    init.isFake = init.unsignedData && mj::boolean(*init.unsignedData, "is_fake").value_or(false);
    return Event(std::move(init));
}

// No reactions: one list every such event shares. The lists of groups are never changed in place
// (a change makes the event anew with a list of its own), so sharing is safe, and it saves an
// allocation of each of the hundreds of thousands of events a big sync brings.
std::shared_ptr<ReactionGroups> noReactions() {
    static const auto none = std::make_shared<ReactionGroups>();
    return none;
}

// Never gives a null pointer, which lets reactions(), copyWith() and operator== dereference
// Data::reactions without a check. Any new code that sets that field has to keep this.
std::shared_ptr<ReactionGroups> reactionsOf(ReactionGroups groups) {
    return groups.isEmpty() ? noReactions() : std::make_shared<ReactionGroups>(std::move(groups));
}

} // namespace

// Default-constructed events all point at this one block, so they cost no allocation and d is
// never null for them. The static keeps a reference of its own, so a holder never appears to be
// the sole owner and setStreamOrder clones instead of writing here.
std::shared_ptr<const Event::Data> Event::emptyData() {
    static const auto empty = [] {
        auto data = std::make_shared<Data>();
        data->reactions = noReactions();
        return std::shared_ptr<const Data>(std::move(data));
    }();
    return empty;
}

namespace {

// The content an edited message shows: the newest replacement the server bundled with it, when
// it is the same sender's message of the same type and carries its new content. The message's
// own relation (the reply it answers) stays; the replacement's is not the message's.
std::optional<boost::json::object> editedContent(const QString& type, const QString& senderId,
                                                 const boost::json::object& content,
                                                 const boost::json::object* unsignedData) {
    // Once an event is redacted its bundled replacement must not bring text back, so the presence
    // of "redacted_because" ends the search.
    if (!unsignedData || unsignedData->contains("redacted_because"))
        return std::nullopt;
    const auto* replacement = mj::object(mj::object(*unsignedData, "m.relations"), "m.replace");
    if (!replacement || replacement->contains("state_key"))
        return std::nullopt;
    // A replacement without a sender or type compares unequal to any string, even an empty one,
    // and is refused. Without the sender check one user's event could rewrite another's message.
    if (mj::string(*replacement, "sender") != senderId || mj::string(*replacement, "type") != type)
        return std::nullopt;
    const auto* newContent = mj::object(mj::object(*replacement, "content"), "m.new_content");
    if (!newContent)
        return std::nullopt;
    // With own content {"body":"a","m.relates_to":R} and new content {"body":"b","m.relates_to":X}
    // the result is {"body":"b","m.relates_to":R}. R survives, so the function can run again on
    // content that was already edited, as withReplacement does.
    boost::json::object shown = *newContent;
    shown.erase("m.relates_to");
    if (const auto* own = content.if_contains("m.relates_to"))
        shown["m.relates_to"] = *own;
    return shown;
}

} // namespace

// One empty value with static lifetime, so a reference to it can be handed out without dangling.
const std::optional<QString>& Event::Data::noText() {
    static const std::optional<QString> none;
    return none;
}

const std::optional<boost::json::object>& Event::Data::noObject() {
    static const std::optional<boost::json::object> none;
    return none;
}

// Copy on write for the rarely used fields. Copying a Data copies only the pointer to its Extra,
// so the count becomes 2 and the first setter called on the copy clones the Extra here, leaving
// the original event unchanged. The const_cast is valid because every Extra is created non-const
// by make_shared.
Event::Extra& Event::Data::ownExtra() {
    if (!extra || extra.use_count() > 1)
        extra = extra ? std::make_shared<Extra>(*extra) : std::make_shared<Extra>();
    return const_cast<Extra&>(*extra);
}

// Setting none where none is held does nothing, so an event without any of the optional fields
// never allocates an Extra. Clearing a held value still goes through ownExtra(), which protects
// other holders. The three setters below follow the same pattern.
void Event::Data::setStateKey(std::optional<QString> value) {
    if (value || (extra && extra->stateKey))
        ownExtra().stateKey = std::move(value);
}

void Event::Data::setRedacts(std::optional<QString> value) {
    if (value || (extra && extra->redacts))
        ownExtra().redacts = std::move(value);
}

void Event::Data::setUnsignedData(std::optional<boost::json::object> value) {
    if (value || (extra && extra->unsignedData))
        ownExtra().unsignedData = std::move(value);
}

void Event::Data::setPrevContent(std::optional<boost::json::object> value) {
    if (value || (extra && extra->prevContent))
        ownExtra().prevContent = std::move(value);
}

Event::Event() : d(emptyData()) {}

// The order of steps matters: the unsigned data has to be in place before the edit, the reactions
// and the previous content are derived from it, and d is set last, when the block is complete.
Event::Event(EventInit init) {
    auto data = std::make_shared<Data>();
    // Types, senders, state keys (mostly user ids) and rooms repeat across thousands of events.
    data->type = internedText(init.type);
    data->eventId = std::move(init.eventId);
    data->senderId = internedText(init.senderId);
    if (init.stateKey)
        data->setStateKey(internedText(*init.stateKey));
    if (init.roomId)
        data->roomId = internedText(*init.roomId);
    data->setRedacts(std::move(init.redacts));
    data->originServerTsMs = init.originServerTsMs;
    data->content = std::move(init.content);
    data->setUnsignedData(std::move(init.unsignedData));
    // init.unsignedData has been moved from by now, so the unsigned object is read back from data.
    // init.type and init.senderId were only passed for interning and are still usable.
    if (auto edited = editedContent(init.type, init.senderId, data->content,
                                    data->unsignedData() ? &*data->unsignedData() : nullptr))
        data->content = std::move(*edited);
    data->isFake = init.isFake;
    data->status = init.status;
    data->eventClass = init.eventClass;
    const boost::json::object* unsignedObject = data->unsignedData() ? &*data->unsignedData() : nullptr;
    // A list given by the caller wins even when it is empty; then the unsigned data is not parsed
    // for reactions at all. attachments() passes an empty list for that reason.
    data->reactions = reactionsOf(init.reactions ? std::move(*init.reactions) : parseUnsignedReactions(unsignedObject));
    // An empty top-level object counts as missing: with {} there and {"membership":"invite"} under
    // "unsigned", the latter is kept. The setter takes its argument by value, so *prev is copied
    // out of the Extra before that Extra is written.
    if (init.prevContent && !init.prevContent->empty())
        data->setPrevContent(std::move(init.prevContent));
    else if (const auto* prev = mj::object(unsignedObject, "prev_content"))
        data->setPrevContent(*prev);
    d = std::move(data);
}

namespace {
// Milliseconds times 1000 leave room for 1000 numbers per millisecond: a start at
// 1'700'000'000'000 ms gives 1'700'000'000'000'000. A later run therefore starts beyond the
// numbers of an earlier one, as long as the clock is not set back and fewer than 1000 a
// millisecond were used on average.
std::int64_t clockStart() {
    return QDateTime::currentMSecsSinceEpoch() * 1000;
}
std::atomic<std::int64_t> g_newerStreamOrder{clockStart()};
// Starts at the negative of the clock and counts down, so every older order is below every newer
// one, and orders from a later run lie below those of an earlier run.
std::atomic<std::int64_t> g_olderStreamOrder{-clockStart()};
} // namespace

// The atomic step gives each caller a number of its own, also across threads; the first one handed
// out is the start plus one.
std::int64_t nextNewerStreamOrder() {
    return ++g_newerStreamOrder;
}

std::int64_t nextOlderStreamOrder() {
    return --g_olderStreamOrder;
}

// Changes this event only. A sole owner is written in place through the const cast, valid because
// Data blocks are created non-const; otherwise the block is cloned first. An equal order returns
// early and avoids that clone.
void Event::setStreamOrder(std::int64_t order) {
    if (d->streamOrder == order)
        return;
    // The data is shared by every copy: a copy held elsewhere keeps its own order.
    auto own = d.use_count() == 1 ? std::const_pointer_cast<Data>(d) : std::make_shared<Data>(*d);
    own->streamOrder = order;
    d = std::move(own);
}

// Reads records of the local cache. Unlike the fromMatrixEvent pair it takes ids and type by their
// text form and also works out a send status. It throws json::ReadError when the time is unusable.
Event Event::fromJson(const boost::json::object& json, const std::optional<QString>& roomId) {
    EventInit init;
    init.content = objectCopy(json, "content").value_or(boost::json::object());
    init.unsignedData = objectCopy(json, "unsigned");
    // The previous content may be stored as an object or as JSON text, so it goes through
    // getMapFromPayload instead of objectCopy, which would drop the text.
    init.prevContent = getMapFromPayload(json.if_contains("prev_content"));
    // The cache keeps the send status as "status"; without it a record without unsigned data is
    // one that never left the device.
    std::optional<std::int64_t> status;
    bool ok = false;
    if (const auto* s = json.if_contains("status")) {
        const qint64 n = json::textForm(*s).toLongLong(&ok);
        if (ok)
            status = n;
    }
    // ok is still false when "status" is missing or does not parse, and only then are the
    // fallbacks tried. For {"status":null,"unsigned":{"r.message_sending_status":2}} the first
    // parse fails and the status becomes 2. With unsigned data but no usable value in either
    // place, status stays none and eventStatusFromValue decides.
    if (!ok) {
        if (!init.unsignedData) {
            status = 0;
        } else if (const auto* s = init.unsignedData->if_contains("r.message_sending_status")) {
            const qint64 n = json::textForm(*s).toLongLong(&ok);
            if (ok)
                status = n;
        }
    }
    init.status = eventStatusFromValue(status);
    init.stateKey = textFormOrNone(json, "state_key");
    // A missing type, id or sender becomes the text "null" here, not an empty string, so testing
    // these for emptiness does not reveal a missing key.
    init.type = textFormOrNull(json, "type");
    init.eventId = textFormOrNull(json, "event_id");
    init.roomId = roomId ? roomId : textFormOrNone(json, "room_id");
    init.senderId = textFormOrNull(json, "sender");
    init.originServerTsMs = recordTime(json);
    return Event(std::move(init));
}

Event Event::fromMatrixEvent(const boost::json::object& json, const std::optional<QString>& roomId,
                             EventStatus status) {
    return matrixEventOf(json, roomId, status);
}

// Inside the body json is a named, non-const lvalue, so the template takes the moving objectCopy.
// The caller's record is left without its content, unsigned and previous content and must not be
// reused. The overload above copies instead.
Event Event::fromMatrixEvent(boost::json::object&& json, const std::optional<QString>& roomId,
                             EventStatus status) {
    return matrixEventOf(json, roomId, status);
}

Event Event::fromStrippedStateEvent(const boost::json::object& json, const QString& roomId) {
    EventInit init;
    init.content = objectCopy(json, "content").value_or(boost::json::object());
    init.type = mj::string(json, "type").value_or(QString());
    init.senderId = mj::string(json, "sender").value_or(QString());
    init.stateKey = mj::string(json, "state_key");
    init.roomId = roomId;
    // Stripped state carries neither an id nor a time, so both are made up. Parsing the same
    // record twice thus gives two events with different ids, which do not compare equal.
    init.eventId = generateUniqueTransactionId();
    init.originServerTsMs = nowMs();
    return Event(std::move(init));
}

// Accepts an object or a text holding one. Text that fails to parse, or parses to something else
// such as a list, is logged and gives none; a missing value or another JSON kind gives none
// silently.
std::optional<boost::json::object> Event::getMapFromPayload(const boost::json::value* value) {
    if (!value)
        return std::nullopt;
    if (value->is_object())
        return value->get_object();
    if (value->is_string()) {
        boost::system::error_code ec;
        const auto& text = value->get_string();
        boost::json::value parsed =
            zanth::json::parseText(std::string_view(text.data(), text.size()), ec);
        if (!ec && parsed.is_object())
            return std::move(parsed.get_object());
        qCWarning(lcMessengerModels) << "a payload text that is not a JSON object";
    }
    return std::nullopt;
}

// Arguments left out keep the present value. New content is taken as it is, without applying a
// bundled edit to it again, and the stream order is carried over with the rest of the block.
Event Event::copyWith(std::optional<boost::json::object> content, std::optional<ReactionGroups> reactions,
                      std::optional<EventStatus> status) const {
    auto data = std::make_shared<Data>(*d);
    if (content)
        data->content = std::move(*content);
    if (status)
        data->status = *status;
    if (reactions) {
        // An event without reactions takes the given list, sorted; one that has some gets both
        // lists merged. The result is a new list, so other copies keep theirs.
        data->reactions =
            reactionsOf(d->reactions->isEmpty() ? sortReactions(*reactions) : mergeReactions(*reactions, *d->reactions));
    }
    return Event(std::shared_ptr<const Data>(std::move(data)));
}

// Replaces the whole unsigned object, and none clears it. Content, reactions and previous content
// were derived when the event was built and are not derived again from the new object.
Event Event::withUnsigned(std::optional<boost::json::object> unsignedData) const {
    auto data = std::make_shared<Data>(*d);
    data->setUnsignedData(std::move(unsignedData));
    return Event(std::shared_ptr<const Data>(std::move(data)));
}

namespace {

// Keys a redaction leaves in the content, by event type (the redaction rules of the room versions).
boost::json::object redactedContentOf(const QString& type, const boost::json::object& content) {
    // Types without a branch keep nothing, so an m.room.message ends up with {}. Keys that the
    // content lacks are skipped below, not written as null.
    std::vector<const char*> keys;
    if (type == QLatin1String("m.room.member"))
        keys = {"membership", "join_authorised_via_users_server"};
    else if (type == QLatin1String("m.room.create"))
        keys = {"creator", "room_version"};
    else if (type == QLatin1String("m.room.join_rules"))
        keys = {"join_rule", "allow"};
    else if (type == QLatin1String("m.room.power_levels"))
        keys = {"ban", "events", "events_default", "invite", "kick", "redact", "state_default", "users",
                "users_default"};
    else if (type == QLatin1String("m.room.history_visibility"))
        keys = {"history_visibility"};
    else if (type == QLatin1String("m.room.redaction"))
        keys = {"redacts"};
    boost::json::object out;
    for (const char* key : keys) {
        if (const auto* v = content.if_contains(key))
            out[key] = *v;
    }
    return out;
}

} // namespace

Event Event::redactedBy(const Event& redaction) const {
    // An event that redacts nothing, or something else, returns this event unchanged and still
    // sharing its data, so callers may offer any redaction.
    if (redaction.redacts() != d->eventId)
        return *this;
    auto data = std::make_shared<Data>(*d);
    data->content = redactedContentOf(d->type, d->content);
    boost::json::object unsignedData;
    if (d->unsignedData()) {
        // Only these keys survive from the unsigned data. "m.relations" is dropped with the rest,
        // so the redacted event no longer reports an edit or a thread.
        for (const char* key : {"age", "transaction_id", "prev_content"}) {
            if (const auto* v = d->unsignedData()->if_contains(key))
                unsignedData[key] = *v;
        }
    }
    // Storing the full redaction here is what arrivedRedacted() and isDeleted() look for, what
    // deletedBecause() reads back, and what makes editedContent refuse later edits.
    unsignedData["redacted_because"] = redaction.toJson();
    data->setUnsignedData(std::move(unsignedData));
    data->reactions = noReactions();
    return Event(std::shared_ptr<const Data>(std::move(data)));
}

Event Event::withReplacement(const Event& edit) const {
    // The edit must name this event and match its sender and type. A redacted event takes no edit,
    // whether or not its room is known, hence arrivedRedacted() and not isDeleted().
    if (edit.replacingEventId() != d->eventId || edit.senderId() != d->senderId || edit.type() != d->type ||
        arrivedRedacted())
        return *this;
    if (const auto* held = replacedByMap()) {
        // An older edit arriving late is ignored: with 2000 held, 1500 is dropped, while 2000 or
        // more replaces it. A held edit without a time counts as 0 and gives way to any edit dated
        // 0 or later.
        if (mj::integer(*held, "origin_server_ts").value_or(0) > edit.originServerTsMs())
            return *this;
    }
    boost::json::object unsignedData = d->unsignedData().value_or(boost::json::object());
    // operator[] inserts null when the key is missing, which the next check turns into an object.
    // The reference points into unsignedData, so no key may be added to that object while it is in
    // use.
    boost::json::value& relations = unsignedData["m.relations"];
    if (!relations.is_object())
        relations = boost::json::object();
    relations.as_object()["m.replace"] = edit.toJson();
    auto data = std::make_shared<Data>(*d);
    // If the edit has no "m.new_content" the shown content stays, yet the edit is still recorded
    // in the relations and isEdited() reports it.
    if (auto edited = editedContent(d->type, d->senderId, d->content, &unsignedData))
        data->content = std::move(*edited);
    data->setUnsignedData(std::move(unsignedData));
    return Event(std::shared_ptr<const Data>(std::move(data)));
}

// Writes the content as currently shown, after any edit. Optional fields that are none are left
// out instead of written as null; send status, the isFake flag, the reaction list and stream order
// are not part of the output.
boost::json::object Event::toJson() const {
    boost::json::object out;
    out["type"] = mj::str(d->type);
    out["content"] = d->content;
    out["sender"] = mj::str(d->senderId);
    if (d->stateKey())
        out["state_key"] = mj::str(*d->stateKey());
    out["event_id"] = mj::str(d->eventId);
    out["origin_server_ts"] = d->originServerTsMs;
    if (d->unsignedData())
        out["unsigned"] = *d->unsignedData();
    if (d->prevContent())
        out["prev_content"] = *d->prevContent();
    if (d->roomId)
        out["room_id"] = mj::str(*d->roomId);
    if (d->redacts())
        out["redacts"] = mj::str(*d->redacts());
    return out;
}

QDateTime Event::originServerTs() const {
    return QDateTime::fromMSecsSinceEpoch(d->originServerTsMs, Qt::UTC);
}

// Texts.

QString Event::text() const {
    return mj::string(d->content, "body").value_or(QString());
}

QString Event::formattedText() const {
    return mj::string(d->content, "formatted_body").value_or(QString());
}

// Empty texts fall through to the next choice: deleted text, then "body", then "formatted_body",
// then the event type.
QString Event::body() const {
    if (isDeleted())
        return kDeletedText;
    if (const auto b = mj::string(d->content, "body"); b && !b->isEmpty())
        return *b;
    if (const auto f = mj::string(d->content, "formatted_body"); f && !f->isEmpty())
        return *f;
    return d->type;
}

// Meant for events that carry "m.new_content" themselves. An empty new body is returned as it is,
// while a missing one falls back to body().
QString Event::newContentText() const {
    if (const auto b = mj::string(mj::object(d->content, "m.new_content"), "body"))
        return *b;
    return body();
}

std::optional<QString> Event::copyText() const {
    if (isTextOnly())
        return text();
    // Trimming serves only the test: a caption of spaces counts as none, but a real one is
    // returned with its spaces.
    if (const auto album = asAlbum(); album && !album->caption.trimmed().isEmpty())
        return album->caption;
    if (const auto music = asMusic(); music && !music->caption.trimmed().isEmpty())
        return music->caption;
    return std::nullopt;
}

std::optional<QString> Event::reason() const {
    return mj::string(d->content, "reason");
}

bool Event::containsLink() const {
    if (messageType() == QLatin1String("m.forward_message"))
        return false;
    return text::containsUrl(text());
}

// Kind.

namespace {

// The list under "extra" when every item is an object.
const boost::json::array* attachmentList(const boost::json::object& content) {
    const auto* extra = mj::array(content, "extra");
    if (!extra || extra->empty())
        return nullptr;
    if (std::any_of(extra->begin(), extra->end(), [](const auto& item) { return !item.is_object(); }))
        return nullptr;
    return extra;
}

// The rules of messageType over a type and a content alone: attachments are messages of their
// own content, so no room is looked up on the way.
QString messageTypeOf(const QString& type, const boost::json::object& content) {
    // The order of checks decides. Attachments come before "msgtype", so a message marked m.image
    // with a list of pictures is m.multiphotos; one audio item in the list cancels that and
    // "msgtype" is used. The fallback is m.text for any event type, so a membership change is also
    // m.text here and isSystemMessage() is needed to tell them apart. The recursion ends because
    // each step goes into a nested object.
    if (type == QLatin1String("m.sticker"))
        return type;
    if (mj::typeIn(type, {"m.call.invite", "m.call.hangup", "m.call.reject", "m.call.select_answer"}))
        return type;
    if (type == QLatin1String("m.poll.start"))
        return QStringLiteral("m.poll");
    if (const auto* extra = attachmentList(content)) {
        const QString attachmentType = QStringLiteral("m.room.message");
        if (std::none_of(extra->begin(), extra->end(), [&](const auto& item) {
                return messageTypeOf(attachmentType, item.get_object()) == QLatin1String("m.audio");
            }))
            return QStringLiteral("m.multiphotos");
    }
    if (const auto msgtype = mj::string(content, "msgtype"))
        return *msgtype;
    return QStringLiteral("m.text");
}

} // namespace

QString Event::messageType() const {
    return messageTypeOf(d->type, d->content);
}

QList<Event> Event::attachments() const {
    const auto* extra = attachmentList(d->content);
    if (!extra)
        return {};
    // Attachments get a room id only when the root currently knows the room.
    const std::optional<QString> roomId = room() ? d->roomId : std::nullopt;
    QList<Event> out;
    out.reserve(static_cast<qsizetype>(extra->size()));
    for (const auto& item : *extra) {
        EventInit init;
        init.type = QStringLiteral("m.room.message");
        init.content = item.get_object();
        // Every attachment bears the id, time and sender of the message it came from, so the event
        // id alone does not tell the items of one album apart.
        init.eventId = d->eventId;
        init.originServerTsMs = d->originServerTsMs;
        init.senderId = d->senderId;
        init.roomId = roomId;
        init.reactions = ReactionGroups();
        out.append(Event(std::move(init)));
    }
    return out;
}

bool Event::isSystemMessage() const {
    if (d->eventClass == EventClass::dateDivider || d->eventClass == EventClass::unreadDivider)
        return true;
    // The list names what is not a system message, so a type unknown here is treated as one. Add a
    // new user-visible message type to it.
    return !mj::typeIn(d->type,
                       {"m.room.message", "m.sticker", "m.comment", "m.poll.start", "m.room.encrypted",
                        "m.call.invite", "m.call.hangup", "m.call.reject", "m.call.select_answer"});
}

bool Event::isTextOnly() const {
    return mj::typeIn(messageType(), {"m.text", "m.notice", "m.emote", "m.none"}) &&
           d->type != QLatin1String("m.poll.start");
}

bool Event::isPoll() const {
    return d->type == QLatin1String("m.poll.start");
}
bool Event::isComment() const {
    return d->type == QLatin1String("m.comment");
}
bool Event::isVoipMessage() const {
    return mj::typeIn(messageType(),
                      {"m.call.invite", "m.call.select_answer", "m.call.hangup", "m.call.reject"});
}
bool Event::isCallHangup() const {
    return messageType() == QLatin1String("m.call.hangup");
}
bool Event::isChatBotMessage() const {
    return mj::typeIn(messageType(), {"m.button_selected", "m.buttons_selection"});
}
bool Event::isVirtualAssistantMessage() const {
    return messageType() == QLatin1String("m.buttons_selection");
}
bool Event::isPhoto() const {
    return messageType() == QLatin1String("m.image");
}
bool Event::isAlbum() const {
    return messageType() == QLatin1String("m.multiphotos");
}
bool Event::isSinglePhotoOrAlbum() const {
    return mj::typeIn(messageType(), {"m.image", "m.multiphotos"});
}
bool Event::isMusic() const {
    return messageType() == QLatin1String("m.music");
}
bool Event::isVoice() const {
    return messageType() == QLatin1String("m.audio");
}
bool Event::isFile() const {
    return messageType() == QLatin1String("m.file");
}
bool Event::isLocation() const {
    return messageType() == QLatin1String("m.location");
}
bool Event::isForward() const {
    return messageType() == QLatin1String("m.forward_message");
}
bool Event::isContact() const {
    return messageType() == QLatin1String("m.contact");
}
bool Event::isNews() const {
    return messageType() == QLatin1String("m.news_message");
}
bool Event::isStories() const {
    return messageType() == QLatin1String("m.story_message");
}
bool Event::isDiscount() const {
    return messageType() == QLatin1String("m.promotions_and_discounts_message");
}
bool Event::isMeeting() const {
    return messageType() == QLatin1String("m.meeting_event");
}
bool Event::isActivity() const {
    return messageType() == QLatin1String("m.activity_message");
}

// Relations.

const boost::json::object* Event::relatesToMap() const {
    return mj::object(d->content, "m.relates_to");
}

std::optional<QString> Event::relationshipType() const {
    const auto* relates = relatesToMap();
    if (!relates)
        return std::nullopt;
    // A reply outranks "rel_type": content having both "rel_type":"m.thread" and "m.in_reply_to"
    // is reported as a reply. threadTo() reads "rel_type" directly for that reason and still finds
    // the thread.
    if (relates->contains("m.in_reply_to"))
        return QStringLiteral("m.in_reply_to");
    return mj::string(*relates, "rel_type");
}

std::optional<QString> Event::relatesToEventId() const {
    const auto* relates = relatesToMap();
    if (!relates)
        return std::nullopt;
    // The key's presence decides, as in a lookup that falls back only on a missing entry.
    if (const auto* id = relates->if_contains("event_id"); id && !id->is_null())
        return mj::string(id);
    return mj::string(mj::object(*relates, "m.in_reply_to"), "event_id");
}

bool Event::isReplied() const {
    return relationshipType() == QStringLiteral("m.in_reply_to") && relatesToEventId().has_value();
}

std::optional<QString> Event::replacingEventId() const {
    if (relationshipType() != QStringLiteral("m.replace"))
        return std::nullopt;
    return mj::string(relatesToMap(), "event_id");
}

bool Event::isReplacing() const {
    return replacingEventId().has_value();
}

std::optional<QString> Event::threadTo() const {
    const auto* relates = relatesToMap();
    if (mj::string(relates, "rel_type") != QStringLiteral("m.thread"))
        return std::nullopt;
    return mj::string(relates, "event_id");
}

// The returned pointer leads into the shared data block and is valid only while some event holds
// that block; the same goes for replacedByMap() and relatesToMap().
const boost::json::object* Event::unsignedRelations() const {
    return d->unsignedData() ? mj::object(*d->unsignedData(), "m.relations") : nullptr;
}

const boost::json::object* Event::replacedByMap() const {
    return mj::object(unsignedRelations(), "m.replace");
}

std::optional<QString> Event::replacedByEventId() const {
    return mj::string(replacedByMap(), "event_id");
}

bool Event::isEdited() const {
    return replacedByEventId().has_value();
}

std::optional<QDateTime> Event::replacedDateTime() const {
    const auto ms = mj::integer(replacedByMap(), "origin_server_ts");
    // Times inside bundled relations were not checked when the event was built, so the range is
    // tested here; a bad one hides the edit time instead of throwing.
    if (!ms || *ms > kTimeLimitMs || *ms < -kTimeLimitMs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
}

std::optional<MessageThreadInfo> Event::threadInfo() const {
    const auto* thread = mj::object(unsignedRelations(), "m.thread");
    if (!thread || thread->empty())
        return std::nullopt;
    return MessageThreadInfo::fromJson(*thread);
}

std::optional<bool> Event::isFakeEdit() const {
    return d->unsignedData() ? mj::boolean(*d->unsignedData(), "fake_edit") : std::nullopt;
}

std::optional<QString> Event::transactionId() const {
    return d->unsignedData() ? mj::string(*d->unsignedData(), "transaction_id") : std::nullopt;
}

std::optional<QString> Event::relatedTo() const {
    return mj::string(mj::object(d->content, "additional"), "relatedTo");
}

std::optional<Event> Event::deletedBecause() const {
    const auto* because = d->unsignedData() ? mj::object(*d->unsignedData(), "redacted_because") : nullptr;
    // Uses the same condition on the room as isDeleted(), so both agree for an event with a
    // redaction record.
    if (!because || !room())
        return std::nullopt;
    try {
        return fromJson(*because);
    } catch (const json::ReadError& error) {
        // Still redacted: the redaction's own record is what could not be read.
        qCWarning(lcMessengerModels) << "unreadable redacted_because:" << error.what();
        EventInit init;
        init.type = QStringLiteral("m.room.redaction");
        init.reactions = ReactionGroups();
        return Event(std::move(init));
    }
}

// Looks at the data alone, without the room lookup that isDeleted() needs.
bool Event::arrivedRedacted() const {
    return d->unsignedData() && mj::object(*d->unsignedData(), "redacted_because");
}

// An event that itself redacts another one also counts as deleted, so body() gives the deleted
// text for it too. Otherwise a redaction record counts only while the room can be found.
bool Event::isDeleted() const {
    if (d->redacts())
        return true;
    const auto* because = d->unsignedData() ? mj::object(*d->unsignedData(), "redacted_because") : nullptr;
    return because && room();
}

// Context and rights.

std::shared_ptr<Room> Event::room() const {
    if (!d->roomId)
        return nullptr;
    return messengerRoot().getRoomById(*d->roomId);
}

QString Event::currentUserId() const {
    return messengerRoot().currentUserId();
}

bool Event::isMine() const {
    const QString me = currentUserId();
    // Without a current user the id is empty, and an event with an empty sender would otherwise
    // pass as the user's own.
    return !me.isEmpty() && d->senderId == me;
}

bool Event::isRedactTimeOut() const {
    // The limit itself is still in time: with a timeout of 1000 ms an age of 1000 gives false and
    // 1001 gives true. An event dated in the future has a negative age.
    return nowMs() - d->originServerTsMs > messengerRoot().redactionTimeoutMs();
}

bool Event::isEditable() const {
    // text() is the "body" of the content, so albums and music also need a non-empty body to be
    // editable.
    if (!isMine() || isRedactTimeOut() || d->type != QLatin1String("m.room.message") || text().isEmpty())
        return false;
    const QString type = messageType();
    return isTextOnly() || type == QLatin1String("m.multiphotos") || type == QLatin1String("m.music");
}

std::optional<std::chrono::seconds> Event::callDuration() const {
    const auto seconds = mj::integer(d->content, "duration");
    if (!seconds)
        return std::nullopt;
    return std::chrono::seconds(*seconds);
}

std::optional<std::int64_t> Event::callDurationInSec() const {
    return mj::integer(d->content, "duration");
}

// Reactions.

QStringList Event::ourPrevDoubleReactionIds() const {
    QStringList ids;
    for (const auto& group : fetchPrevDoubledReactions(*d->reactions)) {
        if (group->my)
            ids.append(*group->my);
    }
    return ids;
}

ReactionGroups Event::reactions() const {
    // The ids are collected in full before any group is touched, so revoking one reaction cannot
    // affect which others are picked.
    const QStringList superseded = ourPrevDoubleReactionIds();
    if (!superseded.isEmpty()) {
        for (const auto& group : *d->reactions) {
            if (group->my && superseded.contains(*group->my))
                group->revokeOurs();
        }
    }
    return sortReactions(*d->reactions);
}

boost::json::object Event::contentInfo() const {
    // "fileInfo" wins when both are present, even if it is empty. The caller gets a copy, empty
    // when neither key holds an object.
    if (const auto* info = mj::object(d->content, "fileInfo"))
        return *info;
    if (const auto* info = mj::object(d->content, "info"))
        return *info;
    return {};
}

std::optional<QString> Event::attachmentMxcUrl() const {
    return mj::string(d->content, "url");
}

bool Event::operator==(const Event& other) const {
    // Copies sharing one block are equal without comparing any field, which spares the JSON
    // comparison below.
    if (d == other.d)
        return true;
    const Data& a = *d;
    const Data& b = *other.d;
    // Short fields come first so that the JSON trees are compared only when those match. State
    // key, redacts, previous content, the isFake flag and stream order take no part, so events
    // differing only there are equal. Comparing the reaction pointers first settles the common
    // case of two events sharing the empty list.
    return a.eventClass == b.eventClass && a.eventId == b.eventId && a.type == b.type &&
           a.roomId == b.roomId && a.status == b.status && a.originServerTsMs == b.originServerTsMs &&
           a.senderId == b.senderId && a.content == b.content && a.unsignedData() == b.unsignedData() &&
           (a.reactions == b.reactions || sameReactions(*a.reactions, *b.reactions));
}

} // namespace zanth::messenger
