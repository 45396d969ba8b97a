/*
 * Takes the pictures of the discounts section: the tiles, a section's list, a tag's list and a
 * single discount, with empty, missing and loading states among them. Every shot gets the
 * signed-in program from discountsAtStand, navigates, polls until the state and the visible
 * widgets agree, and then grabs. The loading shots and the empty section script the stand's next
 * content search before navigating, since the opened page is meant to receive that answer. Loading
 * shots then release the late answer and wait for it, so it is not left to the next shot. Widgets
 * are found by type or object name, so the names here must match those in the pages.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_discounts/pages/discount_detail_page.h"
#include "zanth_discounts/pages/discounts_pages.h"
#include "zanth_discounts/router/discounts_routes.h"
#include "zanth_discounts/stores/discounts_state.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/utils/async/spawn.h"

#include <QApplication>

namespace screens {

namespace {

// Looked up at each call, so the polling conditions below keep no reference to the store between
// polls.
zanth::DiscountsState& discountsStore() {
    return zanth::ServiceRegistry::instance().get<zanth::DiscountsState>();
}

// Searches the descendants of the top-level windows, not the windows themselves, and gives the
// first visible match or null. Without a name any object of the type will do; with QWidget as the
// type, the name is what singles the widget out. Hidden pages are passed over.
template <typename T> T* discountsShown(const QString& name = {}) {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>(name))
            if (widget->isVisible())
                return widget;
    return nullptr;
}

// What shows is drawn: no picture in view still loading, and every row a list shows has its widget.
bool discountsDrawn() {
    // With no visible picture or list this is true at once, so callers first wait for their page
    // and only then call settleDrawn. Only the loading state holds a picture back; any other state
    // lets the shot go on.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (zanth::UIImageView* picture : top->findChildren<zanth::UIImageView*>())
            if (picture->isVisible() && picture->state() == zanth::UIImageView::State::loading)
                return false;
        for (zanth::VirtualList* list : top->findChildren<zanth::VirtualList*>()) {
            if (!list->isVisible())
                continue;
            // A row can be in view before its widget exists or is visible, and a grab at that
            // moment would show a gap.
            for (int row : list->shownRows())
                if (!list->widgetForRow(row) || !list->widgetForRow(row)->isVisible())
                    return false;
        }
    }
    return true;
}

// The posted rebuilds and layouts run first, so the test sees the page as it will be drawn.
void settleDrawn() {
    // Events handled in the first pass can post further ones, which the second pass picks up.
    QApplication::processEvents();
    QApplication::processEvents();
    settleUntil(discountsDrawn, 3000);
}

ProgramAtStand& discountsAtStand(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    return program;
}

QImage tilesShot(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = discountsAtStand(env, size);
    zanth::nav::goToDiscountsPage(program.router());
    program.reach(QStringLiteral("/services/discounts"));
    // Waits for the full set of 11 tiles, so a page still without them is not drawn. The number
    // has to match the sections the stand serves.
    settleUntil([] {
        auto* page = discountsShown<zanth::discounts::DiscountsPage>();
        return page && page->tiles().size() == 11;
    });
    settleDrawn();
    return program.grab();
}

// A section's list once its first page is in and nothing more is on its way.
QImage categoryShot(ScreensEnv& env, QSize size, const QString& category, const QString& waitFor) {
    ProgramAtStand& program = discountsAtStand(env, size);
    // Nothing before this point has waited for the sections, so they are awaited here before one
    // of them is opened.
    settleUntil([] { return !discountsStore().discountsCategories().isEmpty(); });
    zanth::discounts::goToDiscountsListPage(program.router(), category);
    // The store is shared with the other shots, so an idle store may still describe an earlier
    // section; comparing the filter's section rules that out. waitFor names the widget proving the
    // expected outcome: Discounts__loading_row for a section with rows still to come,
    // Discounts__empty for an unknown one.
    settleUntil([&] {
        return discountsShown<zanth::discounts::DiscountsByCategoryPage>() && !discountsStore().isLoading() &&
               discountsStore().currentFilter().section == category && discountsShown<QWidget>(waitFor);
    });
    settleDrawn();
    return program.grab();
}

QImage tagShot(ScreensEnv& env, QSize size, const QString& tag, bool empty) {
    ProgramAtStand& program = discountsAtStand(env, size);
    // The push is a coroutine, so it is spawned and the shot goes on to its own waiting. The
    // lambda object is gone once this statement ends, while its coroutine may still be suspended;
    // router and tag are therefore parameters, kept in the coroutine's frame, and not captures.
    zanth::spawn(
        &program.router(),
        [](zanth::ZanthRouter* router, QString t) -> QCoro::Task<void> {
            auto pushing = zanth::nav::goToDiscountsByTagPage(*router, t);
            co_await std::move(pushing);
        }(&program.router(), tag),
        "the tag's discounts");
    // The flag says which outcome counts as done. For "##нет" it is true and the Discounts__empty
    // widget must show; for "##семья" it is false and at least one discount must be in. A page not
    // loading but showing the other outcome does not end the wait.
    settleUntil([&] {
        auto* page = discountsShown<zanth::discounts::DicsountsByTagPage>();
        return page && !page->state().isLoading() &&
               (empty ? discountsShown<QWidget>(QStringLiteral("Discounts__empty")) != nullptr
                      : page->state().dataCount() > 0);
    });
    settleDrawn();
    return program.grab();
}

// Serves found and missing discounts alike, told apart by waitFor: 4103 waits for
// DiscountDetailPage__content, 999999 for DiscountDetailPage__missing.
QImage detailShot(ScreensEnv& env, QSize size, int id, const QString& waitFor) {
    ProgramAtStand& program = discountsAtStand(env, size);
    zanth::spawn(
        &program.router(),
        [](zanth::ZanthRouter* router, int i) -> QCoro::Task<void> {
            auto pushing = zanth::nav::goToDiscountDetailPage(*router, i);
            co_await std::move(pushing);
        }(&program.router(), id),
        "the discount's page");
    // discountState is tested before it is used, as the page can be visible before it has one.
    settleUntil([&] {
        auto* page = discountsShown<zanth::discounts::DiscountDetailPage>();
        return page && page->state().discountState() && !page->state().discountState()->isLoading() &&
               discountsShown<QWidget>(waitFor);
    });
    settleDrawn();
    return program.grab();
}


// The content service answers its next search late and with nothing: what a screen shows while
// it waits.
void slowEmptySearch(ProgramAtStand& program) {
    // The two raw strings join into one JSON object, so the comma at the end of the first is
    // needed. Must be called before the navigation whose search is to get the answer.
    program.stand().control("POST", QStringLiteral("/_stand/script"),
                            R"({"method": "POST", "path": "/lumo-cms/api/v1/content/search", "delayMs": 3000,)"
                            R"( "json": {"success": true, "total": 0, "data": []}})");
}

// The shot of what shows while the late answer is on its way; then the answer goes at once, so
// that the shot's end does not wait out its delay.
QImage grabWhileLate(ProgramAtStand& program) {
    // The picture comes first: once released, the answer could replace the loading state before it
    // is drawn.
    QImage shot = program.grab();
    program.stand().control("POST", QStringLiteral("/_stand/release"));
    return shot;
}

// A section's list while its first page is on its way: the shimmering cards. The shot ends once
// the late answer is in, so the next shot finds the service as it was.
QImage categorySkeletonShot(ScreensEnv& env, QSize size, const QString& category) {
    ProgramAtStand& program = discountsAtStand(env, size);
    // An idle store is required besides the sections, since a content search still under way could
    // take the scripted answer meant for the page.
    settleUntil([] { return !discountsStore().discountsCategories().isEmpty() && !discountsStore().isLoading(); });
    slowEmptySearch(program);
    zanth::discounts::goToDiscountsListPage(program.router(), category);
    // Waits for the skeleton and not for an idle store, which would come only with the late
    // answer. settleDrawn is not called: its wait can last 3000, as long as the answer's delay.
    settleUntil([&] {
        return discountsShown<zanth::discounts::DiscountsByCategoryPage>() &&
               discountsStore().currentFilter().section == category &&
               discountsShown<QWidget>(QStringLiteral("Discounts__skeleton"));
    });
    QImage shot = grabWhileLate(program);
    // The limit of 8000 leaves room for the whole delay of 3000, should the answer not come
    // sooner.
    settleUntil([] { return !discountsStore().isLoading(); }, 8000);
    return shot;
}

// A listed section whose first page came back empty: an empty list, no text, no loading row.
QImage categoryEmptyShot(ScreensEnv& env, QSize size, const QString& category) {
    ProgramAtStand& program = discountsAtStand(env, size);
    settleUntil([] { return !discountsStore().discountsCategories().isEmpty() && !discountsStore().isLoading(); });
    // The same empty answer as in slowEmptySearch but without a delay, as here the finished state
    // is drawn and not the waiting one.
    program.stand().control("POST", QStringLiteral("/_stand/script"),
                            R"({"method": "POST", "path": "/lumo-cms/api/v1/content/search",)"
                            R"( "json": {"success": true, "total": 0, "data": []}})");
    zanth::discounts::goToDiscountsListPage(program.router(), category);
    // The total of 0 shows that the scripted answer arrived, and the scroll widget that the page
    // has its list. An idle store alone would also fit the moment before the search.
    settleUntil([&] {
        return discountsShown<zanth::discounts::DiscountsByCategoryPage>() && !discountsStore().isLoading() &&
               discountsStore().currentFilter().section == category && discountsStore().currentFilterTotalCount() == 0 &&
               discountsShown<QWidget>(QStringLiteral("DiscountsByCategoryPage__scroll"));
    });
    return program.grab();
}

QImage tagSkeletonShot(ScreensEnv& env, QSize size, const QString& tag) {
    ProgramAtStand& program = discountsAtStand(env, size);
    // Scripted before the push, because the page's search may start as soon as it opens.
    slowEmptySearch(program);
    zanth::spawn(
        &program.router(),
        [](zanth::ZanthRouter* router, QString t) -> QCoro::Task<void> {
            auto pushing = zanth::nav::goToDiscountsByTagPage(*router, t);
            co_await std::move(pushing);
        }(&program.router(), tag),
        "the tag's discounts");
    settleUntil([] {
        return discountsShown<zanth::discounts::DicsountsByTagPage>() &&
               discountsShown<QWidget>(QStringLiteral("Discounts__skeleton"));
    });
    QImage shot = grabWhileLate(program);
    // The empty answer ends in the Discounts__empty widget, so its appearance shows that the
    // scripted answer has been used up.
    settleUntil([] { return discountsShown<QWidget>(QStringLiteral("Discounts__empty")) != nullptr; }, 8000);
    return shot;
}

QImage detailLoadingShot(ScreensEnv& env, QSize size, int id) {
    ProgramAtStand& program = discountsAtStand(env, size);
    slowEmptySearch(program);
    zanth::spawn(
        &program.router(),
        [](zanth::ZanthRouter* router, int i) -> QCoro::Task<void> {
            auto pushing = zanth::nav::goToDiscountDetailPage(*router, i);
            co_await std::move(pushing);
        }(&program.router(), id),
        "the discount's page");
    // Both the page's state and the loading widget are asked for, so the grab does not come
    // between the change of state and its drawing.
    settleUntil([] {
        auto* page = discountsShown<zanth::discounts::DiscountDetailPage>();
        return page && page->state().isPreLoader() &&
               discountsShown<QWidget>(QStringLiteral("DiscountDetailPage__loading"));
    });
    QImage shot = grabWhileLate(program);
    // The late answer holds no discount, so the page ends on its missing state whatever the id,
    // and that marks the answer as received.
    settleUntil([] { return discountsShown<QWidget>(QStringLiteral("DiscountDetailPage__missing")) != nullptr; }, 8000);
    return shot;
}

} // namespace

// Only records the shots; their functions run later with env held by reference. The wide and
// narrow variants share one helper and differ just in the size they are given.
void addDiscountsShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("discounts_tiles"), QStringLiteral("Скидки и льготы"), kWide,
                  [&env](QSize size) { return tilesShot(env, size); }});
    shots.append({QStringLiteral("discounts_tiles_narrow"), QStringLiteral("Скидки и льготы: узкое окно"), kNarrow,
                  [&env](QSize size) { return tilesShot(env, size); }});
    shots.append({QStringLiteral("discounts_category"), QStringLiteral("Скидки и льготы: раздел"), kWide,
                  [&env](QSize size) {
                      return categoryShot(env, size, QStringLiteral("Магазины"),
                                          QStringLiteral("Discounts__loading_row"));
                  }});
    shots.append({QStringLiteral("discounts_category_unknown"), QStringLiteral("Скидки и льготы: неизвестный раздел"),
                  kWide, [&env](QSize size) {
                      return categoryShot(env, size, QStringLiteral("Нет такого раздела"),
                                          QStringLiteral("Discounts__empty"));
                  }});
    shots.append({QStringLiteral("discounts_tag"), QStringLiteral("Скидки и льготы по тегу"), kWide,
                  [&env](QSize size) { return tagShot(env, size, QStringLiteral("##семья"), false); }});
    shots.append({QStringLiteral("discounts_detail"), QStringLiteral("Скидка"), kWide, [&env](QSize size) {
                      return detailShot(env, size, 4103, QStringLiteral("DiscountDetailPage__content"));
                  }});
    shots.append({QStringLiteral("discounts_detail_narrow"), QStringLiteral("Скидка: узкое окно"), kNarrow,
                  [&env](QSize size) {
                      return detailShot(env, size, 4103, QStringLiteral("DiscountDetailPage__content"));
                  }});
    shots.append({QStringLiteral("discounts_detail_missing"), QStringLiteral("Скидка: не найдена"), kWide,
                  [&env](QSize size) {
                      return detailShot(env, size, 999999, QStringLiteral("DiscountDetailPage__missing"));
                  }});
    shots.append({QStringLiteral("discounts_tag_empty"), QStringLiteral("Скидки и льготы по тегу: пусто"), kWide,
                  [&env](QSize size) { return tagShot(env, size, QStringLiteral("##нет"), true); }});
    // This section is not named by the other section shots, so the check of the filter's section
    // cannot be met by what one of them left in the store. The same holds for the empty section
    // below.
    shots.append({QStringLiteral("discounts_category_skeleton"), QStringLiteral("Скидки и льготы: раздел загружается"),
                  kWide, [&env](QSize size) { return categorySkeletonShot(env, size, QStringLiteral("Мобильная связь")); }});
    shots.append({QStringLiteral("discounts_category_empty"), QStringLiteral("Скидки и льготы: пустой раздел"), kWide,
                  [&env](QSize size) { return categoryEmptyShot(env, size, QStringLiteral("Развлечения")); }});
    shots.append({QStringLiteral("discounts_tag_skeleton"), QStringLiteral("Скидки и льготы по тегу: загрузка"), kWide,
                  [&env](QSize size) { return tagSkeletonShot(env, size, QStringLiteral("обувь")); }});
    shots.append({QStringLiteral("discounts_detail_no_tags"), QStringLiteral("Скидка без тегов"), kWide,
                  [&env](QSize size) {
                      return detailShot(env, size, 4104, QStringLiteral("DiscountDetailPage__content"));
                  }});
    shots.append({QStringLiteral("discounts_detail_loading"), QStringLiteral("Скидка загружается"), kWide,
                  [&env](QSize size) { return detailLoadingShot(env, size, 909092); }});
}

// Built during static initialisation, which is how addDiscountsShots gets handed over; nothing
// else in the file refers to it.
const ShotsArea kDiscountsShotsArea(QStringLiteral("discounts"), addDiscountsShots);

} // namespace screens
