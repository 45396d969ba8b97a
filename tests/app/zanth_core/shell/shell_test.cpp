#include "app/zanth_common/router/router_fixture.h"

#include "zanth_common/stores/main_menu_state.h"
#include "zanth_common/ui/kit/kit_accessibility.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_core/shell/left_column_messenger_wrap.h"
#include "zanth_core/shell/main_menu_actions.h"
#include "zanth_core/shell/main_menu_phone.h"
#include "zanth_core/shell/main_menu_tab_button.h"
#include "zanth_core/shell/main_menu_tablet.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

using namespace zanth;
using namespace router_testing;

namespace {

// The router's view with the desktop shell, as the program builds it.
struct ShellRig : RouterRig {
    ShellRig() {
        view->setShellBuilder([this](QWidget* navigator) -> QWidget* {
            auto* shell = new LeftColumnMessengerWrap(kit, navigator, {});
            wrap = shell;
            return shell;
        });
        workspace.initialize();
    }
    QPointer<LeftColumnMessengerWrap> wrap;
};

MainMenuTabButton* buttonOf(const QList<MainMenuTabButton*>& buttons, Tabs tab) {
    for (MainMenuTabButton* button : buttons)
        if (button->tab() == tab)
            return button;
    return nullptr;
}

void tapWidget(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

} // namespace

TEST(Shell, geometryAt1280x720) {
    ShellRig rig;
    rig.router->start(QStringLiteral("/messenger"));
    rig.view->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(rig.wrap);
    const QRect column = rig.wrap->column()->geometry();
    const QRect page = rig.wrap->child()->geometry();
    EXPECT_EQ(column.width() + 1, 360); // and its one-pixel line
    EXPECT_EQ(page.x(), 360);
    EXPECT_EQ(page.width(), 920);
    EXPECT_EQ(page.bottom(), 719);
    EXPECT_EQ(rig.wrap->title()->text(), QStringLiteral("Брайтдеск"));
    EXPECT_EQ(rig.wrap->title()->style().colour, QColor(0xFF42AB44));
    EXPECT_TRUE(rig.wrap->findChild<QWidget*>(QStringLiteral("LogoutBtn")));
    // The page inside lays out for the width beside the column.
    ZanthPage* shown = rig.view->visiblePage();
    ASSERT_TRUE(shown && shown->backWrapper());
    EXPECT_EQ(shown->backWrapper()->layoutWidth(), 920);
    EXPECT_EQ(shown->width(), 920);
    // A page of the root navigator has the whole window.
    await(rig.router->push(QStringLiteral("/home/profile/settings/edit-pin")));
    shown = rig.view->visiblePage();
    ASSERT_TRUE(shown && shown->backWrapper());
    EXPECT_EQ(shown->name(), QStringLiteral("check_old_pin"));
    EXPECT_EQ(shown->backWrapper()->layoutWidth(), 1280);
}

TEST(Shell, theAppBarsIconButtonsAreReadByWhatTheyDo) {
    ShellRig rig;
    rig.router->start(QStringLiteral("/messenger"));
    rig.view->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(rig.wrap);
    struct Case {
        const char* button;
        const char* name;
    };
    for (const Case& c : {Case{"appBarProfileBtn", "Профиль"}, Case{"LogoutBtn", "Выйти"}}) {
        SCOPED_TRACE(c.button);
        auto* button = rig.wrap->findChild<QWidget*>(QString::fromUtf8(c.button));
        ASSERT_NE(button, nullptr);
        // What takes the focus is what a screen reader reads.
        auto* surface = button->findChild<QWidget*>(QStringLiteral("ZanthIconButtonSurface"));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->accessibleName(), QString::fromUtf8(c.name));
    }
}

