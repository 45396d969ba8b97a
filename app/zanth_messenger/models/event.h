#pragma once

#include "event_status.h"
#include "reaction_group.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <boost/json/object.hpp>

#include <chrono>
#include <memory>
#include <optional>

namespace zanth {
class BaseCmsActivity;
class CmsDiscount;
class CmsNews;
class CmsStory;
class DazezCalendarEvent;
class ZanthUser;
} // namespace zanth

namespace zanth::messenger {

class AlbumMessage;
class AudioMessage;
class ForwardMessage;
class MessagePoll;
class MessageThreadInfo;
class PhotoMessage;
class Room;
class User;
class VirtualAssistantButton;
class VirtualAssistantMessage;
class VoiceMessage;

// What an Event was made as; equality needs the same class.
enum class EventClass : std::uint8_t { event, user, dateDivider, unreadDivider };

// The values of an event as its constructor takes them.
struct EventInit {
    boost::json::object content;
    QString eventId;
    // Milliseconds since the epoch.
    std::int64_t originServerTsMs = 0;
    QString senderId;
    QString type;
    bool isFake = false;
    std::optional<boost::json::object> prevContent;
    // None: read from unsigned.
    std::optional<ReactionGroups> reactions;
    std::optional<QString> redacts;
    std::optional<QString> roomId;
    std::optional<QString> stateKey;
    EventStatus status = EventStatus::TIMELINE;
    std::optional<boost::json::object> unsignedData;
    EventClass eventClass = EventClass::event;
};

// Stream orders for events as a reply brings them: each newer one above all given before (in
// this run and, as they start from the clock, in earlier ones), each older one below all.
std::int64_t nextNewerStreamOrder();
std::int64_t nextOlderStreamOrder();

// One Matrix room event: a cheap, implicitly shared value over its JSON. Kind tests,
// relations, rights and typed views are worked out from the content on each access; only the
// reaction groups are shared and changed in place (see ReactionGroup).
class Event {
public:
    Event();
    // Throws json::ReadError for a malformed reaction entry in unsigned.
    explicit Event(EventInit init);

    // A record in the Matrix event layout (the cache, server replies). Throws json::ReadError
    // for an "origin_server_ts" that is no whole number or out of the range of dates, and for a
    // malformed reaction entry.
    static Event fromJson(const boost::json::object& json,
                          const std::optional<QString>& roomId = std::nullopt);
    // A raw event of a sync reply, history or search; the same failures as fromJson.
    static Event fromMatrixEvent(const boost::json::object& json,
                                 const std::optional<QString>& roomId = std::nullopt,
                                 EventStatus status = EventStatus::TIMELINE);
    // The same from a record the caller no longer needs: its content and unsigned data are moved.
    static Event fromMatrixEvent(boost::json::object&& json,
                                 const std::optional<QString>& roomId = std::nullopt,
                                 EventStatus status = EventStatus::TIMELINE);
    // An event of an invitation: made-up id, the local time of parsing.
    static Event fromStrippedStateEvent(const boost::json::object& json, const QString& roomId);
    // An object as it is; a text parsed as JSON that must give an object. None otherwise.
    static std::optional<boost::json::object> getMapFromPayload(const boost::json::value* value);

    Event copyWith(std::optional<boost::json::object> content = std::nullopt,
                   std::optional<ReactionGroups> reactions = std::nullopt,
                   std::optional<EventStatus> status = std::nullopt) const;
    // The same event with other unsigned data (the poll updates).
    Event withUnsigned(std::optional<boost::json::object> unsignedData) const;
    // The same event as the server gives it once the redaction took it back: the content keeps
    // only what the redaction rules keep, the aggregated relations and reactions are gone, and
    // unsigned names the redaction. Itself when the redaction names another event.
    Event redactedBy(const Event& redaction) const;
    // The same message as the server gives it once the edit replaced it: the edit bundled in
    // unsigned and its new content shown. Itself for an edit of another event, of another sender
    // or type, or older than the replacement the message has.
    Event withReplacement(const Event& edit) const;

