// The onboarding page by its own controls: the pages, dots and button of each flavour, swiping,
// the snapshots while the carousel moves, the keyboard and a screen reader, the theme's colours
// and the carousel's height in a small window.

#include "common/qt_printers.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_accessibility.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_workspace/onboarding/pages/on_boarding.h"
#include "zanth_workspace/onboarding/ui/expanding_dots_indicator.h"
#include "zanth_workspace/onboarding/ui/on_boarding_carousel.h"
#include "zanth_workspace/onboarding/ui/on_boarding_item_view.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zanth;
using namespace zanth::workspace;

namespace {

// Asks the condition before the clock, so one that already holds returns true without handling an
// event, and one that comes true in the last round still counts. Gives false once `ms`
// milliseconds have passed, which the callers turn into a failed assertion.
bool pageSpinsUntil(const std::function<bool()>& condition, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Several rounds, because handling one event may queue another, as a layout does a repaint. For
// changes that have no condition to wait for; animations need `pageSpinsUntil`.
void pageSettles() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The page as the shell's pane holds it at 1280 x 720, with nothing to save to.
struct OnBoardingRig {
    // Builds, sizes and shows the page, so a test starts with its first layout done. The default
    // size is the pane's and not the whole window's.
    explicit OnBoardingRig(bool vesk = false, Brightness brightness = Brightness::light,
                           QSize size = {920, 664})
        : kit(brightness) {
        OnBoardingContext context;
        context.kit = &kit;
        context.state.isVesk = vesk;
        // The end of the onboarding is only counted, so a test can tell whether it was reached.
        context.state.nextEnd = [this] { ++ends; };
        page = std::make_unique<OnBoarding>(context);
        // The page counts as visible and is laid out without a window on the screen. The keyboard
        // test undoes this, as it needs a window that can be active.
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(size);
        page->show();
        pageSettles();
    }

    OnBoardingCarousel& carousel() { return *page->carousel(); }
    // The part of the button that takes clicks, keys and the focus and carries the accessible
    // name, so events are sent here and not to the button around it.
    InkSurface* mainSurface() { return page->mainButton()->surface(); }
    QString buttonText() { return page->mainButton()->caption()->text(); }
    bool still() { return !carousel().isMoving(); }
    // Both halves are needed: the index already changes while the carousel is being dragged, so by
    // itself it doesn't show that the page has come to rest.
    bool restsAt(int index) { return still() && page->state().currentIndex() == index; }

    // A drag with the left button across the carousel, in steps.
    void drag(double pages, bool letGo = true) {
        OnBoardingCarousel& c = carousel();
        const int y = c.height() / 2;
        const double from = c.width() / 2.0;
        // Positive `pages` move the pointer left, towards later pages. With a carousel 1000 wide
        // and a fraction of 0.85, one page goes from x = 500 to x = -350. Leaving the widget does
        // no harm, as the events are sent straight to it.
        const double to = from - pages * c.width() * OnBoardingCarousel::kViewportFraction;
        QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(int(from), y));
        constexpr int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            const QPointF at(from + (to - from) * i / steps, y);
            // No button caused the move, but the left one is given as held, which tells a drag
            // from plain hovering.
            QMouseEvent move(QEvent::MouseMove, at, c.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(&c, &move);
        }
        // Kept for `release`, which has to let go where the drag ended: a release elsewhere would
        // add a jump.
        lastX = int(to);
        if (letGo)
            release();
    }
    // Ends a drag that was started with `letGo` false; `drag` calls it itself otherwise.
    void release() {
        OnBoardingCarousel& c = carousel();
        QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(lastX, c.height() / 2));
    }

    // Declared before `page`, which holds a pointer to it, and so destroyed after it.
    KitContext kit;
    int ends = 0;
    int lastX = 0;
    std::unique_ptr<OnBoarding> page;
};

} // namespace

