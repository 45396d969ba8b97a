// The context menu with quick actions and reactions: opening by a right click and by a long
// press, the press-drag selection, the sub-lists, the strip, the closing steps and the geometry.

#include "app/zanth_common/stores/desktop/fake_desktop.h"
#include "common/manual_timers.h"
#include "common/qt_printers.h"
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/stores/desktop/window_size_lock_state.h"
#include "zanth_common/stores/zanth_overlay_state.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_overlay.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap.h"
#include "zanth_common/ui/components/quick_actions/zanth_scale_wrapper.h"
#include "zanth_common/ui/kit/kit_accessibility.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/theme_palette.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;
using namespace std::chrono_literals;
using Wrap = ZanthQuickActionsWrap;
using Store = ZanthQuickActionsWrapStateLocal;

namespace {

// onSelect defaults to an empty function, so a picked reaction can be seen only in a test that
// passes its own callback. Rows don't need it, as they report through the onTap that actions()
// gives them.
Wrap::Settings settings(QList<ZanthQuickActionData> actions, bool isReactions,
                        std::function<void(const QString&)> onSelect = {}) {
    Wrap::Settings s;
    s.actions = std::move(actions);
    s.isReactions = isReactions;
    s.onSelectReaction = std::move(onSelect);
    return s;
}

// Runs a real window on hand-moved clocks: make() puts a wrap in it, the mouse helpers send input
// through the native window, and step() is what lets timed steps happen. Two records tell the
// result: log for taps that ran, and windowManager for the size limits set through the lock.
class QuickActions : public ::testing::Test {
protected:
    // The geometry tests count with this 1280 x 720 window, for instance a band that ends at 720 -
    // 44 = 676. The host is a child of the window, so Qt deletes it with the window.
    QuickActions() {
        window.resize(1280, 720);
        host = new ZanthOverlayHost(kit, &window);
        lock.initialize();
        windowManager->becomeReady();
    }

    // A child 200 x 40 at `at` in the window.
    Wrap* make(Wrap::Settings s, QPoint at = {100, 300}) {
        // make() only re-points wrap and does not remove an earlier one, so a test that calls it
        // again deletes the old wrap itself.
        auto* child = new QLabel("message");
        child->setFixedSize(200, 40);
        wrap = new Wrap(kit, child, std::move(s),
                        {&overlay, &lock, [this] { return kit.optimizedGraphics(); }}, &window);
        wrap->setGeometry(QRect(at, QSize(200, 40)));
        // Needed when the window is already up: Qt keeps a child added to a visible parent hidden
        // until it is shown.
        wrap->show();
        window.show();
        // Input is sent to the native window, so the window has to be exposed before a test can
        // press anything.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Asked for by type, because a plain processEvents() does not deliver a DeferredDelete
        // posted at the same loop level.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // an earlier wrap's layer
        return wrap;
    }

    // Tapping a row appends its title to log, so log holds both which rows ran and how many times.
    // The title is captured by value because the loop variable is gone by the time of a tap.
    QList<ZanthQuickActionData> actions(QStringList titles) {
        QList<ZanthQuickActionData> list;
        for (const QString& title : titles) {
            ZanthQuickActionData a;
            a.title = title;
            a.onTap = [this, title] { log << title; };
            list << a;
        }
        return list;
    }

    // Moves both clocks on together, in small steps.
    void step(std::chrono::milliseconds total) {
        // std::min keeps the total exact: 12 ms moves the clocks by 5, 5 and 2. Small slices
        // matter because a timer may start an animation half way, which should then get only the
        // time that is left, not the whole span.
        for (auto left = total; left > 0ms; left -= 5ms) {
            const auto by = std::min(left, 5ms);
            timers.advance(by);
            clock.advanceBy(by, by);
        }
        // Posted events are delivered once, after the whole span, not between the slices.
        QCoreApplication::processEvents();
    }

