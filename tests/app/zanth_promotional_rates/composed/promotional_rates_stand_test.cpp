// The offers over the stand: the searches sent, the by-id load, the loading guard, a reply the
// reader refuses, a lost connection, and the offer's page opened by a link to an offer not held.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_cms_contacts_section.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_info_block.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_promotional_rates/pages/promotional_rate_list_page.h"
#include "zanth_promotional_rates/pages/promotional_rates_detail_page.h"
#include "zanth_promotional_rates/pages/promotional_rates_item_page.h"
#include "zanth_promotional_rates/pages/promotional_rates_page.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/json.h"
#include "zanth_promotional_rates/repository/cms_promotional_rates_repository.h"
#include "zanth_promotional_rates/stores/promotional_rates_state.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QApplication>
#include <QNetworkReply>
#include <QTest>

#include <memory>

namespace zanth::promotional_rates {
namespace {

using testing_support::runSync;

// Runs the offers' repository, store and pages against a local stand, and checks both the requests
// that reach it and what the pages show. The fixture owns a repository and a store over it; the
// pages get the store through their context and start its loads themselves. Loads end in the event
// loop, so a test waits for the loading flag to fall, then gives a page more turns to redraw.
// Scripts put on the stand replace its replies with failures, and the recorded searches tell how
// often and for what the store asked.
constexpr const char* kSearch = "/lumo-cms/api/v1/content/search";

class PromotionalRatesStand : public testing_support::SignedInStand {
protected:
    // The signed-in base has to be up first: the repository needs its API and the registered user
    // actions. A failed ASSERT in the base only leaves the base's method, hence the check before
    // going on.
    void SetUp() override {
        SignedInStand::SetUp();
        if (HasFatalFailure())
            return;
        repository = std::make_unique<CmsPromotionalRatesRepository>(
            api(), userErrors(), ServiceRegistry::instance().get<UserActionsRepository>());
        // The store gets a function that returns the bare pointer, so the fixture keeps ownership
        // of the repository.
        state = std::make_unique<PromotionalRatesState>([this] { return repository.get(); });
    }
    // The reverse of the set-up: the store goes before the repository it reaches into, and both
    // before the base. Resetting a null pointer does nothing, so this also works after a set-up
    // that stopped early.
    void TearDown() override {
        state.reset();
        repository.reset();
        SignedInStand::TearDown();
    }

    // Parses the recorded bodies so that tests compare JSON values: key order and spacing do not
    // matter.
    std::vector<boost::json::value> searches() {
        std::vector<boost::json::value> bodies;
        for (const auto& request : stand.requests(QString::fromUtf8(kSearch)))
            bodies.push_back(boost::json::parse(request.body.toStdString()));
        return bodies;
    }

    // Keeps the event loop running until the store's own flag falls, for at most five seconds. It
    // returns at once if no load has begun, and its ASSERT leaves only this helper, not the
    // calling test.
    void waitUntilLoaded() {
        QDeadlineTimer deadline(5000);
        while (state->isLoading() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(state->isLoading());
    }

    // The status and bytes of a plain GET to the stand.
    std::pair<int, QByteArray> get(const QString& path) {
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(stand.url(path)));
        QEventLoop loop;
        // Connected before the loop starts, so the finish cannot be missed.
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Stays 0 when no HTTP reply came, since an unset attribute converts to 0.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return {status, body};
    }

