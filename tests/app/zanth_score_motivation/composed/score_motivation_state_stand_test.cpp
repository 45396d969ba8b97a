// The score motivation's store over the stand's score module.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_score_motivation/services/score_motivation_repository.h"
#include "zanth_score_motivation/stores/score_motivation_state.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace zanth::score {
namespace {

using testing_support::runSync;

// This path is also the beginning of kHistory, so a request list asked for by it may hold history
// calls too; the first test filters by the exact path for that reason.
const QString kSummary = QStringLiteral("/lumo-score-motivation/api/v1/motivation/score/");
const QString kHistory = QStringLiteral("/lumo-score-motivation/api/v1/motivation/score/history");

// Each test gets a signed-in user, a real repository over the stand's API and a fresh store. The
// store reaches the repository and the stored scheme only through callbacks, so a test can swap
// them for its own, as the history test does.
class ScoreStateStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<ScoreMotivationRepository>(api(), userErrors());
        ScoreMotivationState::Collaborators c;
        // The repository is looked up at each call, not held by the store, so it has to be alive
        // whenever the store loads something.
        c.repository = [this] { return repository.get(); };
        c.storedType = [this] { return settings->motivationType(); };
        c.storeType = [this](OptionalMotivationType type) { settings->setMotivationType(type); };
        state = std::make_unique<ScoreMotivationState>(std::move(c));
    }
    void TearDown() override {
        // One test pins the program's clock; it is released here even if that test stopped early
        // at a failed ASSERT.
        clock::setNow({});
        // The store goes before the repository its callback points to, and both go before the base
        // class takes down the session and settings.
        state.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    // Running out of the ten seconds is not reported here: the function just returns, and the
    // expectations after the call show the failure.
    static void settleUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The bodies come in the order of the stand's request list, which the paging test relies on. A
    // body that is not a JSON object throws and fails the test.
    std::vector<boost::json::object> historyBodies() {
        std::vector<boost::json::object> bodies;
        for (const auto& r : stand.requests(kHistory))
            bodies.push_back(boost::json::parse(r.body.toStdString()).as_object());
        return bodies;
    }

    std::unique_ptr<ScoreMotivationRepository> repository;
    std::unique_ptr<ScoreMotivationState> state;
};

TEST_F(ScoreStateStand, TheFirstEntryChoosesTheSchemeAndTheCurrentPositionIsShown) {
    // With no scheme stored, initialize has to choose one itself, and the choice must reach both
    // the store and the settings.
    settings->setMotivationType(std::nullopt);
    runSync(state->initialize());
    EXPECT_EQ(state->motivationType(), MotivationType::retail);
    EXPECT_EQ(settings->motivationType(), MotivationType::retail);
    ASSERT_TRUE(state->currentUserPosition().has_value());
    EXPECT_EQ(state->currentUserPosition()->positionType, QStringLiteral("Менеджер-операционист"));
    // Two of the user's three entries are retail; the third belongs to the other scheme, which is
    // why both types are offered.
    EXPECT_EQ(state->motivationScoreRetailList().size(), 2);
    EXPECT_TRUE(state->isShowAllTypes());
    EXPECT_TRUE(state->haveScoreCurrentQuarter());
    EXPECT_EQ(state->lastSuccessUpdateHumanize(), QStringLiteral("Актуально на вчера"));
    // The query is the path's own text.
    auto asked = stand.requests(kSummary);
    std::erase_if(asked, [](const auto& r) { return r.path != kSummary; });
    ASSERT_EQ(asked.size(), 1u);
    // The stand records path and query apart; joined again they show that the slash stays before
    // the question mark.
    EXPECT_EQ(asked[0].path + QLatin1Char('?') + asked[0].query,
              QStringLiteral("/lumo-score-motivation/api/v1/motivation/score/?mode=MONTH"));
}

