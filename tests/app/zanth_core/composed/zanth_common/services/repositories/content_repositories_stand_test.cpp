// The content and user-actions repositories against the local test back end.

#include "app/stand_http_stack.h"
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/json_compare.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/logs_state.h"

#include <QTemporaryDir>
#include <QUrlQuery>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::jsonEquals;
using testsupport::RecordedRequest;
using testsupport::TestStand;

namespace {

// Both are used as prefixes: the stand returns the requests recorded below them, and the tests
// compare the full path afterwards.
const QString kCms = "/lumo-cms/api/v1/content";
const QString kEvents = "/lumo-history-comments-backend/api/v1/events";

// Signs in against the stand before each test and looks the repositories up in the registry
// whenever they are needed. The helpers load one item by id, take the single recorded request, and
// check that a model writes back what it read.
class ContentStand : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        auto& registry = zanth::ServiceRegistry::instance();
        const auto login =
            runSync(registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        ASSERT_TRUE(login.isSuccess()) << login.errorMessage().toStdString();
        // The sign-in's requests are dropped here, so the first onlyRequest of a test counts only
        // that test's own.
        stand.clearRequests();
    }
    void TearDown() override { ServiceRegistry::instance().reset(); }

    CmsFavoritesRepository& cms() { return ServiceRegistry::instance().get<CmsFavoritesRepository>(); }
    const UserErrors& userErrors() { return ServiceRegistry::instance().get<UserErrors>(); }
    // Takes the one request under the prefix and then clears the whole record, including requests
    // under other prefixes. Anything else a test wants to inspect has to be read before this call.
    // With nothing recorded it reports a failure and returns an empty request, so the caller's
    // checks fail without a crash.
    RecordedRequest onlyRequest(const QString& prefix) {
        const auto recorded = stand.requests(prefix);
        EXPECT_EQ(recorded.size(), 1u);
        stand.clearRequests();
        return recorded.empty() ? RecordedRequest{} : recorded.front();
    }

    // One item by id through a runner, as the feature repositories use it.
    template <typename T> std::optional<T> byId(std::int64_t id, CmsContentType type) {
        // A copy, which the lambda below captures by value again together with the id and type.
        // The task thus holds no reference to this function's locals.
        const NewCmsRepository repository = cms();
        // The runner gets its steps as functions: one reads the reply's JSON into a response, one
        // sends the request, and one turns the response into the result.
        auto task = loadListResult<T, CmsListResponse<T>>(
            userErrors(), "failed",
            [](const boost::json::value* json) { return CmsListResponse<T>::fromJson(json); },
            [repository, id, type]() { return repository.loadContentById(id, type); },
            [](const CmsListResponse<T>& r) { return ListLoadResult<T>::success(r.data); }, "by id");
        const auto result = runSync(std::move(task));
        EXPECT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
        // An unknown id gives a successful load with no items, and so nullopt. A failed load ends
        // here as well, but has already been reported by the check above.
        if (!result.items || result.items->isEmpty())
            return std::nullopt;
        return result.items->front();
    }

    // The item as the stand serves it, next to the model's own writing of it.
    template <typename T> void expectRoundTrip(std::int64_t id, CmsContentType type, const char* typeName) {
        // The checks below are shared by all the models, so the trace tells which kind failed.
        SCOPED_TRACE(typeName);
        const auto item = byId<T>(id, type);
        // A fatal check leaves only this helper, and the calling test goes on with its next kind.
        ASSERT_TRUE(item);
        // The request is taken before the raw search below sends a second one, which would break
        // the count of one.
        const RecordedRequest request = onlyRequest(kCms);
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, kCms + "/search");
        EXPECT_EQ(request.query, "mobile=true");
        EXPECT_TRUE(jsonEquals(
            QStringLiteral(R"({"contentInfo":{"id":%1,"type":"%2"},"pageInfo":{"page":0,"limit":1}})")
                .arg(id)
                .arg(typeName)
                .toStdString(),
            request.body));
        // The fixture is in the writer's form: reading and writing it loses and adds nothing.
        auto raw = cms().cmsPostUri(NewCmsRepository::contentByIdBody(id, type));
        // Sends the same search again to get the reply's untouched JSON, against which the model's
        // writing is compared.
        const HttpReply reply = runSync(std::move(raw));
        ASSERT_TRUE(reply.json);
        // A reference into the reply, which therefore has to stay alive until the comparison is
        // done. Here at throws when the key or the item is absent.
        const auto& served = reply.json->at("data").at(0);
        const std::string written = boost::json::serialize(item->toJson());
        EXPECT_TRUE(jsonEquals(boost::json::serialize(served), written));
        // Drops the raw search, so the next kind's round trip again finds only its own request.
        stand.clearRequests();
        // A second pass through reader and writer must give the same text, key order included. The
        // comparison with the served item above is made on JSON and the one below on the model's
        // fields.
        EXPECT_EQ(boost::json::serialize(T::fromJson(item->toJson()).toJson()), written);
        EXPECT_TRUE(T::fromJson(item->toJson()) == *item);
        // Set only when the fatal checks above have passed; otherwise it keeps the text of the
        // kind before.
        lastWritten = written;
    }

    TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::string lastWritten;
};

} // namespace

