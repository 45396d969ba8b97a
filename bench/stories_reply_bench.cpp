// The content search answering with thousands of stories at once (a server that ignores the page
// size), over the stand: from the store's search to the strip showing its first tiles, with the
// longest run of the UI thread on the way (goal: under 100 ms for 14,000 stories, some 38 MB of
// reply). BM_StoriesReplyOpens/N: N stories on a store a refresh emptied;
// BM_StoriesReplyOnTheNewsPage/N: the news page opened over the home page's N stories, its first page
// of the same N landing on the held ones. The reply's reading is the program's own (transport,
// reader, store, strip).

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "widget_bench_main.h"
#include "turn_probe.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_stories/stories_module.h"
#include "zanth_stories/stores/stories_state.h"
#include "zanth_stories/ui/list_of_stories.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <boost/json.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <time.h>

using namespace zanth;
using testing_support::runSync;

namespace {

const QString kSearch = QStringLiteral("/lumo-cms/api/v1/content/search");

// A story as the content service sends it (the stand's first one, some 2.7 KB with its three
// slides), under an id and a title of its own.
boost::json::object storyJson(std::int64_t id) {
    static const boost::json::object shape = boost::json::parse(R"json({"id": 17, "title": "Материал 17", "section": "Раздел", "author": "Редакция", "comment": "Комментарий", "isImportant": true, "tags": ["тег"], "canBeShared": true, "additionalAttributes": {"space": "Конференц-зал", "address": "ул. Ленина, 1", "content": "**Текст** материала", "iosUrl": "", "huaweiUrl": "", "androidUrl": "https://example.test/app", "participationRules": "Записаться заранее", "coordinator": "Орлова Н.", "imageHeader": {"id": 940, "filename": "tile-volunteering.jpg", "fileType": "jpg", "size": 9979, "fileStatus": "DONE"}, "attachments": [{"id": 502, "filename": "rules.pdf", "fileType": "pdf", "size": 4096, "fileStatus": "CLEAN"}], "workPhone": "74951234567", "mobilePhone": "79161234567", "contacts": [], "description": "История о волонтёрах", "category": "volunteering", "items": [{"id": "s1", "title": "Слайд 1", "description": "Описание", "iosUrl": "", "androidUrl": "", "huaweiUrl": "", "contentColor": "black", "contentPosition": "bottonLeft", "showStoryItemAction": true, "storyItemActionText": "", "storyItemActionUrl": "https://portal.test/x", "storyItemBackgroundImage": {"id": 930, "filename": "slide1.jpg", "fileType": "jpg", "size": 46556, "fileStatus": "DONE"}}, {"id": "s2", "title": "Слайд 2", "description": "Описание", "iosUrl": "", "androidUrl": "", "huaweiUrl": "", "contentColor": "black", "contentPosition": "center", "showStoryItemAction": true, "storyItemActionText": "", "storyItemActionUrl": "https://portal.test/x", "storyItemBackgroundImage": {"id": 931, "filename": "slide2.jpg", "fileType": "jpg", "size": 53994, "fileStatus": "DONE"}}, {"id": "s3", "title": "Слайд 3", "description": "Описание", "iosUrl": "", "androidUrl": "", "huaweiUrl": "", "contentColor": "black", "contentPosition": "bottomLeft", "showStoryItemAction": true, "storyItemActionText": "", "storyItemActionUrl": "https://portal.test/x"}], "previewImage": {"id": 940, "filename": "tile-volunteering.jpg", "fileType": "jpg", "size": 9979, "fileStatus": "DONE"}}, "eventDate": {"startDateEvent": "2026-04-01T07:00:00.000Z", "endDateEvent": "2026-04-01T09:30:00.000Z"}, "type": "stories", "createAt": "2026-02-01T09:00:00.000Z", "updateAt": "2026-02-02T09:00:00.000Z", "publishDate": "2026-02-03T09:00:00.000Z", "expirationDate": "2026-12-31T09:00:00.000Z", "summary": {"systemCode": "lumo-cms", "objId": "17", "objType": "stories", "likesCount": 3, "dislikeCount": 0, "favouritesCount": 1, "viewsCount": 10, "commentsCount": 2, "sharesCount": 0, "isLiked": false, "isDisliked": false, "isFavourite": false, "isViewed": false}, "status": "PUBLISH", "isMainPage": true})json").as_object();
    boost::json::object story = shape;
    story["id"] = id;
    story["title"] = "История " + std::to_string(id);
    return story;
}

std::string replyOf(int count) {
    boost::json::array stories;
    stories.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        stories.push_back(storyJson(100001 + i));
    return boost::json::serialize(boost::json::object{
        {"success", true},
        {"data", std::move(stories)},
        {"pageInfo", boost::json::object{{"total", count}, {"page", 0}, {"size", 10}}}});
}

// The stand with the signed-in user and the stories module's stores, as the program registers them.
struct World {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;

    World() {
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        runSync(ServiceRegistry::instance().get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        for (const auto& row : stories::StoriesModule().rows({}))
            row.add(ServiceRegistry::instance());
    }
};

// One stand and one signed-in registry for every benchmark of the run.
World& theWorld() {
    static World world;
    return world;
}

// The content search answering with `count` stories at once.
testsupport::StandScript searchReply(int count) {
    testsupport::StandScript script;
    script.method = QStringLiteral("POST");
    script.path = kSearch;
    script.json = replyOf(count);
    return script;
}

// A strip of the store's stories as a page shows it.
std::unique_ptr<stories::ListOfStories> shownStrip(KitContext& kit, stories::StoriesState& store) {
    std::unique_ptr<stories::ListOfStories> strip(stories::ListOfStories::over(kit, store, [](std::int64_t) {}));
    strip->resize(1280, stories::ListOfStories::height);
    strip->show();
    return strip;
}

// The longest runs of the UI thread over a benchmark's openings, each from its probe's start until
// the strip shows its first tile and the rest of what the opening waits for holds.
class Openings {
public:
    // Waits for the opening; the benchmark is skipped with `failure` when it never ends.
    void await(benchmark::State& state, TurnProbe& runs, const stories::ListOfStories& strip,
               const std::function<bool()>& loaded, const char* failure) {
        const bool shown = spinUntil(
            [&] { return loaded() && strip.findChild<QWidget*>(QStringLiteral("StorySmall-100001")); }, 120000);
        QCoreApplication::processEvents();
        m_longestCpu = std::max(m_longestCpu, runs.longestCpuMs());
        m_longestWall = std::max(m_longestWall, runs.longestWallMs());
        if (!shown)
            state.SkipWithError(failure);
    }
    void report(benchmark::State& state, const testsupport::StandScript& reply) const {
        state.counters["longest_ui_run_ms"] = m_longestCpu;
        state.counters["longest_ui_run_wall_ms"] = m_longestWall;
        state.counters["reply_mb"] = double(reply.json.size()) / 1e6;
    }

private:
    double m_longestCpu = 0;
    double m_longestWall = 0;
};

void BM_StoriesReplyOpens(benchmark::State& state) {
    World& world = theWorld();
    const int count = int(state.range(0));
    const testsupport::StandScript script = searchReply(count);
    stories::StoriesState& store = ServiceRegistry::instance().get<stories::StoriesState>();
    KitContext kit;
    Openings openings;
    for (auto _ : state) {
        state.PauseTiming();
        world.stand.clearRequests();
        world.stand.script(script);
        std::unique_ptr<stories::ListOfStories> strip = shownStrip(kit, store);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        TurnProbe runs;
        spawn(&store, store.refresh(), "bench");
        openings.await(
            state, runs, *strip, [&] { return store.filteredStories().size() == count && !store.isLoading(); },
            "the stories never showed");
        state.PauseTiming();
        strip.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    openings.report(state, script);
}
BENCHMARK(BM_StoriesReplyOpens)->Arg(1400)->Arg(14000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The news page opened over the home page's stories: the store holds the N stories of the main page's
// filter, shown by the home page's strip (hidden behind the news page); the news page builds its own
// strip over them and sets its own filter, which loads the first page again and brings the same N. The reply
// lands on held stories (a merge, not the empty store a refresh makes), and the replaced ones are
// let go by the store and both strips.
void BM_StoriesReplyOnTheNewsPage(benchmark::State& state) {
    World& world = theWorld();
    const int count = int(state.range(0));
    const testsupport::StandScript script = searchReply(count);
    stories::StoriesState& store = ServiceRegistry::instance().get<stories::StoriesState>();
    KitContext kit;
    const auto loaded = [&] {
        return store.filteredStories().size() == count && !store.isLoading();
    };
    world.stand.clearRequests();
    world.stand.script(script);
    runSync(store.setCurrentFilter(stories::StoriesState::mainPageFilter()));
    if (!spinUntil(loaded, 120000)) {
        state.SkipWithError("the home page's stories never came");
        return;
    }
    std::unique_ptr<stories::ListOfStories> home = shownStrip(kit, store);
    QCoreApplication::processEvents();
    home->hide();
    Openings openings;
    for (auto _ : state) {
        state.PauseTiming();
        world.stand.clearRequests();
        world.stand.script(script);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        TurnProbe runs;
        // In one turn, as the news page is built: its strip over the held stories, then what the
        // page's own store asks of the stories.
        std::unique_ptr<stories::ListOfStories> strip = shownStrip(kit, store);
        spawn(&store, store.setCurrentFilter(cmsStoriesFilter()), "bench");
        openings.await(
            state, runs, *strip, [&] { return loaded() && world.stand.requests(kSearch).size() == 1; },
            "the news page's stories never showed");
        state.PauseTiming();
        strip.reset();
        // Back to the home page's filter, as the news page leaves it; the stories stay held.
        runSync(store.setCurrentFilter(stories::StoriesState::mainPageFilter(), false));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    openings.report(state, script);
}
BENCHMARK(BM_StoriesReplyOnTheNewsPage)->Arg(14000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.*.debug=false\nzanth.*.debug=false"));
    const int code = bench::runWidgetBenchmarks(argc, argv);
    ServiceRegistry::instance().reset();
    return code;
}
