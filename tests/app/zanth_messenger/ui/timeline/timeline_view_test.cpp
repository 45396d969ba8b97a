// The chat timeline's geometry over rows of known heights: the order of the two lists around the
// centre, the bound on row widgets, rows that stay in place when heights and pages change, the
// newest end kept, the more-than-half-visible report, a jump that centres its target, and the
// placeholders of a chat without history; the scroll-down button's count.

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/stores/room_history_state.h"
#include "zanth_messenger/ui/timeline/scroll_down_fab.h"
#include "zanth_messenger/ui/timeline/timeline_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWheelEvent>
#include <QDateTime>
#include <QHash>
#include <QTest>

#include <boost/json.hpp>

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::messenger;

namespace {

const QString kTimelineRoom = QStringLiteral("!timeline:lumo.test");
constexpr int kRowHeight = 50;

// Every row as high as the factory says for its event, 50 by default.
class FixedRows final : public TimelineRowFactory {
public:
    class Row final : public TimelineRow {
    public:
        Row(FixedRows& rows, QWidget* parent) : TimelineRow(parent), m_rows(rows) {}
        void setEvent(const Event& event, const std::optional<Event>&) override { m_id = event.eventId(); }
        int heightForWidth(int) const override { return m_rows.heights.value(m_id, kRowHeight); }
        QString id() const { return m_id; }
        bool openMenu() override {
            m_rows.menus << m_id;
            return true;
        }
        bool toggleSelected() override {
            m_rows.toggled << m_id;
            return true;
        }

    private:
        FixedRows& m_rows;
        QString m_id;
    };

    int kindOf(const Event& event) const override { return event.eventClass() == EventClass::event ? 0 : 1; }
    TimelineRow* create(int, QWidget* parent) override { return new Row(*this, parent); }
    int generation() const override { return gen; }

