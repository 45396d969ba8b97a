// The card swiper: thresholds and tilt on plain numbers, the deck's callbacks after a drag and a
// like, and what the kit element shows for each state of its deck.

#include "common/qt_printers.h"
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/ui/components/card_swiper/zanth_card_swiper.h"
#include "zanth_common/ui/components/card_swiper/zanth_card_swiper_info.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

// The deck the activities store will be; here a plain list.
class TestDeck final : public CardSwiperDeck {
public:
    // Ids start at 100, so the log lines of the first cards read 100, 101, 102. A count of 0 gives
    // an empty deck.
    explicit TestDeck(int count) {
        QList<CardSwiperItem> list;
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<BaseCmsActivity>();
            item->id = 100 + i;
            item->title = QStringLiteral("Мероприятие %1").arg(i);
            list << item;
        }
        items = list;
    }
    // Hands out a handle to the property itself, so a test's write to `items` reaches the swiper,
    // and the swiper can write back through it.
    QBindable<QList<CardSwiperItem>> bindableSwipeItems() override { return &items; }
    QBindable<bool> bindableIsLoading() override { return &loading; }
    QBindable<bool> bindableIsFinished() override { return &finished; }
    QBindable<int> bindableBackCardsCount() override { return &back; }
    CardSwiperController* controller() override { return &swipes; }
    // The callbacks only log and leave `items` alone, so a card that disappears from the deck
    // after a swipe was not removed here.
    void onSwipeRight(const CardSwiperItem& item) override {
        log << QStringLiteral("right %1").arg(item->id);
    }
    void onSwipeLeft(const CardSwiperItem& item) override { log << QStringLiteral("left %1").arg(item->id); }
    void onItemSwiped(const CardSwiperItem& item) override {
        log << QStringLiteral("swiped %1").arg(item->id);
    }

    QProperty<QList<CardSwiperItem>> items;
    QProperty<bool> loading{false};
    QProperty<bool> finished{false};
    // Two back cards unless a test writes another number.
    QProperty<int> back{2};
    CardSwiperController swipes;
    QStringList log;
};

} // namespace

TEST(CardSwiperState, ReleaseThresholdsAndTheDirectionItCountsAs) {
    struct Case {
        double left, top;
        CardSwiperState::Phase phase;
        bool right; // as counted once the fly-out ends
    };
    // The limit itself does not count as passed: 50 returns, 50.1 flies out. A vertical offset of
    // 60 is enough on its own; the side then depends on the horizontal offset, where 30 counts as
    // right but 20 still counts as left.
    const Case cases[] = {
        {50, 0, CardSwiperState::Phase::returning, false},
        {-50, 50, CardSwiperState::Phase::returning, false},
        {50.1, 0, CardSwiperState::Phase::swipingOut, true},
        {-50.1, 0, CardSwiperState::Phase::swipingOut, false},
        {30, 60, CardSwiperState::Phase::swipingOut, true},
        {20, 60, CardSwiperState::Phase::swipingOut, false},
    };
    const QSizeF window(1280, 720);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << ", " << c.top);
        CardSwiperState s;
        s.panStart({10, 10}, 182);
        s.panUpdate(c.left, c.top);
        const auto from = s.now();
        const auto to = s.panEnd(window);
        EXPECT_EQ(s.phase, c.phase);
        // The last tick copied before the end.
        s.tick(from, to, 0.95);
        // `right` matters only for a card that flies out. For a returning one the check is that
        // its target is back at 0.
        if (c.phase == CardSwiperState::Phase::swipingOut)
            EXPECT_EQ(s.countsAsRight(), c.right);
        else
            EXPECT_EQ(to.left, 0);
    }
}

