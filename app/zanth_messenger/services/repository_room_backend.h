#pragma once

#include "zanth_messenger/models/room_backend.h"

#include <functional>

namespace zanth {

class MessengerRepository;

namespace messenger {
class MessengerStorage;
}

// What the rooms ask of the server and the cache, answered by the repository and the storage of
// the moment of each call. While it is installed (install()), it must outlive every call it
// started; its destructor takes it out again.
class RepositoryRoomBackend final : public messenger::RoomBackend {
public:
    using RepositoryProvider = std::function<MessengerRepository*()>;
    // Null when no cache was made: then nothing is cached to forget.
    using StorageProvider = std::function<messenger::MessengerStorage*()>;

    RepositoryRoomBackend(RepositoryProvider repository, StorageProvider storage);
    ~RepositoryRoomBackend() override;
    RepositoryRoomBackend(const RepositoryRoomBackend&) = delete;
    RepositoryRoomBackend& operator=(const RepositoryRoomBackend&) = delete;

    // Makes it the rooms' backend.
    void install();

    QCoro::Task<LoadResult<QList<messenger::User>>> fetchRoomParticipants(QString roomId) override;
    QCoro::Task<LoadResult<messenger::User>> fetchUser(QString roomId, QString userId) override;
    QCoro::Task<LoadResult<QString>> setRoomPowerLevels(boost::json::object content, QString roomId) override;
    // The repository passes a failed typing notice on; here it becomes the result's error.
    QCoro::Task<LoadResult<bool>> setTyping(bool typing, QString roomId, std::optional<int> timeoutMs,
                                            QString userId) override;
    void removeCachedEventId(const QString& roomId, const QString& eventId) override;
    QCoro::Task<LoadResult<messenger::CachedHistoryPage>>
    readOlderCachedEvents(QString roomId, messenger::CachedEventsCursor before, int count) override;

private:
    RepositoryProvider m_repository;
    StorageProvider m_storage;
};

} // namespace zanth
