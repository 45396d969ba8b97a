#include "repository_room_backend.h"

#include "messenger_repository.h"

#include "zanth_messenger/cache/messenger_storage.h"

#include <exception>

namespace zanth {

namespace {

const QString kNoRepository = QStringLiteral("no repository");

} // namespace

RepositoryRoomBackend::RepositoryRoomBackend(RepositoryProvider repository, StorageProvider storage)
    : m_repository(std::move(repository)), m_storage(std::move(storage)) {}

RepositoryRoomBackend::~RepositoryRoomBackend() {
    if (messenger::roomBackend() == this)
        messenger::setRoomBackend(nullptr);
}

void RepositoryRoomBackend::install() {
    messenger::setRoomBackend(this);
}

QCoro::Task<LoadResult<QList<messenger::User>>> RepositoryRoomBackend::fetchRoomParticipants(QString roomId) {
    MessengerRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return LoadResult<QList<messenger::User>>::failure(kNoRepository);
    auto fetching = repository->fetchRoomParticipants(std::move(roomId));
    co_return co_await std::move(fetching);
}

QCoro::Task<LoadResult<messenger::User>> RepositoryRoomBackend::fetchUser(QString roomId, QString userId) {
    MessengerRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return LoadResult<messenger::User>::failure(kNoRepository);
    auto fetching = repository->fetchUser(std::move(roomId), std::move(userId));
    co_return co_await std::move(fetching);
}

QCoro::Task<LoadResult<QString>> RepositoryRoomBackend::setRoomPowerLevels(boost::json::object content,
                                                                           QString roomId) {
    MessengerRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return LoadResult<QString>::failure(kNoRepository);
    auto writing = repository->setRoomPowerLevels(std::move(content), std::move(roomId));
    co_return co_await std::move(writing);
}

QCoro::Task<LoadResult<bool>> RepositoryRoomBackend::setTyping(bool typing, QString roomId,
                                                               std::optional<int> timeoutMs, QString userId) {
    MessengerRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return LoadResult<bool>::failure(kNoRepository);
    std::optional<std::int64_t> timeout;
    if (timeoutMs)
        timeout = *timeoutMs;
    QString error;
    try {
        auto sending = repository->setTyping(typing, std::move(roomId), timeout, std::move(userId));
        co_await std::move(sending);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!error.isNull())
        co_return LoadResult<bool>::failure(error);
    co_return LoadResult<bool>::success(true);
}

void RepositoryRoomBackend::removeCachedEventId(const QString& roomId, const QString& eventId) {
    if (messenger::MessengerStorage* storage = m_storage ? m_storage() : nullptr)
        storage->removeEventId(roomId, eventId);
}

QCoro::Task<LoadResult<messenger::CachedHistoryPage>>
RepositoryRoomBackend::readOlderCachedEvents(QString roomId, messenger::CachedEventsCursor before, int count) {
    messenger::MessengerStorage* storage = m_storage ? m_storage() : nullptr;
    if (!storage)
        co_return LoadResult<messenger::CachedHistoryPage>::success(messenger::CachedHistoryPage{});
    auto reading = storage->readOlderEvents(std::move(roomId), std::move(before), count);
    co_return co_await std::move(reading);
}

} // namespace zanth