TEST(CardSwiperState, TiltAndScaleStopOneStepPastTheirBounds) {
    CardSwiperState s;
    s.panStart({10, 10}, 182); // upper half: clockwise
    s.panUpdate(1100, 0);
    // 1100 gives 110 steps of 30/100 degrees, so the card ends at 33 degrees: a single large
    // update is applied whole and not clamped to 30.
    EXPECT_NEAR(s.angle, (std::numbers::pi / 6 / 100) * 110, 1e-12) << "past 30 degrees by one step";
    const double passed = s.angle;
    s.panUpdate(-500, 0);
    EXPECT_EQ(s.angle, passed) << "no untilt before the reset";
    EXPECT_GT(s.scale, 1.0);
    CardSwiperState low;
    // 150 lies below the middle of 182, which is 91, so this grab turns the card the other way.
    low.panStart({10, 150}, 182);
    low.panUpdate(100, 0);
    EXPECT_LT(low.angle, 0) << "a drag from the lower half turns anticlockwise";
    EXPECT_NEAR(low.scale, 0.92, 1e-12);
    // A NaN offset must not reach the scale: once stored it would stay in later arithmetic, and
    // this comparison would fail.
    low.panUpdate(std::nan(""), 1);
    EXPECT_NEAR(low.scale, 0.92, 1e-12);
}

TEST(ZanthCardSwiper, ADragPastTheThresholdSwipesAndTheLikeButtonFliesRight) {
    // Animations advance by advanceBy() and not by real time, so the checks in the middle of a
    // flight do not depend on the machine's speed.
    testsupport::ManualAnimationDriver clock;
    // Keeps the animation timer running: a restarted timer would jump a new animation to its end.
    QVariantAnimation keepTicking;
    keepTicking.setDuration(1000);
    keepTicking.setStartValue(0.0);
    // Nothing reads this value; the endless loop count below is what keeps the animation alive
    // through the whole test.
    keepTicking.setEndValue(1.0);
    keepTicking.setLoopCount(-1);
    keepTicking.start();
    KitContext kit;
    TestDeck deck(3);
    QWidget window;
    window.resize(1280, 720);
    auto* swiper = new ZanthCardSwiper(kit, deck, {}, &window);
    swiper->setGeometry(0, 0, 400, swiper->heightForWidth(400));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(swiper->shown(), ZanthCardSwiper::Shown::deck);
    CardSwiper* cards = swiper->swiper();
    const QPoint start = cards->mapTo(&window, QPoint(100, 40));
    // Just past the deck's right edge, where the dragged card will be.
    const QPoint outside = cards->mapTo(&window, QPoint(cards->width() + 20, cards->height() / 2));
    // Taken before the drag, as the reference for the later grab: a different colour at the same
    // point means the card is painted there.
    const QColor besideAtRest = window.grab().toImage().pixelColor(outside);
    // Events go to the native window, not to the card, so they take the same route as real input,
    // including the search for the widget under the pointer.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, start);
    // Ends at 120, well past the limit of 50, so the release swipes the card out.
    for (int dx = 10; dx <= 120; dx += 10)
        QTest::mouseMove(window.windowHandle(), start + QPoint(dx, 0));
    EXPECT_TRUE(cards->isDragging());
    EXPECT_FALSE(cards->topCard()->isVisible()) << "a snapshot follows the pointer";
    EXPECT_GT(cards->state().angle, 0);
    ASSERT_NE(cards->flyingLayer(), nullptr) << "the card flies over the window, not inside the deck";
    EXPECT_NE(window.grab().toImage().pixelColor(outside), besideAtRest)
        << "the part of the card past the deck's edge is drawn";
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, start + QPoint(120, 0));
    // After 100 ms the flight must still be running, and after 260 ms in total it must be over
    // with its callbacks done.
    clock.advanceBy(100ms);
    EXPECT_TRUE(cards->isAnimating());
    clock.advanceBy(160ms);
    // The direction is reported first, then the general callback, both for the card that left.
    EXPECT_EQ(deck.log, (QStringList{"right 100", "swiped 100"}));
    EXPECT_EQ(deck.items.value().first()->id, 101);
    EXPECT_EQ(cards->state().phase, CardSwiperState::Phase::idle);
    EXPECT_EQ(cards->flyingLayer(), nullptr);

    deck.log.clear();
    // Fetched after the first swipe, so the button belongs to card 101, now on top.
    auto* card = qobject_cast<ZanthCardSwiper::Card*>(cards->topCard());
    ASSERT_NE(card, nullptr);
    const QPoint like = card->likeButton()->mapTo(&window, card->likeButton()->rect().center());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, like);
    clock.advanceBy(100ms);
    // Past the limit that a drag would have needed, though the pointer only clicked.
    EXPECT_GT(cards->state().left, 50) << "flying out to the right";
    clock.advanceBy(160ms);
    EXPECT_EQ(deck.log, (QStringList{"right 101", "swiped 101"}));

    // Card 102 was still in the deck, so the empty result comes from this write and not from
    // swiping the last card.
    deck.items = QList<CardSwiperItem>{}; // emptied under it
    clock.advanceBy(50ms);
    EXPECT_EQ(swiper->shown(), ZanthCardSwiper::Shown::empty);
}

