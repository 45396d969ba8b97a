#include "router_fixture.h"

#include "support/ui/manual_animation_driver.h"
#include "zanth_common/router/page_content.h"
#include "zanth_common/router/page_transition.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QVariantAnimation>

using namespace zanth;
using namespace router_testing;
using namespace std::chrono_literals;

namespace {

using Effect = PageTransition::Effect;

// The router's view on screen (transitions play only where they can be seen), its dialogs layer,
// and the animation clock in the test's hand.
struct TransitionRig : RouterRig {
    TransitionRig() {
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        view->setModals([this] { return &modals; });
        // A new animation joins a running clock; with none running it would jump to its end.
        idle.setDuration(1'000'000);
        idle.start();
        router->start(QStringLiteral("/messenger"));
        clock.advanceBy(20ms);
    }
    ZanthNavigator* navigator(NavigatorKind kind) const {
        return kind == NavigatorKind::root ? view->rootNavigator() : view->workspaceNavigator();
    }

    testsupport::ManualAnimationDriver clock;
    QVariantAnimation idle;
    ZanthOverlayHost overlay{kit, view.get()};
    ZanthModals modals{kit, overlay};
};

// One page kind coming or going: its transition, and where it (or its picture) stands halfway.
struct TransitionRow {
    const char* what;
    const char* location;
    QVariant extra;
    bool popAfterwards;
    NavigatorKind navigator;
    PageTransition transition;
    // Halfway through: the moving page's (or leaving picture's) x; none when nothing moves.
    std::optional<int> halfwayX;
};

} // namespace

TEST(PageTransitions, eachKindOfPageComesAndGoesItsOwnWay) {
    const PageTransition slide{Effect::slideFromRight, 300, 300, QEasingCurve::OutCubic};
    const PageTransition popup{Effect::hold, 0, 300, QEasingCurve::Linear};
    const PageTransition storyRight{Effect::slideFromRight, 300, 300, QEasingCurve::Linear};
    const PageTransition storyLeft{Effect::slideFromLeft, 300, 300, QEasingCurve::Linear};
    const QVariant none;
    // The window is 1280 wide; the view here has no messenger column.
    const TransitionRow rows[] = {
        // Out-cubic: 0.875 of the way at half time.
        {"an ordinary page slides in", "/home/profile", none, false, NavigatorKind::workspace, slide, 160},
        {"and back out", "/home/profile", none, true, NavigatorKind::workspace, slide, 1120},
        {"a page without a transition", "/services", none, false, NavigatorKind::workspace, {}, {}},
        {"a popup page is there at once",
         "/home/profile/settings/messenger-scale-settings",
         none,
         false,
         NavigatorKind::workspace,
         popup,
         {}},
        {"and lingers unchanged on its way out", "/home/profile/settings/messenger-scale-settings", none,
         true, NavigatorKind::workspace, popup, 0},
        {"the story viewer from the right", "/home/stories/7", none, false, NavigatorKind::root, storyRight,
         640},
        {"with the extra false from the left", "/home/stories/7", QVariant(false), false, NavigatorKind::root,
         storyLeft, -640},
        {"and back out to the left", "/home/stories/7", QVariant(false), true, NavigatorKind::root, storyLeft,
         -640},
        {"any other extra from the right", "/home/stories/7", QVariant(0), false, NavigatorKind::root,
         storyRight, 640},
    };
    for (const TransitionRow& row : rows) {
        SCOPED_TRACE(row.what);
        TransitionRig rig;
        ZanthNavigator* navigator = rig.navigator(row.navigator);
        await(rig.router->push(QString::fromUtf8(row.location), row.extra));
        ZanthPage* top = navigator->topPage();
        ASSERT_TRUE(top);
        EXPECT_EQ(transitionOf(top->page()), row.transition);
        const int duration = row.popAfterwards ? row.transition.outMs : row.transition.inMs;
        if (row.popAfterwards) {
            rig.clock.advanceBy(400ms);
            rig.router->pop();
        }
        const auto moving = [&]() -> QWidget* {
            if (row.popAfterwards) {
                const QList<QWidget*> leaving = navigator->leavingPages();
                return leaving.isEmpty() ? nullptr : leaving.constLast();
            }
            return navigator->incomingPage();
        };
        if (!row.halfwayX) {
            EXPECT_FALSE(moving());
            EXPECT_EQ(navigator->topPage()->geometry(), navigator->rect());
            continue;
        }
        rig.clock.advanceBy(std::chrono::milliseconds(duration / 2));
        QWidget* halfway = moving();
        ASSERT_TRUE(halfway);
        EXPECT_NEAR(halfway->x(), *row.halfwayX, 2);
        EXPECT_EQ(halfway->y(), 0);
        EXPECT_EQ(halfway->size(), navigator->size());
        // Whatever moves stands above the page beneath.
        EXPECT_TRUE(halfway->isVisible());
        rig.clock.advanceBy(std::chrono::milliseconds(duration / 2 + 20));
        EXPECT_FALSE(moving());
        EXPECT_EQ(navigator->topPage()->geometry(), navigator->rect());
        EXPECT_EQ(navigator->leavingPages().size(), 0);
    }
}

