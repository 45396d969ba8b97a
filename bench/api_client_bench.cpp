// One REST call through the whole client (token check, interceptor, request log,
// load-result runner) beside a bare QNetworkAccessManager request to the same
// endpoint of the local test back end, and the client's wall and CPU time over
// the bare request's; then the same over the bare request whose JSON reply is parsed.
//
// Two measurements. First each side runs in eight short turns, interleaved, and the ratios come
// from the medians; --benchmark_repetitions=<n> sets the turns (1: one long run each). Turns of half
// a second still meet the machine in different states: on a small VM their ratios scatter by ±0.1.
// Then BM_InAlternatingBlocks runs the sides in blocks of 64 requests that take turns within one
// run, and takes the median of the blocks' ratios: its figures are the ones to quote. It has a
// fourth side, the bare request with the client's headers and its JSON parsed, which leaves the
// client's own work alone in the ratio.
// API_CLIENT_BENCH_ITERATIONS=<n> runs each of the first three exactly n times, once (for
// instruction counts under callgrind, which do not depend on the machine's load).

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "ratio_reporter.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/stores/logs_state.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace zanth;
using testing_support::runSync;

namespace {

struct Fixture {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    QString url;

    Fixture() {
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        auto& registry = ServiceRegistry::instance();
        runSync(registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        url = stand.baseUrl().toString(QUrl::StripTrailingSlash) + "/stand/sample.json";
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The stand keeps every request it is sent: emptied before each run, so that a long run neither
// grows it without end nor measures its growing.
Fixture& freshFixture() {
    Fixture& f = fixture();
    f.stand.clearRequests();
    return f;
}

QCoro::Task<QByteArray> bareGet(QNetworkAccessManager& nam, QNetworkRequest request) {
    QNetworkReply* reply = nam.get(request);
    auto coReply = qCoro(reply);
    auto finished = coReply.waitForFinished();
    co_await std::move(finished);
    reply->deleteLater();
    co_return reply->readAll();
}

QCoro::Task<QByteArray> bareGet(QNetworkAccessManager& nam, const QUrl& url) {
    return bareGet(nam, QNetworkRequest(url));
}

void BM_BareNetworkAccessManager(benchmark::State& state) {
    Fixture& f = freshFixture();
    QNetworkAccessManager nam;
    for (auto _ : state)
        benchmark::DoNotOptimize(runSync(bareGet(nam, QUrl(f.url))));
}

// The bare request and what any caller does next with its reply: the JSON parsed, as the client
// parses it. Printed beside the plain baseline, never instead of it.
void BM_BareNetworkAccessManagerParsed(benchmark::State& state) {
    Fixture& f = freshFixture();
    QNetworkAccessManager nam;
    for (auto _ : state) {
        const QByteArray body = runSync(bareGet(nam, QUrl(f.url)));
        auto parsed = json::parse(body);
        if (!parsed) {
            state.SkipWithError("the reply is not JSON");
            break;
        }
        benchmark::DoNotOptimize(parsed);
    }
}

// As the repositories call it: the texts are literals, made once, not converted at every call.
QCoro::Task<LoadResult<bool>> clientCall(const UserErrors& userErrors, ApiClient* api, const QString& url) {
    return loadResult<bool, JsonDataResponse>(
        userErrors, QStringLiteral("Не удалось"),
        [](const boost::json::value* json) { return JsonDataResponse::fromJson(json); },
        [api, url] { return api->get(url); },
        [](const JsonDataResponse&) { return LoadResult<bool>::success(true); }, QStringLiteral("замер"));
}

void BM_ApiClientLoadResult(benchmark::State& state) {
    Fixture& f = freshFixture();
    const QString url = f.url;
    ApiClient* api = &ServiceRegistry::instance().get<ApiClient>();
    const UserErrors& userErrors = ServiceRegistry::instance().get<UserErrors>();
    for (auto _ : state) {
        if (!runSync(clientCall(userErrors, api, url)).isSuccess()) {
            state.SkipWithError("the call failed");
            break;
        }
    }
}

// All sides inside one run, in blocks of requests that take turns, the order rotating: neighbouring
// blocks meet the same machine, so its drift (other processes, the VM's host) falls on every side
// alike instead of on one side's turn. The ratios are the medians of the blocks' ratios.
struct BlockTimes {
    double wall = 0;
    double cpu = 0;
};

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

BlockTimes timeBlock(int requests, const std::function<void()>& request) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    for (int i = 0; i < requests; ++i)
        request();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(),
            threadCpuSeconds() - cpuStart};
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 != 0)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// The sides of the blocks: the baselines first, the client last.
enum Side { kBare, kParsed, kAsSent, kClient, kSides };

// The client over each baseline of the blocks, in the order of their sides.
struct BlockRatios {
    BlockTimes over[kClient];
    bool measured = false;
};

// Of the last run, for the lines printed after the table.
BlockRatios lastBlockRatios;

// The request the client sends, with its headers (the token's among them), without the client:
// what Qt alone makes of the headers the back end requires.
QNetworkRequest requestAsTheClientSends(const Settings& settings) {
    QNetworkRequest request;
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("X-Requested-With", "XMLHttpRequest");
    for (const auto& [name, value] : api_environment::appInfoHeaders(settings))
        request.setRawHeader(name.toUtf8(), value.toUtf8());
    request.setRawHeader("authorization", "Bearer " + api_environment::accessToken(settings).toUtf8());
    return request;
}

void BM_InAlternatingBlocks(benchmark::State& state) {
    Fixture& f = freshFixture();
    const QString url = f.url;
    QNetworkAccessManager nams[3];
    const QNetworkRequest asSent = requestAsTheClientSends(*f.settings);
    ApiClient* api = &ServiceRegistry::instance().get<ApiClient>();
    const UserErrors& userErrors = ServiceRegistry::instance().get<UserErrors>();
    bool failed = false;
    const auto parsed = [&failed](const QByteArray& body) {
        auto value = json::parse(body);
        failed = failed || !value;
        benchmark::DoNotOptimize(value);
    };
    const std::function<void()> sides[kSides] = {
        [&] { benchmark::DoNotOptimize(runSync(bareGet(nams[0], QUrl(url)))); },
        [&] { parsed(runSync(bareGet(nams[1], QUrl(url)))); },
        [&] {
            QNetworkRequest request = asSent;
            request.setUrl(QUrl(url));
            parsed(runSync(bareGet(nams[2], std::move(request))));
        },
        [&] { failed = failed || !runSync(clientCall(userErrors, api, url)).isSuccess(); },
    };
    const int requests = static_cast<int>(state.range(0));
    // The first requests of a side open its connection.
    for (const auto& side : sides)
        timeBlock(requests, side);
    std::vector<double> wall[kClient];
    std::vector<double> cpu[kClient];
    int first = 0;
    for (auto _ : state) {
        BlockTimes times[kSides];
        for (int i = 0; i < kSides; ++i) {
            const int side = (first + i) % kSides;
            times[side] = timeBlock(requests, sides[side]);
        }
        first = (first + 1) % kSides;
        if (failed) {
            state.SkipWithError("a request failed");
            return;
        }
        for (int base = 0; base < kClient; ++base) {
            wall[base].push_back(times[kClient].wall / times[base].wall);
            cpu[base].push_back(times[kClient].cpu / times[base].cpu);
        }
    }
    for (int base = 0; base < kClient; ++base)
        lastBlockRatios.over[base] = {median(wall[base]), median(cpu[base])};
    lastBlockRatios.measured = true;
    state.counters["cpu_ratio"] = lastBlockRatios.over[kBare].cpu;
    state.counters["wall_ratio"] = lastBlockRatios.over[kBare].wall;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The debug log of every call would dominate the figure.
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.*.debug=false"));
    // Started before the runs, so that its login is not in the figures.
    fixture();
    const char* fixed = std::getenv("API_CLIENT_BENCH_ITERATIONS");
    const auto given = [argc, argv](std::string_view flag) {
        return std::any_of(argv + 1, argv + argc, [flag](const char* argument) {
            return std::string_view(argument).starts_with(flag);
        });
    };
    const bool minTimeGiven = given("--benchmark_min_time");
    const long iterations = fixed ? std::strtol(fixed, nullptr, 10) : 0;
    // One long run of each side after the other measures the machine's drift as much as the
    // client: by default the three run in eight short turns in random order, and the ratios come
    // from the medians.
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=8";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    const bool turns = iterations <= 0 && !given("--benchmark_repetitions");
    if (turns) {
        arguments.push_back(repetitions.data());
        if (!given("--benchmark_enable_random_interleaving"))
            arguments.push_back(interleaving.data());
    }
    int argumentCount = static_cast<int>(arguments.size());
    for (auto* registered :
         {benchmark::RegisterBenchmark("BM_BareNetworkAccessManager", BM_BareNetworkAccessManager),
          benchmark::RegisterBenchmark("BM_BareNetworkAccessManagerParsed",
                                       BM_BareNetworkAccessManagerParsed),
          benchmark::RegisterBenchmark("BM_ApiClientLoadResult", BM_ApiClientLoadResult)}) {
        registered->Unit(benchmark::kMicrosecond);
        if (iterations > 0)
            registered->Iterations(iterations);
        else if (!minTimeGiven)
            registered->MinTime(turns ? 0.5 : 2.0);
    }
    // Its own iterations and one repetition: its ratios come from its blocks, not from turns.
    if (iterations <= 0) {
        benchmark::RegisterBenchmark("BM_InAlternatingBlocks", BM_InAlternatingBlocks)
            ->Arg(64)
            ->Iterations(100)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argumentCount, arguments.data());
    bench::RatioReporter reporter("BM_BareNetworkAccessManager", "BM_ApiClientLoadResult",
                                  "client / bare request");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    reporter.printRatio("BM_BareNetworkAccessManagerParsed", "BM_ApiClientLoadResult",
                        "client / bare request with its JSON parsed");
    if (lastBlockRatios.measured) {
        const char* labels[kClient] = {"client / bare request", "client / bare request with its JSON parsed",
                                       "client / bare request with the client's headers and its JSON parsed"};
        for (int base = 0; base < kClient; ++base) {
            std::printf("in alternating blocks, %s: wall %.2f, CPU %.2f\n", labels[base],
                        lastBlockRatios.over[base].wall, lastBlockRatios.over[base].cpu);
        }
    }
    benchmark::Shutdown();
    ServiceRegistry::instance().reset();
    return 0;
}