TEST(ZanthCardSwiper, ShowsTheSkeletonTheDeckWithItsBackCardsOrTheEmptyResult) {
    KitContext kit;
    TestDeck deck(0);
    deck.loading = true;
    ZanthCardSwiper swiper(kit, deck, {});
    EXPECT_EQ(swiper.shown(), ZanthCardSwiper::Shown::skeleton);
    // The temporary deck is gone after this line, but value() returns a copy of the list, whose
    // shared pointers keep the cards alive.
    deck.items = TestDeck(2).items.value();
    EXPECT_EQ(swiper.shown(), ZanthCardSwiper::Shown::deck) << "loading with cards shows the cards";
    // Asking for 5 still draws 2, with two cards in the deck.
    for (const auto& [count, drawn] : {std::pair{0, 0}, {1, 1}, {2, 2}, {5, 2}}) {
        deck.back = count;
        EXPECT_EQ(swiper.backCardsDrawn(), drawn) << count;
    }
    // `loading` is still true and the deck still has cards, so this flag has to override both.
    deck.finished = true;
    EXPECT_EQ(swiper.shown(), ZanthCardSwiper::Shown::empty) << "finished wins even while loading";
    auto* text = swiper.content()->findChild<TextView*>("emptyText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Новых мероприятий пока нет.");
    // `back` is still 5 from the loop; the empty result must draw none regardless.
    EXPECT_EQ(swiper.backCardsDrawn(), 0);
}

// The explanatory sheet: its band, the two turned cards with a button at each side, and the hint;
// at its own height for a width nothing scrolls.
TEST(CardSwiperInfo, TheBandTheIllustrationAndTheHintFitTheirHeight) {
    KitContext kit;
    ZanthCardSwiper::Info info(kit);
    // The height comes from the sheet itself for this width; the scroll check at the end relies on
    // the two matching.
    info.resize(400, info.heightForWidth(400));
    info.show();
    // Lets pending layout work finish before any geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(info.header()->height(), ZanthCardSwiper::Info::kHeaderHeight);
    EXPECT_EQ(info.title()->text(), QStringLiteral("Афиша"));
    EXPECT_EQ(info.hint()->text(), QStringLiteral("Если мероприятие понравилось, смахните вправо"));
    EXPECT_EQ(info.illustration()->height(), ZanthCardSwiper::Info::kIllustrationHeight);
    EXPECT_EQ(info.leftButton()->settings().icon, char32_t(59717));
    EXPECT_EQ(info.rightButton()->settings().icon, char32_t(59716));
    const QRect left = info.leftButton()->geometry(), right = info.rightButton()->geometry();
    // Compares the inner edges, so each button lies entirely in its own half and not merely with
    // its centre there.
    EXPECT_LT(left.right(), info.illustration()->width() / 2);
    EXPECT_GT(right.left(), info.illustration()->width() / 2);
    EXPECT_TRUE(info.illustration()->rect().contains(left) && info.illustration()->rect().contains(right));
    // A scroll bar maximum of 0 means the content fits the viewport, so the height reported for
    // 400 was large enough.
    EXPECT_EQ(info.scrollArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_DOUBLE_EQ(ZanthCardSwiper::Info::kMaxHeightFactor, 0.75);
}
