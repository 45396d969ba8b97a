/*
 * Follows the badge list of whichever employee the user store holds and serves it to the card
 * together with the expanded flag. Between initialize and dispose, a change of that list also
 * writes the badge count when the held employee is the signed-in user. The binding is set up at
 * construction, so reading the badges does not depend on those two calls.
 */
#include "badges_state_local.h"

#include "zanth_common/ui/kit/zanth_rotated_icon.h"
#include "zanth_profile/stores/user_state.h"

namespace zanth::profile {

BadgesStateLocal::BadgesStateLocal(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_c(std::move(collaborators)) {
    if (!m_c.user)
        return;
    UserState* user = m_c.user;
    // Reads the record and, through it, its shared badge list: a new record and a changed list of
    // the same record both count.
    m_observed.setBinding([user]() -> std::optional<QList<ZanthBadge>> {
        std::optional<ZanthUser> held = user->bindableUser().value();
        if (!held)
            return std::nullopt;
        return held->bindableBadges().value();
    });
}

QList<ZanthBadge> BadgesStateLocal::badges() const {
    return m_observed.value().value_or(QList<ZanthBadge>());
}

QList<ZanthBadge> BadgesStateLocal::badgesForHistory() const {
    return badges().mid(0, kHistoryCount);
}

void BadgesStateLocal::initialize() {
    m_badgesChangeDisposer = m_observed.addNotifier([this] { badgesChanged(); });
}

void BadgesStateLocal::badgesChanged() {
    if (!m_c.writeTotalBadges || !m_c.user)
        return;
    const std::optional<QList<ZanthBadge>> list = m_observed.value();
    const std::optional<ZanthUser> held = m_c.user->user();
    const std::optional<QString> signedIn = m_c.user->signedInUpn();
    // Another employee's card must leave the signed-in user's count alone, so both logins have to
    // be present and equal, letter case included.
    if (!list || !held || !held->upn || !signedIn || *held->upn != *signedIn)
        return;
    m_c.writeTotalBadges(static_cast<int>(list->size()));
}

void BadgesStateLocal::showOrHideBadges() {
    if (m_expandIcon && m_expandIcon->isVisible())
        m_expandIcon->runAnimation();
    m_showBadges = !m_showBadges.value();
}

void BadgesStateLocal::dispose() {
    // Replacing the notifier with an empty one unregisters the callback.
    m_badgesChangeDisposer = QPropertyNotifier();
}

} // namespace zanth::profile
