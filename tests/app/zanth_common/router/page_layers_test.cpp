// Dialogs and sheets belong to the page they were opened over: they go when the router leaves that
// page, whichever way it moved, hide while a page pushed over it covers it, and the window's own
// notices stay.

#include "router_fixture.h"

#include "support/ui/manual_animation_driver.h"
#include "zanth_common/router/page_content.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QVariantAnimation>

#include <functional>

using namespace zanth;
using namespace router_testing;
using namespace std::chrono_literals;

namespace {

// The router's view with its dialogs layer, as the program wires them, and the animation clock
// in the test's hand.
struct LayerRig : RouterRig {
    // The base class and the members below are complete before this body runs, so view, overlay
    // and modals can already be used here.
    LayerRig() {
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        view->setModals([this] { return &modals; });
        view->settleBeneath(overlay);
        // An animation started while no other runs would jump to its end under the manual clock.
        // This one runs for 1000 seconds, longer than the tests advance.
        idle.setDuration(1'000'000);
        idle.start();
        router->start(QStringLiteral("/messenger"));
        clock.advanceBy(20ms);
    }
    // A sheet over the page on top now; what it was closed with lands in closedWith.
    std::shared_ptr<OverlayRoute> openSheet(std::optional<QVariant>& closedWith) {
        const std::shared_ptr<OverlayRoute> route =
            overlay.show(new QLabel(QStringLiteral("Настройка")), overlay.sheetOptions());
        // The callback keeps a reference, so the caller's closedWith must live until the route
        // closes. Empty means not closed yet; an invalid QVariant inside means closed without a
        // result.
        route->setOnClosed([&closedWith](const QVariant& result) { closedWith = result; });
        clock.advanceBy(400ms);
        return route;
    }

    testsupport::ManualAnimationDriver clock;
    QVariantAnimation idle;
    // The order matters: modals is built from overlay, and both go before the clock does.
    ZanthOverlayHost overlay{kit, view.get()};
    ZanthModals modals{kit, overlay};
};

} // namespace

TEST(PageLayers, aSheetGoesWithItsPageWhicheverWayTheRouterLeavesIt) {
    struct Row {
        const char* what;
        std::function<void(LayerRig&)> leave;
        QString lands;
    };
    // The pop lands on /messenger, where the profile page was pushed from, and not on /home, its
    // parent in the path.
    const Row rows[] = {
        {"a go elsewhere (a notification, a link, the program itself)",
         [](LayerRig& rig) { rig.router->go(QStringLiteral("/services")); }, QStringLiteral("/services")},
        {"a pop of its page", [](LayerRig& rig) { rig.router->pop(); }, QStringLiteral("/messenger")},
        {"its page replaced",
         [](LayerRig& rig) { await(rig.router->pushReplacement(QStringLiteral("/services"))); },
         QStringLiteral("/services")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new rig for each row, so that one way of leaving can't affect the next.
        LayerRig rig;
        await(rig.router->push(QStringLiteral("/home/profile")));
        rig.clock.advanceBy(400ms);
        std::optional<QVariant> closedWith;
        const std::shared_ptr<OverlayRoute> sheet = rig.openSheet(closedWith);
        ASSERT_TRUE(sheet->isOpen());

        // The clock stands still between leaving and the checks below: the route must report
        // itself closed at once. Its place in the overlay is only checked as free after another
        // 400 ms.
        row.leave(rig);
        EXPECT_EQ(rig.location(), row.lands);
        EXPECT_FALSE(sheet->isOpen()) << "closed as the page went, not after it";
        ASSERT_TRUE(closedWith.has_value());
        EXPECT_FALSE(closedWith->isValid()) << "closed without a result";
        rig.clock.advanceBy(400ms);
        EXPECT_EQ(rig.overlay.count(), 0);
    }
}

TEST(PageLayers, aPopupPagesSheetGoesWhenThePopupPageGoesWithoutBeingClosed) {
    LayerRig rig;
    // With this content the pushed page opens its sheet itself, which is why the test takes the
    // route from the overlay instead of calling openSheet().
    rig.router->routes().setBuilder(QStringLiteral("channel_creating_instruction"), [](const RouterState&) -> QWidget* {
        return new ZanthPopupPage::Content({QStringLiteral("channel_creating_instruction")},
                                           new QLabel(QStringLiteral("instruction")));
    });
    await(rig.router->push(QStringLiteral("/messenger/channel-create-preview/how-to-create")));
    rig.clock.advanceBy(400ms);
    ASSERT_EQ(rig.overlay.count(), 1);
    const std::shared_ptr<OverlayRoute> sheet = rig.overlay.routes().front();

    rig.router->go(QStringLiteral("/services"));
    EXPECT_FALSE(sheet->isOpen());
    rig.clock.advanceBy(400ms);
    EXPECT_EQ(rig.overlay.count(), 0) << "nothing of the popup over the next page";
    // Checked after the closing time has run out, so a late close that popped the router would
    // show up here.
    EXPECT_EQ(rig.location(), QStringLiteral("/services")) << "its close took the router nowhere else";
}

TEST(PageLayers, aPagePushedOverItsPageHidesTheSheetUntilItGoesAndTheWindowsOwnDialogStays) {
    LayerRig rig;
    await(rig.router->push(QStringLiteral("/home/profile")));
    rig.clock.advanceBy(400ms);
    std::optional<QVariant> closedWith;
    const std::shared_ptr<OverlayRoute> sheet = rig.openSheet(closedWith);
    // Turns null if the widget is deleted, which lets the checks below tell a hidden sheet from a
    // destroyed one.
    QPointer<QWidget> sheetContent = sheet->content();
    const auto notice = await(rig.modals.showWindowDialog(new QLabel(QStringLiteral("Ошибка загрузки"))));
    // The newest route is last in the list; the check that follows makes sure it isn't the sheet.
    const std::shared_ptr<OverlayRoute> windowDialog = rig.overlay.routes().back();
    ASSERT_NE(windowDialog, sheet);

    // A page over the sheet's page (the no-connection page over the page the sheet was for).
    await(rig.router->push(QStringLiteral("/services")));
    rig.clock.advanceBy(400ms);
    // Suspended is not closed: the route stays open and keeps its content, and only the content's
    // visibility changes.
    EXPECT_TRUE(sheet->isOpen());
    EXPECT_TRUE(sheet->isSuspended()) << "the page on top shows at once, without the sheet";
    ASSERT_TRUE(sheetContent);
    EXPECT_FALSE(sheetContent->isVisible());
    EXPECT_FALSE(windowDialog->isSuspended());

    rig.router->pop();
    rig.clock.advanceBy(400ms);
    EXPECT_FALSE(sheet->isSuspended()) << "its page on top again";
    ASSERT_TRUE(sheetContent);
    EXPECT_TRUE(sheetContent->isVisible());

    // Unlike the push above, this takes the profile page off the stack, so the sheet closes
    // instead of being suspended.
    rig.router->go(QStringLiteral("/messenger"));
    rig.clock.advanceBy(400ms);
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_TRUE(windowDialog->isOpen()) << "the window's notice is no page's";
    // Still empty because nobody has answered the dialog; the await above returned its handle, not
    // its outcome.
    EXPECT_FALSE(notice->result.has_value());
    windowDialog->close();
    rig.clock.advanceBy(400ms);
}
