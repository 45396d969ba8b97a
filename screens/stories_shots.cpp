/*
 * Draws the story viewer with a slide on show, in its loading state, and opened as the app update
 * story. viewer() gets there through the news feed and a tap on a tile, and leave() takes the page
 * off again, because the next shot works on the same ProgramAtStand. Pictures are grabbed before
 * the page is left, and a state changed for a shot is put back before the image is returned.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/story_small.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_stories/pages/stories_page.h"
#include "zanth_stories/pages/story_haptic_content.h"
#include "zanth_stories/pages/story_paged_view.h"
#include "zanth_stories/stores/stories_state.h"

namespace screens {

namespace {

using zanth::stories::StoriesPage;
using zanth::stories::StoriesState;

StoriesState& stories() { return zanth::ServiceRegistry::instance().get<StoriesState>(); }

// The viewer as the feed's stories row opens it: its first tile tapped, the slide on show.
ProgramAtStand* viewer(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    zanth::nav::goToAllNewsPage(program.router());
    program.reach(QStringLiteral("/services/news"));
    // While the filtered list is empty there is no tile to tap, so the feed's data is awaited
    // before the tile.
    settleUntil([] { return !stories().isLoading() && !stories().filteredStories().isEmpty(); });
    auto* tile = program.waitFor<zanth::StorySmall>();
    if (auto* surface = tile ? tile->findChild<zanth::InkSurface*>() : nullptr)
        surface->trigger();
    // The order of the checks matters: the page is asked for its parts only once it is found and
    // visible.
    settleUntil([&program] {
        auto* page = program.find<StoriesPage>();
        return page && page->isVisible() && page->pagedView() && page->content() && !page->loadingView()->isVisible();
    });
    // The slide's own picture, when it has one, before the shot.
    settleUntil([&program] {
        // A slide without a picture counts as ready, and so does a picture in a state other than
        // loading, such as a failed one; the wait ends after 5 s at the latest.
        auto* image = program.find<zanth::UIImageView>(QStringLiteral("StorySlideImage"));
        return !image || image->state() != zanth::UIImageView::State::loading;
    }, 5000);
    settle(400);
    return &program;
}

void leave(ProgramAtStand* program) {
    // Without the viewer on the stack, a pop would take off some other page.
    if (program->find<StoriesPage>() && program->router().canPop())
        program->router().pop();
    settleUntil([program] { return !program->find<StoriesPage>() || !program->find<StoriesPage>()->isVisible(); });
}

void addStoriesShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("stories_page"), QStringLiteral("История: слайд, полосы, кнопки"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = viewer(env, size);
                      QImage shot = program->grab();
                      leave(program);
                      return shot;
                  }});
    shots.append({QStringLiteral("stories_page_loading"), QStringLiteral("История загружается"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = viewer(env, size);
                      // The story is loaded in full first and the flag is then set by hand, so no
                      // reply has to be held back to get the loading view.
                      stories().setLoading(true);
                      settleUntil([program] {
                          auto* page = program->find<StoriesPage>();
                          return page && page->loadingView()->isVisible();
                      });
                      settle(300);
                      QImage shot = program->grab();
                      // Put back before leaving: the state outlives the page, and the next
                      // viewer() waits for isLoading() to turn false.
                      stories().setLoading(false);
                      settleUntil([program] {
                          auto* page = program->find<StoriesPage>();
                          return !page || !page->loadingView()->isVisible();
                      });
                      leave(program);
                      return shot;
                  }});
    shots.append({QStringLiteral("stories_app_update"), QStringLiteral("История о новой версии после обновления"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      program.setWidth(size.width());
                      program.router().goNamed(QStringLiteral("app_update_story_page"));
                      program.reach(QStringLiteral("/app-update-story-page"));
                      // This page is opened by its route name, with no feed or tile, so the waits
                      // of viewer() are repeated here, without the check for the paged view.
                      settleUntil([&program] {
                          auto* page = program.find<StoriesPage>();
                          return page && page->isVisible() && page->content() && !page->loadingView()->isVisible();
                      });
                      settleUntil([&program] {
                          auto* image = program.find<zanth::UIImageView>(QStringLiteral("StorySlideImage"));
                          return !image || image->state() != zanth::UIImageView::State::loading;
                      }, 5000);
                      settle(400);
                      QImage shot = program.grab();
                      // The start-up's page is left by a new location, not by a pop.
                      program.router().go(QStringLiteral("/messenger"));
                      // The next shot looks the viewer up by type, so this one must be gone or
                      // hidden first.
                      settleUntil([&program] {
                          auto* page = program.find<StoriesPage>();
                          return !page || !page->isVisible();
                      });
                      return shot;
                  }});
}

const ShotsArea kStoriesShotsArea(QStringLiteral("stories"), addStoriesShots);

} // namespace

} // namespace screens