TEST(Shell, tabButtonsAndThePhoneBarFollowTheLayoutWidth) {
    RouterRig rig;
    rig.router->start(QStringLiteral("/messenger"));
    MainMenuState menu(*rig.router, rig.workspaceObserver);
    menu.initialize();
    menu.setAnimationValue(1.0);
    MainMenuPhone bar(rig.kit, *rig.router, rig.workspace, &menu);
    bar.setAttribute(Qt::WA_DontShowOnScreen);
    bar.show();
    const struct {
        int width;
        int side;
        bool built;
    } cases[] = {{360, 64, true}, {361, 70, true}, {639, 70, true}, {640, 70, false}, {1280, 70, false}};
    for (const auto& c : cases) {
        bar.resize(c.width, 76);
        EXPECT_EQ(bar.isBuilt(), c.built) << c.width;
        EXPECT_EQ(bar.sizeHint().isEmpty(), !c.built) << c.width;
        EXPECT_EQ(bar.buttons().constFirst()->side(), c.side) << c.width;
    }
    bar.resize(360, 76);
    QStringList labels;
    for (MainMenuTabButton* button : bar.buttons())
        labels << button->objectName();
    EXPECT_EQ(labels, (QStringList{"@idMainMenuHomeBtn", "@idMainMenuMessengerBtn", "@idMainMenuCalendarBtn",
                                   "@idMainMenuContactsBtn", "@idMainMenuServiceBtn"}));
    // A flavour without the calendar has no button for it.
    QList<AppTab> withoutCalendar = allTabs();
    withoutCalendar.removeIf([](const AppTab& tab) { return tab.tab == Tabs::calendar; });
    WorkspaceState vesk(withoutCalendar, rig.router.get());
    MainMenuPhone veskBar(rig.kit, *rig.router, vesk, &menu);
    for (MainMenuTabButton* button : veskBar.buttons())
        EXPECT_NE(button->tab(), Tabs::calendar);
    EXPECT_EQ(veskBar.buttons().size(), 4);
    // Below one half of the animation taps go through.
    menu.setAnimationValue(0.4);
    tapWidget(buttonOf(bar.buttons(), Tabs::services));
    EXPECT_EQ(rig.location(), QStringLiteral("/messenger"));
    menu.setAnimationValue(1.0);
    tapWidget(buttonOf(bar.buttons(), Tabs::services));
    EXPECT_EQ(rig.location(), QStringLiteral("/services"));
    EXPECT_EQ(buttonOf(bar.buttons(), Tabs::services)->colour(), QColor(0xFF42AB44));
    EXPECT_EQ(buttonOf(bar.buttons(), Tabs::home)->colour(), QColor(0xFF2E3234));
    tapWidget(buttonOf(bar.buttons(), Tabs::calendar));
    EXPECT_EQ(rig.location(), QStringLiteral("/calendar"));
}

TEST(Shell, tabTaps) {
    RouterRig rig;
    rig.router->start(QStringLiteral("/services"));
    rig.workspace.initialize();
    const struct {
        Tabs tab;
        const char* location;
        Tabs current;
    } steps[] = {
        {Tabs::chat, "/messenger?isUnreadMessageMode=false", Tabs::chat},
        {Tabs::chat, "/messenger?isUnreadMessageMode=true", Tabs::chat},
        {Tabs::chat, "/messenger?isUnreadMessageMode=false", Tabs::chat},
        {Tabs::contacts, "/contacts/all", Tabs::contacts},
        {Tabs::chat, "/messenger?isUnreadMessageMode=false", Tabs::chat},
        {Tabs::services, "/services", Tabs::services},
        // Home leads to the messenger, and highlights home.
        {Tabs::home, "/messenger", Tabs::home},
        {Tabs::calendar, "/calendar", Tabs::calendar},
    };
    for (const auto& step : steps) {
        tapMainMenuTab(*rig.router, rig.workspace, step.tab);
        EXPECT_EQ(rig.location(), QString::fromLatin1(step.location));
        EXPECT_EQ(rig.workspace.currentTab(), step.current);
    }
    // While the Dazez Notes password must be entered, the calendar's tab asks for it.
    rig.router->go(QStringLiteral("/services"));
    rig.workspace.setCalendarPassEntryRequired([] { return true; });
    tapMainMenuTab(*rig.router, rig.workspace, Tabs::calendar);
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.location(), QStringLiteral("/home/profile/settings/ln-set-pass/login"));
}