    // Input given to the QWindow goes through Qt's own choice of the receiving widget, so an open
    // overlay takes a press aimed at what lies under it. The handle exists only once the window
    // has been created natively.
    QWindow* win() { return window.windowHandle(); }
    // Null both when the wrap was deleted and when it has no overlay, so a null result is how the
    // tests recognise a closed menu.
    Wrap::Overlay* shown() { return wrap ? wrap->overlay() : nullptr; }
    // Needs an open menu, as shown() is used without a check. The point is taken from where the
    // box stands now, so call it after the opening has settled.
    QPoint rowCentre(int row) {
        auto* box = shown()->actions();
        return box->mapTo(&window, box->rowRect(row).center());
    }
    // The index counts the buttons now in the strip: 5 is the expanding button while the strip is
    // collapsed, but a reaction once it is expanded. Needs an open menu with a strip.
    QPoint reactionCentre(int index) {
        auto* strip = shown()->reactions();
        return strip->mapTo(&window, strip->buttons()[index].rect.center().toPoint());
    }
    // The default point is the centre of make()'s default wrap: 100 + 200 / 2 across and 300 + 40
    // / 2 down. A test that puts the wrap elsewhere passes its own point.
    void rightClick(QPoint at = {200, 320}) {
        QTest::mousePress(win(), Qt::RightButton, {}, at);
        QTest::mouseRelease(win(), Qt::RightButton, {}, at);
        QCoreApplication::processEvents();
    }
    void click(QPoint at) {
        QTest::mouseClick(win(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    // The two clocks come first so that they are constructed before the other members and
    // destroyed after them.
    testing_support::ManualTimers timers;
    testsupport::ManualAnimationDriver clock;
    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    // The host is looked up at the call, not here: while the members are being initialised it is
    // still null, and the constructor's body creates it.
    ZanthOverlayState overlay{[this]() -> OverlayHost* { return host; }};
    // Declared before lock, whose initialiser shares it. The tests keep this pointer to read back
    // the limits that were set on the window.
    std::shared_ptr<testing_support::FakeWindowManager> windowManager =
        std::make_shared<testing_support::FakeWindowManager>();
    WindowSizeLockState lock{windowManager, std::make_shared<testing_support::FakeTray>()};
    // Becomes null by itself when the wrap is deleted, so a loop can run `delete wrap.data()` even
    // on its first pass, when there is no wrap yet.
    QPointer<Wrap> wrap;
    QStringList log;
};

} // namespace

// A wrap its maker gave no overlay store still shows its actions over its window, in the window's
// overlay host, instead of hiding the pressed element under nothing.
TEST_F(QuickActions, AWrapGivenNoOverlayStoreOpensOnItsWindowsHost) {
    auto* child = new QLabel("message");
    child->setFixedSize(200, 40);
    // The empty braces stand where make() passes the overlay store, the lock and the graphics
    // switch.
    wrap = new Wrap(kit, child, settings(actions({"Ответить"}), false, {}), {}, &window);
    wrap->setGeometry(QRect(QPoint(100, 300), QSize(200, 40)));
    wrap->show();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    rightClick();
    ASSERT_NE(shown(), nullptr);
    EXPECT_TRUE(shown()->isVisible()) << "the actions are drawn";
    // The fixture's store hands out this same host, so the ancestor check alone can't tell which
    // way the overlay came. The closed store below settles that.
    EXPECT_TRUE(host->isAncestorOf(shown())) << "on the window's own overlay host";
    EXPECT_FALSE(overlay.isOverlayOpen()) << "not through another store";
}

TEST_F(QuickActions, ARightClickOpensAtOnceAndTheStripExpandsAndCollapses) {
    make(settings(actions({"Ответить", "Копировать"}), true, [this](const QString& r) { log << r; }));
    rightClick();
    ASSERT_NE(shown(), nullptr);
    EXPECT_TRUE(wrap->state().isShowOverlay());
    EXPECT_FALSE(wrap->child()->isVisible()) << "the child's place holds an empty box";
    EXPECT_TRUE(lock.isWindowSizeLocked());
    EXPECT_EQ(windowManager->minimumSize, QSize(720, 600)) << "the window keeps its limits: never moved or resized";
    EXPECT_EQ(windowManager->maximumSize, QSize(9999, 9999));

    auto* strip = shown()->reactions();
    const QStringList& all = availableReactions();
    // Collapsed, the strip is one row of six cells: the first five reactions and an empty title
    // for the expanding button. That is why the click further down aims at cell 5.
    EXPECT_EQ(strip->rows(), (QList<QStringList>{{all[0], all[1], all[2], all[3], all[4], QString()}}));
    EXPECT_EQ(all.mid(0, 5), (QStringList{"👍", "👎", "❤️", "🔥", "😂"}));
    EXPECT_EQ(strip->spacing(), 14);
    // Lets the opening finish; before that the box may still be fading in.
    step(150ms);
    EXPECT_EQ(shown()->actions()->opacity(), 1.0);

    click(reactionCentre(5));
    step(80ms); // measured after the frame, then the strip glides up
    // Expanded, the empty cell is gone and the reactions stand in rows of seven.
    EXPECT_EQ(strip->rows(), (QList<QStringList>{all.mid(0, 7), all.mid(7, 7)}));
    // The store must hold the new size of the strip, since it places the strip by its measured
    // height.
    EXPECT_EQ(wrap->state().sizeReactions()->height(), strip->boxRect().height());

    // geometry() is relative to the copy's parent but is used here as a window position, so this
    // relies on the overlay starting at the window's corner.
    click(shown()->activator()->geometry().center());
    EXPECT_EQ(strip->rows().size(), 1) << "a tap on the copy collapses the strip";
    EXPECT_TRUE(wrap->state().isShowOverlay());

    click({1200, 100}); // beside everything
    // 140 ms is two closing steps of 70 ms, after which the overlay, the lock and the hidden child
    // must all be back as they were.
    step(140ms);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(overlay.isOverlayOpen());
    EXPECT_TRUE(wrap->child()->isVisible());
    EXPECT_FALSE(lock.isWindowSizeLocked());
    EXPECT_EQ(windowManager->minimumSize, QSize(720, 600));
    EXPECT_EQ(windowManager->maximumSize, QSize(9999, 9999));
    // Expanding, collapsing and closing are clicks too, and none of them may count as a pick.
    EXPECT_TRUE(log.isEmpty());
}

// One press does everything here: it is held until the menu opens, slides over a row and is
// released there. The slide must be longer than a threshold between 30 and 40 px, or the release
// runs nothing and the menu stays open for an ordinary click.
TEST_F(QuickActions, ALongPressOpensAndTheSamePressPicksARowOnlyPastTheThreshold) {
    struct Case {
        int slide;
        bool runs;
    };
    for (const Case c : {Case{30, false}, Case{40, true}}) {
        SCOPED_TRACE(c.slide);
        log.clear();
        delete wrap.data();
        make(settings(actions({"Ответить", "Удалить"}), false));
        // Two pixels above the child's lower edge at 340. The box starts at 352, so slides of 30
        // and 40 end at 368 and 378, both in the first row of 52. The two cases then differ only
        // in the distance moved.
        const QPoint press(120, 338);
        QTest::mousePress(win(), Qt::LeftButton, {}, press);
        // Half of the 320 ms hold: the shrinking is under way, but the menu must not be there yet.
        step(160ms);
        EXPECT_LT(wrap->state().scaleWrapperState().scale(), 1.0) << "the child shrinks while held";
        EXPECT_EQ(shown(), nullptr);
        step(160ms);
        ASSERT_NE(shown(), nullptr) << "opened by the long press";
        step(70ms);
        EXPECT_DOUBLE_EQ(wrap->state().scaleWrapperState().scale(), 1.0) << "full size 70 ms after opening";
        step(150ms);
        const QPoint over(120, 338 + c.slide);
        // Guards the test itself: if the layout changed and the pointer missed the row, the 30 px
        // case would pass for the wrong reason.
        ASSERT_EQ(shown()->actions()->rowAt(shown()->actions()->mapFrom(&window, over)), 0);
        QTest::mouseMove(win(), over);
        QTest::mouseRelease(win(), Qt::LeftButton, {}, over);
        QCoreApplication::processEvents();
        EXPECT_EQ(log, c.runs ? QStringList{"Ответить"} : QStringList{});
        EXPECT_EQ(wrap->state().isShowActions(), !c.runs) << "a row that closes starts the closing";
        // The closing takes time, so the overlay is looked for only after it; in the short slide
        // it must still be there.
        step(200ms);
        EXPECT_EQ(shown() != nullptr, !c.runs);
    }
}

TEST_F(QuickActions, ASubListShowsItsRowsAndBackRestoresTheList) {
    auto list = actions({"Переслать", "Ещё"});
    list[1].isSecondary = true;
    // The nested rows log their titles as well, so an empty log after the click shows that opening
    // the sub-list ran neither the parent nor a nested row.
    list[1].subActions = actions({"В чат", "В папку"});
    make(settings(list, false));
    rightClick();
    step(150ms);
    auto* box = shown()->actions();
    click(rowCentre(1));
    QCoreApplication::processEvents();
    // Two nested rows and the back row, which the menu adds itself after them.
    ASSERT_EQ(box->rowCount(), 3);
    EXPECT_EQ(box->rowTitle(2), "Назад...");
    EXPECT_EQ(box->labelColour(2), QColor(0xFF585757));
    // A row is 52 high with one pixel between neighbours: 3 * 52 + 2 = 158. The same rule gives
    // the 582 for 11 rows and the 635 for 12 used in other tests.
    EXPECT_EQ(wrap->state().sizeActions()->height(), 3 * 52 + 2);
    EXPECT_TRUE(log.isEmpty()) << "the parent's own tap does not run";
    click(rowCentre(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(box->rowTitle(0), "Переслать");
    EXPECT_EQ(box->rowCount(), 2);
    EXPECT_TRUE(wrap->state().isShowOverlay());
    // The restored rows must work, not just look right, so one of them is tapped.
    click(rowCentre(0));
    EXPECT_EQ(log, QStringList{"Переслать"});
}

// The painted rows are items a screen reader names by their titles, each where its row is drawn,
// in the order shown, and a sub-list brings its own; a click on an item is still the row's tap.
TEST_F(QuickActions, EachRowIsAnItemNamedByItsTitleOverItsPlace) {
    // Done before the first query, because Qt builds an accessible interface from the factories
    // installed at that time.
    installKitAccessibility();
    auto list = actions({"Повторить", "Ещё"});
    list[1].subActions = actions({"В чат"});
    make(settings(list, false));
    rightClick();
    step(150ms);
    auto* box = shown()->actions();
    // Looked up afresh at each call, since opening a sub-list changes the items. findChildren()
    // promises no order by place, so they are sorted from top to bottom.
    const auto items = [&] {
        QList<QWidget*> out = box->findChildren<QWidget*>(QStringLiteral("@idQuickAction"));
        std::sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        return out;
    };
    const auto read = [&] {
        QStringList names;
        for (QWidget* item : items()) {
            EXPECT_TRUE(item->isVisible());
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(item);
            EXPECT_TRUE(reader);
            if (!reader)
                continue;
            EXPECT_EQ(reader->role(), QAccessible::MenuItem);
            // The title is added only after this check, so the number of names so far is the index
            // of the row being read: 0 for the first item, 1 for the second.
            EXPECT_EQ(item->geometry(), box->rowRect(int(names.size())));
            names << reader->text(QAccessible::Name);
        }
        return names;
    };
    EXPECT_EQ(read(), (QStringList{"Повторить", "Ещё"}));
    // The click goes through the window at the item's place rather than straight to the item, so
    // it also shows that the item doesn't keep the mouse from its row.
    click(items()[1]->mapTo(&window, items()[1]->rect().center()));
    EXPECT_EQ(read(), (QStringList{"В чат", "Назад..."}));
    click(items()[1]->mapTo(&window, items()[1]->rect().center()));
    ASSERT_EQ(read(), (QStringList{"Повторить", "Ещё"}));
    click(items()[0]->mapTo(&window, items()[0]->rect().center()));
    EXPECT_EQ(log, QStringList{"Повторить"});
}

// Normally a pick is reported after 70 ms and the overlay goes 70 ms later. In the optimized mode
// both happen with no time passing, so that pass moves no clock between the click and the checks.
TEST_F(QuickActions, AReactionReachesTheCallerOnceAfterOneStepAndTheOverlayGoesAfterTwo) {
    for (const bool optimized : {false, true}) {
        SCOPED_TRACE(optimized);
        kit.setOptimizedGraphics(optimized);
        log.clear();
        delete wrap.data();
        make(settings({}, true, [this](const QString& r) { log << r; }));
        rightClick();
        step(150ms);
        click(reactionCentre(5)); // expand
        QCoreApplication::processEvents();
        const int farmer =
            int(availableReactions().indexOf(QString::fromUcs4(U"\U0001F468\u200D\U0001F33E")));
        // Fixes the place in the list, as 12 is used as a cell index. It lies in the second row,
        // so the strip has to be expanded first.
        ASSERT_EQ(farmer, 12);
        click(reactionCentre(farmer));
        if (!optimized) {
            // Checked on both sides of the boundary: nothing at 65 ms, reported at 70.
            step(65ms);
            EXPECT_TRUE(log.isEmpty());
            step(5ms);
        }
        EXPECT_EQ(log, QStringList{QString::fromUcs4(U"\U0001F468\u200D\U0001F33E")});
        // This emoji is three code points held together by a zero-width joiner. The caller must
        // get all three, since a cut would leave a different picture.
        ASSERT_EQ(log.value(0).toUcs4(), (QList<uint>{0x1F468, 0x200D, 0x1F33E}));
        if (!optimized) {
            step(65ms);
            EXPECT_NE(shown(), nullptr);
            step(5ms);
        }
        EXPECT_EQ(shown(), nullptr);
        EXPECT_TRUE(wrap->state().isCollapsedReaction());
        // Gives leftover timers time to fire; a second report would show up here.
        step(300ms);
        EXPECT_EQ(log.size(), 1) << "the second run of the closing picks nothing";
    }
}

TEST_F(QuickActions, PlacementFollowsTheEdgesAndTheBand) {
    struct Case {
        const char* what;
        QPointF a;
        QSizeF s;
        double aw;
        QPointF offset;
        QPointF actions;
    };
    const QSizeF screen(1280, 720);
    // Worked through: under the child is 300 + 40 + 12 = 352. At the right edge the child ends at
    // 1100 + 150 = 1250, so the box starts at 1250 - 250 = 1000. The 1300 wide box starts at 1280
    // - 12 - 1300 = -32: for such a width the right margin wins over the left limit of 12.
    const Case cases[] = {
        {"fits: under the child", {100, 300}, {200, 40}, 250, {}, {100, 352}},
        {"offset moves it; only dy outside the edge test", {100, 300}, {200, 40}, 250, {0, -10}, {100, 342}},
        {"near the right edge: right edges meet", {1100, 300}, {150, 40}, 250, {}, {1000, 352}},
        {"never left of 12", {0, 300}, {100, 40}, 250, {}, {12, 352}},
        {"wider than W - 24 ends at W - 12", {100, 300}, {200, 40}, 1300, {}, {-32, 352}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store::Geometry g{c.a, c.s, screen, QSizeF(c.aw, 100), QSizeF(300, 50), c.offset, 44};
        EXPECT_EQ(Store::placeActions(g), c.actions);
    }
    Store::Geometry top{QPointF(100, 20), QSizeF(200, 40), screen, QSizeF(250, 100), QSizeF(300, 50), {}, 44};
    // Over the child the strip would start at 20 - 12 - 50 = -42, so it is held at 44 + 12 = 56.
    EXPECT_EQ(Store::placeReactions(top), QPointF(100, 56)) << "the strip stays at topInset + 12";
    top.activator = QPointF(100, 300);
    // Here there is room above the child: 300 - 12 - 50 = 238.
    EXPECT_EQ(Store::placeReactions(top), QPointF(100, 238));
    // An empty optional means the box has not been measured yet, which differs from a measured box
    // with no size.
    top.actions.reset();
    EXPECT_EQ(Store::placeActions(top), QPointF(100, 300)) << "unmeasured boxes wait at the copy's corner";
    // A child near the top holds the strip at topInset + 12 over it: the box goes below the strip.
    Store::Geometry high{QPointF(100, 20), QSizeF(200, 40), screen, QSizeF(250, 100), QSizeF(300, 50), {}, 44};
    // Under the child would be 72, but the strip covers 56 to 106 there, so the lower of the two
    // places wins: 118.
    EXPECT_EQ(Store::placeActions(high), QPointF(100, 56 + 50 + 12));
    // A default QSizeF is not valid, and it stands here for a menu without reactions.
    high.reactions = QSizeF();
    EXPECT_EQ(Store::placeActions(high), QPointF(100, 72)) << "without a strip the box stays under the child";

    struct Scroll {
        int rows;
        double scroll;
    };
    // The child at 600: a box of 3 rows ends at 810, pulled up to 720 - 44; 12 rows (635 high) are
    // taller than the band, so their top goes to 44.
    for (const Scroll s : {Scroll{3, 676 - 810}, Scroll{12, 44 - 652}}) {
        SCOPED_TRACE(s.rows);
        delete wrap.data();
        QStringList titles;
        for (int i = 0; i < s.rows; ++i)
            titles << QString::number(i);
        make(settings(actions(titles), false), {100, 600});
        rightClick({200, 620});
        step(150ms);
        EXPECT_DOUBLE_EQ(wrap->state().positionScroll(), s.scroll);
        EXPECT_EQ(shown()->actions()->pos(), QPoint(100, int(652 + s.scroll)));
    }
}

TEST_F(QuickActions, TheWheelMovesTheContentOnlyWithinTheLimits) {
    make(settings(actions({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}), false), {100, 300});
    rightClick({200, 320});
    step(150ms);
    Store& store = wrap->state();
    // Kept to show that the limits leave some way to move at all, as otherwise the checks would
    // hold for content that never scrolls.
    const double settled = store.positionScroll();
    // Box 11 x 52 + 10 = 582 high from 352 + scroll; the band is [44, 676].
    store.updateScrollPosition(-1000);
    // The box then starts at 676 - 582 = 94, which is a scroll of 94 - 352 = -258.
    EXPECT_DOUBLE_EQ(store.positionActions()->y() + 582, 676) << "an upward move stops at bottomLimit";
    store.updateScrollPosition(1000);
    // The child at 44 means a scroll of 44 - 300 = -256, so the whole range is two pixels. A step
    // far longer than that must be cut, not refused.
    EXPECT_DOUBLE_EQ(store.positionActivator()->y(), 44) << "a downward move stops at topLimit";
    EXPECT_NE(settled, store.positionScroll());
    // The content already stands at topLimit, so this turn must leave it there. The event goes to
    // the overlay itself, at a point beside the box, since scrolling does not depend on being over
    // the rows.
    QWheelEvent wheel(QPointF(600, 600), QPointF(600, 600), QPoint(), QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(shown(), &wheel);
    EXPECT_DOUBLE_EQ(store.positionActivator()->y(), 44);
    QWheelEvent up(QPointF(600, 600), QPointF(600, 600), QPoint(), QPoint(0, 120), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(shown(), &up);
    EXPECT_DOUBLE_EQ(store.positionActions()->y() + 582, 676) << "40 up, but only to bottomLimit";
}

namespace {
// Which widgets got a paint event.
class QaPaintLog final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted.insert(watched);
        return false;
    }
    QSet<QObject*> painted;
};
} // namespace

TEST_F(QuickActions, AScrollTickUnderTheBlurRepaintsNothingOfThePageBeneath) {
    auto* page = new QWidget(&window);
    page->setGeometry(0, 0, 1280, 720);
    page->setAutoFillBackground(true);
    make(settings(actions({"Ответить", "Копировать"}), true), {100, 300});
    // Qt stacks a new child above its older siblings, so without this the page would lie over the
    // overlay host, which the fixture made earlier.
    page->lower();
    rightClick({200, 320});
    step(150ms);
    // The filter is put on after the opening has settled, so the paints of the opening itself are
    // not counted. Only widgets that exist at this moment are watched.
    QaPaintLog paints;
    for (QWidget* w : window.findChildren<QWidget*>())
        w->installEventFilter(&paints);
    wrap->state().updateScrollPosition(10, true);
    step(80ms); // the parts glide to their new place
    // Repaints are gathered into a posted UpdateRequest; it is delivered here so that the set is
    // complete before it is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints.painted.contains(shown()->actions())) << "the box moved, so it repaints";
    EXPECT_FALSE(paints.painted.contains(page));
    EXPECT_FALSE(paints.painted.contains(wrap.data()));

    wrap->state().pressEmptiness();
    step(300ms);
    ASSERT_FALSE(wrap->state().isShowOverlay());
    // Drops what the closing painted, so the page can get into the set only through the update()
    // asked for next.
    paints.painted.clear();
    page->update();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints.painted.contains(page)) << "once the overlay is gone the page shows again";
}

TEST_F(QuickActions, NothingToShowOnlyTakesTheFocusAndClosingSurvivesEverything) {
    // With neither actions nor reactions there is nothing to open, yet the right click must still
    // take the focus from the text field.
    make(settings({}, false));
    auto* field = new QLineEdit(&window);
    field->setGeometry(600, 10, 100, 30);
    field->show();
    field->setFocus();
    window.activateWindow();
    QCoreApplication::processEvents();
    rightClick();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(overlay.isOverlayOpen());
    EXPECT_FALSE(field->hasFocus());

    delete wrap.data();
    make(settings(actions({"a"}), true));
    rightClick();
    // Part of the opening is still pending when the closing starts. If its later steps were not
    // dropped, they would show the box again on a menu that is going away.
    step(30ms); // mid-opening
    wrap->state().pressEmptiness();
    step(60ms);
    EXPECT_FALSE(wrap->state().isShowActions()) << "pending opening steps never show the box again";
    overlay.removeOverlay(); // a removal the store did not start, during its own closing
    // Enough for the rest of the closing to run after its overlay has gone. The store must still
    // end closed and with its scroll back at zero, ready for the next opening below.
    step(300ms);
    EXPECT_FALSE(wrap->state().isShowOverlay());
    EXPECT_DOUBLE_EQ(wrap->state().positionScroll(), 0);

    rightClick();
    step(20ms);
    window.resize(500, 400);
    // Watches the overlay on its own, since shown() is null once the wrap is deleted and would
    // prove nothing.
    QPointer<Wrap::Overlay> open = shown();
    delete wrap.data(); // closes first, with no waits
    QCoreApplication::processEvents();
    EXPECT_TRUE(open.isNull());
    EXPECT_FALSE(overlay.isOverlayOpen());
    // Timers left from the unfinished opening would fire now, after their wrap is gone, and must
    // not lock the window again.
    step(300ms);
    EXPECT_FALSE(lock.isWindowSizeLocked());
}

// The wrap is the item's first Tab stop, so a screen reader names it by the texts the item shows.
TEST_F(QuickActions, TheWrapIsReadByTheTextsOfItsItem) {
    installKitAccessibility();
    auto* item = new QWidget;
    auto* title = new TextView(QStringLiteral("Проект Альфа"), TextStyle(), item);
    title->setGeometry(0, 0, 200, 20);
    auto* preview = new TextView(QStringLiteral("Отлично, начинаем"), TextStyle(), item);
    preview->setGeometry(0, 20, 200, 20);
    item->setFixedSize(200, 40);
    wrap = new Wrap(kit, item, settings(actions({"Закрепить"}), false),
                    {&overlay, &lock, [this] { return kit.optimizedGraphics(); }}, &window);
    wrap->setGeometry(QRect(QPoint(100, 300), QSize(200, 40)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Without Tab focus the keyboard could not reach the wrap, and its name would not be read on
    // the way.
    EXPECT_TRUE(wrap->focusPolicy() & Qt::TabFocus);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(wrap.data());
    ASSERT_TRUE(read);
    // The texts of the two views are joined by a space, upper one first.
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Проект Альфа Отлично, начинаем"));
}

// The shrink goes from 1 to 0.95 in 320 ms and the return takes 70 ms from wherever the shrink was
// stopped. Two wrappers share one state, so the child and its copy have the same scale at any
// moment.
TEST(ScaleWrapper, AHalfShrinkSpringsBackInTheReverseDurationAndTheOptimizedModeStaysStill) {
    testsupport::ManualAnimationDriver clock;
    bool optimized = false;
    ZanthScaleWrapperStateLocal state(320ms, 70ms, [&optimized] { return optimized; });
    state.initialize();
    ZanthScaleWrapper one(new QLabel("a"), state);
    ZanthScaleWrapper copy(new QLabel("b"), state, false);
    state.startAnimationScale();
    clock.advanceBy(160ms);
    // Half of the time gives half of the way: 1 - 0.05 / 2 = 0.975.
    EXPECT_NEAR(state.scale(), 0.975, 0.0005);
    state.endAnimationScale();
    clock.advanceBy(35ms);
    // 35 of 70 ms is half way back from 0.975, so 0.9875. The return takes its full time even
    // after half a shrink.
    EXPECT_NEAR(state.scale(), 0.9875, 0.0005);
    EXPECT_EQ(one.shownScale(), copy.shownScale());
    clock.advanceBy(35ms);
    EXPECT_DOUBLE_EQ(state.scale(), 1.0);
    state.startAnimationScale();
    clock.advanceBy(400ms);
    EXPECT_DOUBLE_EQ(state.scale(), 0.95) << "a whole shrink holds at 95 %";
    state.endAnimationScale();
    clock.advanceBy(70ms);
    // The state asks the callback, so the mode can change during its life. It has just returned to
    // full size, so the last check shows that the new start moves nothing.
    optimized = true;
    state.startAnimationScale();
    clock.advanceBy(200ms);
    EXPECT_DOUBLE_EQ(state.scale(), 1.0);
}

// The menu without a mouse: Shift+F10 (or the Menu key) on the focused message opens it, the
// arrows walk its rows, Enter runs one, and the focus comes back to the message.
TEST_F(QuickActions, ShiftF10OpensTheMenuOnTheFocusedItemArrowsMoveAndEnterPicks) {
    for (const bool menuKey : {false, true}) {
        SCOPED_TRACE(menuKey);
        log.clear();
        make(settings(actions({"Ответить", "Копировать", "Удалить"}), false));
        // A widget gets the keyboard focus only in the active window, so the window is made active
        // before the wrap asks for it.
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        wrap->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(wrap->hasFocus());
        if (menuKey)
            QTest::keyClick(wrap, Qt::Key_Menu);
        else
            QTest::keyClick(wrap, Qt::Key_F10, Qt::ShiftModifier);
        step(300ms);
        ASSERT_NE(shown(), nullptr);
        ASSERT_TRUE(wrap->state().isShowActions());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus == shown() || shown()->isAncestorOf(focus)) << "the menu holds the focus";
        // Down, Down, Down, Up goes over rows 0, 1, 2 and back to 1. No row is marked at the
        // opening, so the first Down lands on the first row.
        QTest::keyClick(focus, Qt::Key_Down); // the first row
        QTest::keyClick(focus, Qt::Key_Down);
        QTest::keyClick(focus, Qt::Key_Down);
        QTest::keyClick(focus, Qt::Key_Up);
        EXPECT_EQ(shown()->actions()->highlightedRow(), 1);
        QTest::keyClick(focus, Qt::Key_Return);
        step(400ms);
        EXPECT_EQ(log, QStringList{"Копировать"});
        EXPECT_FALSE(wrap->state().isShowOverlay());
        // step() moves the hand clocks and handles events once; this runs the real event loop
        // until the focus is back, for at most 5 s.
        EXPECT_TRUE(QTest::qWaitFor([this] { return wrap->hasFocus(); }, 5000)) << "the focus came back";
        delete wrap.data();
        QCoreApplication::processEvents();
    }
}

TEST_F(QuickActions, TheMenuKeyOnAnItemScrolledPartlyOutOfItsListShowsItFirst) {
    // A list 300 high over content 2000 high; the item lies half below the view, then above it.
    auto* area = new QScrollArea(&window);
    area->setGeometry(0, 0, 400, 300);
    auto* content = new QWidget;
    content->resize(380, 2000);
    area->setWidget(content);
    auto* child = new QLabel("message");
    child->setFixedSize(200, 40);
    wrap = new Wrap(kit, child, settings(actions({"Ответить"}), true),
                    {&overlay, &lock, [this] { return kit.optimizedGraphics(); }}, content);
    // From 280 to 320 in a view that ends at 300: half of the item is below it.
    wrap->setGeometry(QRect(QPoint(20, 280), QSize(200, 40)));
    area->show();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Measured at each call, so the same lambda tells the place before and after scrolling.
    const auto inView = [&] { return QRect(wrap->mapTo(area->viewport(), QPoint(0, 0)), wrap->size()); };
    ASSERT_GT(inView().bottom(), area->viewport()->rect().bottom());
    QTest::keyClick(wrap, Qt::Key_Menu);
    step(300ms);
    EXPECT_TRUE(area->viewport()->rect().contains(inView())) << "the menu opened on a child out of sight";
    ASSERT_NE(shown(), nullptr);
    // The first menu has to be closed, or the second key press would not test a new opening.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    step(400ms);
    ASSERT_FALSE(wrap->state().isShowOverlay());

    // Now the item lies at 280 - 300 = -20, half above the view, so the list must scroll the other
    // way.
    area->verticalScrollBar()->setValue(300);
    ASSERT_LT(inView().top(), 0);
    QTest::keyClick(wrap, Qt::Key_Menu);
    step(300ms);
    EXPECT_TRUE(area->viewport()->rect().contains(inView()));
}

TEST_F(QuickActions, EscapeClosesTheKeyboardMenuWithoutRunningAnything) {
    make(settings(actions({"Ответить", "Удалить"}), true));
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    wrap->setFocus(Qt::TabFocusReason);
    QTest::keyClick(wrap, Qt::Key_F10, Qt::ShiftModifier);
    step(300ms);
    ASSERT_NE(shown(), nullptr);
    // A row is marked first: Escape must drop the choice, which an unmarked menu could not show.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    step(400ms);
    EXPECT_FALSE(wrap->state().isShowOverlay());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([this] { return wrap->hasFocus(); }, 5000));
}

// The row the keys stand on shows against its neighbours in either theme: at least 3:1 between
// its mark and the row below, where the mark is not.
TEST_F(QuickActions, TheKeyboardsRowStandsOutAtThreeToOneInBothThemes) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(int(brightness));
        kit.setBrightness(brightness);
        // The menu's translucent fill lies over the theme's page.
        window.setPalette(themePalette(kit.theme()));
        make(settings(actions({"Ответить", "Копировать", "Удалить"}), false));
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        wrap->setFocus(Qt::TabFocusReason);
        QTest::keyClick(wrap, Qt::Key_F10, Qt::ShiftModifier);
        step(300ms);
        ASSERT_NE(shown(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        auto* box = shown()->actions();
        ASSERT_EQ(box->highlightedRow(), 0);
        const QImage image = box->grab().toImage();
        const QRect marked = box->rowRect(0);
        const QRect next = box->rowRect(1);
        // Both pixels lie at the same offset in their rows, 20 across and 2 down, so what differs
        // between them is the mark. Reading row 1 is valid only while the mark is on row 0, as
        // asserted above.
        const QColor mark = image.pixelColor(marked.left() + 20, marked.top() + 2);
        const QColor plain = image.pixelColor(next.left() + 20, next.top() + 2);
        EXPECT_GE(contrastRatio(mark.rgba(), plain.rgba()), 3.0)
            << std::hex << mark.rgba() << " on " << plain.rgba();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        step(400ms);
        delete wrap.data();
        QCoreApplication::processEvents();
    }
}

// An item whose child is only its inside (a message's content in its bubble): the copy is the
// lifted area of the parent as drawn, frame and all, standing where that area stood; the parent
// leaves the area blank while it is lifted, and draws it again once the menu is gone.
TEST_F(QuickActions, ALiftedAreaIsCopiedAsDrawnAroundTheChildFromItsOwnPlace) {
    const QRect area(20, 10, 260, 80);
    const QColor frame(0x12, 0x34, 0xCD);
    // Plays the bubble: it paints its area, or leaves it blank and counts that while the wrap says
    // it is lifted. It holds a reference to the fixture's pointer because it is made before the
    // wrap, which is null in the first paints.
    class Framed final : public QWidget {
    public:
        Framed(QRect area, QColor colour, QPointer<Wrap>& wrap, QWidget* parent)
            : QWidget(parent), m_area(area), m_colour(colour), m_wrap(wrap) {}
        int blankPaints = 0;

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            if (m_wrap && m_wrap->isLifted()) {
                ++blankPaints;
                return;
            }
            p.fillRect(m_area, m_colour);
        }

    private:
        QRect m_area;
        QColor m_colour;
        QPointer<Wrap>& m_wrap;
    };
    auto* framed = new Framed(area, frame, wrap, &window);
    framed->setGeometry(80, 280, 300, 100);
    auto* child = new QLabel("message");
    child->setFixedSize(200, 40);
    Wrap::Settings s = settings(actions({"Ответить"}), false);
    // The area is given in the parent's coordinates: it reaches from (100, 290) in the window,
    // being 80 + 20 and 280 + 10.
    s.liftedArea = [area] { return area; };
    wrap = new Wrap(kit, child, std::move(s), {&overlay, &lock, [this] { return kit.optimizedGraphics(); }}, framed);
    wrap->setGeometry(40, 30, 200, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    rightClick(framed->mapTo(&window, wrap->geometry().center()));
    ASSERT_NE(shown(), nullptr);
    step(300ms);
    const auto* copy = shown()->activator();
    EXPECT_EQ(copy->size(), area.size()) << "the copy is as big as the lifted area, not the child";
    EXPECT_EQ(copy->mapTo(&window, QPoint(0, 0)), framed->mapTo(&window, area.topLeft()));
    const QImage picture = copy->snapshot().toImage();
    ASSERT_FALSE(picture.isNull());
    // In the copy the child starts at (20, 20), that is (40, 30) less the area's corner, so pixel
    // (2, 2) can only come from the parent's own painting.
    EXPECT_EQ(QColor(picture.pixel(2, 2)), frame) << "the frame around the child is in the copy";
    EXPECT_TRUE(wrap->isLifted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return framed->blankPaints > 0; }, 5000)) << "the area's place is left blank";

    click({1200, 100});
    step(300ms);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(wrap->isLifted());
}