// The ids are those of items the stand holds, one for each kind. Events are read with the base
// activity model.
TEST_F(ContentStand, EveryKindLoadsByIdAndRoundTrips) {
    expectRoundTrip<CmsStory>(17, CmsContentType::stories, "stories");
    // The position is matched in exactly this spelling: the served item and the written one must
    // agree on it.
    EXPECT_NE(lastWritten.find(R"("contentPosition":"bottonLeft")"), std::string::npos);
    expectRoundTrip<CmsNews>(101, CmsContentType::news, "news");
    expectRoundTrip<BaseCmsActivity>(201, CmsContentType::events, "events");
    expectRoundTrip<CmsDiscount>(301, CmsContentType::discounts, "discounts");
    EXPECT_NE(lastWritten.find(R"("contentTakeDiscount":"Показать пропуск")"), std::string::npos);
    // No item has this id, and the load still counts as a success.
    EXPECT_FALSE(byId<CmsStory>(99, CmsContentType::stories));
}

// The rows are also steps of one story: they leave 101 liked, viewed and a favourite, and 102 no
// favourite. The list loaded afterwards depends on that, so rows cannot be dropped or moved
// freely.
TEST_F(ContentStand, LikesViewsAndFavouritesSendTheEventsAndTheSummaryFollows) {
    struct Case {
        // A function and not a finished task, so each request is created only when its row runs.
        std::function<QCoro::Task<LoadResult<bool>>()> call;
        const char* path;
        const char* body;
    };
    // Setting goes to /save and unsetting to /delete with the same kind of body. The id is sent as
    // text, the object type is news unless given, and a banner is sent as unknown.
    const Case cases[] = {
        {[this] { return cms().setLike(101); }, "/save",
         R"({"systemCode":"lumo-cms","objId":"101","objType":"news","type":"like_dislike","subtype":"like"})"},
        {[this] { return cms().setViewed(101); }, "/save",
         R"({"systemCode":"lumo-cms","objId":"101","objType":"news","type":"view","subtype":"view"})"},
        {[this] { return cms().setFavorite(101); }, "/save",
         R"({"systemCode":"lumo-cms","objId":"101","objType":"news","type":"favourites","subtype":"favourites"})"},
        {[this] { return cms().unsetFavorite(102); }, "/delete",
         R"({"systemCode":"lumo-cms","objId":"102","objType":"news","type":"favourites","subtype":"favourites"})"},
        {[this] { return cms().setViewed(5, CmsContentType::banner); }, "/save",
         R"({"systemCode":"lumo-cms","objId":"5","objType":"unknown","type":"view","subtype":"view"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto result = runSync(c.call());
        ASSERT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
        EXPECT_EQ(result.data, true);
        const RecordedRequest request = onlyRequest(kEvents);
        EXPECT_EQ(request.method, "PUT");
        EXPECT_EQ(request.path, kEvents + c.path);
        EXPECT_EQ(QString::fromUtf8(request.body), QString::fromUtf8(c.body)); // keys in order, nothing more
    }

    // This loads the user's favourite news, not all news. Only 101 is left, since the favourite of
    // 102 was taken away above.
    const auto favourites = runSync(cms().loadNews(0));
    ASSERT_TRUE(favourites.isSuccess()) << favourites.errorMessage().toStdString();
    ASSERT_EQ(favourites.items->size(), 1);
    const CmsNews& news = favourites.items->front();
    EXPECT_EQ(news.id, 101);
    EXPECT_TRUE(news.isPinned);
    EXPECT_TRUE(news.summary->isLiked() && news.summary->isViewed() && news.summary->isFavourite());
    // The 4 includes the like sent above; once it is taken back below, 3 remain.
    EXPECT_EQ(news.summary->likesCount(), 4);
    EXPECT_EQ(news.summary->viewsCount(), 11);

    auto unlike = cms().unsetLike(101);
    EXPECT_TRUE(runSync(std::move(unlike)).isSuccess());
    // The list load went to the content path, so only the unlike is counted under this prefix.
    EXPECT_EQ(onlyRequest(kEvents).path, kEvents + "/delete");
    // The item is loaded anew, because news still holds the state from before the unlike.
    const auto after = byId<CmsNews>(101, CmsContentType::news);
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->summary->isLiked());
    EXPECT_EQ(after->summary->likesCount(), 3);
}

