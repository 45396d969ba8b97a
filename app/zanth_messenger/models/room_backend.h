#pragma once

#include "cached_history.h"
#include "event.h"
#include "user.h"
#include "zanth_common/models/load_result.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <boost/json/object.hpp>

#include <optional>

namespace zanth::messenger {

// A page of a room's cached events, newest first; `older` is where the next older page starts,
// none once this page reached the oldest cached event.
struct CachedHistoryPage {
    QList<Event> events;
    std::optional<CachedEventsCursor> older;
};

// What a room asks of the messenger repository and the cache. The repository implements it
// and installs itself with setRoomBackend(); tests install a double.
class RoomBackend {
public:
    virtual ~RoomBackend() = default;

    virtual QCoro::Task<LoadResult<QList<User>>> fetchRoomParticipants(QString roomId) = 0;
    virtual QCoro::Task<LoadResult<User>> fetchUser(QString roomId, QString userId) = 0;
    // Sends the whole content as the room's new power levels; the new state event's id.
    virtual QCoro::Task<LoadResult<QString>> setRoomPowerLevels(boost::json::object content,
                                                                QString roomId) = 0;
    virtual QCoro::Task<LoadResult<bool>> setTyping(bool typing, QString roomId, std::optional<int> timeoutMs,
                                                    QString userId) = 0;
    // Deletes the event from the room's cached events.
    virtual void removeCachedEventId(const QString& roomId, const QString& eventId) = 0;
    // The room's `count` cached events older than `before`; an empty last page without a cache.
    virtual QCoro::Task<LoadResult<CachedHistoryPage>> readOlderCachedEvents(QString roomId,
                                                                           CachedEventsCursor before,
                                                                           int count);
};

// The backend in use, or null before one is installed.
RoomBackend* roomBackend();
void setRoomBackend(RoomBackend* backend);

} // namespace zanth::messenger
