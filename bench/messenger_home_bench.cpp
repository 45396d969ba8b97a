// The messenger's home column, 360 wide in a 1280x720 window, drawn offscreen.
//   BM_HomeScroll100 / BM_HomeScroll10000: one scroll step of a row and the frame it draws over
//   100 and 10,000 rooms (goal: under 16.7 ms, and 10,000 within 1.5x of 100 in the same run).
//   BM_HomeFirstPaint: the room list made over 500 rooms in memory and its first frame (goal:
//   under 100 ms).
//   BM_HomeSync50 / BM_HomeSync200Of2000: 50 of 500 (200 of 2,000) rooms change in one applied
//   reply; the list repaints once (counter "paints") within a frame.
//   BM_HomeSearchAll100 / BM_HomeSearchAll2000: the search's "Все" of the found rooms, every room
//   found, up to its first frame (goal: 2,000 within 3x of 100 in the same run).
//   BM_HomeSync50: 50 rooms change in one applied reply; the list repaints once (counter
//   "paints") within a frame.
//   BM_HomeReader100 / BM_HomeReader2000: a screen reader asks the room list for its children
//   and each one's name, over 100 and 2,000 rooms (goal: 2,000 within 2x of 100 in the same run:
//   the rows are exposed as they are in view, not built for the reader).

#include "app/zanth_messenger/models/messenger_fakes.h"
#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_accessibility.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/pages/main_page/global_search_view.h"
#include "zanth_messenger/stores/messenger_global_search_state.h"
#include "zanth_messenger/ui/room_list/room_list.h"
#include "zanth_messenger/utils/update_group.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProperty>
#include <QScrollBar>

#include <QCoroTask>

#include <benchmark/benchmark.h>

namespace {

using namespace zanth;
using namespace zanth::messenger;

constexpr int kColumnWidth = 359;
constexpr int kColumnHeight = 720 - 56 - 44 - 8 - 48;

struct World {
    messenger_testing::FakeRoot root;
    messenger_testing::FakeBackend backend;
    QList<RoomPtr> rooms;

    explicit World(int count) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (int i = 0; i < count; ++i) {
            const QString id = QStringLiteral("!room%1:zanth.test").arg(i);
            auto room = std::make_shared<Room>(
                Room::Init{id, std::nullopt, 0, Membership::join, QStringLiteral("Комната номер %1").arg(i)});
            room->setJoinRules(JoinRules::invite);
            room->parseStateEvents({messenger_testing::memberEvent(id, QStringLiteral("@u%1:zanth.test").arg(i % 50),
                                                                   "join", QStringLiteral("Сотрудник %1").arg(i))});
            EventInit init;
            init.type = QStringLiteral("m.room.message");
            init.content = messenger_testing::obj(R"({"msgtype":"m.text","body":"Последнее сообщение комнаты"})");
            init.eventId = QStringLiteral("$e%1").arg(i);
            init.senderId = QStringLiteral("@u%1:zanth.test").arg(i % 50);
            init.roomId = id;
            init.originServerTsMs = now - i * 60000LL;
            room->addOrUpdateEventAtInitial(Event(std::move(init)));
            room->setNotificationCount(i % 7);
            root.add(room);
            rooms << room;
        }
    }
};

RoomList* makeList(KitContext& kit, QBindable<QList<RoomPtr>> rooms) {
    RoomList::Settings settings;
    settings.row.withActions = true;
    auto* list = new RoomList(kit, settings);
    list->setAttribute(Qt::WA_DontShowOnScreen);
    list->resize(kColumnWidth, kColumnHeight);
    list->follow(rooms);
    list->show();
    QCoreApplication::processEvents();
    return list;
}

