// The points programme's client and stores over the stand's motivation module.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_motivation/composed/motivation_stand_support.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_motivation/services/motivation_repository.h"
#include "zanth_motivation/stores/motivation_state.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace zanth::motivation {
namespace {

using testing_support::runSync;

// Exercises the points client and its stores against a test stand, pairing what a store shows with
// the requests that led to it. The fixture signs in and supplies a repository, and the tests build
// the stores they need from the shared services. Replies come from the stand's own data unless
// script() puts a prepared one in their place, and control paths alter the stand behind the
// client's back. Paging, overlapping calls and failed replies recur throughout. Some loads are
// awaited with runSync(), others are started by a setter or spawn() and need settleUntil() before
// anything is read.
const QString kBase = QStringLiteral("/lumo-nm/api/v1");

// Only the repository callback is filled in, which is enough for stores that send no files. Stores
// are built inside the tests, so they are gone before TearDown() releases the repository they
// reach through services.
class MotivationStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<MotivationRepository>(api(), userErrors());
        services.repository = [this] { return repository.get(); };
    }
    void TearDown() override {
        // Removes a clock pinned by a test, so the next one runs on the real time.
        clock::setNow({});
        repository.reset();
        SignedInStand::TearDown();
    }
    static void settleUntil(const std::function<bool()>& done) { standsupport::settleUntil(done); }
    static void settle(int ms = 150) { standsupport::settle(ms); }
    std::vector<boost::json::value> bodies(const QString& path) { return standsupport::bodies(stand, path); }
    // Counts by method and exact path, so a read of "/order/904" is not mixed up with the "/order"
    // that places one.
    std::size_t count(const QString& method, const QString& path) {
        std::size_t n = 0;
        for (const auto& r : stand.requests(kBase + path))
            if (r.method == method && r.path == kBase + path)
                ++n;
        return n;
    }
    // Puts a prepared reply in front of the stand's own for the given number of requests; the
    // tests pass 0 where it should keep answering. With no method given, it serves GET and POST
    // paths alike.
    void script(const QString& path, const std::string& json, int times = 1, const QString& method = {}) {
        testsupport::StandScript s;
        s.method = method;
        s.path = kBase + path;
        s.json = json;
        s.times = times;
        stand.script(s);
    }
    // Reads the balance from the stand itself, so a test can tell money really spent from a number
    // the client only shows. at() throws if the user or the wallet is absent, which fails the
    // test.
    std::int64_t available() {
        const auto state = boost::json::parse(stand.control("GET", QStringLiteral("/_stand/motivation")).toStdString());
        return state.at("users").at("ivan.petrov").at("wallet").at("totalAvailable").as_int64();
    }

    std::unique_ptr<MotivationRepository> repository;
    MotivationServices services;
};

TEST_F(MotivationStand, FailedReadsNameTheCall) {
    // Success without data is still a failed read, and the error names the call the user was
    // waiting for.
    script(QStringLiteral("/rating"), R"({"success": true})");
    const auto profile = runSync(repository->fetchProfile());
    EXPECT_EQ(profile.error, QStringLiteral("Не удалось загрузить данные в профиль"));

    // An unknown campaign type fails the whole list; the campaign isn't dropped quietly.
    script(QStringLiteral("/campaign/list"), R"({"success": true, "data": [{"id": 1, "type": "YEARLY"}], "total": 1})");
    const auto campaigns = runSync(repository->fetchCampaigns(MotivationCampaignsFilterType::all));
    ASSERT_TRUE(campaigns.error);
    // The reader's reason goes to the log; the user reads the Russian text alone.
    EXPECT_EQ(*campaigns.error, QStringLiteral("Не удалось загрузить кампании нематериальной мотивации"));

    // An amount beyond 64 bits, or with a fraction, is no amount.
    for (const char* amount : {"18446744073709551616", "12.5"}) {
        // The amount is pasted in as a bare JSON number. 18446744073709551616 is 2^64, one more
        // than an unsigned 64-bit integer holds, so neither it nor 12.5 can be read as a whole
        // number without changing its value.
        script(QStringLiteral("/wallet"),
               std::string(R"({"success": true, "data": {"id": 1, "totalAvailable": )") + amount + "}}");
        const auto wallet = runSync(repository->fetchWallet());
        ASSERT_TRUE(wallet.error) << amount;
        EXPECT_EQ(*wallet.error, QStringLiteral("Не удалось загрузить кошелек")) << amount;
    }

    const auto statuses = runSync(repository->fetchOrdersStatuses());
    EXPECT_EQ(statuses.items, (QList<MotivationOrderStatus>{MotivationOrderStatus::created, MotivationOrderStatus::rejected,
                                                            MotivationOrderStatus::delivery,
                                                            MotivationOrderStatus::delivered}));
    // The statuses come as one plain list, so the total, page and limit stay at zero.
    EXPECT_EQ(statuses.total + statuses.page + statuses.limit, 0);
}

