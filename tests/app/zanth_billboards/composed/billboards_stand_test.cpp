/*
 * Drives the billboard repository and the page states built on it against an HTTP stand, then
 * checks both the requests the stand recorded and what the states hold afterwards. The fixture
 * builds the repositories first and the two list states on top of them; the tests add creation,
 * editing and single-ad states that reach the same repository through small lambdas. A test may
 * script a reply, delay the stand or change its moderation wait before it acts. Coroutines are run
 * to their end with runSync, while work that goes on after them is awaited by pumping the event
 * loop.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/manual_timers.h"
#include "zanth_billboards/services/billboards_repository.h"
#include "zanth_billboards/pages/billboard_edit_page.h"
#include "zanth_billboards/stores/billboard_create_state.h"
#include "zanth_billboards/stores/billboard_editing_state.h"
#include "zanth_billboards/stores/billboard_state.h"
#include "zanth_billboards/stores/billboards_my_state.h"
#include "zanth_billboards/stores/billboards_state.h"
#include "zanth_common/services/repositories/common_data_repository.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <boost/json.hpp>

namespace zanth::billboards {
namespace {

using testing_support::runSync;
namespace bj = boost::json;

// These strings are built at start-up from one another. Within one source file such objects are
// initialized from top to bottom, so kBase has to stay above kSearch.
const QString kBase = QStringLiteral("/lumo-billboard/api/v1");
const QString kSearch = kBase + QStringLiteral("/billboard/search");
// The status condition as the board sends it, last in its filter list. It is compared as text, so
// the order of the keys counts as much as their values.
const char kActive[] = R"({"key":"status","operator":"EQUAL","fieldType":"ENUM_STATUS","value":"ACTIVE"})";

// Each test gets a fresh instance, so lists, requested pages and collected failures start empty.
// The tests count requests from zero on that ground, for example "one search after
// initializeBoard()".
class BillboardsStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // A fatal assertion inside the base's SetUp only leaves that function, not this one.
        // Without the check the lines below would go on to use the api() and settings of a sign-in
        // that did not succeed.
        if (HasFatalFailure())
            return;
        // The storage repository comes first because the billboards repository is handed a
        // reference to it.
        storage = std::make_unique<StorageRepository>(api(), *settings);
        common = std::make_unique<CommonDataRepository>(api(), userErrors());
        repository = std::make_unique<BillboardsRepository>(api(), userErrors(), *storage);
        // The states get lambdas, not pointers, and so look up the repository or the user at the
        // moment they need it. A test can therefore change upn later and the own list will ask
        // with the new value.
        board = std::make_unique<BillboardsState>(BillboardsState::Collaborators{
            [this] { return repository.get(); }, [this] { return common.get(); }});
        own = std::make_unique<BillboardsMyState>(BillboardsMyState::Collaborators{
            [this] { return repository.get(); }, [this] { return upn; }});
    }
    // Users go before what they use: the two states first, then the billboards repository, then
    // the storage it refers to. The base comes last, since the repositories were built on its
    // api().
    void TearDown() override {
        board.reset();
        own.reset();
        repository.reset();
        common.reset();
        storage.reset();
        SignedInStand::TearDown();
    }
    // Pumps events until done() holds or ten seconds have passed. A timeout is not reported here:
    // the function just returns, so the caller has to assert the awaited condition or something
    // that follows from it.
    void waitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The filters of each search, as sent.
    std::vector<std::string> sentFilters() {
        // Parsing and serializing again removes differences in white space but keeps the order of
        // the keys, which is why the tests can compare with literal JSON. Searches answered by a
        // script are in the list too.
        std::vector<std::string> out;
        for (const auto& r : stand.requests(kSearch))
            out.push_back(bj::serialize(bj::parse(r.body.toStdString()).at("filters")));
        return out;
    }
    // The page number of each search in the order sent; a fetch that decides to ask nothing shows
    // up as a missing entry.
    std::vector<std::int64_t> sentPages() {
        std::vector<std::int64_t> out;
        for (const auto& r : stand.requests(kSearch))
            out.push_back(bj::parse(r.body.toStdString()).at("page").as_int64());
        return out;
    }
    // The first ad on the board written by the author, or with mine false the first written by
    // somebody else. Ads without an author count as neither, and nullptr means that the loaded ads
    // hold no match, so callers assert the result before using it.
    BillboardPtr adOf(const QString& author, bool mine) {
        const QList<BillboardPtr> list = board->billboards();
        for (const BillboardPtr& ad : list)
            if (ad->author() && (ad->author()->upn == author) == mine)
                return ad;
        return nullptr;
    }
    // The board may still be loading when initialize() has finished, so this waits until loading
    // is over and a total is known. Tests that count requests start counting from the one search
    // made here.
    void initializeBoard() {
        runSync(board->initialize());
        waitUntil([this] { return !board->isLoading() && board->totalCount(); });
    }

    // A creation over the stand, its fields made; the failures it posts are collected.
    std::unique_ptr<BillboardCreateState> creation() {
        // The own-ads state is handed in as well, because a successful creation makes that list
        // start over.
        auto made = std::make_unique<BillboardCreateState>(BillboardCreateState::Collaborators{
            [this] { return repository.get(); }, [this] { return own.get(); }});
        runSync(made->initialize());
        // There is one failuresHeard for the whole fixture, so making another state replaces the
        // subscription held for the one before. A failure is kept as "title|message"; with no
        // message the text ends at the bar, which lets a test check the title alone by its prefix.
        failuresHeard = EventBus::instance().subscribe<StorageFileException>(
            made.get(), [this](const StorageFileException& e) { failures << (e.title + QLatin1Char('|') + e.message.value_or(QString())); });
        return made;
    }
    // An edit of the ad over the stand; the failures it posts are collected.
    std::unique_ptr<BillboardEditingState> editing(BillboardPtr ad) {
        // An edit needs only the repository: unlike a creation it is given no list to refresh.
        auto made = std::make_unique<BillboardEditingState>(
            BillboardEditingState::Collaborators{[this] { return repository.get(); }});
        // A null ad is allowed here; the state then has no fields and nothing to save.
        runSync(made->initialize(std::move(ad)));
        failuresHeard = EventBus::instance().subscribe<StorageFileException>(
            made.get(), [this](const StorageFileException& e) { failures << (e.title + QLatin1Char('|') + e.message.value_or(QString())); });
        return made;
    }
    // A file of exactly `bytes` bytes in the test's folder.
    PickedFile fileOf(const QString& name, qint64 bytes) {
        // Only the name and the size matter to the checks on picked photos, so the file is
        // stretched to its length instead of being filled. A size of kMaxPhotoBytes + 1 gives a
        // file one byte over the limit.
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(bytes);
        return PickedFile::fromPath(path);
    }

    // The signed-in user's name, read by the own-ads state through its lambda whenever it asks.
    // Tests also use it to tell Ivan's ads from those of others.
    QString upn = QStringLiteral("ivan.petrov@go.lumo.test");
    // Grows as failures arrive through the event bus. A test with several phases clears it between
    // them, so that the expected count belongs to one phase.
    QStringList failures;
    Subscription failuresHeard;
    std::unique_ptr<StorageRepository> storage;
    std::unique_ptr<CommonDataRepository> common;
    std::unique_ptr<BillboardsRepository> repository;
    std::unique_ptr<BillboardsState> board;
    std::unique_ptr<BillboardsMyState> own;
};

// Five searches are made in this test, and sentFilters() is read once at the end: index 0 is the
// first load, 1 the category chip, 2 the applied filters, 3 the unreadable filter and 4 its
// removal.
TEST_F(BillboardsStand, TheBoardSendsItsSearchTheCategoryChipAndTheFilters) {
    initializeBoard();
    ASSERT_EQ(stand.requests(kSearch).size(), 1u);
    EXPECT_EQ(stand.requests(kSearch)[0].body.toStdString(),
              std::string(R"({"filters":[)") + kActive + R"(],"sorts":[],"page":0,"size":10})");
    EXPECT_EQ(board->billboards().size(), 10);
    EXPECT_EQ(board->availableCategory().size(), 12);
    EXPECT_EQ(board->cities().size(), 44);
    EXPECT_EQ(board->favoriteCities().size(), 3);

    runSync(board->changeCategory(board->availableCategory().at(1)));
    // Setting the text sends nothing by itself here; it goes out with the next search. The
    // surrounding blanks and the capital letter are there to show that " Диван " is sent as
    // "диван".
    board->searchController().setText(QStringLiteral(" Диван "));
    const BillboardCategory c3{3, 1, QStringLiteral("Книги"), std::nullopt};
    const BillboardCategory c5{5, 1, QStringLiteral("Детские товары"), std::nullopt};
    // Two filters of one kind are joined into a single IN condition, so categories 3 and 5 become
    // "values":[3,5]. A single city also goes out as a list, [7], while the offer type stays an
    // EQUAL with one value.
    runSync(board->applyFiltersAction({BillboardFilter::byCategory(c3), BillboardFilter::byCategory(c5),
                                       BillboardFilter::byCity(City{7, std::nullopt, QStringLiteral("Брянск")}),
                                       BillboardFilter::byType(OfferType::give)}));
    // A category filter whose value is not a number. It is sent as the id -1 instead of being
    // dropped, so the condition stays in the search and does not silently widen it.
    BillboardFilter unreadable = BillboardFilter::byCategory(c3);
    unreadable.value = QStringLiteral("x");
    runSync(board->applyFiltersAction({unreadable}));
    runSync(board->removeFilter(unreadable));

    const auto filters = sentFilters();
    ASSERT_EQ(filters.size(), 5u);
    // The chip was chosen before the search text was set, so this request has the category and the
    // status but no title.
    EXPECT_EQ(filters[1], std::string(R"([{"key":"category","operator":"EQUAL","fieldType":"LONG","value":"2"},)") + kActive + "]");
    // The chip's category stays out beside the filters, and comes back with the last one gone.
    EXPECT_EQ(filters[2], std::string(R"([{"key":"title","operator":"LIKE","fieldType":"STRING","value":"диван"},)"
                                      R"({"key":"category","operator":"IN","fieldType":"LONG","values":[3,5]},)"
                                      R"({"key":"cityId","operator":"IN","fieldType":"LONG","values":[7]},)"
                                      R"({"key":"offerType","operator":"EQUAL","fieldType":"ENUM_OFFER","value":"GIVE"},)") +
                              kActive + "]");
    EXPECT_NE(filters[3].find(R"({"key":"category","operator":"IN","fieldType":"LONG","values":[-1]})"), std::string::npos);
    EXPECT_EQ(filters[4], std::string(R"([{"key":"title","operator":"LIKE","fieldType":"STRING","value":"диван"},)"
                                      R"({"key":"category","operator":"EQUAL","fieldType":"LONG","value":"2"},)") +
                              kActive + "]");
}

// Checks the stand's matching itself by calling the repository directly, then the own list with
// its status and author conditions. The requests are counted over the whole test, so another
// search anywhere in it changes the page list expected further down.
TEST_F(BillboardsStand, TheStandFindsByEachConditionAndKeepsOthersUnpublishedAdsAway) {
    // The filters to send and a condition that each ad found must meet.
    struct Case {
        QList<BillboardFilter> filters;
        std::function<bool(const Billboard&)> holds;
    };
    const QList<Case> cases{
        {{BillboardFilter::bySearch(QStringLiteral("велосипед")), BillboardFilter::byStatus()},
         [](const Billboard& ad) { return ad.title().contains(QStringLiteral("елосипед"), Qt::CaseInsensitive); }},
        {{BillboardFilter::byType(OfferType::accept), BillboardFilter::byStatus()},
         [](const Billboard& ad) { return ad.offerType() == OfferType::accept; }},
        {{BillboardFilter::byListCity({BillboardFilter::byCity(City{1, {}, {}})}), BillboardFilter::byStatus()},
         [](const Billboard& ad) { return ad.city() && ad.city()->id == 1; }},
    };
    for (const Case& c : cases) {
        const auto found = runSync(repository->fetchBillboardsByFilters(c.filters, 0));
        ASSERT_TRUE(found.isSuccess()) << found.errorMessage().toStdString();
        // An empty reply would let the loop below pass without checking anything.
        ASSERT_FALSE(found.items->isEmpty());
        for (const BillboardPtr& ad : *found.items)
            EXPECT_TRUE(c.holds(*ad)) << ad->title().toStdString();
    }
    // "%" and "_" are plain characters, not patterns.
    EXPECT_EQ(runSync(repository->fetchBillboardsByFilters({BillboardFilter::bySearch(QStringLiteral("%"))}, 0)).total, 0);
    // No status filter is given in these two searches, so the zero covers each ad that Ivan may
    // see and not just the live ones.
    EXPECT_EQ(runSync(repository->fetchBillboardsByFilters({BillboardFilter::bySearch(QStringLiteral("_"))}, 0)).total, 0);

    // Ivan's own listing: his live and moderated ads, never his rejected one.
    runSync(own->initialize());
    // Eleven ads against a page size of ten: the first page leaves one over, which is what the
    // paging below relies on.
    EXPECT_EQ(own->totalCount(), 11);
    EXPECT_EQ(sentFilters().back(),
              R"([{"key":"status","operator":"IN","fieldType":"ENUM_STATUS","values":["ACTIVE","MODERATION"]},)"
              R"({"key":"author","operator":"EQUAL","fieldType":"STRING","value":"ivan.petrov@go.lumo.test"}])");
    // Ten ads are held, so this asks for page 10 / 10 = 1 and brings the eleventh. With 11 of 11
    // held the list can load no more.
    runSync(own->fetchBillboardsByUser());
    EXPECT_EQ(own->billboards().size(), 11);
    EXPECT_FALSE(own->canLoadMore());
    // The list is complete, so this call sends nothing; the page list below would otherwise have
    // an eighth entry.
    runSync(own->fetchBillboardsByUser());
    // Five zeros come from the three cases and the two pattern searches, the sixth from the own
    // list's start, and the 1 from its second page.
    EXPECT_EQ(sentPages(), (std::vector<std::int64_t>{0, 0, 0, 0, 0, 0, 1}));


    // Moderated ads of others never reach Ivan, whatever he asks for.
    const auto moderated =
        runSync(repository->fetchBillboardsByFilters({BillboardFilter::byListStatus({QStringLiteral("MODERATION")})}, 0));
    ASSERT_TRUE(moderated.isSuccess());
    EXPECT_EQ(moderated.total, 2);
    for (const BillboardPtr& ad : *moderated.items)
        EXPECT_EQ(ad->author()->upn, upn);
    upn = QString();
    // The own list takes the author from the fixture's upn when it asks, so starting it again is
    // enough to switch users. The author condition is still sent although the name is now empty,
    // and no ad matches it.
    runSync(own->initialize());
    EXPECT_EQ(own->totalCount(), 0);
    EXPECT_NE(sentFilters().back().find(R"("value":"")"), std::string::npos);
}

// The next page is worked out from the number of ads held, divided by the page size of ten, and
// not from a counter of requests. The scripted replies break the usual page length to make the two
// ways differ.
TEST_F(BillboardsStand, PagingAsksByTheCountHeldAndStopsAtTheTotalOrAnEmptyPage) {
    initializeBoard();
    // Ten held: the next page is 1; then a reply of fifteen makes 25, so the next is page 2.
    testsupport::StandScript fifteen;
    fifteen.method = "POST";
    fifteen.path = kSearch;
    {
        // Fifteen ads with ids of their own, while the total says 60. The total stays well above
        // the 25 ads then held, so that reaching it cannot be what ends the paging in this test.
        bj::array data;
        for (int i = 0; i < 15; ++i)
            data.push_back(bj::object{{"id", 900 + i}, {"title", "Объявление"}, {"status", "ACTIVE"}});
        fifteen.json = bj::serialize(bj::object{{"success", true}, {"data", data}, {"total", 60}});
    }
    // A script answers one request and is then used up; later searches get the stand's own data
    // again. That is why each odd reply is scripted right before the fetch it is meant for.
    stand.script(fifteen);
    runSync(board->fetchBillboards());
    EXPECT_EQ(board->billboards().size(), 25);
    testsupport::StandScript emptyPage = fifteen;
    emptyPage.json = R"({"success": true, "data": [], "total": 60})";
    stand.script(emptyPage);
    // This asks for page 25 / 10 = 2. A counter of pages would ask for 2 here as well, but the
    // empty reply leaves 25 of 60 held, so only the emptiness tells the board to stop.
    runSync(board->fetchBillboards());
    // A page that brought nothing ends the paging: no request loop at the last cell.
    EXPECT_FALSE(board->canLoadMore());
    // Nothing is sent: the page list that follows still ends with 2.
    runSync(board->fetchBillboards());
    EXPECT_EQ(sentPages(), (std::vector<std::int64_t>{0, 1, 2}));
    // A refresh starts over.
    runSync(board->refresh());
    // Refreshing clears the stop set by the empty page, and the unscripted reply fills the first
    // page again, so there is more to load.
    waitUntil([this] { return !board->isLoading(); });
    EXPECT_EQ(sentPages().back(), 0);
    EXPECT_TRUE(board->canLoadMore());
}

// initializeBoard() is left out on purpose of the count: the two searches expected below are the
// delayed first load and the one that replaces it.
TEST_F(BillboardsStand, ANewQueryDropsTheRunningReplyAndAChipTapWhileLoadingDoesNothing) {
    // The delay keeps the first reply on its way while the chip is tapped and the new search
    // starts. Without it the first load could be over before either happens.
    stand.control("PUT", "/_stand/billboards/delay", R"({"ms": 400})");
    // The task starts running at once and is kept without being awaited, so the board is already
    // loading on the next line.
    auto first = board->fetchBillboards();
    ASSERT_TRUE(board->isLoading());
    // The tap is ignored as a whole: the selected category stays the base one and no request is
    // sent, which the count of two searches confirms.
    runSync(board->changeCategory(BillboardCategory{4, 1, QStringLiteral("Одежда и обувь"), std::nullopt}));
    EXPECT_EQ(board->selectedCategory(), BillboardsState::baseBillboardCategoryAll());
    board->searchController().setText(QStringLiteral("велосипед"));
    auto searching = board->search();
    // Both tasks are run to their end before the checks, so the outdated reply has had its chance
    // to reach the list.
    runSync(std::move(first));
    runSync(std::move(searching));
    const auto filters = sentFilters();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_NE(filters[1].find("велосипед"), std::string::npos);
    // Only the search's ads are held, once.
    ASSERT_FALSE(board->billboards().isEmpty());
    for (const BillboardPtr& ad : board->billboards())
        EXPECT_TRUE(ad->title().contains(QStringLiteral("елосипед"), Qt::CaseInsensitive)) << ad->title().toStdString();
    // Ads added from the dropped reply, or the same ads added twice, would make the list longer
    // than the total of the search.
    EXPECT_EQ(board->billboards().size(), board->totalCount());
}

// Time is moved by hand through the timers object, so the one-second pause is checked exactly and
// without real waiting.
TEST_F(BillboardsStand, TheSearchFieldSearchesASecondAfterTheLastKeyFromThreeCharacters) {
    testing_support::ManualTimers timers;
    initializeBoard();
    const auto before = stand.requests(kSearch).size();
    // Two characters, though four bytes in UTF-8: the minimum of three is counted in characters.
    // Even two seconds later no search has gone out.
    board->searchController().setText(QStringLiteral("ди"));
    timers.advance(std::chrono::seconds(2));
    EXPECT_EQ(stand.requests(kSearch).size(), before);
    board->searchController().setText(QStringLiteral("ди"
                                                     "в"));
    // At 900 ms the search must still be waiting, and the further 100 ms complete the second.
    // Checking both sides of the limit catches a pause that is too short as well as one that is
    // too long.
    timers.advance(std::chrono::milliseconds(900));
    EXPECT_EQ(stand.requests(kSearch).size(), before);
    timers.advance(std::chrono::milliseconds(100));
    // The timer only starts the search; its reply still has to come in through the event loop.
    waitUntil([this] { return !board->isLoading(); });
    ASSERT_EQ(stand.requests(kSearch).size(), before + 1);
    EXPECT_NE(sentFilters().back().find(R"("value":"див")"), std::string::npos);
}

TEST_F(BillboardsStand, DeletingAnOwnAdDropsItFromBothListsAndAnothersIsRefused) {
    initializeBoard();
    runSync(own->initialize());
    const BillboardPtr mine = own->billboards().first();
    ASSERT_TRUE(mine->id());
    // The own list holds an older version of the ad the page shows.
    BillboardPtr older = mine->clone();
    older->setTitle(QStringLiteral("Старое название"));
    ASSERT_TRUE(own->replaceBillboard(older));
    // The page gets both lists besides the repository, because deleting an ad has to take it out
    // of each of them.
    BillboardState page(*mine->id(), {[this] { return repository.get(); }, [this] { return board.get(); },
                                      [this] { return own.get(); }});
    runSync(page.initialize(mine));
    // Taken before the removal, as the own list lowers its total by one when the ad leaves it.
    const qint64 ownTotal = *own->totalCount();
    EXPECT_TRUE(runSync(page.removeBillboard()));
    // Deleting is an update of the ad with isDeleted set, and it carries nothing but the id and
    // that mark.
    EXPECT_EQ(stand.requests(kBase + QStringLiteral("/billboard")).back().body.toStdString(),
              bj::serialize(bj::object{{"id", *mine->id()}, {"isDeleted", true}}));
    for (const BillboardPtr& ad : own->billboards())
        EXPECT_NE(ad->id(), mine->id());
    for (const BillboardPtr& ad : board->billboards())
        EXPECT_NE(ad->id(), mine->id());
    EXPECT_EQ(*own->totalCount(), ownTotal - 1);

    const BillboardPtr theirs = adOf(upn, false);
    ASSERT_TRUE(theirs);
    BillboardState other(*theirs->id(), {[this] { return repository.get(); }, [this] { return board.get(); },
                                         [this] { return own.get(); }});
    // The stand refuses to delete an ad of another author. The page then answers false, keeps a
    // text in error() and leaves the board's ads in place.
    runSync(other.initialize(theirs));
    EXPECT_FALSE(runSync(other.removeBillboard()));
    EXPECT_TRUE(other.error().startsWith(QStringLiteral("Не удалось удалить объявление"))) << other.error().toStdString();
    EXPECT_TRUE(adOf(upn, false));
}

// With no ad handed in, initialize() loads it by the id given to the page. The test compares it
// with the same ad taken from a search.
TEST_F(BillboardsStand, AnAdLoadsByIdAndAMissingOneLeavesThePageEmpty) {
    const auto listed = runSync(repository->fetchBillboardsByFilters({BillboardFilter::byStatus()}, 0));
    ASSERT_TRUE(listed.isSuccess());
    const BillboardPtr first = listed.items->first();
    // Loading an ad touches neither list, so both of those collaborators are left empty.
    BillboardState page(*first->id(), {[this] { return repository.get(); }, {}, {}});
    runSync(page.initialize(nullptr));
    ASSERT_TRUE(page.billboard());
    // Comparing the JSON covers all the fields that toJson() writes at once: an ad loaded alone
    // must carry the same data as in the listing.
    EXPECT_EQ(bj::serialize(page.billboard()->toJson()), bj::serialize(first->toJson()));
    BillboardState missing(-1, {[this] { return repository.get(); }, {}, {}});
    runSync(missing.initialize(nullptr));
    EXPECT_FALSE(missing.billboard());
    EXPECT_FALSE(missing.isLoading());
    // One request for the absent id: the page gives up after the first answer, ends its loading
    // and does not ask again.
    EXPECT_EQ(stand.requests(kBase + QStringLiteral("/billboard/-1")).size(), 1u);
}

// Works on the repository directly. The rule it keeps is that the outcome of the ad and the
// outcome of its files are separate: a file that fails goes into errors while isSuccess() stays
// true.
TEST_F(BillboardsStand, CreatingAndUpdatingSendPhotosOnceAndReportPartialFailures) {
    const QString photo = dir.filePath("cover.png");
    {
        // The inner block closes the file before the upload, so the buffered bytes are on disk
        // when the repository reads them.
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));
    }
    const PickedFile cover = PickedFile::fromPath(photo);
    // The cover is also in the list of photos, as happens when a user picks it from them. It must
    // be stored once only, which the single upload checked below shows.
    QList<PickedFile> photos{cover};
    const auto created = runSync(repository->createBillboard(
        BillboardCategory{2, 1, QStringLiteral("Мебель"), std::nullopt}, City{1, {}, QStringLiteral("Москва")},
        BillboardCover(cover), QStringLiteral("Кресло в хорошем состоянии"), photos, OfferType::give,
        QStringLiteral("Кресло")));
    ASSERT_TRUE(created.isSuccess()) << created.errorMessage().toStdString();
    EXPECT_EQ(photos.size(), 1); // the caller's list stays as it was
    EXPECT_TRUE(created.errors.isEmpty());
    const std::int64_t id = *(*created.data)->id();
    EXPECT_EQ((*created.data)->status(), BillBoardStatus::moderation);
    const auto uploads = bj::parse(stand.control("GET", "/_stand/file-storage/uploads").toStdString()).as_array();
    EXPECT_EQ(uploads.size(), 1u);
    std::vector<testsupport::RecordedRequest> patches;
    // Other kinds of requests may have been recorded for this path, so only the PATCH ones are
    // taken.
    for (const auto& r : stand.requests(kBase + QStringLiteral("/billboard")))
        if (r.method == "PATCH")
            patches.push_back(r);
    ASSERT_EQ(patches.size(), 1u);
    const bj::object coverBody = bj::parse(patches[0].body.toStdString()).as_object();
    // Two keys, the id and coverId: setting the cover sends nothing else of the ad, so it cannot
    // overwrite other fields.
    EXPECT_EQ(coverBody.size(), 2u);
    EXPECT_EQ(coverBody.at("id").as_int64(), id);
    EXPECT_TRUE(coverBody.contains("coverId"));

    // An update without cover asks the cover off; an upload that fails still leaves a success.
    const BillboardPtr ad = *created.data;
    ad->setTitle(QStringLiteral("Кресло офисное"));
    // The file missing.png was never made, so its upload fails and gives the one error. The empty
    // cover leads to the request that removes it, checked below.
    const auto updated = runSync(repository->updateBillboard({PickedFile::fromPath(dir.filePath("missing.png"))}, ad,
                                                             std::nullopt, {}));
    ASSERT_TRUE(updated.isSuccess()) << updated.errorMessage().toStdString();
    EXPECT_EQ(updated.errors.size(), 1);
    EXPECT_EQ(stand.requests(kBase + QStringLiteral("/billboard/partial/remove/cover/") + QString::number(id)).size(), 1u);

    // A photo the storage turned away as harmful (stored size -1) is said so, by the storage's
    // own text, and the ad's change still stands.
    testsupport::StandScript flagged;
    flagged.method = "POST";
    flagged.path = "/storage/api/v1/uploadFile";
    flagged.json = R"({"id": 77, "filename": "cover.png", "fileType": "png", "size": -1})";
    // The scripted upload answers as a success with an id, so the negative size is the only sign
    // that the file was refused.
    stand.script(flagged);
    const auto refused = runSync(repository->updateBillboard({cover}, ad, std::nullopt, {}));
    ASSERT_TRUE(refused.isSuccess()) << refused.errorMessage().toStdString();
    ASSERT_EQ(refused.errors.size(), 1);
    EXPECT_EQ(refused.errors[0].message.toStdString(),
              "Нами был обнаружен и отклонён вредоносный файл. Загружайте только безопасные файлы");
}

// A title may have 5 to 100 characters and a description 10 to 1000, with both ends allowed. The
// rows stand on each limit and one step beyond it.
TEST_F(BillboardsStand, TheCreationsTextsAreValidByTheirLengthAndTheTitleStepNeedsACity) {
    const auto made = creation();
    // A pair of texts with the expected verdict on each; the name goes into the trace of a failing
    // row.
    struct Case {
        const char* name;
        QString title;
        QString description;
        bool title_valid;
        bool description_valid;
    };
    // In the last row the title "  ab  " has six characters but only two that are not blank. It
    // passes, so the length is taken before trimming, while a text made of blanks alone fails
    // whatever its length.
    const Case cases[] = {
        {"the shortest", QString(5, 'a'), QString(10, 'b'), true, true},
        {"one short", QString(4, 'a'), QString(9, 'b'), false, false},
        {"the longest", QString(100, 'a'), QString(1000, 'b'), true, true},
        {"one over", QString(101, 'a'), QString(1001, 'b'), false, false},
        {"blanks", QStringLiteral("     "), QString(12, ' '), false, false},
        {"blanks count, but are not all", QStringLiteral("  ab  "), QStringLiteral("   кресло   "), true, true},
    };
    // isValid() judges the current step only, so the step has to be set before its answer says
    // anything about the texts and the city.
    made->setStep(BillboardCreateSteps::titleAndDescriptionStep);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        made->titleField()->controller()->setText(c.title);
        made->descriptionField()->controller()->setText(c.description);
        EXPECT_EQ(made->isValidTitle(), c.title_valid);
        EXPECT_EQ(made->isValidDescription(), c.description_valid);
        // Without a city the step stays closed whatever the texts.
        EXPECT_FALSE(made->isValid());
    }
    made->titleField()->controller()->setText(QStringLiteral("Кресло"));
    made->descriptionField()->controller()->setText(QStringLiteral("Кресло офисное, почти новое"));
    // Choosing a city does two things: it opens the step and writes the city's name into the text
    // field.
    made->setBillboardCity(City{7, QStringLiteral("69"), QStringLiteral("Тверь")});
    EXPECT_TRUE(made->isValid());
    EXPECT_EQ(made->cityController().text(), QStringLiteral("Тверь"));
    // A city without a name empties the field.
    made->setBillboardCity(City{8, std::nullopt, std::nullopt});
    EXPECT_EQ(made->cityController().text(), QString());
}

TEST_F(BillboardsStand, PickedPhotosAreLetInByCountSizeAndFormatTheNewestFirst) {
    // The expected entries have the form in which the fixture collects failures: title, bar,
    // message.
    const QString limit = QStringLiteral("Превышен лимит при выборе фото|В одном объявлении нельзя отправить более 10 фото.");
    const QString format = QStringLiteral("Не удалось добавить некоторые фотографии|Пожалуйста, выберите фотографии в доступном "
                                          "для загрузки формате: PNG, JPG, JPEG. Размер одной фотографии – не более 5 Мб");
    // A few rounds of the event loop deliver notices that are still queued. waitUntil would not
    // do, since it needs something to wait for and some checks here are that no notice comes.
    auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    {
        const auto made = creation();
        // Exactly the limit is allowed, and the file one byte larger further down is not. The
        // capitals in "JPG" show that the extension is compared without regard to case.
        const PickedFile exact = fileOf(QStringLiteral("exact.png"), BillboardCreateState::kMaxPhotoBytes);
        const PickedFile capitals = fileOf(QStringLiteral("capitals.JPG"), 100);
        runSync(made->addPhotos({exact, capitals}));
        settle();
        // Of one pick the last first: each goes to the front.
        EXPECT_EQ(made->attachFiles(), (QList<PickedFile>{capitals, exact}));
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        const PickedFile over = fileOf(QStringLiteral("over.png"), BillboardCreateState::kMaxPhotoBytes + 1);
        const PickedFile gif = fileOf(QStringLiteral("moving.gif"), 100);
        const PickedFile bare = fileOf(QStringLiteral("noextension"), 100);
        const PickedFile jpeg = fileOf(QStringLiteral("late.jpeg"), 100);
        // Three of the four are refused, for size, format and a missing extension, yet one notice
        // covers them all. The good photo in last place still joins, so a refusal does not end the
        // pick.
        runSync(made->addPhotos({over, gif, bare, jpeg}));
        settle();
        EXPECT_EQ(made->attachFiles(), (QList<PickedFile>{jpeg, capitals, exact}));
        EXPECT_EQ(failures, QStringList{format});
        // The cover leaves with its photo.
        made->setCoverPhoto(capitals);
        // The cover moves to the front and the others keep their order: jpeg, capitals, exact
        // becomes capitals, jpeg, exact.
        EXPECT_EQ(made->coverFirstAttachFiles(), (QList<PickedFile>{capitals, jpeg, exact}));
        made->setStep(BillboardCreateSteps::coverPhotoStep);
        EXPECT_TRUE(made->isValid());
        // Deleting the photo that is the cover also clears the cover, which closes the cover step
        // again although two photos are left.
        made->deletePhoto(capitals);
        EXPECT_FALSE(made->coverPhoto());
        EXPECT_FALSE(made->isValid());
    }
    failures.clear();
    {
        const auto made = creation();
        QList<PickedFile> nine;
        for (int i = 0; i < 9; ++i)
            nine << fileOf(QStringLiteral("held%1.png").arg(i), 10);
        // Nine photos leave one free place for the next pick.
        runSync(made->addPhotos(nine));
        const QList<PickedFile> three{fileOf(QStringLiteral("a.gif"), 10), fileOf(QStringLiteral("b.png"), 10),
                                      fileOf(QStringLiteral("c.png"), 10)};
        // The refused GIF must not use up the free place. If the pick were cut to one file before
        // the formats are checked, a.gif would be the one kept and the count would stay at nine.
        runSync(made->addPhotos(three));
        settle();
        // The limit said once; the first acceptable of the three joins, the rest are let go.
        ASSERT_EQ(made->attachFiles().size(), 10);
        EXPECT_EQ(made->attachFiles().first(), three[1]);
        // The order is part of the check: first the limit, then the format.
        EXPECT_EQ(failures, (QStringList{limit, format}));
    }
}

// One creation state is used for several attempts in a row, so each phase starts from the entries
// that the one before left.
TEST_F(BillboardsStand, ACreationGoesToModerationAndAFailureKeepsEveryEntry) {
    const auto made = creation();
    // An empty optional stands for "no ad made", here as well as after a refusal by the server.
    EXPECT_EQ(runSync(made->createBillboard()), std::nullopt); // no category, no city: nothing sent
    EXPECT_TRUE(stand.requests(kBase + QStringLiteral("/billboard/add")).empty());
    made->setBillboardCategory(BillboardCategory{2, 1, QStringLiteral("Мебель"), std::nullopt});
    made->setBillboardCity(City{1, {}, QStringLiteral("Москва")});
    made->titleField()->controller()->setText(QStringLiteral("Кресло офисное"));
    made->descriptionField()->controller()->setText(QStringLiteral("Почти новое, забирать в офисе"));
    // Takes the typed texts over into the ad, so it comes after both fields are filled.
    made->setTitleAndDescription();
    made->setOfferType(OfferType::give);
    const PickedFile first = fileOf(QStringLiteral("first.png"), 64);
    const PickedFile second = fileOf(QStringLiteral("second.png"), 64);
    runSync(made->addPhotos({first, second}));
    made->setCoverPhoto(first);

    testsupport::StandScript refused;
    refused.method = "POST";
    refused.path = kBase + QStringLiteral("/billboard/add");
    refused.status = 500;
    refused.json = R"({"success": false, "errors": [{"code": "500", "message": "Сервис недоступен"}]})";
    // Only the next attempt is refused. The one after it reaches the stand's real handling with
    // the same entries, which is how the test shows that nothing was lost.
    stand.script(refused);
    EXPECT_EQ(runSync(made->createBillboard()), std::nullopt);
    // The failure is posted through the event bus and may arrive after createBillboard() has
    // returned.
    waitUntil([this] { return !failures.isEmpty(); });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Не удалось создать объявление|"))) << failures[0].toStdString();
    EXPECT_FALSE(made->isLoading());
    EXPECT_EQ(made->attachFiles().size(), 2);
    EXPECT_EQ(made->coverPhoto(), first);
    EXPECT_EQ(made->billboard().title(), QStringLiteral("Кресло офисное"));

    failures.clear();
    const std::optional<std::int64_t> id = runSync(made->createBillboard());
    ASSERT_TRUE(id);
    const auto added = stand.requests(kBase + QStringLiteral("/billboard/add"));
    // The refused request and the successful one. The body is read from the latter.
    ASSERT_EQ(added.size(), 2u);
    const bj::object body = bj::parse(added.back().body.toStdString()).as_object();
    EXPECT_EQ(body.at("status"), "MODERATION");
    EXPECT_EQ(body.at("title"), "Кресло офисное");
    EXPECT_EQ(body.at("offerType"), "GIVE");
    // The other photo, then the cover: two uploads.
    const auto uploads = bj::parse(stand.control("GET", "/_stand/file-storage/uploads").toStdString()).as_array();
    EXPECT_EQ(uploads.size(), 2u);
    // The own ads start over and list the new one while it waits for moderation.
    waitUntil([this, id] {
        for (const BillboardPtr& ad : own->billboards())
            if (ad->id() == id)
                return true;
        return false;
    });
    bool listed = false;
    // Both the id and the status have to match, as the list must show the new ad as one still
    // waiting.
    for (const BillboardPtr& ad : own->billboards())
        listed = listed || (ad->id() == id && ad->status() == BillBoardStatus::moderation);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();

    // A picked photo deleted before the sending: the ad is made all the same, with one notice.
    const PickedFile gone = fileOf(QStringLiteral("gone.png"), 64);
    runSync(made->addPhotos({gone}));
    // The cover and the two earlier photos are taken away, so that the vanished file is the only
    // one to send and the single notice can only come from it.
    made->setCoverPhoto(std::nullopt);
    made->deletePhoto(first);
    made->deletePhoto(second);
    ASSERT_EQ(made->attachFiles(), QList<PickedFile>{gone});
    // A picked file is held by its path and read when it is sent, so removing it now makes the
    // upload fail.
    ASSERT_TRUE(QFile::remove(gone.path));
    // The category and the city chosen for the first ad are still in place; without them this call
    // would return nothing, as at the start of the test.
    const std::optional<std::int64_t> another = runSync(made->createBillboard());
    ASSERT_TRUE(another);
    EXPECT_NE(*another, *id);
    waitUntil([this] { return !failures.isEmpty(); });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Упс, что-то пошло не так|"))) << failures[0].toStdString();
}

TEST_F(BillboardsStand, ModerationPublishesAfterItsWaitAndAnUpdateGoesBackToIt) {
    const QList<BillboardFilter> active{BillboardFilter::byStatus()};
    const QList<BillboardFilter> piano{BillboardFilter::bySearch(QStringLiteral("пианино")), BillboardFilter::byStatus()};
    EXPECT_EQ(runSync(repository->fetchBillboardsByFilters(piano, 0)).total, 0);
    // With a wait of zero the waiting ads are published, and the same search for the piano now
    // finds one. Before that it found none, though the ad existed.
    stand.control("PUT", "/_stand/billboards/moderation", R"({"seconds": 0})");
    EXPECT_EQ(runSync(repository->fetchBillboardsByFilters(piano, 0)).total, 1);
    // Ivan's own ad, changed, waits for moderation again and leaves the others' board.
    stand.control("PUT", "/_stand/billboards/moderation", R"({"seconds": 120})");
    runSync(own->initialize());
    const BillboardPtr mine = own->billboards().first();
    mine->setTitle(mine->title() + QStringLiteral(" (новое фото)"));
    const auto updated = runSync(repository->updateBillboard({}, mine, std::nullopt, {}));
    ASSERT_TRUE(updated.isSuccess()) << updated.errorMessage().toStdString();
    EXPECT_EQ((*updated.data)->status(), BillBoardStatus::moderation);
    // 54 live, the three moderated ones published, the changed one held back again.
    const auto listed = runSync(repository->fetchBillboardsByFilters(active, 0));
    // 54 + 3 - 1 = 56. The three ads published during the zero wait stay published when the wait
    // is raised again.
    EXPECT_EQ(listed.total, 56);
}

TEST_F(BillboardsStand, BadRepliesEndInTheFailureTextAndAHugeOneReadsWhole) {
    testsupport::StandScript bad;
    bad.method = "POST";
    bad.path = kSearch;
    // billboardFiles is an object where a list belongs. One such ad makes the reply as a whole
    // unreadable: the board shows its failure text, holds no ads and is no longer loading.
    bad.json = R"({"success": true, "total": 1, "data": [{"id": 1, "billboardFiles": {"id": 2}}]})";
    stand.script(bad);
    runSync(board->fetchBillboards());
    EXPECT_EQ(board->error(), QStringLiteral("Не удалось загрузить объявления")) << board->error().toStdString();
    EXPECT_TRUE(board->billboards().isEmpty());
    EXPECT_FALSE(board->isLoading());

    bj::array many;
    // A thousand times the usual page of ten in one reply. The list takes each ad it is sent and
    // does not cut the reply to the size it asked for.
    for (int i = 0; i < 10000; ++i)
        many.push_back(bj::object{{"id", i + 1}, {"title", "<b>" + std::string(50, 'x') + "</b>"}, {"status", "ACTIVE"},
                                  {"city", bj::object{{"id", 3}}}});
    testsupport::StandScript huge = bad;
    huge.json = bj::serialize(bj::object{{"success", true}, {"total", 10000}, {"data", many}});
    stand.script(huge);
    // Also shows that the board recovers: a refresh after the unreadable reply loads normally.
    runSync(board->refresh());
    waitUntil([this] { return !board->isLoading() && board->totalCount(); });
    EXPECT_EQ(board->billboards().size(), 10000);
    // 10000 held of a total of 10000, so there is nothing more to ask for.
    EXPECT_FALSE(board->canLoadMore());
}

TEST_F(BillboardsStand, LeavingThePageKeepsTheListsForTheNextVisitAndLogoutForgetsTheCities) {
    initializeBoard();
    // Joins the three favourite cities that the stand supplies, which makes the four expected
    // after leaving the page.
    board->addFavoriteCity(City{37, std::nullopt, QStringLiteral("Тверь")});
    runSync(board->applyFiltersAction({BillboardFilter::byType(OfferType::give)}));
    // Clears what belongs to one visit, that is the ads, the filters and the chosen category, and
    // keeps the categories and favourite cities so that they need not be loaded again.
    board->dispose();
    EXPECT_TRUE(board->billboards().isEmpty());
    EXPECT_TRUE(board->billboardFilters().isEmpty());
    EXPECT_EQ(board->selectedCategory(), BillboardsState::baseBillboardCategoryAll());
    EXPECT_EQ(board->availableCategory().size(), 12);
    EXPECT_EQ(board->favoriteCities().size(), 4);
    // The favourites belong to the user and not to the page, so they go only here.
    board->forgetUser();
    EXPECT_TRUE(board->favoriteCities().isEmpty());
}

} // namespace
} // namespace zanth::billboards

namespace zanth::billboards {
namespace {

// Photos made with the same id compare equal. A test can therefore name a stored photo by building
// it again, as in deletePhoto(storedPhoto(5)), without keeping the first object.
StorageFile storedPhoto(std::int64_t id) {
    StorageFile file;
    file.id = id;
    file.filename = QStringLiteral("stored%1.png").arg(id);
    file.objType = QStringLiteral("billboard");
    return file;
}

// An ad made in memory and not known to the stand, with valid texts, category and city, so that
// the photos and the cover alone decide whether an edit is valid. The photos get the ids 1 to
// count; coverId is not checked against them, which lets a test hand in one that no photo has.
BillboardPtr adWithStoredPhotos(int count, std::optional<std::int64_t> coverId) {
    auto ad = std::make_shared<Billboard>(9001, OfferType::give);
    ad->setTitle(QStringLiteral("Кресло офисное"));
    ad->setDescription(QStringLiteral("Почти новое, забирать в офисе"));
    ad->setCategory(BillboardCategory{2, 1, QStringLiteral("Мебель"), std::nullopt});
    ad->setCity(City{1, {}, QStringLiteral("Москва")});
    QList<StorageFile> files;
    for (int i = 1; i <= count; ++i)
        files << storedPhoto(i);
    ad->setBillboardFiles(files);
    ad->setCoverId(coverId);
    return ad;
}

// Follows one edit from eight stored photos down to none. A cover may be a stored or a newly
// picked photo, and the edit is valid when there is one, or when there are no photos at all.
TEST_F(BillboardsStand, AnEditLetsPhotosInBesideTheStoredOnesAndWantsACoverWhileAnyIsLeft) {
    const QString limit = QStringLiteral("Превышен лимит при выборе фото|В одном объявлении нельзя отправить более 10 фото.");
    const BillboardPtr ad = adWithStoredPhotos(8, 3);
    const auto edit = editing(ad);
    ASSERT_TRUE(edit->coverPhoto());
    EXPECT_EQ(*edit->coverPhoto(), BillboardCover(storedPhoto(3)));
    EXPECT_TRUE(edit->isValid());

    // The limit of ten counts stored and picked photos together: 8 + 3 = 11, so two of the three
    // fit and the third is dropped with a notice.
    const QList<PickedFile> three{fileOf(QStringLiteral("a.png"), 10), fileOf(QStringLiteral("b.jpg"), 10),
                                  fileOf(QStringLiteral("c.png"), 10)};
    runSync(edit->addPhotos(three));
    waitUntil([this] { return !failures.isEmpty(); });
    EXPECT_EQ(failures, QStringList{limit});
    // The first two join, of one pick the last first.
    EXPECT_EQ(edit->attachedFiles(), (QList<PickedFile>{three[1], three[0]}));

    // Deleting a photo that is no cover leaves the cover, whatever its kind.
    edit->deletePhoto(three[0]);
    EXPECT_EQ(*edit->coverPhoto(), BillboardCover(storedPhoto(3)));
    // The stored cover goes: no saving until another photo is the cover.
    edit->deletePhoto(storedPhoto(3));
    EXPECT_FALSE(edit->coverPhoto());
    EXPECT_FALSE(edit->isValid());
    ASSERT_TRUE(edit->billboardFiles());
    // The picked photos are kept in a list of their own, so this is 8 - 1 = 7 whatever has been
    // attached.
    EXPECT_EQ(edit->billboardFiles()->size(), 7);
    EXPECT_FALSE(edit->billboardFiles()->contains(storedPhoto(3)));
    edit->setCoverPhoto(three[1]);
    EXPECT_TRUE(edit->isValid());
    // The cover is now a picked photo, so deleting a stored one must not touch it.
    edit->deletePhoto(storedPhoto(5));
    EXPECT_EQ(*edit->coverPhoto(), BillboardCover(three[1]));
    // With no photo left no cover is wanted.
    edit->deletePhoto(three[1]);
    // A copy of the list, since each deletePhoto() in the loop takes an entry out of the original.
    const QList<StorageFile> left = *edit->billboardFiles();
    for (const StorageFile& file : left)
        edit->deletePhoto(file);
    EXPECT_TRUE(edit->billboardFiles()->isEmpty());
    EXPECT_FALSE(edit->coverPhoto());
    EXPECT_TRUE(edit->isValid());
    // Photos 3 and 5 and the six from the loop. The picked photos deleted on the way are not
    // counted, as the storage never had them.
    EXPECT_EQ(edit->removedStorageFiles().size(), 8);

    // Nothing of that reached the ad that was handed in.
    EXPECT_EQ(ad->billboardFiles()->size(), 8);
    EXPECT_EQ(ad->coverId(), 3);

    // A cover id that none of the files carries starts without a cover.
    EXPECT_FALSE(editing(adWithStoredPhotos(2, 77))->coverPhoto());
    // No ad: nothing to edit, and a save sends nothing.
    const auto none = editing(nullptr);
    EXPECT_FALSE(none->titleField());
    // The result has three values: true for a saved ad, false for one that was not, and empty when
    // another save is still running.
    EXPECT_EQ(runSync(none->updateBillboard()), false);
}

// The edit works on a copy of the ad. The test changes each kind of entry and then looks at the ad
// it handed in, which must stay as it was.
TEST_F(BillboardsStand, AnEditsChoicesStayOnItsCopyAndItsTextsFollowTheLengthRules) {
    const BillboardPtr ad = adWithStoredPhotos(0, std::nullopt);
    const auto edit = editing(ad);
    EXPECT_EQ(edit->cityController().text(), QStringLiteral("Москва"));
    edit->setBillboardCategory(BillboardCategory{5, 1, QStringLiteral("Книги"), std::nullopt});
    edit->setBillboardOfferType(OfferType::accept);
    edit->setBillboardCity(City{7, QStringLiteral("69"), QStringLiteral("Тверь")});
    EXPECT_EQ(edit->cityController().text(), QStringLiteral("Тверь"));
    // A city without a name empties the field but does not make the edit invalid: the valid rows
    // below are checked with this city set.
    edit->setBillboardCity(City{8, std::nullopt, std::nullopt});
    EXPECT_EQ(edit->cityController().text(), QString());
    EXPECT_EQ(edit->billboard().offerType(), OfferType::accept);
    // The ad shown elsewhere keeps what the server has until a save reloads it.
    EXPECT_EQ(ad->category()->name, QStringLiteral("Мебель"));
    EXPECT_EQ(ad->offerType(), OfferType::give);
    EXPECT_EQ(ad->city()->cityName, QStringLiteral("Москва"));

    struct Case {
        const char* name;
        QString title;
        QString description;
        bool valid;
    };
    // isValid() gives one answer for both texts here, so each failing row has a fault in one of
    // them only. The ad has no photos, and so the missing cover plays no part.
    const Case cases[] = {
        {"the shortest", QString(5, 'a'), QString(10, 'b'), true},
        {"a title one short", QString(4, 'a'), QString(10, 'b'), false},
        {"the longest", QString(100, 'a'), QString(1000, 'b'), true},
        {"a text one over", QString(100, 'a'), QString(1001, 'b'), false},
        {"a blank title", QStringLiteral("     "), QString(10, 'b'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->titleField()->controller()->setText(c.title);
        edit->descriptionField()->controller()->setText(c.description);
        EXPECT_EQ(edit->isValid(), c.valid);
    }
    EXPECT_EQ(ad->title(), QStringLiteral("Кресло офисное"));
}

// Follows a save through its requests: the ad itself, the removal of the deleted photo, the upload
// of the new one and then the cover. After that come a failing upload and a refused save.
TEST_F(BillboardsStand, ASaveSendsTheAdDropsTheRemovedPhotosUploadsTheNewAndSetsTheCover) {
    const auto loaded = runSync(repository->fetchBillboardById(146));
    ASSERT_TRUE(loaded.isSuccess()) << loaded.errorMessage().toStdString();
    const BillboardPtr ad = *loaded.data;
    ASSERT_TRUE(ad->billboardFiles() && !ad->billboardFiles()->isEmpty());
    const StorageFile stored = ad->billboardFiles()->first();
    const auto edit = editing(ad);
    edit->titleField()->controller()->setText(QStringLiteral("Велосипед складной, синий"));
    edit->setBillboardOfferType(OfferType::accept);
    const PickedFile picked = fileOf(QStringLiteral("new.png"), 64);
    runSync(edit->addPhotos({picked}));
    edit->deletePhoto(stored);
    // A photo is attached but none is the cover any more, so the edit cannot be saved until the
    // next line chooses one.
    EXPECT_FALSE(edit->isValid());
    edit->setCoverPhoto(picked);
    ASSERT_TRUE(edit->isValid());

    // Started but not awaited, so that the second call finds a save under way. That call returns
    // an empty result and sends nothing, as the count of two PATCH requests confirms.
    auto first = edit->updateBillboard();
    // A second press while the first runs does nothing.
    EXPECT_EQ(runSync(edit->updateBillboard()), std::nullopt);
    EXPECT_EQ(runSync(std::move(first)), true);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    std::vector<bj::object> patches;
    for (const auto& r : stand.requests(kBase + QStringLiteral("/billboard")))
        if (r.method == "PATCH" && r.path == kBase + QStringLiteral("/billboard"))
            patches.push_back(bj::parse(r.body.toStdString()).as_object());
    // The first carries the ad, the second only its id and coverId.
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches[0].at("id").as_int64(), 146);
    EXPECT_EQ(patches[0].at("title"), "Велосипед складной, синий");
    EXPECT_EQ(patches[0].at("offerType"), "ACCEPT");
    EXPECT_EQ(patches[0].at("status"), "ACTIVE");
    EXPECT_EQ(patches[1].size(), 2u);
    EXPECT_TRUE(patches[1].contains("coverId"));
    EXPECT_EQ(stand.requests(QStringLiteral("/storage/api/v1/deleteFile/") + QString::number(*stored.id)).size(), 1u);
    const auto uploads = bj::parse(stand.control("GET", "/_stand/file-storage/uploads").toStdString()).as_array();
    // The new file is both a photo and the cover, and is uploaded once for the two uses.
    EXPECT_EQ(uploads.size(), 1u);
    // The handed-in ad waits for the reload.
    EXPECT_EQ(ad->title(), QStringLiteral("Велосипед складной"));
    // The saved title shows up only in an ad fetched afresh; the one handed to the edit still has
    // the old one.
    const auto reloaded = runSync(repository->fetchBillboardById(146));
    ASSERT_TRUE(reloaded.isSuccess());
    EXPECT_EQ((*reloaded.data)->title(), QStringLiteral("Велосипед складной, синий"));
    EXPECT_EQ((*reloaded.data)->offerType(), OfferType::accept);

    // A photo whose upload fails: the ad is saved all the same, with one notice.
    const auto again = editing(*reloaded.data);
    const PickedFile failing = fileOf(QStringLiteral("failing.png"), 64);
    runSync(again->addPhotos({failing}));
    // Makes the stand reject the upload by its file name. The file itself is fine, unlike the
    // vanished one in the creation test.
    stand.control("PUT", "/_stand/file-storage/fail-next", R"({"filename":"failing.png"})");
    EXPECT_EQ(runSync(again->updateBillboard()), true);
    waitUntil([this] { return !failures.isEmpty(); });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Упс, что-то пошло не так|"))) << failures[0].toStdString();

    // A refused save keeps every entry for the next try.
    failures.clear();
    testsupport::StandScript refused;
    refused.method = "PATCH";
    refused.path = kBase + QStringLiteral("/billboard");
    refused.status = 500;
    refused.json = R"({"success": false, "errors": [{"code": "500", "message": "Сервис недоступен"}]})";
    stand.script(refused);
    again->titleField()->controller()->setText(QStringLiteral("Велосипед для электрички"));
    EXPECT_EQ(runSync(again->updateBillboard()), false);
    waitUntil([this] { return !failures.isEmpty(); });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Не удалось обновить объявление|"))) << failures[0].toStdString();
    EXPECT_FALSE(again->isLoading());
    // The photo whose upload failed in the save before is still attached, as is the newly typed
    // title, so the next try can send both.
    EXPECT_EQ(again->attachedFiles(), QList<PickedFile>{failing});
    EXPECT_EQ(again->titleField()->text(), QStringLiteral("Велосипед для электрички"));
}

// Needs no stand. The arguments of the edit page travel in a QVariant, and the reader has to cope
// with whatever it holds: without a usable ad both parts come back empty.
TEST(BillboardEditRoute, OnlyAMapWithAnAdIsAnAdAndItsCallbackIsOptional) {
    const BillboardPtr ad = std::make_shared<Billboard>(5);
    const BillboardEditedCallback callback = []() -> QCoro::Task<void> { co_return; };
    struct Case {
        const char* name;
        QVariant extra;
        bool hasAd;
        bool hasCallback;
    };
    // The callback counts only beside an ad, so a map holding the callback alone gives neither.
    // The other way round an unusable callback is dropped and the ad is kept, as the row with the
    // text "reload" shows.
    const Case cases[] = {
        {"none", QVariant(), false, false},
        {"the ad alone, not in a map", QVariant::fromValue(ad), false, false},
        {"a map without the ad", QVariantMap{{QStringLiteral("callback"), QVariant::fromValue(callback)}}, false, false},
        {"the ad's key holding a number", QVariantMap{{QStringLiteral("billboard"), 5}}, false, false},
        {"a hash, not a map", QVariant(QVariantHash{{QStringLiteral("billboard"), QVariant::fromValue(ad)}}), false, false},
        {"the ad without a callback", billboardEditExtra(ad, {}), true, false},
        {"a callback of another kind", QVariantMap{{QStringLiteral("billboard"), QVariant::fromValue(ad)},
                                                   {QStringLiteral("callback"), QStringLiteral("reload")}}, true, false},
        {"both", billboardEditExtra(ad, callback), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BillboardEditArguments arguments = billboardEditArguments(c.extra);
        EXPECT_EQ(arguments.billboard != nullptr, c.hasAd);
        EXPECT_EQ(bool(arguments.callback), c.hasCallback);
    }
}

} // namespace
} // namespace zanth::billboards
