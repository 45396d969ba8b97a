// The feedback list and the certificates' form, drawn offscreen at 1280x720:
//   BM_FeedbackScrollFrame/50 and /500: the feedback list over that many feedbacks scrolls on by
//   about a card and the page is drawn, once per iteration (goal: 500 within 1.2 times 50).
//   BM_CertificateSectionsSwitch: the form of another certificate type built, its sections laid out
//   and the page drawn, as when the user opens the next type (goal: under 16.7 ms).
// After the run a line gives the scroll ratio. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_claims/forms/pages/feedback/feedback_pages.h"
#include "zanth_claims/forms/pages/work_and_salary/work_and_salary_creation_page.h"
#include "zanth_claims/forms/stores/feedback/feedback_state.h"
#include "zanth_claims/forms/stores/work_and_salary/work_and_salary_creation_local_state.h"
#include "zanth_claims/models/claims_responses.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/virtual_list.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <memory>

using namespace zanth;
using namespace zanth::claims;

namespace {

// The claims go through the reply's own JSON reader, so the rows hold what a parsed reply would
// give. Status repeats every 7 claims and topic every 3, so their pairs repeat after 21.
QList<ClaimPtr> feedbacks(int count) {
    static const char* const statuses[] = {"NEW", "IN_WORK", "CLOSED", "CHECK", "COMPLETED", "REJECTED", "CONTAINS_VIRUSES"};
    static const char* const topics[] = {"ERROR", "PROPOSAL", "OTHER"};
    boost::json::array claims;
    for (int i = 0; i < count; ++i) {
        // The day stays within 10 to 27, so it always has two digits and exists in June: claim 17
        // gets 27 and claim 18 gets 10 again.
        const std::string day = std::to_string(10 + i % 18);
        claims.push_back(boost::json::object{
            {"id", 3000 + i},
            {"created", "2024-06-" + day + "T09:00:00.000Z"},
            {"description", "Добавьте тёмную тему в календарь, обращение " + std::to_string(i)},
            {"status", statuses[i % 7]},
            {"claimType", "FEEDBACK"},
            {"topic", topics[i % 3]},
            {"zetra_incident_id", i % 2 ? boost::json::value(std::to_string(4500 + i)) : boost::json::value("")},
        });
    }
    boost::json::object reply{{"success", true}, {"errors", boost::json::array()}, {"total", count}, {"data", std::move(claims)}};
    return FetchClaimsResponse::fromJson(reply).data;
}

void BM_FeedbackScrollFrame(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    // The lookup yields no repository, so the claims are put in by hand before the page is built.
    // The total equals the number held, as for a list loaded to its end.
    FeedbackState store([]() -> ClaimsRepository* { return nullptr; });
    const int count = static_cast<int>(state.range(0));
    store.bindableClaims().setValue(feedbacks(count));
    store.bindableTotalCount().setValue(count);
    FeedbackPagesContext context;
    context.claims.kit = &kit;
    context.feedback = &store;
    // Declared after the kit and the store it points to, so it is destroyed before them.
    FeedbackPage page(context);
    page.resize(1280, 720);
    page.show();
    // The scroll bar has its range only after the list is laid out, which takes a few passes of
    // the event loop.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QScrollBar* bar = page.list()->verticalScrollBar();
    bench::renderScrollFrames(state, page, bar);
    // These counters show what was measured: the rows the list really had and how far it could
    // scroll. A range of 0 would mean that no frame moved.
    state.counters["feedbacks"] = static_cast<double>(page.list()->rowCount());
    state.counters["range"] = bar->maximum();
}
BENCHMARK(BM_FeedbackScrollFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_CertificateSectionsSwitch(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    // With no collaborators to load anything, the types are filled in and the state is marked
    // initialized by hand below.
    ClaimsState claims(ClaimsState::Collaborators{});
    QList<ClaimTypeModel> types;
    const QList<ClaimType> all{ClaimType::workBook,  ClaimType::personnelReference, ClaimType::ndfl2,
                               ClaimType::childCare, ClaimType::birthAllowance,     ClaimType::socialProtection};
    for (ClaimType type : all)
        types << ClaimTypeModel{type, claimType2Str(type)};
    claims.bindableTypes().setValue(types);
    claims.bindableIsInitialized().setValue(true);
    QImage canvas(1280, 720, QImage::Format_ARGB32_Premultiplied);
    int next = 0;
    std::unique_ptr<WorkAndSalaryCreationPage> page;
    for (auto _ : state) {
        // The previous form goes before the next is built, so two never exist at once. This
        // happens inside the timed part, so from the second pass on a switch includes the old
        // form's teardown.
        page.reset();
        WorkAndSalaryPagesContext context;
        context.claims.kit = &kit;
        context.claims.state = &claims;
        // The index wraps after the six types, so pass 5 shows socialProtection and pass 6
        // workBook again. Neighbouring passes always differ in type, which makes each one a real
        // switch.
        page = std::make_unique<WorkAndSalaryCreationPage>(context, all[next++ % all.size()]);
        page->resize(1280, 720);
        page->show();
        // The form's own store becomes ready through the event loop, so events run until it says
        // so. The pass after that handles what its readiness queued, before the form is drawn.
        while (!page->store().isInitialized())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The painter ends with the loop body, which frees the canvas for the next pass's painter
        // and comes before the form is destroyed.
        QPainter painter(&canvas);
        page->render(&painter);
    }
    page.reset();
}
BENCHMARK(BM_CertificateSectionsSwitch)->Unit(benchmark::kMillisecond);

} // namespace

// The names must match the registered ones with their argument appended, the smaller list first as
// the base: 1.1 ms for 500 over 1.0 ms for 50 gives 1.1, within the goal. The ratio can be printed
// only after the run, and it doesn't affect the exit code, which is the run's own.
int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_FeedbackScrollFrame/50", "BM_FeedbackScrollFrame/500",
                                  "scroll frame, 500 feedbacks over 50 (goal: within 1.2)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