void scroll(benchmark::State& state, int count) {
    World world(count);
    QProperty<QList<RoomPtr>> rooms(world.rooms);
    KitContext kit;
    std::unique_ptr<RoomList> list(makeList(kit, QBindable<QList<RoomPtr>>(&rooms)));
    QImage frame(list->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = list->list()->verticalScrollBar();
    int step = RoomListTile::kHeight;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        QCoreApplication::processEvents();
        QPainter painter(&frame);
        list->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["widgets"] = list->list()->createdWidgetCount();
}

void BM_HomeScroll100(benchmark::State& state) {
    scroll(state, 100);
}
BENCHMARK(BM_HomeScroll100)->Unit(benchmark::kMillisecond);

void BM_HomeScroll10000(benchmark::State& state) {
    scroll(state, 10000);
}
BENCHMARK(BM_HomeScroll10000)->Unit(benchmark::kMillisecond);

void BM_HomeFirstPaint(benchmark::State& state) {
    World world(500);
    QProperty<QList<RoomPtr>> rooms(world.rooms);
    KitContext kit;
    QImage frame(kColumnWidth, kColumnHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::unique_ptr<RoomList> list(makeList(kit, QBindable<QList<RoomPtr>>(&rooms)));
        QPainter painter(&frame);
        list->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_HomeFirstPaint)->Unit(benchmark::kMillisecond);

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// spread: the changed rooms are spread over the whole list and all come to the top, newest first
// (a burst over many rooms); otherwise the first ones change and one of them moves.
void homeSync(benchmark::State& state, int count, int changed, bool spread) {
    World world(count);
    QProperty<QList<RoomPtr>> rooms(world.rooms);
    KitContext kit;
    std::unique_ptr<RoomList> list(makeList(kit, QBindable<QList<RoomPtr>>(&rooms)));
    list->setAttribute(Qt::WA_DontShowOnScreen, false);
    PaintCounter counter;
    list->list()->viewport()->installEventFilter(&counter);
    int round = 0;
    double paints = 0;
    for (auto _ : state) {
        ++round;
        // One applied reply: `changed` rooms, the visible ones among them, get new counts and move.
        QList<RoomPtr> order = rooms.value();
        QList<RoomPtr> changing;
        QList<RoomPtr> rest;
        const int step = spread ? count / changed : 1;
        for (int i = 0; i < order.size(); ++i)
            (i % step == step - 1 && changing.size() < changed ? changing : rest) << order.at(i);
        {
            const UpdateGroup group;
            for (const RoomPtr& room : changing)
                room->setNotificationCount(room->notificationCount() + 1);
        }
        if (spread) {
            std::reverse(changing.begin(), changing.end());
            order = changing + rest;
        } else {
            std::rotate(order.begin(), order.begin() + 1, order.begin() + changed);
        }
        rooms = order;
        counter.paints = 0;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The repaints the reply asked for; the frame drawn below is the bench's own.
        paints += counter.paints;
        QImage frame(list->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&frame);
        list->render(&painter);
    }
    state.counters["paints"] = round ? paints / round : 0;
}

void BM_HomeSync50(benchmark::State& state) {
    homeSync(state, 500, 50, false);
}
BENCHMARK(BM_HomeSync50)->Unit(benchmark::kMillisecond);

// 200 of 2,000 rooms move in one reply, as a burst of messages over them brings.
void BM_HomeSync200Of2000(benchmark::State& state) {
    homeSync(state, 2000, 200, true);
}
BENCHMARK(BM_HomeSync200Of2000)->Unit(benchmark::kMillisecond);

void searchAll(benchmark::State& state, int count) {
    World world(count);
    QProperty<QList<RoomPtr>> rooms(world.rooms);
    MessengerGlobalSearchState::Collaborators collaborators;
    collaborators.rooms = QBindable<QList<RoomPtr>>(&rooms);
    MessengerGlobalSearchState search(std::move(collaborators));
    // Without a server the searches of messages and public channels end at once.
    QCoro::waitFor(search.searchByTerm(QStringLiteral("комната")));
    if (search.foundRooms().size() != count) {
        state.SkipWithError("not every room was found");
        return;
    }
    QProperty<MessengerGlobalSearchState*> current(&search);
    KitContext kit;
    GlobalSearchView view(kit, QBindable<MessengerGlobalSearchState*>(&current), {});
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(kColumnWidth, kColumnHeight);
    view.show();
    QCoreApplication::processEvents();
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        search.toggleCollapseRooms();
        // The view rebuilds in the next turn of the loop, and lays out in the one after.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QPainter painter(&frame);
        view.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        painter.end();
        search.toggleCollapseRooms();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["tiles"] = view.widget() ? view.widget()->findChildren<RoomListTile*>().size() : 0;
}

void BM_HomeSearchAll100(benchmark::State& state) {
    searchAll(state, 100);
}
BENCHMARK(BM_HomeSearchAll100)->Unit(benchmark::kMillisecond);

void BM_HomeSearchAll2000(benchmark::State& state) {
    searchAll(state, 2000);
}
BENCHMARK(BM_HomeSearchAll2000)->Unit(benchmark::kMillisecond);
void reader(benchmark::State& state, int count) {
    installKitAccessibility();
    World world(count);
    QProperty<QList<RoomPtr>> rooms(world.rooms);
    KitContext kit;
    std::unique_ptr<RoomList> list(makeList(kit, QBindable<QList<RoomPtr>>(&rooms)));
    QScrollBar* bar = list->list()->verticalScrollBar();
    // Half way down, where a reader would find the list after some scrolling.
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list->list());
    int items = 0;
    for (auto _ : state) {
        items = face->childCount();
        for (int i = 0; i < items; ++i) {
            QAccessibleInterface* item = face->child(i);
            benchmark::DoNotOptimize(item ? item->text(QAccessible::Name) : QString());
        }
    }
    state.counters["items"] = items;
}

void BM_HomeReader100(benchmark::State& state) {
    reader(state, 100);
}
BENCHMARK(BM_HomeReader100)->Unit(benchmark::kMicrosecond);

void BM_HomeReader2000(benchmark::State& state) {
    reader(state, 2000);
}
BENCHMARK(BM_HomeReader2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_HomeScroll100", "BM_HomeScroll10000", "scroll over 10,000 / over 100");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    reporter.printRatio("BM_HomeSearchAll100", "BM_HomeSearchAll2000", "search \"Все\" over 2,000 / over 100");
    reporter.printRatio("BM_HomeReader100", "BM_HomeReader2000", "reader's children of 2,000 / of 100");
    return code;
}