TEST(Shell, theLocationSelectsTheTab) {
    RouterRig rig;
    rig.router->start(QStringLiteral("/services"));
    rig.workspace.initialize();
    const struct {
        const char* location;
        Tabs tab;
    } steps[] = {{"/messenger/room/x", Tabs::chat},
                 {"/contacts/all/user-detail", Tabs::contacts},
                 {"/", Tabs::chat},
                 {"/services/tasks", Tabs::services},
                 {"/home/profile", Tabs::home}};
    for (const auto& step : steps) {
        rig.router->go(QString::fromLatin1(step.location));
        EXPECT_EQ(rig.workspace.currentTab(), step.tab) << step.location;
    }
    // "/" itself keeps the tab: it has no segment of its own.
    RouterRig still({.pin = false, .user = false}, false);
    WorkspaceState tabs(allTabs(), still.router.get());
    tabs.initialize();
    tabs.setCurrentTab(Tabs::services);
    still.router->start(QStringLiteral("/login"));
    tabs.setInitialIndex();
    EXPECT_EQ(tabs.currentTab(), Tabs::services);
}

TEST(Shell, theRailFollowsTheWorkspaceLocations) {
    RouterRig rig;
    rig.router->start(QStringLiteral("/messenger"));
    MainMenuState menu(*rig.router, rig.workspaceObserver);
    menu.initialize();
    auto* child = new QWidget;
    AppWrapTablet frame(rig.kit, *rig.router, rig.workspace, menu, child);
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.resize(1000, 600);
    frame.show();
    EXPECT_TRUE(menu.isViewMainMenuTablet());
    EXPECT_EQ(child->geometry(), QRect(80, 0, 920, 600));
    EXPECT_EQ(frame.rail()->buttons().size(), 5);
    rig.router->go(QStringLiteral("/logs"));
    EXPECT_FALSE(menu.isViewMainMenuTablet());
    EXPECT_EQ(child->geometry(), QRect(0, 0, 1000, 600));
    rig.router->go(QStringLiteral("/home"));
    EXPECT_TRUE(menu.isViewMainMenuTablet());
}

// A page moved into a second frame (an overlay framing the same page again) stays where the new
// frame puts it when the first one, on its way out, is resized late.
TEST(Shell, aFrameNoLongerHoldingItsPageLeavesItWhereItsNewFrameStands) {
    RouterRig rig;
    rig.workspace.initialize();
    rig.router->start(QStringLiteral("/home"));
    MainMenuState menu(*rig.router, rig.workspaceObserver);
    menu.initialize();
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1000, 600);
    auto* page = new QWidget;
    auto* first = new AppWrapTablet(rig.kit, *rig.router, rig.workspace, menu, page, &window);
    first->setGeometry(window.rect());
    window.show();
    auto* second = new AppWrapTablet(rig.kit, *rig.router, rig.workspace, menu, page, &window);
    second->setGeometry(window.rect());
    second->show();
    page->show();
    EXPECT_EQ(page->geometry(), QRect(80, 0, 920, 600));
    first->resize(100, 30);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(page->parentWidget(), second);
    EXPECT_EQ(page->geometry(), QRect(80, 0, 920, 600));
    // The page gone with its frame, the first one is resized safely.
    delete second;
    first->resize(200, 60);
    EXPECT_EQ(first->child(), nullptr);
}

TEST(Shell, theRailsButtonsAreFoundByTheirLabelsAndItsHomeOpensTheHomePage) {
    RouterRig rig;
    rig.workspace.initialize();
    rig.router->start(QStringLiteral("/messenger"));
    MainMenuState menu(*rig.router, rig.workspaceObserver);
    menu.initialize();
    AppWrapTablet frame(rig.kit, *rig.router, rig.workspace, menu, new QWidget);
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.resize(1000, 600);
    frame.show();
    struct Case {
        Tabs tab;
        const char* label;
        const char* title;
    };
    const Case cases[] = {{Tabs::home, "@idMainMenuHomeBtn", "Главный"},
                          {Tabs::chat, "@idMainMenuMessengerBtn", "Чаты"},
                          {Tabs::calendar, "@idMainMenuCalendarBtn", "Календарь"},
                          {Tabs::services, "@idMainMenuServiceBtn", "Сервисы"},
                          {Tabs::contacts, "@idMainMenuContactsBtn", "Контакты"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MainMenuTabButton* button = buttonOf(frame.rail()->buttons(), c.tab);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName(), QString::fromUtf8(c.label));
        EXPECT_EQ(button->accessibleName(), QString::fromUtf8(c.title));
    }
    // The calendar, then services before contacts, unlike the phone bar.
    EXPECT_EQ(frame.rail()->buttons().at(2)->tab(), Tabs::calendar);
    EXPECT_EQ(frame.rail()->buttons().at(3)->tab(), Tabs::services);
    // The messenger's column is beside every page: home goes to the home page, not the messenger.
    tapWidget(buttonOf(frame.rail()->buttons(), Tabs::home));
    EXPECT_EQ(rig.router->location(), QStringLiteral("/home"));
    EXPECT_EQ(rig.workspace.currentTab(), Tabs::home);
    tapWidget(buttonOf(frame.rail()->buttons(), Tabs::chat));
    EXPECT_TRUE(rig.router->location().startsWith(QStringLiteral("/messenger")));
    EXPECT_EQ(rig.workspace.currentTab(), Tabs::chat);
}

