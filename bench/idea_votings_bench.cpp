// The votings over the local test back end, drawn offscreen at 1280x720:
//   BM_VoteInLargeVoting/500: one vote on the voting page of a voting of 500 ideas: the counts
//   changed at once, the ideas ranked, the top votes and all votings told, and the page drawn,
//   once per iteration (goal: under 16.7 ms); the request itself is answered outside the timing;
//   BM_VotingPageDraw/500: the same page drawn alone, the baseline of the vote's repaint;
//   BM_IdeaDetailFirstPaint: the idea's page built with the idea handed over and drawn once
//   (goal: under 100 ms);
//   BM_IdeaDetailSecondPaint: the same page drawn again once built, its content alone (goal: the
//   first paint within 1.5 times it).
// After the run the lines give the ratios. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "ratio_reporter.h"
#include "support/teststand_process.h"
#include "widget_bench_main.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_ideas/pages/idea_detail_page.h"
#include "zanth_ideas/pages/your_ideas_vote_pages.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_ideas/stores/your_ideas_vote_state.h"
#include "zanth_ideas/ui/vote_card.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <string>

using namespace zanth;
using namespace zanth::ideas;
using testing_support::runSync;

namespace {

// The scripted path in OpenVoting spells this id out as 900, so the two must change together.
constexpr std::int64_t kVotingId = 900;

// A running voting of `count` ideas, none voted for yet, as the service sends it.
std::string votingReply(int count) {
    // Ideas and their sum are gathered before the voting object is built, because totalLikes has
    // to agree with the ideas it carries.
    boost::json::array ideas;
    std::int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        // Spreads the likes so the ideas do not arrive in ranked order: idea 5 gets 185, idea 6
        // gets 222 % 211 = 11. As 37 and 211 share no factor, the first 211 ideas have distinct
        // counts from 0 to 210; after that the counts repeat, so 500 ideas include ties.
        const std::int64_t likes = (i * 37) % 211;
        total += likes;
        // The id goes out twice, as a number and as text in the summary: idea 3 has id 5003 and
        // objId "5003".
        ideas.push_back(boost::json::object{
            {"id", 5000 + i},
            {"name", "Идея для голосования №" + std::to_string(i) + ": меньше бумаги в отделениях"},
            {"description", "Описание идеи"},
            {"sendVote", true},
            {"isVote", true},
            {"summary", boost::json::object{{"objId", std::to_string(5000 + i)}, {"objType", "idea"},
                                            {"likesCount", likes}, {"isLiked", false}}}});
    }
    boost::json::object vote{{"id", kVotingId},          {"name", "Большое голосование"},
                             {"description", "Все идеи года"}, {"status", "ACTIVE"},
                             {"type", "AWARD"},          {"prizePlaces", 3},
                             {"totalLikes", total},      {"dateEnd", "2030-01-01T15:00:00.000Z"},
                             {"ideasFull", std::move(ideas)}};
    return boost::json::serialize(boost::json::object{{"success", true}, {"data", std::move(vote)}});
}

// Members are destroyed in reverse order, so the ideas state, whose callback reaches into this
// object for the repository, goes before the repository, and the stand goes last.
struct Fixture {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<IdeasRepository> repository;
    std::unique_ptr<YourIdeasState> ideas;