TEST_F(MotivationStand, RequestsGoWhereTheServiceTakesThem) {
    ASSERT_TRUE(runSync(repository->fetchCampaigns(MotivationCampaignsFilterType::all)).isSuccess());
    ASSERT_TRUE(runSync(repository->fetchCampaignTasks(7, 0)).isSuccess());
    ASSERT_TRUE(runSync(repository->fetchTaskExecutions(0, 10, {MotivationTaskExecutionStatus::awarded})).isSuccess());
    ASSERT_TRUE(runSync(repository->filesScanById(707)).isSuccess());
    // The place of pageInfo differs between calls: at the top level here, inside paramPage for the
    // tasks of a campaign. The serialized text pins both shapes along with the page sizes, 10 and
    // 5.
    EXPECT_EQ(boost::json::serialize(bodies(QStringLiteral("/campaign/list")).at(0)), R"({"pageInfo":{"page":0,"size":10}})");
    EXPECT_EQ(boost::json::serialize(bodies(QStringLiteral("/task/listByCampaign")).at(0)),
              R"({"idCampaign":7,"paramPage":{"pageInfo":{"page":0,"size":5}}})");
    // One status asked for by the client becomes two codes of the service, since awarded covers
    // ordinary and competition reports.
    EXPECT_EQ(boost::json::serialize(bodies(QStringLiteral("/taskExecution/list")).at(0).at("filter")),
              R"({"taskExecution":{"type":"MY","statuses":["POINTS_AWARDED","COMPETITION_TASK_COMPLETED"]}})");
    // The id is passed as a number but has to travel as a string.
    EXPECT_EQ(boost::json::serialize(bodies(QStringLiteral("/taskExecution/files-scan")).at(0)),
              R"({"taskExecutionId":"707"})");
    // The awarded reports of both kinds come back: three of each.
    const auto awarded = runSync(repository->fetchTaskExecutions(0, 10, {MotivationTaskExecutionStatus::awarded}));
    ASSERT_TRUE(awarded.items);
    EXPECT_EQ(awarded.items->size(), 6);
}

