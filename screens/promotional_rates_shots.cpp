#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/section_wrapper.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_media/viewers/photo_gallery_page.h"
#include "zanth_promotional_rates/pages/promotional_rate_list_page.h"
#include "zanth_promotional_rates/pages/promotional_rates_detail_page.h"
#include "zanth_promotional_rates/pages/promotional_rates_item_page.h"
#include "zanth_promotional_rates/pages/promotional_rates_page.h"
#include "zanth_promotional_rates/router/promotional_rates_navigation.h"
#include "zanth_promotional_rates/ui/promotion_rate_list.h"

#include <QApplication>
#include <QTest>

namespace screens {

namespace {

using namespace zanth::promotional_rates;

const QString kOffers = QStringLiteral("/home/profile/promotional-rates");

template <typename T> T* shownOffersPage() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>())
            if (widget->isVisible())
                return widget;
    return nullptr;
}

ProgramAtStand* offersPage(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    // A category's page of the shot before stands over every route.
    if (auto* list = shownOffersPage<PromotionalRateListPage>()) {
        list->closePage();
        settleUntil([] { return shownOffersPage<PromotionalRateListPage>() == nullptr; });
    }
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    zanth::nav::goToPromotionalRatesPage(program.router());
    program.reach(kOffers);
    settleUntil([] {
        auto* page = shownOffersPage<PromotionalRatesPage>();
        return page && page->sections().size() == 5 && page->sections().last()->isVisible();
    });
    return &program;
}

ProgramAtStand* categoryPage(ScreensEnv& env, QSize size) {
    ProgramAtStand* program = offersPage(env, size);
    auto* page = shownOffersPage<PromotionalRatesPage>();
    page->sections().first()->link()->trigger();
    settleUntil([] {
        auto* list = shownOffersPage<PromotionalRateListPage>();
        return list && list->list()->rows().size() == 3;
    });
    return program;
}

ProgramAtStand* offerPage(ScreensEnv& env, QSize size, const QString& id) {
    ProgramAtStand* program = offersPage(env, size);
    const QString path = kOffers + QLatin1Char('/') + id;
    program->router().go(path);
    program->reach(path);
    settleUntil([] {
        auto* page = shownOffersPage<PromotionalRatesDetailPage>();
        if (!page || (!page->emptyResult() && (!page->infoBlock() || page->rateRows().isEmpty())))
            return false;
        // The description's pictures come from the file storage.
        for (auto* picture : page->findChildren<zanth::UIImageView*>())
            if (picture->state() == zanth::UIImageView::State::loading)
                return false;
        return true;
    });
    return program;
}

// A link to an offer not held whose search the content service refuses: the failure's text.
QImage failedOfferShot(ScreensEnv& env, QSize size) {
    ProgramAtStand* program = offersPage(env, size);
    program->stand().control("POST", QStringLiteral("/_stand/script"),
                             R"({"method": "POST", "path": "/lumo-cms/api/v1/content/search", "status": 500, "times": 1,)"
                             R"( "json": {"success": false, "errors": [{"code": "CMS-E0500", "message": "Сервис недоступен"}]}})");
    // An id the offers page did not load, so the page asks for it by itself.
    const QString path = kOffers + QStringLiteral("/5999");
    program->router().go(path);
    program->reach(path);
    settleUntil([] {
        auto* page = shownOffersPage<PromotionalRatesDetailPage>();
        return page && page->emptyResult();
    });
    return program->grab();
}

