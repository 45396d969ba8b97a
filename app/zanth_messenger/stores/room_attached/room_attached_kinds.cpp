/*
 * Turns a room's events into the items each tab shows: photos, music, voice messages and events
 * with links. Pages and sync batches reach handleMessages(), the base class merges them into
 * messages(), and rebuildItems() derives the kind's list and item count from there. Photos differ:
 * they are kept in a second sorted list beside messages(), with a set of the event ids they came
 * from, and both have to change together with the base's list. An event that cannot be read is
 * logged and left out, so it does not stop the others.
 */
#include "room_attached_kinds.h"

#include "sorted_merge.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_messenger/stores/messenger_medias_state.h"

#include <QLoggingCategory>

#include <algorithm>
#include <exception>

namespace zanth::messenger {

namespace {

Q_LOGGING_CATEGORY(lcAttachedContent, "zanth.messenger.attached")

// A forward whose body does not read holds nothing of a kind.
std::optional<ForwardMessage> readableForward(const Event& event) {
    try {
        return event.asForward();
    } catch (const std::exception& e) {
        qCDebug(lcAttachedContent) << "unreadable forward" << event.eventId() << e.what();
        return std::nullopt;
    }
}

bool isForwardEvent(const Event& event) {
    return event.messageType() == QLatin1String("m.forward_message");
}

} // namespace

// Photos.

RoomAttachedVisualsState::RoomAttachedVisualsState(QString roomId, RoomAttachedLinks links, QObject* parent)
    : RoomAttachedMediaState(std::move(roomId), AttachedContentType::visual, std::move(links), parent) {}

// An empty result covers three cases alike: another kind of message, a forward of something else,
// and an event that could not be read. handleMessages() then takes the event as one without
// photos.
QList<PhotoMessage> RoomAttachedVisualsState::parseMessage(const Event& event) {
    QList<PhotoMessage> photos;
    try {
        if (isForwardEvent(event)) {
            const std::optional<ForwardMessage> forward = readableForward(event);
            if (!forward)
                return photos;
            if (const std::optional<AlbumMessage> album = forward->asAlbum()) {
                // A forwarded photo takes the forward's room, id, time and sender. The id matters
                // most: replacing and deleting find photos by comparing their id with the event's.
                for (const PhotoMessage& photo : album->photos)
                    photos.append(photo.copyWith(forward->roomId, forward->id, forward->dateTime, forward->senderId));
            } else if (forward->isPhoto()) {
                if (const std::optional<PhotoMessage> photo = forward->asPhoto())
                    photos.append(photo->copyWith(forward->roomId, forward->id, forward->dateTime, forward->senderId));
            }
            return photos;
        }
        const QString kind = event.messageType();
        if (kind == QLatin1String("m.multiphotos")) {
            photos = AlbumMessage::fromEvent(event, event.roomId()).photos;
        } else if (kind == QLatin1String("m.image")) {
            photos.append(PhotoMessage::fromEvent(event, event.roomId()));
        }
    } catch (const std::exception& e) {
        qCDebug(lcAttachedContent) << "unreadable photo message" << event.eventId() << e.what();
        // An album can fail after some of its photos were appended; clearing makes it all or
        // nothing.
        photos.clear();
    }
    return photos;
}

void RoomAttachedVisualsState::handleMessages(const QList<Event>& events) {
    if (events.isEmpty())
        return;
    // The base merge calls rebuildItems() while the photo ids are still the old ones, and the
    // count is set again at the end; the batch joins both into one update.
    PropertyBatch batch;
    RoomAttachedMediaState::handleMessages(events);
    // Photos come keyed by their event: an event merged again replaces its photos, never adds
    // them a second time.
    QSet<QString> replaced;
    QList<PhotoMessage> incoming;
    for (const Event& event : events) {
        if (event.isFake())
            continue;
        // A held event gives up its id here and gets it back below only if its new copy still has
        // photos. Example: an album held with three photos comes again with two; its id goes into
        // replaced, the three old photos are removed and the two new ones merged, and the count
        // stays the same.
        if (m_photoEventIds.remove(event.eventId()))
            replaced.insert(event.eventId());
        const QList<PhotoMessage> photos = parseMessage(event);
        if (photos.isEmpty())
            continue;
        m_photoEventIds.insert(event.eventId());
        incoming.append(photos);
    }
    if (incoming.isEmpty() && replaced.isEmpty())
        return;
    // The list is taken out of the property so that the merge can write to it without copying it.
    // The property is empty from here until it is set below, so no return may come in between.
    QList<PhotoMessage> photos = takeList(m_photos);
    if (!replaced.isEmpty())
        photos.removeIf([&](const PhotoMessage& photo) { return replaced.contains(photo.id); });
    const auto newerFirst = [](const PhotoMessage& a, const PhotoMessage& b) { return a.dateTime > b.dateTime; };
    // Photos of one forwarded album all carry the forward's time; the stable sort keeps them in
    // album order.
    std::stable_sort(incoming.begin(), incoming.end(), newerFirst);
    m_photos = mergeSortedInto(std::move(photos), std::move(incoming), newerFirst);
    rebuildItems();
}

// The base holds whatever it is given, so messages that cannot show a photo are dropped before the
// merge. Forwards pass unread, because only parsing tells what they carry.
QCoro::Task<void> RoomAttachedVisualsState::handleUpcomingMessages(QList<Event> events) {
    QList<Event> kept;
    for (const Event& event : events) {
        const QString kind = event.messageType();
        if (event.isFake())
            continue;
        if (kind == QLatin1String("m.multiphotos") || kind == QLatin1String("m.image") ||
            kind == QLatin1String("m.forward_message"))
            kept.append(event);
    }
    handleMessages(kept);
    co_return;
}

// Events and photos are held in separate lists, so a deletion has to be applied to both.
QCoro::Task<void> RoomAttachedVisualsState::handleDeletedMessages(QList<Event> deletions) {
    PropertyBatch batch;
    removeRedacted(deletions);
    QSet<QString> removed;
    for (const Event& deletion : deletions) {
        // The removal succeeds once per id, so a second redaction of the same message, or one of a
        // message without photos, adds nothing to the set.
        if (deletion.redacts() && m_photoEventIds.remove(*deletion.redacts()))
            removed.insert(*deletion.redacts());
    }
    if (!removed.isEmpty()) {
        QList<PhotoMessage> photos = m_photos.value();
        photos.removeIf([&](const PhotoMessage& photo) { return removed.contains(photo.id); });
        m_photos = photos;
        // removeRedacted() may have counted already, but with the old photo ids; this sets the
        // final count.
        rebuildItems();
    }
    co_return;
}

QCoro::Task<void> RoomAttachedVisualsState::refresh() {
    // Cleared before the base's refresh, whose reset() calls rebuildItems() and so counts these
    // ids; the count is then 0 while the first page loads.
    m_photoEventIds.clear();
    m_photos = QList<PhotoMessage>();
    auto refreshing = RoomAttachedMediaState::refresh();
    co_await std::move(refreshing);
}

// Sets the count only; the photo list is kept up where events are merged and removed. Messages are
// counted, not pictures: one album of five photos counts as 1.
void RoomAttachedVisualsState::rebuildItems() {
    // The messages that show a photo: a forwarded text is fetched with them but shows none, and a
    // tab holding only such messages is empty, with its placeholder.
    setItemCount(int(m_photoEventIds.size()));
}

// Music.

RoomAttachedAudiosState::RoomAttachedAudiosState(QString roomId, RoomAttachedLinks links, QObject* parent)
    : RoomAttachedMediaState(std::move(roomId), AttachedContentType::audio, std::move(links), parent) {}

// Reads all held messages anew at each change, so the result needs no merging and keeps their
// order, newest first.
void RoomAttachedAudiosState::rebuildItems() {
    QList<AudioMessage> audios;
    for (const Event& event : messages()) {
        // The try is inside the loop, so an event that throws costs only itself.
        try {
            if (event.isMusic()) {
                audios.append(AudioMessage::fromEvent(event));
            } else if (isForwardEvent(event)) {
                if (const std::optional<ForwardMessage> forward = readableForward(event)) {
                    if (std::optional<AudioMessage> music = forward->asMusic())
                        audios.append(std::move(*music));
                }
            }
        } catch (const std::exception& e) {
            qCDebug(lcAttachedContent) << "unreadable music message" << event.eventId() << e.what();
        }
    }
    // List and count change in one update. The count is of readable music, not of messages: 30
    // held events with 28 readable tracks give 28.
    PropertyBatch batch;
    m_audios = audios;
    setItemCount(int(audios.size()));
}

// Voice messages.

RoomAttachedVoicesState::RoomAttachedVoicesState(QString roomId, RoomAttachedLinks links, QObject* parent)
    : RoomAttachedMediaState(std::move(roomId), AttachedContentType::voice, std::move(links), parent) {}

void RoomAttachedVoicesState::rebuildItems() {
    QList<VoiceMessage> voices;
    for (const Event& event : messages()) {
        try {
            if (isForwardEvent(event)) {
                if (const std::optional<ForwardMessage> forward = readableForward(event)) {
                    if (std::optional<VoiceMessage> voice = forward->asVoice())
                        voices.append(std::move(*voice));
                }
            } else if (event.messageType() == QLatin1String("m.audio")) {
                // An m.audio event need not be a voice message; asVoice() is then empty and the
                // event is passed over.
                if (std::optional<VoiceMessage> voice = event.asVoice())
                    voices.append(std::move(*voice));
            }
        } catch (const std::exception& e) {
            qCDebug(lcAttachedContent) << "unreadable voice message" << event.eventId() << e.what();
        }
    }
    PropertyBatch batch;
    m_voices = voices;
    setItemCount(int(voices.size()));
}

QCoro::Task<void> RoomAttachedVoicesState::handleDeletedMessages(QList<Event> deletions) {
    // Players are ended before the messages are removed, and for each deletion, whether or not
    // this store holds the message.
    for (const Event& deletion : deletions) {
        // A redaction names the message it removes; a message that arrived redacted is itself
        // the one whose player must end.
        if (MessengerMediasState* medias = links().medias ? links().medias() : nullptr)
            medias->terminate(deletion.redacts().value_or(deletion.eventId()));
    }
    removeRedacted(deletions);
    co_return;
}

// Links.

RoomAttachedLinksState::RoomAttachedLinksState(QString roomId, RoomAttachedLinks links, QObject* parent)
    : RoomAttachedMediaState(std::move(roomId), AttachedContentType::link, std::move(links), parent) {}

void RoomAttachedLinksState::rebuildItems() {
    QList<Event> found;
    for (const Event& event : messages()) {
        // Needed although handleUpcomingMessages() filters too: fetched pages go to
        // handleMessages() without that filter.
        if (event.containsLink())
            found.append(event);
    }
    PropertyBatch batch;
    m_links = found;
    setItemCount(int(found.size()));
}

// Keeps plain texts from the sync out of messages(), which would otherwise grow with each message
// of the room.
QCoro::Task<void> RoomAttachedLinksState::handleUpcomingMessages(QList<Event> events) {
    QList<Event> withLinks;
    for (const Event& event : events) {
        if (event.containsLink())
            withLinks.append(event);
    }
    if (!withLinks.isEmpty())
        handleMessages(withLinks);
    co_return;
}

} // namespace zanth::messenger
