// The discounts' shared list and a section's list, offscreen, with the sections the stand knows:
//   BM_DiscountsBareGroupBy/5000: 5,000 discounts grouped by section in a plain loop, the same
//   list and the same eleven sections, without the store;
//   BM_DiscountsByCategory/5000: the store's groups after one discount of 5,000 changed, as a
//   like, a view or a favourite changes it (goal: within 1.5 times the bare group-by);
//   BM_DiscountsCategoryScrollFrame/100 and /1000: a section's list of that many discounts
//   scrolls on by about two rows and the page is drawn, once per iteration (goal: 1000 within 1.2
//   times 100, both under 16.7 ms).
// After the run lines give the ratios. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "ratio_reporter.h"
#include "support/teststand_process.h"
#include "widget_bench_main.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_discounts/pages/discounts_pages.h"
#include "zanth_discounts/repository/cms_discounts_repository.h"
#include "zanth_discounts/stores/discounts_state.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

using namespace zanth;
using testing_support::runSync;

namespace {

const QString kShops = QStringLiteral("Магазины");

CmsDiscount discountOf(int id, const QString& section) {
    return CmsDiscount::fromJson(boost::json::object{
        {"id", id},
        {"title", "Скидка партнёра на товары для дома и сада, предложение " + std::to_string(id)},
        {"section", section.toStdString()},
        {"type", "discounts"},
        {"tags", boost::json::array{"дом", "##семья"}},
        {"publishDate", "2026-03-05T09:00:00.000Z"},
        {"additionalAttributes",
         boost::json::object{{"amountOfDiscount", "до 30%"},
                             {"space", "ул. Ленина, 1"},
                             {"content", "Покажите пропуск на кассе."},
                             {"coordinator", "Орлова Н."}}},
        {"summary", boost::json::object{{"likesCount", 3}, {"viewsCount", 40}, {"isFavourite", id % 7 == 0}}}});
}

// The stand's sections, signed in, and a store that knows them.
struct DiscountsAtStand {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    std::unique_ptr<CmsDiscountsRepository> repository;
    std::unique_ptr<DiscountsState> store;
    KitContext kit;

