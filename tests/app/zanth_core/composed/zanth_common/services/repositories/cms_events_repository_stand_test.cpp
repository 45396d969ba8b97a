// The events' content client against the local test back end: the filter's JSON and key, the
// bodies of the three queries, the grouped reply of the stand's events, one event by id, and the
// failures of malformed replies.

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "support/json_compare.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/cms_events_repository.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"

#include <QTemporaryDir>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::jsonEquals;
using testsupport::TestStand;

namespace {

const QString kSearch = "/lumo-cms/api/v1/content/search";
// The order of the two entries matters: importance ranks first, and the date only orders events of
// equal importance. The text is spliced into the expected bodies, so a change of sort has to be
// made here once.
constexpr const char* kSort =
    R"([{"direction":"DESC","field":"isImportant"},{"direction":"DESC","field":"publishDate"}])";

// Builds one event as JSON text. The section goes in unescaped, so it must not hold quotes or a
// percent sign with a digit, which a later arg would fill. The day is 10 + id % 10: id 7 gives
// 2024-05-17, but id 10 gives 2024-05-10, so dates rise with the id only up to 9 and then start
// again.
std::string event(int id, const char* section, bool important = false) {
    return QStringLiteral(R"({"id":%1,"title":"Мероприятие %1","section":"%2","isImportant":%3,)"
                          R"("publishDate":"2024-05-%4T10:00:00Z"})")
        .arg(id)
        .arg(QString::fromUtf8(section))
        .arg(important ? "true" : "false")
        .arg(10 + id % 10)
        .toStdString();
}

// Signs in against the stand and builds the repository under test by hand from the registry's
// services. A test calls serve to set the events, runs one query, and then takes its request with
// onlySearch.
class EventsStand : public ::testing::Test {
protected:
    void SetUp() override {
        // This comes before the lookups below, which take their services from the registry it
        // fills.
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        auto& registry = ServiceRegistry::instance();
        const auto login = runSync(registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // signed-in user.
        ASSERT_TRUE(login.isSuccess()) << login.errorMessage().toStdString();
        repository = std::make_unique<CmsEventsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                           registry.get<UserActionsRepository>());
        stand.clearRequests();
    }
    void TearDown() override {
        // The repository was built from the registry's services, so it is destroyed before the
        // registry is reset.
        repository.reset();
        ServiceRegistry::instance().reset();
    }
    // Takes the events joined by commas and without brackets, which are added here. The record of
    // requests is cleared afterwards, so the test counts only what it sends itself.
    void serve(const std::string& events) {
        stand.control("PUT", "/_stand/content/events", QByteArray::fromStdString("[" + events + "]"));
        stand.clearRequests();
    }
    // Expects exactly one search since the last clearing and clears again, so it has to be called
    // after each query that is to be checked. The count is a non-fatal check: with nothing
    // recorded an empty request is returned, and the caller's comparisons fail without reading the
    // front of an empty list.
    testsupport::RecordedRequest onlySearch() {
        const auto recorded = stand.requests(kSearch);
        EXPECT_EQ(recorded.size(), 1u);
        stand.clearRequests();
        return recorded.empty() ? testsupport::RecordedRequest{} : recorded.front();
    }

