/*
 * Runs the ideas repository and the list state above it against a test stand that records requests
 * and answers them from its own data or from scripted replies. The fixture builds the repository
 * first and then the state, which reaches the repository through a callback. Tests check both ends
 * of a call: the exact request that went out and the values or texts that came back. Tasks handed
 * to the test are finished with runSync(), while loads that the state starts by itself are awaited
 * with waitUntil(). Delays, failures and odd replies are set on the stand before the call they are
 * meant for.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/manual_timers.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/your_ideas_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <boost/json.hpp>

namespace zanth::ideas {
namespace {

using testing_support::runSync;
namespace bj = boost::json;

// Namespace-scope objects of one file are initialised from top to bottom, so kBase has to stay
// above kList, which is built from it.
const QString kBase = QStringLiteral("/idea-kvarzel/api/v1");
const QString kList = kBase + QStringLiteral("/idea/list");
const IdeaViewer kIvan{QStringLiteral("ivan.petrov@go.lumo.test"), QStringLiteral("Ivan.Petrov@go.lumo.test")};

// The state's callback captures the fixture and reads the repository member on each call, so the
// fixture must outlive the state, and the repository must exist before the state first loads.
class IdeasStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        // The base goes first because api() and userErrors() are used on the next line to build
        // the repository.
        SignedInStand::SetUp();
        repository = std::make_unique<IdeasRepository>(api(), userErrors());
        state = std::make_unique<YourIdeasState>(
            YourIdeasState::Collaborators{[this] { return repository.get(); }, [] { return kIvan; }});
    }
    void TearDown() override {
        // Teardown runs in reverse: the state goes while its callback can still return a live
        // repository, and the repository goes before the base that it was built on.
        state.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    YourIdeasFilteredState& list() { return state->filteredState(); }
    // Pumps the Qt event loop until the condition holds or ten seconds pass. A timeout is not
    // reported here: the function just returns, so the checks after a call must be able to fail by
    // themselves when the condition never came true.
    void waitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Parses the recorded list requests in the order they were sent, counting from the start of
    // the test or the last clearRequests(). A body that is not valid JSON makes parse() throw,
    // which fails the test.
    std::vector<bj::value> listBodies() {
        std::vector<bj::value> bodies;
        for (const auto& r : stand.requests(kList))
            bodies.push_back(bj::parse(r.body.toStdString()));
        return bodies;
    }

    std::unique_ptr<IdeasRepository> repository;
    std::unique_ptr<YourIdeasState> state;
};

TEST_F(IdeasStand, TheListBodiesSortOnlyTheUsersOwnIdeas) {
    const auto mine = runSync(repository->fetchIdeas(YourIdeaFilter::preset(TypeFilter::myIdeas), 0));
    ASSERT_TRUE(mine.isSuccess()) << mine.errorMessage().toStdString();
    EXPECT_EQ(mine.total, 8);
    const auto all = runSync(repository->fetchIdeas(YourIdeaFilter::preset(TypeFilter::all), 2));
    EXPECT_EQ(all.total, 40);
    const auto bodies = listBodies();
    // ASSERT rather than EXPECT, because the next checks index into the vector.
    ASSERT_EQ(bodies.size(), 2u);
    // Boost.JSON keeps members in insertion order, so comparing serialized text checks the key
    // order as well as the values.
    EXPECT_EQ(bj::serialize(bodies[0]),
              R"({"filter":{"ideasType":"MY"},"pagination":{"page":0,"size":10,"sort":[{"direction":"ASC","field":"status"}]}})");
    // For a list without a sort the key is absent altogether, not an empty array.
    EXPECT_EQ(bj::serialize(bodies[1]), R"({"filter":{"ideasType":"ALL"},"pagination":{"page":2,"size":10}})");
}

TEST_F(IdeasStand, TheOtherCallsSendWhatTheServiceAsksFor) {
    const auto active = runSync(repository->fetchVotes(3, 0, VoteStatus::active));
    ASSERT_TRUE(active.isSuccess());
    EXPECT_EQ(active.data->data.size(), 3);
    runSync(repository->fetchVotes(3, 0, VoteStatus::completed));
    const auto votes = stand.requests(kBase + QStringLiteral("/vote/list"));
    ASSERT_EQ(votes.size(), 2u);
    // The status picks the sort: active votes go oldest first by creation date, completed ones
    // latest end date first. The raw bytes are compared, so a space or a changed key order would
    // fail too.
    EXPECT_EQ(votes[0].body, R"({"filter":{"status":["ACTIVE"]},"pagination":{"page":0,"size":3,"sort":[{"direction":"ASC","field":"createdDate"}]}})");
    EXPECT_EQ(votes[1].body, R"({"filter":{"status":["COMPLETED"]},"pagination":{"page":0,"size":3,"sort":[{"direction":"DESC","field":"dateEnd"}]}})");

    EXPECT_TRUE(runSync(repository->changeStatusIdeaById(2)).isSuccess());
    // The numeric id 2 is sent as the string "2".
    EXPECT_EQ(stand.requests(kBase + QStringLiteral("/idea/status")).at(0).body, R"({"ideaId":"2","status":"NEW","hasFiles":true})");

    const auto filters = runSync(repository->fetchFilters());
    ASSERT_TRUE(filters.isSuccess()) << filters.errorMessage().toStdString();
    EXPECT_EQ(filters.data->size(), 3);
    EXPECT_TRUE(stand.requests(kBase + QStringLiteral("/idea/filters")).at(0).body.isEmpty());

    const auto stories = runSync(repository->fetchSuccessIdeas());
    EXPECT_EQ(stories.data->size(), 6);
    EXPECT_EQ(stand.requests(kBase + QStringLiteral("/idea/successIdeas")).at(0).query, QStringLiteral("role=IDEA_CREATOR"));

    const auto categories = runSync(repository->fetchCategories());
    ASSERT_EQ(categories.data->size(), 25);
    for (qsizetype i = 1; i < categories.data->size(); ++i) {
        const IdeaCategory& a = (*categories.data)[i - 1];
        const IdeaCategory& b = (*categories.data)[i];
        // Level and order fold into one number, so that level 1 with order 99 (199) stays below
        // level 2 with order 0 (200). This ranks correctly only while orders are under 100. Equal
        // keys pass.
        EXPECT_LE(a.level * 100 + a.order, b.level * 100 + b.order);
    }
}

// Both votes are sent and both succeed; the rule of one vote per user shows only in the total read
// afterwards, which grows by 1 and not by 2. The test therefore needs an idea this user has not
// yet voted for.
TEST_F(IdeasStand, AVoteIsALikeOfTheIdeasSystemAndCountsOncePerUser) {
    const auto before = runSync(repository->fetchVoteById(1));
    ASSERT_TRUE(before.isSuccess());
    // Kept as a plain number, because the vote's counters are shared objects that can change after
    // the read.
    const std::int64_t total = (*before.data)->totalLikes();
    const QString objId = (*before.data)->ideas().at(0).summary->objId;
    EXPECT_TRUE(runSync(repository->voteForIdea(objId, QStringLiteral("idea"))).isSuccess());
    EXPECT_TRUE(runSync(repository->voteForIdea(objId, QStringLiteral("idea"))).isSuccess());
    // Votes go to a different service path than the rest of the ideas calls, so kBase is not used
    // here.
    const auto sent = stand.requests(QStringLiteral("/lumo-history-comments-backend/api/v1/events/save"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, QStringLiteral("PUT"));
    EXPECT_TRUE(sent[0].body.startsWith(R"({"systemCode":"lumo-bi","objType":"idea","objId":")"));
    const auto after = runSync(repository->fetchVoteById(1));
    EXPECT_EQ((*after.data)->totalLikes(), total + 1);
}

// Each scripted reply has status 200 and success true, yet the call must fail because its data is
// missing or unreadable. The caller then gets the fixed text of that call, with the vote's id in
// it where there is one.
TEST_F(IdeasStand, FailuresComeBackAsTheCallsTexts) {
    // c_str() points into a temporary string that lives until the end of this statement, so
    // whatever keeps the path beyond the call has to own a copy.
    stand.script({.method = "GET", .path = (kBase + QStringLiteral("/vote/7")).toStdString().c_str(), .status = 200,
                  .json = R"({"success": true})"});
    EXPECT_EQ(runSync(repository->fetchVoteById(7)).errorMessage(), QStringLiteral("Не удалось найти голосование 7"));
    // The first idea is readable by itself; the unknown effectType of the second fails the whole
    // page.
    stand.script({.method = "POST", .path = kList.toStdString().c_str(), .status = 200,
                  .json = R"({"success": true, "data": [{"id": 1}, {"id": 2, "effectType": "TELEPATHY"}]})"});
    const auto list = runSync(repository->fetchIdeas(YourIdeaFilter::preset(TypeFilter::all)));
    EXPECT_EQ(list.errorMessage(), QStringLiteral("Не удалось загрузить идеи")) << list.errorMessage().toStdString();
    // The reader's reason (the unknown effect type) is English: it goes to the log alone.
    stand.script({.method = "GET", .path = (kBase + QStringLiteral("/vote/8")).toStdString().c_str(), .status = 200,
                  .json = R"({"success": true, "data": {"id": 8, "ideas": ["Семь"]}})"});
    EXPECT_EQ(runSync(repository->fetchVoteById(8)).errorMessage(), QStringLiteral("Не удалось найти голосование 8"));
}

// 25 ideas at 10 a page take pages 0, 1 and 2 (10 + 10 + 5). Changing the filter loads page 0, the
// two explicit loads bring the others, and a further load after the total is reached sends no
// request.
TEST_F(IdeasStand, ThePagesOfAFilterComeInTurnUntilTheTotal) {
    list().changeFilter(YourIdeasFilteredState::exceptMyRegionIdeasPreset());
    // changeFilter() starts the load itself and hands back nothing to await, so the test polls the
    // state.
    waitUntil([this] { return list().totalCount().has_value() && !list().isLoading(); });
    runSync(list().loadIdeas());
    runSync(list().loadIdeas());
    EXPECT_EQ(list().ideas().size(), 25);
    EXPECT_FALSE(list().canLoadMore());
    runSync(list().loadIdeas());
    std::vector<std::int64_t> pages;
    for (const bj::value& body : listBodies())
        pages.push_back(body.at("pagination").at("page").as_int64());
    EXPECT_EQ(pages, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(list().model().rowCount(), 25);
    // Newest first outside the user's own list.
    for (qsizetype i = 1; i < list().ideas().size(); ++i)
        EXPECT_GE(list().ideas()[i - 1]->createdDate, list().ideas()[i]->createdDate);
}

// The delayed reply for the "ALL" filter arrives after the list has moved on to the user's own
// ideas. Had it been applied, the size would not be 8 and ideas of other authors would be among
// them.
TEST_F(IdeasStand, AReplyForAFilterNoLongerShownIsDropped) {
    stand.control("PUT", QStringLiteral("/_stand/ideas/delay"), R"({"ms": 600, "ideasType": "ALL"})");
    auto late = list().loadIdeas();
    list().changeFilter(YourIdeasFilteredState::myIdeasPreset());
    // The outdated load is run to its end here, so that its reply has come in before the list is
    // checked.
    runSync(std::move(late));
    waitUntil([this] { return list().totalCount().has_value() && !list().isLoading(); });
    ASSERT_EQ(list().ideas().size(), 8);
    for (const IdeaPtr& idea : list().ideas())
        EXPECT_TRUE(idea->isMine(kIvan));
    // The user's own ideas keep the server's order: by status.
    EXPECT_EQ(list().activeTabIndex(), 1);
}

// An idea created or changed elsewhere is offered to the list through addToIdeas(). It is refused
// when the current filter excludes it, placed by creation date when it is new, and put in place of
// the old entry when its id is already there.
TEST_F(IdeasStand, IdeasFromElsewhereJoinOnlyTheListTheyBelongTo) {
    list().changeFilter(YourIdeasFilteredState::myIdeasPreset());
    waitUntil([this] { return list().totalCount().has_value() && !list().isLoading(); });
    const qsizetype mine = list().ideas().size();
    auto other = std::make_shared<Idea>();
    other->id = 900;
    other->createdDate = QDateTime::currentDateTime();
    other->author = ZanthUser::fromJson(bj::value(bj::object{{"userPrincipalName", "emp01@go.lumo.test"}}));
    state->addToIdeas(other);
    EXPECT_EQ(list().ideas().size(), mine);

    list().changeFilter(YourIdeasFilteredState::allIdeasPreset());
    waitUntil([this] { return list().totalCount().has_value() && !list().isLoading(); });
    ASSERT_EQ(list().ideas().size(), 10);
    // Between the second and the third newest.
    auto between = std::make_shared<Idea>(*other);
    // One second older than the entry at index 1, and expected at index 2, so the loaded entry
    // that was third must be older still.
    between->createdDate = list().ideas()[1]->createdDate.addSecs(-1);
    state->addToIdeas(between);
    EXPECT_EQ(list().indexOfIdeaById(900), 2);
    // The rename is made on a copy, since the list holds shared pointers: editing the listed
    // object would change the name without going through addToIdeas().
    auto renamed = std::make_shared<Idea>(*list().ideas()[0]);
    renamed->name = QStringLiteral("Новое название");
    state->addToIdeas(renamed);
    // 10 loaded and 1 inserted; the renamed idea took the place of its old entry and added
    // nothing.
    EXPECT_EQ(list().ideas().size(), 11);
    EXPECT_EQ(list().ideas()[0]->name, QStringLiteral("Новое название"));
    state->removeToIdeas(between);
    EXPECT_EQ(list().indexOfIdeaById(900), -1);
}

// The quiet time is moved by hand: "ab" sends nothing even after 1500 ms, while the single digit
// "7" is searched. For "7", nothing goes out at 900 ms, and the request follows once the total is
// 1100 ms.
TEST_F(IdeasStand, TypingSearchesAfterASecondOfQuietWhenTheTermIsWorthIt) {
    testing_support::ManualTimers timers;
    state->handleTabIndexChanging(1);
    waitUntil([this] { return list().totalCount().has_value() && !list().isLoading(); });
    // Drops the request of the tab's first load, so that the counts below cover the search alone.
    stand.clearRequests();
    list().searchController().setText(QStringLiteral("ab"));
    timers.advance(std::chrono::milliseconds(1500));
    QCoreApplication::processEvents();
    EXPECT_TRUE(listBodies().empty());
    list().searchController().setText(QStringLiteral("7"));
    timers.advance(std::chrono::milliseconds(900));
    QCoreApplication::processEvents();
    EXPECT_TRUE(listBodies().empty());
    timers.advance(std::chrono::milliseconds(200));
    waitUntil([this] { return !listBodies().empty() && !list().isLoading(); });
    ASSERT_EQ(listBodies().size(), 1u);
    EXPECT_EQ(bj::serialize(listBodies()[0].at("filter")), R"({"ideasType":"ALL","searchTerm":"7"})");
    QStringList found;
    for (const IdeaPtr& idea : list().ideas())
        found << QString::number(idea->id);
    EXPECT_EQ(found, (QStringList{QStringLiteral("7"), QStringLiteral("13")}));
}

TEST_F(IdeasStand, TabsSwitchByIndexAndLogoutLeavesNothingOfTheUser) {
    // An index with no tab behind it is ignored, and the selection stays at 0.
    state->handleTabIndexChanging(5);
    EXPECT_EQ(state->selectedTabIndex(), 0);
    state->handleTabIndexChanging(2);
    EXPECT_EQ(state->selectedTabIndex(), 2);
    waitUntil([this] { return state->topVotesState().isFirstLoaded(); });
    EXPECT_EQ(state->topVotesState().activeVotes().size(), 3);
    EXPECT_EQ(state->topVotesState().completedVotes().size(), 3);
    // Selecting the tab that is already open must not load the votes a second time.
    stand.clearRequests();
    state->handleTabIndexChanging(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(stand.requests(kBase + QStringLiteral("/vote/list")).empty());

    state->initialize();
    waitUntil([this] { return !state->successIdeasState().ideas().isEmpty(); });
    // Everything that dispose() has to clear is filled first: success ideas, a custom filter and a
    // search text, on top of the loaded votes. Otherwise the empty checks below would pass without
    // proving anything.
    YourIdeaFilter custom;
    custom.isCustom = true;
    custom.dateRange = YourIdeasDateRangeType::forMonth;
    list().setCustomFilter(custom);
    list().searchController().setText(QStringLiteral("микро"));
    state->dispose();
    EXPECT_EQ(state->selectedTabIndex(), 0);
    EXPECT_FALSE(list().customFilter());
    EXPECT_TRUE(list().searchController().text().isEmpty());
    EXPECT_TRUE(list().ideas().isEmpty());
    EXPECT_EQ(list().currentFilter(), YourIdeasFilteredState::allIdeasPreset());
    EXPECT_TRUE(state->successIdeasState().ideas().isEmpty());
    EXPECT_FALSE(state->topVotesState().isFirstLoaded());
    // Only the 4 preset filters remain; the custom one is gone from the choices as well as from
    // customFilter().
    EXPECT_EQ(list().filters().size(), 4);
}

// The total of 30 alone would keep asking for more forever. The second page adds no new id, so
// paging stops at 2 ideas and the third load sends no request.
TEST_F(IdeasStand, APageThatBringsNothingNewEndsThePaging) {
    // The service says there are more, but repeats the page it gave.
    const char* page = R"({"success": true, "total": 30, "data": [{"id": 1, "sName": "Одна"}, {"id": 2, "sName": "Две"}]})";
    stand.script({.method = "POST", .path = kList.toStdString().c_str(), .status = 200, .json = page});
    stand.script({.method = "POST", .path = kList.toStdString().c_str(), .status = 200, .json = page});
    runSync(list().loadIdeas());
    EXPECT_TRUE(list().canLoadMore());
    runSync(list().loadIdeas());
    EXPECT_EQ(list().ideas().size(), 2);
    EXPECT_FALSE(list().canLoadMore());
    // No extra row follows the ideas once paging has ended.
    EXPECT_EQ(list().renderItemCount(), 2);
    runSync(list().loadIdeas());
    EXPECT_EQ(listBodies().size(), 2u);
}

// A reply far larger than a normal page is kept in full, with no cap on ideas or on a filter
// field's items, and tags in a name remain plain characters.
TEST_F(IdeasStand, HugeRepliesReadWholeAndMarkupStaysText) {
    bj::array ideas;
    for (int i = 1; i <= 10000; ++i)
        ideas.push_back(bj::object{{"id", i}, {"sName", "<b>Идея</b> " + std::to_string(i)},
                                   {"dCreatedDate", "2025-06-01T10:00:00Z"}});
    const std::string reply = bj::serialize(bj::object{{"success", true}, {"total", 10000}, {"data", std::move(ideas)}});
    stand.script({.method = "POST", .path = kList.toStdString().c_str(), .status = 200, .json = reply.c_str()});
    runSync(list().loadIdeas());
    EXPECT_EQ(list().ideas().size(), 10000);
    EXPECT_FALSE(list().canLoadMore());
    EXPECT_EQ(list().renderItemCount(), 10000);
    // The first 8 characters are the opening tag (3), the word (4) and the "<" of the closing tag.
    EXPECT_EQ(list().ideas().last()->name.left(8), QStringLiteral("<b>Идея<"));

    bj::array items;
    for (int i = 0; i < 1000; ++i)
        items.push_back(bj::object{{"id", std::to_string(i)}, {"title", "Значение " + std::to_string(i)}});
    // This reply has no "success" member, and the read still counts as a success.
    const std::string filters = bj::serialize(
        bj::object{{"fields", bj::array{bj::object{{"id", "many"}, {"title", "Много"}, {"items", std::move(items)}}}}});
    stand.script({.method = "POST", .path = (kBase + QStringLiteral("/idea/filters")).toStdString().c_str(), .status = 200,
                  .json = filters.c_str()});
    const auto fields = runSync(repository->fetchFilters());
    ASSERT_TRUE(fields.isSuccess());
    EXPECT_EQ(fields.data->at(0).items.size(), 1000);
}

TEST_F(IdeasStand, RenderedRowsFollowTheListsState) {
    stand.control("PUT", QStringLiteral("/_stand/ideas/delay"), R"({"ms": 300})");
    auto loading = list().loadIdeas();
    // The load starts when it is called, not when it is awaited, so the 5 rows of a first load are
    // there already.
    EXPECT_EQ(list().renderItemCount(), 5);
    runSync(std::move(loading));
    // 10 ideas and one more row, as further pages remain.
    EXPECT_EQ(list().renderItemCount(), 11);
    // One failure is ordered for one load. With ideas already on screen it is a network error but
    // not a first-loading error; after reset() the same failure hits an empty list and leaves a
    // single row.
    stand.control("PUT", QStringLiteral("/_stand/ideas/fail"), R"({"count": 1})");
    runSync(list().loadIdeas());
    EXPECT_TRUE(list().hasNetworkError());
    EXPECT_FALSE(list().isFirstLoadingError());
    list().reset();
    stand.control("PUT", QStringLiteral("/_stand/ideas/fail"), R"({"count": 1})");
    runSync(list().loadIdeas());
    EXPECT_TRUE(list().isFirstLoadingError());
    EXPECT_EQ(list().renderItemCount(), 1);
}

} // namespace
} // namespace zanth::ideas
