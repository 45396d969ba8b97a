#pragma once

#include "messenger_global_search_state.h"

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {
class MessengerRepository;
}

namespace zanth::messenger {

// The public rooms of the homeserver's directory, page after page, at most one entry per room.
// The root store owns the one instance; the global search and the open rooms add what they find.
class PublicChannelsState : public NetworkState {
    Q_OBJECT
public:
    static constexpr std::int64_t kPageSize = 20;

    explicit PublicChannelsState(std::function<MessengerRepository*()> repository, QObject* parent = nullptr);

    QList<PublicRoomEntry> rooms() const { return m_rooms; }
    QBindable<QList<PublicRoomEntry>> bindableRooms() { return &m_rooms; }
    // The empty text asks for the first page; none: the directory has no further page.
    std::optional<QString> nextBatch() const { return m_nextBatch; }
    bool canLoadMore() const { return m_canLoadMore; }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }
    bool isFirstLoading() const { return m_isFirstLoading; }
    QBindable<bool> bindableIsFirstLoading() { return &m_isFirstLoading; }
    bool isFirstLoadingError() const { return m_isFirstLoadingError; }
    QBindable<bool> bindableIsFirstLoadingError() { return &m_isFirstLoadingError; }
    std::optional<PublicRoomEntry> entryById(const QString& roomId) const;

    QCoro::Task<void> initialize();
    QCoro::Task<void> refresh();
    QCoro::Task<void> fetchRooms();
    // An entry of a room already listed replaces it in place; the rest are appended.
    void handlePublicRoomsChunk(const QList<PublicRoomEntry>& entries);
    // Adds the room when the directory lists it as public; a failure changes nothing.
    QCoro::Task<void> fetchPublicRoom(QString roomId, std::optional<QString> initialName);
    void dispose();

private:
    MessengerRepository* repository() const;

    std::function<MessengerRepository*()> m_repository;
    QProperty<QList<PublicRoomEntry>> m_rooms;
    QProperty<std::optional<QString>> m_nextBatch{QString()};
    QProperty<bool> m_canLoadMore;
    QProperty<bool> m_isFirstLoading;
    QProperty<bool> m_isFirstLoadingError;
    // Moves at each refresh and dispose: a page asked for before it is not merged.
    quint64 m_generation = 0;
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
