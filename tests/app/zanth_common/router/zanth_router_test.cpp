/*
 * Drives the router through a rig and reads back the page stacks of the root and workspace
 * navigators, the location and the results given to callers. Pushes are awaited until the router
 * has dealt with them, while a page's own result arrives later, after a pop or a go and one turn
 * of the event loop. Further tests set the rig's recording flag and prepared answers to check the
 * question asked before leaving, and send key and mouse events to check the ways back. The last
 * one reads the router's log.
 */
#include "router_fixture.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/ui/primitives/overlay_layer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace zanth;
using namespace router_testing;

namespace {

// One step of a navigation: what is done, then what the stacks, the location and the current
// route say.
struct Step {
    // The stacks are listed from the bottom page to the top one.
    std::function<void(RouterRig&)> act;
    QStringList root;
    QStringList workspace;
    QString location;
    // Rows that leave this out still check it, as false. A go to "/home/profile" shows the profile
    // at the right location and yet expects false; only the pushed profile counts as current.
    bool profileIsCurrent = false;
};

void go(RouterRig& rig, const char* location) {
    rig.router->go(QString::fromUtf8(location));
}
// Waits for the push to be carried out, not for the page to be closed: what await returns is a
// record whose result is filled in later.
void push(RouterRig& rig, const char* location) {
    await(rig.router->push(QString::fromUtf8(location)));
}

const QString kShell; // the shell page has no name

// A waiting caller resumes on the next turn of the event loop.
void settleRouter() {
    QCoreApplication::processEvents();
}

} // namespace

// One rig serves all steps, so each row starts from the stacks the row before it left and the
// order of the rows matters. A go builds the stack from the declared parents, so "/home/profile"
// gives home_page and profile. A push puts just the target on top of what is there, giving
// messenger_page and profile.
TEST(ZanthRouter, navigationTable) {
    RouterRig rig;
    rig.router->start();
    const QStringList shell = {kShell};
    const std::vector<Step> steps = {
        {[](RouterRig&) {}, shell, {"messenger_page"}, "/messenger"},
        {[](RouterRig& r) { go(r, "/home/profile"); },
         shell,
         {"home_page", "profile"},
         "/home/profile",
         false},
        {[](RouterRig& r) { go(r, "/messenger"); }, shell, {"messenger_page"}, "/messenger"},
        {[](RouterRig& r) { push(r, "/home/profile"); },
         shell,
         {"messenger_page", "profile"},
         "/home/profile",
         true},
        {[](RouterRig& r) { push(r, "/services/tasks/detail/7"); },
         shell,
         {"messenger_page", "profile", "task_detail"},
         "/services/tasks/detail/7"},
        {[](RouterRig& r) { r.router->pop(); }, shell, {"messenger_page", "profile"}, "/home/profile", true},
        // A root-navigator page over the shell.
        {[](RouterRig& r) { push(r, "/home/profile/settings/edit-pin"); },
         {kShell, "check_old_pin"},
         {"messenger_page", "profile"},
         "/home/profile/settings/edit-pin"},
        // go drops every pushed page.
        {[](RouterRig& r) { go(r, "/services/tasks"); },
         shell,
         {"services_page", "tasks_page"},
         "/services/tasks"},
        {[](RouterRig& r) { r.router->pop(); }, shell, {"services_page"}, "/services"},
        {[](RouterRig& r) { go(r, "/nowhere"); }, {"error_page"}, {}, "/nowhere"},
        {[](RouterRig& r) { go(r, "/login"); }, {"login_page"}, {}, "/login"},
        {[](RouterRig& r) { push(r, "/home"); }, {"login_page", kShell}, {"home_page"}, "/home"},
    };
    int index = 0;
    for (const Step& step : steps) {
        // The trace is the row's index from 0, the only thing that tells which step failed.
        SCOPED_TRACE(index++);
        step.act(rig);
        EXPECT_EQ(rig.rootNames(), step.root);
        EXPECT_EQ(rig.workspaceNames(), step.workspace);
        EXPECT_EQ(rig.location(), step.location);
        EXPECT_EQ(rig.router->uri().path(), QUrl(step.location).path());
        EXPECT_EQ(rig.router->isCurrentRoute(QStringLiteral("profile")), step.profileIsCurrent);
    }
}

// After a pop the observer's last animated page is the one that left, profile_settings, and the
// one before it is the page uncovered, profile. The page at the bottom of the three must not
// appear in either place.
TEST(ZanthRouter, poppingTheTopOfThreeLeavesItAsTheAnimatedPage) {
    RouterRig rig;
    rig.router->start(QStringLiteral("/messenger"));
    push(rig, "/home/profile");
    push(rig, "/home/profile/settings");
    rig.router->pop();
    ASSERT_EQ(rig.workspaceNames(), (QStringList{"messenger_page", "profile"}));
    ASSERT_TRUE(rig.workspaceObserver.lastAnimatedRoute());
    EXPECT_EQ(rig.workspaceObserver.lastAnimatedRoute()->name, QStringLiteral("profile_settings"));
    EXPECT_EQ(rig.workspaceObserver.preLastAnimatedRoute()->name, QStringLiteral("profile"));
}