TEST(OnBoardingPage, EachFlavourHasItsPagesDotsAndButtonTexts) {
    struct Case {
        bool vesk;
        QStringList titles;
        QString firstSubtitle;
    };
    // Built from its code, since the character can't be seen in a string literal.
    const QString lineSeparator(QChar(0x2028));
    const Case cases[] = {
        {false,
         {"Планируйте встречи\nпрямо в приложении", "Создавайте задачи и отслеживайте прогресс",
          "Оперативно решайте вопросы с тех поддержкой", "Следите за новостями компании"},
         "С помощью календаря, который синхронизируется с вашим календарем в Dazez Notes"},
        {true,
         {"Погружайтесь в мир агро", "Поддерживайте связь", "Начните свою карьеру"},
         "Новости вашего вуза и афиша событий"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vesk ? "Vesk" : "office");
        OnBoardingRig rig(c.vesk);
        const int n = int(c.titles.size());
        // An assertion, because the loops below index the cards up to n.
        ASSERT_EQ(rig.page->cards().size(), n);
        EXPECT_EQ(rig.page->dots()->count(), n);
        EXPECT_EQ(rig.carousel().count(), n);
        EXPECT_EQ(rig.page->cards()[0]->subtitle()->text(), c.firstSubtitle);
        if (c.vesk) {
            TextView* subtitle = rig.page->cards()[1]->subtitle();
            EXPECT_EQ(subtitle->text(), "Чаты с одногруппниками " + lineSeparator + "и преподавателями");
            // At a width of 2000 the text has no need to wrap, so the second line can come only
            // from the separator.
            EXPECT_EQ(subtitle->box().lineCount(2000), 2) << "the separator breaks the line";
        }
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            OnBoardingItemView* card = rig.page->cards()[i];
            EXPECT_EQ(card->title()->text(), c.titles[i]);
            // The files count from 1, so card 0 shows onboarding1.png. The path doesn't depend on
            // the flavour: the three Vesk cards name the same files as the first three of the
            // office.
            EXPECT_EQ(
                card->item().image,
                QStringLiteral("packages/zanth_common/assets/images/onboarding/onboarding%1.png").arg(i + 1));
            EXPECT_EQ(card->image()->state(), UIImageView::State::loaded)
                << "the picture is in the resources";
        }
        // "Дальше" on every page but the last, each press one page on.
        for (int i = 0; i + 1 < n; ++i) {
            SCOPED_TRACE(i);
            // Waits for rest before each press, so the text and the dot are read on a settled page
            // and no press falls into a running move.
            ASSERT_TRUE(pageSpinsUntil([&] { return rig.restsAt(i); }));
            EXPECT_EQ(rig.buttonText(), "Дальше");
            EXPECT_EQ(rig.page->dots()->current(), i);
            QTest::mouseClick(rig.mainSurface(), Qt::LeftButton);
            // The move starts within the click itself, before further events are handled.
            EXPECT_TRUE(rig.carousel().isMoving());
        }
        ASSERT_TRUE(pageSpinsUntil([&] { return rig.restsAt(n - 1); }));
        EXPECT_EQ(rig.buttonText(), "Приступим!");
        EXPECT_EQ(rig.page->dots()->current(), n - 1);
        // The last button is never pressed here, so any count above 0 would come from an earlier
        // page.
        EXPECT_EQ(rig.ends, 0) << "nothing ends before the last press";
        // Its width follows its text.
        EXPECT_EQ(rig.page->mainButton()->height(), OnBoarding::kButtonHeight);
        // The text's width plus the fixed extra, with two pixels of slack.
        EXPECT_GT(rig.page->mainButton()->width(),
                  rig.page->mainButton()->caption()->sizeHint().width() + OnBoarding::kButtonExtraWidth - 2);
    }
}