    std::unique_ptr<CmsPromotionalRatesRepository> repository;
    std::unique_ptr<PromotionalRatesState> state;
};

TEST_F(PromotionalRatesStand, OneSearchOfAllOffersGroupedByTheirSections) {
    runSync(state->initialize());
    ASSERT_TRUE(state->error().isEmpty()) << state->error().toStdString();
    const auto bodies = searches();
    ASSERT_EQ(bodies.size(), 1u);
    // Loading everything sends no id at all in contentInfo.
    EXPECT_EQ(bodies[0], boost::json::parse(R"({"contentInfo":{"type":"offers"},"pageInfo":{"page":0,"limit":100}})"));
    EXPECT_EQ(stand.requests(QString::fromUtf8(kSearch))[0].query, "mobile=true");
    ASSERT_EQ(state->collections().size(), 9);
    QStringList sections;
    QList<qsizetype> sizes;
    for (const auto& group : state->groupedByCategory()) {
        sections << group.first;
        sizes << group.second.size();
    }
    EXPECT_EQ(sections, (QStringList{QStringLiteral("Карты"), QStringLiteral("Ипотека"),
                                     QStringLiteral("Накопительные счета и вклады"), QStringLiteral("Кредиты"),
                                     QStringLiteral("Премиальное обслуживание")}));
    // The sizes add up to the nine offers, so none is lost or counted in two sections.
    EXPECT_EQ(sizes, (QList<qsizetype>{3, 2, 2, 1, 1}));
    EXPECT_TRUE(state->toString().startsWith(QStringLiteral("collections: [5101, ")));
    // The search asks for "offers"; the items name their own type "PROMOTIONAL_RATES", the only
    // text the reader takes for it.
    for (const CmsPromotionalRates& offer : state->collections())
        EXPECT_EQ(offer.contentType, CmsContentType::promotionalRates) << offer.id;
}

TEST_F(PromotionalRatesStand, AnOfferHeldIsNotAskedForAndAnotherIsLoadedToTheEnd) {
    runSync(state->initialize());
    stand.clearRequests();
    // Offer 5201 came with the first load, so it becomes current at once, without a request or a
    // turn of the event loop.
    state->setCurrentPromotionalRateById(5201);
    EXPECT_TRUE(searches().empty());
    ASSERT_TRUE(state->currentPromotionalRate());
    EXPECT_EQ(state->currentPromotionalRate()->title, QStringLiteral("Ипотека для сотрудников"));

    // An offer already held that is loaded again stays once, now at the end.
    runSync(state->loadPromotionalRatesById(5101));
    const auto bodies = searches();
    ASSERT_EQ(bodies.size(), 1u);
    // The same search as for all offers, with the id added to contentInfo.
    EXPECT_EQ(bodies[0], boost::json::parse(R"({"contentInfo":{"type":"offers","id":5101},"pageInfo":{"page":0,"limit":100}})"));
    const auto& list = state->collections();
    // Still nine: the reloaded offer takes the place of its old entry and does not become a tenth.
    ASSERT_EQ(list.size(), 9);
    EXPECT_EQ(list.last().id, 5101);
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const auto& o) { return o.id == 5101; }), 1);
    EXPECT_EQ(state->groupedByCategory().first().second.last().id, 5101) << "last of its section too";

    // Not held: one search by that id; an id the service does not know changes nothing.
    PromotionalRatesState fresh([this] { return repository.get(); });
    stand.clearRequests();
    // This store has loaded nothing, so the call starts a search and returns with the loading flag
    // up and no current offer yet.
    fresh.setCurrentPromotionalRateById(5302);
    EXPECT_TRUE(fresh.isLoading());
    EXPECT_FALSE(fresh.currentPromotionalRate());
    QDeadlineTimer deadline(5000);
    // A loop of its own, because waitUntilLoaded watches the fixture's store and not this one.
    while (fresh.isLoading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(fresh.currentPromotionalRate());
    EXPECT_EQ(fresh.currentPromotionalRate()->id, 5302);
    ASSERT_EQ(searches().size(), 1u);
    // An empty result is not an error: the one offer held stays, and the error text stays empty.
    runSync(fresh.loadPromotionalRatesById(99999));
    EXPECT_EQ(fresh.collections().size(), 1);
    EXPECT_TRUE(fresh.error().isEmpty());
}

TEST_F(PromotionalRatesStand, ALoadWhileLoadingIsDroppedButARefreshAsksAgain) {
    runSync(state->initialize());
    // Slows the reply so that the refresh below is still waiting when its first effects are
    // checked.
    stand.control("PUT", "/_stand/content/delay", R"({"ms": 300})");
    stand.clearRequests();
    // Raises the flag by hand, as if a load were under way, so the next load must give up before
    // it sends anything.
    state->setLoading(true);
    runSync(state->loadPromotionalRates());
    EXPECT_TRUE(searches().empty());
    EXPECT_EQ(state->collections().size(), 9);

    // Spawned and not run to its end, so that the state during the load can be seen. The flag set
    // above is still up, and the refresh must go ahead all the same.
    spawn(state.get(), state->refresh(), "refresh");
    // The refresh empties the list before the reply comes, unlike the dropped load, which left the
    // nine offers alone.
    EXPECT_TRUE(state->collections().isEmpty());
    EXPECT_TRUE(state->isLoading());
    waitUntilLoaded();
    EXPECT_EQ(state->collections().size(), 9);
    EXPECT_EQ(searches().size(), 1u);
}

