// The message views at 1280x720, drawn offscreen.
//   BM_ScreenOf30Messages: 30 mixed messages (texts, photos, polls, calls, cards, lines), built
//     once, are laid out at the list's width and painted into a 1280x720 frame (goal: under
//     16.7 ms); the height cache is cleared and the width changes each time, so every row is
//     measured anew. BM_Build30Messages: building those 30 views from their events.
//   BM_TextRuns10KB / BM_PlainLayout10KB: a 10 KB message with markup split into runs and laid out
//     by width, beside a plain QTextLayout of the same text and font (goal: under 2 ms, and within
//     3 times the plain layout; the ratio is printed at the end).
//   BM_CodeBlock/100 vs /10000: a message of a code block of that many lines built, measured and
//     its first screen painted, as a row coming into sight (goal: the 10,000 lines under 50 ms, the
//     longest run of the UI thread a first visit may take). Their ratio is printed, not a goal: a
//     body's runs are read whole, since a mark may pair anywhere in it, and lines that surely fit
//     are counted unshaped, so the block costs its length in reading and only its first screen in
//     shaping; 10,000 lines read a hundred times what 100 do.
//   BM_LongMessage/1 vs /100: a message of that many kilobytes of prose in paragraphs, the same
//     (goal: 100 KB under 50 ms). Their ratio is printed, not a goal: a layout shapes up to 12,000
//     characters (about seven screens, then "…"), so 100 KB shapes twelve times what 1 KB does, and
//     a lower cap would show less of a long message.
//   BM_PollOfAnswers/10 vs /10000: a poll of that many answers, the same (goal: 10,000 within 3
//     times 10).
//   BM_GalleryZoomStep: one wheel step of the full-window photo viewer at 1280x720, in and out by
//     turns, with the frame it draws (goal: under 16.7 ms).

#include "../gallery/messenger_samples.h"
#include "ratio_reporter.h"
#include "widget_bench_main.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_messenger/pages/gallery/matrix_photo_gallery_page.h"
#include "zanth_messenger/ui/messages/message_paint.h"
#include "zanth_messenger/ui/messages/message_text_runs.h"
#include "zanth_messenger/ui/messages/message_view.h"

#include <QCoreApplication>
#include <QImage>
#include <QWheelEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <memory>

