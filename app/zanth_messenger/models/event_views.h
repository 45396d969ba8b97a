#pragma once

#include "event.h"
#include "zanth_common/models/calendar/dazez_calendar_event.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <boost/json/object.hpp>

#include <optional>

namespace zanth {
class BaseCmsActivity;
class CmsDiscount;
class CmsNews;
class CmsStory;
class ZanthUser;
} // namespace zanth

// Read-only views of the system's own message kinds, rebuilt from an Event on every access.
namespace zanth::messenger {

enum class ImageDirection { H, V };

// What every view shares: the identity of the message that shows it.
class Message {
public:
    QString id;
    std::optional<QString> roomId;
    QDateTime dateTime;
    QString senderId;
    EventStatus status = EventStatus::TIMELINE;

    bool operator==(const Message&) const = default;
};

// An "m.image" message, or one image of an album or music message.
class PhotoMessage : public Message {
public:
    QString name;
    QString url;
    std::int64_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::optional<QString> blurhash;
    // A small JPEG of the BlurHash, shown while the photo loads.
    std::optional<QByteArray> computedBlurBytes;
    std::optional<QString> mimeType;
    // The caption of the album the photo belongs to.
    std::optional<QString> caption;

    // Throws json::ReadError for a BlurHash that cannot be decoded.
    static PhotoMessage fromEvent(const Event& event, const std::optional<QString>& roomId = std::nullopt);
    // Fills computedBlurBytes from the hash unless given.
    void computeBlurBytes();

    PhotoMessage copyWith(const std::optional<QString>& newRoomId, const std::optional<QString>& newId = {},
                          const std::optional<QDateTime>& newDateTime = {},
                          const std::optional<QString>& newSenderId = {},
                          const std::optional<QString>& newCaption = {}) const;

    bool isVertical() const { return width < height; }
    bool isHorizontal() const { return !isVertical(); }
    ImageDirection direction() const { return isVertical() ? ImageDirection::V : ImageDirection::H; }
    // The 800 x 800 scaled thumbnail, or the download link.
    QUrl getAttachmentUrl(bool thumbnail) const;
    // An album of one photo (the edit of a received photo), and that album as an event.
    boost::json::object content() const;
    Event toEvent() const;

    bool operator==(const PhotoMessage&) const = default;
};

// An "m.multiphotos" message.
class AlbumMessage : public Message {
public:
    QString caption;
    QList<PhotoMessage> photos;

    static AlbumMessage fromEvent(const Event& event, const std::optional<QString>& roomId);
    AlbumMessage copyWith(const std::optional<QDateTime>& newDateTime, const std::optional<QString>& newId,
                          const std::optional<QList<PhotoMessage>>& newPhotos,
                          const std::optional<QString>& newRoomId,
                          const std::optional<QString>& newSenderId) const;

    // The directions of the first four photos, their names joined ("HHV"), and the layouts.
    QList<ImageDirection> directions() const;
    QString code() const;
    bool hasMore() const { return photos.size() > 4; }
    bool isSingleVertical() const { return photos.size() == 1 && photos.front().isVertical(); }
    bool isDoubleHorizontal() const;

    bool operator==(const AlbumMessage&) const = default;
};

// What the audio views share.
class MediaMessage : public Message {
public:
    std::int64_t size = 0;
    QString name;
    QString url;
    std::optional<std::int64_t> duration;

    bool operator==(const MediaMessage&) const = default;
};

// An "m.music" message: a track and an optional cover.
class AudioMessage : public MediaMessage {
public:
    QString caption;
    std::optional<PhotoMessage> cover;

    static AudioMessage fromEvent(const Event& event, const std::optional<QString>& roomId = std::nullopt);
    AudioMessage copyWith(const std::optional<QDateTime>& newDateTime, const std::optional<QString>& newId,
                          const std::optional<QString>& newRoomId,
                          const std::optional<QString>& newSenderId) const;
    bool hasCaption() const { return !caption.trimmed().isEmpty(); }
    // The music content again (the edit of received music), and that content as an event.
    boost::json::object content() const;
    Event toEvent() const;

    bool operator==(const AudioMessage&) const = default;
};

// An "m.audio" message with its waveform and transcript.
class VoiceMessage : public MediaMessage {
public:
    QList<double> waveform;
    std::optional<QString> speechToText;