    Fixture() {
        // This has to come first: the login and the repository below take their services from the
        // registry.
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        auto& registry = ServiceRegistry::instance();
        runSync(registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        repository = std::make_unique<IdeasRepository>(registry.get<ApiClient>(), registry.get<UserErrors>());
        // The callback reads the repository at the time of the call and captures this, so the
        // fixture must stay at one address.
        ideas = std::make_unique<YourIdeasState>(YourIdeasState::Collaborators{[this] { return repository.get(); }, [] {
            return IdeaViewer{QStringLiteral("ivan.petrov@go.lumo.test"), {}};
        }});
    }
};

// Built at the first call and kept until the program exits, so the voting benchmarks share one
// stand and one login. The idea page benchmarks never call it.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Runs the event loop until done() holds or 20 seconds have passed, and returns in either case
// without telling which. The five extra passes let work queued by the last change, such as layouts
// and repaints, finish before the caller goes on.
void settle(const std::function<bool()>& done) {
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The page keeps a pointer to kit, so kit is declared before it and outlives it. Each benchmark
// run makes its own instance and so starts from a freshly loaded voting.
struct OpenVoting {
    KitContext kit;
    std::unique_ptr<YourIdeasVotePage> page;
    QImage frame{QSize(1280, 720), QImage::Format_ARGB32_Premultiplied};

    explicit OpenVoting(int count) {
        kit.setOptimizedGraphics(true);
        Fixture& f = fixture();
        f.stand.clearRequests();
        f.stand.script({.method = QStringLiteral("GET"), .path = QStringLiteral("/idea-kvarzel/api/v1/vote/900"),
                        .json = votingReply(count), .times = 0});
        f.stand.script({.method = QStringLiteral("PUT"), .path = QStringLiteral("/lumo-history-comments-backend/api/v1/events/save"),
                        .json = R"({"success": true, "data": true})", .times = 0});
        YourIdeasVotingContext context;
        context.kit = &kit;
        // f refers to the static fixture, so these callbacks stay valid after the constructor
        // returns.
        context.repository = [&f] { return f.repository.get(); };
        context.ideasState = [&f] { return f.ideas.get(); };
        page = std::make_unique<YourIdeasVotePage>(context, kVotingId);
        page->resize(1280, 720);
        page->show();
        // The vote alone is not enough: its cards may be made later, and a paint before that would
        // measure a page without ideas.
        settle([this] { return page->state().vote() && !page->findChildren<VoteIdeaCard*>().isEmpty(); });
        // The first paint happens here, so its one-time costs stay out of the timed loops.
        paint();
    }
    void paint() {
        QPainter painter(&frame);
        page->render(&painter);
    }
};

void BM_VoteInLargeVoting(benchmark::State& state) {
    OpenVoting open(static_cast<int>(state.range(0)));
    const VotePtr vote = open.page->state().vote();
    int next = 0;
    for (auto _ : state) {
        // The list is read again on each pass, since a vote changes counts and ranking, while next
        // moves on by one position.
        const QList<VoteIdea> ideas = vote->ideas();
        if (next >= ideas.size())
            break;
        VoteIdea idea = ideas.value(next++);
        // The task is kept rather than awaited here, so the repaint is timed without waiting for
        // it to finish; runSync completes it once the timer is paused.
        auto voting = open.page->state().voteForIdea(idea);
        // Delivers the updates and layouts the vote has posted, so the paint below shows their
        // result and the timing includes their cost.
        QCoreApplication::processEvents();
        open.paint();
        benchmark::DoNotOptimize(open.frame.constBits());
        state.PauseTiming();
        runSync(std::move(voting));
        // The next vote must not start while the state is still loading from this one.
        settle([&open] { return !open.page->state().isLoading(); });
        state.ResumeTiming();
    }
    state.counters["ideas"] = static_cast<double>(vote->ideas().size());
    state.counters["total"] = static_cast<double>(vote->totalLikes());
}
// The count is fixed because each pass moves on to another position in the list: 200 passes use 0
// to 199 of 500. A minimum time given on the command line does not change it.
BENCHMARK(BM_VoteInLargeVoting)->Arg(500)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_VotingPageDraw(benchmark::State& state) {
    OpenVoting open(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        open.paint();
        benchmark::DoNotOptimize(open.frame.constBits());
    }
}
// The argument becomes part of the reported name, and main looks this run up as
// BM_VotingPageDraw/500.
BENCHMARK(BM_VotingPageDraw)->Arg(500)->Unit(benchmark::kMillisecond);

IdeaPtr handedIdea() {
    auto idea = std::make_shared<Idea>();
    idea->id = 7777;
    idea->name = QStringLiteral("Электронная очередь в каждом отделении");
    // 55 characters repeated 8 times give a 440-character description, long enough to wrap over
    // several lines.
    idea->description = QString(QStringLiteral("Клиенты ждут меньше, сотрудники видят очередь заранее. ")).repeated(8);
    idea->rawStatus = IdeaStatus::inWork;
    // A fixed date keeps the drawn text the same from run to run; the six steps below fall on 1 to
    // 6 February.
    const QDateTime at(QDate(2026, 2, 1), QTime(9, 30));
    for (int i = 0; i < 6; ++i)
        idea->progress << IdeaProgress{at.addDays(i), IdeaGroupedStatus::inWork, QStringLiteral("Этап рассмотрения")};
    for (int i = 0; i < 3; ++i) {
        IdeaPreliminaryAnswer answer;
        answer.id = 100 + i;
        answer.task = QStringLiteral("Оценить стоимость");
        idea->preliminaryAnswers << answer;
    }
    idea->finalDecision = QStringLiteral("Внедряем в трёх офисах");
    return idea;
}

// The context holds the address of kit, so the caller's kit must outlive the page built from it.
IdeaDetailContext detailContext(KitContext& kit) {
    IdeaDetailContext c;
    c.kit = &kit;
    // No back end: the page shows the handed idea, which is what the first paint is about.
    c.store.repository = [] { return nullptr; };
    c.store.viewer = [] { return IdeaViewer{}; };
    return c;
}

void BM_IdeaDetailFirstPaint(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    QImage frame(QSize(1280, 720), QImage::Format_ARGB32_Premultiplied);
    const IdeaPtr idea = handedIdea();
    for (auto _ : state) {
        // Construction is inside the timing, while the kit, the idea and the image are shared by
        // the iterations.
        auto page = std::make_unique<IdeaDetailPage>(detailContext(kit), idea->id, idea);
        page->resize(1280, 720);
        QPainter painter(&frame);
        page->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
        // Tearing the page down and handling the events it leaves behind are kept out of the
        // timing, and out of the next iteration.
        state.PauseTiming();
        painter.end();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IdeaDetailFirstPaint)->Unit(benchmark::kMillisecond);

void BM_IdeaDetailSecondPaint(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    QImage frame(QSize(1280, 720), QImage::Format_ARGB32_Premultiplied);
    const IdeaPtr idea = handedIdea();
    auto page = std::make_unique<IdeaDetailPage>(detailContext(kit), idea->id, idea);
    page->resize(1280, 720);
    {
        // The block ends this painter before the loop opens its own, as an image takes one active
        // painter at a time.
        QPainter painter(&frame);
        page->render(&painter);
    }
    for (auto _ : state) {
        QPainter painter(&frame);
        page->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_IdeaDetailSecondPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The baseline comes first and the measured benchmark second. The names must match the
    // registered ones, including the /500 suffix.
    bench::RatioReporter reporter("BM_VotingPageDraw/500", "BM_VoteInLargeVoting/500",
                                  "a vote with its repaint over the repaint alone, 500 ideas");
    // The ratios can be printed only after this call, which runs the benchmarks and feeds the
    // reporter. Its result is the exit code, so a ratio over its goal does not fail the program.
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    reporter.printRatio("BM_IdeaDetailSecondPaint", "BM_IdeaDetailFirstPaint",
                        "the idea's page built and first drawn over its content drawn alone (goal: within 1.5)");
    return code;
}