    DiscountsAtStand() {
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        auto& registry = ServiceRegistry::instance();
        runSync(registry.get<AuthRepository>().login("ivan.petrov@go.lumo.test", "Lumo-2024!"));
        repository = std::make_unique<CmsDiscountsRepository>(
            registry.get<ApiClient>(), registry.get<UserErrors>(), registry.get<UserActionsRepository>());
        store = std::make_unique<DiscountsState>([this] { return repository.get(); });
        runSync(store->initialize());
        kit.setOptimizedGraphics(true);
    }
    ~DiscountsAtStand() {
        store.reset();
        repository.reset();
        ServiceRegistry::instance().reset();
    }
    // The store holds exactly these.
    void hold(const QList<CmsDiscount>& list) {
        store->dispose();
        runSync(store->initialize());
        store->handleLoadDiscountsResponse(ListLoadResult<CmsDiscount>::success(list, list.size()), true);
    }
};

std::unique_ptr<DiscountsAtStand> shared;
std::unique_ptr<discounts::DiscountsByCategoryPage> page;

// The page, the store and the stand end while the application still stands.
void endShared() {
    page.reset();
    shared.reset();
}

DiscountsAtStand& atStand() {
    if (!shared) {
        qAddPostRoutine(endShared);
        QLoggingCategory::setFilterRules(QStringLiteral("lumo.*=false"));
        shared = std::make_unique<DiscountsAtStand>();
    }
    return *shared;
}

// 5,000 discounts spread over the eleven sections.
QList<CmsDiscount> spread(const QStringList& sections, int count) {
    QList<CmsDiscount> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list << discountOf(10000 + i, sections[i % sections.size()]);
    return list;
}

void BM_DiscountsBareGroupBy(benchmark::State& state) {
    DiscountsAtStand& f = atStand();
    const QStringList sections = f.store->discountsCategories();
    const QList<CmsDiscount> list = spread(sections, int(state.range(0)));
    for (auto _ : state) {
        DiscountsState::Groups groups;
        groups.reserve(sections.size());
        QHash<QString, qsizetype> at;
        for (const QString& section : sections) {
            at.insert(section, groups.size());
            groups.push_back({section, {}});
        }
        for (const CmsDiscount& discount : list)
            if (const auto found = at.constFind(discount.section); found != at.cend())
                groups[*found].second.push_back(discount);
        benchmark::DoNotOptimize(groups.size());
    }
}
BENCHMARK(BM_DiscountsBareGroupBy)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_DiscountsByCategory(benchmark::State& state) {
    DiscountsAtStand& f = atStand();
    const QStringList sections = f.store->discountsCategories();
    const QList<CmsDiscount> list = spread(sections, int(state.range(0)));
    f.hold(list);
    CmsDiscount changed = list[list.size() / 2];
    for (auto _ : state) {
        changed.summary->setViewsCount(changed.viewsCount() + 1);
        f.store->updateDiscountItem(changed);
        const DiscountsState::Groups groups = f.store->discountsByCategory();
        benchmark::DoNotOptimize(groups.size());
    }
    state.counters["sections"] = double(f.store->discountsByCategory().size());
}
BENCHMARK(BM_DiscountsByCategory)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A section's list of that many discounts, shown and with its first page back.
discounts::DiscountsByCategoryPage* categoryPage(DiscountsAtStand& f, int count) {
    page.reset();
    QList<CmsDiscount> list;
    for (int i = 0; i < count; ++i)
        list << discountOf(20000 + i, kShops);
    f.hold(list);
    discounts::DiscountsPagesContext context;
    context.kit = &f.kit;
    context.discounts = f.store.get();
    page = std::make_unique<discounts::DiscountsByCategoryPage>(context, kShops);
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->resize(800, 900);
    page->show();
    // The section's first page comes back while the list is up; the rows are those held.
    for (int i = 0; i < 2000 && f.store->isLoading(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    return page.get();
}

void BM_DiscountsCategoryScrollFrame(benchmark::State& state) {
    DiscountsAtStand& f = atStand();
    discounts::DiscountsByCategoryPage* page = categoryPage(f, int(state.range(0)));
    auto* scroll = page->findChild<QAbstractScrollArea*>(QStringLiteral("DiscountsByCategoryPage__scroll"));
    if (!scroll) {
        state.SkipWithError("the section's list did not show");
        return;
    }
    bench::renderScrollFrames(state, *page, scroll->verticalScrollBar(), 200);
    state.counters["rows"] = double(page->findChildren<QWidget*>(QRegularExpression("^Discounts__discount_")).size());
}
BENCHMARK(BM_DiscountsCategoryScrollFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Opening a section of that many discounts: the page, its rows in view and one frame.
void BM_DiscountsCategoryOpen(benchmark::State& state) {
    DiscountsAtStand& f = atStand();
    for (auto _ : state) {
        discounts::DiscountsByCategoryPage* shown = categoryPage(f, int(state.range(0)));
        shown->grab();
    }
    page.reset();
}
BENCHMARK(BM_DiscountsCategoryOpen)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_DiscountsBareGroupBy/5000", "BM_DiscountsByCategory/5000",
                                  "the store's groups of 5,000 after a change over a bare group-by (goal: within 1.5)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    reporter.printRatio("BM_DiscountsCategoryScrollFrame/100", "BM_DiscountsCategoryScrollFrame/1000",
                        "scroll frame, 1000 discounts over 100 (goal: within 1.2)");
    reporter.printRatio("BM_DiscountsCategoryOpen/100", "BM_DiscountsCategoryOpen/1000",
                        "opening a section, 1000 discounts over 100");
    return code;
}
