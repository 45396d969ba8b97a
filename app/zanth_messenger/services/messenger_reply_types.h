#pragma once

#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/user.h"

#include <boost/json/object.hpp>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The messenger repository's request and reply records beside the models.
namespace zanth {

// One page of the events related to one event.
struct RelationsEventsResponse {
    QList<messenger::Event> chunk;
    std::optional<QString> nextBatch;
    std::optional<QString> prevBatch;

    // Throws json::ReadError for a chunk item that is no event record.
    static RelationsEventsResponse fromJson(const boost::json::object& json);
    // "chunk" always, the tokens when present.
    boost::json::object toJson() const;
};

struct SearchEventsResult {
    double rank = 0;
    messenger::Event event;
};

struct SearchEventsResponse {
    QList<SearchEventsResult> results;
    std::int64_t count = 0;
    QStringList highlights;

    // The "room_events" member of "search_categories"; none of it gives an empty answer.
    static SearchEventsResponse fromSearchReply(const boost::json::object& reply);
};

// The kinds of a room's attached contents, with their path texts.
enum class AttachedContentType { visual, audio, link, voice };
QString attachedContentPath(AttachedContentType kind);

// The server's user directory answer with the organisation's lists.
struct MessengerSearchUsersResponse {
    bool limited = false;
    QList<messenger::MatrixProfile> results;
    QStringList regionalUnits;
    QStringList usualUnits;
    QStringList titles;

    // "limited" is required; throws std::invalid_argument without it, json::ReadError for a
    // result without "user_id".
    static MessengerSearchUsersResponse fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
};

// The one-off sync filter of the archive: left rooms only, a few state types, ten messages each.
boost::json::object composeArchivedRoomFilter(const QStringList& notRooms);

} // namespace zanth
