/*
 * Drives the loading of one employee card and its closing. initialize notes who was held, waits
 * for the load, then for the signed-in user's own card starts the insurance load and waits for the
 * vacation periods; dispose keeps a load still under way from going on to those later steps.
 */
#include "user_details_state_local.h"

#include "zanth_profile/stores/user_state.h"

namespace zanth::profile {

UserDetailsStateLocal::UserDetailsStateLocal(Collaborators collaborators, UserDetailsNavigation navigation,
                                             QObject* parent)
    : QObject(parent), m_c(std::move(collaborators)), m_navigation(std::move(navigation)) {}

QCoro::Task<void> UserDetailsStateLocal::initialize() {
    if (!m_c.user)
        co_return;
    const auto guard = m_lifetime.guard();
    // Taken before the load replaces the held record, since dispose may have to put it back.
    m_previousUser = m_c.user->user();
    if (!m_navigation.upn)
        co_return;
    const bool held = m_previousUser && m_previousUser->upn == m_navigation.upn;
    auto loading = m_c.user->loadUserByUpn(*m_navigation.upn, m_navigation.structure, held);
    co_await std::move(loading);
    // The card may have been disposed during the wait, and then the store can already hold another
    // employee.
    if (!guard.alive())
        co_return;
    // The signed-in user's own card brings their insurance and vacation data along.
    const std::optional<ZanthUser> shown = m_c.user->user();
    if (shown && m_c.user->isCurrentUser() && m_c.loadInsurance)
        m_c.loadInsurance();
    if (shown && m_c.user->isCurrentUser() && m_c.user->isVacationEnabled() && shown->internalNumber &&
        !shown->internalNumber->isEmpty()) {
        auto vacation = m_c.user->loadVacationPeriods();
        co_await std::move(vacation);
    }
}

QCoro::Task<void> UserDetailsStateLocal::deleteAssistant() {
    if (!m_navigation.upn || !m_navigation.isAssistant || !m_c.deleteAssistant)
        co_return;
    auto deleting = m_c.deleteAssistant(*m_navigation.upn);
    co_await std::move(deleting);
}

void UserDetailsStateLocal::dispose() {
    m_lifetime.end();
    if (m_c.user && m_c.cardBeneath && m_c.cardBeneath())
        m_c.user->setUser(m_previousUser);
}

} // namespace zanth::profile
