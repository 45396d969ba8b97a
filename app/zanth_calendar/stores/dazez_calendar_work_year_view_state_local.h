#pragma once

#include "zanth_calendar/utils/work_year_items.h"
#include "zanth_common/models/calendar/dazez_calendar_event.h"
#include "zanth_common/models/calendar/day.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QRgb>

#include <memory>

namespace zanth::calendar {

class DazezCalendarRepository;
class SelectedDayState;

// The meetings of the day whose sheet is open; a load lasts at least kMinimumLoadMs so that its
// placeholders never flash.
class DazezEventsForDayStateLocal : public QObject, public Disposable {
    Q_OBJECT
public:
    static constexpr int kMinimumLoadMs = 300;

    explicit DazezEventsForDayStateLocal(DazezCalendarRepository* repository, QObject* parent = nullptr);

    NetworkState& networkState() { return m_network; }
    QList<DazezCalendarEvent> events() const { return m_events.value(); }
    QBindable<QList<DazezCalendarEvent>> bindableEvents() { return &m_events; }

    QCoro::Task<void> initialize() { co_return; }
    QCoro::Task<void> loadEventsForDay(QDateTime date);
    QCoro::Task<void> dispose() override;

private:
    DazezCalendarRepository* m_repository;
    Lifetime m_lifetime;
    NetworkState m_network;
    QProperty<QList<DazezCalendarEvent>> m_events;
    // Only the last load writes: a sheet opened on another day meanwhile wins.
    quint64 m_generation = 0;
};

// The production calendar of the year: its days by key ("yyyy.MM.dd") as the service gives them,
// the year's rows for the view, and the calendar, working and non-working days of the selected
// day's month, quarter, half-year and year.
class DazezCalendarWorkYearViewStateLocal : public QObject, public Disposable {
    Q_OBJECT
public:
    DazezCalendarWorkYearViewStateLocal(DazezCalendarRepository* repository, SelectedDayState& selectedDay,
                                        QObject* parent = nullptr);
    ~DazezCalendarWorkYearViewStateLocal() override;

    NetworkState& network() { return m_network; }
    bool isLoading() const { return m_network.isLoading(); }
    SelectedDayState& selectedDayState() { return m_selectedDay; }
    DazezEventsForDayStateLocal& eventsForDayStateLocal() { return *m_eventsForDay; }
    // Built once, by the first initialize(); the view shows that year from then on.
    const QList<WorkYearItem>& workYearItems() const { return m_items; }
    int workYearItemsYear() const { return m_itemsYear; }

    QHash<QString, Day> days() const { return m_days.value(); }
    QBindable<QHash<QString, Day>> bindableDays() { return &m_days; }
    // Replaces the days as a whole, as a load does.
    void setDays(QHash<QString, Day> days) { m_days = std::move(days); }

    // Loads the days and builds the items; a second call while one runs waits for it.
    QCoro::Task<void> initialize();
    QCoro::Task<void> loadDays();
    QCoro::Task<void> dispose() override;

    // The day's entry; a working day without a date when the calendar lists none.
    Day dayData(const QDate& date) const;
    QString fetchDayTypeName(const QDate& date) const;
    QRgb fetchDayTypeColor(const QDate& date, bool isLightTheme) const;
    int nonWorkingDaysInMonth(int year, int month) const;

    Day selectedDayData() const;
    // The first non-working day from the selected day on, within 366 days; else the selected day.
    QDateTime nearestWeekendToSelected() const;

    // The selected day's periods: a month, its quarter, its half-year, its year.
    enum class Period { month, quarter, halfYear, year };
    static QList<int> periodMonths(Period period, int month);
    int daysInSelected(Period period) const;
    int nonWorkingDaysInSelected(Period period) const;
    int workingDaysInSelected(Period period) const {
        return daysInSelected(period) - nonWorkingDaysInSelected(period);
    }

Q_SIGNALS:
    void initializeFinished();

private:
    DazezCalendarRepository* m_repository;
    SelectedDayState& m_selectedDay;
    Lifetime m_lifetime;
    NetworkState m_network;
    std::unique_ptr<DazezEventsForDayStateLocal> m_eventsForDay;
    QList<WorkYearItem> m_items;
    int m_itemsYear = 0;
    bool m_initializing = false;
    QProperty<QHash<QString, Day>> m_days;
};

} // namespace zanth::calendar
