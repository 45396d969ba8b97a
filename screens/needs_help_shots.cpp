/*
 * Drives the running program to the good deeds, request, archive and volunteering pages and
 * photographs them. A shot runs one helper, which signs in, navigates to a route, waits until the
 * page has its expected content and hands the program back for the grab. The helpers for a single
 * request and for an archived deed first run the list helper, then click an entry in it. A content
 * wait that runs out throws, so a picture is taken only once the page holds what the wait asked
 * for.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/imaged_button.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_needs_help/pages/good_deeds_pages.h"
#include "zanth_needs_help/pages/volunteer_page.h"
#include "zanth_needs_help/pages/for_homies_cms_content.h"
#include "zanth_needs_help/router/needs_help_navigation.h"
#include "zanth_needs_help/ui/good_deeds_widgets.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace screens {

namespace {

using namespace zanth::needs_help;

// Searches the descendants of the top-level widgets, not the top-level widgets themselves, and
// returns the first visible T. isVisible() also requires visible ancestors, so a page that exists
// inside a hidden parent is passed over. A null result means nothing is on screen yet, which the
// waits below treat as a reason to keep polling.
template <typename T> T* shown() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>())
            if (widget->isVisible())
                return widget;
    return nullptr;
}

// A page that never came fails its shot, naming what was awaited: the run goes on with the next
// shot, where going on would touch a page that is not there.
void awaitOrFail(const std::function<bool()>& condition, const QString& what) {
    if (!settleUntil(condition))
        throw std::runtime_error(QStringLiteral("never shown: %1").arg(what).toStdString());
}

// Common start of the helpers here. Only the width of the size is applied; the height is ignored.
// The reference comes from env, so callers pass on its address without owning it.
ProgramAtStand& signedIn(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    return program;
}

ProgramAtStand* mainMenu(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = signedIn(env, size);
    zanth::nav::goToForHomiesGoodDeedsMain(program.router());
    program.reach(QStringLiteral("/services/for-homies-good-deeds-main"));
    awaitOrFail(
        [] {
            // Looked up anew at each poll, since the page may not exist when the wait begins.
            auto* page = shown<ForHomiesGoodDeedsMain>();
            return page && page->rows().size() == 2;
        },
        QStringLiteral("the good deeds menu with its two rows"));
    return &program;
}

// Returns the page only when it is complete: frame built, skeleton gone, exactly four cards and
// the archive button present. With three cards it still gives null, so the same function serves
// both as wait condition and as accessor.
ForHomiesGoodDeedsPage* loadedGoodDeeds() {
    auto* page = shown<ForHomiesGoodDeedsPage>();
    return page && page->frame() && !page->frame()->skeleton() && page->cards().size() == 4 && page->archiveButton()
               ? page
               : nullptr;
}

ProgramAtStand* goodDeeds(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = signedIn(env, size);
    zanth::nav::goToForHomiesGoodDeedsPage(program.router());
    program.reach(QStringLiteral("/services/for-homies-good-deeds-page"));
    // Waits directly instead of through awaitOrFail, because the message needs the card count as
    // it stands after the wait has failed.
    if (!settleUntil([] { return loadedGoodDeeds() != nullptr; })) {
        auto* page = shown<ForHomiesGoodDeedsPage>();
        // A visible page with two cards ends the text with "(2 shown)", and no visible page gives
        // "(no page)". "(4 shown)" therefore points at the frame, the skeleton or the archive
        // button rather than at the cards.
        throw std::runtime_error(QStringLiteral("never shown: the good deeds page with four requests (%1)")
                                     .arg(page ? QStringLiteral("%1 shown").arg(page->cards().size())
                                               : QStringLiteral("no page"))
                                     .toStdString());
    }
    return &program;
}

ProgramAtStand* detail(ScreensEnv& env, QSize size) {
    ProgramAtStand* program = goodDeeds(env, size);
    // Dereferenced without a check because goodDeeds() has just returned, which it does only after
    // loadedGoodDeeds() was non-null with four cards.
    zanth::InkSurface* card = loadedGoodDeeds()->cards().first()->surface();
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    program->reach(QStringLiteral("/services/needs-help-detail"));
    awaitOrFail(
        [] {
            auto* page = shown<NeedsHelpDetailPage>();
            return page && page->cardNumberTile();
        },
        QStringLiteral("the request's page with its card number"));
    return program;
}

GoodDeedsAchievePage* loadedArchive() {
    auto* page = shown<GoodDeedsAchievePage>();
    return page && page->grid() && page->grid()->tiles().size() == 4 ? page : nullptr;
}

ProgramAtStand* archive(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = signedIn(env, size);
    zanth::nav::goToNeedsHelpAchievePage(program.router());
    program.reach(QStringLiteral("/services/for-homies-good-deeds-page/good-deeds-achieve"));
    awaitOrFail([] { return loadedArchive() != nullptr; }, QStringLiteral("the archive with four tiles"));
    return &program;
}

ProgramAtStand* archiveSheet(ScreensEnv& env, QSize size) {
    ProgramAtStand* program = archive(env, size);
    // The cast is unchecked at run time, so it holds only while the grid's tiles are
    // GoodDeedsAvatar objects.
    auto* tile = static_cast<GoodDeedsAvatar*>(loadedArchive()->grid()->tiles().first());
    zanth::InkSurface* surface = tile->button()->surface();
    QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
    // The deed opens in the same page type as a request does in detail(), but here the visible
    // page is awaited and no route.
    awaitOrFail([] { return shown<NeedsHelpDetailPage>() != nullptr; }, QStringLiteral("the archived deed's sheet"));
    return program;
}

ProgramAtStand* volunteering(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = signedIn(env, size);
    zanth::nav::goToForHomiesVolunteerPage(program.router());
    program.reach(QStringLiteral("/services/for-homies-volunteer-page"));
    awaitOrFail(
        [] {
            // The pointers are tested from the outside in, so a half-built page counts as not
            // ready instead of being dereferenced.
            auto* page = shown<ForHomiesVolunteerPage>();
            return page && page->frame() && !page->frame()->skeleton() && page->eventsButton() && page->content() &&
                   page->content()->chatLink();
        },
        QStringLiteral("the volunteering page with its events and chat link"));
    return &program;
}

} // namespace

// Appending runs nothing: the lambdas do their work when a shot is called with its size. They hold
// env by reference, so env must outlive the list.
void addNeedsHelpShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("good_deeds_main"), QStringLiteral("Добрые дела: волонтерство и просьбы о помощи"), kWide,
                  [&env](QSize size) { return mainMenu(env, size)->grab(); }});
    shots.append({QStringLiteral("good_deeds"), QStringLiteral("Добрые дела: четыре просьбы, архив и контакты"), kWide,
                  [&env](QSize size) { return goodDeeds(env, size)->grab(); }});
    shots.append({QStringLiteral("good_deeds_detail"), QStringLiteral("Просьба о помощи с получателем и картой"), kWide,
                  [&env](QSize size) { return detail(env, size)->grab(); }});
    shots.append({QStringLiteral("good_deeds_archive"), QStringLiteral("Архив добрых дел: четыре плитки"), kWide,
                  [&env](QSize size) { return archive(env, size)->grab(); }});
    shots.append({QStringLiteral("good_deeds_archive_sheet"), QStringLiteral("Доброе дело из архива в листе"), kWide,
                  [&env](QSize size) { return archiveSheet(env, size)->grab(); }});
    shots.append({QStringLiteral("volunteering"), QStringLiteral("Волонтерство: мероприятия, текст и чат"), kWide,
                  [&env](QSize size) { return volunteering(env, size)->grab(); }});
}

// Built during static initialization, it ties the area name to the function that fills the list.
const ShotsArea kNeedsHelpShotsArea(QStringLiteral("needs_help"), addNeedsHelpShots);

} // namespace screens