    QHash<QString, int> heights;
    int gen = 0;
    QStringList menus;   // the rows whose menu a key opened
    QStringList toggled; // the rows Space put in or out of the selection
};

// One day, so that the store adds a single divider; minute by minute.
Event message(int n) {
    const std::int64_t base = QDateTime(QDate(2026, 3, 5), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
    boost::json::object json{{"type", "m.room.message"},
                             {"event_id", QStringLiteral("$m%1").arg(n).toStdString()},
                             {"sender", "@pavel:lumo.test"},
                             {"origin_server_ts", base + std::int64_t(n) * 1000},
                             {"content", {{"msgtype", "m.text"}, {"body", "текст"}}}};
    return Event::fromMatrixEvent(json, kTimelineRoom);
}

QString id(int n) {
    return QStringLiteral("$m%1").arg(n);
}

class TimelineViewGeometry : public ::testing::Test {
protected:
    TimelineViewGeometry() {
        RoomUpdate update;
        update.roomId = kTimelineRoom;
        update.syncEvents.roomId = kTimelineRoom;
        room = Room::fromRoomUpdate(update);
        RoomHistoryState::Collaborators c;
        c.room = [this] { return room; };
        c.cancelNotification = [](int) -> QCoro::Task<void> { co_return; };
        history = std::make_unique<RoomHistoryState>(kTimelineRoom, std::move(c));
        view = std::make_unique<TimelineView>(kit, rows);
        view->resize(400, 600);
        view->show();
        view->setHistory(history.get());
    }
    ~TimelineViewGeometry() override {
        view.reset();
        history.reset();
    }
    // Older history as a page: messages first..last, newest first as the server pages.
    void pageBack(int first, int last) {
        for (int n = last; n >= first; --n)
            history->appendEvent(message(n), RoomHistoryState::Direction::backwards);
        settle();
    }
    void pageForward(int first, int last) {
        for (int n = first; n <= last; ++n)
            history->appendEvent(message(n), RoomHistoryState::Direction::forwards);
        settle();
    }
    // The view follows the store in a later turn.
    void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    int yOf(int n) const { return view->viewportYOf(view->itemOfEvent(id(n))); }

    KitContext kit;
    FixedRows rows;
    std::shared_ptr<Room> room;
    std::unique_ptr<RoomHistoryState> history;
    std::unique_ptr<TimelineView> view;
};

TEST_F(TimelineViewGeometry, OlderAboveNewerAndTheLowerListBelowTheCentre) {
    pageBack(1, 5);
    pageForward(6, 8);
    view->setReadOnly(true);
    // Top to bottom: the backward indicator, the divider, 1..5, then 6..8, the forward
    // indicator and the read-only blank.
    std::vector<QString> order;
    for (int i = 0; i < view->itemCount(); ++i) {
        const std::optional<Event> event = view->eventAt(i);
        order.push_back(
            event ? (event->eventClass() == EventClass::event ? event->eventId() : QStringLiteral("|"))
                  : QStringLiteral("-"));
    }
    const std::vector<QString> expected{"-",   "|",   id(1), id(2), id(3), id(4),
                                        id(5), id(6), id(7), id(8), "-",   "-"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(view->itemRect(view->itemCount() - 1).height(), TimelineView::kReadOnlyBlank);
    for (int i = 1; i < view->itemCount(); ++i)
        EXPECT_EQ(view->itemRect(i).top(), view->itemRect(i - 1).bottom() + 1);
    // The centre lies between 5 and 6: the newest end is below it by the lower list.
    EXPECT_DOUBLE_EQ(view->minExtent(),
                     -double(3 * kRowHeight + TimelineView::kIndicatorGap + TimelineView::kReadOnlyBlank));
    EXPECT_DOUBLE_EQ(view->offset(), view->minExtent());
}

TEST_F(TimelineViewGeometry, TenThousandMessagesKeepWidgetsToTwoScreens) {
    // The room's history as one batch, before the view follows it.
    view->setHistory(nullptr);
    QList<Event> all;
    for (int n = 1; n <= 10000; ++n)
        all << message(n);
    MessengerSyncEvents batch;
    batch.roomId = kTimelineRoom;
    batch.messages = all;
    history->handleSyncEvents(batch);
    view->setHistory(history.get());
    settle();
    ASSERT_EQ(view->itemOfEvent(id(10000)), view->itemCount() - 2);
    const int screens = 2 * 600 / kRowHeight + 4;
    EXPECT_LE(view->createdRowCount(), screens);
    for (int step = 0; step < 40; ++step)
        view->scrollByUser(350);
    EXPECT_GT(view->offset(), 40 * 300);
    EXPECT_LE(view->createdRowCount(), screens);
    EXPECT_LE(view->shownRows().size(), screens);
}

// A wheel notch moves the platform's wheel step in messages, whatever the step is set to, each
// as high as the messages in view are on average; a touchpad's pixel delta moves by its pixels.
TEST_F(TimelineViewGeometry, AWheelNotchScrollsThePlatformsStepOfMessages) {
    pageBack(1, 400);
    const int platformLines = QApplication::wheelScrollLines();
    struct Case {
        int lines;
        int angle;
        QPoint pixels;
        int rowHeight;
        double moved;
    };
    const QList<Case> cases{
        {3, 120, {}, kRowHeight, 3 * kRowHeight},
        {6, 240, {}, kRowHeight, 12 * kRowHeight},
        {1, 120, {}, kRowHeight, kRowHeight},
        {3, -120, {}, kRowHeight, -3 * kRowHeight},
        {3, 120, {0, 17}, kRowHeight, 17},
        // Taller messages, a longer step: still three of them.
        {3, 120, {}, 90, 3 * 90},
    };
    for (const Case& c : cases) {
        if (c.rowHeight != kRowHeight) {
            for (int n = 1; n <= 400; ++n)
                rows.heights.insert(id(n), c.rowHeight);
            ++rows.gen;
            view->scrollByUser(0.5);
            view->scrollByUser(-0.5);
        }
        QApplication::setWheelScrollLines(c.lines);
        const double before = view->offset();
        const QPointF at(view->viewport()->rect().center());
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), c.pixels, QPoint(0, c.angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        EXPECT_NEAR(view->offset() - before, c.moved, 0.5) << c.lines << " lines, " << c.angle << ", rows of "
                                                           << c.rowHeight;
    }
    QApplication::setWheelScrollLines(platformLines);
}

// At the end of what is loaded a notch that moves nothing paints nothing: the window stays idle
// under a wheel held at the top.
TEST_F(TimelineViewGeometry, ANotchPastTheEndPaintsNothing) {
    pageBack(1, 400);
    view->scrollByUser(1e9);
    settle();
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } paints;
    view->viewport()->installEventFilter(&paints);
    settle();
    paints.count = 0;
    const double top = view->offset();
    for (int i = 0; i < 5; ++i) {
        const QPointF at(view->viewport()->rect().center());
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        settle();
    }
    settle();
    EXPECT_NEAR(view->offset(), top, 0.01);
    EXPECT_EQ(paints.count, 0);
    view->viewport()->removeEventFilter(&paints);
}

TEST_F(TimelineViewGeometry, VisibleRowsStayWhenHeightsAndPagesChange) {
    pageBack(100, 200);
    view->scrollByUser(1500);
    const int watched = view->itemOfEvent(id(150)) >= 0 ? 150 : 0;
    ASSERT_EQ(watched, 150);
    // A row that is on screen in the middle.
    int onScreen = 0;
    for (int n = 100; n <= 200; ++n) {
        if (yOf(n) > 200 && yOf(n) < 400) {
            onScreen = n;
            break;
        }
    }
    ASSERT_GT(onScreen, 0);
    const int before = yOf(onScreen);

    // An older page arrives above, a newer one below.
    pageBack(1, 99);
    EXPECT_EQ(yOf(onScreen), before);
    pageForward(201, 260);
    EXPECT_EQ(yOf(onScreen), before);

    // Rows above it grow (their pictures arrived), those at the top of the screen among them:
    // every height is measured again, and what is below them stays.
    for (int n = 1; n < onScreen - 2; ++n)
        rows.heights.insert(id(n), 90);
    ++rows.gen;
    view->scrollByUser(0.5);
    view->scrollByUser(-0.5);
    EXPECT_NEAR(yOf(onScreen), before, 1);
    EXPECT_EQ(view->itemRect(view->itemOfEvent(id(onScreen - 3))).height(), 90);
}

TEST_F(TimelineViewGeometry, TheNewestEndHoldsWhenMessagesArrive) {
    pageBack(1, 30);
    EXPECT_DOUBLE_EQ(view->offset(), view->minExtent());
    pageForward(31, 33);
    EXPECT_DOUBLE_EQ(view->offset(), view->minExtent());
    const int last = view->viewportYOf(view->itemOfEvent(id(33)));
    EXPECT_GT(last, 600 - kRowHeight - TimelineView::kIndicatorGap - 2);
}

TEST_F(TimelineViewGeometry, RowsMoreThanHalfOnScreenAreReported) {
    pageBack(1, 40);
    const QStringList visible = history->visibleMessageIds();
    // 600 px of 50-px rows above a 12-px gap: 11 whole rows and a part of the twelfth.
    EXPECT_TRUE(visible.contains(id(40)));
    EXPECT_TRUE(visible.contains(id(30)));
    EXPECT_FALSE(visible.contains(id(25)));
    view->scrollByUser(1000);
    EXPECT_FALSE(history->visibleMessageIds().contains(id(40)));
    EXPECT_TRUE(history->visibleMessageIds().contains(id(15)));
}

TEST_F(TimelineViewGeometry, AJumpCentresItsTarget) {
    pageBack(1, 500);
    rows.heights.insert(id(100), 130);
    const QList<Event>& known = history->sortedKnownEvents();
    int index = -1;
    for (int i = 0; i < known.size(); ++i) {
        if (known[i].eventId() == id(100))
            index = i;
    }
    ASSERT_GE(index, 0);
    bool done = false;
    auto jump = [&]() -> QCoro::Task<void> {
        auto scrolling = view->viewportModel().scrollToIndex(index);
        co_await std::move(scrolling);
        done = true;
    };
    auto task = jump();
    ASSERT_TRUE(done);
    const QRect target = view->itemRect(view->itemOfEvent(id(100)));
    EXPECT_EQ(target.height(), 130);
    const int middle = view->viewportYOf(view->itemOfEvent(id(100))) + target.height() / 2;
    EXPECT_NEAR(middle, 300, 1);
    view->viewportModel().highlight(index, std::chrono::milliseconds(700));
    ASSERT_NE(view->rowOfEvent(id(100)), nullptr);
    EXPECT_TRUE(view->rowOfEvent(id(100))->isHighlighted());
}

// A found message far back: the store loads the events around it and jumps in the same turn,
// before the view has followed its lists; the jump still lands on the message and marks it.
TEST_F(TimelineViewGeometry, AJumpToEventsJustLoadedLandsOnItsTarget) {
    pageBack(900, 1000);
    for (int n = 320; n >= 280; --n)
        history->appendEvent(message(n), RoomHistoryState::Direction::backwards);
    ASSERT_LT(view->itemOfEvent(id(300)), 0) << "the view has not followed yet";
    bool done = false;
    auto jump = [&]() -> QCoro::Task<void> {
        auto scrolling = history->scrollToEventId(id(300));
        co_await std::move(scrolling);
        done = true;
    };
    auto task = jump();
    ASSERT_TRUE(done);
    ASSERT_GE(view->itemOfEvent(id(300)), 0);
    const int middle = view->viewportYOf(view->itemOfEvent(id(300))) + kRowHeight / 2;
    EXPECT_NEAR(middle, 300, 1);
    ASSERT_NE(view->rowOfEvent(id(300)), nullptr);
    EXPECT_TRUE(view->rowOfEvent(id(300))->isHighlighted());
    settle();
    EXPECT_NEAR(view->viewportYOf(view->itemOfEvent(id(300))) + kRowHeight / 2, 300, 1) << "and stays there";
}

} // namespace

TEST_F(TimelineViewGeometry, WithoutHistoryThreeSkeletonsStandAtTheBottomInsteadOfRows) {
    pageBack(1, 5);
    view->setHistory(nullptr);
    settle();
    const QList<MessagesSkeleton*> skeletons = view->placeholders();
    ASSERT_EQ(skeletons.size(), 3);
    for (MessagesSkeleton* skeleton : skeletons) {
        EXPECT_TRUE(skeleton->isVisible());
        EXPECT_EQ(skeleton->x(), 14);
        EXPECT_EQ(skeleton->width(), view->viewport()->width() - 28);
    }
    EXPECT_EQ(skeletons[0]->geometry().bottom() + 1, view->viewport()->height())
        << "laid out from the bottom up";
    EXPECT_EQ(skeletons[1]->geometry().bottom() + 1 + 8, skeletons[0]->y());
    EXPECT_TRUE(view->shownRows().isEmpty());

    view->setHistory(history.get());
    settle();
    for (MessagesSkeleton* skeleton : view->placeholders())
        EXPECT_FALSE(skeleton->isVisible());
    EXPECT_FALSE(view->shownRows().isEmpty());
}

// By keyboard: a click keeps the focus in the timeline; the page keys page through the history,
// Home and End go to the first loaded and the newest message, the arrows step between messages
// and bring each into view, and Escape hands over to the page.
TEST_F(TimelineViewGeometry, TheKeysPageStepAndGoToTheEndsAfterAClick) {
    pageBack(1, 60);
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    int escapes = 0;
    QObject::connect(view.get(), &TimelineView::escapePressed, [&] { ++escapes; });
    auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(view.get(), Qt::Key(key), modifiers);
        settle();
    };
    auto inView = [&](int n) {
        const int y = yOf(n);
        return y >= 0 && y + kRowHeight <= view->viewport()->height();
    };

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(200, 300));
    EXPECT_TRUE(view->hasFocus()) << "a click keeps the focus here";
    ASSERT_TRUE(inView(60));

    press(Qt::Key_PageUp);
    press(Qt::Key_PageUp);
    EXPECT_FALSE(inView(60)) << "two pages up";
    EXPECT_GT(view->offset(), view->minExtent() + 2 * 500);
    press(Qt::Key_PageDown);
    press(Qt::Key_End);
    EXPECT_DOUBLE_EQ(view->offset(), view->minExtent());
    EXPECT_EQ(view->currentEvent(), id(60));

    press(Qt::Key_Up);
    EXPECT_EQ(view->currentEvent(), id(59));
    EXPECT_TRUE(inView(59));
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view->currentEvent(), id(1));
    EXPECT_TRUE(inView(1));
    press(Qt::Key_Down);
    EXPECT_EQ(view->currentEvent(), id(2));
    EXPECT_TRUE(inView(2));

    press(Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(view->currentEvent().isEmpty());
}