TEST(ZanthRouter, pushedPagesGiveTheirResultAndCoveredPagesStayAlive) {
    RouterRig rig;
    rig.router->start(QStringLiteral("/messenger"));
    // A QPointer turns null when its page is destroyed, so the test can tell a page that is hidden
    // under others from one that is gone.
    QPointer<ZanthPage> covered = rig.view->workspaceNavigator()->topPage();
    auto first = await(rig.router->push(QStringLiteral("/home/profile")));
    auto second = await(rig.router->push(QStringLiteral("/home/profile/settings")));
    ASSERT_TRUE(covered);
    EXPECT_FALSE(covered->isVisible());
    // The value goes to the caller of the top page only. The first push stays without a result,
    // because its page is merely uncovered.
    rig.router->pop(QStringLiteral("done"));
    settleRouter();
    ASSERT_TRUE(second->result);
    EXPECT_EQ(*second->result, QVariant(QStringLiteral("done")));
    EXPECT_FALSE(first->result);
    // go drops the rest: its caller gets null.
    rig.router->go(QStringLiteral("/services"));
    settleRouter();
    ASSERT_TRUE(first->result);
    // Two kinds of empty: the optional is filled, so the caller has been answered, but the
    // QVariant in it is invalid, so there is no value.
    EXPECT_FALSE(first->result->isValid());
    EXPECT_FALSE(covered); // the messenger page went with the go
}

// Room b takes the place of room a, so the stack keeps two pages. Both rooms share the name
// room_page, which is why the observer is asked for the ids.
TEST(ZanthRouter, replacementsSwapTheTopPage) {
    RouterRig rig;
    rig.router->start(QStringLiteral("/messenger"));
    auto first = await(rig.router->push(QStringLiteral("/messenger/room/a")));
    await(rig.router->pushReplacement(QStringLiteral("/messenger/room/b")));
    EXPECT_EQ(rig.workspaceNames(), (QStringList{"messenger_page", "room_page"}));
    EXPECT_TRUE(rig.workspaceObserver.isLastRoomPage(QStringLiteral("b")));
    EXPECT_FALSE(rig.workspaceObserver.containsRoomWithId(QStringLiteral("a")));
    settleRouter();
    // The caller of the replaced page must be answered too, or it would wait for a page that no
    // longer exists.
    ASSERT_TRUE(first->result);
}

TEST(ZanthRouter, unknownNamesReachTheCallerAndBadLocationsShowTheErrorPage) {
    RouterRig rig;
    rig.router->start();
    EXPECT_THROW(rig.router->goNamed(QStringLiteral("no_such_route")), UnknownRouteError);
    EXPECT_THROW(rig.router->pushNamed(QStringLiteral("full_text_search")), UnknownRouteError);
    // Broken percent escapes, a path of 10250 characters and a query without a path. The go must
    // not throw and must leave some page on the root; which page is left open here.
    for (const QString& bad :
         {QStringLiteral("/home/%zz%"), QStringLiteral("/services/") + QString(10240, 'a'),
          QStringLiteral("/messenger/room/%E0%A4%A"), QStringLiteral("?only=query")}) {
        rig.router->go(bad);
        // Only the first 40 characters are printed, as one of the locations is over ten thousand
        // long.
        ASSERT_FALSE(rig.rootNames().isEmpty()) << bad.left(40).toStdString();
    }
    rig.router->go(QStringLiteral("/nowhere"));
    EXPECT_EQ(rig.rootNames(), QStringList{"error_page"});
    ASSERT_TRUE(rig.view->visiblePage());
    EXPECT_EQ(rig.view->visiblePage()->name(), QStringLiteral("error_page"));
}

TEST(ZanthRouter, redirectsThatGoInCirclesEndOnTheErrorPage) {
    RouterRig rig;
    // A reference to the router's own table, changed before start so that the first navigation
    // already meets the circle: news leads to billboards, billboards back to news, and the router
    // has to give up by itself.
    RouteTable& routes = rig.router->routes();
    routes.at(routes.indexOf(QStringLiteral("news"))).redirect = [](const RouterState&) {
        return std::optional<QString>(QStringLiteral("/services/billboards"));
    };
    routes.at(routes.indexOf(QStringLiteral("billboards_page"))).redirect = [](const RouterState&) {
        return std::optional<QString>(QStringLiteral("/services/news"));
    };
    rig.router->start(QStringLiteral("/services/news"));
    EXPECT_TRUE(rig.router->declared().isError);
    EXPECT_EQ(rig.rootNames(), QStringList{"error_page"});
}

