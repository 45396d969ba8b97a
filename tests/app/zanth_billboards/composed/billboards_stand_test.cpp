#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/manual_timers.h"
#include "zanth_billboards/services/billboards_repository.h"
#include "zanth_billboards/stores/billboard_state.h"
#include "zanth_billboards/stores/billboards_my_state.h"
#include "zanth_billboards/stores/billboards_state.h"
#include "zanth_common/services/repositories/common_data_repository.h"
#include "zanth_common/services/repositories/storage_repository.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <boost/json.hpp>

namespace zanth::billboards {
namespace {

using testing_support::runSync;
namespace bj = boost::json;

const QString kBase = QStringLiteral("/lumo-billboard/api/v1");
const QString kSearch = kBase + QStringLiteral("/billboard/search");
const char kActive[] = R"({"key":"status","operator":"EQUAL","fieldType":"ENUM_STATUS","value":"ACTIVE"})";

class BillboardsStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        if (HasFatalFailure())
            return;
        storage = std::make_unique<StorageRepository>(api(), *settings);
        common = std::make_unique<CommonDataRepository>(api(), userErrors());
        repository = std::make_unique<BillboardsRepository>(api(), userErrors(), *storage);
        board = std::make_unique<BillboardsState>(BillboardsState::Collaborators{
            [this] { return repository.get(); }, [this] { return common.get(); }});
        own = std::make_unique<BillboardsMyState>(BillboardsMyState::Collaborators{
            [this] { return repository.get(); }, [this] { return upn; }});
    }
    void TearDown() override {
        board.reset();
        own.reset();
        repository.reset();
        common.reset();
        storage.reset();
        SignedInStand::TearDown();
    }
    void waitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The filters of each search, as sent.
    std::vector<std::string> sentFilters() {
        std::vector<std::string> out;
        for (const auto& r : stand.requests(kSearch))
            out.push_back(bj::serialize(bj::parse(r.body.toStdString()).at("filters")));
        return out;
    }
    std::vector<std::int64_t> sentPages() {
        std::vector<std::int64_t> out;
        for (const auto& r : stand.requests(kSearch))
            out.push_back(bj::parse(r.body.toStdString()).at("page").as_int64());
        return out;
    }
    BillboardPtr adOf(const QString& author, bool mine) {
        const QList<BillboardPtr> list = board->billboards();
        for (const BillboardPtr& ad : list)
            if (ad->author() && (ad->author()->upn == author) == mine)
                return ad;
        return nullptr;
    }
    void initializeBoard() {
        runSync(board->initialize());
        waitUntil([this] { return !board->isLoading() && board->totalCount(); });
    }

    QString upn = QStringLiteral("ivan.petrov@go.lumo.test");
    std::unique_ptr<StorageRepository> storage;
    std::unique_ptr<CommonDataRepository> common;
    std::unique_ptr<BillboardsRepository> repository;
    std::unique_ptr<BillboardsState> board;
    std::unique_ptr<BillboardsMyState> own;
};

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
    board->searchController().setText(QStringLiteral(" Диван "));
    const BillboardCategory c3{3, 1, QStringLiteral("Книги"), std::nullopt};
    const BillboardCategory c5{5, 1, QStringLiteral("Детские товары"), std::nullopt};
    runSync(board->applyFiltersAction({BillboardFilter::byCategory(c3), BillboardFilter::byCategory(c5),
                                       BillboardFilter::byCity(City{7, std::nullopt, QStringLiteral("Брянск")}),
                                       BillboardFilter::byType(OfferType::give)}));
    BillboardFilter unreadable = BillboardFilter::byCategory(c3);
    unreadable.value = QStringLiteral("x");
    runSync(board->applyFiltersAction({unreadable}));
    runSync(board->removeFilter(unreadable));

    const auto filters = sentFilters();
    ASSERT_EQ(filters.size(), 5u);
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

TEST_F(BillboardsStand, TheStandFindsByEachConditionAndKeepsOthersUnpublishedAdsAway) {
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
        ASSERT_FALSE(found.items->isEmpty());
        for (const BillboardPtr& ad : *found.items)
            EXPECT_TRUE(c.holds(*ad)) << ad->title().toStdString();
    }
    // "%" and "_" are plain characters, not patterns.
    EXPECT_EQ(runSync(repository->fetchBillboardsByFilters({BillboardFilter::bySearch(QStringLiteral("%"))}, 0)).total, 0);
    EXPECT_EQ(runSync(repository->fetchBillboardsByFilters({BillboardFilter::bySearch(QStringLiteral("_"))}, 0)).total, 0);

    // Ivan's own listing: his live and moderated ads, never his rejected one.
    runSync(own->initialize());
    EXPECT_EQ(own->totalCount(), 11);
    EXPECT_EQ(sentFilters().back(),
              R"([{"key":"status","operator":"IN","fieldType":"ENUM_STATUS","values":["ACTIVE","MODERATION"]},)"
              R"({"key":"author","operator":"EQUAL","fieldType":"STRING","value":"ivan.petrov@go.lumo.test"}])");
    runSync(own->fetchBillboardsByUser());
    EXPECT_EQ(own->billboards().size(), 11);
    EXPECT_FALSE(own->canLoadMore());
    runSync(own->fetchBillboardsByUser());
    EXPECT_EQ(sentPages(), (std::vector<std::int64_t>{0, 0, 0, 0, 0, 0, 1}));


    // Moderated ads of others never reach Ivan, whatever he asks for.
    const auto moderated =
        runSync(repository->fetchBillboardsByFilters({BillboardFilter::byListStatus({QStringLiteral("MODERATION")})}, 0));
    ASSERT_TRUE(moderated.isSuccess());
    EXPECT_EQ(moderated.total, 2);
    for (const BillboardPtr& ad : *moderated.items)
        EXPECT_EQ(ad->author()->upn, upn);
    upn = QString();
    runSync(own->initialize());
    EXPECT_EQ(own->totalCount(), 0);
    EXPECT_NE(sentFilters().back().find(R"("value":"")"), std::string::npos);
}