TEST(OnBoardingPage, SwipingToTheLastPageChangesTheButtonAndGoesNoFurther) {
    OnBoardingRig rig;
    // Three pages in one drag, from page 0 to page 3, with the button still held.
    rig.drag(3, false);
    EXPECT_EQ(rig.page->state().currentIndex(), 3) << "the page changes while the finger is down";
    EXPECT_EQ(rig.buttonText(), "Приступим!");
    rig.release();
    ASSERT_TRUE(pageSpinsUntil([&] { return rig.restsAt(3); }));
    EXPECT_EQ(rig.buttonText(), "Приступим!");
    EXPECT_EQ(rig.ends, 0);

    // Past the last page it does not come round to the first.
    rig.drag(1.5);
    ASSERT_TRUE(pageSpinsUntil([&] { return rig.still(); }));
    EXPECT_EQ(rig.page->state().currentIndex(), 3);
    // The position counts in pages and is fractional during a move, so exactly 3 means that the
    // pull past the end has been taken back in full.
    EXPECT_DOUBLE_EQ(rig.carousel().position(), 3);

    // Back by one, and the button goes on again; a short drag snaps back.
    rig.drag(-1);
    ASSERT_TRUE(pageSpinsUntil([&] { return rig.restsAt(2); }));
    EXPECT_EQ(rig.buttonText(), "Дальше");
    // A fifth of a page either way is too little to turn it. The second drag starts without
    // waiting for the first to settle, so the page also has to cope with being caught on its way
    // back.
    rig.drag(-0.2);
    rig.drag(0.2);
    ASSERT_TRUE(pageSpinsUntil([&] { return rig.still(); }));
    EXPECT_EQ(rig.page->state().currentIndex(), 2);
    EXPECT_EQ(rig.page->dots()->current(), 2);

    // A sideways wheel (a touchpad's swipe) turns a page; an upright one is left to the page.
    const auto wheel = [&](QPoint delta) {
        // Sends one wheel step and returns whether the carousel took it. The distance goes in as
        // the angle delta, the pixel delta being empty; 120 is one notch of a usual wheel.
        const QPointF at(rig.carousel().width() / 2.0, rig.carousel().height() / 2.0);
        QWheelEvent event(at, rig.carousel().mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&rig.carousel(), &event);
        return event.isAccepted();
    };
    // A negative sideways delta goes on a page, a positive one goes back.
    EXPECT_TRUE(wheel(QPoint(-120, 0)));
    ASSERT_TRUE(pageSpinsUntil([&] { return rig.restsAt(3); }));
    EXPECT_TRUE(wheel(QPoint(120, 0)));
    ASSERT_TRUE(pageSpinsUntil([&] { return rig.restsAt(2); }));
    // Refused, so that a scroll area around the carousel can use it.
    EXPECT_FALSE(wheel(QPoint(0, -120)));
    EXPECT_EQ(rig.page->state().currentIndex(), 2);
}

TEST(OnBoardingPage, PagesAreSnapshotsWhileTheCarouselMovesAndTheCentreIsLiveAtRest) {
    OnBoardingRig rig;
    OnBoardingCarousel& c = rig.carousel();
    EXPECT_TRUE(c.isLive(0));
    EXPECT_FALSE(c.isLive(1)) << "a neighbour is drawn smaller, from a snapshot";
    // The scale is 1 in the centre and falls with the distance: the neighbour lies between 0.8 and
    // 0.9, and the page after it is smaller still.
    EXPECT_DOUBLE_EQ(c.pageScale(0), 1.0);
    EXPECT_LT(c.pageScale(1), 0.9);
    EXPECT_GT(c.pageScale(1), 0.8);
    EXPECT_LT(c.pageScale(2), c.pageScale(1));
    // Each page takes 0.85 of the width, the centre one centred.
    EXPECT_EQ(c.pageRect(0).width(), qRound(c.width() * 0.85));
    EXPECT_NEAR(c.pageRect(0).center().x(), c.width() / 2, 1);
    // The rectangles are those before scaling: they lie side by side, one page width apart, and
    // the gaps on the screen come from drawing the neighbours smaller.
    EXPECT_NEAR(c.pageRect(1).left() - c.pageRect(0).left(), c.pageRect(0).width(), 1);

    // Held half-way between two pages, where no page is at rest in the centre and so none is live.
    rig.drag(0.5, false);
    ASSERT_TRUE(c.isMoving());
    for (int i = 0; i < c.count(); ++i)
        EXPECT_FALSE(c.isLive(i)) << i;
    rig.release();
    ASSERT_TRUE(pageSpinsUntil([&] { return rig.still(); }));
    // Half a page may settle on either side, so the index is read and not assumed. From 0 or 1
    // there is still a next page for the press below.
    const int at = rig.page->state().currentIndex();
    EXPECT_TRUE(c.isLive(at));
    EXPECT_DOUBLE_EQ(c.position(), at);

    // The same rule for a move that the button starts, where no pointer is held down.
    QTest::mouseClick(rig.mainSurface(), Qt::LeftButton);
    ASSERT_TRUE(c.isMoving());
    for (int i = 0; i < c.count(); ++i)
        EXPECT_FALSE(c.isLive(i)) << i;
    ASSERT_TRUE(pageSpinsUntil([&] { return rig.restsAt(at + 1); }));
    EXPECT_TRUE(c.isLive(at + 1));
}