TEST_F(ScoreStateStand, WithoutFiltersTheHistoryAsksForThisMonthAndYear) {
    // The pinned day, 20 May 2026, must give month 5 as a number and year "2026" as a string in
    // the request.
    clock::setNow([] { return QDateTime(QDate(2026, 5, 20), QTime(12, 0)); });
    // This store replaces the one from SetUp. It has no stored scheme and its last two
    // collaborators are empty, and initialize must still load the history.
    state = std::make_unique<ScoreMotivationState>(ScoreMotivationState::Collaborators{
        [this] { return repository.get(); }, [] { return OptionalMotivationType(); }, {}, {}});
    runSync(state->initialize());
    const auto bodies = historyBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(boost::json::serialize(bodies[0].at("months")), "[5]");
    EXPECT_EQ(boost::json::serialize(bodies[0].at("years")), R"(["2026"])");
    EXPECT_TRUE(bodies[0].at("fillSummary").as_bool());
    EXPECT_EQ(bodies[0].at("pageInfo").at("page").as_int64(), 0);
}

TEST_F(ScoreStateStand, PagesFollowTheLoadedRowsUntilTheTotal) {
    runSync(state->initialize());
    // initialize loads a history page of its own, which would spoil the page count below.
    stand.clearRequests();
    // Applying the filter already loads page 0. With ten rows a page, the 25 rows come as 10, 10
    // and 5, so two more fetches finish them.
    runSync(state->applyFiltersAction({ScoreMotivationFilter::byCategory(1, QStringLiteral("Кредитные продукты"))}));
    EXPECT_EQ(state->totalCount(), 25);
    EXPECT_EQ(state->pointsHistoryList().size(), 10);
    const qint64 firstScore = state->scoreFiltered();
    EXPECT_GT(firstScore, 0);
    EXPECT_EQ(state->paymentCountFiltered(), 25);
    runSync(state->fetchPointsHistory());
    runSync(state->fetchPointsHistory());
    EXPECT_EQ(state->pointsHistoryList().size(), 25);
    EXPECT_FALSE(state->canLoadMore());
    // Everything is loaded by now, so this fourth call must send nothing; the three bodies below
    // prove it.
    runSync(state->fetchPointsHistory());
    const auto bodies = historyBodies();
    ASSERT_EQ(bodies.size(), 3u);
    for (std::size_t page = 0; page < bodies.size(); ++page) {
        EXPECT_EQ(bodies[page].at("pageInfo").at("page").as_int64(), qint64(page));
        // The totals are asked for with page 0 only.
        EXPECT_EQ(bodies[page].at("fillSummary").as_bool(), page == 0);
    }
    // Later pages leave the selection's totals as the first set them.
    EXPECT_EQ(state->scoreFiltered(), firstScore);
    // Newest first.
    const QList<ProductDetail> rows = state->pointsHistoryList();
    // Neighbours are compared, and equal dates are allowed. Each row must carry a date, as the
    // optional is dereferenced.
    for (qsizetype i = 1; i < rows.size(); ++i)
        EXPECT_GE(*rows[i - 1].itemDate, *rows[i].itemDate);
}

TEST_F(ScoreStateStand, ACallWhileAPageLoadsSendsNothing) {
    // Only the summary is loaded: initialize would also have filled the history, and the wait
    // below on totalCount would then end at once.
    runSync(state->loadPointsSummary());
    stand.clearRequests();
    // Both calls are started before the event loop gets a turn, so the second one finds the first
    // still loading.
    spawn(state.get(), [this] { return state->fetchPointsHistory(); }, "first");
    spawn(state.get(), [this] { return state->fetchPointsHistory(); }, "second");
    settleUntil([this] { return !state->historyNetworkState().isLoading() && state->totalCount().has_value(); });
    EXPECT_EQ(stand.requests(kHistory).size(), 1u);
}