namespace {

// answer is what the question returns: true for yes, false for cancel, and nullopt when it is
// closed through the barrier, which must count as a refusal.
struct GuardCase {
    const char* name;
    std::optional<bool> answer;
    bool navigates;
};

} // namespace

// During a recording every way out asks first; only "Да" leaves, and throws the recording away.
TEST(ZanthRouter, recordingGuard) {
    const GuardCase cases[] = {
        {"yes", true, true}, {"cancel", false, false}, {"barrier", std::nullopt, false}};
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        RouterRig rig;
        rig.router->start(QStringLiteral("/messenger"));
        rig.recording = true;
        // Laid out before the push, because the question is asked while the push is running.
        rig.answers = {c.answer};
        // The await returns whether the page was opened or refused; the record's result tells the
        // two apart further down.
        auto pushed = await(rig.router->push(QStringLiteral("/home/profile")));
        EXPECT_EQ(rig.asked, 1);
        EXPECT_EQ(rig.router->isCurrentRoute(QStringLiteral("profile")), c.navigates);
        EXPECT_EQ(rig.discarded, c.navigates ? 1 : 0);
        EXPECT_EQ(rig.recording, !c.navigates);
        if (c.navigates) {
            // The page is open, so there is no result until pop(42) supplies one.
            EXPECT_FALSE(pushed->result);
            rig.router->pop(42);
            settleRouter();
            ASSERT_TRUE(pushed->result);
            EXPECT_EQ(*pushed->result, QVariant(42));
        } else {
            // A refused push still answers its caller with an invalid value, so code waiting for
            // the page's result can go on.
            settleRouter();
            ASSERT_TRUE(pushed->result);
            EXPECT_FALSE(pushed->result->isValid());
        }
    }
}

TEST(ZanthRouter, everyGuardedOperationAsksDuringARecordingAndNoneWithout) {
    RouterRig rig;
    rig.router->start(QStringLiteral("/messenger"));
    // Pushed before the recording begins; afterwards this push would ask as well and use up an
    // answer.
    push(rig, "/home/profile");
    rig.recording = true;
    // One refusal for each of the five operations below. The count of exactly 5 also shows that
    // none of them asks twice, for example goNamed by way of go.
    rig.answers = {false, false, false, false, false};
    rig.router->pop();
    rig.router->go(QStringLiteral("/services"));
    rig.router->goNamed(QStringLiteral("services_page"));
    await(rig.router->replace(QStringLiteral("/services")));
    nav::popUntilRoute(*rig.router, NavigatorKind::workspace, QStringLiteral("messenger_page"));
    EXPECT_EQ(rig.asked, 5);
    EXPECT_EQ(rig.workspaceNames(), (QStringList{"messenger_page", "profile"}));
    // The same pop again without a recording: it goes through at once and the count stays at 5.
    rig.recording = false;
    rig.router->pop();
    EXPECT_EQ(rig.asked, 5);
    EXPECT_EQ(rig.workspaceNames(), QStringList{"messenger_page"});
}

namespace {

// pushes are laid over start in their order, then one back request is sent; overlay puts an open
// overlay on top first.
struct BackCase {
    const char* name;
    const char* start;
    std::vector<const char*> pushes;
    bool overlay;
    QStringList workspaceAfter;
    QString locationAfter;
};

} // namespace

// A back request takes the topmost thing only: an overlay, else a page. With a single page left,
// services and contacts lead to the messenger, while home stays where it is.
TEST(ZanthRouter, backRequests) {
    const BackCase cases[] = {
        {"services first: to the messenger", "/services", {}, false, {"messenger_page"}, "/messenger"},
        {"contacts first: to the messenger", "/contacts/all", {}, false, {"messenger_page"}, "/messenger"},
        {"home first: stays", "/home", {}, false, {"home_page"}, "/home"},
        {"a pushed page is popped", "/messenger", {"/home/profile"}, false, {"messenger_page"}, "/messenger"},
        {"a declared child is popped", "/home/profile", {}, false, {"home_page"}, "/home"},
        {"an overlay only closes",
         "/messenger",
         {"/home/profile"},
         true,
         {"messenger_page", "profile"},
         "/home/profile"},
        {"a root page over the shell",
         "/messenger",
         {"/home/profile/settings/edit-pin"},
         false,
         {"messenger_page"},
         "/messenger"},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        RouterRig rig;
        rig.router->start(QString::fromLatin1(c.start));
        // Put on another tab on purpose, so that finding the chat tab afterwards proves the back
        // request switched it.
        rig.workspace.setCurrentTab(Tabs::services);
        rig.workspace.initialize();
        for (const char* location : c.pushes)
            push(rig, location);
        if (c.overlay)
            rig.overlay.showOverlay(std::make_shared<NullEntry>());
        // Sent straight to the view, so the case does not depend on which widget has the focus.
        // sendEvent returns after the handling, so the stacks can be read right away.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(rig.view.get(), &escape);
        EXPECT_EQ(rig.workspaceNames(), c.workspaceAfter);
        EXPECT_EQ(rig.location(), c.locationAfter);
        EXPECT_EQ(rig.overlay.isOverlayOpen(), false);
        // The tab check is chosen by the wording of the case's name, so a renamed case must keep
        // "to the messenger" to be checked.
        if (QString::fromLatin1(c.name).contains(QLatin1String("to the messenger"))) {
            EXPECT_EQ(rig.workspace.currentTab(), Tabs::chat);
        }
    }
}

