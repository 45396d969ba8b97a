/*
 * Turns events into the typed values that message views work with, such as photos, albums, music,
 * voice, forwards, assistant messages and thread summaries. An accessor of Event hands the event
 * or its body to the reader of the wanted type; the message readers copy the common fields through
 * baseOf and setBase before filling in their own. A forward keeps its original as text, so its
 * accessors parse that text, often rebuild an inner Event, and then put the forward's own id,
 * room, time and sender on the result. Fields of the content mostly fall back to defaults, while a
 * body of the wrong shape throws json::ReadError. Views are values built anew on each call, so a
 * caller that needs one repeatedly should keep it.
 */
#include "event_views.h"
#include "zanth_common/utils/json_parse.h"

#include "media_links.h"
#include "messenger_log.h"
#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/models/content/cms_story.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/utils/blurhash.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_messenger/utils/matrix_json.h"

#include <QBuffer>
#include <QImage>

namespace zanth::messenger {

namespace {

// The unstable key of the image BlurHash proposal (MSC2448).
constexpr const char* kUnstableBlurhashKey = "xyz.amorgan.blurhash";

// The body as a JSON object: null counts as an empty object, anything else but an object fails.
boost::json::object bodyObject(const QString& body) {
    // Must stay a named variable: the string view given to the parser points into its bytes.
    const QByteArray utf8 = body.toUtf8();
    boost::system::error_code ec;
    boost::json::value parsed =
        zanth::json::parseText(std::string_view(utf8.constData(), utf8.size()), ec);
    if (ec)
        throw json::ReadError("the body is not JSON");
    if (parsed.is_null())
        return {};
    if (!parsed.is_object())
        throw json::ReadError("the body is not a JSON object");
    // The object is moved out of the local value, which spares a deep copy of the body.
    return std::move(parsed.get_object());
}

// Fills only these four common fields. The status is not among them; PhotoMessage::fromEvent sets
// it separately.
Message baseOf(const Event& event) {
    Message m;
    m.id = event.eventId();
    m.roomId = event.roomId();
    m.dateTime = event.originServerTs();
    m.senderId = event.senderId();
    return m;
}

// Overwrites the whole Message part of the view and leaves the rest alone. It has to run before
// any single common field is changed, or that change is lost: the readers below replace roomId
// only after this call.
template <typename T> void setBase(T& view, const Message& base) {
    static_cast<Message&>(view) = base;
}

// Only a missing waveform gives the default curve. A piece that is no number becomes 0 and is not
// skipped, so the later values keep their places: "12 x 7" gives 12, 0, 7, and a doubled space
// also adds a 0.
QList<double> readWaveform(const boost::json::object& info) {
    const auto text = mj::string(info, "waveform");
    if (!text)
        return defaultWaveform();
    QList<double> out;
    for (const QString& piece : text->split(QLatin1Char(' '))) {
        bool ok = false;
        const double value = piece.toDouble(&ok);
        out.append(ok ? value : 0.0);
    }
    return out;
}

bool isWebLink(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// An absent key and a JSON null both mean none, but a value of another type is an error. The what
// argument names the record in the message, as in: assistant button: "url" is not a text.
std::optional<QString> optionalText(const boost::json::object& o, const char* key, const char* what) {
    const auto* v = o.if_contains(key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_string())
        throw json::ReadError(std::string(what) + ": \"" + key + "\" is not a text");
    return json::toQString(v->get_string());
}

} // namespace

// Photo.

PhotoMessage PhotoMessage::fromEvent(const Event& event, const std::optional<QString>& roomId) {
    // Missing texts become empty and missing numbers 0, so a photo with incomplete data still
    // gives a view. A BlurHash that cannot be decoded does not: it throws from computeBlurBytes.
    const boost::json::object info = event.contentInfo();
    PhotoMessage photo;
    setBase(photo, baseOf(event));
    photo.status = event.status();
    // A given room replaces the event's own, which matters for attachments; none keeps what baseOf
    // copied.
    if (roomId)
        photo.roomId = roomId;
    photo.name = mj::string(event.content(), "filename").value_or(QString());
    photo.url = mj::string(event.content(), "url").value_or(QString());
    photo.size = mj::integer(info, "size").value_or(0);
    photo.width = mj::integer(info, "w").value_or(0);
    photo.height = mj::integer(info, "h").value_or(0);
    photo.blurhash = mj::string(info, "blurhash");
    // The stable key wins, and the unstable one is read only in its absence.
    if (!photo.blurhash)
        photo.blurhash = mj::string(info, kUnstableBlurhashKey);
    photo.mimeType = mj::string(info, "mimetype");
    // Must follow the reading of the hash, as without one it returns at once and the photo has no
    // preview bytes.
    photo.computeBlurBytes();
    return photo;
}

// Does its work once: when the bytes are there already, or there is no hash, nothing happens.
// Copies carry the bytes along and need no second decoding.
void PhotoMessage::computeBlurBytes() {
    if (computedBlurBytes || !blurhash)
        return;
    // Decoded at a tiny fixed size, as a BlurHash holds only a blurred impression and the view can
    // stretch it.
    const QImage picture = blurhash::decode(*blurhash, 20, 35);
    if (picture.isNull())
        throw json::ReadError("the BlurHash cannot be decoded");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed JPEG encoding is not an error, unlike a bad hash: the bytes simply stay unset.
    if (picture.save(&buffer, "JPEG"))
        computedBlurBytes = bytes;
}

// None means "keep the present value", so this can replace a room or a caption but cannot clear
// one.
PhotoMessage PhotoMessage::copyWith(const std::optional<QString>& newRoomId,
                                    const std::optional<QString>& newId,
                                    const std::optional<QDateTime>& newDateTime,
                                    const std::optional<QString>& newSenderId,
                                    const std::optional<QString>& newCaption) const {
    PhotoMessage copy = *this;
    if (newRoomId)
        copy.roomId = newRoomId;
    if (newId)
        copy.id = *newId;
    if (newDateTime)
        copy.dateTime = *newDateTime;
    if (newSenderId)
        copy.senderId = *newSenderId;
    if (newCaption)
        copy.caption = newCaption;
    return copy;
}

QUrl PhotoMessage::getAttachmentUrl(bool thumbnail) const {
    const QUrl uri(url);
    // The scale method keeps the proportions of the picture within 800 by 800, where a crop would
    // cut its edges.
    return thumbnail ? getThumbnail(uri, 800, 800, ThumbnailMethod::scale) : getDownloadLink(uri);
}

// Album.

AlbumMessage AlbumMessage::fromEvent(const Event& event, const std::optional<QString>& roomId) {
    AlbumMessage album;
    setBase(album, baseOf(event));
    // The text of the album event is the caption of the album and, below, of each photo in it.
    album.caption = event.text();
    for (const Event& attachment : event.attachments()) {
        // Attachments of other kinds are left out, so the album can hold fewer photos than the
        // event has attachments, or none.
        if (attachment.messageType() != QLatin1String("m.image"))
            continue;
        // Only the room and the caption are replaced here. The three empty arguments leave the id,
        // time and sender as read from the attachment.
        album.photos.append(PhotoMessage::fromEvent(attachment).copyWith(roomId, {}, {}, {}, album.caption));
    }
    return album;
}

AlbumMessage AlbumMessage::copyWith(const std::optional<QDateTime>& newDateTime,
                                    const std::optional<QString>& newId,
                                    const std::optional<QList<PhotoMessage>>& newPhotos,
                                    const std::optional<QString>& newRoomId,
                                    const std::optional<QString>& newSenderId) const {
    AlbumMessage copy = *this;
    // A copy counts as a server message whatever the status of its source, even SENDING or FAILED.
    copy.status = EventStatus::TIMELINE;
    if (newDateTime)
        copy.dateTime = *newDateTime;
    if (newId)
        copy.id = *newId;
    if (newPhotos)
        copy.photos = *newPhotos;
    if (newRoomId)
        copy.roomId = newRoomId;
    if (newSenderId)
        copy.senderId = *newSenderId;
    return copy;
}

// Only the first four photos count; an album of seven gives four directions, and an empty one
// gives an empty list.
QList<ImageDirection> AlbumMessage::directions() const {
    QList<ImageDirection> out;
    for (qsizetype i = 0; i < photos.size() && i < 4; ++i)
        out.append(photos[i].direction());
    return out;
}

// One letter for each direction: H, V, H gives "HVH". The limit in directions keeps the code at
// four letters or fewer.
QString AlbumMessage::code() const {
    QString out;
    for (const ImageDirection direction : directions())
        out += direction == ImageDirection::H ? QLatin1Char('H') : QLatin1Char('V');
    return out;
}

// The size is tested first, which also guards the two indexed reads after it.
bool AlbumMessage::isDoubleHorizontal() const {
    return photos.size() == 2 && !photos[0].isVertical() && !photos[1].isVertical();
}

// Music.

AudioMessage AudioMessage::fromEvent(const Event& event, const std::optional<QString>& roomId) {
    AudioMessage music;
    setBase(music, baseOf(event));
    if (roomId)
        music.roomId = roomId;
    music.caption = event.text();
    // A flag of its own and not a test of the url: the first audio attachment is the track even
    // when it has no url, and a later one must not replace its fields.
    bool haveTrack = false;
    // One pass in the order of the attachments: the first audio becomes the track and the first
    // image the cover, whichever comes first. Further ones are ignored.
    for (const Event& attachment : event.attachments()) {
        const QString type = attachment.messageType();
        if (!haveTrack && type == QLatin1String("m.audio")) {
            haveTrack = true;
            music.name = mj::string(attachment.content(), "filename").value_or(QString());
            music.url = mj::string(attachment.content(), "url").value_or(QString());
            // Only the standard key: the system's own writer puts the size under "fileInfo".
            music.size = mj::integer(mj::object(attachment.content(), "info"), "size").value_or(0);
            // The track's length in milliseconds, the standard audio key: shown before it plays.
            if (const auto length = mj::integer(mj::object(attachment.content(), "info"), "duration"); length && *length > 0)
                music.duration = length;
        } else if (!music.cover && type == QLatin1String("m.image")) {
            // The cover is a full photo view, so an undecodable BlurHash in it makes the reading
            // of the whole music message throw.
            music.cover = PhotoMessage::fromEvent(attachment, roomId);
        }
    }
    return music;
}

// Changes the common fields of the track message only; the cover keeps its own id, time, room and
// sender.
AudioMessage AudioMessage::copyWith(const std::optional<QDateTime>& newDateTime,
                                    const std::optional<QString>& newId,
                                    const std::optional<QString>& newRoomId,
                                    const std::optional<QString>& newSenderId) const {
    AudioMessage copy = *this;
    copy.status = EventStatus::TIMELINE;
    if (newDateTime)
        copy.dateTime = *newDateTime;
    if (newId)
        copy.id = *newId;
    if (newRoomId)
        copy.roomId = newRoomId;
    if (newSenderId)
        copy.senderId = *newSenderId;
    return copy;
}

// Voice.

const QList<double>& defaultWaveform() {
    // Built on the first call and shared from then on, so the returned reference stays valid for
    // the rest of the program.
    static const QList<double> curve = [] {
        const int thirds[] = {87, 90, 90, 42, 43, 47, 67, 86, 89, 64, 60, 70, 84, 75, 53, 31, 53,
                              83, 83, 64, 47, 71, 77, 82, 39, 9,  28, 89, 78, 78, 50, 50, 60, 91,
                              93, 82, 48, 59, 37, 32, 38, 30, 30, 24, 31, 49, 18, 30, 42, 30, 30,
                              31, 52, 21, 13, 13, 31, 62, 31, 46, 23, 8,  8,  8,  20, 12, 17, 22,
                              5,  5,  5,  6,  15, 14, 14, 30, 30, 31, 52, 21, 13, 13, 31, 62, 31,
                              46, 23, 8,  8,  8,  20, 12, 17, 22, 5,  5,  5,  6,  15, 14, 14};
        QList<double> out;
        // The table holds each height times three, which lets it use whole numbers: 87 stands for
        // 29.0 and 5 for about 1.67.
        for (const int n : thirds)
            out.append(n / 3.0);
        return out;
    }();
    return curve;
}

// Takes the info through contentInfo, which accepts "fileInfo" as well as "info". A missing
// duration stays none and is not turned into 0.
VoiceMessage VoiceMessage::fromEvent(const Event& event) {
    const boost::json::object info = event.contentInfo();
    VoiceMessage voice;
    setBase(voice, baseOf(event));
    voice.waveform = readWaveform(info);
    voice.speechToText = mj::string(info, "speech_to_text");
    voice.duration = mj::integer(info, "duration");
    voice.name = mj::string(event.content(), "filename").value_or(QString());
    voice.url = mj::string(event.content(), "url").value_or(QString());
    return voice;
}

// Reads the content object of a voice event without needing the event around it;
// ForwardMessage::asVoice uses it for the stored original.
MessengerVoiceInfo MessengerVoiceInfo::froJson(const boost::json::object& map) {
    // A static empty object, as the reference below must have something lasting to bind to when
    // there is no "fileInfo". The waveform is then the default curve.
    static const boost::json::object none;
    const auto* infoPtr = mj::object(map, "fileInfo");
    const boost::json::object& info = infoPtr ? *infoPtr : none;
    MessengerVoiceInfo out;
    out.waveform = readWaveform(info);
    out.speechToText = mj::string(info, "speech_to_text");
    out.duration = mj::integer(info, "duration");
    out.name = mj::string(map, "filename").value_or(QString());
    out.url = mj::string(map, "url").value_or(QString());
    return out;
}

// Forward.

ForwardMessage ForwardMessage::fromEvent(const Event& event) {
    // A body that is no JSON object throws here, but a JSON null passes as an empty object and
    // gives a forward with empty text.
    const boost::json::object body = bodyObject(event.body());
    ForwardMessage forward;
    setBase(forward, baseOf(event));
    forward.displayName = mj::string(body, "display_name");
    forward.upn = mj::string(body, "upn");
    forward.text = mj::string(body, "text").value_or(QString());
    // A forward that does not name its kind is treated as plain text.
    forward.forwardMessageType = mj::string(body, "forward_message_type").value_or(QStringLiteral("m.text"));
    // The room the message was taken from. It differs from roomId, the room in which the forward
    // itself stands.
    forward.sourceRoomId = mj::string(body, "room_id");
    return forward;
}

// Parses the text again on every call; callers here use the result once or keep it in a variable.
std::optional<boost::json::object> ForwardMessage::json() const {
    return helpers::str2Json(text);
}

std::optional<Event> ForwardMessage::innerEvent() const {
    const auto object = json();
    if (!object)
        return std::nullopt;
    // The inner event is given the room of the forward, not sourceRoomId. A malformed record
    // throws json::ReadError.
    return Event::fromJson(*object, roomId);
}

// Both types have to agree: the kind named by the forward and, in Event::asPhoto, the type of the
// inner event. A mismatch gives none.
std::optional<PhotoMessage> ForwardMessage::asPhoto() const {
    if (!isPhoto())
        return std::nullopt;
    const auto inner = innerEvent();
    if (!inner)
        return std::nullopt;
    const auto photo = inner->asPhoto();
    if (!photo)
        return std::nullopt;
    // The photo takes the identity of the forward, so it belongs to the message in this room and
    // not to the original. The caption stays as it was.
    return photo->copyWith(roomId, id, dateTime, senderId);
}

std::optional<AlbumMessage> ForwardMessage::asAlbum() const {
    if (!isAlbum())
        return std::nullopt;
    const auto inner = innerEvent();
    if (!inner)
        return std::nullopt;
    const auto album = inner->asAlbum();
    if (!album)
        return std::nullopt;
    QList<PhotoMessage> photos;
    // The photos are changed one by one, since the copy of the album touches only its own fields.
    // Afterwards all of them share the id of the forward.
    for (const PhotoMessage& photo : album->photos)
        photos.append(photo.copyWith(roomId, id, dateTime, senderId));
    // The order of arguments differs from PhotoMessage::copyWith: time and id come first here. The
    // id and the room are both texts, so swapping them would still compile.
    return album->copyWith(dateTime, id, photos, roomId, senderId);
}

std::optional<AudioMessage> ForwardMessage::asMusic() const {
    if (!isMusic())
        return std::nullopt;
    const auto inner = innerEvent();
    if (!inner)
        return std::nullopt;
    const auto music = inner->asMusic();
    if (!music)
        return std::nullopt;
    return music->copyWith(dateTime, id, roomId, senderId);
}

// Does not go through innerEvent: only the "content" of the stored original is needed, so a record
// without an id or a time can still be read.
std::optional<VoiceMessage> ForwardMessage::asVoice() const {
    if (!isVoice())
        return std::nullopt;
    const auto object = json();
    const auto* content = object ? mj::object(*object, "content") : nullptr;
    if (!content)
        return std::nullopt;
    const MessengerVoiceInfo info = MessengerVoiceInfo::froJson(*content);
    VoiceMessage voice;
    // A forward is itself a Message, so its common fields are copied directly.
    setBase(voice, *this);
    voice.status = EventStatus::TIMELINE;
    voice.name = info.name;
    voice.url = info.url;
    voice.duration = info.duration;
    voice.speechToText = info.speechToText;
    voice.waveform = info.waveform;
    return voice;
}

std::optional<CmsDiscount> ForwardMessage::asDiscount() const {
    if (!isPromotionsAndDiscount())
        return std::nullopt;
    // Text that gives no object is passed on as an empty one, which leaves it to the reader of the
    // item to accept or refuse missing fields. The news, story, activity and meeting readers below
    // do the same.
    return CmsDiscount::fromJson(json().value_or(boost::json::object()));
}

std::optional<CmsNews> ForwardMessage::asNews() const {
    if (!isNews())
        return std::nullopt;
    return CmsNews::fromJson(json().value_or(boost::json::object()));
}

std::optional<CmsStory> ForwardMessage::asStory() const {
    if (!isStories())
        return std::nullopt;
    return CmsStory::fromJson(json().value_or(boost::json::object()));
}

std::optional<BaseCmsActivity> ForwardMessage::asBaseActivity() const {
    if (!isActivity())
        return std::nullopt;
    return BaseCmsActivity::fromJson(json().value_or(boost::json::object()));
}

// Unlike its neighbours it does not test the kind, so a caller has to ask isMeeting first, as
// realText does.
DazezCalendarEvent ForwardMessage::asMeetingEvent() const {
    return DazezCalendarEvent::fromJson(json().value_or(boost::json::object()));
}

std::optional<ZanthUser> ForwardMessage::asContact() const {
    if (!isContact())
        return std::nullopt;
    // The raw text is handed over, not the parsed object, as the shared contact has a reader of
    // its own.
    return ZanthUser::fromShareMatrixMessage(text);
}

// Gives the title of a forwarded item, or the full name for a contact. None means that an item of
// a known kind could not be read; the other kinds, plain text and photos among them, get the
// general label at the end.
std::optional<QString> ForwardMessage::realText() const {
    try {
        if (isActivity()) {
            const auto item = asBaseActivity();
            return item ? std::optional<QString>(item->title) : std::nullopt;
        }
        if (isNews()) {
            const auto item = asNews();
            return item ? std::optional<QString>(item->title) : std::nullopt;
        }
        if (isStories()) {
            const auto item = asStory();
            return item ? std::optional<QString>(item->title) : std::nullopt;
        }
        if (isMeeting())
            return asMeetingEvent().title();
        if (isContact()) {
            const auto item = asContact();
            return item ? std::optional<QString>(item->fullName()) : std::nullopt;
        }
        if (isPromotionsAndDiscount()) {
            const auto item = asDiscount();
            return item ? std::optional<QString>(item->title) : std::nullopt;
        }
    } catch (const std::exception& error) {
        // The item readers may throw on malformed data. Catching std::exception here turns that
        // into none with a debug entry, so one bad forward does not stop the caller.
        qCDebug(lcMessengerModels) << "forwarded item unreadable:" << error.what();
        return std::nullopt;
    }
    return QStringLiteral("Пересланное сообщение");
}

// Assistant.

VirtualAssistantButton VirtualAssistantButton::fromMatrixMessage(const QString& text) {
    // Reads back what matrixJsonEncoded wrote. The values may be of any JSON type, as textForm
    // turns them into text; a missing key gives an empty text.
    const boost::json::object body = bodyObject(text);
    VirtualAssistantButton button;
    const auto* label = body.if_contains("button_label");
    button.label = label ? json::textForm(*label) : QString();
    const auto* id = body.if_contains("button_id");
    button.id = id ? json::textForm(*id) : QString();
    return button;
}

// Strict as a whole: one malformed row or button refuses the entire message, so a view never gets
// half of its buttons. The text and the list of buttons are required, though the list may be
// empty.
VirtualAssistantMessage VirtualAssistantMessage::fromJson(const QString& text) {
    const boost::json::object body = bodyObject(text);
    VirtualAssistantMessage message;
    const auto* messageText = body.if_contains("text");
    if (!messageText || !messageText->is_string())
        throw json::ReadError("assistant message: \"text\" is not a text");
    message.text = json::toQString(messageText->get_string());
    message.id = optionalText(body, "id", "assistant message");
    const auto* rows = mj::array(body, "buttons");
    if (!rows)
        throw json::ReadError("assistant message: \"buttons\" is not a list");
    // The buttons come as a list of rows, and that layout is kept: rows of two and one buttons
    // give lists of sizes 2 and 1, and an empty row stays as an empty list.
    for (const auto& row : *rows) {
        if (!row.is_array())
            throw json::ReadError("assistant message: a row of buttons is not a list");
        QList<VirtualAssistantButton> buttons;
        for (const auto& item : row.get_array()) {
            if (!item.is_object())
                throw json::ReadError("assistant message: a button is not an object");
            const auto& object = item.get_object();
            VirtualAssistantButton button;
            // The label is the only required field of a button; id, url and style may be absent or
            // null, but not of another type.
            const auto* label = object.if_contains("label");
            if (!label || !label->is_string())
                throw json::ReadError("assistant button: \"label\" is not a text");
            button.label = json::toQString(label->get_string());
            button.id = optionalText(object, "id", "assistant button");
            // A button opens only a web link; anything else the assistant sends is dropped.
            if (const auto url = optionalText(object, "url", "assistant button"); url && isWebLink(*url))
                button.url = url;
            // A missing or unknown style falls to the standard one, so a new style name does not
            // make the message unreadable.
            const auto style = optionalText(object, "style", "assistant button");
            if (style == QStringLiteral("main"))
                button.style = VirtualAssistantButtonsStyle::main;
            else if (style == QStringLiteral("secondary"))
                button.style = VirtualAssistantButtonsStyle::secondary;
            else
                button.style = VirtualAssistantButtonsStyle::standart;
            buttons.append(button);
        }
        message.buttons.append(buttons);
    }
    return message;
}

// The answer sent when a button is chosen. The selection id goes out with it, but
// fromMatrixMessage takes back only the button's id and label.
QString VirtualAssistantButton::matrixJsonEncoded(const QString& selectionId) const {
    boost::json::object out;
    out["buttons_selection_id"] = mj::str(selectionId);
    // A button without an id is written with the text "null", not a JSON null, so reading it back
    // gives that text and not none.
    out["button_id"] = mj::str(id.value_or(QStringLiteral("null")));
    out["button_label"] = mj::str(label);
    return json::serialize(out);
}

// Thread.

MessageThreadInfo MessageThreadInfo::fromJson(const boost::json::object& map) {
    // Each key may be absent or null and then leaves the default of its field, while a value of
    // the wrong type throws json::ReadError.
    MessageThreadInfo info;
    if (const auto* latest = map.if_contains("latest_event"); latest && !latest->is_null()) {
        if (!latest->is_object())
            throw json::ReadError("thread: \"latest_event\" is not an object");
        // No room is passed along, and a malformed latest event makes the whole thread info fail.
        info.latestEvent = Event::fromJson(latest->get_object());
    }
    if (const auto* count = map.if_contains("count"); count && !count->is_null()) {
        const auto whole = mj::integer(count);
        if (!whole)
            throw json::ReadError("thread: \"count\" is not a whole number");
        info.count = *whole;
    }
    if (const auto* participated = map.if_contains("current_user_participated");
        participated && !participated->is_null()) {
        if (!participated->is_bool())
            throw json::ReadError("thread: \"current_user_participated\" is not a bool");
        info.currentUserParticipated = participated->get_bool();
    }
    return info;
}

// Writes the keys that fromJson reads. The latest event is left out when there is none, which
// reads back as none.
boost::json::object MessageThreadInfo::toJson() const {
    boost::json::object out;
    if (latestEvent)
        out["latest_event"] = latestEvent->toJson();
    out["count"] = count;
    out["current_user_participated"] = currentUserParticipated;
    return out;
}

// The views on Event.

std::optional<PhotoMessage> Event::asPhoto() const {
    // None says that the event is of another kind; damaged data of the right kind shows as an
    // exception or as defaults instead. The four accessors below follow the same rule.
    if (messageType() != QLatin1String("m.image"))
        return std::nullopt;
    return PhotoMessage::fromEvent(*this, roomId());
}

std::optional<AlbumMessage> Event::asAlbum() const {
    if (messageType() != QLatin1String("m.multiphotos"))
        return std::nullopt;
    return AlbumMessage::fromEvent(*this, roomId());
}

std::optional<AudioMessage> Event::asMusic() const {
    if (messageType() != QLatin1String("m.music"))
        return std::nullopt;
    return AudioMessage::fromEvent(*this, roomId());
}

std::optional<VoiceMessage> Event::asVoice() const {
    // An event that is itself "m.audio" is a voice message. A music track has the same type, but
    // comes as an attachment inside an "m.music" event.
    if (messageType() != QLatin1String("m.audio"))
        return std::nullopt;
    return VoiceMessage::fromEvent(*this);
}

std::optional<ForwardMessage> Event::asForward() const {
    if (messageType() != QLatin1String("m.forward_message"))
        return std::nullopt;
    return ForwardMessage::fromEvent(*this);
}

CmsDiscount Event::asDiscount() const {
    // From here on the kind is not tested, so callers should ask the matching test, here
    // isDiscount, beforehand. A body that is no JSON object throws.
    return CmsDiscount::fromJson(bodyObject(body()));
}

CmsNews Event::asNews() const {
    return CmsNews::fromJson(bodyObject(body()));
}

CmsStory Event::asStory() const {
    return CmsStory::fromJson(bodyObject(body()));
}

DazezCalendarEvent Event::asMeeting() const {
    return DazezCalendarEvent::fromJson(bodyObject(body()));
}

BaseCmsActivity Event::asBaseActivity() const {
    return BaseCmsActivity::fromJson(bodyObject(body()));
}

ZanthUser Event::asContact() const {
    // The body goes as plain text to the same reader that ForwardMessage::asContact uses, so
    // shared and forwarded contacts are understood alike.
    return ZanthUser::fromShareMatrixMessage(body());
}

VirtualAssistantMessage Event::asVirtualAssistantMessage() const {
    return VirtualAssistantMessage::fromJson(body());
}

VirtualAssistantButton Event::asVirtualAssistantButton() const {
    return VirtualAssistantButton::fromMatrixMessage(body());
}

} // namespace zanth::messenger
