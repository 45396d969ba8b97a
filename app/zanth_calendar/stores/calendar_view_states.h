#pragma once

#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QProperty>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zanth::calendar {

class DazezCalendarEventsState;
class SelectedDayState;

// A pager the day and week views follow: the page it shows, and whether a view is attached. A jump
// moves it without animation.
class CalendarPager {
public:
    explicit CalendarPager(int initialPage) : m_page(initialPage) {}
    int page() const { return m_page.value(); }
    QBindable<int> bindablePage() { return &m_page; }
    bool isAttached() const { return m_attached; }
    void setAttached(bool attached) { m_attached = attached; }
    void jumpToPage(int page) { m_page = page; }

private:
    QProperty<int> m_page;
    bool m_attached = false;
};

// The day and week pagers of the calendar, counted from the first day of the events store's loaded
// window, and what a swipe to another page does to the selected day and the window.
class DazezCalendarSwipeState : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        // The calendar's selected day and its events store (none before the root store made it).
        std::function<SelectedDayState*()> selectedDay;
        std::function<DazezCalendarEventsState*()> events;
    };

    explicit DazezCalendarSwipeState(Collaborators collaborators, QObject* parent = nullptr);
    void setCollaborators(Collaborators collaborators) { m_c = std::move(collaborators); }

    CalendarPager* dayPageController() const { return m_day.get(); }
    CalendarPager* weekPageController() const { return m_week.get(); }
    void initDayController();
    void initWeekController();

    // Days from the window's first day to the selected day, and from its Monday to the selected
    // day's Monday; none before a window loaded.
    std::optional<int> diffFirst() const;
    std::optional<int> diffFirstMonday() const;

    void jumpTo();
    void onSwipeDay(int page);
    void onSwipeWeek(int page);
    void dispose();

private:
    QCoro::Task<void> loadThenJump(int year, int month, bool week);

    Collaborators m_c;
    Lifetime m_lifetime;
    std::unique_ptr<CalendarPager> m_day;
    std::unique_ptr<CalendarPager> m_week;
};

// The day a calendar view shows, with its time of day, and its pagers.
class SelectedDayState : public QObject, public Disposable {
    Q_OBJECT
public:
    explicit SelectedDayState(DazezCalendarSwipeState::Collaborators pagers = {}, QObject* parent = nullptr);

    QDateTime value() const { return m_value.value(); }
    QBindable<QDateTime> bindableValue() { return &m_value; }
    // Written directly, without moving the pagers.
    void setValue(const QDateTime& v) { m_value = v; }
    // "yyyy.MM.dd" of the value's day.
    QString key() const { return m_key.value(); }
    QBindable<QString> bindableKey() { return &m_key; }
    DazezCalendarSwipeState& swipeState() { return *m_swipe; }

    QCoro::Task<void> initialize() { co_return; }
    void set(const QDateTime& day);
    void decreaseMonth();
    void increaseMonth();
    void decreaseWeek();
    void increaseWeek();
    QCoro::Task<void> dispose() override;

private:
    QProperty<QDateTime> m_value;
    QProperty<QString> m_key;
    std::unique_ptr<DazezCalendarSwipeState> m_swipe;
};

// The week rows' length (5 or 7) and the dates the month view's week strip shows.
class CalendarWeekLengthState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int weekLength() const { return m_weekLength.value(); }
    QBindable<int> bindableWeekLength() { return &m_weekLength; }
    QList<QDateTime> currentWeekDates() const { return m_dates.value(); }
    QBindable<QList<QDateTime>> bindableCurrentWeekDates() { return &m_dates; }

    void setWeekLength(int n);
    QList<QDateTime> setWeekDates(const QList<QDateTime>& dates);

private:
    QProperty<int> m_weekLength{7};
    QProperty<QList<QDateTime>> m_dates;
};

// Whether the month grid is unfolded, and how many week rows it then needs.
class MonthExpandedState : public QObject, public Disposable {
    Q_OBJECT
public:
    explicit MonthExpandedState(SelectedDayState& selectedDay, bool isMonthExpanded = false,
                                QObject* parent = nullptr);
    bool isMonthExpanded() const { return m_expanded.value(); }
    QBindable<bool> bindableIsMonthExpanded() { return &m_expanded; }
    int monthViewWeeksCount() const { return m_weeks.value(); }
    QBindable<int> bindableMonthViewWeeksCount() { return &m_weeks; }

    QCoro::Task<void> initialize() { co_return; }
    bool triggerMonthView();
    QCoro::Task<void> dispose() override { co_return; }

    // The week rows the month of `day` needs: 4, 5 or 6.
    static int fetchWeeksCount(const QDateTime& day);

private:
    SelectedDayState& m_selectedDay;
    QProperty<bool> m_expanded;
    QProperty<int> m_weeks;
};

// A clock that writes the current time every interval, counted from its making.
class CurrentTimeState : public QObject, public Disposable {
    Q_OBJECT
public:
    explicit CurrentTimeState(std::chrono::milliseconds interval, QObject* parent = nullptr);
    QDateTime value() const { return m_value.value(); }
    QBindable<QDateTime> bindableValue() { return &m_value; }
    QCoro::Task<void> dispose() override;

private:
    Lifetime m_lifetime;
    QProperty<QDateTime> m_value;
};

} // namespace zanth::calendar