TEST(OnBoardingPage, TheKeyboardReachesEachControlAndAReaderNamesThemByTheirText) {
    // Comes before any interface is asked for: Qt keeps the one it first makes for an object, so a
    // later factory would not be used for that object.
    installKitAccessibility();
    OnBoardingRig rig;
    const QList<QWidget*> stops = tabStops(rig.page.get());
    ASSERT_EQ(stops.size(), 3);
    EXPECT_EQ(stops[0], rig.page->skipButton());
    EXPECT_EQ(stops[1], &rig.carousel());
    EXPECT_EQ(stops[2], rig.mainSurface());
    // The order is checked for faults as well, beyond the three stops being the right ones.
    EXPECT_EQ(tabOrderFaults(rig.page.get()), QStringList());
    const auto name = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(rig.page->skipButton()), "Пропустить");
    EXPECT_EQ(name(rig.mainSurface()), "Дальше");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(rig.mainSurface())->role(), QAccessible::Button);
    // The carousel is named by the title of its current page, with the title's line break read as
    // a space.
    EXPECT_EQ(name(&rig.carousel()), "Планируйте встречи прямо в приложении");

    // Tab shows the ring; the arrows turn the pages.
    // A window that takes the focus, as the program's does.
    rig.page->hide();
    // Changed while the page is hidden, so that the next show makes a real window; without an
    // active one the checks of the focus below could not hold.
    rig.page->setAttribute(Qt::WA_DontShowOnScreen, false);
    rig.page->show();
    QApplication::setActiveWindow(rig.page.get());
    (void)QTest::qWaitForWindowActive(rig.page.get());
    // Focus given with the mouse's reason stands for a click, which must leave the ring hidden;
    // the Tab presses that follow must show it.
    rig.mainSurface()->setFocus(Qt::MouseFocusReason);
    pageSettles();
    EXPECT_FALSE(FocusRing::shows(rig.mainSurface())) << "no ring after a click";
    QTest::keyClick(rig.mainSurface(), Qt::Key_Tab);
    ASSERT_TRUE(rig.page->skipButton()->hasFocus()) << "Tab comes round to the top";
    EXPECT_TRUE(FocusRing::shows(rig.page->skipButton()));
    QTest::keyClick(rig.page->skipButton(), Qt::Key_Tab);
    ASSERT_TRUE(rig.carousel().hasFocus());
    EXPECT_TRUE(FocusRing::shows(&rig.carousel()));
    const QWidget* mark = nullptr;
    // The mark has no accessor, so it is looked for among the carousel's direct children as the
    // visible one that is not a card.
    for (const QWidget* child : rig.carousel().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !qobject_cast<const OnBoardingItemView*>(child))
            mark = child;
    ASSERT_NE(mark, nullptr) << "the ring around the card in the centre";
    // Only the centre is compared, which leaves the mark free to be somewhat larger or smaller
    // than the card.
    EXPECT_TRUE(mark->geometry().contains(rig.carousel().pageRect(0).center()));
    QTest::keyClick(&rig.carousel(), Qt::Key_Right);
    ASSERT_TRUE(pageSpinsUntil([&] { return rig.restsAt(1); }));
    EXPECT_EQ(name(&rig.carousel()), "Создавайте задачи и отслеживайте прогресс");
    // The arrow keys turned the pages and left the focus on the carousel, so the same widget can
    // take the next key.
    QTest::keyClick(&rig.carousel(), Qt::Key_Left);
    ASSERT_TRUE(pageSpinsUntil([&] { return rig.restsAt(0); }));

    // The third stop: with the skip button and the carousel behind it, Tab reaches the main
    // button.
    QTest::keyClick(&rig.carousel(), Qt::Key_Tab);
    ASSERT_TRUE(rig.mainSurface()->hasFocus());
    EXPECT_TRUE(FocusRing::shows(rig.mainSurface()));
    // Return and Space both press the button. Each press waits for the page to rest, so three
    // presses lead from page 1 to page 3 by way of 2.
    QTest::keyClick(rig.mainSurface(), Qt::Key_Return);
    ASSERT_TRUE(pageSpinsUntil([&] { return rig.restsAt(1); }));
    QTest::keyClick(rig.mainSurface(), Qt::Key_Space);
    ASSERT_TRUE(pageSpinsUntil([&] { return rig.restsAt(2); }));
    QTest::keyClick(rig.mainSurface(), Qt::Key_Return);
    ASSERT_TRUE(pageSpinsUntil([&] { return rig.restsAt(3); }));
    // The reader's name follows the caption as it changes and is not fixed when the button is
    // built.
    EXPECT_EQ(name(rig.mainSurface()), "Приступим!");
}

