/*
 * Holds the state of a room's invite link: the newest link id, the chosen expiry date and whether
 * that date is being edited. Two bound properties derive from these, so the full link and the
 * validity flag follow each change without being set by hand. generateLink() reads the date, asks
 * a repository for a new id and reports progress through the inherited loading and error state.
 * dispose() ends the lifetime that a waiting generateLink() checks before it writes.
 */
#include "room_invite_links_state.h"

#include "messenger_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_messenger/services/messenger_repository.h"

namespace zanth::messenger {

RoomInviteLinksState::RoomInviteLinksState(QString roomId, MessengerState& root,
                                           std::function<MessengerRepository*()> repository, QObject* parent)
    : NetworkState(parent), m_roomId(std::move(roomId)), m_root(root), m_repository(std::move(repository)) {
    // Invalid in one case: expiry editing is on and no date is chosen yet. With editing off the
    // missing date means a link without expiry, which is valid.
    m_isValidated.setBinding([this] {
        const bool editing = m_isExpiredDateEditing.value();
        const bool dated = m_expiredDate.value().has_value();
        return !editing || dated;
    });
    // No id gives no link. Otherwise the id is appended to the base: id "abc" gives the base
    // followed by /messenger/join/abc.
    m_generatedLink.setBinding([this]() -> std::optional<QString> {
        const std::optional<QString> id = m_linkId.value();
        if (!id)
            return std::nullopt;
        return m_root.webLinkBase() + QStringLiteral("/messenger/join/") + *id;
    });
}

MessengerRepository* RoomInviteLinksState::repository() const {
    if (m_repository)
        return m_repository();
    return m_root.repository();
}

RoomPtr RoomInviteLinksState::room() const {
    return m_root.getRoomById(m_roomId);
}

void RoomInviteLinksState::setExpiredDateEditing(bool value) {
    // Batched so that observers don't see editing switched off while the old date is still set.
    PropertyBatch batch;
    m_isExpiredDateEditing = value;
    if (!value)
        setExpiredDate(std::nullopt);
}

std::optional<QDate> RoomInviteLinksState::setExpiredDate(std::optional<QDate> date) {
    m_expiredDate = date;
    return date;
}

QCoro::Task<void> RoomInviteLinksState::generateLink() {
    const auto guard = m_lifetime.guard();
    const RoomPtr current = room();
    if (!current || !current->canGenerateLink() || !m_isValidated.value())
        co_return;
    {
        // The old link goes before the request, so a failed attempt leaves no link behind. The
        // inner scope closes this batch before the co_await; otherwise the cleared link and
        // loading state would be held back until the reply.
        PropertyBatch batch;
        m_linkId = std::nullopt;
        clearError();
        setLoading(true);
    }
    LoadResult<QString> result;
    if (MessengerRepository* repo = repository()) {
        auto generating = repo->generateInviteLink(m_expiredDate.value(), m_roomId);
        result = co_await std::move(generating);
        // dispose() may have run during the wait; nothing of this object may be touched then.
        if (!guard.alive())
            co_return;
    } else {
        result = LoadResult<QString>::failure(
            QStringLiteral("Невозможно сгенерировать ссылку. Попробуйте ещё раз. Если ошибка повторяется, "
                           "пожалуйста, обратитесь в поддержку"));
    }
    PropertyBatch batch;
    // A success without data is handled as a failure, because there is no id to build a link from.
    if (result.isSuccess() && result.data)
        m_linkId = *result.data;
    else
        setError(result.errorMessage());
    setLoading(false);
}

QCoro::Task<void> RoomInviteLinksState::dispose() {
    PropertyBatch batch;
    m_lifetime.end();
    m_linkId = std::nullopt;
    m_isExpiredDateEditing = false;
    m_expiredDate = std::nullopt;
    co_return;
}

QString RoomInviteLinksState::toString() const {
    const RoomPtr current = room();
    const auto text = [](const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); };
    const std::optional<QDate> date = m_expiredDate.value();
    return QStringLiteral("isExpiredDateEditing: %1\nexpiredDate: %2\nisValidated: %3\nroom: %4\n"
                          "generatedLink: %5\ncanSendLink: %6")
        .arg(m_isExpiredDateEditing.value() ? "true" : "false",
             date ? date->toString(Qt::ISODate) : QStringLiteral("null"), m_isValidated.value() ? "true" : "false",
             current ? current->id() : QStringLiteral("null"), text(m_generatedLink.value()),
             canSendLink() ? "true" : "false");
}

} // namespace zanth::messenger
