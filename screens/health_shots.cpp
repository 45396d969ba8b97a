/*
 * Draws three pictures of the health section, each one step deeper than the last: the list of
 * offices, one office, and a recommendation in its sheet. The helpers are chained the same way,
 * healthSheet() calling healthItem() and that calling healthList(), so every shot walks the whole
 * path from signing in. Each step clicks a real widget and then waits for what the click should
 * bring.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_generated_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_modal_bottom_sheet_info.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_health/pages/for_homies_health_main.h"
#include "zanth_health/pages/for_homies_health_page.h"

#include <QApplication>
#include <QTest>

namespace screens {

namespace {

using namespace zanth::health;

// Searches below each top-level window and gives the first visible match, or null. Hidden pages of
// the same type are passed over.
template <typename T> T* shownOnHealth() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>())
            if (widget->isVisible())
                return widget;
    return nullptr;
}

void clickOn(QWidget* stop) { QTest::mouseClick(stop, Qt::LeftButton, {}, stop->rect().center()); }

// The offices with the two pictures the storage serves.
ProgramAtStand& healthList(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    zanth::nav::goToForHomiesHealthMain(program.router());
    program.reach(QStringLiteral("/services/for-homies-health-main"));
    // A row counts as pictured only once its image is decoded, not when its view merely exists.
    // The result of the wait is dropped, so after its bound the shot is drawn with what is there.
    settleUntil([] {
        auto* page = shownOnHealth<ForHomiesHealthMain>();
        if (!page || page->builtRows().size() < 6 || page->hasLoadingRow())
            return false;
        int pictures = 0;
        for (zanth::ZanthShadowedListItem* row : page->builtRows())
            if (row->pictureView() && !row->pictureView()->loadedImage().isNull())
                ++pictures;
        return pictures >= 3;
    });
    return program;
}

// The newest office, the psychological support, with its recommendations.
ProgramAtStand& healthItem(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = healthList(env, size);
    // Without a page or a first row nothing is clicked, and the wait below runs to its bound.
    if (auto* page = shownOnHealth<ForHomiesHealthMain>(); page && page->row(0))
        clickOn(page->row(0)->surface());
    settleUntil([] {
        auto* page = shownOnHealth<ForHomiesHealthPage>();
        return page && page->recommendations().size() >= 2;
    });
    return program;
}

ProgramAtStand& healthSheet(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = healthItem(env, size);
    if (auto* page = shownOnHealth<ForHomiesHealthPage>(); page && !page->recommendations().isEmpty()) {
        zanth::ZanthClickable* row = page->recommendations().first()->clickable();
        // The click goes to the scaling widget when the row has one, else to its ink surface. The
        // casts give both branches one type.
        clickOn(row->scaleTap() ? static_cast<QWidget*>(row->scaleTap()) : static_cast<QWidget*>(row->inkSurface()));
    }
    settleUntil([] {
        auto* sheet = shownOnHealth<zanth::ZanthModalBottomSheetInfo>();
        // A sheet still opening can be visible but low, so its height is checked too.
        return sheet && sheet->height() > 100;
    });
    settle(400);
    return program;
}

} // namespace

void addHealthShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("health_list"), QStringLiteral("Здоровье: кабинеты с картинками"), kWide,
                  [&env](QSize size) { return healthList(env, size).grab(); }});
    shots.append({QStringLiteral("health_item"), QStringLiteral("Медицинский кабинет и его рекомендации"), kWide,
                  [&env](QSize size) { return healthItem(env, size).grab(); }});
    shots.append({QStringLiteral("health_sheet"), QStringLiteral("Методическая рекомендация в листе"), kWide,
                  [&env](QSize size) { return healthSheet(env, size).grab(); }});
}

const ShotsArea kHealthShotsArea(QStringLiteral("health"), addHealthShots);

} // namespace screens
