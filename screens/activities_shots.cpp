/*
 * Adds the screenshots of the events poster, the home page's deck, the category and tag lists and
 * the event page. Each entry pairs an id, a title and a size with a function that brings the
 * program to a route, polls until the widgets and stores show the wanted state, and returns the
 * grabbed image. The shots get their program from the same ScreensEnv and poll one ActivitiesState
 * from the registry, so a shot has to set its own starting point and clear away what it opened.
 * Script a server reply before navigating, because the page asks for its data on the way in.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_activities/pages/activity_by_tag_page.h"
#include "zanth_activities/pages/activity_page.h"
#include "zanth_activities/pages/poster_events_page.h"
#include "zanth_activities/router/activities_routes.h"
#include "zanth_activities/stores/activities_state.h"
#include "zanth_activities/ui/home_activities_section.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/components/card_swiper/zanth_card_swiper.h"
#include "zanth_common/ui/components/card_swiper/zanth_card_swiper_info.h"
#include "zanth_common/ui/kit/zanth_sliding_segmented_control.h"
#include "zanth_common/utils/async/spawn.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace screens {

namespace {

zanth::ActivitiesState& posterStore() {
    return zanth::ServiceRegistry::instance().get<zanth::ActivitiesState>();
}

// An empty name matches every object name, so the type alone decides. Hidden widgets are passed
// over because pages under the current one may still exist. Only descendants of the top-level
// windows are searched, not those windows themselves. Null means nothing is visible yet, which
// lets the waits below call this repeatedly.
template <typename T> T* posterShown(const QString& name = {}) {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>(name))
            if (widget->isVisible())
                return widget;
    return nullptr;
}

// Only the width of the size is applied; the height is ignored.
ProgramAtStand& posterAtStand(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    return program;
}

// A click where a person would make it: on the window, over the target's centre.
void click(QWidget* target) {
    // The event goes to the native window, so the position must be in window coordinates and
    // whatever lies on top there receives the click. A 40×40 button at (100, 60) is clicked at
    // (119, 79), since the centre of its rect is (19, 19).
    QWidget* window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      target->mapTo(window, target->rect().center()));
}

// The poster once its categories, its deck and the chosen tab are in.
zanth::activities::PosterEventsPage* openPoster(ProgramAtStand& program, zanth::ActivitiesSection section) {
    // The section enters the store before the page opens, and the tab awaited below is chosen from
    // the same value; the two must agree or the wait looks for the wrong tab.
    posterStore().setCurrentSection(section);
    zanth::nav::goToPosterEventsPage(program.router());
    program.reach(QStringLiteral("/services/poster-events"));
    const QString tab = section == zanth::ActivitiesSection::liked
                            ? QStringLiteral("PosterEventsPage__liked")
                            : QStringLiteral("PosterEventsPage__collection");
    // The order of the tests matters: page is checked first because the last test dereferences it.
    // The deck and the liked list must both be idle whichever section was asked for, and the
    // swiper may show anything but its skeleton, so a poster without cards passes too.
    settleUntil([&] {
        auto* page = posterShown<zanth::activities::PosterEventsPage>();
        auto& deck = posterStore().activitiesSwiperState();
        auto& liked = posterStore().likedActivitiesLocalState();
        return page && posterStore().isFirstLoaded() && !posterStore().isLoading() && !deck.isLoading() &&
               !liked.isLoading() && posterShown<QWidget>(tab) &&
               page->deckSection()->swiper()->shown() != zanth::ZanthCardSwiper::Shown::skeleton;
    });
    // Looked up again because the pointer in the wait is local to it. The result can be null, so
    // callers that use the page must check it.
    return posterShown<zanth::activities::PosterEventsPage>();
}

QImage posterShot(ScreensEnv& env, QSize size, zanth::ActivitiesSection section) {
    ProgramAtStand& program = posterAtStand(env, size);
    openPoster(program, section);
    settle(350); // the thumb's slide
    return program.grab();
}

// The event page once what it shows is in: its action row, or the page of an event that is gone.
QImage eventShot(ProgramAtStand& program, const QString& id, const std::function<bool()>& ready) {
    // The detour through home puts another route between two event shots. The wide and the narrow
    // shot both open event 2002, and without it the second would ask for the route already on
    // screen.
    program.router().go(QStringLiteral("/home"));
    program.reach(QStringLiteral("/home"));
    zanth::nav::goToBaseActivityDetailPage(program.router(), id);
    program.reach(QStringLiteral("/services/cms/activity/") + id);
    settleUntil(ready);
    settle(300); // the page's entrance
    return program.grab();
}

// The name is compared with the widget's object name and must be Latin-1.
bool eventPartShown(const char* name) { return posterShown<QWidget>(QString::fromLatin1(name)) != nullptr; }

} // namespace

// Declared here because addActivitiesShots calls it ahead of its definition. The event shots
// therefore come first in the list.
void addEventPageShots(QList<Shot>& shots, ScreensEnv& env);

// The functions stored in the list keep env by reference, so env must outlive the list and every
// run of its shots.
void addActivitiesShots(QList<Shot>& shots, ScreensEnv& env) {
    addEventPageShots(shots, env);
    shots.append({QStringLiteral("activities_poster"), QStringLiteral("Афиша"), kWide,
                  [&env](QSize size) { return posterShot(env, size, zanth::ActivitiesSection::all); }});
    shots.append({QStringLiteral("activities_poster_liked"), QStringLiteral("Афиша: понравившиеся"), kWide,
                  [&env](QSize size) { return posterShot(env, size, zanth::ActivitiesSection::liked); }});
    shots.append({QStringLiteral("activities_deck_info"), QStringLiteral("Афиша: как пользоваться"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = posterAtStand(env, size);
                      auto* page = openPoster(program, zanth::ActivitiesSection::all);
                      settle(500); // the page's entrance
                      // Without a page there is nothing to click; the shot still goes on and grabs
                      // what is there.
                      if (page)
                          click(page->deckSection()->infoButton());
                      settleUntil([] { return posterShown<zanth::ZanthCardSwiper::Info>() != nullptr; });
                      settle(400); // the sheet's rise
                      QImage image = program.grab();
                      // Escape is sent after the grab, so the sheet is still in the image. It goes
                      // to the widget with the focus, or to the page when nothing has it.
                      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : page,
                                      Qt::Key_Escape);
                      return image;
                  }});
    shots.append(
        {QStringLiteral("activities_home_deck"), QStringLiteral("Главная: афиша"), kWide, [&env](QSize size) {
             ProgramAtStand& program = posterAtStand(env, size);
             program.router().go(QStringLiteral("/home"));
             program.reach(QStringLiteral("/home"));
             // Stricter than the wait in openPoster: here the swiper must show its deck, so an
             // empty or failed state does not count as ready.
             settleUntil([] {
                 auto* section = posterShown<zanth::activities::HomeActivitiesSection>();
                 return section && section->swiper()->shown() == zanth::ZanthCardSwiper::Shown::deck;
             });
             // Climbs from the section to the nearest scroll area around it.
             if (auto* section = posterShown<zanth::activities::HomeActivitiesSection>())
                 for (QWidget* up = section->parentWidget(); up; up = up->parentWidget())
                     if (auto* scroll = qobject_cast<QScrollArea*>(up); scroll && scroll->widget()) {
                         // The section's position is measured after this pause, so that late
                         // layout changes are already in it.
                         settle(300);
                         // Leaves 180 pixels above the section. With the section 900 pixels down
                         // the content the bar goes to 720; with it at 100 the result is -80,
                         // which the scroll bar clamps to its minimum.
                         scroll->verticalScrollBar()->setValue(
                             section->mapTo(scroll->widget(), QPoint()).y() - 180);
                         // Only the innermost scroll area is moved; outer ones keep their
                         // position.
                         break;
                     }
             settle(200);
             return program.grab();
         }});
    shots.append({QStringLiteral("activities_category"), QStringLiteral("Афиша: мероприятия категории"),
                  kWide, [&env](QSize size) {
                      ProgramAtStand& program = posterAtStand(env, size);
                      openPoster(program, zanth::ActivitiesSection::all);
                      // As the poster's link does: the category lies over the poster, without a title.
                      zanth::spawn(
                          &program.router(),
                          [](zanth::ZanthRouter* router) -> QCoro::Task<void> {
                              // The router comes in as a parameter, not a capture. Parameters are
                              // copied into the coroutine's frame, whereas captures live in the
                              // closure, a temporary that is gone once this statement ends, while
                              // the coroutine may still be suspended.
                              auto pushing = zanth::nav::goToPosterEventsBySectionPage(
                                  *router, QStringLiteral("Культура и досуг"));
                              co_await std::move(pushing);
                          }(&program.router()),
                          "the category's events");
                      // The page alone is not enough: it could still stand over the unfiltered
                      // poster, so the filter must carry a section and the store must have
                      // finished loading.
                      settleUntil([] {
                          auto* page = posterShown<zanth::activities::PosterEventsBySectionPage>();
                          return page && posterStore().currentFilter().section &&
                                 !posterStore().isLoading() &&
                                 posterShown<QWidget>(QStringLiteral("PosterEvents__loadingRow"));
                      });
                      return program.grab();
                  }});
    shots.append(
        {QStringLiteral("activities_tag"), QStringLiteral("Мероприятия по тегу"), kWide, [&env](QSize size) {
             ProgramAtStand& program = posterAtStand(env, size);
             zanth::activities::goToActivityByTagsPage(program.router(), QStringLiteral("спорт"));
             // This wait reads the page's own state, not the shared store. An empty result does
             // not satisfy it, so the stand must have at least one event with this tag.
             settleUntil([] {
                 auto* page = posterShown<zanth::activities::ActivityByTagPage>();
                 return page && !page->state().isLoading() && page->state().dataCount() > 0;
             });
             settle(200);
             return program.grab();
         }});
}


void addEventPageShots(QList<Shot>& shots, ScreensEnv& env) {
    // The id is chosen while the list is built; the stored function takes its size as a parameter
    // and so does not depend on the loop variable.
    for (const QSize size : {kWide, kNarrow})
        shots.append({size == kWide ? QStringLiteral("activities_event") : QStringLiteral("activities_event_narrow"),
                      QStringLiteral("Мероприятие"), size, [&env](QSize s) {
                          ProgramAtStand& program = posterAtStand(env, s);
                          return eventShot(program, QStringLiteral("2002"), [] {
                              return eventPartShown("ActivityPage__actions") && eventPartShown("ActivityPage__attachmentList");
                          });
                      }});
    shots.append({QStringLiteral("activities_event_not_found"), QStringLiteral("Мероприятие не найдено"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = posterAtStand(env, size);
                      // An id that is not a number leads to the failed-load view. The loading
                      // error below ends in the same view, but with a dialog over it.
                      return eventShot(program, QStringLiteral("abc"),
                                       [] { return eventPartShown("ActivityPage__failedLoadData"); });
                  }});
    shots.append({QStringLiteral("activities_event_loading"), QStringLiteral("Мероприятие загружается"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = posterAtStand(env, size);
                      // The reply is held back for 3000 ms, so the preloader is still up after
                      // eventShot's own pause of 300. It must be scripted before eventShot opens
                      // the page.
                      program.stand().control(
                          "POST", QStringLiteral("/_stand/script"),
                          R"({"method": "POST", "path": "/lumo-cms/api/v1/content/search", "delayMs": 3000, "json": {"success": true, "data": []}})");
                      QImage shot = eventShot(program, QStringLiteral("909090"),
                                              [] { return eventPartShown("ActivityPage__preLoader"); });
                      // Waits out the delayed reply so that it does not arrive during the next
                      // shot. Its empty data ends in the failed-load view, and the limit of 8000
                      // leaves room for the 3000 ms delay.
                      settleUntil([] { return eventPartShown("ActivityPage__failedLoadData"); }, 8000);
                      return shot;
                  }});
    shots.append({QStringLiteral("activities_event_error"), QStringLiteral("Мероприятие: ошибка загрузки"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = posterAtStand(env, size);
                      program.stand().control(
                          "POST", QStringLiteral("/_stand/script"),
                          R"({"method": "POST", "path": "/lumo-cms/api/v1/content/search", "status": 500, "json": {"success": false}})");
                      // Both the failed-load view and a modal dialog must be up; the view alone
                      // would allow a grab before the error dialog appears.
                      QImage shot = eventShot(program, QStringLiteral("909091"), [] {
                          return eventPartShown("ActivityPage__failedLoadData") &&
                                 QApplication::activeModalWidget() != nullptr;
                      });
                      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : nullptr, Qt::Key_Escape);
                      return shot;
                  }});
}


// Constructing this namespace-scope object is what ties the area's name to its function; nothing
// else here refers to addActivitiesShots.
const ShotsArea kActivitiesShotsArea(QStringLiteral("activities"), addActivitiesShots);

} // namespace screens
