#include "messenger_external_room_state.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/services/messenger_repository.h"

#include <QPointer>
#include <QTimeZone>

namespace zanth::messenger {

MessengerExternalRoomState::MessengerExternalRoomState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_collaborators(std::move(collaborators)) {}

MessengerExternalRoomState::~MessengerExternalRoomState() = default;

MessengerRepository* MessengerExternalRoomState::repository() const {
    return m_collaborators.repository ? m_collaborators.repository() : nullptr;
}

QCoro::Task<void> MessengerExternalRoomState::initialize() {
    startHandling();
    co_return;
}

void MessengerExternalRoomState::startHandling() {
    if (m_expiryTimer)
        return;
    m_expiryTimer = timers::periodic(kExpiryCheckPeriod, [this] {
        const std::shared_ptr<ExternalRoom> room = m_room.value();
        if (room && room->isExpired())
            m_room = nullptr;
    });
}

QCoro::Task<std::optional<QString>> MessengerExternalRoomState::fetchByLink(QString link) {
    const auto guard = m_lifetime.guard();
    if (link.isEmpty())
        co_return std::nullopt;
    m_room = nullptr;
    LoadResult<CheckLinkResponse> result;
    if (MessengerRepository* repo = repository()) {
        auto checking = repo->checkInviteLink(link);
        result = co_await std::move(checking);
        if (!guard.alive())
            co_return std::nullopt;
    } else {
        result = LoadResult<CheckLinkResponse>::failure(QStringLiteral("Не удалось проверить ссылку"));
    }
    if (result.isSuccess()) {
        if (!result.data || result.data->roomId.isEmpty())
            co_return std::nullopt;
        const CheckLinkResponse& checked = *result.data;
        const RoomPtr known = m_collaborators.knownRoom ? m_collaborators.knownRoom(checked.roomId) : nullptr;
        if (!known) {
            std::optional<QDateTime> expiresAt;
            if (checked.expireTsMillis)
                expiresAt = QDateTime::fromMSecsSinceEpoch(*checked.expireTsMillis, QTimeZone::utc());
            std::optional<QString> name;
            if (!checked.roomName.isEmpty())
                name = checked.roomName;
            // Overlapping checks each cleared the room first: the last to finish decides it.
            m_room = std::make_shared<ExternalRoom>(checked.roomId, name, checked.topic, checked.imgUrl,
                                                    expiresAt, link);
        }
        co_return checked.roomId;
    }
    if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, link] {
            if (guard.alive())
                spawn(
                    this,
                    [this, guard, link]() -> QCoro::Task<void> {
                        auto fetching = this->fetchByLink(link);
                        co_await std::move(fetching);
                    },
                    "MessengerExternalRoomState.fetchByLink");
        }));
        co_return std::nullopt;
    }
    setError(result.errorMessage());
    co_return std::nullopt;
}

QCoro::Task<void> MessengerExternalRoomState::dispose() {
    m_expiryTimer.reset();
    m_room = nullptr;
    clearState();
    co_return;
}

} // namespace zanth::messenger
