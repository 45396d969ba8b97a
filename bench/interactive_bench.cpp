// The interactive components at 1280x720, drawn offscreen.
//   BM_QuickActionsOpen/0 (blur) and /1 (optimized): a right click on a message to the first
//   frame with the actions box and the strip placed (goal: under 100 ms with the blur).
//   BM_QuickActionsScrollTick/0 (blur) and /1 (optimized): one scroll step of the open overlay;
//   "others" counts the widgets painted besides the copy, the box, the strip and the backdrop
//   (goal: 0 with the blur; in the optimized mode the tint shows the page, which repaints too).
//   BM_SwiperDragFrame: one pointer move of a card drag and the window drawn (goal: under 16.7 ms).

#include "widget_bench_main.h"
#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/stores/desktop/window_size_lock_state.h"
#include "zanth_common/stores/zanth_overlay_state.h"
#include "zanth_common/ui/components/card_swiper/zanth_card_swiper.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_overlay.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/backdrop_blur.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>
#include <benchmark/benchmark.h>

#include <set>

namespace {

using namespace zanth;

// Drives overlay and swipe components with mouse events sent to the window, as a user would, and
// draws the result offscreen. The quick actions benchmarks share MenuWindow, which puts this plain
// text page, a message and the overlay host into one window. One times the opening with a fresh
// message each time; the other opens once, nudges the scroll position and counts which widgets
// repaint. The swiper benchmark holds a single drag through its whole loop. Counters beside the
// times tell whether the measured state was really reached.
class ChatPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xF5, 0xF6, 0xF8));
        for (int line = 0; line < 26; ++line)
            p.drawText(QPointF(24, 24 + line * 26),
                       QStringLiteral("Сообщение номер %1 в ленте чата").arg(line + 1));
    }
};

QList<ZanthQuickActionData> benchActions() {
    QList<ZanthQuickActionData> list;
    for (const char* title : {"Ответить", "Копировать", "Переслать", "Закрепить", "Удалить"}) {
        ZanthQuickActionData a;
        a.title = QString::fromUtf8(title);
        list << a;
    }
    return list;
}

// Member order matters here. Destruction runs backwards, so the window and its children go while
// the kit they use is still alive.
struct MenuWindow {
    explicit MenuWindow(bool optimized) {
        kit.setOptimizedGraphics(optimized);
        window.resize(1280, 720);
        auto* page = new ChatPage;
        page->setParent(&window);
        page->setGeometry(window.rect());
        host = new ZanthOverlayHost(kit, &window);
        window.show();
        QCoreApplication::processEvents();
    }
    // Adds one message with its actions to the window. The caller deletes it, and has to do so
    // before the MenuWindow itself goes.
    ZanthQuickActionsWrap* makeWrap() {
        ZanthQuickActionsWrap::Settings settings;
        settings.actions = benchActions();
        settings.isReactions = true;
        auto* child = new QLabel(QStringLiteral("Привет! Встреча переносится на завтра."));
        child->setFixedSize(320, 60);
        auto* wrap = new ZanthQuickActionsWrap(
            kit, child, settings, {&overlay, nullptr, [this] { return kit.optimizedGraphics(); }}, &window);
        // Covers x 400 to 720 and y 300 to 360, so the click at (500, 320) in rightClick falls
        // inside. Move the two together.
        wrap->setGeometry(400, 300, 320, 60);
        // A child added to a window that is already visible stays hidden until it is shown.
        wrap->show();
        // The new message was added after the host and so lies above it; without this the overlay
        // would open underneath the message.
        host->raise();
        QCoreApplication::processEvents();
        return wrap;
    }
    // Goes through the native window, so Qt itself finds the widget under the pointer and that
    // search is part of the timed work.
    void rightClick() {
        QTest::mousePress(window.windowHandle(), Qt::RightButton, {}, QPoint(500, 320));
        QTest::mouseRelease(window.windowHandle(), Qt::RightButton, {}, QPoint(500, 320));
    }

    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    // The host is looked up on each call, not stored: it is still null when this member is
    // initialized and is set later, in the constructor's body.
    ZanthOverlayState overlay{[this]() -> OverlayHost* { return host; }};
};

void BM_QuickActionsOpen(benchmark::State& state) {
    MenuWindow menu(state.range(0) == 1);
    QImage frame(menu.window.size(), QImage::Format_ARGB32_Premultiplied);
    int placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration needs a closed message to open, so a new one is made while the clock is
        // stopped.
        ZanthQuickActionsWrap* wrap = menu.makeWrap();
        state.ResumeTiming();
        menu.rightClick();
        QCoreApplication::processEvents(); // the end-of-frame measurement
        QPainter painter(&frame);
        menu.window.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        // Counts an opening only if both the box and the strip have a position and a size, so a
        // fast time for an overlay that was never laid out does not go unnoticed.
        if (wrap->state().positionActions() && wrap->state().sizeActions() &&
            wrap->state().positionReactions() && wrap->state().sizeReactions())
            ++placed;
        delete wrap; // closes at once
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // The share of openings that were fully placed: 1 when all were, 0.98 for 49 of 50. The lower
    // bound of 1 avoids a division by zero.
    state.counters["placed"] =
        benchmark::Counter(double(placed) / double(std::max<int64_t>(1, state.iterations())));
}
BENCHMARK(BM_QuickActionsOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Counts paint events by widget.
class PaintCounter : public QObject {
public:
    // Returning false lets the event go on to its widget, so counting does not stop the painting.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted.insert(watched);
        return false;
    }
    // Being a set, it counts a widget once per tick even if it paints several times.
    std::set<QObject*> painted;
};

