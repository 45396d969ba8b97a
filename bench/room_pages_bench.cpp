// The room pages at 1280x720, drawn offscreen.
//   BM_MembersScrollFrame: one scroll step of the members list over 2,000 members and the window
//     drawn (goal: under 16.7 ms).
//   BM_PhotosScrollFrame: one scroll step of the photos tab's grid over 3,000 photos whose
//     pictures are at hand, 5 columns, and the window drawn (goal: under 16.7 ms).
//   BM_PollQuestionKeystroke/0 and /1: a key typed into a question field and the window drawn;
//     /0 a bare QLineEdit, /1 the poll form's question field on its store, with the form's rules
//     following each key (goal: /1 within 2x of /0).

#include "widget_bench_main.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_messenger/pages/attached/room_attached_contents_view.h"
#include "zanth_messenger/pages/polls/create_poll_page.h"
#include "zanth_messenger/ui/users/users_list_view.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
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

// One step down (back to the top at the end) and the frame that shows it.
void scrollAndDraw(QWidget& window, QScrollBar* bar, QImage& frame, int step) {
    const int next = bar->value() + step;
    bar->setValue(next > bar->maximum() ? 0 : next);
    QCoreApplication::processEvents();
    QPainter painter(&frame);
    window.render(&painter);
}

void BM_MembersScrollFrame(benchmark::State& state) {
    zanth::KitContext kit;
    QList<zanth::messenger::User> members;
    for (int i = 0; i < 2000; ++i)
        members << zanth::messenger::User(QStringLiteral("@member%1:lumo.test").arg(i), zanth::messenger::Membership::join,
                                          QStringLiteral("Сотрудник номер %1").arg(i));
    zanth::messenger::UsersListView::Settings settings;
    settings.users = members;
    QWidget window;
    window.resize(1280, 720);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new zanth::messenger::UsersListView(kit, nullptr, settings);
    layout->addWidget(list);
    window.show();
    QCoreApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = list->list()->verticalScrollBar();
    for (auto _ : state)
        scrollAndDraw(window, bar, frame, 90);
    state.counters["frame"] = 0;
}
BENCHMARK(BM_MembersScrollFrame)->Unit(benchmark::kMillisecond);

void BM_PhotosScrollFrame(benchmark::State& state) {
    zanth::KitContext kit;
    QList<zanth::messenger::PhotoMessage> photos;
    for (int i = 0; i < 3000; ++i) {
        zanth::messenger::PhotoMessage photo;
        photo.id = QStringLiteral("$photo%1").arg(i);
        photo.url = QStringLiteral("mxc://lumo.test/photo%1").arg(i);
        photos << photo;
    }
    // The pictures come from the memory of the image cache: at hand at once.
    QImage picture(256, 256, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(70, 130, 160));
    {
        QPainter painter(&picture);
        painter.fillRect(40, 40, 120, 90, QColor(230, 200, 90));
    }
    QScrollArea window;
    window.resize(1280, 720);
    window.setWidgetResizable(true);
    window.setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* grid = new zanth::messenger::AttachedPhotoGrid(kit, [](int) {});
    grid->setPhotoSource([picture](const zanth::messenger::PhotoMessage&, QSize pixels,
                                   std::function<void(QImage)> done) {
        done(picture.size() == pixels ? picture : picture.scaled(pixels));
    });
    grid->setWindowWidth(1280);
    grid->setPhotos(photos);
    column->addWidget(grid);
    window.setWidget(content);
    window.show();
    QCoreApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = window.verticalScrollBar();
    for (auto _ : state)
        scrollAndDraw(window, bar, frame, 90);
    state.counters["frame"] = 1;
}
BENCHMARK(BM_PhotosScrollFrame)->Unit(benchmark::kMillisecond);

class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && run.counters.count("form"))
                keystroke[static_cast<int>(run.counters.at("form").value)] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && run.counters.count("frame"))
                frames[static_cast<int>(run.counters.at("frame").value)] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<int, double> keystroke;
    // Milliseconds a scroll frame: 0 the members, 1 the photos.
    std::map<int, double> frames;
};

} // namespace

int main(int argc, char** argv) {
    KeepingReporter reporter;
    const int status = bench::runWidgetBenchmarks(argc, argv, &reporter);
    if (reporter.keystroke.count(0) && reporter.keystroke.count(1) && reporter.keystroke[0] > 0)
        std::printf("poll question field / bare line editor: %.2f (goal: at most 2.00)\n",
                    reporter.keystroke[1] / reporter.keystroke[0]);
    if (reporter.frames.count(0) && reporter.frames.count(1))
        std::printf("scroll frame: members (2,000) %.2f ms, photos (3,000, 5 columns) %.2f ms (goal: each under 16.70)\n",
                    reporter.frames[0], reporter.frames[1]);
    return status;
}
