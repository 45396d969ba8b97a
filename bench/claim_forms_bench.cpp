// The supply claim form, drawn offscreen at 1280x720:
//   BM_SupplySections/<subtype>: the form's sections built again for the store as it stands and
//   the page drawn, once per iteration, for each subtype filled in (goal: under 16.7 ms);
//   BM_LongFieldKeystroke/0 and /1: a key typed into a bare QPlainTextEdit and into the form's
//   2000-character description field holding 1,500 characters, the repaint included (goal: the
//   field within 2 times the bare editor).
// After the run a line gives the keystroke ratio. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_claims/forms/pages/supply_claim_creation_page.h"
#include "zanth_claims/forms/stores/supply_claim_creation_local_state.h"
#include "zanth_claims/pages/claims_pages_context.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>

#include <memory>

using namespace zanth;
using namespace zanth::claims;

namespace {

// The benchmark argument is an index into this array, so run /0 measures businessCard, /3
// furniture and /11 recruitment. A subtype added here is measured only once the upper bound of
// DenseRange below grows with it.
const ClaimType kSubtypes[] = {ClaimType::businessCard, ClaimType::postcash, ClaimType::chancery, ClaimType::furniture,
                               ClaimType::cleaning,     ClaimType::fixing,   ClaimType::trip,     ClaimType::tko,
                               ClaimType::other,        ClaimType::payingCard, ClaimType::promo,  ClaimType::recruitment};

// The painter is a local, so painting on the frame has ended by the time the caller draws again.
// The frame isn't cleared between calls: each drawing goes over the last one.
void draw(QWidget& window, QImage& frame) {
    QPainter painter(&frame);
    window.render(&painter);
    benchmark::DoNotOptimize(frame.constBits());
}

// Setup, the wait for the store and one first build and draw stay outside the timed loop. The page
// is a child of the window, which is declared after the kit, claims and context and so is
// destroyed before them, taking the page with it.
void BM_SupplySections(benchmark::State& state) {
    const ClaimType type = kSubtypes[state.range(0)];
    KitContext kit;
    kit.setOptimizedGraphics(true);
    ClaimsState claims({});
    QList<ClaimTypeModel> offered;
    for (const ClaimType t : kSubtypes)
        offered << ClaimTypeModel{t, claimType2Str(t)};
    // The offered types and the initialized flag are in place before the page is constructed over
    // this state.
    claims.bindableTypes().setValue(offered);
    claims.bindableIsInitialized().setValue(true);
    ClaimsPagesContext context;
    context.kit = &kit;
    context.state = &claims;
    context.unitGuid = [] { return std::optional<QString>(QStringLiteral("dep-it")); };
    context.unitName = [] { return std::optional<QString>(QStringLiteral("Департамент ИТ")); };
    QWidget window;
    window.resize(1280, 720);
    auto* page = new SupplyClaimCreationPage(context, type, &window);
    page->resize(window.size());
    window.show();
    // Events are pumped by hand until the page's store is ready. The deadline bounds the wait at
    // five seconds.
    QDeadlineTimer ready(5000);
    while (!page->store().isInitialized() && !ready.hasExpired())
        QCoreApplication::processEvents();
    SupplyClaimCreationLocalState& store = page->store();
    // The fields a filled form shows: the choices that open its second-level sections.
    const ClaimModelDropdownOption chosen{{QStringLiteral("OTHER"), QStringLiteral("Другое"), {}, {}}};
    // These choices go in before rebuildSections(), which builds the sections from what the store
    // holds at that moment.
    store.setPromoCategoryOption(ClaimModelDropdownOption{{QStringLiteral("POSTERS_IN_HOLDERS"), QStringLiteral("Плакаты"), {}, {}}});
    store.setVacancyOption(chosen);
    store.commentState().setControllerText(QStringLiteral("Нужно к понедельнику"));
    page->rebuildSections();
    QCoreApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    draw(window, frame);
    for (auto _ : state) {
        page->rebuildSections();
        // No event loop runs between iterations, so widgets handed to deleteLater() would pile up;
        // delivering their deletion here keeps that cost inside the measured frame.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        draw(window, frame);
    }
    state.SetLabel(claimType2Str(type).toStdString());
}
// DenseRange includes both ends: 0 to 11 gives twelve runs.
BENCHMARK(BM_SupplySections)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

// sendEvent delivers synchronously and takes no ownership, so the events can live on the stack.
// Backspace is recognised by its key code and needs no text.
void type(QWidget* editor, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &release);
}

void BM_LongFieldKeystroke(benchmark::State& state) {
    const bool kitField = state.range(0) == 1;
    // The sentence is 27 characters long; 60 repeats give 1,620, cut to 1,500.
    const QString typed = QStringLiteral("Принтер печатает полосами. ").repeated(60).left(1500);
    KitContext kit;
    QWidget window;
    window.resize(1280, 720);
    ZanthTextFieldStateLocal store;
    QWidget* editor = nullptr;
    if (kitField) {
        auto initializing = store.initialize(typed);
        Q_UNUSED(initializing);
        ZanthTextField_long::Settings s;
        s.hint = QStringLiteral("Введите комментарий к заявке");
        s.minLines = 5;
        s.maxLines = 5;
        s.maxLength = kClaimLongTextLimit;
        s.showLengthLine = true;
        auto* field = new ZanthTextField_long(kit, store, s, &window);
        // Same geometry as the bare editor below, so both variants repaint an equal area.
        field->setGeometry(24, 24, 800, 200);
        // Keys go straight to the inner editor, as the events are sent to a given widget, not
        // routed by focus.
        editor = field->textEdit();
    } else {
        auto* plain = new QPlainTextEdit(typed, &window);
        plain->setGeometry(24, 24, 800, 200);
        editor = plain;
    }
    window.show();
    QCoreApplication::processEvents();
    editor->setFocus();
    // Typing and erasing alternate, so the text swings between 1,500 and 1,501 characters: its
    // length neither drifts with the iteration count nor reaches the field's limit.
    bool add = true;
    for (auto _ : state) {
        if (add)
            type(editor, Qt::Key_A, QStringLiteral("a"));
        else
            type(editor, Qt::Key_Backspace, QString());
        add = !add;
        // The edit only schedules a repaint; processing events here brings it into the timing.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LongFieldKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_LongFieldKeystroke/0", "BM_LongFieldKeystroke/1",
                                  "keystroke, description field over a bare editor (goal: within 2)");
    // The exit code is kept so that the ratio can be printed after the runs have supplied its two
    // times.
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
