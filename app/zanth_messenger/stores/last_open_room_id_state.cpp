#include "last_open_room_id_state.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/helpers.h"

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
    const auto roomOf = [roomPage](const MatchList& list) -> std::optional<std::optional<QString>> {
        if (list.isError || list.routes.isEmpty() || list.routes.constLast() != roomPage)
            return std::nullopt;
        const auto found = list.pathParameters.constFind(QStringLiteral("roomId"));
        if (found == list.pathParameters.constEnd())
            return std::optional<QString>();
        // An address typed or followed may carry the id as it is: kept in the encoded form the
        // room list and the notifications compare with.
        return std::optional<QString>(nav::roomIdEncode(helpers::roomIdDecode(*found)));
    };
    const QList<MatchList>& pushed = m_router->pushed();
    for (auto it = pushed.crbegin(); it != pushed.crend(); ++it) {
        if (const auto room = roomOf(*it)) {
            m_lastRoomId = *room;
            return;
        }
    }
    // A room reached by its address is the declared location, under any pushed page.
    if (const auto room = roomOf(m_router->declared())) {
        m_lastRoomId = *room;
        return;
    }
    m_lastRoomId = std::nullopt;
}

} // namespace zanth::messenger
