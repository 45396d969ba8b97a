// The page frames: the collapsing header, pull-to-refresh and what loading pages show.

#include "common/manual_timers.h"
#include "common/qt_printers.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/collapsing_scroll_view.h"
#include "zanth_common/ui/kit/floating_header.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/refresh_indicator.h"
#include "zanth_common/ui/kit/sliver_bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_sliver_app_bar_title.h"
#include "zanth_common/utils/timers.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace zanth;
using namespace testsupport;

namespace {

// A refresh that takes a second of the manual clock and counts its runs.
struct CountedRefresh {
    // Two counters, so that a run still waiting (started ahead of finished) can be told from one
    // that is over.
    int started = 0;
    int finished = 0;
    // The action points back at this object, so the object has to outlive every widget that may
    // still run it. The tests declare it before their pages for that.
    PullToRefresh::Action action() {
        // The captured pointer lives in the lambda object, not in the coroutine's frame, so the
        // lambda too must stay alive while a run is suspended.
        return [this]() -> QCoro::Task<void> {
            // A QCoro task starts eagerly: this count rises within the call of the action, before
            // the first suspension, which lets tests read it right after the gesture.
            ++started;
            auto waiting = timers::delay(std::chrono::seconds(1));
            co_await std::move(waiting);
            ++finished;
        };
    }
};

// Sends one notch upwards: 120 is the angle of a standard wheel step in eighths of a degree, and a
// positive y turns away from the user. The event is delivered before the function returns.
void wheelUp(QWidget* target, quint64 timestamp = 0) {
    const QPointF at = target->rect().center();
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // The time is set by hand, so notches can lie any distance apart without waiting. It is
    // independent of the manual timers: advancing those does not age the wheel.
    wheel.setTimestamp(timestamp);
    QApplication::sendEvent(target, &wheel);
}

void pressF5(QWidget* target) {
    QTest::keyClick(target, Qt::Key_F5);
}

// Sets only a minimum height, leaving the width to whatever holds the widget.
QWidget* tall(int height) {
    auto* widget = new QWidget;
    widget->setMinimumHeight(height);
    return widget;
}

// Content that paints itself red all over.
class PaintedRed : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

} // namespace

TEST(CollapsingScrollView, TheHeaderFollowsTheOffsetDownToItsMinimumAndAShortPageStillScrolls) {
    auto* title = new ZanthSliverAppBarTitle(new QWidget);
    auto* header = new QWidget;
    title->setParent(header);
    auto* band = tall(48);
    // A minimum alone would let the band grow; the fixed height keeps it at 48.
    band->setFixedHeight(48);
    CollapsingScrollView::Settings settings;
    settings.header = header;
    settings.pinned = {band};
    settings.content = tall(10); // much shorter than the window
    CollapsingScrollView view(settings);
    view.resize(400, 600);
    view.show();
    settle();

    // The content of 10 px fits the window many times over, yet the range must span at least the
    // 108 px the header needs to shrink from 164 to 56.
    EXPECT_GE(view.verticalScrollBar()->maximum(), 164 - 56) << "the header can always collapse";
    // The extent is 164 less the offset, but at least 56: offset 50 gives 114, 108 gives just 56,
    // and 200 stays at 56. The title appears only at the fully collapsed size.
    const struct {
        int offset;
        double extent;
        bool titleShown;
    } cases[] = {{0, 164, false}, {50, 114, false}, {108, 56, true}, {200, 56, true}};
    for (const auto& c : cases) {
        view.setOffset(c.offset);
        settle();
        // The range is only known to reach 108, so an offset of 200 may be cut short; the case
        // then has nothing to compare.
        if (view.offset() != c.offset)
            continue; // beyond the range
        EXPECT_EQ(view.headerExtent(), c.extent) << c.offset;
        EXPECT_EQ(view.headerSlot()->height(), static_cast<int>(c.extent));
        EXPECT_EQ(band->geometry().top(), static_cast<int>(c.extent))
            << "the band is pinned under the header";
        EXPECT_EQ(title->isTitleVisible(), c.titleShown) << c.offset;
    }
}