void BM_QuickActionsScrollTick(benchmark::State& state) {
    MenuWindow menu(state.range(0) == 1);
    ZanthQuickActionsWrap* wrap = menu.makeWrap();
    menu.rightClick();
    QCoreApplication::processEvents();
    auto* overlay = wrap->overlay();
    PaintCounter counter;
    std::set<QObject*> parts;
    for (QWidget* part :
         {static_cast<QWidget*>(overlay->activator()), static_cast<QWidget*>(overlay->actions()),
          static_cast<QWidget*>(overlay->reactions())}) {
        // The parts' descendants belong to them as well: a label inside the actions box must not
        // count among the others.
        parts.insert(part);
        for (QWidget* child : part->findChildren<QWidget*>())
            parts.insert(child);
    }
    // Must come after the overlay has opened, because findChildren sees only the widgets that
    // exist now. The window itself is not among them.
    for (QWidget* w : menu.window.findChildren<QWidget*>())
        w->installEventFilter(&counter);
    double others = 0;
    int step = 0;
    for (auto _ : state) {
        counter.painted.clear();
        const QPoint before = wrap->overlay()->actions()->pos();
        // The steps alternate, -10 first and then +10, so the overlay swings around one place and
        // does not drift away over a long run.
        wrap->state().updateScrollPosition((step++ % 2) ? 10 : -10, true);
        // With the blur the parts glide for 70 ms: the tick is timed to their first move.
        for (int i = 0; i < 20 && wrap->overlay()->actions()->pos() == before; ++i)
            QTest::qWait(5);
        QCoreApplication::processEvents();
        menu.window.repaint(QRect()); // flushes pending updates only
        for (QObject* o : counter.painted)
            if (!parts.count(o) && o != static_cast<QObject*>(overlay->backdrop()))
                ++others;
    }
    state.counters["others"] = benchmark::Counter(others / double(std::max<int64_t>(1, state.iterations())));
    // Deleted by hand because the overlay state is destroyed before the window: left to the
    // window, the message would outlive the state it points to.
    delete wrap;
}
BENCHMARK(BM_QuickActionsScrollTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A fixed deck of five cards whose swipe callbacks do nothing, so it stays the same throughout the
// run.
class BenchDeck final : public CardSwiperDeck {
public:
    BenchDeck() {
        QList<CardSwiperItem> list;
        for (int i = 0; i < 5; ++i) {
            auto item = std::make_shared<BaseCmsActivity>();
            item->id = i;
            item->title = QStringLiteral("Мероприятие %1").arg(i);
            list << item;
        }
        // The list is filled first and assigned once, so observers see one change instead of five.
        items = list;
    }
    QBindable<QList<CardSwiperItem>> bindableSwipeItems() override { return &items; }
    QBindable<bool> bindableIsLoading() override { return &loading; }
    QBindable<bool> bindableIsFinished() override { return &finished; }
    QBindable<int> bindableBackCardsCount() override { return &back; }
    CardSwiperController* controller() override { return nullptr; }
    void onSwipeRight(const CardSwiperItem&) override {}
    void onSwipeLeft(const CardSwiperItem&) override {}
    void onItemSwiped(const CardSwiperItem&) override {}
    QProperty<QList<CardSwiperItem>> items;
    QProperty<bool> loading{false};
    QProperty<bool> finished{false};
    QProperty<int> back{2};
};

void BM_SwiperDragFrame(benchmark::State& state) {
    KitContext kit;
    // Declared before the window, so the swiper, a child of the window, is gone before the
    // properties it is bound to.
    BenchDeck deck;
    QWidget window;
    window.resize(1280, 720);
    auto* swiper = new ZanthCardSwiper(kit, deck, {}, &window);
    swiper->setGeometry(440, 200, 400, swiper->heightForWidth(400));
    window.show();
    QCoreApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    // In the window's coordinates: 120 to the right and 40 down from the swiper's corner at (440,
    // 200).
    const QPoint start(560, 240);
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, start);
    // The first move comes before the loop, so the step from press to drag is not timed.
    QTest::mouseMove(window.windowHandle(), start + QPoint(12, 0));
    int dx = 12;
    for (auto _ : state) {
        // Runs 13, 14 and so on to 40, then back to 12, so the pointer moves in every iteration.
        // The height follows as a quarter: 10 at 40, 3 at 12.
        dx = dx >= 40 ? 12 : dx + 1; // stays under the release threshold
        QTest::mouseMove(window.windowHandle(), start + QPoint(dx, dx / 4));
        QPainter painter(&frame);
        window.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    // Read before the release, which would end the drag: 1 means the drag was still going on after
    // the last timed frame.
    state.counters["dragging"] = swiper->swiper()->isDragging() ? 1 : 0;
    // Matches the press above, so Qt is not left with a button held down.
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, start + QPoint(dx, 0));
}
BENCHMARK(BM_SwiperDragFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWidgetBenchmarks(argc, argv);
}
