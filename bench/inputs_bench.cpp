// Form inputs at 1280x720, drawn offscreen.
//   BM_KeystrokeRepaint/0 and /1: a key typed into the first of 40 fields and the window drawn;
//     /0 bare QLineEdits, /1 the kit's text fields on their stores (goal: /1 within 2x of /0).
//   BM_PickerResultsScrollFrame: the users sheet's rows (employee tile with its round checkbox)
//     over 1,000 results scroll on by about a row and a half and the window is drawn (goal: under
//     16.7 ms).
//   BM_CalendarPopupOpen: the month calendar card opens under its field and the window is drawn
//     (goal: under 100 ms).
//   BM_PasteMegabyte/0 and /1: a megabyte pasted into the kit's multi-line editor and laid out,
//     /0 prose, /1 one word without a space (goal: /1 within 2x of /0).

#include "widget_bench_main.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/overlay_controller.h"
#include "zanth_common/ui/components/zanth_calendar_date_picker.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Each benchmark here builds an offscreen window, drives one widget with synthetic events or
// direct calls, and forces the drawing or layout that follows inside the timed loop. Widgets are
// built and first shown before the loop, so those costs stay out of the figures. The keystroke and
// paste benchmarks mark their runs with the counters "kit" and "word". KeepingReporter finds their
// times by those counters, and main divides each pair once the run is over.
constexpr int kFields = 40;

// Renders the whole window synchronously, whatever part of it is dirty, so the cost does not
// depend on when Qt would schedule a repaint.
void draw(QWidget& window, QImage& frame) {
    QPainter painter(&frame);
    window.render(&painter);
    benchmark::DoNotOptimize(frame.constBits());
}

// Delivers the press and the release straight to the editor, past the window system and the focus,
// so the caller must pass the very widget that handles keys. Both events are handled by the time
// it returns; any repaint they ask for is only queued.
void type(QWidget* editor, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &release);
}