TEST_F(ContentStand, FavouriteListsAndSearchSendTheirBodies) {
    const auto news = runSync(cms().loadNews(0));
    EXPECT_TRUE(news.isSuccess());
    const auto stories = runSync(cms().loadStories(1));
    EXPECT_TRUE(stories.isSuccess());
    const auto activities = runSync(cms().loadActivities(2));
    EXPECT_TRUE(activities.isSuccess());
    const auto discounts = runSync(cms().loadDiscounts(3));
    EXPECT_TRUE(discounts.isSuccess());
    // Each load has finished before the next starts, so the record is in the order of the calls.
    const auto recorded = stand.requests(kCms);
    ASSERT_EQ(recorded.size(), 4u);
    const char* const types[] = {"news", "stories", "events", "discounts"};
    // The index serves both as the position in the record and as the page, since the loads above
    // asked for pages 0 to 3. At i = 2 the body must name events and page 2.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(types[i]);
        EXPECT_EQ(recorded[static_cast<std::size_t>(i)].query, "mobile=true");
        EXPECT_EQ(QString::fromUtf8(recorded[static_cast<std::size_t>(i)].body),
                  QStringLiteral(
                      R"({"contentInfo":{"type":"%1","isFavorite":true},"pageInfo":{"size":30,"page":%2}})")
                      .arg(types[i])
                      .arg(i));
    }
    EXPECT_EQ(news.items->size(), 1);
    EXPECT_EQ(news.total, 1);
    // The limit matches the size of 30 in the request and not the single item found.
    EXPECT_EQ(news.limit, 30);
    // The four loads are cleared away so that the search below is the only request.
    stand.clearRequests();

    // The given mobile replaces the default of true and is not added as a second value. It also
    // keeps its place in front of isBySection, although it is passed last.
    auto search = cms().cmsPostUri(
        boost::json::object{{"contentInfo", {{"type", "events"}}}, {"pageInfo", {{"page", 0}, {"size", 10}}}},
        {{"isBySection", "true"}, {"mobile", "false"}});
    const HttpReply reply = runSync(std::move(search));
    EXPECT_EQ(reply.statusCode, 200);
    const RecordedRequest request = onlyRequest(kCms);
    EXPECT_EQ(request.query, "mobile=false&isBySection=true");
}

TEST_F(ContentStand, EmployeeFavouriteAndAFailedEnvelope) {
    auto& actions = ServiceRegistry::instance().get<UserActionsRepository>();
    // For an employee the object's id is the login, and the system code is passed explicitly,
    // which gives lumo-users in place of the lumo-cms of content.
    const auto added = runSync(
        actions.setFavorite("user01@go.lumo.test", UserActionsObjType::users, SystemCode::LUMO_USERS));
    EXPECT_TRUE(added.isSuccess());
    EXPECT_EQ(
        QString::fromUtf8(onlyRequest(kEvents).body),
        R"({"systemCode":"lumo-users","objId":"user01@go.lumo.test","objType":"users","type":"favourites","subtype":"favourites"})");

    // The refusal lies in the body's success of false; the script sets no status of its own. The
    // runner therefore has to look into the reply to see the failure.
    testsupport::StandScript refused;
    refused.method = "PUT";
    refused.path = kEvents + "/save";
    refused.json = R"({"success": false, "errors": [], "done": false})";
    stand.script(refused);
    const auto failed = runSync(actions.setLike("1", UserActionsObjType::news));
    EXPECT_FALSE(failed.isSuccess());
    // Only the start is fixed, as details may follow the message.
    EXPECT_TRUE(failed.errorMessage().startsWith("Не удалось поставить лайк"))
        << failed.errorMessage().toStdString();
}

TEST_F(ContentStand, PlainGetSendsThePathAndQueryAndTheCategoriesRead) {
    // Copied here and captured by value below, so the request function does not depend on this
    // scope.
    const NewCmsRepository repository = cms();
    // The counterpart of loadListResult for a single value: here the whole list of names is one
    // result, reached through data and not items.
    auto task = loadResult<QStringList, CmsCategoriesResponse>(
        userErrors(), "failed",
        [](const boost::json::value* json) { return CmsCategoriesResponse::fromJson(json); },
        [repository]() {
            return repository.cmsGetUri("/get-section-events-by-user", {{"type", "news"}});
        },
        [](const CmsCategoriesResponse& r) { return LoadResult<QStringList>::success(r.data); },
        "categories");
    const auto categories = runSync(std::move(task));
    ASSERT_TRUE(categories.isSuccess()) << categories.errorMessage().toStdString();
    // Each section once, in the order the items first name it.
    EXPECT_EQ(*categories.data, (QStringList{"Компания", "ГО", "РФ", "От первого лица"}));
    const RecordedRequest request = onlyRequest(kCms);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, kCms + "/get-section-events-by-user");
    // The query is exactly what was passed: a plain GET does not add the mobile flag that the
    // searches carry.
    EXPECT_EQ(request.query, "type=news");
    EXPECT_TRUE(request.body.isEmpty());
}
