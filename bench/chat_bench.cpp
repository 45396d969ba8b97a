// The chat pane at 1280x720, drawn offscreen, over the timeline store with its events in memory.
//   BM_ChatOpen/<messages>: the timeline made for a room's store, laid out and its first frame
//   painted (goal: under 100 ms at 10,000).
//   BM_ChatScroll/<messages>: one 48-px scroll step and the frame it paints (goal: under 16.7 ms, and
//   10,000 within 1.5 times 100 in the same run).
//   BM_WheelNotchReach: thirty notches of the wheel towards older messages over the program's
//   own message rows, and the messages they pass at the view's centre, beside thirty notches of
//   the fixed 80 px a notch there was before (goal: at least twice as many messages a notch).
//   BM_KeystrokeBare / BM_KeystrokeInput: a letter typed into a bare QPlainTextEdit, and into the
//   chat's field with its controller link and Return filter (goal: within 2 times).
//   BM_HeavyMessageArrives/<kind>: one message that is hard to show arrives in an open room of 100
//   messages and the program's own rows build, lay out and paint it: /0 a poll of 10,000 answers,
//   /1 100 KB of text, /2 a storm of 2,000 mentions (goal: each under 50 ms, the longest the
//   window may stop answering).

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/components/controller_link.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/pages/room/bottom_actions/room_input_bar.h"
#include "zanth_messenger/stores/room_history_state.h"
#include "zanth_messenger/ui/timeline/message_timeline_rows.h"
#include "zanth_messenger/ui/timeline/timeline_view.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <boost/json.hpp>

#include <memory>