TEST_F(BillboardsStand, PagingAsksByTheCountHeldAndStopsAtTheTotalOrAnEmptyPage) {
    initializeBoard();
    // Ten held: the next page is 1; then a reply of fifteen makes 25, so the next is page 2.
    testsupport::StandScript fifteen;
    fifteen.method = "POST";
    fifteen.path = kSearch;
    {
        bj::array data;
        for (int i = 0; i < 15; ++i)
            data.push_back(bj::object{{"id", 900 + i}, {"title", "Объявление"}, {"status", "ACTIVE"}});
        fifteen.json = bj::serialize(bj::object{{"success", true}, {"data", data}, {"total", 60}});
    }
    stand.script(fifteen);
    runSync(board->fetchBillboards());
    EXPECT_EQ(board->billboards().size(), 25);
    testsupport::StandScript emptyPage = fifteen;
    emptyPage.json = R"({"success": true, "data": [], "total": 60})";
    stand.script(emptyPage);
    runSync(board->fetchBillboards());
    // A page that brought nothing ends the paging: no request loop at the last cell.
    EXPECT_FALSE(board->canLoadMore());
    runSync(board->fetchBillboards());
    EXPECT_EQ(sentPages(), (std::vector<std::int64_t>{0, 1, 2}));
    // A refresh starts over.
    runSync(board->refresh());
    waitUntil([this] { return !board->isLoading(); });
    EXPECT_EQ(sentPages().back(), 0);
    EXPECT_TRUE(board->canLoadMore());
}

TEST_F(BillboardsStand, ANewQueryDropsTheRunningReplyAndAChipTapWhileLoadingDoesNothing) {
    stand.control("PUT", "/_stand/billboards/delay", R"({"ms": 400})");
    auto first = board->fetchBillboards();
    ASSERT_TRUE(board->isLoading());
    runSync(board->changeCategory(BillboardCategory{4, 1, QStringLiteral("Одежда и обувь"), std::nullopt}));
    EXPECT_EQ(board->selectedCategory(), BillboardsState::baseBillboardCategoryAll());
    board->searchController().setText(QStringLiteral("велосипед"));
    auto searching = board->search();
    runSync(std::move(first));
    runSync(std::move(searching));
    const auto filters = sentFilters();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_NE(filters[1].find("велосипед"), std::string::npos);
    // Only the search's ads are held, once.
    ASSERT_FALSE(board->billboards().isEmpty());
    for (const BillboardPtr& ad : board->billboards())
        EXPECT_TRUE(ad->title().contains(QStringLiteral("елосипед"), Qt::CaseInsensitive)) << ad->title().toStdString();
    EXPECT_EQ(board->billboards().size(), board->totalCount());
}

TEST_F(BillboardsStand, TheSearchFieldSearchesASecondAfterTheLastKeyFromThreeCharacters) {
    testing_support::ManualTimers timers;
    initializeBoard();
    const auto before = stand.requests(kSearch).size();
    board->searchController().setText(QStringLiteral("ди"));
    timers.advance(std::chrono::seconds(2));
    EXPECT_EQ(stand.requests(kSearch).size(), before);
    board->searchController().setText(QStringLiteral("ди"
                                                     "в"));
    timers.advance(std::chrono::milliseconds(900));
    EXPECT_EQ(stand.requests(kSearch).size(), before);
    timers.advance(std::chrono::milliseconds(100));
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
    BillboardState page(*mine->id(), {[this] { return repository.get(); }, [this] { return board.get(); },
                                      [this] { return own.get(); }});
    runSync(page.initialize(mine));
    const qint64 ownTotal = *own->totalCount();
    EXPECT_TRUE(runSync(page.removeBillboard()));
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
    runSync(other.initialize(theirs));
    EXPECT_FALSE(runSync(other.removeBillboard()));
    EXPECT_TRUE(other.error().startsWith(QStringLiteral("Не удалось удалить объявление"))) << other.error().toStdString();
    EXPECT_TRUE(adOf(upn, false));
}

