#include "messenger_log.h"
#include "sync_events.h"
#include "zanth_messenger/utils/matrix_json.h"

namespace zanth::messenger {

namespace {

CallEventsHook& callEventsHook() {
    static CallEventsHook hook;
    return hook;
}

const boost::json::array* eventsOf(const boost::json::object& section, boost::json::string_view part) {
    return mj::array(mj::object(section, part), "events");
}

// One raw event as an Event, or none (logged) when it cannot be read.
std::optional<Event> readEvent(const boost::json::value& raw, const QString& roomId, EventStatus status) {
    if (!raw.is_object())
        return std::nullopt;
    try {
        return Event::fromMatrixEvent(raw.get_object(), roomId, status);
    } catch (const json::ReadError& error) {
        qCWarning(lcMessengerModels) << "skipped an unreadable event of" << roomId << ":" << error.what();
        return std::nullopt;
    }
}

QList<AccountDataEvent> accountDataOf(const boost::json::array* events) {
    QList<AccountDataEvent> out;
    if (!events)
        return out;
    for (const auto& item : *events) {
        if (const auto* object = mj::object(&item)) {
            if (auto event = AccountDataEvent::fromJson(*object))
                out.append(std::move(*event));
        }
    }
    return out;
}

void splitTimeline(const boost::json::array& timeline, MessengerSyncEvents& batch) {
    // The first timeline event that carries "pinned" sets the batch's pinned ids, whatever its type.
    for (const auto& raw : timeline) {
        const auto* content = mj::object(mj::object(&raw), "content");
        if (!content || !content->contains("pinned"))
            continue;
        batch.pinnedEventIds = mj::stringList(content->if_contains("pinned"));
        break;
    }

    // Most of a timeline is messages; grown one by one, each room's list took about twice the
    // room it needed.
    batch.messages.reserve(qsizetype(timeline.size()));
    for (const auto& raw : timeline) {
        const auto* object = mj::object(&raw);
        if (!object)
            continue;
        const auto* unsignedData = mj::object(*object, "unsigned");
        const EventStatus status =
            eventStatusFromValue(mj::integer(unsignedData, "r.message_sending_status"));
        auto read = readEvent(raw, batch.roomId, status);
        if (!read)
            continue;
        Event event = std::move(*read);
        event.setStreamOrder(nextNewerStreamOrder());
        const QString& type = event.type();
        if (event.isDeleted()) {
            batch.redactions.append(event);
        } else if (type == QLatin1String("m.call.hangup")) {
            if (event.reason() == QStringLiteral("invite_timeout"))
                batch.messages.append(event);
        } else if (type == QLatin1String("m.comment")) {
            batch.comments.append(event);
        } else if (type == QLatin1String("m.event.updated")) {
            const auto target = event.relatesToEventId();
            if (target && !target->trimmed().isEmpty())
                batch.editedEventIds.append(*target);
        } else if (mj::typeIn(type, {"m.room.message", "m.poll.start", "m.room.encrypted", "m.call.reject",
                                     "m.call.select_answer"})) {
            batch.messages.append(event);
        } else if (type == QLatin1String("m.reaction")) {
            if (auto reaction = ReactionEvent::fromEvent(event))
                batch.reactions.append(std::move(*reaction));
        } else if (type == QLatin1String("m.room.redaction")) {
            batch.redactions.append(event);
        } else if (type == QLatin1String("poll.response") || type == QLatin1String("poll.end")) {
            batch.pollUpdates.append(
                PollUpdateEvent{mj::string(mj::object(event.content(), "m.relates_to"), "event_id")});
        } else {
            batch.stateEvents.append(event);
        }
    }
}

} // namespace

CallEventsHook setCallEventsHook(CallEventsHook hook) {
    return std::exchange(callEventsHook(), std::move(hook));
}

// Receipts.

std::shared_ptr<Receipt> Receipt::fromMatrix(const boost::json::value& entry) {
    QMap<QString, QDateTime> reads;
    if (const auto* read = mj::object(mj::object(&entry), "m.read")) {
        for (const auto& [userId, value] : *read) {
            qint64 ms = 0;
            if (const auto* ts = mj::get(mj::object(&value), "ts")) {
                bool ok = false;
                ms = json::textForm(*ts).toLongLong(&ok);
                constexpr qint64 kLimitMs = 8'640'000'000'000'000;
                if (!ok || ms > kLimitMs || ms < -kLimitMs)
                    ms = 0;
            }
            reads.insert(json::toQString(userId), QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
        }
    }
    return std::make_shared<Receipt>(std::move(reads));
}

void Receipt::addReads(const QMap<QString, QDateTime>& reads) {
    QMap<QString, QDateTime> merged = m_reads.value();
    for (auto it = reads.begin(); it != reads.end(); ++it)
        merged.insert(it.key(), it.value());
    m_reads = merged;
}

void ReceiptMap::insert(const QString& eventId, ReceiptPtr receipt) {
    if (!m_receipts.contains(eventId))
        m_order.append(eventId);
    m_receipts.insert(eventId, std::move(receipt));
}

// Account data and summaries.

std::optional<AccountDataEvent> AccountDataEvent::fromJson(const boost::json::object& json) {
    const auto type = mj::string(json, "type");
    const auto* content = mj::object(json, "content");
    if (!type || !content)
        return std::nullopt;
    return AccountDataEvent{*type, *content, mj::string(json, "room_id")};
}

boost::json::object AccountDataEvent::toJson() const {
    boost::json::object out;
    out["type"] = mj::str(type);
    out["content"] = content;
    if (roomId)
        out["room_id"] = mj::str(*roomId);
    return out;
}

RoomSummary RoomSummary::fromJson(const boost::json::object& json) {
    RoomSummary summary;
    if (const auto* heroes = json.if_contains("m.heroes"); heroes && !heroes->is_null()) {
        summary.heroes = mj::stringList(heroes);
        if (!summary.heroes)
            throw json::ReadError("summary: \"m.heroes\" is not a list of texts");
    }
    for (const auto& [key, into] : {std::pair{"m.joined_member_count", &summary.joinedMemberCount},
                                    std::pair{"m.invited_member_count", &summary.invitedMemberCount}}) {
        if (const auto* count = json.if_contains(key); count && !count->is_null()) {
            *into = mj::integer(count);
            if (!*into)
                throw json::ReadError(std::string("summary: \"") + key + "\" is not a whole number");
        }
    }
    return summary;
}

RoomSummary RoomSummary::fromSync(const boost::json::object& json) {
    RoomSummary summary;
    summary.heroes = mj::stringList(json.if_contains("m.heroes"));
    summary.joinedMemberCount = mj::integer(json, "m.joined_member_count");
    summary.invitedMemberCount = mj::integer(json, "m.invited_member_count");
    return summary;
}

boost::json::object RoomSummary::toJson() const {
    boost::json::object out;
    if (heroes) {
        boost::json::array list;
        for (const QString& hero : *heroes)
            list.push_back(mj::str(hero));
        out["m.heroes"] = std::move(list);
    }
    if (joinedMemberCount)
        out["m.joined_member_count"] = *joinedMemberCount;
    if (invitedMemberCount)
        out["m.invited_member_count"] = *invitedMemberCount;
    return out;
}

// Parsing.

QList<Event> matrixEventsToEvents(const boost::json::array* events, const QString& roomId) {
    QList<Event> out;
    if (!events)
        return out;
    out.reserve(static_cast<qsizetype>(events->size()));
    for (const auto& raw : *events) {
        if (auto event = readEvent(raw, roomId, EventStatus::TIMELINE))
            out.append(std::move(*event));
    }
    return out;
}

MessengerEphemerals parseEphemerals(const boost::json::array* events) {
    MessengerEphemerals ephemerals;
    if (!events)
        return ephemerals;
    for (const auto& raw : *events) {
        const auto* event = mj::object(&raw);
        if (!event)
            continue;
        const auto type = mj::string(*event, "type");
        const auto* content = mj::object(*event, "content");
        if (type == QStringLiteral("m.typing")) {
            ephemerals.userIds = mj::stringsOf(mj::get(content, "user_ids"));
        } else if (type == QStringLiteral("m.receipt") && content) {
            for (const auto& [eventId, entry] : *content) {
                const QString id = json::toQString(eventId);
                ReceiptPtr receipt = Receipt::fromMatrix(entry);
                if (const ReceiptPtr known = ephemerals.receipts.value(id))
                    known->addReads(receipt->reads());
                else
                    ephemerals.receipts.insert(id, std::move(receipt));
            }
        }
    }
    return ephemerals;
}

MessengerSyncEvents parseEvents(const QString& roomId, const boost::json::object& section,
                                SyncSectionKind kind) {
    MessengerSyncEvents batch;
    batch.roomId = roomId;
    switch (kind) {
    case SyncSectionKind::joined:
    case SyncSectionKind::left: {
        if (const auto* state = eventsOf(section, "state"); state && !state->empty())
            batch.stateEvents = matrixEventsToEvents(state, roomId);
        batch.accountData = accountDataOf(eventsOf(section, "account_data"));
        if (const auto* timeline = eventsOf(section, "timeline")) {
            splitTimeline(*timeline, batch);
            if (kind == SyncSectionKind::joined && callEventsHook())
                callEventsHook()(*timeline);
        }
        if (kind == SyncSectionKind::joined)
            batch.ephemerals = parseEphemerals(eventsOf(section, "ephemeral"));
        break;
    }
    case SyncSectionKind::invited:
        if (const auto* invite = eventsOf(section, "invite_state")) {
            for (const auto& raw : *invite) {
                if (const auto* object = mj::object(&raw))
                    batch.stateEvents.append(Event::fromStrippedStateEvent(*object, roomId));
            }
        }
        break;
    case SyncSectionKind::other:
        break;
    }
    for (const Event& message : batch.messages) {
        if (message.isReplied())
            batch.repliedEvents.append(message);
    }
    return batch;
}

std::optional<RoomUpdate> RoomUpdate::fromSyncRoomUpdate(const boost::json::object& section,
                                                         const QString& roomId, SyncSectionKind kind) {
    if (kind == SyncSectionKind::other)
        return std::nullopt;
    RoomUpdate update;
    update.roomId = roomId;
    update.syncEvents = parseEvents(roomId, section, kind);
    const auto* timeline = mj::object(section, "timeline");
    switch (kind) {
    case SyncSectionKind::joined: {
        update.membership = Membership::join;
        const auto* unread = mj::object(section, "unread_notifications");
        update.notificationCount = mj::integer(unread, "notification_count").value_or(0);
        update.highlightCount = mj::integer(unread, "highlight_count").value_or(0);
        update.prevBatch = mj::string(timeline, "prev_batch");
        update.accountData = accountDataOf(eventsOf(section, "account_data"));
        if (const auto* summary = mj::object(section, "summary"))
            update.summary = RoomSummary::fromSync(*summary);
        break;
    }
    case SyncSectionKind::invited:
        update.membership = Membership::invite;
        break;
    case SyncSectionKind::left:
        update.membership = Membership::leave;
        update.prevBatch = mj::string(timeline, "prev_batch");
        update.accountData = accountDataOf(eventsOf(section, "account_data"));
        break;
    case SyncSectionKind::other:
        break;
    }
    return update;
}

MessengerSyncEvents MessengerSyncEvents::fromCached(QList<AccountDataEvent> accountData,
                                                    const QList<Event>& events,
                                                    std::optional<QStringList> pinnedEventIds, QString roomId,
                                                    QList<Event> stateEvents) {
    MessengerSyncEvents batch;
    batch.roomId = std::move(roomId);
    batch.accountData = std::move(accountData);
    batch.stateEvents = std::move(stateEvents);
    batch.pinnedEventIds = std::move(pinnedEventIds);
    for (const Event& event : events) {
        if (event.type() == QLatin1String("m.room.message"))
            batch.messages.append(event);
        if (event.isReplied())
            batch.repliedEvents.append(event);
    }
    return batch;
}

MessengerEventContext MessengerEventContext::fromEventContext(const boost::json::object& reply,
                                                              const QString& roomId) {
    MessengerEventContext context;
    context.end = mj::string(reply, "end");
    context.eventsAfter = matrixEventsToEvents(mj::array(reply, "events_after"), roomId);
    context.eventsBefore = matrixEventsToEvents(mj::array(reply, "events_before"), roomId);
    if (const auto* event = reply.if_contains("event"))
        context.event = readEvent(*event, roomId, EventStatus::TIMELINE);
    // The event and those after it in the stream's order, those before it (newest first) below.
    if (context.event)
        context.event->setStreamOrder(nextNewerStreamOrder());
    for (Event& event : context.eventsAfter)
        event.setStreamOrder(nextNewerStreamOrder());
    for (Event& event : context.eventsBefore)
        event.setStreamOrder(nextOlderStreamOrder());
    return context;
}

QList<Event> MessengerEventContext::mergedEvents() const {
    QList<Event> out = eventsBefore;
    if (event)
        out.append(*event);
    out.append(eventsAfter);
    return out;
}

} // namespace zanth::messenger
