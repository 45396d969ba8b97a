#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

#include <functional>

namespace zanth {
class HomeCalendarSource;
class HomeDazezNotesSource;
class HomeMailSource;
} // namespace zanth

namespace zanth::workspace {

// The tabs of the home page, in the tab bar's order.
enum class HomeTabType { calendar = 0, mail = 1, news = 2 };

QString homeTabTitle(HomeTabType tab);

// The chosen tab of the home page and the calendar's and mail's loads behind it.
class HomeTabsState : public NetworkState {
    Q_OBJECT
public:
    // Each lookup may answer null: that neighbour is not built, its loads are skipped.
    struct Collaborators {
        std::function<HomeCalendarSource*()> calendar;
        std::function<HomeMailSource*()> mail;
        std::function<HomeDazezNotesSource*()> dazezNotes;
        // The Vesk flavour loads no calendar and no mail.
        bool isVesk = false;
        // The preference "showMail".
        std::function<bool()> showMail;
    };

    explicit HomeTabsState(Collaborators collaborators, QObject* parent = nullptr);

    HomeTabType currentTab() const { return m_currentTab; }
    QBindable<HomeTabType> bindableCurrentTab() { return &m_currentTab; }
    int tabIndex() const { return int(m_currentTab.value()); }
    bool isMailEnabled() const;
    // The calendar's events are loading; false without a calendar.
    bool dazezEventsLoading() const;

    QCoro::Task<void> initialize();
    QCoro::Task<void> setCurrentTab(int index);
    QCoro::Task<void> refresh();
    QCoro::Task<void> loadMail(bool showPreload = true);
    // Does nothing unless isInitialLoad: the home stores and sections always pass it.
    QCoro::Task<void> loadEvents(bool isInitialLoad = false, bool showPreload = true, bool clearEvents = false);
    // The next user starts on the calendar tab.
    void dispose();

Q_SIGNALS:
    void currentTabChanged();

private:
    bool passEntryRequired() const;

    Collaborators m_c;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(HomeTabsState, HomeTabType, m_currentTab, HomeTabType::calendar,
                                         &HomeTabsState::currentTabChanged)
};

} // namespace zanth::workspace