// The menu keys and Space reach the timeline, which holds the focus: they go to the row the arrows
// stand on, and to no row before the arrows stand on one.
TEST_F(TimelineViewGeometry, TheMenuKeysAndSpaceGoToTheRowTheArrowsStandOn) {
    pageBack(1, 20);
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->setFocus();
    auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(view.get(), Qt::Key(key), modifiers);
        settle();
    };
    press(Qt::Key_F10, Qt::ShiftModifier);
    press(Qt::Key_Space);
    EXPECT_TRUE(rows.menus.isEmpty() && rows.toggled.isEmpty()) << "no row is current yet";

    press(Qt::Key_End);
    press(Qt::Key_Up);
    ASSERT_EQ(view->currentEvent(), id(19));
    press(Qt::Key_F10, Qt::ShiftModifier);
    press(Qt::Key_Menu);
    press(Qt::Key_F10);
    EXPECT_EQ(rows.menus, (QStringList{id(19), id(19)})) << "Shift+F10 and Menu; F10 alone is not the menu key";
    press(Qt::Key_Space);
    press(Qt::Key_Up);
    press(Qt::Key_Space);
    EXPECT_EQ(rows.toggled, (QStringList{id(19), id(18)}));
}

TEST(ScrollDownFab, TheCountShowsOverTheButtonsTopEdgeOnlyAboveZero) {
    KitContext kit;
    int pressed = 0;
    ScrollDownFab fab(kit, [&] { ++pressed; });
    struct Case {
        std::optional<long long> count;
        QString shown; // "" for no badge
    };
    for (const Case& c :
         {Case{std::nullopt, ""}, Case{0, ""}, Case{7, "7"}, Case{120, "99+"}, Case{std::nullopt, ""}}) {
        fab.setCount(c.count);
        if (c.shown.isEmpty()) {
            EXPECT_EQ(fab.badge(), nullptr) << c.count.value_or(-1);
            continue;
        }
        ASSERT_NE(fab.badge(), nullptr) << *c.count;
        EXPECT_EQ(fab.badge()->text(), c.shown);
        EXPECT_EQ(fab.badge()->y(), fab.button()->y() - 4) << "its top 4 above the button's";
        EXPECT_TRUE(fab.rect().contains(fab.badge()->geometry())) << "not clipped";
    }
}
