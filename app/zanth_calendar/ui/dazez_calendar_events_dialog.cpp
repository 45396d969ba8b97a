/*
 * Shows a list of events as cards in a scrolling dialog. Both entry points lead to showCards,
 * which sorts its own copy of the events, builds a card for each and spaces them out. It then
 * starts a coroutine that opens the dialog, so the callers do not wait for it to close.
 */
#include "dazez_calendar_events_dialog.h"

#include "zanth_calendar/ui/dazez_calendar_event_item.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::calendar {

// The cards come back without a parent and in the order of the events; the caller has to give them
// an owner.
QList<QWidget*> makeDazezEventCards(KitContext& kit, const CalendarViewHooks& hooks,
                                    const QList<DazezCalendarEvent>& events) {
    QList<QWidget*> cards;
    for (const DazezCalendarEvent& event : events)
        cards << new DazezCalendarEventItem(kit, hooks, event);
    return cards;
}

namespace {

// The space between two cards, as the unanswered invitations have it.
constexpr int kCardSpacing = 12;

void showCards(ZanthModals& modals, KitContext& kit, const CalendarViewHooks& hooks,
               QList<DazezCalendarEvent> events) {
    // A guarded pointer for the coroutine, which turns null if the modals are destroyed.
    QPointer<ZanthModals> guard(&modals);
    // By start, whatever order the ids or the reply gave.
    std::stable_sort(events.begin(), events.end(),
                     [](const DazezCalendarEvent& a, const DazezCalendarEvent& b) { return a.start < b.start; });
    QList<QWidget*> cards;
    const QList<QWidget*> made = makeDazezEventCards(kit, hooks, events);
    // Each card but the last is wrapped in a widget with a 12-pixel bottom margin, so three cards
    // give two wrapped ones and a bare one, with no gap at the end.
    for (qsizetype i = 0; i < made.size(); ++i) {
        if (i + 1 == made.size()) {
            cards << made.at(i);
            continue;
        }
        auto* spaced = new QWidget;
        spaced->setObjectName(QStringLiteral("DazezCalendarEventsDialog__spaced"));
        auto* column = new QVBoxLayout(spaced);
        column->setContentsMargins(0, 0, 0, kCardSpacing);
        column->addWidget(made.at(i));
        cards << spaced;
    }
    spawn(
        &modals,
        [guard, cards]() -> QCoro::Task<void> {
            // Nothing suspends between this check and the call below, so the pointer cannot turn
            // null in between.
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