TEST(OnBoardingPage, ColoursComeFromTheThemeInBothBrightnesses) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(brightness == Brightness::dark ? "dark" : "light");
        OnBoardingRig rig(false, brightness);
        const ThemeColors& colours = rig.kit.theme().colors();
        ASSERT_TRUE(pageSpinsUntil([&] { return rig.still(); }));
        EXPECT_EQ(rig.page->skipButton()->label()->style().colour, qcolor(colours.mutedOrLight));
        EXPECT_EQ(rig.page->cards()[0]->subtitle()->style().colour, qcolor(colours.mutedOrLight));

        const QImage shot = rig.page->grab().toImage();
        // A point close to the corner, away from the controls. Pixels are read at widget
        // coordinates, which are the image's own as long as the device pixel ratio is 1.
        EXPECT_EQ(shot.pixelColor(4, 4), qcolor(colours.scaffoldBackground));
        // Beside the first card, under the carousel: the page's background still.
        const QPoint besideCard =
            rig.carousel().mapTo(rig.page.get(), QPoint(4, rig.carousel().height() / 2));
        EXPECT_EQ(shot.pixelColor(besideCard), qcolor(colours.scaffoldBackground));
        // Inside the centre card's top padding: the card's own background.
        const QRect card = rig.carousel().pageRect(0);
        const QPoint inCard = rig.carousel().mapTo(rig.page.get(), card.topLeft() + QPoint(40, 24));
        EXPECT_EQ(shot.pixelColor(inCard), qcolor(colours.background));

        // Once the dots have moved: the current one green and stretched, the others grey.
        QTest::mouseClick(rig.mainSurface(), Qt::LeftButton);
        ASSERT_TRUE(pageSpinsUntil([&] { return rig.restsAt(1); }));
        ExpandingDotsIndicator* dots = rig.page->dots();
        // A second wait, because the dots have an animation of their own that may still run when
        // the carousel has come to rest.
        ASSERT_TRUE(pageSpinsUntil([&] { return dots->activeness()[1] == 1.0; }));
        const QList<QRectF> rects = dots->dotRects();
        // The current dot is 56 wide and the others 8, with a gap of 8 measured from the stretched
        // edge, so the dots behind it have moved aside and are not covered.
        EXPECT_DOUBLE_EQ(rects[1].width(), 56);
        EXPECT_DOUBLE_EQ(rects[0].width(), 8);
        EXPECT_DOUBLE_EQ(rects[2].left() - rects[1].right(), 8);
        const QImage drawn = dots->grab().toImage();
        EXPECT_EQ(drawn.pixelColor(rects[1].center().toPoint()), qcolor(colours.brandGreen));
        // The last dot, two places from the current one and from the one just left, so neither can
        // colour it.
        EXPECT_EQ(drawn.pixelColor(rects[3].center().toPoint()), qcolor(colours.pageDot));
    }
}

