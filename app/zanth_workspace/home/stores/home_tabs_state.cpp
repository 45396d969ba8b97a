/*
 * Keeps the chosen home tab and loads the calendar and mail behind it. Sources are asked for
 * through getter functions at each use, so one may be absent in one call and present in the next.
 * While the notes password is due, events and mail are not requested and only their loading state
 * is cleared. dispose() ends the lifetime, and initialize() can start it again.
 */
#include "home_tabs_state.h"

#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth::workspace {

QString homeTabTitle(HomeTabType tab) {
    switch (tab) {
    case HomeTabType::calendar:
        return QStringLiteral("Календарь");
    case HomeTabType::mail:
        return QStringLiteral("Почта");
    case HomeTabType::news:
        return QStringLiteral("Новости");
    }
    return {};
}

HomeTabsState::HomeTabsState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)) {
    reserveBindingStorage(this, m_currentTab);
}

bool HomeTabsState::isMailEnabled() const {
    // Without a showMail function mail counts as wanted; Vesk has none whatever the preference.
    return !m_c.isVesk && (!m_c.showMail || m_c.showMail());
}

bool HomeTabsState::dazezEventsLoading() const {
    HomeCalendarSource* calendar = m_c.calendar ? m_c.calendar() : nullptr;
    return calendar && calendar->bindableEventsLoading().value();
}

bool HomeTabsState::passEntryRequired() const {
    HomeDazezNotesSource* notes = m_c.dazezNotes ? m_c.dazezNotes() : nullptr;
    return notes && notes->bindablePassEntryRequired().value();
}

QCoro::Task<void> HomeTabsState::initialize() {
    // Comes before the Vesk return, so the lifetime is restarted for either flavour.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    if (m_c.isVesk)
        co_return;
    HomeCalendarSource* calendar = m_c.calendar ? m_c.calendar() : nullptr;
    if (!calendar)
        co_return;
    auto initializing = calendar->initialize();
    co_await std::move(initializing);
}

QCoro::Task<void> HomeTabsState::setCurrentTab(int index) {
    // `news` is the upper bound, so a tab placed after it in the enum would be refused here.
    if (index < 0 || index > int(HomeTabType::news))
        co_return;
    const auto tab = HomeTabType(index);
    if (tab == m_currentTab.value())
        co_return;
    // Set before the load is awaited, so the switch does not wait for the data. Choosing news
    // loads nothing.
    m_currentTab = tab;
    if (tab == HomeTabType::calendar) {
        auto loading = loadEvents(true, false);
        co_await std::move(loading);
    } else if (tab == HomeTabType::mail) {
        auto loading = loadMail(false);
        co_await std::move(loading);
    }
}

QCoro::Task<void> HomeTabsState::refresh() {
    const auto guard = m_lifetime.guard();
    auto events = loadEvents(true);
    co_await std::move(events);
    // Mail follows the events in sequence, and is skipped if dispose() ended the lifetime in
    // between.
    if (!guard.alive())
        co_return;
    auto mail = loadMail();
    co_await std::move(mail);
}

QCoro::Task<void> HomeTabsState::loadMail(bool showPreload) {
    if (!isMailEnabled())
        co_return;
    HomeMailSource* mail = m_c.mail ? m_c.mail() : nullptr;
    if (!mail)
        co_return;
    if (passEntryRequired()) {
        // No refresh will run to end the loading state, so it is cleared by hand.
        mail->clearLoading();
        co_return;
    }
    auto refreshing = mail->refresh(showPreload);
    co_await std::move(refreshing);
}

QCoro::Task<void> HomeTabsState::loadEvents(bool isInitialLoad, bool showPreload, bool clearEvents) {
    // A call with isInitialLoad false does nothing at all, whatever the other two flags say.
    if (!isInitialLoad || m_c.isVesk)
        co_return;
    HomeCalendarSource* calendar = m_c.calendar ? m_c.calendar() : nullptr;
    if (!calendar)
        co_return;
    if (passEntryRequired()) {
        calendar->clearEventsLoading();
        co_return;
    }
    auto loading = calendar->loadEvents(showPreload, clearEvents);
    co_await std::move(loading);
}

void HomeTabsState::dispose() {
    m_lifetime.end();
    m_currentTab = HomeTabType::calendar;
}

} // namespace zanth::workspace