// The rail by keyboard alone: Tab walks its tabs from the top down after what stands before it,
// Enter or Space opens the focused one, its ring shows, and a screen reader finds page tabs it can
// press.
TEST(Shell, theRailsTabsAreTabStopsThatEnterAndSpaceOpenAndAReaderPresses) {
    installKitAccessibility();
    RouterRig rig;
    rig.workspace.initialize();
    rig.router->start(QStringLiteral("/messenger"));
    MainMenuState menu(*rig.router, rig.workspaceObserver);
    menu.initialize();
    QWidget window;
    window.resize(1000, 600);
    auto* before = new QLineEdit(&window);
    before->setGeometry(0, 0, 10, 10);
    auto* frame = new AppWrapTablet(rig.kit, *rig.router, rig.workspace, menu, new QWidget, &window);
    frame->setGeometry(0, 10, 1000, 590);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::MouseFocusReason);

    const QList<MainMenuTabButton*> buttons = frame->rail()->buttons();
    ASSERT_EQ(buttons.size(), 5);
    for (MainMenuTabButton* button : buttons) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), button) << MainMenuTabButton::title(button->tab()).toStdString();
        EXPECT_TRUE(FocusRing::shows(button));
    }
    struct Case {
        Tabs tab;
        Qt::Key key;
        const char* location;
    };
    const Case cases[] = {{Tabs::calendar, Qt::Key_Return, "/calendar"},
                          {Tabs::services, Qt::Key_Space, "/services"},
                          {Tabs::contacts, Qt::Key_Enter, "/contacts/all"},
                          {Tabs::home, Qt::Key_Return, "/home"}};
    for (const Case& c : cases) {
        MainMenuTabButton* button = buttonOf(buttons, c.tab);
        SCOPED_TRACE(MainMenuTabButton::title(c.tab).toStdString());
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, c.key);
        EXPECT_EQ(rig.router->location(), QString::fromLatin1(c.location));
        EXPECT_EQ(rig.workspace.currentTab(), c.tab);
    }

    MainMenuTabButton* chat = buttonOf(buttons, Tabs::chat);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(chat);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->role(), QAccessible::PageTab);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Чаты"));
    ASSERT_TRUE(reader->actionInterface());
    ASSERT_TRUE(reader->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(rig.router->location().startsWith(QStringLiteral("/messenger")));
    EXPECT_EQ(rig.workspace.currentTab(), Tabs::chat);
}

TEST(Shell, theBarFollowsPageTransitions) {
    RouterRig rig;
    rig.router->start(QStringLiteral("/messenger"));
    MainMenuState menu(*rig.router, rig.workspaceObserver);
    menu.initialize();
    rig.view->setWorkspaceTransitionHook(
        [&menu](const QString& key, bool uncovered) { menu.setAnimation(key, 1.0, true, uncovered); });
    rig.router->go(QStringLiteral("/services"));
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.animationValue(), 1.0);
    await(rig.router->push(QStringLiteral("/services/tasks")));
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.animationValue(), 0.0);
    rig.router->pop();
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.animationValue(), 1.0);
    EXPECT_EQ(bottomBarAnimation(true, false), BottomBarAnimations::hide);
    EXPECT_EQ(bottomBarAnimation(false, true), BottomBarAnimations::show);
}