// The start-up may choose the theme again after the page was built: the page follows, its
// neighbours' snapshots included.
TEST(OnBoardingPage, AThemeChosenAfterTheBuildRepaintsTheWholePage) {
    OnBoardingRig rig;
    ASSERT_TRUE(pageSpinsUntil([&] { return rig.still(); }));
    (void)rig.page->grab(); // the neighbour's snapshot is taken in the light colours
    // The page isn't told directly: it has to notice the change through the kit it was built with.
    rig.kit.setBrightness(Brightness::dark);
    pageSettles();
    // Taken from the dark theme itself and not from the rig's kit, so a kit that failed to switch
    // would be noticed.
    const ThemeColors& dark = ZanthTheme::dark().colors();
    EXPECT_EQ(rig.page->skipButton()->label()->style().colour, qcolor(dark.mutedOrLight));
    // A neighbour's label; its colour alone doesn't prove that the picture taken of it is new,
    // which the last pixel below does.
    EXPECT_EQ(rig.page->cards()[1]->subtitle()->style().colour, qcolor(dark.mutedOrLight));
    const QImage shot = rig.page->grab().toImage();
    EXPECT_EQ(shot.pixelColor(4, 4), qcolor(dark.scaffoldBackground));
    const QPoint inCard =
        rig.carousel().mapTo(rig.page.get(), rig.carousel().pageRect(0).topLeft() + QPoint(40, 24));
    EXPECT_EQ(shot.pixelColor(inCard), qcolor(dark.background));
    // The neighbour, drawn from a snapshot, at the middle of its visible left edge.
    const QRect next = rig.carousel().pageRect(1);
    const double scale = rig.carousel().pageScale(1);
    // `pageRect` gives the size before scaling and the card shrinks about its centre, so the drawn
    // left edge has to be worked out. With a width of 800 and a scale of 0.85 it lies 340 left of
    // the centre instead of 400, and the point 12 further in, at 328. It is taken 120 above the
    // middle.
    const QPoint inNext =
        rig.carousel().mapTo(rig.page.get(), QPoint(int(next.center().x() - next.width() * scale / 2) + 12,
                                                    next.center().y() - 120));
    // A snapshot kept from the light theme would still show the light background here.
    EXPECT_EQ(shot.pixelColor(inNext), qcolor(dark.background));
}

TEST(OnBoardingPage, TheCarouselKeepsItsHeightWhereItFitsAndScrollsInASmallWindow) {
    struct Case {
        int height;
        int carousel;
        bool scrolls;
    };
    const Case cases[] = {
        {900, OnBoarding::kCarouselHeight, false},
        {500, OnBoarding::kMinCarouselHeight, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // Only the height differs between the cases; the width is the pane's.
        OnBoardingRig rig(false, Brightness::light, QSize(920, c.height));
        EXPECT_EQ(rig.carousel().height(), c.carousel);
        // A maximum above 0 means that the content is taller than its view and can be scrolled.
        EXPECT_EQ(rig.page->carouselScroll()->verticalScrollBar()->maximum() > 0, c.scrolls);
        // The two rows stay on the screen.
        EXPECT_LE(
            rig.page->mainButton()->mapTo(rig.page.get(), QPoint(0, rig.page->mainButton()->height())).y(),
            c.height);
        // With the check above, this keeps the skip button's top and the main button's bottom
        // inside the page, even at 500 high, where the carousel scrolls between them.
        EXPECT_GE(rig.page->skipButton()->mapTo(rig.page.get(), QPoint(0, 0)).y(), 0);
    }
    // The pane beside the messenger: the cards shrink their pictures, nothing scrolls.
    OnBoardingRig pane;
    // At the default height of 664 the carousel lies between its two limits: below the full
    // height, not below the least one, and with no scrolling. Shrinking therefore comes first and
    // scrolling only once the least height no longer fits.
    EXPECT_LT(pane.carousel().height(), OnBoarding::kCarouselHeight);
    EXPECT_GE(pane.carousel().height(), OnBoarding::kMinCarouselHeight);
    EXPECT_EQ(pane.page->carouselScroll()->verticalScrollBar()->maximum(), 0);
}