void BM_KeystrokeRepaint(benchmark::State& state) {
    const bool kit = state.range(0) == 1;
    zanth::KitContext context;
    QWidget window;
    window.resize(1280, 720);
    auto* grid = new QGridLayout(&window);
    // Keeps the stores alive through the loop. Moving a unique_ptr in leaves the store itself in
    // place, so the reference already given to its field stays good.
    std::vector<std::unique_ptr<zanth::ZanthTextFieldStateLocal>> stores;
    QWidget* first = nullptr;
    for (int i = 0; i < kFields; ++i) {
        QWidget* editor = nullptr;
        if (kit) {
            auto store = std::make_unique<zanth::ZanthTextFieldStateLocal>();
            auto initializing = store->initialize(QStringLiteral("Поле %1").arg(i));
            Q_UNUSED(initializing);
            zanth::ZanthTextField::Settings s;
            s.label = QStringLiteral("Название %1").arg(i);
            s.maxLines = 1;
            s.maxLength = 100;
            auto* field = new zanth::ZanthTextField(context, *store, s);
            // Four fields to a row: field 5 lands in row 1, column 1, and the last, 39, in row 9,
            // column 3.
            grid->addWidget(field, i / 4, i % 4);
            editor = field->editor();
            stores.push_back(std::move(store));
        } else {
            auto* line = new QLineEdit(QStringLiteral("Поле %1").arg(i));
            grid->addWidget(line, i / 4, i % 4);
            editor = line;
        }
        if (!first)
            first = editor;
    }
    window.show();
    QCoreApplication::processEvents();
    first->setFocus();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    // Takes the cost of the first full paint before timing starts.
    draw(window, frame);
    // Letter and Backspace alternate, so the first field's text only swings between 6 and 7
    // characters. The work per key stays even and the limit of 100 is never reached, however many
    // iterations run.
    bool add = true;
    for (auto _ : state) {
        if (add)
            type(first, Qt::Key_A, QStringLiteral("a"));
        else
            type(first, Qt::Key_Backspace, QString());
        add = !add;
        // The repaint the key asked for: what changed, into the window's backing store.
        QCoreApplication::processEvents();
    }
    // The reporter uses this value as its key, so it must stay a plain 0 or 1, not a rate or an
    // average.
    state.counters["kit"] = kit ? 1 : 0;
}
BENCHMARK(BM_KeystrokeRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Supplies nothing but a number of rows: the row widgets are filled from the row number, so no
// data is needed. A valid parent has no children, which keeps the model a flat list.
class CountModel : public QAbstractListModel {
public:
    explicit CountModel(int count) : m_count(count) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int m_count;
};

zanth::ZanthUser benchUser(int row) {
    zanth::ZanthUser user(QStringLiteral("user-%1").arg(row));
    user.upn = QStringLiteral("user%1@go.lumo.test").arg(row);
    user.surname = QStringLiteral("Кузнецова%1").arg(row);
    user.name = QStringLiteral("Мария");
    user.role = QStringLiteral("Ведущий специалист");
    return user;
}

void BM_PickerResultsScrollFrame(benchmark::State& state) {
    zanth::KitContext kit;
    // Declared before the window, so it is destroyed after the list that points to it.
    CountModel model(1000);
    QWidget window;
    window.resize(1280, 720);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new zanth::VirtualList;
    layout->addWidget(list);
    list->setRowHeight(72);
    // The first function makes an empty holder, the second fills a holder for a given row. The
    // tile is built anew on each fill, so that cost is part of a scroll frame.
    list->setWidgetRows(
        [](QWidget* parent) {
            auto* holder = new QWidget(parent);
            auto* l = new QVBoxLayout(holder);
            l->setContentsMargins(0, 0, 0, 0);
            return holder;
        },
        [&kit](QWidget* holder, int row) {
            QLayout* l = holder->layout();
            // A holder may come back for another row, so the old tile goes first, or tiles would
            // pile up in it. takeAt hands over the layout item but does not delete its widget,
            // hence the two deletes.
            while (QLayoutItem* item = l->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            zanth::ZanthCheckbox::Settings box;
            box.value = row % 7 == 0;
            box.shape = zanth::ZanthCheckboxShape::circle;
            box.tapTargetSize = zanth::CheckboxTapTarget::shrinkWrap;
            box.onChanged = [](bool) {};
            zanth::ListTileUserOptions options;
            options.trailing = new zanth::ZanthCheckbox(kit, box);
            l->addWidget(zanth::ZanthListTile::user(
                kit, benchUser(row), [] {}, options));
        });
    list->setModel(&model);
    window.show();
    QCoreApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = list->verticalScrollBar();
    draw(window, frame);
    for (auto _ : state) {
        // With rows of 72, a step of 107 is about 1.5 rows, so new rows keep coming into view.
        // Past the end the bar returns to 0; left clamped at the maximum it would stop moving and
        // the frames would have no new rows to fill.
        const int next = bar->value() + 107;
        bar->setValue(next > bar->maximum() ? 0 : next);
        draw(window, frame);
    }
}
BENCHMARK(BM_PickerResultsScrollFrame)->Unit(benchmark::kMillisecond);

void BM_CalendarPopupOpen(benchmark::State& state) {
    zanth::KitContext kit;
    QWidget window;
    window.resize(1280, 720);
    auto* layer = new zanth::OverlayLayer(&window);
    zanth::OverlayController controller;
    auto* field = new QLineEdit(QStringLiteral("17.01.2023"));
    zanth::ZanthCalendarDatePicker::Settings s;
    s.value = QDate(2023, 1, 17);
    s.overlayController = &controller;
    s.overlay = layer;
    auto* picker = new zanth::ZanthCalendarDatePicker(kit, field, s, &window);
    picker->setGeometry(900, 100, 300, 48);
    window.show();
    QCoreApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        controller.show();
        draw(window, frame);
        // Closing the card is not part of the figure, but it has to finish before the next show so
        // that every iteration starts from a closed popup.
        state.PauseTiming();
        controller.hide();
        QCoreApplication::processEvents();
        // Deferred deletions wait for the proper event loop level, so they are sent by hand here.
        // Otherwise widgets dropped with deleteLater could pile up over the iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CalendarPopupOpen)->Unit(benchmark::kMillisecond);

void BM_PasteMegabyte(benchmark::State& state) {
    const bool oneWord = state.range(0) == 1;
    // The size counts characters, not bytes. The prose unit has 12 of them, so 1048576 / 12 =
    // 87381 repeats give 1048572 characters, four fewer than the single word: close enough to
    // compare.
    constexpr int kSize = 1024 * 1024;
    const QString text = oneWord ? QString(kSize, QLatin1Char('x'))
                                 : QStringLiteral("слово и ещё ").repeated(kSize / 12);
    QWidget window;
    window.resize(600, 400);
    auto* edit = new zanth::GrowingTextEdit(&window);
    edit->setLineLimits(3, 8);
    edit->resize(560, 200);
    window.show();
    for (auto _ : state) {
        // Clearing is timed too: from the second iteration on it drops the text pasted before.
        edit->clear();
        edit->insertPlainText(text);
        benchmark::DoNotOptimize(edit->lineCount());
    }
    state.counters["word"] = oneWord ? 1 : 0;
}
BENCHMARK(BM_PasteMegabyte)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps the real time per iteration of the marked runs while still printing the usual table.
// Aggregates such as mean and median are passed over, and so are runs without iterations. With
// repetitions each run overwrites the one before, so the ratio comes from the last repetition of
// each variant.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && run.counters.count("kit"))
                keystroke[static_cast<int>(run.counters.at("kit").value)] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && run.counters.count("word"))
                paste[static_cast<int>(run.counters.at("word").value)] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Both maps go from the benchmark's argument, 0 or 1, to its time. The two variants of a
    // benchmark share one time unit, so their ratio needs no conversion.
    std::map<int, double> keystroke;
    std::map<int, double> paste;
};

} // namespace

int main(int argc, char** argv) {
    KeepingReporter reporter;
    const int status = bench::runWidgetBenchmarks(argc, argv, &reporter);
    // A benchmark filter can leave out one variant or both, so a ratio is printed only when both
    // times are there and the divisor is above zero. For example, 150 over 100 microseconds prints
    // 1.50.
    if (reporter.keystroke.count(0) && reporter.keystroke.count(1) && reporter.keystroke[0] > 0)
        std::printf("kit fields / bare line editors: %.2f (goal: at most 2.00)\n",
                    reporter.keystroke[1] / reporter.keystroke[0]);
    if (reporter.paste.count(0) && reporter.paste.count(1) && reporter.paste[0] > 0)
        std::printf("one word / prose, a megabyte pasted: %.2f (goal: at most 2.00)\n",
                    reporter.paste[1] / reporter.paste[0]);
    // The ratios are information only: a missed goal does not change the exit code.
    return status;
}