// With no widget holding the focus the window itself gets the keys: Escape still closes what is on
// top, the dialog of the window's layer first, then the page; a snack bar that takes no Escape is
// passed by.
TEST(ZanthRouter, escapeWithTheFocusNowhereClosesTheDialogOnTopThenThePage) {
    RouterRig rig;
    rig.router->start(QStringLiteral("/messenger"));
    push(rig, "/home/profile");
    QWidget window;
    window.resize(1280, 720);
    // Changing the parent hides a widget, which is why show has to follow.
    rig.view->setParent(&window);
    rig.view->show();
    auto* layer = new OverlayLayer(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    // Key presses and focus are only meaningful in an active window, so the test stops here if the
    // platform does not activate it in time.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    OverlayRoute::Options free;
    // The snack bar does not ask for Escape and is shown before the dialog. It must still be open
    // after both key presses, which shows that it neither takes the key nor blocks it.
    free.kind = OverlayRoute::Kind::free;
    free.modal = false;
    free.placement = Qt::AlignBottom;
    const auto snack = layer->show(new QLabel(QStringLiteral("Скопировано")), free);
    OverlayRoute::Options question;
    question.dismissOnEscape = true;
    const auto dialog = layer->show(new QLabel(QStringLiteral("Удалить черновик?")), question);
    // Run before each press, as the dialog or the page may have taken the focus in between. An
    // ASSERT inside a lambda leaves only the lambda, so the checks after the call still run.
    const auto escapeWithNoFocus = [&window] {
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        ASSERT_EQ(QApplication::focusWidget(), nullptr);
        QTest::keyClick(&window, Qt::Key_Escape);
    };

    escapeWithNoFocus();
    // The closing is given up to 5 seconds. The location is looked at only afterwards, to catch
    // one Escape closing both the dialog and the page.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isOpen(); }, 5000)) << "the dialog stayed";
    EXPECT_EQ(rig.location(), QStringLiteral("/home/profile")) << "the page went with the dialog";

    escapeWithNoFocus();
    EXPECT_EQ(rig.location(), QStringLiteral("/messenger"));
    EXPECT_TRUE(snack->isOpen());
    // The view belongs to the rig, but a window deletes its children, and the window is destroyed
    // before the rig. Without this line the view would be deleted twice.
    rig.view->setParent(nullptr);
}

// Two pages are pushed so that each way back has one of its own to take: Alt+Left leads to
// "/home/profile", the mouse button on to "/messenger".
TEST(ZanthRouter, altLeftAndTheMouseBackButtonAreBackToo) {
    RouterRig rig;
    rig.router->start(QStringLiteral("/messenger"));
    push(rig, "/home/profile");
    push(rig, "/home/profile/settings");
    QKeyEvent altLeft(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier);
    QCoreApplication::sendEvent(rig.view.get(), &altLeft);
    EXPECT_EQ(rig.location(), QStringLiteral("/home/profile"));
    QMouseEvent back(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::BackButton,
                     Qt::BackButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.view.get(), &back);
    EXPECT_EQ(rig.location(), QStringLiteral("/messenger"));
}

TEST(ZanthRouter, eachNewLocationIsLogged) {
    // Static because a message handler is a plain function pointer, so the lambda can capture
    // nothing. It outlives a run, hence the clear, which keeps a repeated run from seeing old
    // lines.
    static QStringList logged;
    logged.clear();
    const auto previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            // Other categories may write during the start; only the router's own lines are
            // compared.
            if (QLatin1String(context.category) == QLatin1String("lumo.router"))
                logged << text;
        });
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.router.info=true"));
    RouterRig rig({.pin = false, .user = false}, false);
    rig.router->start();
    // The former handler is put back before the check, so a failing test does not leave the list
    // collecting.
    qInstallMessageHandler(previous);
    // Every hop of the start is logged, not just its end: "/" leads to "/messenger", and without a
    // user that leads to "/login".
    EXPECT_EQ(logged, (QStringList{"location /", "location /messenger", "location /login"}));
}