namespace {

using namespace zanth;
using namespace zanth::messenger;

const QString kBenchRoom = QStringLiteral("!bench:lumo.test");

struct Timeline {
    explicit Timeline(int messages) {
        RoomUpdate update;
        update.roomId = kBenchRoom;
        update.syncEvents.roomId = kBenchRoom;
        room = Room::fromRoomUpdate(update);
        RoomHistoryState::Collaborators c;
        c.room = [this] { return room; };
        c.cancelNotification = [](int) -> QCoro::Task<void> { co_return; };
        history = std::make_unique<RoomHistoryState>(kBenchRoom, std::move(c));
        const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
        // One batch, as a restore hands the cached history over.
        QList<Event> page;
        for (int n = messages; n >= 1; --n) {
            const QString body =
                n % 7 == 0 ? QStringLiteral("Длинное сообщение, которое займёт две или три строки в "
                                            "пузыре, номер %1, чтобы высоты строк различались")
                                 .arg(n)
                           : QStringLiteral("Сообщение %1").arg(n);
            boost::json::object json{{"type", "m.room.message"},
                                     {"event_id", QStringLiteral("$e%1").arg(n).toStdString()},
                                     {"sender", n % 3 ? "@pavel:lumo.test" : "@sergey:lumo.test"},
                                     {"origin_server_ts", now - std::int64_t(messages - n + 1) * 420000},
                                     {"content", {{"msgtype", "m.text"}, {"body", body.toStdString()}}}};
            page.prepend(Event::fromMatrixEvent(json, kBenchRoom));
        }
        MessengerSyncEvents batch;
        batch.roomId = kBenchRoom;
        batch.messages = page;
        history->handleSyncEvents(batch);
    }
    std::shared_ptr<Room> room;
    std::unique_ptr<RoomHistoryState> history;
};

void paint(QWidget& widget, QImage& frame) {
    QPainter painter(&frame);
    widget.render(&painter);
}

void BM_ChatOpen(benchmark::State& state) {
    Timeline timeline(int(state.range(0)));
    KitContext kit;
    PlainTimelineRowFactory rows(kit);
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        TimelineView view(kit, rows);
        view.resize(1280, 720);
        view.show();
        view.setHistory(timeline.history.get());
        QCoreApplication::processEvents();
        paint(view, frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        view.setHistory(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChatOpen)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ChatScroll(benchmark::State& state) {
    Timeline timeline(int(state.range(0)));
    KitContext kit;
    PlainTimelineRowFactory rows(kit);
    TimelineView view(kit, rows);
    view.resize(1280, 720);
    view.show();
    view.setHistory(timeline.history.get());
    QCoreApplication::processEvents();
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    double step = 48;
    for (auto _ : state) {
        if (view.offset() + step > view.maxExtent() || view.offset() + step < view.minExtent())
            step = -step;
        view.scrollByUser(step);
        paint(view, frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["rows"] = view.createdRowCount();
}
BENCHMARK(BM_ChatScroll)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The message under the view's centre, counted from the newest.
int messagesBelowCentre(const TimelineView& view) {
    const int centre = view.viewport()->height() / 2;
    int item = view.itemCount() - 1;
    while (item > 0 && view.viewportYOf(item) > centre)
        --item;
    int messages = 0;
    for (int i = item; i < view.itemCount(); ++i) {
        if (view.eventAt(i))
            ++messages;
    }
    return messages;
}

// Messages passed at the centre by `notches` steps, each a wheel notch or, with `pixels`, that
// many pixels.
double messagesPerNotch(const Timeline& timeline, KitContext& kit, int notches, double pixels) {
    MessageTimelineRowFactory rows(kit);
    TimelineView view(kit, rows);
    view.resize(1280, 720);
    view.show();
    view.setHistory(timeline.history.get());
    QCoreApplication::processEvents();
    const int before = messagesBelowCentre(view);
    for (int n = 0; n < notches; ++n) {
        if (pixels > 0) {
            view.scrollByUser(pixels);
        } else {
            const QPointF at(view.viewport()->rect().center());
            QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view.viewport(), &wheel);
        }
        QCoreApplication::processEvents();
    }
    const int moved = messagesBelowCentre(view) - before;
    view.setHistory(nullptr);
    return double(moved) / notches;
}

void BM_WheelNotchReach(benchmark::State& state) {
    Timeline timeline(2000);
    KitContext kit;
    constexpr int notches = 30;
    double now = 0;
    double before = 0;
    for (auto _ : state) {
        now = messagesPerNotch(timeline, kit, notches, 0);
        before = messagesPerNotch(timeline, kit, notches, 80);
    }
    state.counters["messages_per_notch"] = now;
    state.counters["messages_per_80px_notch"] = before;
    state.counters["ratio"] = before > 0 ? now / before : 0;
}
BENCHMARK(BM_WheelNotchReach)->Iterations(1)->Unit(benchmark::kMillisecond);

void typeInto(QPlainTextEdit& field, QImage& frame, int& typed) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("а"));
    QApplication::sendEvent(&field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("а"));
    QApplication::sendEvent(&field, &release);
    if (++typed % 200 == 0)
        field.clear();
    QCoreApplication::processEvents();
    QPainter painter(&frame);
    field.render(&painter);
}

// The content of each hard message, by the benchmark's argument.
Event heavyMessage(int kind, int serial) {
    boost::json::object content;
    boost::json::object unsignedData;
    QString type = QStringLiteral("m.room.message");
    if (kind == 0) {
        boost::json::array answers;
        // The server's summary of the votes names every answer, as the stand's does.
        boost::json::object chunk;
        for (int i = 0; i < 10000; ++i) {
            const std::string id = QStringLiteral("a%1").arg(i).toStdString();
            answers.push_back(boost::json::object{{"id", id},
                                                  {"text", QStringLiteral("Ответ номер %1").arg(i).toStdString()}});
            chunk[id] = boost::json::object{{"count", i % 3}, {"voters", boost::json::array()}};
        }
        unsignedData["m.relations"] = boost::json::object{{"m.vote", boost::json::object{{"chunk", std::move(chunk)}}}};
        type = QStringLiteral("m.poll.start");
        content["poll.start"] = boost::json::object{{"question", boost::json::object{{"text", "Куда поедем?"}}},
                                                    {"kind", "poll.disclosed"},
                                                    {"answers", std::move(answers)}};
    } else {
        QString body;
        if (kind == 1) {
            for (int i = 0; body.size() < 100 * 1024; ++i) {
                body += QStringLiteral("Сегодня в **%1** часов встреча по проекту, подробности на "
                                       "https://portal.example/%1. ")
                            .arg(i);
                if (i % 4 == 3)
                    body += QLatin1Char('\n');
            }
        } else {
            boost::json::array ids;
            for (int i = 0; i < 2000; ++i) {
                body += QStringLiteral("@user%1:lumo.test(Сотрудник %1) ").arg(i);
                ids.push_back(boost::json::string(QStringLiteral("@user%1:lumo.test").arg(i).toStdString()));
            }
            content["m.mentions"] = boost::json::object{{"user_ids", std::move(ids)}};
        }
        content["msgtype"] = "m.text";
        content["body"] = body.toStdString();
    }
    boost::json::object json{{"type", type.toStdString()},
                             {"event_id", QStringLiteral("$heavy%1").arg(serial).toStdString()},
                             {"sender", "@pavel:lumo.test"},
                             {"origin_server_ts", QDateTime::currentMSecsSinceEpoch()},
                             {"content", std::move(content)}};
    if (!unsignedData.empty())
        json["unsigned"] = std::move(unsignedData);
    return Event::fromMatrixEvent(json, kBenchRoom);
}

void BM_HeavyMessageArrives(benchmark::State& state) {
    KitContext kit;
    MessageTimelineRowFactory rows(kit);
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Timeline timeline(100);
        TimelineView view(kit, rows);
        view.resize(1280, 720);
        view.show();
        view.setHistory(timeline.history.get());
        QCoreApplication::processEvents();
        paint(view, frame);
        MessengerSyncEvents batch;
        batch.roomId = kBenchRoom;
        batch.messages = {heavyMessage(int(state.range(0)), ++serial)};
        state.ResumeTiming();
        timeline.history->handleSyncEvents(batch);
        QCoreApplication::processEvents();
        paint(view, frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        view.setHistory(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeavyMessageArrives)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_KeystrokeBare(benchmark::State& state) {
    QPlainTextEdit field;
    field.resize(1000, 40);
    field.show();
    field.setFocus();
    QImage frame(field.size(), QImage::Format_ARGB32_Premultiplied);
    int typed = 0;
    for (auto _ : state)
        typeInto(field, frame, typed);
}
BENCHMARK(BM_KeystrokeBare)->Unit(benchmark::kMicrosecond);

// The chat field's own path for a key: the Return filter, the line growth and the controller.
class ReturnFilter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        return roomInputEnterDecision(key->key(), key->modifiers(), key->isAutoRepeat(), QString()) !=
               EnterDecision::pass;
    }
};

void BM_KeystrokeInput(benchmark::State& state) {
    GrowingTextEdit field;
    field.setLineLimits(1, 8);
    field.resize(1000, 40);
    TextEditingController controller;
    ControllerLink link(&field, &controller);
    ReturnFilter filter;
    field.installEventFilter(&filter);
    field.show();
    field.setFocus();
    QImage frame(1000, 240, QImage::Format_ARGB32_Premultiplied);
    int typed = 0;
    for (auto _ : state)
        typeInto(field, frame, typed);
}
BENCHMARK(BM_KeystrokeInput)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_ChatScroll/100", "BM_ChatScroll/10000", "scroll 10,000 / 100");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    reporter.printRatio("BM_KeystrokeBare", "BM_KeystrokeInput", "keystroke input / bare");
    return code;
}
