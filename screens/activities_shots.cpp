#include "program_at_stand.h"
#include "shots.h"

#include "zanth_activities/pages/poster_events_page.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_activities/stores/activities_state.h"

#include "zanth_common/utils/async/spawn.h"

#include <QApplication>

namespace screens {

namespace {

zanth::ActivitiesState& posterStore() { return zanth::ServiceRegistry::instance().get<zanth::ActivitiesState>(); }

template <typename T> T* shownOnPoster() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>())
            if (widget->isVisible())
                return widget;
    return nullptr;
}

ProgramAtStand& posterAtStand(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    return program;
}

// The poster once its categories are in.
QImage posterShot(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = posterAtStand(env, size);
    zanth::nav::goToPosterEventsPage(program.router());
    program.reach(QStringLiteral("/services/poster-events"));
    settleUntil([] {
        auto* page = shownOnPoster<zanth::activities::PosterEventsPage>();
        return page && posterStore().isFirstLoaded() && !posterStore().isLoading() &&
               (page->findChild<QWidget*>(QStringLiteral("PosterEventsPage__column")) ||
                page->findChild<QWidget*>(QStringLiteral("PosterEventsPage__empty")));
    });
    return program.grab();
}

} // namespace

void addActivitiesShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("activities_poster"), QStringLiteral("Афиша"), kWide,
                  [&env](QSize size) { return posterShot(env, size); }});
    shots.append({QStringLiteral("activities_category"), QStringLiteral("Афиша: мероприятия категории"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = posterAtStand(env, size);
                      posterShot(env, size);
                      const QStringList categories = posterStore().activityCategories();
                      const QString category = categories.isEmpty() ? QString() : categories.front();
                      // As the poster's link does: the category lies over the poster.
                      zanth::spawn(
                          &program.router(),
                          [](zanth::ZanthRouter* router, QString section) -> QCoro::Task<void> {
                              auto pushing = zanth::nav::goToPosterEventsBySectionPage(*router, section, section);
                              co_await std::move(pushing);
                          }(&program.router(), category),
                          "the category's events");
                      settleUntil([] {
                          auto* page = shownOnPoster<zanth::activities::PosterEventsBySectionPage>();
                          return page && posterStore().currentFilter().section && !posterStore().isLoading() &&
                                 (page->findChild<QWidget*>(QStringLiteral("PosterEventsBySectionPage__scroll")) ||
                                  page->findChild<QWidget*>(QStringLiteral("PosterEventsBySectionPage__empty")));
                      });
                      return program.grab();
                  }});
}

const ShotsArea kActivitiesShotsArea(QStringLiteral("activities"), addActivitiesShots);

} // namespace screens