// Scrolled on under a pinned band, the content never shows through it: the band (a bare tab bar
// is transparent) fills the palette's ground, which follows the theme.
TEST(CollapsingScrollView, ContentScrolledUnderAPinnedBandDoesNotShowThroughIt) {
    auto* band = tall(48);
    band->setFixedHeight(48);
    auto* content = new PaintedRed;
    content->setMinimumHeight(2000);
    CollapsingScrollView::Settings settings;
    settings.header = new QWidget;
    settings.pinned = {band};
    settings.content = content;
    CollapsingScrollView view(settings);
    view.resize(400, 600);
    view.show();
    settle();
    // Well past the 108 px of the collapse, so the rest of the scroll moves the content up behind
    // the band.
    view.setOffset(500);
    settle();
    // Without this the colour check could pass simply because nothing red lay behind the band.
    ASSERT_LT(content->geometry().top(), band->geometry().top()) << "the content runs under the band";
    const QImage shot = view.viewport()->grab().toImage();
    const QPoint inBand = band->geometry().center();
    EXPECT_NE(QColor(shot.pixel(inBand)), QColor(Qt::red)) << "the content shows through the band";
    // The counterpart to the check above: 200 px lower the red must be there, which proves that
    // the content was painted at all.
    EXPECT_EQ(QColor(shot.pixel(inBand + QPoint(0, 200))), QColor(Qt::red)) << "the content below the band";
}

TEST(PullToRefresh, F5TheWheelAtTheTopAndADragPastItRefreshOnceAtATimeAndNeverWhileLoading) {
    // Must exist before a refresh starts, because the refresh waits on a timer that this object
    // moves by hand.
    testing_support::ManualTimers timers;
    KitContext kit;
    CountedRefresh refresh;
    ZanthCmsContentPageWrapper::Settings settings;
    settings.title = QStringLiteral("Новость");
    settings.content = tall(2000);
    settings.onRefresh = refresh.action();
    ZanthCmsContentPageWrapper page(kit, settings);
    page.resize(600, 700);
    page.show();
    settle();
    QWidget* viewport = page.list()->viewport();

    // The first key starts a run that stays suspended until the timers advance; the second key and
    // the notch meet it unfinished and are dropped.
    pressF5(viewport);
    pressF5(viewport);
    wheelUp(viewport);
    EXPECT_EQ(refresh.started, 1) << "one refresh at a time";
    EXPECT_TRUE(page.pullToRefresh()->indicator()->isSpinning());
    EXPECT_EQ(page.pullToRefresh()->indicator()->strokeWidth(), 2.5);
    // Completes the one second delay; settling then lets the page react to the end of the run.
    timers.advance(std::chrono::seconds(1));
    settle();
    EXPECT_EQ(refresh.finished, 1);
    EXPECT_FALSE(page.pullToRefresh()->indicator()->isSpinning()) << "no timer once it ended";

    // The notch dropped during the first run does not count against this one, although the page
    // has not moved since.
    wheelUp(viewport);
    EXPECT_EQ(refresh.started, 2) << "the wheel at the top";
    timers.advance(std::chrono::seconds(1));
    settle();

    // Scrolled down, the wheel scrolls instead.
    page.list()->verticalScrollBar()->setValue(300);
    wheelUp(viewport);
    EXPECT_EQ(refresh.started, 2);
    page.list()->verticalScrollBar()->setValue(0);

    // A drag from the top by more than the threshold, then let go.
    const double needed = page.pullToRefresh()->threshold() * 2 + 10; // the drag is damped by half
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(300, 20));
    // A move has no button of its own, so the button is NoButton, and LeftButton among the held
    // ones makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 20 + needed),
                     viewport->mapToGlobal(QPointF(300, 20 + needed)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    EXPECT_GT(page.pullToRefresh()->pull(), page.pullToRefresh()->threshold());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(300, 20 + static_cast<int>(needed)));
    EXPECT_EQ(refresh.started, 3);
    // The release both starts the refresh and lets the pull go back to 0 at once, without waiting
    // for the run to end.
    EXPECT_EQ(page.pullToRefresh()->pull(), 0);
    timers.advance(std::chrono::seconds(1));
    settle();

    settings.loading = true;
    // The old content was handed to the first page, so it must not be given to a second one.
    settings.content = nullptr;
    ZanthCmsContentPageWrapper loading(kit, settings);
    loading.resize(600, 700);
    loading.show();
    settle();
    EXPECT_TRUE(loading.skeleton());
    pressF5(loading.list()->viewport());
    // Key and wheel use the same counter as the first page, so either of them getting through
    // would raise it to 4.
    wheelUp(loading.list()->viewport());
    EXPECT_EQ(refresh.started, 3) << "never while loading";
}