TEST(PageTransitions, theCoveredPageShowsUntilThePageOverItHasArrived) {
    TransitionRig rig;
    ZanthNavigator* navigator = rig.view->workspaceNavigator();
    ZanthPage* below = navigator->topPage();
    ASSERT_TRUE(below);
    await(rig.router->push(QStringLiteral("/home/profile")));
    rig.clock.advanceBy(150ms);
    EXPECT_TRUE(below->isVisible());
    rig.clock.advanceBy(200ms);
    EXPECT_FALSE(below->isVisible());
    // The popped page is gone at once; only its picture plays.
    QPointer<ZanthPage> popped = navigator->topPage();
    rig.router->pop();
    EXPECT_FALSE(popped);
    EXPECT_TRUE(below->isVisible());
    EXPECT_EQ(navigator->leavingPages().size(), 1);
}

TEST(PageTransitions, optimizedGraphicsAndNewLocationsStandAtOnce) {
    {
        TransitionRig rig;
        rig.kit.setOptimizedGraphics(true);
        await(rig.router->push(QStringLiteral("/home/profile")));
        EXPECT_FALSE(rig.view->workspaceNavigator()->incomingPage());
        rig.router->pop();
        EXPECT_TRUE(rig.view->workspaceNavigator()->leavingPages().isEmpty());
    }
    {
        // A go (a tab, a redirect, a link) replaces the stack without a slide.
        TransitionRig rig;
        rig.router->go(QStringLiteral("/home/profile"));
        EXPECT_FALSE(rig.view->workspaceNavigator()->incomingPage());
        EXPECT_EQ(rig.view->workspaceNavigator()->topPage()->x(), 0);
    }
}

