#include "dazez_calendar_events_dialog.h"

#include "zanth_calendar/ui/dazez_calendar_event_item.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::calendar {

QList<QWidget*> makeDazezEventCards(KitContext& kit, const CalendarViewHooks& hooks,
                                    const QList<DazezCalendarEvent>& events) {
    QList<QWidget*> cards;
    for (const DazezCalendarEvent& event : events)
        cards << new DazezCalendarEventItem(kit, hooks, event);
    return cards;
}

namespace {

void showCards(ZanthModals& modals, KitContext& kit, const CalendarViewHooks& hooks,
               const QList<DazezCalendarEvent>& events) {
    QPointer<ZanthModals> guard(&modals);
    QList<QWidget*> cards = makeDazezEventCards(kit, hooks, events);
    spawn(
        &modals,
        [guard, cards]() -> QCoro::Task<void> {
            if (!guard)
                co_return;
            auto showing = guard->showScrollDialog(cards);
            co_await std::move(showing);
        },
        "the calendar's events dialog");
}

} // namespace

void goToDazezConflictEventsPage(ZanthModals& modals, KitContext& kit, const CalendarViewHooks& hooks,
                                 const QList<DazezCalendarEvent>& events) {
    showCards(modals, kit, hooks, events);
}

void goToDazezEventsAllDayPage(ZanthModals& modals, KitContext& kit, const CalendarViewHooks& hooks,
                               const QList<DazezCalendarEvent>& events) {
    showCards(modals, kit, hooks, events);
}

} // namespace zanth::calendar
