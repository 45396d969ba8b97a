// The "404" page in the program's router: what it shows, and where "Назад" leads from a location
// typed in first and from a page that pushed the unknown location.

#include "app/zanth_common/router/router_fixture.h"
#include "zanth_common/pages/error_page/error_page.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;
using namespace router_testing;

namespace {

// Several bounded passes, so that work one pass queues for a later turn still gets done, and a
// steady flow of events can't hang the test.
void settleErrorPage() {
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
}

// isVisibleTo asks about hidden flags between the page and the view, so an error page still in the
// tree but hidden is skipped. Null means none is shown, which the tests use to prove that the page
// has gone.
ErrorPage* shownErrorPage(RouterRig& rig) {
    for (ErrorPage* page : rig.view->findChildren<ErrorPage*>())
        if (page->isVisibleTo(rig.view.get()))
            return page;
    return nullptr;
}

// A failed ASSERT here returns from this helper alone; the calling test runs on to its own checks.
void pressBack(ErrorPage* page) {
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->backButton(), nullptr);
    QWidget* back = page->backButton()->surface();
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton, Qt::NoModifier, back->rect().center());
    settleErrorPage();
}

TEST(ErrorPage, ShowsThePictureTheCodeAndBack) {
    RouterRig rig;
    rig.view->setAttribute(Qt::WA_DontShowOnScreen);
    rig.view->show();
    rig.router->start(QStringLiteral("/nowhere/at/all"));
    settleErrorPage();
    ErrorPage* page = shownErrorPage(rig);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->findChild<ZanthEmptyResult*>(), nullptr);
    QStringList texts;
    for (TextView* view : page->findChildren<TextView*>())
        if (view->isVisibleTo(page) && !view->text().isEmpty())
            texts << view->text();
    // Compares the whole list, so an extra visible text or another order fails as well.
    EXPECT_EQ(texts, QStringList({"404", "Назад"}));
    EXPECT_EQ(page->backButton()->surface()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

TEST(ErrorPage, BackFromALocationTypedFirstGoesHome) {
    RouterRig rig;
    rig.view->setAttribute(Qt::WA_DontShowOnScreen);
    rig.view->show();
    rig.router->start(QStringLiteral("/nowhere"));
    settleErrorPage();
    // The error page is the sole root, with nothing under it to return to, so Back has to go to a
    // location of its own: /messenger.
    EXPECT_EQ(rig.rootNames(), QStringList{"error_page"});
    pressBack(shownErrorPage(rig));
    EXPECT_EQ(rig.location(), QStringLiteral("/messenger"));
    EXPECT_EQ(shownErrorPage(rig), nullptr);
}

TEST(ErrorPage, BackFromAnUnknownLocationPushedOverTheServicesReturnsThere) {
    RouterRig rig;
    rig.view->setAttribute(Qt::WA_DontShowOnScreen);
    rig.view->show();
    rig.router->start(QStringLiteral("/services"));
    settleErrorPage();
    // The handle is kept past the click because its result is empty until the pushed page closes.
    auto pushed = await(rig.router->push(QStringLiteral("/services/no-such-service")));
    settleErrorPage();
    ASSERT_NE(shownErrorPage(rig), nullptr);
    pressBack(shownErrorPage(rig));
    EXPECT_EQ(rig.location(), QStringLiteral("/services"));
    EXPECT_TRUE(pushed->result.has_value());
    EXPECT_EQ(shownErrorPage(rig), nullptr);
}

} // namespace
