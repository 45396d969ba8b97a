// The room pages at 1280x720, drawn offscreen.
//   BM_PollQuestionKeystroke/0 and /1: a key typed into a question field and the window drawn;
//     /0 a bare QLineEdit, /1 the poll form's question field on its store, with the form's rules
//     following each key (goal: /1 within 2x of /0).

#include "widget_bench_main.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_messenger/pages/polls/create_poll_page.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <map>

namespace {

void type(QWidget* editor, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &release);
}

void BM_PollQuestionKeystroke(benchmark::State& state) {
    const bool form = state.range(0) == 1;
    zanth::KitContext kit;
    QWidget window;
    window.resize(1280, 720);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* editor = nullptr;
    if (form) {
        zanth::messenger::CreatePollPageContext context;
        context.kit = &kit;
        auto* page = new zanth::messenger::CreatePollPage(context, nullptr, std::nullopt, false);
        layout->addWidget(page);
        editor = page->questionField()->editor();
    } else {
        auto* line = new QLineEdit;
        line->setMaxLength(340);
        layout->addWidget(line);
        layout->addStretch();
        editor = line;
    }
    window.show();
    QCoreApplication::processEvents();
    editor->setFocus();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&frame);
        window.render(&painter);
    }
    // A question of some length, so that the rules read a real text.
    for (const QChar c : QStringLiteral("Где проведём летний корпоратив"))
        type(editor, Qt::Key_unknown, QString(c));
    QCoreApplication::processEvents();
    bool add = true;
    for (auto _ : state) {
        if (add)
            type(editor, Qt::Key_A, QStringLiteral("a"));
        else
            type(editor, Qt::Key_Backspace, QString());
        add = !add;
        // The repaint the key asked for, and the form's redraws of a later turn.
        QCoreApplication::processEvents();
    }
    state.counters["form"] = form ? 1 : 0;
}
BENCHMARK(BM_PollQuestionKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && run.counters.count("form"))
                keystroke[static_cast<int>(run.counters.at("form").value)] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<int, double> keystroke;
};

} // namespace

int main(int argc, char** argv) {
    KeepingReporter reporter;
    const int status = bench::runWidgetBenchmarks(argc, argv, &reporter);
    if (reporter.keystroke.count(0) && reporter.keystroke.count(1) && reporter.keystroke[0] > 0)
        std::printf("poll question field / bare line editor: %.2f (goal: at most 2.00)\n",
                    reporter.keystroke[1] / reporter.keystroke[0]);
    return status;
}