TEST_F(BillboardsStand, AnAdLoadsByIdAndAMissingOneLeavesThePageEmpty) {
    const auto listed = runSync(repository->fetchBillboardsByFilters({BillboardFilter::byStatus()}, 0));
    ASSERT_TRUE(listed.isSuccess());
    const BillboardPtr first = listed.items->first();
    BillboardState page(*first->id(), {[this] { return repository.get(); }, {}, {}});
    runSync(page.initialize(nullptr));
    ASSERT_TRUE(page.billboard());
    EXPECT_EQ(bj::serialize(page.billboard()->toJson()), bj::serialize(first->toJson()));
    BillboardState missing(-1, {[this] { return repository.get(); }, {}, {}});
    runSync(missing.initialize(nullptr));
    EXPECT_FALSE(missing.billboard());
    EXPECT_FALSE(missing.isLoading());
    EXPECT_EQ(stand.requests(kBase + QStringLiteral("/billboard/-1")).size(), 1u);
}

TEST_F(BillboardsStand, CreatingAndUpdatingSendPhotosOnceAndReportPartialFailures) {
    const QString photo = dir.filePath("cover.png");
    {
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));
    }
    const PickedFile cover = PickedFile::fromPath(photo);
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
    for (const auto& r : stand.requests(kBase + QStringLiteral("/billboard")))
        if (r.method == "PATCH")
            patches.push_back(r);
    ASSERT_EQ(patches.size(), 1u);
    const bj::object coverBody = bj::parse(patches[0].body.toStdString()).as_object();
    EXPECT_EQ(coverBody.size(), 2u);
    EXPECT_EQ(coverBody.at("id").as_int64(), id);
    EXPECT_TRUE(coverBody.contains("coverId"));

    // An update without cover asks the cover off; an upload that fails still leaves a success.
    const BillboardPtr ad = *created.data;
    ad->setTitle(QStringLiteral("Кресло офисное"));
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
    stand.script(flagged);
    const auto refused = runSync(repository->updateBillboard({cover}, ad, std::nullopt, {}));
    ASSERT_TRUE(refused.isSuccess()) << refused.errorMessage().toStdString();
    ASSERT_EQ(refused.errors.size(), 1);
    EXPECT_EQ(refused.errors[0].message.toStdString(),
              "Нами был обнаружен и отклонён вредоносный файл. Загружайте только безопасные файлы");
}

TEST_F(BillboardsStand, ModerationPublishesAfterItsWaitAndAnUpdateGoesBackToIt) {
    const QList<BillboardFilter> active{BillboardFilter::byStatus()};
    const QList<BillboardFilter> piano{BillboardFilter::bySearch(QStringLiteral("пианино")), BillboardFilter::byStatus()};
    EXPECT_EQ(runSync(repository->fetchBillboardsByFilters(piano, 0)).total, 0);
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
    EXPECT_EQ(listed.total, 56);
}

TEST_F(BillboardsStand, BadRepliesEndInTheFailureTextAndAHugeOneReadsWhole) {
    testsupport::StandScript bad;
    bad.method = "POST";
    bad.path = kSearch;
    bad.json = R"({"success": true, "total": 1, "data": [{"id": 1, "billboardFiles": {"id": 2}}]})";
    stand.script(bad);
    runSync(board->fetchBillboards());
    EXPECT_TRUE(board->error().startsWith(QStringLiteral("Не удалось загрузить объявления\n"))) << board->error().toStdString();
    EXPECT_TRUE(board->billboards().isEmpty());
    EXPECT_FALSE(board->isLoading());

    bj::array many;
    for (int i = 0; i < 10000; ++i)
        many.push_back(bj::object{{"id", i + 1}, {"title", "<b>" + std::string(50, 'x') + "</b>"}, {"status", "ACTIVE"},
                                  {"city", bj::object{{"id", 3}}}});
    testsupport::StandScript huge = bad;
    huge.json = bj::serialize(bj::object{{"success", true}, {"total", 10000}, {"data", many}});
    stand.script(huge);
    runSync(board->refresh());
    waitUntil([this] { return !board->isLoading() && board->totalCount(); });
    EXPECT_EQ(board->billboards().size(), 10000);
    EXPECT_FALSE(board->canLoadMore());
}

TEST_F(BillboardsStand, LeavingThePageKeepsTheListsForTheNextVisitAndLogoutForgetsTheCities) {
    initializeBoard();
    board->addFavoriteCity(City{37, std::nullopt, QStringLiteral("Тверь")});
    runSync(board->applyFiltersAction({BillboardFilter::byType(OfferType::give)}));
    board->dispose();
    EXPECT_TRUE(board->billboards().isEmpty());
    EXPECT_TRUE(board->billboardFilters().isEmpty());
    EXPECT_EQ(board->selectedCategory(), BillboardsState::baseBillboardCategoryAll());
    EXPECT_EQ(board->availableCategory().size(), 12);
    EXPECT_EQ(board->favoriteCities().size(), 4);
    board->forgetUser();
    EXPECT_TRUE(board->favoriteCities().isEmpty());
}

} // namespace
} // namespace zanth::billboards