TEST(PullToRefresh, AWheelRunAtTheTopIsOnePullUntilThePageLeavesTheTop) {
    testing_support::ManualTimers timers;
    KitContext kit;
    CountedRefresh refresh;
    ZanthCmsContentPageWrapper::Settings settings;
    settings.title = QStringLiteral("Новость");
    settings.content = tall(2000);
    settings.onRefresh = refresh.action();
    ZanthCmsContentPageWrapper page(kit, settings);
    page.resize(600, 700);
    page.show();
    settle();
    QWidget* viewport = page.list()->viewport();

    // Five notches 50 ms apart, each refresh over before the next notch.
    for (int notch = 0; notch < 5; ++notch) {
        // The notches are stamped 10000 to 10200, but each refresh finishes in between. The rule
        // of one refresh at a time therefore cannot explain the single start; the wheel run has
        // to.
        wheelUp(viewport, 10'000 + notch * 50);
        timers.advance(std::chrono::seconds(1));
        settle();
    }
    EXPECT_EQ(refresh.started, 1) << "the run is one gesture";
    // Almost 50 seconds after the last notch, with the page still at its top.
    wheelUp(viewport, 60'000);
    EXPECT_EQ(refresh.started, 1) << "a rest alone does not re-arm a page that can scroll";

    page.list()->verticalScrollBar()->setValue(200);
    page.list()->verticalScrollBar()->setValue(0);
    // Only 100 ms after the previous notch, so it is the trip away from the top, not a rest, that
    // permits a new pull.
    wheelUp(viewport, 60'100);
    EXPECT_EQ(refresh.started, 2) << "the page left its top and came back";
    timers.advance(std::chrono::seconds(1));
    settle();
    pressF5(viewport);
    EXPECT_EQ(refresh.started, 3) << "F5 is not a wheel run";
    timers.advance(std::chrono::seconds(1));
    settle();

    // A page too short to scroll never leaves its top: a rest of the wheel ends the run.
    settings.content = tall(10);
    // This page shares the refresh counter with the first, hence the comparison with a value taken
    // beforehand instead of a fixed number.
    ZanthCmsContentPageWrapper shortPage(kit, settings);
    shortPage.resize(600, 700);
    shortPage.show();
    settle();
    QWidget* shortViewport = shortPage.list()->viewport();
    const int before = refresh.started;
    wheelUp(shortViewport, 100'000);
    timers.advance(std::chrono::seconds(1));
    settle();
    // 200 ms after the first notch is still the same run, though its refresh is over.
    wheelUp(shortViewport, 100'200);
    EXPECT_EQ(refresh.started, before + 1);
    timers.advance(std::chrono::seconds(1));
    settle();
    // Exactly the rest time after the previous notch, so the limit itself already counts as a
    // rest.
    wheelUp(shortViewport, 100'200 + PullToRefresh::kWheelRestMs);
    EXPECT_EQ(refresh.started, before + 2);
}

TEST(PullToRefresh, AFlickThatReachesTheTopRefreshesOnlyOnceTheWheelRestedThere) {
    testing_support::ManualTimers timers;
    KitContext kit;
    CountedRefresh refresh;
    ZanthCmsContentPageWrapper::Settings settings;
    settings.title = QStringLiteral("Новость");
    settings.content = tall(2000);
    settings.onRefresh = refresh.action();
    ZanthCmsContentPageWrapper page(kit, settings);
    page.resize(600, 700);
    page.show();
    settle();
    QWidget* viewport = page.list()->viewport();
    QScrollBar* bar = page.list()->verticalScrollBar();
    bar->setValue(400);

    // The wheel's own notches scroll the list up to its top and go on there, 40 ms apart.
    quint64 at = 20'000;
    int notches = 0;
    // The cap of 200 notches ends the loop if the list should not move; the assertion after it
    // then reports that, instead of the test hanging.
    for (; bar->value() > bar->minimum() && notches < 200; ++notches, at += 40)
        wheelUp(viewport, at);
    ASSERT_EQ(bar->value(), bar->minimum()) << "the wheel scrolled the list to its top";
    // Ten further notches at the top, still 40 ms apart, so for the wheel they belong to the
    // movement that brought the page there.
    for (int more = 0; more < 10; ++more, at += 40)
        wheelUp(viewport, at);
    EXPECT_EQ(refresh.started, 0) << "the flick's tail at the top is no pull";

    // The time already stands 40 ms past the last notch, so the gap becomes the rest time plus 40
    // ms. A rest is enough here because no pull has been taken since the page reached its top.
    at += PullToRefresh::kWheelRestMs;
    wheelUp(viewport, at);
    EXPECT_EQ(refresh.started, 1) << "a notch after a rest at the top";
    timers.advance(std::chrono::seconds(1));
    settle();
    // The refresh has ended by now, so it is the ongoing run of the wheel that keeps this notch
    // from starting another.
    wheelUp(viewport, at + 40);
    EXPECT_EQ(refresh.started, 1) << "its run is one pull";
}

TEST(FloatingHeader, AtTheTopOfWhatItFollowsItShowsWholeHoweverTheTopWasReached) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* header = new FloatingHeader(new QWidget, &window);
    header->setFullHeight(64);
    auto* list = new QScrollArea;
    // With a resizable widget the scroll range follows the minimum height of the rows, which is
    // how the test changes the range below.
    list->setWidgetResizable(true);
    QWidget* rows = tall(3000);
    list->setWidget(rows);
    auto* empty = new QScrollArea;
    empty->setWidgetResizable(true);
    empty->setWidget(tall(10));
    column->addWidget(header);
    column->addWidget(list, 1);
    column->addWidget(empty);
    window.resize(400, 700);
    window.show();
    settle();
    header->follow(list);
    QScrollBar* bar = list->verticalScrollBar();

    bar->setValue(500);
    settle();
    ASSERT_EQ(header->extent(), 0) << "scrolled down, it slid away";
    // The list loads again with fewer rows: its range pulls the value back to the top.
    rows->setMinimumHeight(100);
    settle();
    ASSERT_EQ(bar->value(), bar->minimum());
    EXPECT_EQ(header->extent(), header->fullHeight()) << "a move to the top while the range changed";

    // Brings back the long list and the hidden header, so that the next check starts from an
    // extent of 0.
    rows->setMinimumHeight(3000);
    settle();
    bar->setValue(500);
    settle();
    ASSERT_EQ(header->extent(), 0);
    // The header takes its state from the new list at once: no scroll and no settling come before
    // the check.
    header->follow(empty);
    EXPECT_EQ(header->extent(), header->fullHeight()) << "the empty page under it stands at its top";
    header->follow(list);
    // The plain case to close with: an ordinary move of the bar to 0 shows the header in full too.
    bar->setValue(0);
    EXPECT_EQ(header->extent(), header->fullHeight());
}

TEST(PullToRefresh, TheEmployeeCarePageRefreshesToo) {
    KitContext kit;
    int runs = 0;
    ForHomiesContentWrapper::Settings settings;
    settings.content = tall(100);
    // This callback is an ordinary function that is over when it returns, so the test needs no
    // manual timers.
    settings.onRefresh = [&runs] { ++runs; };
    ForHomiesContentWrapper page(kit, settings);
    page.resize(400, 600);
    page.show();
    settle();
    ASSERT_TRUE(page.pullToRefresh());
    pressF5(page.findChild<QScrollArea*>()->viewport());
    settle();
    EXPECT_EQ(runs, 1);
}

// A page that holds the focus itself (nothing on it took the focus yet) still refreshes on F5,
// also when its list was put into it after the gesture was made; a list of a page that does
// not show, and a page that does not hold the focus, take no F5 meant for another.
TEST(PullToRefresh, F5RefreshesWhileThePageItselfHoldsTheFocus) {
    testing_support::ManualTimers timers;
    CountedRefresh shownRefresh;
    CountedRefresh hiddenRefresh;
    QWidget window;
    window.resize(600, 700);
    auto* page = new QWidget(&window);
    page->setFocusPolicy(Qt::StrongFocus);
    page->setGeometry(0, 0, 600, 700);
    auto* list = new QScrollArea;
    list->setWidget(tall(2000));
    // The gesture is made while the list has no parent yet and the list joins its page afterwards,
    // so the page cannot be looked up just once, here.
    PullToRefresh shown(list, shownRefresh.action(), Qt::green);
    list->setParent(page);
    list->setGeometry(0, 100, 600, 600);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    auto* hiddenList = new QScrollArea(other);
    PullToRefresh hidden(hiddenList, hiddenRefresh.action(), Qt::green);
    other->setGeometry(0, 0, 600, 700);
    // The hidden page has the same size and place as the shown one, so only its visibility sets
    // them apart.
    other->hide();
    window.show();
    // Qt reports a focus widget only in the active window, hence the activation and the wait for
    // it before any focus is set.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    page->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), page);
    // The key goes to the page, not to the list's viewport as in the other tests, so the gesture
    // has to pick it up from there.
    pressF5(page);
    EXPECT_EQ(shownRefresh.started, 1);
    EXPECT_EQ(hiddenRefresh.started, 0) << "a page that does not show";
    timers.advance(std::chrono::seconds(1));
    settle();

    // The other page shows over this one and takes the focus: F5 is its own.
    page->hide();
    other->show();
    other->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), other);
    pressF5(other);
    EXPECT_EQ(hiddenRefresh.started, 1);
    EXPECT_EQ(shownRefresh.started, 1);
}

TEST(SliverBottomSheetPageWrapper, ALoadingPageReadsLoadingOverTheSkeletonWithoutHeaderOrBand) {
    KitContext kit;
    // Header and band are given in both passes, so their absence in the first is due to the
    // loading state alone.
    for (const bool loading : {true, false}) {
        SliverBottomSheetPageWrapper::Settings settings;
        settings.loading = loading;
        settings.header = new QWidget;
        settings.pinnedBand = new QWidget;
        settings.pinnedBandHeight = 48;
        settings.children = {tall(40)};
        SliverBottomSheetPageWrapper page(kit, settings);
        page.resize(500, 800);
        page.show();
        settle();
        CollapsingScrollView* view = page.scrollView();
        if (loading) {
            EXPECT_EQ(page.shownTitle(), QStringLiteral("Загрузка..."));
            EXPECT_TRUE(page.skeleton());
            // The largest extent equals the collapsed bar of 56, which leaves the header no
            // distance to shrink.
            EXPECT_EQ(view->maxExtent(), 56) << "no expanded header while loading";
            EXPECT_TRUE(view->pinned().isEmpty());
            EXPECT_FALSE(textsShowing(&page, QStringLiteral("Загрузка...")).isEmpty())
                << "the bar shows it: without an expanded header it is collapsed";
        } else {
            EXPECT_EQ(page.shownTitle(), QString());
            EXPECT_EQ(view->maxExtent(), 164);
            ASSERT_EQ(view->pinned().size(), 1);
            EXPECT_EQ(view->pinned().first()->height(), 48);
        }
        // Never shorter than the window less the bar, so that the header can always collapse.
        EXPECT_GE(view->contentHeight(), 800 - (loading ? 0 : 48) - 56 + 2);
    }
}

// A loading page narrower than its window, as beside the chats: the skeleton's bars end within it.
TEST(SliverBottomSheetPageWrapper, TheSkeletonsBarsFitAPageNarrowerThanItsWindow) {
    KitContext kit;
    QWidget window;
    window.resize(1280, 720);
    auto* row = new QHBoxLayout(&window);
    // The left margin takes 440 of the 1280 px, so the page gets at most 840.
    row->setContentsMargins(440, 0, 0, 0);
    SliverBottomSheetPageWrapper::Settings settings;
    settings.loading = true;
    auto* page = new SliverBottomSheetPageWrapper(kit, settings);
    row->addWidget(page);
    window.show();
    settle();
    ASSERT_TRUE(page->skeleton());
    const SliverBottomSheetPageSkeleton& skeleton = *page->skeleton();
    // A skeleton that was not laid out yet would have no width to compare with; the next line then
    // makes sure that it is narrower than the window.
    ASSERT_GT(skeleton.width(), 0);
    ASSERT_LT(skeleton.width(), 1280 - 440 + 1);
    // The right edge of each bar is held against the skeleton's own width: a bar sized from the
    // window's 1280 px would stick out here.
    for (const SkeletonShapes::Shape& shape : skeleton.shapes())
        EXPECT_LE(shape.rect.right(), skeleton.width()) << "a bar from x " << shape.rect.left();
}

TEST(BottomSheetPageWrapper, LoadingVeilsTheWholePageAndTheScrollViewCarriesItsKey) {
    KitContext kit;
    BottomSheetPageWrapper::Settings settings;
    settings.loading = true;
    settings.children = {tall(40)};
    BottomSheetPageWrapper page(kit, settings);
    page.resize(400, 600);
    page.show();
    settle();
    ASSERT_TRUE(page.loadingVeil());
    // The veil has to match the page's whole rectangle; one laid over the scrolled content alone
    // would start lower.
    EXPECT_EQ(page.loadingVeil()->geometry(), page.rect()) << "the app bar included";
    // Looks the scroll area up by its object name and gives null if none carries it, so renaming
    // it in the wrapper breaks this check.
    EXPECT_TRUE(
        page.findChild<QScrollArea*>(QStringLiteral("bottomSheetPageWrapperSingleChildScrollViewKey")));
}
