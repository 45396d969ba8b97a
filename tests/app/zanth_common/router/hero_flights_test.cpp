// A picture tagged as a hero flies between the page it was on and the page that comes with the
// same tag, both ways, fading in from half; nothing flies where flights are off or no tag matches.

#include "support/ui/manual_animation_driver.h"
#include "zanth_common/router/zanth_navigator.h"
#include "zanth_common/ui/kit/ui_image_view.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <gtest/gtest.h>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

// A page holding one tagged picture at the given place.
QWidget* pageWithHero(const QString& tag, QRect at) {
    // Created without a parent because the builder in Stack hands it straight to a new ZanthPage.
    // The picture is a plain QWidget, so only the tag property can mark it as a hero.
    auto* screen = new QWidget;
    auto* picture = new QWidget(screen);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setGeometry(at);
    picture->setAutoFillBackground(true);
    picture->setProperty(UIImageView::kHeroTagProperty, tag);
    return screen;
}

RouterPage pageOf(const QString& key) {
    RouterPage page;
    auto route = std::make_shared<ObservedRoute>();
    route->name = key;
    route->key = key;
    page.route = route;
    return page;
}

// Builds a navigator already standing on "news", so that a test's own setPages() call is the
// change that may start a flight.
struct Stack {
    explicit Stack(const QString& secondTag) {
        navigator = new ZanthNavigator(
            NavigatorKind::root,
            [secondTag](const RouterPage& page) -> ZanthPage* {
                // The key picks the page: "news" gets the fixed tag and the small picture, any
                // other key gets secondTag and the large one. Passing the same address as
                // secondTag therefore makes a matching pair.
                const bool first = page.route->key == QStringLiteral("news");
                return new ZanthPage(
                    page, first ? pageWithHero(QStringLiteral("https://x.test/1.png"), QRect(20, 40, 40, 30))
                                : pageWithHero(secondTag, QRect(100, 200, 400, 300)));
            },
            &window);
        window.resize(800, 600);
        navigator->setGeometry(window.rect());
        // Set before show(), so the widgets count as visible without a window appearing on the
        // desktop.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        // A new animation joins a running clock; with none running it would jump to its end.
        idle.setDuration(1'000'000);
        idle.start();
        navigator->setPages({pageOf(QStringLiteral("news"))}, false);
        QApplication::processEvents();
    }
    QWidget* picture(int index) { return navigator->pages().at(index)->findChild<QWidget*>("picture"); }
    // A widget without an opacity effect, or with one above 0, counts as shown; the cast gives
    // null when there is no effect.
    bool hidden(QWidget* w) const {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
        return effect && effect->opacity() == 0;
    }

    // Declared first, so it exists before idle and the window and is destroyed after them.
    testsupport::ManualAnimationDriver clock;
    QVariantAnimation idle;
    QWidget window;
    ZanthNavigator* navigator = nullptr;
};

} // namespace

TEST(HeroFlights, APictureFliesToThePageWithItsTagAndBackFadingInFromHalf) {
    Stack stack(QStringLiteral("https://x.test/1.png"));
    stack.navigator->setPages({pageOf(QStringLiteral("news")), pageOf(QStringLiteral("detail"))}, false,
                              true);
    ASSERT_EQ(stack.navigator->heroFlights().size(), 1);
    QWidget* flight = stack.navigator->heroFlights().first();
    EXPECT_EQ(flight->geometry(), QRect(20, 40, 40, 30)) << "from where it was";
    EXPECT_DOUBLE_EQ(flight->property("heroOpacity").toDouble(), 0.5);
    EXPECT_TRUE(stack.hidden(stack.picture(0)));
    EXPECT_TRUE(stack.hidden(stack.picture(1)));
    stack.clock.advanceBy(150ms);
    // Strict bounds on both sides prove that the flight is under way without fixing its curve:
    // left lies between 20 and 100, width between 40 and 400.
    const QRect halfway = flight->geometry();
    EXPECT_GT(halfway.left(), 20);
    EXPECT_LT(halfway.left(), 100);
    EXPECT_GT(halfway.width(), 40);
    EXPECT_LT(halfway.width(), 400);
    EXPECT_GT(flight->property("heroOpacity").toDouble(), 0.5);
    stack.clock.advanceBy(200ms);
    // deleteLater() only takes effect in an event loop, which the test doesn't run, so the pending
    // deletions are delivered by hand. The flight pointer must not be used after this.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(stack.navigator->heroFlights().isEmpty());
    EXPECT_FALSE(stack.hidden(stack.picture(1))) << "the arrived picture shows again";
    EXPECT_FALSE(stack.hidden(stack.picture(0)));

    // Dropping "detail" from the list is the way back, so the flight starts at the large picture's
    // place.
    stack.navigator->setPages({pageOf(QStringLiteral("news"))}, false, true);
    ASSERT_EQ(stack.navigator->heroFlights().size(), 1) << "and back on the way out";
    EXPECT_EQ(stack.navigator->heroFlights().first()->geometry(), QRect(100, 200, 400, 300));
    stack.clock.advanceBy(350ms);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(stack.navigator->heroFlights().isEmpty());
    EXPECT_FALSE(stack.hidden(stack.picture(0)));
}

TEST(HeroFlights, NothingFliesWithoutAMatchingTagOrWithFlightsOff) {
    {
        Stack stack(QStringLiteral("https://x.test/other.png"));
        stack.navigator->setPages({pageOf(QStringLiteral("news")), pageOf(QStringLiteral("detail"))}, false,
                                  true);
        EXPECT_TRUE(stack.navigator->heroFlights().isEmpty());
        EXPECT_FALSE(stack.hidden(stack.picture(0)));
    }
    {
        Stack stack(QStringLiteral("https://x.test/1.png"));
        // The tags match here, which leaves the switch as the only reason for nothing to fly. It
        // has to be set before the pages change.
        stack.navigator->setHeroFlights(false);
        stack.navigator->setPages({pageOf(QStringLiteral("news")), pageOf(QStringLiteral("detail"))}, false,
                                  true);
        EXPECT_TRUE(stack.navigator->heroFlights().isEmpty());
    }
}
