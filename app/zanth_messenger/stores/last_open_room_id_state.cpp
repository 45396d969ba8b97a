#include "last_open_room_id_state.h"

#include "zanth_common/router/zanth_router.h"

namespace zanth::messenger {

QCoro::Task<void> LastOpenRoomIdState::initialize(ZanthRouter& router) {
    if (m_router == &router)
        co_return;
    if (m_router)
        disconnect(m_router, nullptr, this, nullptr);
    m_router = &router;
    connect(&router, &ZanthRouter::pagesChanged, this, [this] { updateLastRoomId(); });
    updateLastRoomId();
}

void LastOpenRoomIdState::updateLastRoomId() {
    if (!m_router)
        return;
    const int roomPage = m_router->routes().indexOf(QStringLiteral("room_page"));
    const QList<MatchList>& pushed = m_router->pushed();
    for (auto it = pushed.crbegin(); it != pushed.crend(); ++it) {
        if (it->isError || it->routes.isEmpty() || it->routes.constLast() != roomPage)
            continue;
        const auto found = it->pathParameters.constFind(QStringLiteral("roomId"));
        m_lastRoomId = found == it->pathParameters.constEnd() ? std::nullopt : std::optional<QString>(*found);
        return;
    }
    m_lastRoomId = std::nullopt;
}

} // namespace zanth::messenger
