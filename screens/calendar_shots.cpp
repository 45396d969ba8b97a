/*
 * Fills a list with named calendar pictures, where an entry carries a label, a size and a lambda
 * that drives the program into a state and returns its image. Building the list draws nothing; the
 * lambdas run later, so they hold their settings by value and the environment by reference. They
 * work on one calendar state fetched from the service registry, which outlives a single picture.
 * The common opener therefore resets the view mode and the month fold, while the selected day,
 * calendar owner and week length are put back by the shots that change them. Starting work and
 * waiting for it are separate steps throughout.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_calendar/module/calendar_routes.h"
#include "zanth_calendar/stores/dazez_calendar_delegate_state.h"
#include "zanth_calendar/ui/calendar_select_user_button.h"
#include "zanth_calendar/ui/dazez_calendar_answer_dialogs.h"
#include "zanth_calendar/ui/dazez_calendar_delegate_event_page.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_calendar/ui/dazez_calendar_event_info_dialog.h"
#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/stores/dazez_calendar_work_year_view_state_local.h"
#include "zanth_calendar/pages/dazez_calendar_page.h"
#include "zanth_calendar/pages/ln_pass_entry_page.h"
#include "zanth_calendar/pages/mock_calendar_page.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_calendar/stores/dazez_notes_pass_entry_state.h"
#include "zanth_calendar/ui/dazez_calendar_day_info.h"
#include "zanth_calendar/ui/dazez_calendar_day_view.h"
#include "zanth_calendar/ui/dazez_calendar_work_year_view.h"
#include "zanth_common/stores/zanth_password_text_field_state.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_calendar/ui/dazez_calendar_week_view.h"
#include "zanth_calendar/ui/horizontal_pager.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"

#include <QApplication>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace screens {

namespace {

// Looked up anew at every call, so no lambda keeps a reference from the time the list was built.
zanth::calendar::DazezCalendarState& calendarRoot() {
    return zanth::ServiceRegistry::instance().get<zanth::calendar::DazezCalendarState>();
}

// A missing events state counts as loading. A wait for "not loading" thus also waits for that
// state to exist, and code after such a wait has seen it at least once.
bool calendarLoading() {
    zanth::calendar::DazezCalendarEventsState* events = calendarRoot().eventsState();
    return !events || events->loadNetworkState().isLoading();
}

// Taps the first shown surface of that name.
bool calendarTap(const QString& objectName) {
    // All top-level widgets are searched, not just the program's main window, so a surface in a
    // separate popup is found too. Hidden widgets can carry the same name and are passed over. The
    // result is what the surface's trigger reports, or false when nothing shown matches.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* surface : top->findChildren<zanth::InkSurface*>(objectName))
            if (surface->isVisible())
                return surface->trigger();
    return false;
}

// The month state is asked to switch, not told a value, so the current value is compared first.
// Without that check, asking for "folded" on a folded month would unfold it. With no month state
// the call does nothing, which is why it has to come after the calendar has initialized.
void setCalendarExpanded(bool expanded) {
    if (zanth::calendar::MonthExpandedState* month = calendarRoot().monthExpandedState())
        if (month->isMonthExpanded() != expanded)
            month->triggerMonthView();
}

// The id is built from the title alone, so two events with one title share an id, and adding the
// same set again in a later shot produces the same ids. Give a new event a title of its own. The
// notice type set here is a default that the invitations replace.
zanth::DazezCalendarEvent shotEvent(const QString& title, QDateTime start, QDateTime end,
                                    zanth::DazezCalendarCreatedEventType type = zanth::DazezCalendarCreatedEventType::meeting) {
    zanth::DazezCalendarEvent e(std::move(start), std::move(end));
    e.id = QStringLiteral("shot-") + title;
    e.setTitle(title);
    e.noticeType = QStringLiteral("A");
    e.eventType = type;
    return e;
}

// The hour the pictures' overlapping meetings start: some hours before now, inside the day.
int shotBaseHour() {
    // At 14:20 this gives 11; at 01:20 the difference is -2 and becomes 0. The latest possible
    // result is 20, and the longest meeting built on it ends at 22:30, so the hours passed to
    // QTime stay valid and the day is not crossed.
    return std::clamp(zanth::clock::now().time().hour() - 3, 0, 20);
}

// What the stand's week lacks for the timetables' pictures: three all-day events today, a night's
// meeting into today, three all-day events tomorrow; added beside the stand's own, nothing removed.
void addShotEvents() {
    // With no events state there is nothing to add to, and the timetable shots simply show what is
    // already there.
    zanth::calendar::DazezCalendarEventsState* events = calendarRoot().eventsState();
    if (!events)
        return;
    // The date comes from the program's own clock, the same one shotBaseHour() reads, so the
    // events and the overlapping block land on one day.
    const QDate today = zanth::clock::now().date();
    const auto at = [](QDate day, int h, int m = 0) { return QDateTime(day, QTime(h, m), Qt::LocalTime); };
    using Type = zanth::DazezCalendarCreatedEventType;
    // The all-day look depends on the event type passed last, not on the hours: these entries run
    // from 8 to 20 like an ordinary long meeting would. The night entry keeps the default meeting
    // type and crosses midnight, from 22:00 yesterday to 01:30 today, so part of it belongs to
    // each day.
    const QList<zanth::DazezCalendarEvent> added = {
        shotEvent(QStringLiteral("Дежурство по офису"), at(today, 8), at(today, 20), Type::allDay),
        shotEvent(QStringLiteral("День открытых дверей"), at(today, 8), at(today, 20), Type::allDay),
        shotEvent(QStringLiteral("Годовщина компании"), at(today, 8), at(today, 20), Type::anniversary),
        shotEvent(QStringLiteral("Выезд на площадку"), at(today.addDays(1), 8), at(today.addDays(1), 20), Type::allDay),
        shotEvent(QStringLiteral("Аудит"), at(today.addDays(1), 8), at(today.addDays(1), 20), Type::allDay),
        shotEvent(QStringLiteral("Ночной релиз"), at(today.addDays(-1), 22), at(today, 1, 30)),
    };
    // Six meetings at once a few hours before now: the day shows four and a "+N".
    QList<zanth::DazezCalendarEvent> overlapping;
    const int base = shotBaseHour();
    const QStringList titles = {QStringLiteral("Планирование квартала"), QStringLiteral("Обзор бюджета"),
                                QStringLiteral("Собеседование"), QStringLiteral("Синхронизация команд"),
                                QStringLiteral("Звонок с поставщиком"), QStringLiteral("Разбор инцидента")};
    // Starts cycle through minutes 0, 15 and 30, and ends alternate between one and two hours
    // later, at half past. With base 11 the first runs 11:00 to 12:30, the second 11:15 to 13:30,
    // the third 11:30 to 12:30. All six share 11:30 to 12:30, which makes them compete for width;
    // other offsets must keep such a common stretch.
    for (int i = 0; i < titles.size(); ++i)
        overlapping << shotEvent(titles.at(i), at(today, base, 15 * (i % 3)), at(today, base + 1 + i % 2, 30));
    // An empty window: nothing of the stand's goes.
    const QDateTime never(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime);
    // Both lists go in through one merge, so the events state takes a single change instead of
    // two.
    events->mergeWindow(added + overlapping, never, never);
}

// The login is the only part that tells users' addresses apart, so it must differ between people
// in one meeting. The email is a copy of the upn.
zanth::ZanthUser shotUser(const QString& login, const QString& name, const QString& surname) {
    zanth::ZanthUser user;
    user.upn = login + QStringLiteral("@go.lumo.test");
    user.email = user.upn;
    user.name = name;
    user.surname = surname;
    return user;
}

// Unanswered invitations of today still ahead, for the banner, the page and the card: a meeting
// of five with a place, and one of three.
QList<zanth::DazezCalendarEvent> addShotInvitations() {
    // An empty list is returned when there is no events state. Callers that use the first
    // invitation check for that before calling first(), which needs a non-empty list.
    zanth::calendar::DazezCalendarEventsState* events = calendarRoot().eventsState();
    if (!events)
        return {};
    const QDateTime now = zanth::clock::now();
    // The next full hour, capped at 22. At 14:20 the start is 15:00, the review runs to 16:30 and
    // the second meeting from 15:30 to 16:00. At the cap the review ends at 23:30, still on the
    // same day, so a later cap or a longer meeting would spill past midnight.
    const QDateTime start = QDateTime(now.date(), QTime(std::min(now.time().hour() + 1, 22), 0), Qt::LocalTime);
    const zanth::ZanthUser olga = shotUser(QStringLiteral("olga.smirnova"), QStringLiteral("Ольга"), QStringLiteral("Смирнова"));
    // The organizer comes first among the participants as well. The smaller meeting takes the
    // first three of this list, so the order decides who is in it, and the organizer stays in
    // both.
    QList<zanth::ZanthUser> five{olga, shotUser(QStringLiteral("a"), QStringLiteral("Анна"), QStringLiteral("Соколова")),
                                 shotUser(QStringLiteral("b"), QStringLiteral("Борис"), QStringLiteral("Ильин")),
                                 shotUser(QStringLiteral("c"), QStringLiteral("Вера"), QStringLiteral("Орлова")),
                                 shotUser(QStringLiteral("d"), QStringLiteral("Глеб"), QStringLiteral("Жуков"))};
    zanth::DazezCalendarEvent review = shotEvent(QStringLiteral("Ревью дизайна приложения"), start, start.addSecs(5400));
    // Replaces the notice type that shotEvent() sets; the two events differ from the timetable
    // ones in this field, their organizer and their participants.
    review.noticeType = QStringLiteral("I");
    review.organizator = olga;
    review.setParticipants(five);
    review.conversationRoom = QStringLiteral("Переговорная 3.14 «Енисей»");
    zanth::DazezCalendarEvent sync = shotEvent(QStringLiteral("Синхронизация с аналитиками"), start.addSecs(1800),
                                               start.addSecs(3600));
    sync.noticeType = QStringLiteral("I");
    sync.organizator = olga;
    sync.setParticipants(five.mid(0, 3));
    // A window of zero length far in the past, for the same reason as in addShotEvents().
    const QDateTime never(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime);
    events->mergeWindow({review, sync}, never, never);
    // The order matters to callers: the first element is the meeting with the room and five
    // participants, and that is the one the card, the decline and the delegation are opened for.
    return {review, sync};
}

// Views that are hidden but still in the widget tree are skipped, and null means that none of the
// type is on show. Polling code calls this on every turn instead of keeping the pointer, because
// the view may not exist yet on the first turns.
template <typename View> View* shownView(ProgramAtStand& program) {
    for (View* view : program.window().findChildren<View*>())
        if (view->isVisible())
            return view;
    return nullptr;
}


// The production calendar's year, the sheets it opens and the working hours.
template <typename Open> void addCalendarYearShots(QList<Shot>& shots, Open open) {
    // The opener is a template parameter because it is a lambda of the caller. It is copied into
    // each shot, since the shots run after this function has returned; it must take a size and a
    // location and return a pointer to the program.
    const auto openYear = [open](QSize size) {
        ProgramAtStand* program = open(size, QStringLiteral("/calendar"));
        // MONTH is the mode under which the work-year view is expected below. The change is only
        // started here, and the wait that follows finds out when its result is on screen.
        spawn(&calendarRoot(), calendarRoot().changeCalendarView(zanth::CalendarView::MONTH), "the shot's view");
        // The rows appear 30 ms apart and the column scrolls to the month: until the last day shows
        // and the scroll has come to rest on its target.
        settleUntil([program] {
            auto* view = shownView<zanth::calendar::DazezCalendarWorkYearView>(*program);
            auto* year = calendarRoot().workYearViewStateLocal();
            if (!view || !year || year->network().isLoading() || year->workYearItemsYear() <= 0)
                return false;
            // The cell of 31 December is the last to appear, so its presence means the rows are
            // complete. The scroll bar may rest on its maximum instead of the target: a target of
            // 3000 with a range ending at 2600 stops at 2600. Comparing with the target alone
            // would never succeed for months near the end of the year.
            return view->cellOf(QDate(year->workYearItemsYear(), 12, 31)) && view->scrollTarget() &&
                   view->scrollAnimation()->state() != QAbstractAnimation::Running &&
                   (view->verticalScrollBar()->value() == *view->scrollTarget() ||
                    view->verticalScrollBar()->value() == view->verticalScrollBar()->maximum());
        });
        settle(100);
        return program;
    };
    const auto closeSheet = [](ProgramAtStand* program) {
        // Escape goes to the widget with the focus, so that an open sheet gets it before the page
        // does. When nothing has the focus the window takes it, as keyClick needs a widget to send
        // to.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program->window(), Qt::Key_Escape);
        settle(400);
        // The selected day is kept in the shared calendar state and would otherwise carry over
        // into the next shot. Every shot that opens a day or sheet here ends through this lambda.
        calendarRoot().selectedDay().set(zanth::clock::now());
    };
    shots.append({QStringLiteral("calendar_year"), QStringLiteral("Календарь: производственный календарь года"), kWide,
                  [openYear](QSize size) { return openYear(size)->grab(); }});
    // Fixed when the list is built and captured by the shots, so the table, the dialog and their
    // labels agree on one year.
    const int year = zanth::clock::now().date().year();
    const struct {
        const char* name;
        QDate day;
        // Not slept for: the shot only compares it with 300. The 900 rows wait for the day's
        // meetings to arrive, and the 120 row is taken while they are still loading.
        int wait;
        const char* label;
    } days[] = {
        {"calendar_year_day_workday", QDate(year, 12, 15), 900, "Календарь: рабочий день и ближайший выходной"},
        {"calendar_year_day_holiday", QDate(year, 1, 7), 900, "Календарь: праздничный день"},
        {"calendar_year_day_past", QDate(year, 2, 10), 900, "Календарь: прошедший день без встреч"},
        {"calendar_year_day_loading", QDate(year, 12, 15), 120, "Календарь: встречи дня загружаются"},
    };
    for (const auto& d : days) {
        // Copied out of the row because the table is a local array that is gone by the time the
        // lambda runs.
        const QDate day = d.day;
        const int wait = d.wait;
        shots.append({QString::fromLatin1(d.name), QString::fromUtf8(d.label), kWide, [openYear, closeSheet, day, wait](QSize size) {
                          ProgramAtStand* program = openYear(size);
                          // Calling the view's own selection handler does not depend on the day's
                          // cell being scrolled into sight, as a click at a position would.
                          if (auto* view = shownView<zanth::calendar::DazezCalendarWorkYearView>(*program))
                              view->onSelect(day);
                          // The sheet up and its meetings loading (the skeletons' picture) or come.
                          const bool loadingShot = wait < 300;
                          // The comparison serves both kinds of picture: the loading one waits
                          // until the network state says loading, the others until it says it is
                          // not. The sheet must be on show in either case.
                          settleUntil([program, loadingShot] {
                              auto* sheet = shownView<zanth::calendar::DazezCalendarDayInfo>(*program);
                              auto* year = calendarRoot().workYearViewStateLocal();
                              return sheet && year &&
                                     year->eventsForDayStateLocal().networkState().isLoading() == loadingShot;
                          });
                          // The sheet at rest: whole in the window, its top the same over three turns.
                          int lastTop = -1;
                          // Counts consecutive turns without movement. For tops 900, 500, 200,
                          // 200, 200, 200 it goes 0, 0, 0, 1, 2, 3 and the wait ends on the sixth
                          // turn. Any movement sets it back to 0, so a slow step in the animation
                          // is not taken for its end.
                          int still = 0;
                          settleUntil([program, &lastTop, &still] {
                              auto* sheet = shownView<zanth::calendar::DazezCalendarDayInfo>(*program);
                              if (!sheet)
                                  return false;
                              const int top = sheet->mapTo(&program->window(), QPoint(0, 0)).y();
                              still = top == lastTop ? still + 1 : 0;
                              lastTop = top;
                              // Being still is not enough, because a sheet can also stand still
                              // below the window's edge before it starts to rise. One pixel of
                              // overhang is allowed for rounding.
                              return still >= 3 && top + sheet->height() <= program->window().height() + 1;
                          }, 2000);
                          // The extra pause is kept from the loading shot, whose skeletons could
                          // be replaced by the meetings during it.
                          if (!loadingShot)
                              settle(300);
                          // The program's grab lets the page settle longer than the meetings' floor
                          // of 300 ms: the skeletons' picture is taken at once.
                          QImage shot = loadingShot ? program->window().grab().toImage() : program->grab();
                          // The loading shot is taken with a request under way. Waiting for it
                          // before closing the sheet keeps that load from running on into the next
                          // shot; for the other rows the condition normally holds already.
                          settleUntil([] {
                              auto* year = calendarRoot().workYearViewStateLocal();
                              return year && !year->eventsForDayStateLocal().networkState().isLoading();
                          });
                          closeSheet(program);
                          return shot;
                      }});
    }
    shots.append({QStringLiteral("calendar_year_day_dialog"), QStringLiteral("Календарь: сведения о дне"), kWide,
                  [openYear, closeSheet, year](QSize size) {
                      ProgramAtStand* program = openYear(size);
                      // Opened directly with the services from the registry, so no day has to be
                      // found and tapped. The sheet is then closed the same way as the others,
                      // which also resets the selected day.
                      zanth::calendar::openDazezDayInfoDialog(zanth::calendar::calendarServices(zanth::ServiceRegistry::instance()), QDate(year, 1, 1));
                      settle(700);
                      QImage shot = program->grab();
                      closeSheet(program);
                      return shot;
                  }});
    // The label is read from the tab titles while the list is being built, so there must be at
    // least four of them. The tab number is also part of the picture's name, so reordering tabs
    // changes what a name shows.
    for (int tab = 0; tab < 4; ++tab) {
        shots.append({QStringLiteral("calendar_year_hours_%1").arg(tab),
                      QStringLiteral("Календарь: нормы рабочего времени, ") +
                          zanth::calendar::DazezCalendarWorkingHoursStandard::tabsTitles().at(tab),
                      kWide, [openYear, closeSheet, tab](QSize size) {
                          ProgramAtStand* program = openYear(size);
                          // The object name belongs to the button, while the part that reacts is
                          // the ink surface inside it. That is why the button is found first and
                          // its child triggered, instead of using calendarTap(), which looks for a
                          // surface bearing the name itself.
                          for (auto* button : program->window().findChildren<zanth::ZanthIconButton*>(
                                   QStringLiteral("DazezCalendarPage__viewActionIcon")))
                              if (button->isVisible())
                                  if (auto* surface = button->findChild<zanth::InkSurface*>())
                                      surface->trigger();
                          settle(700);
                          // The sheet can only be searched for after the pause above, since the
                          // trigger is what brings it up. Choosing the tab starts another change,
                          // hence the second pause before the picture.
                          for (auto* sheet : program->window().findChildren<zanth::calendar::DazezCalendarWorkingHoursStandard*>())
                              if (sheet->isVisible())
                                  sheet->selectTab(tab);
                          settle(400);
                          QImage shot = program->grab();
                          closeSheet(program);
                          return shot;
                      }});
    }
}

// The Dazez Notes password page in each of its modes, and after a refused password.
void addPassEntryShots(QList<Shot>& shots, ScreensEnv& env) {
    // The mode is the last part of the route, so a new mode needs no more than a new word in the
    // loop below. The environment is held by reference and has to outlive the list of shots; the
    // returned pointer is to a program the environment keeps.
    const auto openPage = [&env](QSize size, const QString& mode) {
        ProgramAtStand& program = env.use<ProgramAtStand>();
        program.signedInAndUnlocked();
        program.setWidth(size.width());
        const QString location = QStringLiteral("/home/profile/settings/ln-set-pass/") + mode;
        program.router().go(location);
        program.reach(location);
        settle(600);
        return &program;
    };
    for (const char* mode : {"login", "update", "register"}) {
        const QString m = QString::fromLatin1(mode);
        shots.append({QStringLiteral("ln_pass_entry_") + m, QStringLiteral("Вход в Dazez Notes: ") + m, kWide,
                      [openPage, m](QSize size) { return openPage(size, m)->grab(); }});
    }
    shots.append({QStringLiteral("ln_pass_entry_failure"), QStringLiteral("Вход в Dazez Notes: неверный пароль"), kWide,
                  [openPage](QSize size) {
                      ProgramAtStand* program = openPage(size, QStringLiteral("register"));
                      for (auto* page : program->window().findChildren<zanth::calendar::LNPassEntryPage*>()) {
                          // A page left hidden in the tree must not be fed the password: only the
                          // one on show is the picture's subject.
                          if (!page->isVisible())
                              continue;
                          // The text goes into the state behind the field, and the page's own
                          // Enter handler is then run, so the refusal comes by the same handler
                          // that a user's Enter reaches. The text has to be set before the handler
                          // starts.
                          page->state().passwordState()->setControllerText(QStringLiteral("wrong-password"));
                          spawn(page, page->handleEnterPressed(), "the shot's password");
                      }
                      // Longer than the pauses for plain navigation, since the password must be
                      // checked and the refusal drawn. The Escape after the picture dismisses what
                      // the refusal may have put up, so that the next shot does not inherit it.
                      settle(1500);
                      QImage shot = program->grab();
                      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program->window(),
                                      Qt::Key_Escape);
                      settle(400);
                      return shot;
                  }});
}

// The tour's still pictures of the calendar, drawn alone at a phone's size: the list, the list
// under the view-mode menu, and the day.
void addMockCalendarShots(QList<Shot>& shots, ScreensEnv& env) {
    const struct {
        const char* name;
        zanth::CalendarView view;
        bool menu;
        const char* label;
    } pages[] = {
        {"calendar_mock_list", zanth::CalendarView::TIMETABLE, false, "Тур: календарь, список"},
        {"calendar_mock_menu", zanth::CalendarView::TIMETABLE, true, "Тур: календарь, выбор вида"},
        {"calendar_mock_day", zanth::CalendarView::DAY, false, "Тур: календарь, новая встреча"},
    };
    for (const auto& m : pages) {
        const zanth::CalendarView view = m.view;
        const bool menu = m.menu;
        shots.append({QString::fromLatin1(m.name), QString::fromUtf8(m.label), QSize(420, 860),
                      [&env, view, menu](QSize size) {
                          // The returned program is not used: the call is made for its effect,
                          // bringing the program up before KitContext is fetched from the
                          // registry.
                          env.use<ProgramAtStand>().signedInAndUnlocked();
                          auto& kit = zanth::ServiceRegistry::instance().get<zanth::KitContext>();
                          // The page lives on the stack and is gone when the shot returns, so it
                          // leaves nothing in the program's window to restore.
                          zanth::calendar::MockCalendarPage page(kit, view, menu);
                          // The page must count as shown for its layout to run and for isVisible()
                          // to be true below, yet should not appear on the desktop. Qt reads this
                          // attribute when the widget is shown, so it is set before show().
                          page.setAttribute(Qt::WA_DontShowOnScreen);
                          page.resize(size);
                          page.show();
                          // Laid out once the key the tour reads last in this configuration has its place.
                          const QString last = menu ? zanth::calendar::MockCalendarPage::calendarIntroMenuKey
                                                    : zanth::calendar::MockCalendarPage::calendarIntroActionButtonKey;
                          // The key doubles as the widget's object name. A part that has not been
                          // laid out yet sits at y 0, so a position below that is taken as the
                          // sign that the layout has run.
                          settleUntil([&page, last] {
                              QWidget* part = page.findChild<QWidget*>(last);
                              return part && part->isVisible() && part->y() > 0;
                          });
                          return page.grab().toImage();
                      }});
    }
}

} // namespace

void addCalendarShots(QList<Shot>& shots, ScreensEnv& env) {
    addMockCalendarShots(shots, env);
    // The page at a location, in the list's mode with the month folded and the user's own calendar.
    const auto open = [&env](QSize size, const QString& location) {
        // The steps run in this order for every shot that uses the opener: sign in, size,
        // navigate, wait for data, then reset the mode and the fold. Only the width is taken from
        // the size.
        ProgramAtStand& program = env.use<ProgramAtStand>();
        program.signedInAndUnlocked();
        program.setWidth(size.width());
        // Going through another page first makes the calendar be entered again even if the
        // previous shot ended on the very same location.
        program.router().go(QStringLiteral("/services"));
        program.reach(QStringLiteral("/services"));
        settle(100);
        program.router().go(location);
        program.reach(location);
        // Must come before the resets: until the calendar is initialized the month state may be
        // absent, and setCalendarExpanded() would then silently do nothing.
        settleUntil([] { return calendarRoot().isInitialized() && !calendarLoading(); });
        // An earlier shot may have left the day, week or year mode in the shared state. The
        // calendar's owner is not reset here, so a shot that changes it has to put it back.
        spawn(&calendarRoot(), calendarRoot().changeCalendarView(zanth::CalendarView::TIMETABLE), "the shot's view");
        setCalendarExpanded(false);
        settle(500);
        return &program;
    };
    shots.append({QStringLiteral("calendar_timetable"), QStringLiteral("Календарь: неделя и список на семь дней"), kWide,
                  [open](QSize size) { return open(size, QStringLiteral("/calendar"))->grab(); }});
    // Counted in weeks from Monday. February 2027 starts on a Monday and has 28 days, exactly four
    // rows. January 2027 starts on a Friday, so 4 blanks and 31 days make 35 cells, five rows.
    // August 2026 starts on a Saturday: 5 and 31 make 36 cells, which need a sixth row.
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
                          // The opener has just folded the month, so this single tap unfolds it.
                          // Without that known starting point the same tap could fold it.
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
                      // The name is on a wrapper and the reacting surface is its child, so
                      // calendarTap() does not fit here. All top-level widgets are searched in
                      // case the icon is outside the main window.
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
                      // Entry 1 is used as the colleague and entry 0 as the calendar to return to.
                      // If no second calendar has come by the end of the wait, the picture is
                      // still taken, with the owner unchanged.
                      if (assistants && assistants->userCalendars().size() > 1) {
                          spawn(assistants, assistants->setSelectedUser(assistants->userCalendars().at(1)), "the shot's owner");
                          // Gives the reload time to begin. Checked straight after the switch, the
                          // loading flag could still be the idle one from before, and the picture
                          // would show the previous owner's events.
                          settle(300);
                          settleUntil([] { return !calendarLoading(); });
                      }
                      settle(400);
                      QImage shot = program->grab();
                      if (assistants && !assistants->userCalendars().isEmpty()) {
                          // The selected owner lives in shared state that the opener leaves alone,
                          // so later shots would show the colleague's calendar. The wait lets the
                          // reload finish before the next shot starts navigating.
                          spawn(assistants, assistants->setSelectedUser(assistants->userCalendars().at(0)), "the shot's owner");
                          settleUntil([] { return !calendarLoading(); });
                      }
                      return shot;
                  }});
    shots.append({QStringLiteral("calendar_stale_update"), QStringLiteral("Календарь: обновлено давно"), kWide, [open](QSize size) {
                      ProgramAtStand* program = open(size, QStringLiteral("/calendar"));
                      // Three hours, 10800 seconds, before the clock's present. It is written
                      // after the opener has waited for the load to end, so that load does not
                      // overwrite it with a fresh time.
                      if (zanth::calendar::DazezCalendarEventsState* events = calendarRoot().eventsState())
                          events->bindableLastSuccessUpdate().setValue(zanth::clock::now().addSecs(-3 * 3600));
                      settle(400);
                      return program->grab();
                  }});
    // A reload that failed: the month kept, its failure and the retry above it.
    shots.append({QStringLiteral("calendar_load_error"), QStringLiteral("Календарь: обновление не удалось"), kWide, [open](QSize size) {
                      ProgramAtStand* program = open(size, QStringLiteral("/calendar"));
                      // No request is made: the error is written straight into the network state
                      // after a load has finished, so the events already there stay. The period in
                      // the text is fixed and does not follow the month shown.
                      if (zanth::calendar::DazezCalendarEventsState* events = calendarRoot().eventsState())
                          events->loadNetworkState().setError(
                              QStringLiteral("Не удалось загрузить события в календарь за период 22 ноября 2026 - 8 января 2027"));
                      settle(400);
                      return program->grab();
                  }});
    // The timetables: today's day with its band and overlaps, a held drag, a past day, and the week in
    // seven and five days.
    const auto openMode = [open](QSize size, zanth::CalendarView view) {
        ProgramAtStand* program = open(size, QStringLiteral("/calendar"));
        // The events are merged while the list mode is still on, so the timetable is built with
        // them already present. Every shot in these modes merges them again under the same ids.
        addShotEvents();
        spawn(&calendarRoot(), calendarRoot().changeCalendarView(view), "the shot's view");
        settle(700);
        return program;
    };
    shots.append({QStringLiteral("calendar_day"), QStringLiteral("Календарь: день, наложения и весь день"), kWide,
                  [openMode](QSize size) {
                      ProgramAtStand* program = openMode(size, zanth::CalendarView::DAY);
                      // The scroll range has one unit per minute of the day. A base hour of 11
                      // gives 630, so the grid begins at 10:30, half an hour above the overlapping
                      // block. A base of 0 gives -30, which the scroll bar limits to its minimum.
                      if (auto* day = shownView<zanth::calendar::DazezCalendarDayView>(*program))
                          day->scrollBar()->setValue(shotBaseHour() * 60 - 30);
                      settle(200);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("calendar_day_drag"), QStringLiteral("Календарь: новая встреча перетаскиванием"), kWide,
                  [openMode](QSize size) {
                      ProgramAtStand* program = openMode(size, zanth::CalendarView::DAY);
                      auto* day = shownView<zanth::calendar::DazezCalendarDayView>(*program);
                      if (!day)
                          return program->grab();
                      // Puts 7:00 at the top, so that the drag's position a few hours lower is in
                      // sight. It comes before the point is mapped, because scrolling moves the
                      // content and would make the global position wrong.
                      day->scrollBar()->setValue(420);
                      settle(100);
                      // The feedback's top over 10:07 of the grid, the pointer 80 below it.
                      QWidget* content = day->pager()->parentWidget();
                      const QPoint global = content->mapToGlobal(QPoint(day->width() / 2, 607 + 80));
                      day->startDrag(global);
                      // Moved to the same point it started from, so the drag gets a position to
                      // show without a change of place.
                      day->moveDrag(global);
                      settle(300);
                      QImage shot = program->grab();
                      // Cancelled, not dropped, so that the held drag does not end as a new
                      // meeting and does not remain active for the next shot.
                      day->cancelDrag();
                      return shot;
                  }});
    shots.append({QStringLiteral("calendar_day_past"), QStringLiteral("Календарь: прошедший день"), kWide,
                  [openMode](QSize size) {
                      ProgramAtStand* program = openMode(size, zanth::CalendarView::DAY);
                      // Set through the shared selected day, and put back to now after the
                      // picture. The scroll to 8:30, 510 minutes, follows the pause so that it
                      // applies to the day that has by then been switched to.
                      calendarRoot().selectedDay().set(zanth::clock::now().addDays(-2));
                      settle(400);
                      if (auto* day = shownView<zanth::calendar::DazezCalendarDayView>(*program))
                          day->scrollBar()->setValue(8 * 60 + 30);
                      settle(300);
                      QImage shot = program->grab();
                      calendarRoot().selectedDay().set(zanth::clock::now());
                      return shot;
                  }});
    // The answers: an invitation's card with its actions, the day's banner and the page of them.
    shots.append({QStringLiteral("calendar_event_card"), QStringLiteral("Календарь: карточка приглашения с ответами"), kWide,
                  [open](QSize size) {
                      ProgramAtStand* program = open(size, QStringLiteral("/calendar"));
                      const auto invitations = addShotInvitations();
                      // The card is opened for the event as returned, with no need to find and tap
                      // it in the list.
                      if (!invitations.isEmpty())
                          zanth::calendar::openDazezEventInfo(zanth::calendar::calendarServices(zanth::ServiceRegistry::instance()), invitations.first());
                      settle(900);
                      QImage shot = program->grab();
                      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program->window(),
                                      Qt::Key_Escape);
                      settle(400);
                      return shot;
                  }});
    shots.append({QStringLiteral("calendar_unaccepted_banner"), QStringLiteral("Календарь: неподтвержденные встречи дня"), kWide,
                  [openMode](QSize size) {
                      ProgramAtStand* program = openMode(size, zanth::CalendarView::DAY);
                      // Added after the day view is up, so the banner has to appear in answer to
                      // the change in the events. The timetable events that the mode's opener
                      // merged are in this picture too.
                      addShotInvitations();
                      settle(700);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("calendar_unaccepted_page"), QStringLiteral("Календарь: непринятые встречи"), kWide,
                  [open](QSize size) {
                      ProgramAtStand* program = open(size, QStringLiteral("/calendar"));
                      addShotInvitations();
                      // Started and not awaited: the shot goes on to the picture while the
                      // coroutine pushes the page. The day whose invitations are listed is today,
                      // where addShotInvitations() puts them.
                      spawn(&program->router(), [router = &program->router()]() -> QCoro::Task<void> {
                          auto pushing = zanth::nav::goToUnacceptedDazezEventsPage(*router, zanth::clock::now());
                          co_await std::move(pushing);
                      }, "the shot's page");
                      settle(700);
                      QImage shot = program->grab();
                      // Leaves the pushed page, which would otherwise still be open when the next
                      // shot begins.
                      program->router().go(QStringLiteral("/calendar"));
                      settle(300);
                      return shot;
                  }});
    // The follow-ups of an answer: the series decline's question, the delegation with its search
    // open, and the owner's sheet of an assistant.
    const auto pressEscape = [](ProgramAtStand* program, int times) {
        // The focus is looked up before every press, since closing one layer can hand it to the
        // layer below. The count is the number of layers the shot has opened: one for a question
        // or a sheet, two for the delegation with its search.
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program->window(),
                            Qt::Key_Escape);
            settle(300);
        }
    };
    shots.append({QStringLiteral("calendar_decline_choice"), QStringLiteral("Календарь: отклонение серии встреч"), kWide,
                  [open, pressEscape](QSize size) {
                      ProgramAtStand* program = open(size, QStringLiteral("/calendar"));
                      auto invitations = addShotInvitations();
                      if (!invitations.isEmpty() && calendarRoot().eventsState()) {
                          zanth::DazezCalendarEvent series = invitations.first();
                          // Set on a copy, so the event held by the calendar stays a single
                          // meeting. The series id is what leads to the question about the series
                          // instead of a plain decline.
                          series.seriesEventID = QStringLiteral("shot-series");
                          // Spawned because the reaction is waiting for an answer while the
                          // picture is taken; the Escape below then dismisses the question.
                          spawn(&program->window(),
                                zanth::calendar::DazezCalendarShowDialogReactions::onDeclineEvent(
                                    zanth::calendar::calendarServices(zanth::ServiceRegistry::instance()),
                                    *calendarRoot().eventsState(), series),
                                "the shot's decline");
                      }
                      settle(700);
                      QImage shot = program->grab();
                      pressEscape(program, 1);
                      return shot;
                  }});
    shots.append({QStringLiteral("calendar_delegate"), QStringLiteral("Календарь: делегирование приглашения"), kWide,
                  [open, pressEscape](QSize size) {
                      ProgramAtStand* program = open(size, QStringLiteral("/calendar"));
                      auto invitations = addShotInvitations();
                      if (!invitations.isEmpty()) {
                          zanth::DazezCalendarEvent series = invitations.first();
                          series.seriesEventID = QStringLiteral("shot-series");
                          spawn(&program->window(),
                                zanth::calendar::DazezCalendarShowDialogReactions::onDelegateEvent(
                                    zanth::calendar::calendarServices(zanth::ServiceRegistry::instance()), series),
                                "the shot's delegation");
                      }
                      settle(500);
                      // The page exists only after the pause above. Opening its search also needs
                      // a pause, because the typing that follows goes to whichever line edit has
                      // the focus by then.
                      for (auto* page : program->window().findChildren<zanth::calendar::DazezCalendarDelegateEventPage*>())
                          page->state().triggerShowSelect(true);
                      settle(500);
                      // Typed into the search as a keyboard does.
                      if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                          for (const QChar letter : QStringLiteral("Ива")) {
                              // A line edit inserts the event's text, so the key code can be 0 for
                              // letters with no Qt key of their own in mind. One event per letter
                              // makes the field change three times, as in real typing. sendEvent()
                              // delivers at once and does not take ownership, so an event on the
                              // stack is right.
                              QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
                              QCoreApplication::sendEvent(edit, &press);
                          }
                      settle(1500);
                      QImage shot = program->grab();
                      // The search text is held by the contacts state in the registry, not by the
                      // page, and would still be there when the search is next opened. The lookup
                      // here can come back empty, hence the check.
                      if (auto* contacts = zanth::ServiceRegistry::instance().find<zanth::ContactsState>())
                          contacts->searchController().setText(QString());
                      pressEscape(program, 2);
                      return shot;
                  }});
    shots.append({QStringLiteral("calendar_owner_sheet"), QStringLiteral("Календарь: календарь пользователя"), kWide,
                  [open, pressEscape](QSize size) {
                      ProgramAtStand* program = open(size, QStringLiteral("/calendar"));
                      if (zanth::AssistantsState* assistants = calendarRoot().assistantsState()) {
                          // Loaded before the button is pressed, so that the sheet has the
                          // calendars to list.
                          spawn(assistants, assistants->loadUserCalendars(), "the shot's calendars");
                          settle(500);
                      }
                      for (auto* button : program->window().findChildren<zanth::calendar::CalendarSelectUserButton*>())
                          if (button->isVisible()) {
                              // A real click in the middle of the inner button, which must
                              // therefore be on screen. The loop stops after the first visible
                              // one, as a second click could act on the sheet just opened.
                              QTest::mouseClick(button->button(), Qt::LeftButton, {}, button->button()->rect().center());
                              break;
                          }
                      settle(800);
                      QImage shot = program->grab();
                      pressEscape(program, 1);
                      return shot;
                  }});
    // Both pictures use the same view mode; the number of days is a separate setting in the shared
    // state. It is returned to 7 after each picture, so the five-day week does not reach later
    // shots.
    for (const int length : {7, 5}) {
        const QString name = QStringLiteral("calendar_week%1").arg(length);
        const QString label = QStringLiteral("Календарь: неделя из %1 дней").arg(length);
        shots.append({name, label, kWide, [openMode, length](QSize size) {
                          ProgramAtStand* program = openMode(size, zanth::CalendarView::WEEK7);
                          calendarRoot().calendarWeekLength().setWeekLength(length);
                          settle(300);
                          // The working morning, with the stand's meetings.
                          if (auto* week = shownView<zanth::calendar::DazezCalendarWeekView>(*program))
                              week->scrollBar()->setValue(8 * 60 + 30);
                          settle(300);
                          QImage shot = program->grab();
                          calendarRoot().calendarWeekLength().setWeekLength(7);
                          return shot;
                      }});
    }
    addCalendarYearShots(shots, open);
    addPassEntryShots(shots, env);
}

// The area is registered by this object's constructor, which runs during static initialization. It
// only hands over the name and the function; the shots are listed when that function is called.
const ShotsArea kCalendarShotsArea(QStringLiteral("calendar"), addCalendarShots);

} // namespace screens