    static VoiceMessage fromEvent(const Event& event);
    bool hasSpeechToText() const { return speechToText && !speechToText->trimmed().isEmpty(); }

    bool operator==(const VoiceMessage&) const = default;
};

// The 101-value curve of a voice message that carries none.
const QList<double>& defaultWaveform();

// The file part of a forwarded voice message.
class MessengerVoiceInfo {
public:
    QString url;
    QString name;
    std::optional<std::int64_t> duration;
    std::optional<QString> speechToText;
    std::int64_t size = 0;
    QList<double> waveform;

    static MessengerVoiceInfo froJson(const boost::json::object& map);
    bool operator==(const MessengerVoiceInfo&) const = default;
};

// An "m.forward_message" message.
class ForwardMessage : public Message {
public:
    std::optional<QString> displayName;
    std::optional<QString> upn;
    QString text;
    QString forwardMessageType;
    std::optional<QString> sourceRoomId;

    // Throws json::ReadError when the body is not JSON of an object (null counts as empty).
    static ForwardMessage fromEvent(const Event& event);

    std::optional<boost::json::object> json() const;
    std::optional<Event> innerEvent() const;
    // The title of the source room when it is known, else displayName.
    std::optional<QString> from() const;
    std::optional<QString> realText() const;

    std::optional<PhotoMessage> asPhoto() const;
    std::optional<AlbumMessage> asAlbum() const;
    std::optional<AudioMessage> asMusic() const;
    std::optional<VoiceMessage> asVoice() const;
    std::optional<CmsDiscount> asDiscount() const;
    std::optional<CmsNews> asNews() const;
    std::optional<CmsStory> asStory() const;
    std::optional<BaseCmsActivity> asBaseActivity() const;
    // Throws json::ReadError for a body that is no calendar event.
    DazezCalendarEvent asMeetingEvent() const;
    std::optional<ZanthUser> asContact() const;

    bool isPhoto() const { return forwardMessageType == QLatin1String("m.image"); }
    bool isAlbum() const { return forwardMessageType == QLatin1String("m.multiphotos"); }
    bool isMusic() const { return forwardMessageType == QLatin1String("m.music"); }
    bool isVoice() const { return forwardMessageType == QLatin1String("m.audio"); }
    bool isPromotionsAndDiscount() const {
        return forwardMessageType == QLatin1String("m.promotions_and_discounts_message");
    }
    bool isNews() const { return forwardMessageType == QLatin1String("m.news_message"); }
    bool isStories() const { return forwardMessageType == QLatin1String("m.story_message"); }
    bool isActivity() const { return forwardMessageType == QLatin1String("m.activity_message"); }
    bool isMeeting() const { return forwardMessageType == QLatin1String("m.meeting_event"); }
    bool isContact() const { return forwardMessageType == QLatin1String("m.contact"); }

    bool operator==(const ForwardMessage&) const = default;
};

enum class VirtualAssistantButtonsStyle { main, secondary, standart };

class VirtualAssistantButton {
public:
    QString label;
    std::optional<QString> id;
    // Only an http or https link.
    std::optional<QString> url;
    std::optional<VirtualAssistantButtonsStyle> style;

    // The answer a user sent by pressing a button; throws json::ReadError for a body that is
    // not a JSON object.
    static VirtualAssistantButton fromMatrixMessage(const QString& text);
    bool isNotEmptyUrl() const { return url && !url->trimmed().isEmpty(); }
    // The text of the answer to the button set `selectionId`.
    QString matrixJsonEncoded(const QString& selectionId) const;

    bool operator==(const VirtualAssistantButton&) const = default;
};

// An "m.buttons_selection" message of the assistant.
class VirtualAssistantMessage {
public:
    QString text;
    std::optional<QString> id;
    QList<QList<VirtualAssistantButton>> buttons;

    // Throws json::ReadError when the body breaks the shape.
    static VirtualAssistantMessage fromJson(const QString& text);
    bool operator==(const VirtualAssistantMessage&) const = default;
};

// The thread under a post.
class MessageThreadInfo {
public:
    std::optional<Event> latestEvent;
    std::int64_t count = 0;
    bool currentUserParticipated = false;

    // Throws json::ReadError for a value of the wrong kind.
    static MessageThreadInfo fromJson(const boost::json::object& map);
    boost::json::object toJson() const;
    bool operator==(const MessageThreadInfo&) const = default;
};

} // namespace zanth::messenger