TEST_F(PromotionalRatesStand, AnOfferWithoutIdFailsTheWholeReplyAndKeepsTheOffers) {
    runSync(state->initialize());
    testsupport::StandScript broken;
    broken.method = "POST";
    broken.path = kSearch;
    // The first entry is well formed, so the test shows that one bad entry rejects the good one
    // beside it too.
    broken.json = R"({"success": true, "errors": [], "data": [{"id": 1, "title": "Есть"}, {"title": "Без id"}]})";
    stand.script(broken);
    runSync(state->loadPromotionalRates());
    // The reason (an offer without its id) goes to the log; the user reads the call's text.
    EXPECT_EQ(state->error(), QStringLiteral("Не удалось загрузить предложения для сотрудников"));
    EXPECT_EQ(state->collections().size(), 9);
    EXPECT_FALSE(state->isLoading());
}

TEST_F(PromotionalRatesStand, WithoutAConnectionOneEventWhoseRetryRepeatsTheSameSearch) {
    // Keeps the callback carried by each event, so the test can count the events and later run the
    // retry as a user would.
    std::vector<std::function<void()>> retries;
    QObject context;
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &context, [&](const NoInternetConnectionException& e) { retries.push_back(e.callback); });
    testsupport::StandScript dropped;
    dropped.path = kSearch;
    dropped.fault = testsupport::StandFault::Drop;
    // A count of zero keeps the fault in force until it is removed by the id that script()
    // returns.
    dropped.times = 0;
    const std::int64_t id = stand.script(dropped);
    runSync(state->loadPromotionalRatesById(5401));
    // Removed before the retry, which must find a stand that answers again.
    stand.removeScript(id);
    ASSERT_EQ(retries.size(), 1u);
    // A lost connection is told through the event alone: the store's error stays empty, and its
    // flag is down, so the retry is not dropped as a second load.
    EXPECT_TRUE(state->error().isEmpty());
    EXPECT_FALSE(state->isLoading());
    stand.clearRequests();
    // The retry must raise the loading flag before it returns, or the wait below would end at
    // once.
    retries.front()();
    waitUntilLoaded();
    const auto bodies = searches();
    ASSERT_EQ(bodies.size(), 1u);
    // The retry keeps the id of the failed call and does not fall back to a search of everything.
    EXPECT_EQ(bodies[0].at("contentInfo").at("id"), 5401);
    ASSERT_EQ(state->collections().size(), 1);
    EXPECT_EQ(state->collections().first().id, 5401);
}