TEST_F(ScoreStateStand, ADroppedConnectionPostsOneEventWhoseRetryRepeatsTheCall) {
    runSync(state->loadPointsSummary());
    stand.clearRequests();
    int events = 0;
    std::function<void()> retry;
    auto listening = EventBus::instance().subscribe<NoInternetConnectionException>(
        nullptr, [&](const NoInternetConnectionException& e) {
            ++events;
            retry = e.callback;
        });
    const auto script = stand.script({.path = kHistory, .fault = testsupport::StandFault::Drop, .times = 0});
    runSync(state->fetchPointsHistory());
    // The event may arrive after the call itself has returned, so it is waited for separately.
    settleUntil([&] { return events > 0; });
    // The fault must be gone before the retry, or the repeated call would be dropped as well.
    stand.removeScript(script);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(state->pointsHistoryList().isEmpty());
    // Calling an empty std::function throws, so the test stops here if the event brought no
    // callback.
    ASSERT_TRUE(retry);
    stand.clearRequests();
    // The callback returns nothing to await; the total appearing in the store tells that the
    // repeated call has finished.
    retry();
    settleUntil([this] { return state->totalCount().has_value(); });
    EXPECT_EQ(stand.requests(kHistory).size(), 1u);
    EXPECT_TRUE(state->totalCount().has_value());
}

TEST_F(ScoreStateStand, TheNextUserSeesOnlyHerOwnPosition) {
    runSync(state->initialize());
    ASSERT_EQ(state->motivationScoreList().size(), 3);
    // What the logout does: the store empties, the stored scheme goes with the user's data.
    state->clearSession();
    // The settings live outside the store, so emptying the store alone would leave the scheme for
    // the next user.
    settings->clearUserData(false);
    EXPECT_TRUE(state->motivationScoreList().isEmpty());
    EXPECT_FALSE(state->currentUserPosition().has_value());
    auto& auth = ServiceRegistry::instance().get<AuthRepository>();
    // Her sign-in asks for the code first.
    ASSERT_TRUE(runSync(auth.login("anna.sokolova@go.lumo.test", "Sokol#77spring")).isSuccess());
    ASSERT_TRUE(runSync(auth.login("anna.sokolova@go.lumo.test", "Sokol#77spring", QStringLiteral("482915"))).isSuccess());
    runSync(state->initialize());
    // One entry against the three before: nothing of the earlier user is left, and with a single
    // scheme there is nothing to switch between.
    ASSERT_EQ(state->motivationScoreList().size(), 1);
    EXPECT_EQ(state->currentUserPosition()->positionType, QStringLiteral("Старший кассир"));
    EXPECT_EQ(state->currentUserPosition()->personnelNumber, QStringLiteral("007731"));
    EXPECT_FALSE(state->isShowAllTypes());
}

TEST_F(ScoreStateStand, ASummaryWhoseSumOverflowsFailsWithItsText) {
    // Each score alone fits a signed 64-bit number, whose maximum is 9223372036854775807, but the
    // two together do not. So the reading succeeds and it is the adding up that must fail.
    stand.control("PUT", QStringLiteral("/_stand/score-motivation/summaries/ivan.petrov@go.lumo.test"),
                  R"({"entries": [{"motivationType": "RETAIL", "score": 9223372036854775000},
                                  {"motivationType": "RETAIL", "score": 9223372036854775000}]})");
    runSync(state->loadPointsSummary());
    EXPECT_TRUE(state->motivationScoreList().isEmpty());
    // Only the beginning is compared, as the message may go on with details; in the second case
    // below the text must stand alone.
    EXPECT_TRUE(state->error().startsWith(QStringLiteral("Не удалось загрузить информацию о баллах пользователя")))
        << state->error().toStdString();
    stand.control("PUT", QStringLiteral("/_stand/score-motivation/summaries/ivan.petrov@go.lumo.test"),
                  R"({"entries": [{"motivationType": "OTHER"}]})");
    runSync(state->loadPointsSummary());
    EXPECT_EQ(state->error(), QStringLiteral("Не удалось загрузить информацию о баллах пользователя"));
}

} // namespace
} // namespace zanth::score