// The mortgage's second picture tapped on its page: the gallery of the description's two.
QImage galleryShot(ScreensEnv& env, QSize size) {
    ProgramAtStand* program = offerPage(env, size, QStringLiteral("5201"));
    auto* page = shownOffersPage<PromotionalRatesDetailPage>();
    auto* description = page ? page->findChild<zanth::ZanthMarkdownContent*>() : nullptr;
    if (!description || description->pictureButtons().size() < 2)
        return program->grab();
    zanth::ZanthClickable* second = description->pictureButtons()[1];
    QWidget* surface = second->scaleTap() ? static_cast<QWidget*>(second->scaleTap()) : static_cast<QWidget*>(second);
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, surface->rect().center());
    zanth::PhotoGalleryPage* gallery = nullptr;
    settleUntil([&gallery] {
        gallery = shownOffersPage<zanth::PhotoGalleryPage>();
        if (!gallery)
            return false;
        for (auto* picture : gallery->findChildren<zanth::UIImageView*>())
            if (picture->isVisible() && picture->state() == zanth::UIImageView::State::loading)
                return false;
        return true;
    });
    QImage image = program->grab();
    if (gallery) {
        gallery->close();
        settleUntil([] { return shownOffersPage<zanth::PhotoGalleryPage>() == nullptr; });
    }
    return image;
}

ProgramAtStand* ratePage(ScreensEnv& env, QSize size) {
    ProgramAtStand* program = offerPage(env, size, QStringLiteral("5201"));
    auto* page = shownOffersPage<PromotionalRatesDetailPage>();
    CmsPromotionalRatesItem item;
    item.id = QStringLiteral("rate-4");
    Q_UNUSED(page);
    item.buttonBankRate = QStringLiteral("Новостройка");
    item.bankRateInformation = QStringLiteral("Ставка **5,5%** при покупке у аккредитованных застройщиков.");
    item.initialFeeInformation = QStringLiteral("Первоначальный взнос — **от 15%** стоимости.");
    item.bankRateComment = QStringLiteral("Ставка действует при страховании жизни.");
    zanth::nav::goToPromotionalRatesItemPage(program->router(), 5201, item);
    program->reach(kOffers + QStringLiteral("/5201/rate-4"));
    settleUntil([] {
        auto* page = shownOffersPage<PromotionalRatesItemPage>();
        return page && page->headings().size() == 3;
    });
    return program;
}

} // namespace

void addPromotionalRatesShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("offers_list"), QStringLiteral("Предложения для сотрудников: пять разделов"), kWide,
                  [&env](QSize size) { return offersPage(env, size)->grab(); }});
    shots.append({QStringLiteral("offers_list_narrow"), QStringLiteral("Предложения для сотрудников в окне 639 точек"),
                  QSize(639, 900), [&env](QSize size) { return offersPage(env, size)->grab(); }});
    shots.append({QStringLiteral("offers_category"), QStringLiteral("Все предложения раздела «Карты»"), kWide,
                  [&env](QSize size) { return categoryPage(env, size)->grab(); }});
    shots.append({QStringLiteral("offers_offer"), QStringLiteral("Ипотека для сотрудников: ставка, взнос, срок, ставки и контакты"),
                  kWide, [&env](QSize size) { return offerPage(env, size, QStringLiteral("5201"))->grab(); }});
    shots.append({QStringLiteral("offers_gallery"), QStringLiteral("Галерея картинок предложения с открытой второй"), kWide,
                  [&env](QSize size) { return galleryShot(env, size); }});
    shots.append({QStringLiteral("offers_offer_failed"), QStringLiteral("Предложение по ссылке: сервис не ответил"), kWide,
                  [&env](QSize size) { return failedOfferShot(env, size); }});
    shots.append({QStringLiteral("offers_offer_not_found"), QStringLiteral("Предложение по неверной ссылке"), kWide,
                  [&env](QSize size) { return offerPage(env, size, QStringLiteral("abc"))->grab(); }});
    shots.append({QStringLiteral("offers_rate_line"), QStringLiteral("Строка ставок предложения"), kWide,
                  [&env](QSize size) { return ratePage(env, size)->grab(); }});
}

const ShotsArea kPromotionalRatesShotsArea(QStringLiteral("promotional_rates"), addPromotionalRatesShots);

} // namespace screens
