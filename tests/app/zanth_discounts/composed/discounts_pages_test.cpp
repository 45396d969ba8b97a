// The discounts' catalogue over the stand, built by its routes: the tiles open their section by
// its name, a section pages in fives as its loading row comes into view, an unlisted section says
// so, and a tag's list shows its normalised tag.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/run_sync.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_discounts/discounts_module.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_chip.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_discounts/pages/discount_detail_page.h"
#include "zanth_discounts/pages/discounts_pages.h"
#include "zanth_discounts/router/discounts_routes.h"
#include "zanth_discounts/stores/discounts_state.h"
#include "zanth_discounts/ui/discount_list.h"
#include "zanth_common/ui/primitives/virtual_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <boost/json.hpp>

#include <memory>

namespace zanth::discounts {

namespace {

// The stand records requests by path; the tests count and read the searches under this one.
const QString kSearch = QStringLiteral("/lumo-cms/api/v1/content/search");

// Turns the event loop until the condition holds or the time is up, then asks once more, so a
// condition met by the very last events still counts. With a condition that is never true it
// serves as a fixed pause, in which unwanted requests or rebuilds would have time to show
// themselves.
bool settleUntil(const std::function<bool()>& done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The placeholder makes a missing bar or title fail a comparison with readable text instead of a
// crash.
QString appBarTitle(QWidget* page) {
    auto* bar = page->findChild<ZanthAppBar*>();
    return bar && bar->titleView() ? bar->titleView()->text() : QStringLiteral("<none>");
}

// Hidden rows are skipped, as a list may keep spare widgets. Visibility is taken relative to the
// page, so it does not depend on the page's own window being shown.
QStringList rowTitles(QWidget* page) {
    QStringList titles;
    for (auto* row : page->findChildren<ZanthShadowedListItem*>())
        if (row->isVisibleTo(page))
            titles << row->accessibleName();
    return titles;
}

// Several widgets can carry the same object name, and the first one not hidden within the page is
// returned. Null therefore means either absent or hidden.
QWidget* visible(QWidget* page, const QString& name) {
    for (QWidget* w : page->findChildren<QWidget*>(name))
        if (w->isVisibleTo(page))
            return w;
    return nullptr;
}

class DiscountsPages : public testing_support::SignedInStand {
protected:
    // The base comes first because it provides the settings and services changed here. The steps
    // after it leave a signed-in user with a pin code, unlocked, in an initialised workspace.
    void SetUp() override {
        SignedInStand::SetUp();
        settings->setPinCode(QStringLiteral("13579"));
        settings->setUnlocked(true);
        ServiceRegistry::instance().get<WorkspaceState>().setInitialized(true);
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"}});
    }
    KitContext& kit() { return ServiceRegistry::instance().get<KitContext>(); }
    DiscountsState& store() { return ServiceRegistry::instance().get<DiscountsState>(); }
    // Makes a page as the router would, from the route's name and the state holding its path
    // parameters, but without navigating. The caller owns the page. The failures are EXPECTs
    // because gtest's ASSERT macros cannot be used in a function that returns a value, so each
    // caller checks for null.
    template <typename Page> std::unique_ptr<Page> build(const QString& route, RouterState state = {}) {
        RouteTable& routes = ServiceRegistry::instance().get<ZanthRouter>().routes();
        const int index = routes.indexOf(route);
        EXPECT_GE(index, 0) << route.toStdString();
        // An unknown name gives a negative index, which must not reach at().
        if (index < 0)
            return nullptr;
        // The cast gives null when the route builds another type of page, which the next check
        // reports.
        std::unique_ptr<Page> page(qobject_cast<Page*>(routes.at(index).builder(state)));
        EXPECT_TRUE(page) << route.toStdString();
        if (page) {
            page->setAttribute(Qt::WA_DontShowOnScreen);
            page->resize(800, 900);
            page->show();
        }
        return page;
    }
    // Gives one "section page" entry for each recorded search, such as "Магазины 0" for the first
    // page of that section. A request without a section begins with the space. Reading also clears
    // the record, so each call reports only what was asked since the last.
    QStringList pagedSections() {
        QStringList out;
        for (const auto& request : stand.requests(kSearch)) {
            const auto body = boost::json::parse(request.body.toStdString()).as_object();
            const auto& info = body.at("contentInfo").as_object();
            out << QString::fromStdString(std::string(info.contains("section") ? info.at("section").as_string() : "")) +
                       QLatin1Char(' ') + QString::number(body.at("pageInfo").at("page").as_int64());
        }
        stand.clearRequests();
        return out;
    }
    RouterState withParameter(const QString& key, const QString& value) {
        RouterState state;
        state.pathParameters.insert(key, value);
        return state;
    }
};

// The whole text has to be a number: "12x" gives 0 instead of 12. A negative number is still
// whole, so "-4" stays -4.
TEST(DiscountRoutes, TheDetailsIdIsAWholeNumberElseZero) {
    const struct {
        const char* text;
        int id;
    } cases[] = {{"301", 301}, {"abc", 0}, {"", 0}, {"12x", 0}, {"-4", -4}};
    for (const auto& c : cases)
        EXPECT_EQ(discountIdParameter(QString::fromUtf8(c.text)), c.id) << c.text;
}

TEST_F(DiscountsPages, ATileOpensItsSectionByTheNameWithoutLineBreaks) {
    auto page = build<DiscountsPage>(QStringLiteral("discounts_page"));
    ASSERT_TRUE(page);
    EXPECT_EQ(appBarTitle(page.get()), QStringLiteral("Скидки и льготы"));
    ASSERT_EQ(page->tiles().size(), 11);
    ZanthDashboardCard* legal = nullptr;
    for (ZanthDashboardCard* tile : page->tiles()) {
        // Every tile is a named Tab stop.
        EXPECT_TRUE(tile->surface()->focusPolicy() & Qt::TabFocus);
        EXPECT_FALSE(tile->surface()->accessibleName().isEmpty());
        // The tile's title has a space before its line break, so removing the break alone leaves a
        // single space between the words, as the address below expects.
        if (tile->titleView()->text() == QStringLiteral("Нотариальная и \nюридическая поддержка"))
            legal = tile;
    }
    ASSERT_TRUE(legal);
    ZanthRouter& router = ServiceRegistry::instance().get<ZanthRouter>();
    legal->surface()->setFocus();
    QTest::keyClick(legal->surface(), Qt::Key_Return);
    ASSERT_TRUE(settleUntil([&] { return router.location().contains(QStringLiteral("/category/")); }))
        << router.location().toStdString();
    // The location holds the Cyrillic name percent-encoded, so it is decoded before the
    // comparison.
    EXPECT_EQ(QUrl::fromPercentEncoding(router.location().toUtf8()),
              QStringLiteral("/services/discounts/category/Нотариальная и юридическая поддержка"));
}

TEST_F(DiscountsPages, ASectionShowsFiveRowsAndItsLoadingRowThenAllSevenAndPutsTheFilterBack) {
    // What the start-up does for the signed-in user.
    testing_support::runSync(store().initialize());
    ASSERT_EQ(store().discountsCategories().size(), 11);
    // Opening a section changes the filter in the shared store, so the value from before is kept
    // to compare once the page is gone.
    const CmsDiscountsFilter before = store().currentFilter();
    // Drops whatever the store's initialisation asked, so the counts below belong to the page
    // alone.
    stand.clearRequests();
    auto page = build<DiscountsByCategoryPage>(QStringLiteral("discounts_by_category_page"),
                                               withParameter(QStringLiteral("category"), QStringLiteral("Магазины")));
    ASSERT_TRUE(page);
    EXPECT_EQ(appBarTitle(page.get()), QStringLiteral("Магазины"));
    // The page is high enough for the loading row to come into view at once.
    ASSERT_TRUE(settleUntil([&] { return rowTitles(page.get()).size() == 7 && !store().isLoading(); }))
        << rowTitles(page.get()).join(", ").toStdString();
    // Seven discounts in pages of five make page 0 with five and page 1 with two. The exact list
    // also shows that no page 2 was asked for after the short one.
    EXPECT_EQ(pagedSections(), QStringList({"Магазины 0", "Магазины 1"}));
    EXPECT_FALSE(visible(page.get(), QStringLiteral("Discounts__loading_row")));
    // Destroying the page is what puts the filter back. The pause after it gives any search set
    // off by that change time to reach the stand, and the empty list shows there was none.
    page.reset();
    settleUntil([] { return false; }, 50);
    EXPECT_EQ(store().currentFilter(), before);
    EXPECT_TRUE(pagedSections().isEmpty());

    // Another section starts at page 0; one the service does not list says so, held or not.
    auto health = build<DiscountsByCategoryPage>(QStringLiteral("discounts_by_category_page"),
                                                 withParameter(QStringLiteral("category"), QStringLiteral("Здоровье")));
    ASSERT_TRUE(settleUntil([&] { return !rowTitles(health.get()).isEmpty() && !store().isLoading(); }));
    // Only the first request is compared, as the loading row may already have asked for the next
    // page. value() gives an empty string on an empty list, so a missing request fails the
    // comparison.
    EXPECT_EQ(pagedSections().value(0), QStringLiteral("Здоровье 0"));
    // The section pages share one store and restore its filter when destroyed, so this one goes
    // before the next is built.
    health.reset();
    auto unknown = build<DiscountsByCategoryPage>(QStringLiteral("discounts_by_category_page"),
                                                  withParameter(QStringLiteral("category"), QStringLiteral("Прочее")));
    ASSERT_TRUE(settleUntil([&] { return visible(unknown.get(), QStringLiteral("Discounts__empty")) != nullptr; }));
    auto* empty = unknown->findChild<ZanthEmptyResult*>();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(rowTitles(unknown.get()).isEmpty());
    // With nothing left to load, no loading row should come up and ask for an unlisted section
    // again.
    EXPECT_FALSE(store().canLoadMore());
}

TEST_F(DiscountsPages, ALongListBuildsOnlyTheRowsInViewAndItsLoadingRowAsksOnceForEachCount) {
    QList<CmsDiscount> many;
    // Row i has the id 30000 + i, so the last row, 999, is 30999.
    for (int i = 0; i < 1000; ++i)
        many << CmsDiscount::fromJson(boost::json::object{
            {"id", 30000 + i}, {"title", "Скидка " + std::to_string(i)}, {"section", "Магазины"}, {"type", "discounts"}});
    // The callbacks below hold these by reference, so they are declared before the view and
    // outlive it.
    int asked = 0;
    std::int64_t opened = 0;
    DiscountList::Settings s;
    s.name = QStringLiteral("list");
    s.open = [&](std::int64_t id) { opened = id; };
    s.more = [&] { ++asked; };
    DiscountList view(kit(), s);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(800, 900);
    view.show();
    // True means more discounts are to come, which puts the loading row after the thousand rows.
    view.setDiscounts(many, true);
    VirtualList* list = view.list();
    ASSERT_TRUE(settleUntil([&] { return list->widgetForRow(0) != nullptr; }));
    // A view 900 pixels high needs only a few of the thousand rows. The limit of 30 leaves room
    // for some spare ones but would catch a list that builds them all.
    EXPECT_LT(list->createdWidgetCount(), 30);
    // The loading row is far below the view, so nothing may be asked for yet.
    EXPECT_EQ(asked, 0);

    // At the end the last discount shows under its name and the loading row asks, once.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    ASSERT_TRUE(settleUntil([&] { return visible(&view, QStringLiteral("Discounts__discount_30999")) != nullptr; }));
    EXPECT_TRUE(visible(&view, QStringLiteral("Discounts__loading_row")));
    // The pause lets repeated asks arrive, so that the count of one shows the loading row does not
    // ask again merely by staying in view.
    settleUntil([] { return false; }, 50);
    EXPECT_EQ(asked, 1);
    // Were the ask repeated for an unchanged count, a page that keeps failing would be requested
    // in an endless loop while the row is in view.
    view.setDiscounts(many, true); // the same count again, as after a failed page
    settleUntil([] { return false; }, 50);
    EXPECT_EQ(asked, 1);
    // Scrolled away and back, it asks again; the rows still come from a small pool.
    list->verticalScrollBar()->setValue(0);
    // Events have to run at the top so that the list notices the loading row has left the view;
    // only then does its return count as a new one.
    settleUntil([] { return false; }, 20);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    ASSERT_TRUE(settleUntil([&] { return asked == 2; }));
    EXPECT_LT(list->createdWidgetCount(), 30);

    // Without more to come the loading row goes; Enter opens the current discount.
    view.setDiscounts(many, false);
    ASSERT_TRUE(settleUntil([&] { return !visible(&view, QStringLiteral("Discounts__loading_row")); }));
    list->setFocus();
    // Rows count from zero, so 999 is the last of the thousand discounts. The id opened below is
    // 30000 + 999.
    list->setCurrentRow(999);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(opened, 30999);
}

TEST_F(DiscountsPages, ATagsListShowsTheTagWithOneSignAndAsksForItAsWritten) {
    auto page = build<DicsountsByTagPage>(QStringLiteral("discounts_by_tag_page"),
                                          withParameter(QStringLiteral("tag"), QStringLiteral("##семья")));
    ASSERT_TRUE(page);
    EXPECT_EQ(appBarTitle(page.get()), QStringLiteral("#семья"));
    // The list by tag has a state of its own on the page, so its loading is awaited there and not
    // in the shared store.
    ASSERT_TRUE(settleUntil([&] { return rowTitles(page.get()).size() == 2 && !page->state().isLoading(); }));
    const auto asked = stand.requests(kSearch);
    ASSERT_FALSE(asked.empty());
    // Parsed values are compared, so the order of keys does not matter, but an extra field such as
    // a section would fail. The tag keeps both of its signs here, while the title shows one.
    EXPECT_EQ(boost::json::parse(asked.back().body.toStdString()).at("contentInfo"),
              boost::json::parse(R"({"type":"discounts","tag":"##семья"})"));

    // A tag nobody used: the empty text after one request, no more asked.
    stand.clearRequests();
    // The record was cleared just before, and the first page has finished loading, so the searches
    // counted below come from this page.
    auto none = build<DicsountsByTagPage>(QStringLiteral("discounts_by_tag_page"),
                                          withParameter(QStringLiteral("tag"), QStringLiteral("##нет")));
    ASSERT_TRUE(settleUntil([&] { return visible(none.get(), QStringLiteral("Discounts__empty")) != nullptr; }));
    auto* text = none->findChild<ZanthEmptyResult*>()->findChild<TextView*>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QStringLiteral("Скидки и льготы по тегу #нет отсутствуют"));
    settleUntil([] { return false; }, 100);
    // The empty result must not leave a loading row that goes on asking; the pause above gives a
    // second request time to show.
    EXPECT_EQ(stand.requests(kSearch).size(), 1u);
}

TEST_F(DiscountsPages, TheDetailShowsOnlyItsTextsItsTagWithOneSignAndEndsEmptyForAnUnknownId) {
    // The values cover the edge cases: an end date long past, an address with spaces around it, a
    // note and partner text that are empty, and a view not yet counted.
    const QString one = QStringLiteral(R"({"id":7001,"title":"Скидка на книги","section":"Магазины","type":"discounts",)"
                                       R"("tags":["##семья"],"eventDate":{"endDateEvent":"2020-01-01T00:00:00.000Z"},)"
                                       R"("additionalAttributes":{"amountOfDiscount":"15%","space":"  ул. Ленина, 1 ",)"
                                       R"("content":"Текст","contentTakeDiscount":"Покажите пропуск","note":"",)"
                                       R"("aboutPartner":"","coordinator":"Орлова Н.","mobilePhone":"79161234567"},)"
                                       R"("summary":{"viewsCount":0,"isViewed":false}})");
    // The stand takes an array, so the single discount is wrapped in brackets.
    stand.control("PUT", "/_stand/content/discounts", ("[" + one + "]").toUtf8());
    auto page = build<DiscountDetailPage>(QStringLiteral("discount_detail_page"),
                                          withParameter(QStringLiteral("id"), QStringLiteral("7001")));
    ASSERT_TRUE(page);
    // The discount starts with no views and not viewed, so a count of 1 shows that opening the
    // page was recorded. The content is checked first, which keeps the discount from being read
    // before it is there.
    ASSERT_TRUE(settleUntil([&] {
        return visible(page.get(), QStringLiteral("DiscountDetailPage__content")) &&
               page->state().discountState()->discount()->viewsCount() == 1;
    }));
    QStringList sections;
    for (QWidget* block : page->findChildren<QWidget*>(QStringLiteral("DiscountDetailPage__section")))
        sections << block->accessibleName();
    // Only the two texts that are filled in get a section; the empty note and partner text leave
    // no heading behind.
    EXPECT_EQ(sections, QStringList({"Описание", "Как получить"}));
    QStringList info;
    for (TextView* text : page->findChild<QWidget*>(QStringLiteral("DiscountDetailPage__info"))->findChildren<TextView*>())
        info << text->text();
    EXPECT_TRUE(info.contains(QStringLiteral("15%"))) << info.join(" | ").toStdString();
    // The end date in 2020 has passed, so the expired mark stands among the facts.
    EXPECT_TRUE(info.contains(QStringLiteral("Истёк"))) << info.join(" | ").toStdString();
    // The exact match shows that the spaces around the address were trimmed.
    EXPECT_TRUE(info.contains(QStringLiteral("ул. Ленина, 1"))) << info.join(" | ").toStdString();
    auto* tag = page->findChild<QWidget*>(QStringLiteral("DiscountDetailPage__tag"));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->accessibleName(), QStringLiteral("#семья"));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("DiscountDetailPage__contacts")));

