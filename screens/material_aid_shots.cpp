/*
 * Draws two shots of the material aid pages against the stand: the page with its kinds, and the
 * sheet that a click on the first kind opens. The second shot runs the first one's steps itself,
 * so it can be drawn alone. Widgets are looked up by type among the visible ones, as the
 * navigation hands none back here. The sheet shot grabs its picture first, then closes the sheet
 * and waits until it is gone.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_generated_menu_list_tile.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_material_aid/pages/material_aid_detail_page.h"
#include "zanth_material_aid/pages/material_aid_page.h"

#include <QApplication>
#include <QTest>

namespace screens {

namespace {

using namespace zanth::material_aid;

const QString kAid = QStringLiteral("/services/self-services/material-aid");

// Gives the first visible match, or null while there is none; a hidden page of the same type is
// passed over.
template <typename T> T* shownAidPage() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>())
            if (widget->isVisible())
                return widget;
    return nullptr;
}

ProgramAtStand* aidPage(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    zanth::spawn(&program.router(), [&program]() -> QCoro::Task<void> {
        auto pushing = zanth::nav::goToMaterialAidPage(program.router());
        co_await std::move(pushing);
    }, "the material aid shot");
    program.reach(kAid);
    // The page is looked up anew on each try, because it may not exist yet; it counts as ready
    // once it has four kinds and the alert.
    settleUntil([] {
        auto* page = shownAidPage<MaterialAidPage>();
        return page && page->kinds().size() == 4 && page->alert();
    });
    return &program;
}

ProgramAtStand* kindSheet(ScreensEnv& env, QSize size) {
    ProgramAtStand* program = aidPage(env, size);
    auto* page = shownAidPage<MaterialAidPage>();
    zanth::ZanthClickable* row = page->kinds().first()->clickable();
    // QTest sends the click straight to the widget it is given, not to the child under the point,
    // so the inner one is picked: the scale tap if the row has one, else the ink surface.
    QWidget* stop = row->scaleTap() ? static_cast<QWidget*>(row->scaleTap()) : static_cast<QWidget*>(row->inkSurface());
    QTest::mouseClick(stop, Qt::LeftButton, {}, stop->rect().center());
    settleUntil([] {
        auto* sheet = shownAidPage<MaterialAidDetailPage>();
        return sheet && sheet->button();
    });
    return program;
}

} // namespace

void addMaterialAidShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("material_aid"), QStringLiteral("Материальная помощь: четыре вида и контакты"), kWide,
                  [&env](QSize size) { return aidPage(env, size)->grab(); }});
    shots.append({QStringLiteral("material_aid_kind"), QStringLiteral("Вид материальной помощи с кнопкой заявки"), kWide,
                  [&env](QSize size) {
                      QImage image = kindSheet(env, size)->grab();
                      // The sheet stands over the shell: the shots after this one would be drawn under it.
                      if (auto* sheet = shownAidPage<MaterialAidDetailPage>())
                          zanth::modalPop(zanth::ServiceRegistry::instance().get<zanth::KitContext>(), sheet);
                      // The image is already grabbed, so nothing of the closing shows in it.
                      settleUntil([] { return shownAidPage<MaterialAidDetailPage>() == nullptr; });
                      return image;
                  }});
}

const ShotsArea kMaterialAidShotsArea(QStringLiteral("material_aid"), addMaterialAidShots);

} // namespace screens