// A link to an offer the store does not hold: the frame's skeleton while it is asked for by id,
// then the offer; a failed search ends on its error, a number no offer has on "nothing found".
TEST_F(PromotionalRatesStand, TheOfferPageByLinkShowsItsSkeletonThenTheOfferOrWhatWentWrong) {
    KitContext kit;
    PromotionalRatesPagesContext context;
    context.kit = &kit;
    context.offers = state.get();
    // Showing the page is part of opening it. The page is built on the fixture's store, so the
    // load it starts can be awaited with waitUntilLoaded.
    const auto open = [&](std::int64_t id) {
        auto page = std::make_unique<PromotionalRatesDetailPage>(context, id);
        page->resize(800, 900);
        page->show();
        return page;
    };
    const auto settled = [this] {
        waitUntilLoaded();
        // The page redraws in the turn after the store's last change.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    // Nothing called initialize() in this test, so the store is empty and the offer has to be
    // asked for.
    auto page = open(5302);
    ASSERT_TRUE(page->frame()) << "the frame from the first frame on, not a blank page";
    EXPECT_TRUE(page->frame()->skeleton());
    EXPECT_FALSE(page->emptyResult());
    settled();
    ASSERT_TRUE(page->frame());
    EXPECT_FALSE(page->frame()->skeleton());
    EXPECT_EQ(page->frame()->appBar()->titleView()->text(), QStringLiteral("Вклад «Надёжный»"));
    ASSERT_EQ(searches().size(), 1u);
    EXPECT_EQ(searches()[0].at("contentInfo").at("id"), 5302);

    testsupport::StandScript failing;
    failing.method = "POST";
    failing.path = kSearch;
    failing.status = 500;
    failing.json = R"({"success": false, "errors": [{"code": "CMS-E0500", "message": "Сервис недоступен"}]})";
    // Meant for the next search only, which is the one made by the page opened below.
    stand.script(failing);
    // The new page is built before the assignment destroys the old one, so for a moment both stand
    // on the same store.
    page = open(5401);
    settled();
    ASSERT_TRUE(page->emptyResult());
    // Compares only the beginning, as the page may add details after the call's text.
    EXPECT_TRUE(page->emptyResult()->titleView()->text().startsWith(
        QStringLiteral("Не удалось загрузить предложения для сотрудников")))
        << page->emptyResult()->titleView()->text().toStdString();

    // The failure before it must not linger: this search succeeds with no offer, so the page shows
    // the other text.
    page = open(0);
    settled();
    ASSERT_TRUE(page->emptyResult());
    EXPECT_EQ(page->emptyResult()->titleView()->text(), QStringLiteral("По вашему запросу ничего не найдено"));
}

// The mortgage's description holds two pictures of the file storage: a tap on the second opens
// the gallery of both at the second, and the storage serves them.
TEST_F(PromotionalRatesStand, TheOffersPicturesOpenTheirGalleryAtThePictureTapped) {
    KitContext kit;
    auto* content = new ZanthContentServices(kit);
    const QString backend = api().backendUrl();
    // Holds the address by value, so the function does not depend on the local variable.
    content->backendUrl = [backend] { return backend; };
    content->storageBaseUrl = [backend] { return backend + QStringLiteral("/storage/api/v1"); };
    PromotionalRatesPagesContext context;
    context.kit = &kit;
    context.offers = state.get();
    // Optional, so that the wait below can tell a call that has not come yet from one with an
    // empty list. Declared before the page, whose callback refers to it.
    std::optional<std::pair<QStringList, int>> gallery;
    context.openGallery = [&gallery](const QStringList& urls, int index) { gallery = {urls, index}; };
    PromotionalRatesDetailPage page(context, 5201);
    page.resize(800, 1600);
    page.show();
    waitUntilLoaded();
    // The description is drawn some time after the store has loaded, so the test waits for the
    // widget itself before it uses it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.findChildren<ZanthMarkdownContent*>().isEmpty(); }, 5000));
    ZanthMarkdownContent* description = page.findChildren<ZanthMarkdownContent*>().first();
    // The expected addresses are absolute: the storage base given above with the picture's number
    // at the end.
    const QStringList expected{backend + QStringLiteral("/storage/api/v1/getFile/961"),
                               backend + QStringLiteral("/storage/api/v1/getFile/962")};
    EXPECT_EQ(description->imageUrls(), expected);
    ASSERT_EQ(description->pictureButtons().size(), 2);
    ZanthClickable* second = description->pictureButtons()[1];
    EXPECT_EQ(second->accessibleName(), QStringLiteral("Квартира с отделкой"));
    // When the clickable has a scale-tap widget, that one is clicked; otherwise the click goes to
    // the clickable itself.
    QWidget* surface = second->scaleTap() ? static_cast<QWidget*>(second->scaleTap()) : static_cast<QWidget*>(second);
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, surface->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gallery.has_value(); }, 5000));
    EXPECT_EQ(gallery->first, expected);
    // Counted from zero, so the second picture is 1.
    EXPECT_EQ(gallery->second, 1);
    // The coordinator's record gives both phones: each is a line of the contacts.
    auto* contacts = page.findChild<ZanthCmsContactsSection*>();
    ASSERT_NE(contacts, nullptr);
    ASSERT_NE(contacts->workPhoneLine(), nullptr);
    ASSERT_NE(contacts->mobilePhoneLine(), nullptr);
    EXPECT_TRUE(contacts->workPhoneLine()->accessibleName().contains(QStringLiteral("495")))
        << contacts->workPhoneLine()->accessibleName().toStdString();
    EXPECT_TRUE(contacts->mobilePhoneLine()->accessibleName().startsWith(QStringLiteral("Мобильный: ")));
    EXPECT_TRUE(contacts->mobilePhoneLine()->accessibleName().contains(QStringLiteral("916")))
        << contacts->mobilePhoneLine()->accessibleName().toStdString();
    for (const char* id : {"961", "962"}) {
        // Asked for directly and not through the page, so a failure here points at the stand's
        // storage and not at the picture widgets.
        const auto [status, bytes] = get(QStringLiteral("/storage/api/v1/getFile/") + QLatin1String(id));
        EXPECT_EQ(status, 200) << id;
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << id << ": a JPEG";
    }
}