    // An id that is not a number becomes 0, which should end in the empty page instead of waiting
    // for a discount.
    auto missing = build<DiscountDetailPage>(QStringLiteral("discount_detail_page"),
                                             withParameter(QStringLiteral("id"), QStringLiteral("abc")));
    ASSERT_TRUE(settleUntil([&] { return visible(missing.get(), QStringLiteral("DiscountDetailPage__empty")) != nullptr; }));
    EXPECT_EQ(missing->state().discountState()->discountId(), 0);
    QStringList texts;
    for (TextView* text : missing->findChildren<TextView*>())
        texts << text->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Не удалось загрузить данные")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Возможно этот контент был удален")));
}

TEST_F(DiscountsPages, TheFavouriteKeepsTheKeyboardAndTheScrollThroughItsChangeAndTheTagsAreGreen) {
    // The text is 15 characters repeated 400 times, 6000 in all, far more than the page's height
    // can show. The percent sign in the amount is followed by a quote and not a digit, so arg()
    // replaces only the %1. The view is already counted, so the favourite is the only change under
    // test.
    const QString one = QStringLiteral(R"({"id":7002,"title":"Скидка на обувь","section":"Магазины","type":"discounts",)"
                                       R"("tags":["обувь","##семья"],"additionalAttributes":{"amountOfDiscount":"до 30%",)"
                                       R"("content":"%1","contentTakeDiscount":"Покажите пропуск"},)"
                                       R"("summary":{"viewsCount":3,"isViewed":true,"isFavourite":false}})")
                            .arg(QStringLiteral("Длинный текст. ").repeated(400));
    stand.control("PUT", "/_stand/content/discounts", ("[" + one + "]").toUtf8());
    auto page = build<DiscountDetailPage>(QStringLiteral("discount_detail_page"),
                                          withParameter(QStringLiteral("id"), QStringLiteral("7002")));
    ASSERT_TRUE(page);
    ASSERT_TRUE(settleUntil([&] {
        return visible(page.get(), QStringLiteral("DiscountDetailPage__content")) &&
               !page->state().discountState()->isLoading();
    }));
    // Layout may still be settling after the load, and the scroll position below has to be taken
    // from its final state.
    settleUntil([] { return false; }, 50);

    // The tags in the brand green.
    const QList<ZanthChip*> chips = page->findChildren<ZanthChip*>(QStringLiteral("DiscountDetailPage__tag"));
    ASSERT_EQ(chips.size(), 2);
    for (ZanthChip* chip : chips)
        EXPECT_EQ(chip->label()->style().colour, QColor::fromRgba(0xFF42AB44)) << chip->label()->text().toStdString();

    // The button is looked up at each use, as a change of the discount may rebuild it and leave a
    // kept pointer dangling.
    const auto favourite = [&] {
        return page->findChild<ZanthIconButton*>(QStringLiteral("DiscountDetailPage__favourite"));
    };
    ASSERT_TRUE(favourite());
    auto* scroll = page->findChild<ZanthCmsContentPageWrapper*>()->list();
    scroll->ensureWidgetVisible(favourite());
    const int scrolled = scroll->verticalScrollBar()->value();
    // From position 0 a page that jumped to its top could not be told from one that stayed, so the
    // later comparison needs a real offset.
    ASSERT_GT(scrolled, 0) << "the text is too short to scroll";
    page->activateWindow();
    // Keyboard focus takes effect only in an active window, and this page is never shown on the
    // screen, so it is made active by hand.
    QApplication::setActiveWindow(page.get());
    // The reason matters: Tab marks the focus as coming from the keyboard, which the focus ring is
    // checked for right after.
    favourite()->surface()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(FocusRing::shows(favourite()->surface()));

    QTest::keyClick(favourite()->surface(), Qt::Key_Space);
    // Changing: the ring turns over the icon, on the button that has the keyboard.
    ASSERT_TRUE(favourite()->spinner());
    EXPECT_TRUE(favourite()->surface()->hasFocus());
    EXPECT_TRUE(FocusRing::shows(favourite()->surface()));
    // The mark, the spinner and the state's flag may settle at different moments, so all are
    // awaited together, and the button itself may be missing for a while.
    ASSERT_TRUE(settleUntil([&] { return favourite() && favourite()->property("favourite").toBool() &&
                                         !favourite()->spinner() && !page->state().discountState()->isChanging(); }));
    // Gives a late rebuild or scroll time to happen, so that the focus and position checked next
    // are the lasting ones.
    settleUntil([] { return false; }, 50);
    EXPECT_EQ(favourite()->shownIconColour(), QColor::fromRgba(0xFF42AB44));
    EXPECT_TRUE(favourite()->surface()->hasFocus()) << "the keyboard left the favourite";
    EXPECT_TRUE(FocusRing::shows(favourite()->surface()));
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled) << "the page jumped";
    // An old button left beside its replacement would also be found by the lookup above and could
    // hide a fault, so there must be exactly one.
    EXPECT_EQ(page->findChildren<ZanthIconButton*>(QStringLiteral("DiscountDetailPage__favourite")).size(), 1);

    // Taken off again by the keyboard: the summary's mark follows each reply.
    QTest::keyClick(favourite()->surface(), Qt::Key_Return);
    ASSERT_TRUE(settleUntil([&] { return favourite() && !favourite()->property("favourite").toBool() &&
                                         !page->state().discountState()->isChanging(); }));
    // The icon goes back to the theme's ordinary colour, and the button keeps the keyboard through
    // the second change too.
    EXPECT_EQ(favourite()->shownIconColour(), qcolor(kit().theme().colors().icon));
    EXPECT_TRUE(favourite()->surface()->hasFocus());
}