namespace {

using namespace messenger_samples;

QString tenKilobytes() {
    QString text;
    for (int i = 0; text.size() < 10 * 1024; ++i) {
        text += QStringLiteral("Сегодня в **%1** часов встреча по проекту, ссылка [план](https://example.test/p%1), "
                               "команда `deploy`, спросите @ivan:zanth.test(Иван) или пишите на https://portal.example/%1. ")
                    .arg(i);
    }
    return text;
}

QList<Event> thirtyMessages() {
    QList<Event> events;
    const QList<Event> kinds = everyKind();
    for (int i = 0; events.size() < 30; ++i)
        events << kinds.at(i % kinds.size());
    return events;
}

// A timeline row's view is built once when it comes into sight; each frame lays out and paints.
void BM_ScreenOf30Messages(benchmark::State& state) {
    SampleRoot root;
    zanth::KitContext kit;
    QWidget screen;
    screen.resize(1280, 720);
    QList<MessageView*> views;
    for (const Event& e : thirtyMessages()) {
        MessageViewInputs in = inputsFor(e, root.group);
        in.availableWidth = 1280 - 28;
        views << new MessageView(kit, std::move(in), &screen);
    }
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    int width = 1252;
    for (auto _ : state) {
        // Another width each time: nothing of the last frame's layout is reused.
        width = width == 1252 ? 1251 : 1252;
        MessageView::clearHeightCache();
        int y = 0;
        for (MessageView* view : views) {
            const int h = view->heightForWidth(width);
            view->setGeometry(14, y, width, h);
            y += h + 8;
        }
        frame.fill(Qt::white);
        screen.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ScreenOf30Messages)->Unit(benchmark::kMillisecond);

// The same 30 views built from their events, for the cost of rows coming into sight.
void BM_Build30Messages(benchmark::State& state) {
    SampleRoot root;
    zanth::KitContext kit;
    const QList<Event> events = thirtyMessages();
    for (auto _ : state) {
        QWidget screen;
        for (const Event& e : events) {
            MessageViewInputs in = inputsFor(e, root.group);
            in.availableWidth = 1280 - 28;
            new MessageView(kit, std::move(in), &screen);
        }
        benchmark::DoNotOptimize(&screen);
    }
}
BENCHMARK(BM_Build30Messages)->Unit(benchmark::kMillisecond);

void BM_TextRuns10KB(benchmark::State& state) {
    const QString text = tenKilobytes();
    for (auto _ : state) {
        MessageTextLayout layout(prepareTextRuns(text, QStringLiteral("zanth.test")), {});
        layout.layout(452);
        benchmark::DoNotOptimize(layout.size());
    }
}
BENCHMARK(BM_TextRuns10KB)->Unit(benchmark::kMillisecond);

void BM_PlainLayout10KB(benchmark::State& state) {
    const QString text = tenKilobytes();
    const QFont font = zanth::messenger::messageFont(zanth::MessengerScale::regular);
    for (auto _ : state) {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        double y = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(452);
            line.setPosition(QPointF(0, y));
            y += 20;
        }
        layout.endLayout();
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(BM_PlainLayout10KB)->Unit(benchmark::kMillisecond);

// A row coming into sight: its view built, measured at the list's width and its first screen
// painted (a list paints only the part of a row that shows).
void paintFirstScreen(benchmark::State& state, const Event& event) {
    SampleRoot root;
    zanth::KitContext kit;
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        MessageView::clearHeightCache();
        MessageViewInputs in = inputsFor(event, root.group);
        in.availableWidth = 1280 - 28;
        MessageView view(kit, std::move(in));
        const int h = view.heightForWidth(1252);
        view.setGeometry(0, 0, 1252, h);
        frame.fill(Qt::white);
        view.render(&frame, QPoint(), QRegion(0, 0, 1252, 720));
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_CodeBlock(benchmark::State& state) {
    QString block = QStringLiteral("```\n");
    for (int i = 0; i < state.range(0); ++i)
        block += QStringLiteral("    if (value_%1 > limit) return compute(value_%1, %1);\n").arg(i);
    block += QStringLiteral("```");
    paintFirstScreen(state, sampleText(block));
}
BENCHMARK(BM_CodeBlock)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LongMessage(benchmark::State& state) {
    QString text;
    for (int i = 0; text.size() < state.range(0) * 1024; ++i) {
        text += QStringLiteral("Сегодня в **%1** часов встреча по проекту, спросите @ivan:zanth.test(Иван) "
                               "или пишите на https://portal.example/%1. ")
                    .arg(i);
        if (i % 4 == 3)
            text += QLatin1Char('\n');
    }
    paintFirstScreen(state, sampleText(text));
}
BENCHMARK(BM_LongMessage)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PollOfAnswers(benchmark::State& state) {
    boost::json::array answers;
    for (int i = 0; i < state.range(0); ++i)
        answers.push_back(boost::json::object{{"id", QStringLiteral("a%1").arg(i).toStdString()},
                                              {"text", QStringLiteral("Ответ номер %1").arg(i).toStdString()}});
    boost::json::object start{{"question", boost::json::object{{"text", "Куда поедем?"}}},
                              {"kind", "poll.disclosed"},
                              {"answers", answers}};
    paintFirstScreen(state, sampleEvent(QStringLiteral("m.poll.start"), boost::json::object{{"poll.start", start}}));
}
BENCHMARK(BM_PollOfAnswers)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

// A wheel step is the zoom's transform and the frame drawn with it.
void BM_GalleryZoomStep(benchmark::State& state) {
    zanth::KitContext kit;
    MatrixPhotoGalleryStateLocal::Params params;
    for (int i = 0; i < 5; ++i) {
        PhotoMessage photo;
        photo.name = QStringLiteral("p%1.jpg").arg(i);
        photo.url = QStringLiteral("mxc://zanth.test/p%1").arg(i);
        photo.width = 1600;
        photo.height = 1200;
        params.images << photo;
    }
    params.initialIndex = 1;
    MatrixPhotoGalleryPage page(kit, std::move(params), {});
    page.resize(1280, 720);
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    page.render(&frame);
    int step = 0;
    for (auto _ : state) {
        // In three steps, out three: the scale stays far from its limit.
        const int delta = (step++ / 3) % 2 == 0 ? 120 : -120;
        QWheelEvent wheel(QPointF(640, 360), QPointF(640, 360), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&page, &wheel);
        page.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_GalleryZoomStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_PlainLayout10KB", "BM_TextRuns10KB", "text runs over a plain layout");
    const int rc = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    reporter.printRatio("BM_CodeBlock/100", "BM_CodeBlock/10000",
                        "10,000-line code block over 100 lines (no goal: the block is read whole)");
    reporter.printRatio("BM_LongMessage/1", "BM_LongMessage/100",
                        "100 KB message over 1 KB (no goal: 12,000 characters are shaped)");
    reporter.printRatio("BM_PollOfAnswers/10", "BM_PollOfAnswers/10000", "10,000-answer poll over 10 answers");
    return rc;
}
