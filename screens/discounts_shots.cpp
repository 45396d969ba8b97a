#include "program_at_stand.h"
#include "shots.h"

#include "zanth_discounts/pages/discount_detail_page.h"
#include "zanth_discounts/pages/discounts_pages.h"
#include "zanth_discounts/router/discounts_routes.h"
#include "zanth_discounts/stores/discounts_state.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/utils/async/spawn.h"

#include <QApplication>

namespace screens {

namespace {

zanth::DiscountsState& discountsStore() {
    return zanth::ServiceRegistry::instance().get<zanth::DiscountsState>();
}

template <typename T> T* discountsShown(const QString& name = {}) {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>(name))
            if (widget->isVisible())
                return widget;
    return nullptr;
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
    settleUntil([] {
        auto* page = discountsShown<zanth::discounts::DiscountsPage>();
        return page && page->tiles().size() == 11;
    });
    settle(200);
    return program.grab();
}

// A section's list once its first page is in and nothing more is on its way.
QImage categoryShot(ScreensEnv& env, QSize size, const QString& category, const QString& waitFor) {
    ProgramAtStand& program = discountsAtStand(env, size);
    settleUntil([] { return !discountsStore().discountsCategories().isEmpty(); });
    zanth::discounts::goToDiscountsListPage(program.router(), category);
    settleUntil([&] {
        return discountsShown<zanth::discounts::DiscountsByCategoryPage>() && !discountsStore().isLoading() &&
               discountsStore().currentFilter().section == category && discountsShown<QWidget>(waitFor);
    });
    settle(200);
    return program.grab();
}

QImage tagShot(ScreensEnv& env, QSize size, const QString& tag, bool empty) {
    ProgramAtStand& program = discountsAtStand(env, size);
    zanth::spawn(
        &program.router(),
        [](zanth::ZanthRouter* router, QString t) -> QCoro::Task<void> {
            auto pushing = zanth::nav::goToDiscountsByTagPage(*router, t);
            co_await std::move(pushing);
        }(&program.router(), tag),
        "the tag's discounts");
    settleUntil([&] {
        auto* page = discountsShown<zanth::discounts::DicsountsByTagPage>();
        return page && !page->state().isLoading() &&
               (empty ? discountsShown<QWidget>(QStringLiteral("Discounts__empty")) != nullptr
                      : page->state().dataCount() > 0);
    });
    settle(200);
    return program.grab();
}

QImage detailShot(ScreensEnv& env, QSize size, int id, const QString& waitFor) {
    ProgramAtStand& program = discountsAtStand(env, size);
    zanth::spawn(
        &program.router(),
        [](zanth::ZanthRouter* router, int i) -> QCoro::Task<void> {
            auto pushing = zanth::nav::goToDiscountDetailPage(*router, i);
            co_await std::move(pushing);
        }(&program.router(), id),
        "the discount's page");
    settleUntil([&] {
        auto* page = discountsShown<zanth::discounts::DiscountDetailPage>();
        return page && page->state().discountState() && !page->state().discountState()->isLoading() &&
               discountsShown<QWidget>(waitFor);
    });
    settle(300);
    return program.grab();
}

} // namespace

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
}

const ShotsArea kDiscountsShotsArea(QStringLiteral("discounts"), addDiscountsShots);

} // namespace screens
