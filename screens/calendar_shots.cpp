#include "program_at_stand.h"
#include "shots.h"

#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"

#include <QApplication>
#include <QTest>

namespace screens {

namespace {

zanth::calendar::DazezCalendarState& calendarRoot() {
    return zanth::ServiceRegistry::instance().get<zanth::calendar::DazezCalendarState>();
}

bool calendarLoading() {
    zanth::calendar::DazezCalendarEventsState* events = calendarRoot().eventsState();
    return !events || events->loadNetworkState().isLoading();
}

// Taps the first shown surface of that name.
bool calendarTap(const QString& objectName) {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* surface : top->findChildren<zanth::InkSurface*>(objectName))
            if (surface->isVisible())
                return surface->trigger();
    return false;
}

void setCalendarExpanded(bool expanded) {
    if (zanth::calendar::MonthExpandedState* month = calendarRoot().monthExpandedState())
        if (month->isMonthExpanded() != expanded)
            month->triggerMonthView();
}

} // namespace

void addCalendarShots(QList<Shot>& shots, ScreensEnv& env) {
    // The page at a location, in the list's mode with the month folded and the user's own calendar.
    const auto open = [&env](QSize size, const QString& location) {
        ProgramAtStand& program = env.use<ProgramAtStand>();
        program.signedInAndUnlocked();
        program.setWidth(size.width());
        program.router().go(QStringLiteral("/services"));
        program.reach(QStringLiteral("/services"));
        settle(100);
        program.router().go(location);
        program.reach(location);
        settleUntil([] { return calendarRoot().isInitialized() && !calendarLoading(); });
        spawn(&calendarRoot(), calendarRoot().changeCalendarView(zanth::CalendarView::TIMETABLE), "the shot's view");
        setCalendarExpanded(false);
        settle(500);
        return &program;
    };
    shots.append({QStringLiteral("calendar_timetable"), QStringLiteral("Календарь: неделя и список на семь дней"), kWide,
                  [open](QSize size) { return open(size, QStringLiteral("/calendar"))->grab(); }});
    const struct {
        const char* name;
        const char* day;
        const char* label;
    } months[] = {
        {"calendar_month_4", "2027.02.10", "Календарь: месяц в четыре недели"},
        {"calendar_month_5", "2027.01.15", "Календарь: месяц в пять недель"},
        {"calendar_month_6", "2026.08.10", "Календарь: месяц в шесть недель"},
    };
    for (const auto& m : months) {
        const QString location = QStringLiteral("/services/calendar/") + QString::fromLatin1(m.day);
        shots.append({QString::fromLatin1(m.name), QString::fromUtf8(m.label), kWide, [open, location](QSize size) {
                          ProgramAtStand* program = open(size, location);
                          calendarTap(QStringLiteral("DazezCalendarPage__monthArrow"));
                          settle(600);
                          QImage shot = program->grab();
                          setCalendarExpanded(false);
                          settle(400);
                          return shot;
                      }});
    }
    shots.append({QStringLiteral("calendar_view_sheet"), QStringLiteral("Календарь: выбор вида"), kWide, [open](QSize size) {
                      ProgramAtStand* program = open(size, QStringLiteral("/calendar"));
                      for (QWidget* top : QApplication::topLevelWidgets())
                          for (QWidget* button : top->findChildren<QWidget*>(QStringLiteral("DazezCalendarPage__changeViewIcon")))
                              if (button->isVisible())
                                  if (auto* surface = button->findChild<zanth::InkSurface*>())
                                      surface->trigger();
                      settle(600);
                      QImage shot = program->grab();
                      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program->window(),
                                      Qt::Key_Escape);
                      settle(400);
                      return shot;
                  }});
    shots.append({QStringLiteral("calendar_colleague"), QStringLiteral("Календарь коллеги: владелец в заголовке"), kWide,
                  [open](QSize size) {
                      ProgramAtStand* program = open(size, QStringLiteral("/calendar"));
                      zanth::AssistantsState* assistants = calendarRoot().assistantsState();
                      settleUntil([assistants] { return assistants && assistants->userCalendars().size() > 1; });
                      if (assistants && assistants->userCalendars().size() > 1) {
                          spawn(assistants, assistants->setSelectedUser(assistants->userCalendars().at(1)), "the shot's owner");
                          settle(300);
                          settleUntil([] { return !calendarLoading(); });
                      }
                      settle(400);
                      QImage shot = program->grab();
                      if (assistants && !assistants->userCalendars().isEmpty()) {
                          spawn(assistants, assistants->setSelectedUser(assistants->userCalendars().at(0)), "the shot's owner");
                          settleUntil([] { return !calendarLoading(); });
                      }
                      return shot;
                  }});
    shots.append({QStringLiteral("calendar_stale_update"), QStringLiteral("Календарь: обновлено давно"), kWide, [open](QSize size) {
                      ProgramAtStand* program = open(size, QStringLiteral("/calendar"));
                      if (zanth::calendar::DazezCalendarEventsState* events = calendarRoot().eventsState())
                          events->bindableLastSuccessUpdate().setValue(zanth::clock::now().addSecs(-3 * 3600));
                      settle(400);
                      return program->grab();
                  }});
}

const ShotsArea kCalendarShotsArea(QStringLiteral("calendar"), addCalendarShots);

} // namespace screens