// Tab round a page once from its first stop: each stop's name (an unnamed one as its class in
// angle brackets), and the stops that showed no focus ring.
QStringList tabWalk(QWidget* page, QStringList& ringless) {
    // Qt gives keyboard focus only inside the active window, so without this focusWidget() could
    // stay null and the walk end empty.
    page->activateWindow();
    const QList<QWidget*> stops = tabStops(page);
    if (stops.isEmpty())
        return {};
    // The Tab reason makes this first focus count as one from the keyboard, like the steps that
    // follow.
    stops.first()->setFocus(Qt::TabFocusReason);
    // Read back and not taken from the list, since a widget may pass its focus on to a proxy; the
    // comparison that ends the walk needs the widget that really has it.
    QWidget* start = QApplication::focusWidget();
    QStringList names;
    // The limit of 80 stops a walk that gets caught in a loop without its start. Such a walk
    // returns a long list of names, which then fails the comparison.
    for (int i = 0; i < 80 && QApplication::focusWidget(); ++i) {
        QWidget* at = QApplication::focusWidget();
        const QString name = at->accessibleName().isEmpty()
                                 ? QStringLiteral("<%1>").arg(QLatin1String(at->metaObject()->className()))
                                 : at->accessibleName();
        names << name;
        // A text block rings the link it stands on itself; the first stop may have had the focus
        // from the window before, and is looked at when Tab comes back to it.
        if (i > 0 && !FocusRing::shows(at) && !at->inherits("zanth::MarkdownTextBlock"))
            ringless << name;
        QTest::keyClick(at, Qt::Key_Tab);
        // Back at the start, the round is complete. The first stop's ring is checked now, when Tab
        // has really brought the focus there, and its name is not added twice.
        if (QApplication::focusWidget() == start) {
            if (!FocusRing::shows(start))
                ringless << names.first();
            break;
        }
    }
    return names;
}

// Each page of the offers over the stand's nine: Tab goes round every control once, in reading
// order, each with a name for the screen reader and the focus ring.
TEST_F(PromotionalRatesStand, TabReachesEveryControlOfTheOffersPagesInReadingOrder) {
    KitContext kit;
    auto* content = new ZanthContentServices(kit);
    const QString backend = api().backendUrl();
    content->backendUrl = [backend] { return backend; };
    content->storageBaseUrl = [backend] { return backend + QStringLiteral("/storage/api/v1"); };
    PromotionalRatesPagesContext context;
    context.kit = &kit;
    context.offers = state.get();
    // Shows a page, waits for its data and pictures, and compares one round of Tab with the names
    // expected. An ASSERT in here leaves only the lambda, so the walks after it still run.
    const auto walk = [this](QWidget& page, const QStringList& expected) {
        page.resize(800, 2400);
        page.show();
        // Focus goes to the active window only, so the walk must not start before the page has
        // become it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        waitUntilLoaded();
        // Pictures stand in the order only once they came.
        ASSERT_TRUE(QTest::qWaitFor([&page] {
            for (auto* picture : page.findChildren<UIImageView*>())
                if (picture->state() == UIImageView::State::loading)
                    return false;
            return true;
        }, 5000));
        QCoreApplication::processEvents();
        QStringList ringless;
        EXPECT_EQ(tabWalk(&page, ringless), expected);
        EXPECT_TRUE(ringless.isEmpty()) << ringless.join(" | ").toStdString();
        // A second look at the same order, independent of the names listed by hand.
        EXPECT_TRUE(tabOrderFaults(&page).isEmpty()) << tabOrderFaults(&page).join(" | ").toStdString();
        // Hidden so that the next page can become the active window.
        page.hide();
    };
    {
        PromotionalRatesPage page(context);
        // Cards is the one section with a link to all its offers: it holds three and names two
        // here, while the others show their one or two in full. The third card appears in the next
        // walk, on the section's own page.
        walk(page, {"Назад", "Предложения для сотрудников", "Все: Карты", "Дебетовая карта «Зарплатная плюс»",
                    "Кредитная карта «120 дней»", "Ипотека для сотрудников", "Семейная ипотека",
                    "Накопительный счёт «Сотрудник»", "Вклад «Надёжный»", "Кредит наличными",
                    "Премиальное обслуживание «Лумо Прайм»"});
    }
    {
        // Relies on the walk before it: the first page loaded the store, and first() needs at
        // least one group.
        PromotionalRateListPage page(context, QStringLiteral("Карты"), state->groupedByCategory().first().second);
        walk(page, {"Назад", "Карты", "Дебетовая карта «Зарплатная плюс»", "Кредитная карта «120 дней»",
                    "Детская карта"});
    }
    {
        // Besides being walked, this page makes offer 5201 the store's current one, which the next
        // block reads.
        PromotionalRatesDetailPage page(context, 5201);
        walk(page, {"Назад", "Ипотека для сотрудников", "Жилой комплекс партнёра", "Квартира с отделкой",
                    "Новостройка", "Вторичное жильё", "Телефон: +7 (495) 555-01-23",
                    "Мобильный: +7 (916) 555-01-24", "olga.smirnova@go.lumo.test"});
    }
    {
        // Takes the first rate line of the current offer, so this block must stay after the detail
        // page's.
        PromotionalRatesItemPage page(context, state->currentPromotionalRate()->additionalAttributes->items.first());
        walk(page, {"Назад", "Новостройка"});
    }
}