TEST_F(MotivationStand, CampaignsPageThroughTwentyFiveOneRequestAtATime) {
    stand.control("PUT", QStringLiteral("/_stand/motivation/campaigns"), R"({"count": 25})");
    MotivationCampaignsState campaigns(services);
    // The tab's start and the page both refresh at once: one request goes.
    spawn(&campaigns, campaigns.initialize(), "first");
    spawn(&campaigns, campaigns.refresh(), "second");
    // Waiting for ten campaigns and an idle store marks the end of the first load. The settle()
    // after it leaves room for a second request, which would otherwise arrive after the count was
    // taken.
    settleUntil([&] { return campaigns.campaigns().size() == 10 && !campaigns.isLoading(); });
    settle();
    EXPECT_EQ(campaigns.campaigns().size(), 10);
    EXPECT_EQ(bodies(QStringLiteral("/campaign/list")).size(), 1u);
    // With 25 campaigns and pages of ten, the list grows 10, 20, 25, and the short last page ends
    // the paging.
    for (int expected : {20, 25}) {
        runSync(campaigns.loadCampaigns());
        EXPECT_EQ(campaigns.campaigns().size(), expected);
    }
    EXPECT_FALSE(campaigns.isCanLoadMore());
    std::vector<std::int64_t> pages;
    for (const auto& b : bodies(QStringLiteral("/campaign/list")))
        pages.push_back(b.at("pageInfo").at("page").as_int64());
    // The pages run 0, 1, 2 with no gap or repeat, so the overlapping refresh didn't move the page
    // counter.
    EXPECT_EQ(pages, (std::vector<std::int64_t>{0, 1, 2}));

    stand.clearRequests();
    // Choosing a filter starts the load by itself and returns nothing to wait on, so the test
    // watches the store. The list must start over at page 0 with the type added to the request.
    campaigns.selectFilterType(MotivationCampaignsFilterType::competition);
    settleUntil([&] { return !campaigns.isLoading() && !campaigns.campaigns().isEmpty(); });
    const auto sent = bodies(QStringLiteral("/campaign/list"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(boost::json::serialize(sent[0]), R"({"type":["COMPETITION"],"pageInfo":{"page":0,"size":10}})");
    EXPECT_EQ(campaigns.campaigns().size(), 6);

    // An empty answer has to replace the old list, not leave the six competitions on show.
    stand.control("PUT", QStringLiteral("/_stand/motivation/campaigns"), R"({"count": 0})");
    runSync(campaigns.refresh());
    EXPECT_TRUE(campaigns.campaigns().isEmpty());
}

TEST_F(MotivationStand, APageThatBringsNothingNewEndsThePaging) {
    // A total above what the pages hold: the second page repeats the first.
    const std::string page = R"({"success": true, "data": [{"id": 1}, {"id": 2}], "total": 40})";
    // The 0 keeps this reply in force for all three loads of the test.
    script(QStringLiteral("/campaign/list"), page, 0);
    MotivationCampaignsState campaigns(services);
    runSync(campaigns.refresh());
    EXPECT_TRUE(campaigns.isCanLoadMore());
    // The second page brings ids 1 and 2 again. They are left out, and since nothing new came,
    // paging stops at 2 although the total says 40; going by the total alone, the end of the list
    // would keep asking.
    runSync(campaigns.loadCampaigns());
    EXPECT_EQ(campaigns.campaigns().size(), 2);
    EXPECT_FALSE(campaigns.isCanLoadMore());
    // The stop holds only for the list as loaded. A refresh starts over and trusts the total
    // again.
    runSync(campaigns.refresh());
    EXPECT_TRUE(campaigns.isCanLoadMore());
}

TEST_F(MotivationStand, ACampaignPageShowsThreeTasksOfEachCategoryThatHasSome) {
    // The reply is given twice, once for initialize() and once for the refresh. NEW_KIND has no
    // tasks on the stand, which makes it the empty category of this test.
    script(QStringLiteral("/task/statuses"), R"({"success": true, "data": ["SPORT", "NEW_KIND"]})", 2);
    MotivationCampaignState page(services, 1, std::nullopt, {}, {});
    runSync(page.initialize());
    ASSERT_TRUE(page.campaign());
    EXPECT_EQ(page.campaign()->title, QStringLiteral("Здоровый образ жизни"));
    // NEW_KIND is asked for, as the requests below show, but gets no section because nothing came
    // back for it.
    EXPECT_EQ(page.taskCategories(), QStringList{QStringLiteral("SPORT")});
    EXPECT_EQ(page.tasks().size(), 3);
    EXPECT_EQ(taskCategoryTitle(QStringLiteral("SPORT")), QStringLiteral("Спорт"));
    std::vector<std::string> categories;
    for (const auto& b : bodies(QStringLiteral("/task/listByCampaignAndCategory")))
        categories.emplace_back(b.at("categoryType").as_string());
    EXPECT_EQ(categories, (std::vector<std::string>{"SPORT", "NEW_KIND"}));
    // A refresh reloads the tasks and keeps the campaign.
    stand.clearRequests();
    runSync(page.refresh());
    // The path names the campaign itself, so zero means the refresh didn't fetch it again, while
    // the three tasks below show that their lists were reloaded.
    EXPECT_EQ(count(QStringLiteral("GET"), QStringLiteral("/campaign/1")), 0u);
    EXPECT_EQ(page.tasks().size(), 3);

    MotivationCampaignState quiz(services, 8, std::nullopt, {}, {});
    runSync(quiz.initialize());
    bool draft = false;
    // The draft may stand anywhere among the tasks, so one match is enough.
    for (const MotivationTask& t : quiz.tasks())
        draft = draft || t.isQuizDraft();
    EXPECT_TRUE(draft);
}

TEST_F(MotivationStand, TheShopPagesByEightAndTellsAProductLimitedToCampaigns) {
    MotivationProductsState shop(services);
    runSync(shop.initialize());
    EXPECT_EQ(shop.products().size(), 8);
    EXPECT_TRUE(shop.canLoadMore());
    // 14 products in pages of eight: the second brings the last six, and canLoadMore() turns
    // false.
    runSync(shop.loadProducts());
    EXPECT_EQ(shop.products().size(), 14);
    EXPECT_FALSE(shop.canLoadMore());
    std::vector<std::int64_t> pages;
    for (const auto& b : bodies(QStringLiteral("/market/list")))
        pages.push_back(b.at("paramPage").at("pageInfo").at("page").as_int64());
    EXPECT_EQ(pages, (std::vector<std::int64_t>{0, 1}));

    // A limited product still opens. It is marked unavailable, with a text that names the campaign
    // the user would have to join.
    MotivationProductState bottle(services, 9, {});
    runSync(bottle.initialize());
    ASSERT_TRUE(bottle.product());
    EXPECT_TRUE(bottle.product()->isUnavailable);
    EXPECT_EQ(bottle.product()->unavailableText(),
              QStringLiteral("Этот товар доступен только при участии в кампании «Забег на 10 000 шагов»"));
    EXPECT_EQ(bottle.imageViewState().images().size(), 1);
}

TEST_F(MotivationStand, TwoQuickConfirmationsOrderOnceAndTheOrderLeadsTheProfile) {
    MotivationProfileState profile(services);
    runSync(profile.initialize());
    ASSERT_TRUE(profile.wallet());
    // Taken from the stand before the order, as the base for the later comparisons.
    const std::int64_t before = available();
    EXPECT_EQ(before, 1250);
    // The callback gives the product page the profile to update after an order. The profile is
    // declared first, so it outlives the page that refers to it.
    MotivationProductState mug(services, 2, [&profile] { return &profile; });
    runSync(mug.initialize());
    stand.clearRequests();
    spawn(&mug, mug.orderProduct(), "first");
    spawn(&mug, mug.orderProduct(), "second");
    // An order is followed by a fresh read of the wallet, so the wait covers both. Stopping at
    // orderSuccess() could compare a balance that hasn't been reloaded yet.
    settleUntil([&] { return mug.orderSuccess() && count(QStringLiteral("GET"), QStringLiteral("/wallet")) == 1; });
    settle();
    const auto orders = bodies(QStringLiteral("/order"));
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(boost::json::serialize(orders[0]), R"({"product":{"id":2}})");
    EXPECT_EQ(count(QStringLiteral("GET"), QStringLiteral("/wallet")), 1u);
    // The mug costs 150, so 1250 becomes 1100. A second order would have left 950.
    EXPECT_EQ(available(), before - 150);
    ASSERT_FALSE(profile.orders().isEmpty());
    EXPECT_EQ(profile.orders().first().product.id, 2);
    EXPECT_EQ(profile.wallet()->totalAvailable, before - 150);
    EXPECT_FALSE(mug.isConfirmInProcess());

    // A balance below the price is refused in the service's words, and nothing is spent.
    stand.control("PUT", QStringLiteral("/_stand/motivation/users/ivan.petrov/wallet"), R"({"totalAvailable": 100})");
    // The balance was changed on the stand, so the profile still shows the old one until it reads
    // the wallet again.
    runSync(profile.loadWallet());
    MotivationProductState hoodie(services, 1, [&profile] { return &profile; });
    runSync(hoodie.initialize());
    EXPECT_FALSE(hoodie.isOrderAvailable());
    // The order is placed although isOrderAvailable() is false: that flag doesn't hold the call
    // back, and the service has the last word.
    runSync(hoodie.orderProduct());
    EXPECT_FALSE(hoodie.orderSuccess());
    EXPECT_TRUE(hoodie.error().startsWith(QStringLiteral("Не хватает валюты"))) << hoodie.error().toStdString();
    EXPECT_EQ(available(), 100);
}

TEST_F(MotivationStand, OrdersFilterByTheStandsStatusesAndAHeldOrderOpensWithoutARequest) {
    MotivationProfileState profile(services);
    runSync(profile.initialize());
    MotivationOrdersState& orders = profile.ordersState();
    runSync(orders.initialize());
    // The service sends four statuses; the store puts its own entry, all, in front of them.
    EXPECT_EQ(orders.statuses(), (QList<MotivationOrderStatus>{MotivationOrderStatus::all, MotivationOrderStatus::created,
                                                               MotivationOrderStatus::rejected,
                                                               MotivationOrderStatus::delivery,
                                                               MotivationOrderStatus::delivered}));
    EXPECT_EQ(orders.orders().size(), 6);
    orders.selectStatus(MotivationOrderStatus::created);
    settleUntil([&] { return !orders.isLoading() && orders.orders().size() == 2; });
    EXPECT_EQ(orders.orders().size(), 2);
    // The client's created is the service's "NEW". The last request is read because the unfiltered
    // load used the same path.
    EXPECT_EQ(boost::json::serialize(bodies(QStringLiteral("/order/list")).back().at("orderStatuses")), R"(["NEW"])");

    stand.clearRequests();
    const std::int64_t held = orders.orders().first().id;
    // The page looks in the profile's orders first. An order found there opens without a request,
    // while 904 is not among them and is fetched once.
    MotivationOrderState page(services, held, [&profile] { return &profile; });
    runSync(page.initialize());
    ASSERT_TRUE(page.order());
    EXPECT_EQ(page.order()->currentStatus(), MotivationOrderStatus::created);
    EXPECT_EQ(count(QStringLiteral("GET"), QStringLiteral("/order/") + QString::number(held)), 0u);
    MotivationOrderState other(services, 904, [&profile] { return &profile; });
    runSync(other.initialize());
    ASSERT_TRUE(other.order());
    EXPECT_EQ(count(QStringLiteral("GET"), QStringLiteral("/order/904")), 1u);
}

TEST_F(MotivationStand, TheWalletAsksForAMonthAndStopsAtTheTotal) {
    // Pins today to 20 May 2024, so the names of periods and the choice of months don't depend on
    // the day the test runs.
    clock::setNow([] { return QDateTime(QDate(2024, 5, 20), QTime(12, 0), Qt::LocalTime); });
    MotivationWalletState wallet(services);
    runSync(wallet.initialize());
    EXPECT_EQ(wallet.period(), QStringLiteral("всё время"));
    EXPECT_EQ(wallet.operations().size(), 10);
    // transactions() mixes headers in with the entries, so its size says nothing about what was
    // loaded; the counts here use operations().
    EXPECT_TRUE(wallet.transactions().first().isHeader());
    stand.clearRequests();
    // The month wheel reports the first of the month it shows.
    wallet.setStatsDate(QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::LocalTime));
    settleUntil([&] { return !wallet.isLoading(); });
    EXPECT_EQ(wallet.period(), QStringLiteral("март"));
    const auto sent = bodies(QStringLiteral("/wallet/history"));
    ASSERT_EQ(sent.size(), 1u);
    // The range runs from local midnight on 1 March to local midnight on 1 April and is sent in
    // UTC. Three hours ahead of UTC, the start goes out as 29 February 21:00.
    const QDateTime start(QDate(2024, 3, 1), QTime(0, 0), Qt::LocalTime);
    const QDateTime end(QDate(2024, 4, 1), QTime(0, 0), Qt::LocalTime);
    EXPECT_EQ(json::toQString(sent[0].at("dateRange").at("start").as_string()), dates::dateTime2UtcIso8601(start));
    EXPECT_EQ(json::toQString(sent[0].at("dateRange").at("end").as_string()), dates::dateTime2UtcIso8601(end));
    EXPECT_EQ(sent[0].at("paramPage").at("pageInfo").at("page").as_int64(), 0);

    // 25 of 25 loaded: the end of the list asks for nothing.
    std::string page = R"({"success": true, "total": 25, "data": {"statistics": {"spendingAmount": -150}, "history": [)";
    // Builds 25 entries with ids 1 to 25, a comma before all but the first, to match the total of
    // 25 in the same reply.
    for (int i = 1; i <= 25; ++i)
        page += (i > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(i) + "}";
    page += "]}}";
    script(QStringLiteral("/wallet/history"), page);
    wallet.setSelectedType(MotivationWalletTransactionType::writtenOff);
    settleUntil([&] { return !wallet.isLoading() && wallet.operations().size() == 25; });
    // The service reports spending as -150 and the store shows it as 150. The amount added is
    // absent from the reply and counts as 0.
    EXPECT_EQ(wallet.stats(), (MotivationWalletStats{{MotivationWalletTransactionType::added, 0},
                                                     {MotivationWalletTransactionType::writtenOff, 150}}));
    stand.clearRequests();
    // All 25 of 25 are held, so a further load returns without a request.
    runSync(wallet.loadTransactions());
    EXPECT_TRUE(bodies(QStringLiteral("/wallet/history")).empty());
    wallet.dispose();
    EXPECT_EQ(wallet.period(), QStringLiteral("всё время"));
}

TEST_F(MotivationStand, TheProfileKeepsTheBalanceOnAFailedWalletAndOverlapsDoNotRepeat) {
    MotivationProfileState profile(services);
    runSync(profile.initialize());
    ASSERT_TRUE(profile.wallet());
    EXPECT_EQ(profile.orders().size(), 2);
    EXPECT_EQ(profile.taskExecutions().size(), 2);
    ASSERT_TRUE(profile.profile());

    script(QStringLiteral("/wallet"), R"({"success": true})");
    // A failed read must not wipe the balance: the last known 1250 stays and only the error is
    // new.
    runSync(profile.loadWallet());
    ASSERT_TRUE(profile.wallet());
    EXPECT_EQ(profile.wallet()->totalAvailable, 1250);
    EXPECT_EQ(profile.error(), QStringLiteral("Не удалось загрузить кошелек"));

    spawn(&profile, profile.refresh(), "first");
    spawn(&profile, profile.refresh(), "second");
    // One list request came from initialize() and two come from the refreshes, hence three. The
    // longer settle() then lets the replies land, since the count tells only that they were asked
    // for.
    settleUntil([&] { return count(QStringLiteral("POST"), QStringLiteral("/taskExecution/list")) >= 3; });
    settle(300);
    // Both refreshes bring the same two entries, so adding them without a check for repeats would
    // show four.
    EXPECT_EQ(profile.orders().size(), 2);
    EXPECT_EQ(profile.taskExecutions().size(), 2);
}

TEST_F(MotivationStand, AnotherUserStartsWithTheBalanceAndNoOrders) {
    // With the second factor off, the login below is complete after the password.
    stand.control("PATCH", QStringLiteral("/_stand/auth/users/anna.sokolova@go.lumo.test"), R"({"secondFactor": false})");
    auto& registry = ServiceRegistry::instance();
    ASSERT_TRUE(runSync(registry.get<AuthRepository>().login("anna.sokolova@go.lumo.test", "Sokol#77spring")).isSuccess());
    MotivationProfileState profile(services);
    runSync(profile.initialize());
    ASSERT_TRUE(profile.wallet());
    // The first user's wallet also starts at 1250, so it is the empty list of orders that shows
    // whose data this is.
    EXPECT_EQ(profile.wallet()->totalAvailable, 1250);
    EXPECT_TRUE(profile.orders().isEmpty());
}

TEST_F(MotivationStand, TheModuleStartsOnceAndReEntrySwitchesTheTab) {
    MotivationState module(services);
    // Disposing a module that was never started has to be harmless, and it must still be able to
    // start afterwards.
    module.dispose();
    EXPECT_FALSE(module.isContentLoaded());
    // "7" lies past the last tab and is clamped to 2, so a bad index in an address still opens a
    // page.
    module.initialize(clampedTabIndex(QStringLiteral("7")));
    EXPECT_EQ(module.selectedPageIndex(), 2);
    ASSERT_TRUE(module.campaignsState() && module.marketState() && module.profileState() && module.walletState());
    settleUntil([&] { return !module.campaignsState()->campaigns().isEmpty() && !module.profileState()->isLoading(); });
    settle();
    stand.clearRequests();
    // Switching tabs must keep the loaded stores: the log was cleared above, so a new campaign
    // request would mean the module had started over.
    module.changePageIndex(clampedTabIndex(QStringLiteral("1")));
    EXPECT_EQ(module.selectedPageIndex(), 1);
    settle();
    EXPECT_EQ(count(QStringLiteral("POST"), QStringLiteral("/campaign/list")), 0u);
    module.dispose();
    EXPECT_EQ(module.selectedPageIndex(), 0);
    EXPECT_FALSE(module.isContentLoaded());
    // Numbers out of range go to the nearest end, 7 to 2 and -1 to 0; text that isn't a number,
    // the empty one included, gives the first tab.
    for (const auto& [text, tab] : {std::pair{"2", 2}, {"7", 2}, {"-1", 0}, {"x", 0}, {"", 0}, {"1", 1}})
        EXPECT_EQ(clampedTabIndex(QString::fromLatin1(text)), tab) << text;
}

TEST_F(MotivationStand, ACompetitionsRatingComesTenAPageByPlace) {
    // A campaign without a rating gives an empty list and not an error, so the two can be told
    // apart.
    const auto none = runSync(repository->fetchRatings(42, 0));
    ASSERT_TRUE(none.isSuccess());
    EXPECT_TRUE(none.items && none.items->isEmpty());
    EXPECT_EQ(boost::json::serialize(bodies(QStringLiteral("/rating/list")).at(0)),
              R"({"type":"CAMPAIGN","campaignId":42,"paramPage":{"pageInfo":{"page":0,"size":10}}})");
    QList<std::int64_t> places;
    for (std::int64_t page = 0; page < 3; ++page) {
        const auto rating = runSync(repository->fetchRatings(4, page));
        ASSERT_TRUE(rating.items) << page;
        // 25 places make pages of 10, 10 and 5.
        EXPECT_EQ(rating.items->size(), page < 2 ? 10 : 5) << page;
        EXPECT_EQ(rating.total, 25);
        for (const MotivationProfile& entry : *rating.items) {
            // A missing place is recorded as 0, which can't be mistaken for a real one, as the
            // places start at 1.
            places << entry.number.value_or(0);
            EXPECT_FALSE(entry.user.surname.isEmpty());
        }
    }
    EXPECT_EQ(places.first(), 1);
    EXPECT_EQ(places.last(), 25);
    script(QStringLiteral("/rating/list"), R"({"success": true, "data": [{"id": 5}]})");
    const auto broken = runSync(repository->fetchRatings(4, 0));
    ASSERT_TRUE(broken.error);
    // Only the start is compared, because more text may follow it.
    EXPECT_TRUE(broken.error->startsWith(QStringLiteral("Не удалось загрузить рейтинг"))) << broken.error->toStdString();
}

TEST_F(MotivationStand, TheRatingPagesToItsTotalAndAPageOfRepeatsEndsThePaging) {
    MotivationRatingState rating(services);
    runSync(rating.selectFilter(4));
    EXPECT_EQ(rating.selectedCampaignId(), 4);
    EXPECT_EQ(rating.ratings().size(), 10);
    // Loads until the store itself says there is no more: 10, 20, then 25, which is the total.
    // That makes three requests with the first page.
    while (rating.canLoadMore())
        runSync(rating.loadRatings(4, false));
    EXPECT_EQ(rating.ratings().size(), 25);
    EXPECT_EQ(rating.ratings().last().number, 25);
    EXPECT_EQ(bodies(QStringLiteral("/rating/list")).size(), 3u);
    // Choosing it again asks nothing.
    runSync(rating.selectFilter(4));
    EXPECT_EQ(bodies(QStringLiteral("/rating/list")).size(), 3u);

    // The service claims 30 but sends the first ten again for the next page.
    std::string page = R"({"success": true, "total": 30, "data": [)";
    for (int i = 1; i <= 10; ++i)
        page += (i > 1 ? "," : "") + std::string(R"({"id": "r)") + std::to_string(i) + R"(", "user": {"id": "u)" +
                std::to_string(i) + R"("}, "number": )" + std::to_string(i) + "}";
    page += "]}";
    // Two uses: the refresh takes one, the next page takes the other with the same ten entries.
    script(QStringLiteral("/rating/list"), page, 2);
    runSync(rating.refresh());
    ASSERT_EQ(rating.ratings().size(), 10);
    EXPECT_TRUE(rating.canLoadMore());
    // The store holds 10 of a claimed 30, so it asks for more. All ten come back as repeats,
    // nothing is added and the paging ends.
    runSync(rating.loadRatings(4, false));
    EXPECT_EQ(rating.ratings().size(), 10);
    EXPECT_FALSE(rating.canLoadMore());
    // Three requests from before plus two since the refresh. The last one asked for page 1, so the
    // repeats were the service's answer and not the client asking for page 0 twice.
    EXPECT_EQ(bodies(QStringLiteral("/rating/list")).size(), 5u);
    EXPECT_EQ(bodies(QStringLiteral("/rating/list")).back().at("paramPage").at("pageInfo").at("page").as_int64(), 1);
}

} // namespace
} // namespace zanth::motivation