TEST(PageTransitions, popupAndDialogContentOpenOverTheirPageAndCloseIt) {
    TransitionRig rig;
    QPointer<QLabel> sheetScreen;
    QPointer<QLabel> dialogScreen;
    rig.router->routes().setBuilder(
        QStringLiteral("channel_creating_instruction"), [&sheetScreen](const RouterState&) -> QWidget* {
            sheetScreen = new QLabel(QStringLiteral("instruction"));
            return new ZanthPopupPage::Content({QStringLiteral("channel_creating_instruction")}, sheetScreen);
        });
    rig.router->routes().setBuilder(QStringLiteral("contact_selection_send_message"),
                                    [&dialogScreen](const RouterState&) -> QWidget* {
                                        dialogScreen = new QLabel(QStringLiteral("picker"));
                                        dialogScreen->setMinimumSize(900, 900);
                                        return new ZanthShowDialog::Content(
                                            dialogScreen, {QStringLiteral("contact_selection_send_message")});
                                    });

    // The popup: after the page's first frame, a sheet of 0.9 of the height slides up (250 ms,
    // out-cubic); the page stays under it.
    await(rig.router->push(QStringLiteral("/messenger/channel-create-preview/how-to-create")));
    // A few turns of the event loop, no time: the page's first frame, then the popup.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    ASSERT_TRUE(sheetScreen);
    ASSERT_EQ(rig.overlay.count(), 1);
    QWidget* sheet = rig.overlay.routes().front()->content();
    rig.clock.advanceBy(125ms);
    EXPECT_NEAR(sheet->y(), 72 + 81, 3); // 648 high, an eighth of it still below
    rig.clock.advanceBy(150ms);
    EXPECT_EQ(sheet->geometry(), QRect(0, 72, 1280, 648));
    EXPECT_TRUE(rig.workspaceNames().contains(QStringLiteral("channel_creating_instruction")));
    // Closing it closes the page.
    modalPop(rig.kit, sheetScreen, {});
    rig.clock.advanceBy(300ms);
    EXPECT_EQ(rig.location(), QStringLiteral("/messenger"));
    EXPECT_EQ(rig.overlay.count(), 0);

    // The dialog: at once, centred, at most 600 x 760, its screen clipped to round corners.
    await(rig.router->push(QStringLiteral("/messenger/send-message-contact-selection")));
    rig.clock.advanceBy(16ms);
    ASSERT_TRUE(dialogScreen);
    ASSERT_EQ(rig.overlay.count(), 1);
    QWidget* box = rig.overlay.routes().front()->content();
    EXPECT_EQ(box->objectName(), QStringLiteral("contact_selection_send_message"));
    EXPECT_LE(box->width(), 600);
    EXPECT_LE(box->height(), 720 - 2 * 24);
    EXPECT_EQ(box->geometry().center(), rig.overlay.rect().center());
    EXPECT_FALSE(box->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(box->mask().contains(QPoint(20, 20)));
    modalPop(rig.kit, dialogScreen, {});
    rig.clock.advanceBy(50ms);
    EXPECT_EQ(rig.location(), QStringLiteral("/messenger"));

    // A popup that navigated elsewhere leaves the new location alone when it closes.
    await(rig.router->push(QStringLiteral("/messenger/channel-create-preview/how-to-create")));
    rig.clock.advanceBy(300ms);
    ASSERT_TRUE(sheetScreen);
    rig.router->go(QStringLiteral("/services"));
    modalPop(rig.kit, sheetScreen, {});
    rig.clock.advanceBy(300ms);
    EXPECT_EQ(rig.location(), QStringLiteral("/services"));
}

TEST(PageTransitions, aPageOpenedFromAPopupCoversItUntilItGoes) {
    TransitionRig rig;
    QPointer<QLabel> sheetScreen;
    rig.router->routes().setBuilder(
        QStringLiteral("channel_creating_instruction"), [&sheetScreen](const RouterState&) -> QWidget* {
            sheetScreen = new QLabel(QStringLiteral("instruction"));
            return new ZanthPopupPage::Content({QStringLiteral("channel_creating_instruction")}, sheetScreen);
        });
    await(rig.router->push(QStringLiteral("/messenger/channel-create-preview/how-to-create")));
    rig.clock.advanceBy(300ms);
    ASSERT_TRUE(sheetScreen);
    ASSERT_EQ(rig.overlay.count(), 1);
    EXPECT_TRUE(sheetScreen->isVisible());

    // A page pushed from the sheet stands above it: the sheet hides and lets the page have the input.
    await(rig.router->push(QStringLiteral("/messenger/room/a")));
    rig.clock.advanceBy(400ms);
    ASSERT_EQ(rig.overlay.count(), 1) << "the sheet stays open beneath";
    EXPECT_FALSE(sheetScreen->isVisible());
    EXPECT_TRUE(rig.overlay.testAttribute(Qt::WA_TransparentForMouseEvents));

    // Back from the page: the sheet shows again, still the popup's.
    rig.router->pop();
    rig.clock.advanceBy(400ms);
    EXPECT_EQ(rig.location(), QStringLiteral("/messenger/channel-create-preview/how-to-create"));
    ASSERT_TRUE(sheetScreen);
    EXPECT_TRUE(sheetScreen->isVisible());
    EXPECT_FALSE(rig.overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    modalPop(rig.kit, sheetScreen, {});
    rig.clock.advanceBy(300ms);
    EXPECT_EQ(rig.location(), QStringLiteral("/messenger"));
}

// A dialog that opens while its page still slides in (a draft found by the page's first load)
// blurs that page in place, not the one it is covering; a layer that is no dialog stops nothing.
TEST(PageTransitions, aDialogOpenedWhileItsPageSlidesInFindsThePageInPlace) {
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "a dialog" : "a free layer");
        TransitionRig rig;
        rig.view->settleBeneath(rig.overlay);
        ZanthNavigator* navigator = rig.view->workspaceNavigator();
        ZanthPage* below = navigator->topPage();
        await(rig.router->push(QStringLiteral("/home/profile")));
        rig.clock.advanceBy(60ms);
        ASSERT_TRUE(navigator->incomingPage());
        OverlayRoute::Options options = rig.overlay.dialogOptions();
        if (!modal) {
            options.kind = OverlayRoute::Kind::free;
            options.modal = false;
        }
        const std::shared_ptr<OverlayRoute> route = rig.overlay.show(new QLabel(QStringLiteral("Черновик")), options);
        if (modal) {
            EXPECT_FALSE(navigator->incomingPage());
            EXPECT_EQ(navigator->topPage()->geometry(), navigator->rect());
            EXPECT_FALSE(below->isVisible()) << "the covered page is no longer there to be blurred";
        } else {
            ASSERT_TRUE(navigator->incomingPage());
            EXPECT_GT(navigator->incomingPage()->x(), 0);
        }
        route->close();
        rig.clock.advanceBy(400ms);
    }
}