// Offers the pages were not made for: a title and texts of many kilobytes, five hundred rate
// lines, pictures the storage does not have; then replies the reader refuses. The pages stand,
// rows keep their height, and a refused reply shows its failure over the offers already held.
TEST_F(PromotionalRatesStand, HugeTextsMissingPicturesAndMalformedRepliesLeaveThePagesStanding) {
    const std::string longTitle(10000, 'x');
    std::string content;
    for (int i = 0; i < 2000; ++i)
        content += "Строка **" + std::to_string(i) + "** описания предложения.\n\n";
    boost::json::array lines;
    for (int i = 0; i < 500; ++i)
        lines.push_back({{"id", "r" + std::to_string(i)}, {"buttonBankRate", "Ставка " + std::to_string(i)}});
    // The first offer fills its fields far beyond normal size. The second has no type, a section
    // the stand does not otherwise use and a term that is no date. The two picture numbers are
    // ones the storage does not have.
    boost::json::array offers{
        boost::json::object{{"id", 1}, {"title", longTitle}, {"section", "Кредиты"}, {"type", "PROMOTIONAL_RATES"},
                            {"additionalAttributes",
                             {{"content", content}, {"bankRate", std::string(10000, '5')}, {"items", lines},
                              {"termsRegistration", "![Нет такой](/storage/api/v1/getFile/999999)"}}}},
        boost::json::object{{"id", 2}, {"title", "Без картинок"}, {"section", "Новый раздел"},
                            {"additionalAttributes",
                             {{"content", "![Нет такой](/storage/api/v1/getFile/999998)"}, {"offerTerm", "никогда"}}}}};
    // Replaces the stand's own offers, so it has to come before the first page starts its load.
    stand.control("PUT", "/_stand/content/offers", QByteArray::fromStdString(boost::json::serialize(offers)));

    KitContext kit;
    auto* services = new ZanthContentServices(kit);
    const QString backend = api().backendUrl();
    services->backendUrl = [backend] { return backend; };
    services->storageBaseUrl = [backend] { return backend + QStringLiteral("/storage/api/v1"); };
    PromotionalRatesPagesContext context;
    context.kit = &kit;
    context.offers = state.get();
    context.storageBase = backend + QStringLiteral("/storage/api/v1");
    // Returns the result instead of asserting, so the caller can stop the whole test. A picture
    // that failed counts as settled; one still loading does not.
    const auto settle = [this](QWidget& page) {
        page.resize(800, 900);
        page.show();
        waitUntilLoaded();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return QTest::qWaitFor([&page] {
            for (auto* picture : page.findChildren<UIImageView*>())
                if (picture->state() == UIImageView::State::loading)
                    return false;
            return true;
        }, 5000);
    };

    // Stays alive to the end of the test, because the refused replies further down are checked on
    // it.
    PromotionalRatesPage list(context);
    ASSERT_TRUE(settle(list));
    // Two offers with different sections, one of them unknown to the stand's usual set, give two
    // sections.
    ASSERT_EQ(list.sections().size(), 2);
    for (auto* row : list.findChildren<ZanthShadowedListItem*>())
        EXPECT_LT(row->height(), 200) << "a long title is cut, not a row of the page's height";

    {
        PromotionalRatesDetailPage huge(context, 1);
        ASSERT_TRUE(settle(huge));
        ASSERT_TRUE(huge.frame());
        // One row for each of the 500 items made above: none is cut off or merged.
        EXPECT_EQ(huge.rateRows().size(), 500);
        EXPECT_EQ(huge.headings(), (QStringList{QStringLiteral("Описание"), QStringLiteral("Размер ставок"),
                                                QStringLiteral("Примечание")}));
        EXPECT_EQ(huge.infoBlock()->rows().size(), 1);
    }
    {
        PromotionalRatesDetailPage pictureless(context, 2);
        ASSERT_TRUE(settle(pictureless));
        ASSERT_TRUE(pictureless.frame());
        // Opening the page with id 2 made that offer current, so the dereference is valid here.
        EXPECT_TRUE(PromotionalRatesDetailPage::infoLines(*state->currentPromotionalRate()).isEmpty())
            << "a term that is no date gives no line";
        const auto pictures = pictureless.findChildren<UIImageView*>();
        // Checked first, because the loop below would pass without looking at anything if the page
        // had no picture widgets.
        ASSERT_FALSE(pictures.isEmpty());
        for (auto* picture : pictures)
            EXPECT_EQ(picture->state(), UIImageView::State::failed);
    }

    // Replies the reader refuses: the failure with its reason, the two offers kept.
    const char* const refused[] = {
        R"({"success": true, "data": [{"id": "1", "title": "Текстовый id"}]})",
        R"({"success": true, "data": {"id": 1}})",
        R"({"success": true, "data": [{"id": 1, "additionalAttributes": {"items": "нет"}}]})",
        R"([1, 2, 3])",
    };
    // All four are valid JSON of the wrong shape: an id given as text, an object where the list
    // belongs, text in place of the items, and a bare array with no envelope. Each script answers
    // one search, so each round puts up its own.
    for (const char* reply : refused) {
        SCOPED_TRACE(reply);
        testsupport::StandScript broken;
        broken.method = "POST";
        broken.path = kSearch;
        broken.json = reply;
        stand.script(broken);
        runSync(state->loadPromotionalRates());
        // The list page redraws after the store's change, so it needs these turns before its text
        // is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The refused reply leaves the held offers untouched, yet the page shows the failure over
        // them.
        EXPECT_EQ(state->collections().size(), 2);
        ASSERT_TRUE(list.emptyResult());
        EXPECT_TRUE(list.emptyResult()->titleView()->text().startsWith(
            QStringLiteral("Не удалось загрузить предложения для сотрудников")));
        EXPECT_TRUE(list.pull()) << "a pull asks again";
    }
    testsupport::StandScript garbage;
    garbage.method = "POST";
    garbage.path = kSearch;
    // Not JSON at all, unlike the replies above: plain text with an HTML content type, as a proxy
    // in front of a service might send. It must end in the same error text and not in a crash.
    garbage.body = QStringLiteral("<html>502 Bad Gateway</html>");
    garbage.headers = {{"Content-Type", "text/html"}};
    stand.script(garbage);
    runSync(state->loadPromotionalRates());
    EXPECT_TRUE(state->error().startsWith(QStringLiteral("Не удалось загрузить предложения для сотрудников")));
    // The script was used up by the load before, so this one gets the stand's reply, and a success
    // takes the old error away.
    runSync(state->loadPromotionalRates());
    EXPECT_TRUE(state->error().isEmpty());
    EXPECT_EQ(state->collections().size(), 2);
}

TEST_F(PromotionalRatesStand, TheSectionsPicturesAreServedButNotTheFolder) {
    for (const char* name : {"cards", "premium", "mortgage", "contribution", "credit"}) {
        SCOPED_TRACE(name);
        const auto [status, body] = get(QStringLiteral("/storage/api/v1/getFile/lumo-cms/offers/") + QLatin1String(name));
        EXPECT_EQ(status, 200);
        // The first bytes of the PNG signature, so an error page served with status 200 would not
        // pass.
        EXPECT_TRUE(body.startsWith("\x89PNG"));
    }
    // The bare folder and a name outside the five both give 404, so the stand answers for known
    // pictures and not for whatever lies under the path.
    EXPECT_EQ(get(QStringLiteral("/storage/api/v1/getFile/lumo-cms/offers/")).first, 404);
    EXPECT_EQ(get(QStringLiteral("/storage/api/v1/getFile/lumo-cms/offers/other")).first, 404);
}

} // namespace
} // namespace zanth::promotional_rates