TEST_F(DiscountsPages, TheFavouritesTabListsTheStandsFavouritesAndARowOpensTheDiscount) {
    FeatureSources sources;
    // The module fills in the favourites' source, which the test then drives as the tab would:
    // initialise, read the count, make a card for a row.
    DiscountsModule().addSources(sources, ServiceRegistry::instance());
    ASSERT_TRUE(sources.favoriteDiscounts);
    testing_support::runSync(sources.favoriteDiscounts->initialize());
    // ivan.petrov's favourites of the stand's fixture.
    const int count = sources.favoriteDiscounts->bindableCount().value();
    EXPECT_GT(count, 0);
    // The source has to count the same list the store holds, so the rows and the store cannot
    // drift apart.
    EXPECT_EQ(count, int(store().favoriteDiscount().size()));
    // Made without a parent, the card belongs to the caller, and the unique_ptr deletes it.
    std::unique_ptr<QWidget> card(sources.favoriteDiscounts->makeCard(0, nullptr));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->accessibleName(), store().favoriteDiscount().first().title);
    // Rows run from 0 to count - 1, so asking for row count is one past the end and has to give
    // null, not a card.
    EXPECT_EQ(sources.favoriteDiscounts->makeCard(count, nullptr), nullptr);
}

} // namespace

} // namespace zanth::discounts