    // The Matrix event layout the cache writes and fromJson reads.
    boost::json::object toJson() const;

    // Fields.
    const QString& type() const { return d->type; }
    const boost::json::object& content() const { return d->content; }
    const QString& senderId() const { return d->senderId; }
    const std::optional<QString>& stateKey() const { return d->stateKey(); }
    const QString& eventId() const { return d->eventId; }
    const std::optional<QString>& roomId() const { return d->roomId; }
    std::int64_t originServerTsMs() const { return d->originServerTsMs; }
    // Where the event stood in the server's stream among those of the same millisecond: larger
    // is later. 0 when unknown (a local copy, an older cache record). Not part of equality.
    std::int64_t streamOrder() const { return d->streamOrder; }
    void setStreamOrder(std::int64_t order);
    // Newer first: by time, then by stream order.
    static bool newerFirst(const Event& a, const Event& b) {
        return a.d->originServerTsMs != b.d->originServerTsMs ? a.d->originServerTsMs > b.d->originServerTsMs
                                                              : a.d->streamOrder > b.d->streamOrder;
    }
    QDateTime originServerTs() const;
    const std::optional<boost::json::object>& unsignedData() const { return d->unsignedData(); }
    const std::optional<boost::json::object>& prevContent() const { return d->prevContent(); }
    const std::optional<QString>& redacts() const { return d->redacts(); }
    bool isFake() const { return d->isFake; }
    EventStatus status() const { return d->status; }
    EventClass eventClass() const { return d->eventClass; }
    // The stored groups, shared with the copies made without new reactions.
    const ReactionGroups& storedReactions() const { return *d->reactions; }
    bool isSent() const { return messenger::isSent(d->status); }

    // Texts.
    QString body() const;
    QString text() const;
    QString formattedText() const;
    QString newContentText() const;
    std::optional<QString> copyText() const;
    std::optional<QString> reason() const;
    bool containsLink() const;

    // Kind.
    QString messageType() const;
    QList<Event> attachments() const;
    boost::json::object contentJson() const;
    bool isSystemMessage() const;
    bool isTextOnly() const;
    bool isPoll() const;
    bool isComment() const;
    bool isVoipMessage() const;
    bool isCallHangup() const;
    bool isChatBotMessage() const;
    bool isVirtualAssistantMessage() const;
    bool isPhoto() const;
    bool isAlbum() const;
    bool isSinglePhotoOrAlbum() const;
    bool isMusic() const;
    bool isVoice() const;
    bool isFile() const;
    bool isLocation() const;
    bool isForward() const;
    bool isContact() const;
    bool isNews() const;
    bool isStories() const;
    bool isDiscount() const;
    bool isMeeting() const;
    bool isActivity() const;

    // Relations.
    const boost::json::object* relatesToMap() const;
    std::optional<QString> relationshipType() const;
    std::optional<QString> relatesToEventId() const;
    bool isReplied() const;
    std::optional<QString> replacingEventId() const;
    bool isReplacing() const;
    std::optional<QString> threadTo() const;
    const boost::json::object* unsignedRelations() const;
    const boost::json::object* replacedByMap() const;
    std::optional<QString> replacedByEventId() const;
    bool isEdited() const;
    std::optional<QDateTime> replacedDateTime() const;
    std::optional<MessageThreadInfo> threadInfo() const;
    std::optional<bool> isFakeEdit() const;
    std::optional<QString> transactionId() const;
    std::optional<QString> relatedTo() const;
    bool isDeleted() const;
    // Unsigned data holds "redacted_because": the event arrived redacted (its room being known).
    bool arrivedRedacted() const;
    std::optional<Event> deletedBecause() const;

    // Context and rights.
    std::shared_ptr<Room> room() const;
    QString currentUserId() const;
    bool isMine() const;
    bool isDirectChatEvent() const;
    bool onBehalfOfChannel() const;
    bool threadAllowed() const;
    bool isEditable() const;
    bool canRedact() const;
    bool isRedactTimeOut() const;
    std::optional<std::chrono::seconds> callDuration() const;
    std::optional<std::int64_t> callDurationInSec() const;

