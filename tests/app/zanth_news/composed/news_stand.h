/*
 * Gives the tests a signed-in stand with the stories and news rows registered, and the helpers
 * they share for waiting, reading back searches, scripting replies and building JSON. A test
 * usually scripts a reply, runs a store or repository call, then compares the store's state or
 * searchBodies() with what it expects. The builders chain: newsRange() makes each item with
 * newsJson(), page() wraps the array and scriptSearch() queues it. The set-up and the accessors go
 * through the same process-wide registry.
 */
#pragma once

// The news and stories modules' stores over the stand, as the program registers them.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/manual_timers.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_news/news_module.h"
#include "zanth_news/repository/cms_news_repository.h"
#include "zanth_news/stores/appeals_state.h"
#include "zanth_news/stores/favorite_news_state.h"
#include "zanth_news/stores/news_item_state.h"
#include "zanth_news/stores/news_state.h"
#include "zanth_stories/stories_module.h"
#include "zanth_stories/stores/stories_state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <boost/json.hpp>

#include <functional>
#include <string>

namespace zanth::news::testing {

inline const QString kSearch = QStringLiteral("/lumo-cms/api/v1/content/search");
inline const QString kEventsSave = QStringLiteral("/lumo-history-comments-backend/api/v1/events/save");

class NewsStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        // The base set-up runs first, so the rows below are added to the registry as it leaves it.
        SignedInStand::SetUp();
        auto& registry = ServiceRegistry::instance();
        for (const auto& row : stories::StoriesModule().rows({}))
            row.add(registry);
        for (const auto& row : NewsModule().rows({}))
            row.add(registry);
    }

    // The accessors hold nothing: each call asks the registry, so they work only after SetUp() has
    // added the rows.
    static ServiceRegistry& registry() { return ServiceRegistry::instance(); }
    static NewsState& news() { return registry().get<NewsState>(); }
    static NewsItemState& item() { return registry().get<NewsItemState>(); }
    static AppealsState& appeals() { return registry().get<AppealsState>(); }
    static FavoriteNewsState& favorites() { return registry().get<FavoriteNewsState>(); }
    static CmsNewsRepository& repository() { return registry().get<CmsNewsRepository>(); }
    static stories::StoriesState& stories() { return registry().get<stories::StoriesState>(); }

    // Turns the event loop until done() holds or ms milliseconds have passed. A plain sleep would
    // block the thread and keep queued events from being handled. A condition that already holds
    // returns at once, with no events processed.
    static bool waitUntil(const std::function<bool()>& done, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Asked once more, so a condition met by the last batch of events counts even if the
        // deadline has passed.
        return done();
    }
    // Tests read these bodies by index, so they call stand.clearRequests() first where earlier
    // searches would shift the positions. A body that is not JSON makes parse() throw.
    std::vector<boost::json::value> searchBodies() {
        std::vector<boost::json::value> bodies;
        for (const auto& r : stand.requests(kSearch))
            bodies.push_back(boost::json::parse(r.body.toStdString()));
        return bodies;
    }
    // One reply of the content search, for the next request only (or `times`).
    std::int64_t scriptSearch(const boost::json::value& reply, int times = 1, int status = 200) {
        testsupport::StandScript script;
        script.method = QStringLiteral("POST");
        script.path = kSearch;
        script.status = status;
        script.json = boost::json::serialize(reply);
        script.times = times;
        script.headers = {{QStringLiteral("x-request-id"), QStringLiteral("req-42")}};
        return stand.script(script);
    }
    // A favourites store's refresh ends only once its minimum has passed, even after its reply.
    template <typename Store>
    void expectRefreshWaitsItsMinimum(Store& store, testing_support::ManualTimers& timers, std::size_t searchesAfter) {
        bool done = false;
        // Spawned rather than run to its end, because the refresh cannot finish until the manual
        // clock moves below.
        spawn(&store, [&]() -> QCoro::Task<void> {
            auto refreshing = store.refresh();
            co_await std::move(refreshing);
            done = true;
        }, "test");
        ASSERT_TRUE(waitUntil([&] { return !store.isLoading() && searchBodies().size() == searchesAfter; }));
        // One more turn of the loop lets a refresh that ended too early set done before the check.
        QCoreApplication::processEvents();
        EXPECT_FALSE(done) << "the refresh waits for its 300 ms";
        timers.advance(std::chrono::milliseconds(300));
        EXPECT_TRUE(waitUntil([&] { return done; }));
    }
    // Unlike scriptSearch(), this sets no method, and the body is ready JSON text.
    void scriptFailure(const QString& path, int times = 1) {
        testsupport::StandScript script;
        script.path = path;
        script.status = 500;
        script.json = R"({"success":false,"errors":[]})";
        script.times = times;
        script.headers = {{QStringLiteral("x-request-id"), QStringLiteral("req-500")}};
        stand.script(script);
    }
};

// A news item of the content service's shape.
inline boost::json::object newsJson(std::int64_t id, const std::string& title = {}, bool viewed = false,
                                    std::int64_t likes = 0, const std::string& section = "ГО") {
    // An empty title becomes one made from the id, so id 7 gives "Новость 7". The id is a number
    // here but text in the summary's objId.
    return boost::json::object{
        {"id", id},
        {"title", title.empty() ? "Новость " + std::to_string(id) : title},
        {"section", section},
        {"status", "PUBLISH"},
        {"publishDate", "2026-03-01T10:00:00.000Z"},
        {"createAt", "2026-03-01T09:00:00.000Z"},
        {"summary", boost::json::object{{"objId", std::to_string(id)}, {"objType", "news"}, {"likesCount", likes},
                                        {"viewsCount", 10}, {"isViewed", viewed}, {"isLiked", false},
                                        {"isFavourite", false}}},
    };
}

// total is independent of the length of data, so 10 items can claim 30 in all. page and limit stay
// 0 and 10 whatever the request asked for.
inline boost::json::object page(boost::json::array data, std::int64_t total) {
    return boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"page", 0},
                               {"total", total}, {"limit", 10}, {"data", std::move(data)}};
}

// The list with every item marked a favourite of the caller.
inline boost::json::array favourites(boost::json::array list) {
    // Changes its own copy, taken by value. as_object() throws on other kinds of value, so the
    // items need the shape newsJson() gives.
    for (auto& item : list)
        item.as_object()["summary"].as_object()["isFavourite"] = true;
    return list;
}

// to is left out: newsRange(11, 16, "Обновлено") gives ids 11 to 15, titled "Обновлено 11" to
// "Обновлено 15". Equal bounds give an empty list.
inline boost::json::array newsRange(std::int64_t from, std::int64_t to, const std::string& title = {}) {
    boost::json::array list;
    for (std::int64_t id = from; id < to; ++id)
        list.push_back(newsJson(id, title.empty() ? std::string() : title + " " + std::to_string(id)));
    return list;
}

} // namespace zanth::news::testing