    // Members are destroyed in reverse order, so the stand outlives the settings and the
    // repository, and the folder with prefs.ini outlives the settings.
    TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<CmsEventsRepository> repository;
};

// The constructor takes the like, the section and the tag in that order, while the JSON puts the
// section and tag before the like. An unset value leaves its key out, whereas a like of false is
// written.
TEST(CmsEventsFilter, WritesItsKeysInOrderAndSharesTheKeyWhateverTheLike) {
    const struct {
        CmsEventsFilter filter;
        const char* json;
        const char* failure;
    } cases[] = {
        {CmsEventsFilter(), R"({"type":"events"})", "Не удалось загрузить мероприятия из CMS"},
        {CmsEventsFilter(false, std::nullopt, std::nullopt), R"({"type":"events","isLiked":false})",
         "Не удалось загрузить мероприятия из CMS"},
        {CmsEventsFilter(std::nullopt, QStringLiteral("Вебинары"), std::nullopt),
         R"({"type":"events","section":"Вебинары"})", "Не удалось загрузить мероприятия из CMS по категории Вебинары"},
        // An empty section is sent, but the texts are those without a category.
        {CmsEventsFilter(std::nullopt, QString(), std::nullopt), R"({"type":"events","section":""})",
         "Не удалось загрузить мероприятия из CMS"},
        {CmsEventsFilter(true, QStringLiteral("Спорт"), QStringLiteral("##sport")),
         R"({"type":"events","section":"Спорт","tag":"##sport","isLiked":true})",
         "Не удалось загрузить мероприятия из CMS по категории Спорт"},
    };
    for (const auto& c : cases) {
        // Compared as text and not as parsed JSON, so the order of the keys counts too.
        const std::string written = boost::json::serialize(c.filter.toJson());
        EXPECT_EQ(written, c.json);
        EXPECT_EQ(CmsEventsRepository::loadCmsEventsFailureText(c.filter), QString::fromUtf8(c.failure)) << c.json;
    }
    // The two filters differ only in the like: they are unequal, yet share one uId. Code that keys
    // by uId therefore puts them together, while another section gives another key.
    const CmsEventsFilter liked(true, QStringLiteral("Спорт"), std::nullopt);
    const CmsEventsFilter any(std::nullopt, QStringLiteral("Спорт"), std::nullopt);
    EXPECT_FALSE(liked == any);
    EXPECT_EQ(liked.uId(), any.uId());
    EXPECT_NE(liked.uId(), CmsEventsFilter(true, QStringLiteral("Кино"), std::nullopt).uId());
}

TEST(CmsActivitiesByCategory, MalformedGroupsFailTheReplyAndAbsentKeysTakeTheirDefaults) {
    // The parsed value dies when the lambda returns, so the response must hold its own data for
    // the checks that follow.
    const auto read = [](const char* text) {
        const boost::json::value json = boost::json::parse(text);
        return CmsActivitiesByCategoryResponse::fromJson(&json);
    };
    const CmsActivitiesByCategoryResponse empty = read(R"({"success":true})");
    EXPECT_TRUE(empty.success);
    // Without the key the list stays unset, which differs from an empty list.
    EXPECT_FALSE(empty.data);
    const CmsActivitiesByCategoryResponse defaults = read(R"({"data":[{}]})");
    ASSERT_TRUE(defaults.data);
    ASSERT_EQ(defaults.data->size(), 1);
    EXPECT_EQ(defaults.data->front(), CmsActivitiesByCategory{});
    // In turn: data that is no list, a group that is no object, a total given as text, an item
    // without an id, and a root that is no object. One bad item deep in a group is enough to fail
    // the whole reply.
    for (const char* bad : {R"({"data":{}})", R"({"data":[7]})", R"({"data":[{"total":"7"}]})",
                            R"({"data":[{"content":[{"title":"без id"}]}]})", R"([1])"}) {
        EXPECT_THROW(read(bad), std::exception) << bad;
    }
    // Written and read back, a group is the same.
    const CmsActivitiesByCategoryResponse one = read(R"({"data":[{"category":"A","total":7,"content":[{"id":1,"title":"x"}]}]})");
    ASSERT_TRUE(one.data);
    const CmsActivitiesByCategory& group = one.data->front();
    EXPECT_EQ(group.total, 7);
    EXPECT_EQ(CmsActivitiesByCategory::fromJson(group.toJson()), group);
}

TEST_F(EventsStand, APageOfAFilterSendsItsBodyAndReadsThePage) {
    std::string events;
    // Ids 3, 6, 9 and 12 go to the other section, which leaves eight of the twelve for the filter.
    for (int i = 1; i <= 12; ++i)
        events += (i > 1 ? "," : "") + event(i, i % 3 ? "Вебинары" : "Спорт", i == 7);
    serve(events);
    const auto page = runSync(repository->loadCmsEvents(CmsEventsFilter(std::nullopt, QStringLiteral("Вебинары"), std::nullopt), 1, 3));
    ASSERT_TRUE(page.isSuccess()) << page.errorMessage().toStdString();
    const auto request = onlySearch();
    EXPECT_EQ(request.query, "mobile=true");
    EXPECT_TRUE(jsonEquals(std::string(R"({"contentInfo":{"type":"events","section":"Вебинары"},)") +
                               R"("pageInfo":{"size":3,"page":1,"sort":)" + kSort + "}}",
                           request.body));
    // The total counts all matches and not the page: with eight matches and a size of 3, pages 0
    // and 1 are full and page 2 would hold two.
    EXPECT_EQ(page.total, 8);
    EXPECT_EQ(page.page, 1);
    ASSERT_TRUE(page.items);
    EXPECT_EQ(page.items->size(), 3);
    // Without a size the page holds ten.
    const auto deck = runSync(repository->loadCmsEvents(CmsEventsFilter(false, std::nullopt, std::nullopt), 3));
    EXPECT_TRUE(deck.isSuccess());
    EXPECT_TRUE(jsonEquals(std::string(R"({"contentInfo":{"type":"events","isLiked":false},)") +
                               R"("pageInfo":{"size":10,"page":3,"sort":)" + kSort + "}}",
                           onlySearch().body));
    // An event without an id fails the page, with the category's text.
    serve(event(1, "Вебинары") + R"(,{"title":"без id","section":"Вебинары"})");
    const auto broken = runSync(repository->loadCmsEvents(CmsEventsFilter(std::nullopt, QStringLiteral("Вебинары"), std::nullopt), 0, 50));
    EXPECT_FALSE(broken.isSuccess());
    // Only the start is compared, which leaves room for details after the message.
    EXPECT_TRUE(broken.errorMessage().startsWith("Не удалось загрузить мероприятия из CMS по категории Вебинары"))
        << broken.errorMessage().toStdString();
}

// Grouping is asked for by isBySection in the query; the body has the same sort as a page but
// neither a size nor a page number.
TEST_F(EventsStand, TheGroupedQueryReadsACategoryAFirstAppearanceWithItsTotal) {
    // Sorted important first, then the newest: A's important event leads, then the newest ones.
    std::string events = event(1, "A", true) + "," + event(2, "") + "," + event(3, "B") + "," + event(4, "");
    // Twelve more events for A, ids 5 to 16, bring it to 13 together with event 1.
    for (int i = 5; i < 17; ++i)
        events += "," + event(i, "A");
    serve(events);
    const auto grouped = runSync(repository->loadEventsWithCategories());
    ASSERT_TRUE(grouped.isSuccess()) << grouped.errorMessage().toStdString();
    const auto request = onlySearch();
    EXPECT_EQ(request.query, "mobile=true&isBySection=true");
    EXPECT_TRUE(jsonEquals(std::string(R"({"contentInfo":{"type":"events"},"pageInfo":{"sort":)") + kSort + "}}",
                           request.body));
    // The load's own total stays 0 here, as the counts are carried by the groups.
    EXPECT_EQ(grouped.total, 0);
    ASSERT_TRUE(grouped.items);
    // The three lists are filled in step, so an index found in categories picks the same group in
    // the other two.
    QStringList categories;
    QList<std::int64_t> totals;
    QList<qsizetype> shown;
    for (const CmsActivitiesByCategory& group : *grouped.items) {
        categories << group.category;
        totals << group.total;
        shown << group.content.size();
    }
    EXPECT_EQ(categories.first(), "A");
    // Only A's first place is fixed; the others are compared as a set, so their order is free.
    // Events with an empty section form a group of their own.
    EXPECT_EQ(QSet<QString>(categories.begin(), categories.end()), (QSet<QString>{"A", "", "B"}));
    EXPECT_EQ(totals.at(categories.indexOf("A")), 13);
    // A group's content stops at ten events while its total still counts all 13.
    EXPECT_EQ(shown.at(categories.indexOf("A")), 10);
    EXPECT_EQ(totals.at(categories.indexOf("")), 2);
    EXPECT_EQ(totals.at(categories.indexOf("B")), 1);
    // Event 1 is dated the 11th and event 9 the 19th, so event 1 can lead only through its
    // important flag.
    EXPECT_EQ(grouped.items->front().content.front().id, 1);
}

TEST_F(EventsStand, OneEventByIdOrNoneWithoutAnError) {
    serve(event(7, "Вебинары") + "," + event(8, "Спорт"));
    const auto found = runSync(repository->fetchEventById(7));
    ASSERT_TRUE(found.isSuccess()) << found.errorMessage().toStdString();
    // A lookup by id is a search too, with a size of 1 and neither a page nor a sort.
    EXPECT_TRUE(jsonEquals(R"({"contentInfo":{"id":7,"type":"events"},"pageInfo":{"size":1}})", onlySearch().body));
    // There are two levels here: the outer one says that the load gave an answer, the inner one
    // whether an event was found. For id 99 the outer is set and the inner empty, so a caller must
    // test both before reading the event.
    ASSERT_TRUE(found.data && *found.data);
    EXPECT_EQ((*found.data)->title, "Мероприятие 7");
    const auto missing = runSync(repository->fetchEventById(99));
    EXPECT_TRUE(missing.isSuccess());
    ASSERT_TRUE(missing.data);
    EXPECT_FALSE(*missing.data);
}

} // namespace