    // The sender label of a message view, the sender as a room member (a placeholder for an
    // unknown one; none without a room) and as an employee record.
    std::optional<QString> senderName(bool shortMine = true, bool withOnBehalfOfChannel = true,
                                      bool withRights = true) const;
    std::optional<User> sender() const;
    ZanthUser senderFromEvent() const;
    // The body of a forward of this message; throws json::ReadError for a kind that carries
    // no forward data.
    QString dataForForwardMessage() const;

    // Reactions as the views show them: superseded own reactions revoked in the stored groups,
    // then sorted.
    ReactionGroups reactions() const;
    QStringList ourPrevDoubleReactionIds() const;

    // Typed views, rebuilt on every call. The readers that decode the body throw
    // json::ReadError when it is not JSON of the expected shape.
    User asUser() const;
    std::optional<PhotoMessage> asPhoto() const;
    std::optional<AlbumMessage> asAlbum() const;
    std::optional<AudioMessage> asMusic() const;
    std::optional<VoiceMessage> asVoice() const;
    std::optional<ForwardMessage> asForward() const;
    CmsDiscount asDiscount() const;
    CmsNews asNews() const;
    CmsStory asStory() const;
    DazezCalendarEvent asMeeting() const;
    BaseCmsActivity asBaseActivity() const;
    ZanthUser asContact() const;
    VirtualAssistantMessage asVirtualAssistantMessage() const;
    VirtualAssistantButton asVirtualAssistantButton() const;
    MessagePoll asPoll() const;
    // The file's info object: "fileInfo", else "info", else empty.
    boost::json::object contentInfo() const;
    std::optional<QString> attachmentMxcUrl() const;

    // Nine values (id, type, room, status, time, content, sender, unsigned,
    // stored reactions) and the class.
    bool operator==(const Event& other) const;
    bool operator!=(const Event& other) const { return !(*this == other); }

protected:
    // What most events have none of: a message of a sync carries no state key, redacts nothing and
    // keeps no unsigned data or earlier content. Kept apart, so that such an event does not hold
    // four empty slots (about a third of its record, over the hundreds of thousands of events of a
    // big sync); shared by the copies, never changed once shared.
    struct Extra {
        std::optional<QString> stateKey;
        std::optional<QString> redacts;
        std::optional<boost::json::object> unsignedData;
        std::optional<boost::json::object> prevContent;
    };
    struct Data {
        QString type;
        QString eventId;
        QString senderId;
        std::optional<QString> roomId;
        std::int64_t originServerTsMs = 0;
        std::int64_t streamOrder = 0;
        boost::json::object content;
        std::shared_ptr<const Extra> extra;
        std::shared_ptr<ReactionGroups> reactions;
        // The small fields together, in one word: apart, with their padding, they took the record
        // over a step of the allocator's sizes (16 bytes more for each of a big sync's events).
        EventStatus status = EventStatus::TIMELINE;
        bool isFake = false;
        EventClass eventClass = EventClass::event;

        const std::optional<QString>& stateKey() const { return extra ? extra->stateKey : noText(); }
        const std::optional<QString>& redacts() const { return extra ? extra->redacts : noText(); }
        const std::optional<boost::json::object>& unsignedData() const {
            return extra ? extra->unsignedData : noObject();
        }
        const std::optional<boost::json::object>& prevContent() const {
            return extra ? extra->prevContent : noObject();
        }
        // The extra part of this record alone, made or copied on its first change.
        Extra& ownExtra();
        void setStateKey(std::optional<QString> value);
        void setRedacts(std::optional<QString> value);
        void setUnsignedData(std::optional<boost::json::object> value);
        void setPrevContent(std::optional<boost::json::object> value);

    private:
        static const std::optional<QString>& noText();
        static const std::optional<boost::json::object>& noObject();
    };
    explicit Event(std::shared_ptr<const Data> data) : d(std::move(data)) {}

    const Data& data() const { return *d; }

private:
    static std::shared_ptr<const Data> emptyData();

    std::shared_ptr<const Data> d;
};


} // namespace zanth::messenger
