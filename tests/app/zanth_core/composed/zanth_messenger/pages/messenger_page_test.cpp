// The home column over a synced root store at the stand: the invitations badge, the folder tabs'
// counters and which tabs offer their quick actions, the search's cut to ten rooms, the error and
// empty bodies.

#include "app/zanth_messenger/stores/rooms_fixture.h"

#include "support/ui/surface_taps.h"
#include "support/ui/theme_reading.h"

#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_overlay.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_messenger/pages/main_page/global_search_view.h"
#include "zanth_messenger/pages/main_page/messenger_page.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/stores/messenger_global_search_state.h"
#include "zanth_messenger/ui/room_list/room_list_tile.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QWheelEvent>
#include <QTest>

#include <boost/json/parse.hpp>

using namespace messenger_stand;

namespace {

// Builds the home page, and for some tests the separate search view, over a root store connected
// to the stand, and reads the result from the widgets: tabs, badges, menu, rows, titles and
// colours. Server content is usually prepared before connectRoot(), so the first sync already
// carries it; answers that must fail, come late or be empty are scripted on the stand instead.
// Folders are created through the store after connecting. Most checks poll, because a store change
// reaches the widgets later than the call that made it.
const QString kAnnaLogin = QStringLiteral("anna.sokolova@go.lumo.test");

} // namespace

// Holds one page at a time together with helpers that look its tabs and badges up afresh, so a
// test need not keep pointers across a change of the folders.
class MessengerPageStand : public RoomsStand {
protected:
    // Extra is a raw piece of JSON placed after a comma, for example "members": ["someone"], so it
    // must not be empty. The name goes in unescaped and must contain no quotes or backslashes.
    // Returns the new room's id.
    QString roomOfAnna(const QString& name, const QByteArray& extra) {
        const QByteArray created = stand.control(
            "POST", "/_stand/homeserver/rooms",
            QByteArray(R"({"creator": ")") + kAnnaLogin.toUtf8() + R"(", "name": ")" + name.toUtf8() + "\", " + extra + "}");
        return QString::fromStdString(
            std::string(boost::json::parse(created.toStdString()).at("room_id").as_string()));
    }
    // The time is in milliseconds since the epoch and is set by the caller, which fixes the order
    // of messages whatever the speed of the run. The text is inserted unescaped, as above.
    void annaWrites(const QString& room, const QString& text, qint64 at) {
        stand.control("POST", "/_stand/homeserver/send",
                      QByteArray(R"({"sender": ")") + kAnnaLogin.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                          R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": ")" + text.toUtf8() +
                          R"("}, "originServerTs": )" + QByteArray::number(at) + "}");
    }
    // A test may preset fields such as mode, title or onReady; kit, stores and the deletion
    // callback are filled in here and overwrite what was passed.
    MessengerPage& openPage(MessengerPageContext c = {}) {
        c.kit = &kit;
        c.state = root.get();
        c.folders = folders.get();
        c.deleteFolder = [this](const QString& name) { deletedFolders << name; };
        page = std::make_unique<MessengerPage>(c);
        page->resize(360, 700);
        page->show();
        return *page;
    }
    // findChildren follows the object tree, not the screen, so the tabs are sorted by their left
    // edge. Positions are mapped to the strip because a tab may sit inside a wrapper, where its
    // own x says nothing about its place.
    QList<QWidget*> tabs() const {
        QList<QWidget*> found = page->tabStrip()->findChildren<QWidget*>(QStringLiteral("@idFolderTabs"));
        std::sort(found.begin(), found.end(), [this](QWidget* a, QWidget* b) {
            return a->mapTo(page->tabStrip(), QPoint()).x() < b->mapTo(page->tabStrip(), QPoint()).x();
        });
        return found;
    }
    // Climbs from the tab towards the strip and reports whether a quick actions wrapper lies in
    // between; the strip itself ends the search.
    bool offersActions(QWidget* tab) const {
        for (QWidget* up = tab->parentWidget(); up && up != page->tabStrip(); up = up->parentWidget())
            if (qobject_cast<ZanthQuickActionsWrap*>(up))
                return true;
        return false;
    }
    // Looks at direct children alone and returns null when the tab has no badge, which the tests
    // keep apart from a badge showing "0".
    static ZanthBadgeCount* badgeOf(QWidget* tab) {
        return tab->findChild<ZanthBadgeCount*>(QString(), Qt::FindDirectChildrenOnly);
    }
    void TearDown() override {
        // The page was given raw pointers to the root store and the folders, so it is deleted
        // before the base fixture goes.
        page.reset();
        RoomsStand::TearDown();
    }

    KitContext kit;
    std::unique_ptr<MessengerPage> page;
    QStringList deletedFolders;
};

TEST_F(MessengerPageStand, TheBadgeCountsInvitationsAndATabCountsItsRoomsUnread) {
    // Invitations name the user by Matrix id, while the members list further down takes the login.
    // Invited rooms stay unanswered and feed the badge; member rooms are joined from the start.
    const QByteArray me = QByteArray(R"("invite": [")") + kMe.toUtf8() + "\"]";
    for (int i = 0; i < 3; ++i)
        roomOfAnna(QStringLiteral("Приглашение %1").arg(i), me);
    const QByteArray member = QByteArray(R"("members": [")") + kLogin.toUtf8() + "\"]";
    const QString busy = roomOfAnna(QStringLiteral("Рабочая"), member);
    const QString quiet = roomOfAnna(QStringLiteral("Ещё рабочая"), member);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Two unread messages in one room and one in the other, so the folder holding both must count
    // 2 + 1 = 3.
    annaWrites(busy, QStringLiteral("Первое"), now - 3000);
    annaWrites(busy, QStringLiteral("Второе"), now - 2000);
    annaWrites(quiet, QStringLiteral("Третье"), now - 1000);
    MessengerState& state = connectRoot();
    ASSERT_TRUE(spinUntil([&] { return state.invitationsCount() == 3; }));
    runSync(folders->createFolder(QStringLiteral("Работа"), {busy, quiet}));
    runSync(folders->createFolder(QStringLiteral("Пустая"), {roomId}));

    MessengerPage& shown = openPage();
    // Three tabs: "Все чаты" and the two folders made above.
    ASSERT_TRUE(spinUntil([&] { return tabs().size() == 3; }));
    ASSERT_TRUE(shown.invitationsButton());
    EXPECT_TRUE(shown.invitationsButton()->isVisible());
    ASSERT_TRUE(shown.invitationsBadge());
    EXPECT_EQ(shown.invitationsBadge()->text(), "3");

    const QList<QWidget*> strip = tabs();
    EXPECT_EQ(strip.at(0)->accessibleName(), "Все чаты");
    EXPECT_EQ(strip.at(1)->accessibleName(), "Работа");
    // Tabs are looked up again on each poll, so the wait sees the current badge even if the strip
    // changed since it was first read.
    ASSERT_TRUE(spinUntil([&] { return badgeOf(tabs().at(1)) && badgeOf(tabs().at(1))->text() == "3"; }))
        << "the folder's counter sums its rooms' counts";
    EXPECT_EQ(badgeOf(tabs().at(2)), nullptr) << "nothing unread: no badge";

    // "Все чаты" cannot be changed: only the user's folders offer their quick actions.
    EXPECT_FALSE(offersActions(strip.at(0)));
    EXPECT_TRUE(offersActions(strip.at(1)));
}

// Shown alone for a tour's replay: the fixed title in place of the connection's, and the ready
// call once, as the page is made.
TEST_F(MessengerPageStand, TheShowModeKeepsItsTitleAndSaysOnceThatItIsReady) {
    connectRoot();
    int ready = 0;
    MessengerPageContext c;
    c.mode = MessengerPageMode::show;
    c.title = QStringLiteral("Мессенджер");
    c.onReady = [&ready] { ++ready; };
    MessengerPage& shown = openPage(c);
    // Checked without waiting: the call has to come while openPage() runs.
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(shown.title(), "Мессенджер");
}

TEST_F(MessengerPageStand, NoInvitationsNoButton) {
    connectRoot();
    MessengerPage& shown = openPage();
    ASSERT_TRUE(spinUntil([&] { return shown.body() == MessengerPage::Body::list; }));
    // The page may leave the button out or keep it hidden; both count as no button.
    EXPECT_TRUE(!shown.invitationsButton() || !shown.invitationsButton()->isVisible());
}

TEST_F(MessengerPageStand, ElevenFoundRoomsShowTenUntilAllAndTenNeedNoToggle) {
    // Ten rooms match both search terms and the one created after the loop matches just the first,
    // so "проект" finds 11 and "альфа" finds 10, one above the limit and exactly on it.
    for (int i = 0; i < 10; ++i)
        createRoom(QStringLiteral("Проект Альфа %1").arg(i));
    createRoom(QStringLiteral("Проект Бета"));
    MessengerState& state = connectRoot();
    // Types the term, moves the timers on by a second so that the delayed search starts, and waits
    // for a finished result. Comparing the term matters: the previous search is also "not loading"
    // and would otherwise be taken for the new one.
    const auto searchFor = [&](const QString& term) {
        state.searchController().setText(term);
        timers.advance(std::chrono::seconds(1));
        return spinUntil([&] {
            MessengerGlobalSearchState* search = state.globalSearchState();
            return search && search->searchTerm() == term && !search->isLoading();
        });
    };
    ASSERT_TRUE(searchFor(QStringLiteral("проект")));
    GlobalSearchView view(kit, state, {});
    view.resize(360, 700);
    view.show();
    // Rows and toggle are queried anew on each call, because the view may rebuild them when the
    // section opens or the term changes.
    const auto rows = [&] { return view.widget()->findChildren<RoomListTile*>().size(); };
    const auto toggle = [&] { return view.widget()->findChild<TextView*>(QStringLiteral("searchSectionToggle")); };
    ASSERT_FALSE(view.sectionTitles().isEmpty());
    // The title carries the full number found, 11, even while ten rows are shown, and it stays the
    // same after expanding.
    EXPECT_EQ(view.sectionTitles().first(), "Чаты, группы, каналы (11)");
    EXPECT_EQ(rows(), 10);
    ASSERT_TRUE(toggle());
    EXPECT_EQ(toggle()->text(), "Все");

    QTest::mouseClick(toggle(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return rows() == 11; }));
    ASSERT_TRUE(toggle());
    EXPECT_EQ(toggle()->text(), "Свернуть");
    EXPECT_EQ(view.sectionTitles().first(), "Чаты, группы, каналы (11)");

    ASSERT_TRUE(searchFor(QStringLiteral("альфа")));
    ASSERT_TRUE(spinUntil([&] { return rows() == 10; }));
    EXPECT_EQ(view.sectionTitles().first(), "Чаты, группы, каналы (10)");
    EXPECT_EQ(toggle(), nullptr) << "ten rows need no toggle";
}

TEST_F(MessengerPageStand, AFolderWithOnlyAMarkedRoomShowsZeroOnItsTab) {
    MessengerState& state = connectRoot();
    runSync(folders->createFolder(QStringLiteral("Отмеченные"), {roomId}));
    // Marks the room unread without any message in it, so the mark is set while the notification
    // count remains 0.
    runSync(state.actionsState().setUnreadForRoom(roomId, std::nullopt, true));
    // The mark has to come back through a sync before the folder's tab can reflect it.
    ASSERT_TRUE(spinUntil([&] { return !state.syncState().isSyncing() && state.getRoomById(roomId)->markedUnread(); }));
    ASSERT_EQ(state.getRoomById(roomId)->notificationCount(), 0);

    openPage();
    ASSERT_TRUE(spinUntil([&] { return tabs().size() == 2; }));
    ASSERT_TRUE(spinUntil([&] { return badgeOf(tabs().at(1)) != nullptr; }));
    EXPECT_EQ(badgeOf(tabs().at(1))->text(), "0") << "a marked room counts 0, yet the tab shows its badge";

    // Only a count widens the bar under the selected name: with 0 it is as wide as the name.
    QWidget* tab = tabs().at(1);
    QTest::mouseClick(tab, Qt::LeftButton);
    const QColor green = qcolor(kit.theme().colors().brandGreen);
    // Measures the bar by counting the pixels of exactly the brand green in the tab's bottom row,
    // then divides by the device pixel ratio: 120 such pixels at a ratio of 2 make a bar 60 wide.
    // Zero means that the bar is not drawn yet.
    const auto barWidth = [&] {
        const QImage shot = tab->grab().toImage();
        int width = 0;
        for (int x = 0; x < shot.width(); ++x)
            width += QColor(shot.pixel(x, shot.height() - 1)) == green;
        return qRound(width / shot.devicePixelRatio());
    };
    ASSERT_TRUE(spinUntil([&] { return barWidth() > 0; })) << "the selected tab draws its bar";
    const auto* name = tab->findChild<TextView*>();
    ASSERT_NE(name, nullptr);
    // One pixel of tolerance absorbs the rounding of the measured width.
    EXPECT_NEAR(barWidth(), name->sizeHint().width(), 1);
}

// A rename keeps the folder object: its tab, its quick actions and the selection must follow the
// new name all the same.
TEST_F(MessengerPageStand, ARenamedFolderShowsAndDeletesUnderItsNewName) {
    connectRoot();
    runSync(folders->createFolder(QStringLiteral("Проекты"), {roomId}));
    openPage();
    new ZanthOverlayHost(kit, page.get()); // where the quick actions open
    ASSERT_TRUE(spinUntil([&] { return tabs().size() == 2; }));
    QTest::mouseClick(tabs().at(1), Qt::LeftButton);
    // The selection has to be in the store before the rename, or the later check would not show
    // that it followed the new name.
    ASSERT_TRUE(spinUntil([&] { return folders->selectedFolderName() == "Проекты"; }));

    runSync(folders->editFolder({roomId}, QStringLiteral("Проекты"), QStringLiteral("Архив проектов")));
    ASSERT_TRUE(folders->error().isEmpty()) << folders->error().toStdString();
    // Guards the number of tabs before reading the second one, since the strip could be between
    // two states during the poll.
    ASSERT_TRUE(spinUntil([&] {
        const QList<QWidget*> shown = tabs();
        const auto* name = shown.size() == 2 ? shown.at(1)->findChild<TextView*>() : nullptr;
        return name && name->text() == "Архив проектов";
    }));
    EXPECT_EQ(folders->selectedFolderName(), "Архив проектов") << "the renamed folder stays the selected one";

    ZanthQuickActionsWrap* wrap = nullptr;
    // Starts from the tab as it is after the rename, so the wrapper found is the one that now
    // offers the actions.
    for (QWidget* up = tabs().at(1)->parentWidget(); up && !wrap; up = up->parentWidget())
        wrap = qobject_cast<ZanthQuickActionsWrap*>(up);
    ASSERT_NE(wrap, nullptr);
    // The menu key opens the actions without a pointer gesture, so no press has to be timed. It is
    // sent straight to the wrapper and needs no focus.
    QKeyEvent menu(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
    QCoreApplication::sendEvent(wrap, &menu);
    ASSERT_TRUE(spinUntil([&] { return wrap->overlay() && wrap->overlay()->actions(); }));
    ZanthQuickActionsWrap::Actions* actions = wrap->overlay()->actions();
    // Rows count from zero, so this is the third. Checking its title first keeps a changed order
    // from tapping a different action.
    ASSERT_EQ(actions->rowTitle(2), "Удалить папку");
    actions->tapRow(2);
    ASSERT_TRUE(spinUntil([&] { return !deletedFolders.isEmpty(); }));
    // The name reaches the callback when the row is tapped; a name captured when the tab was first
    // built would still be "Проекты".
    EXPECT_EQ(deletedFolders, QStringList{"Архив проектов"});
}

TEST_F(MessengerPageStand, AFolderOfUnknownRoomsAndARoomWithoutNameOrEventsStillShowTheirPages) {
    const QString nameless = createRoom(QString());
    connectRoot();
    // The folder is accepted with an id that the account has no room for, so it has an id in it
    // but nothing to list or count.
    runSync(folders->createFolder(QStringLiteral("Чужая"), {QStringLiteral("!nowhere:lumo.test")}));
    ASSERT_TRUE(folders->error().isNull()) << folders->error().toStdString();

    MessengerPage& shown = openPage();
    ASSERT_TRUE(spinUntil([&] { return tabs().size() == 2; }));
    // With a folder of the user's own the body is the folder pages; without one, as in the test
    // for no invitations, it is the plain list.
    EXPECT_EQ(shown.body(), MessengerPage::Body::folders);
    EXPECT_EQ(shown.title(), "Мессенджер");
    EXPECT_EQ(badgeOf(tabs().at(1)), nullptr) << "no rooms, nothing counted";
    QTest::mouseClick(tabs().at(1), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return shown.folderPages()->currentIndex() == 1; }));
    // The folder's page exists and is simply empty, rather than holding a row for the unknown id.
    EXPECT_TRUE(shown.folderPages()->currentWidget()->findChildren<RoomListTile*>().isEmpty());

    // The nameless room is listed under "Все чаты" with a row of its own.
    QTest::mouseClick(tabs().at(0), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return shown.folderPages()->currentIndex() == 0; }));
    // Finds the row by room id, because the room has no name to search for. Visibility is judged
    // relative to the page, so a tile hidden inside it does not count.
    const auto rowOfNameless = [&]() -> RoomListTile* {
        for (RoomListTile* tile : shown.folderPages()->currentWidget()->findChildren<RoomListTile*>())
            if (tile->room() && tile->room()->id() == nameless && tile->isVisibleTo(&shown))
                return tile;
        return nullptr;
    };
    ASSERT_TRUE(spinUntil([&] { return rowOfNameless() != nullptr; }));
    // With no message to quote, the line tells that the chat was created.
    EXPECT_EQ(rowOfNameless()->lineView()->text(), "Чат создан");
    EXPECT_FALSE(rowOfNameless()->titleView()->text().isEmpty()) << "a title of some kind, never a blank row";
}

TEST_F(MessengerPageStand, AServerThatCannotSayWhoTheUserIsGivesTheErrorWithItsTextAndTheHint) {
    testsupport::StandScript refused;
    refused.path = QStringLiteral("/_matrix/client/{version}/account/whoami");
    refused.status = 500;
    refused.json = R"({"errcode": "M_UNKNOWN", "error": "whoami is down"})";
    refused.times = 0;
    // Has to be in place before connectRoot(), since the store asks who the user is while
    // connecting.
    stand.script(refused);
    MessengerState& state = connectRoot();
    ASSERT_FALSE(state.error().isEmpty());

    MessengerPage& shown = openPage();
    ASSERT_TRUE(spinUntil([&] { return shown.body() == MessengerPage::Body::error; }));
    EXPECT_FALSE(testsupport::textsShowing(&shown, QStringLiteral("Произошла ошибка")).isEmpty());
    // The page joins the store's error and the hint into one text with a line break between them,
    // so they are looked for as one string.
    EXPECT_FALSE(testsupport::textsShowing(&shown, state.error() +
                                                       QStringLiteral("\nВы можете обновить страницу свайпом сверху вниз"))
                     .isEmpty());
}

TEST_F(MessengerPageStand, AnAccountWithoutRoomsIsAskedToWriteItsFirstMessage) {
    // The stand gives every account its saved-messages room: these syncs carry none.
    testsupport::StandScript nothing;
    nothing.path = QStringLiteral("/_matrix/client/{version}/sync");
    nothing.json = R"({"next_batch": "s_nothing", "rooms": {"join": {}, "invite": {}, "leave": {}}})";
    // Gives each answer a pause; a client that syncs in a loop would otherwise be answered at once
    // and ask again without rest.
    nothing.delayMs = 200;
    nothing.times = 0;
    stand.script(nothing);
    MessengerState& state = connectRoot();
    // While a sync is running, an empty room list could just mean that nothing has arrived yet, so
    // the wait comes before the check.
    ASSERT_TRUE(spinUntil([&] { return !state.syncState().isSyncing(); }));
    ASSERT_TRUE(state.joinedRooms().isEmpty());

    MessengerPage& shown = openPage();
    ASSERT_TRUE(spinUntil([&] { return shown.body() == MessengerPage::Body::empty; }));
    EXPECT_EQ(shown.title(), "Мессенджер");
    EXPECT_FALSE(testsupport::textsShowing(&shown, QStringLiteral("Напишите первое сообщение 🎉")).isEmpty());
}

TEST_F(MessengerPageStand, AFoundMessageMarksATermWithABracketAsTypedAndOpensItsRoomAtTheMessage) {
    const QString sent = sendMessage(roomId, QStringLiteral("Цена (без НДС) указана"));
    MessengerState& state = connectRoot();
    // The bracket is opened and not closed, which a regular expression would reject as malformed.
    state.searchController().setText(QStringLiteral("(без"));
    timers.advance(std::chrono::seconds(1));
    ASSERT_TRUE(spinUntil([&] {
        MessengerGlobalSearchState* search = state.globalSearchState();
        return search && search->searchTerm() == "(без" && !search->isLoading();
    })) << (state.globalSearchState() ? state.globalSearchState()->searchTerm().value_or("<none>").toStdString() +
                                            " loading " + std::to_string(state.globalSearchState()->isLoading())
                                      : std::string("no search"));
    // One message was sent and must be the one hit, so the first tile found below is the tile for
    // it.
    ASSERT_EQ(state.globalSearchState()->messages().size(), 1);

    QList<std::pair<QString, QString>> opened;
    GlobalSearchView::Links links;
    // Records room and event together, so the final check shows that the click leads to that
    // message and not merely to its room.
    links.openRoomAtEvent = [&](const QString& room, const QString& event) { opened.append({room, event}); };
    GlobalSearchView view(kit, state, links);
    view.resize(360, 700);
    view.show();
    auto* tile = view.widget()->findChild<MessageListTile*>();
    ASSERT_TRUE(tile);
    // An unbalanced bracket read as a pattern would mark nothing or everything.
    EXPECT_TRUE(tile->shownHtml().contains(QStringLiteral(";color:#000000\">(без</span>"))) << tile->shownHtml().toStdString();
    // A second highlighted span would mean that other text in the message was marked too.
    EXPECT_EQ(tile->shownHtml().count(QStringLiteral("color:#000000")), 1) << "only the typed text is marked";
    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), std::make_pair(roomId, sent));
}

TEST_F(MessengerPageStand, NothingFoundShowsOnlyOnceBothServerSearchesAnswered) {
    MessengerState& state = connectRoot();
    // The directory answers late; the message search at once with nothing.
    testsupport::StandScript late;
    late.path = QStringLiteral("/_matrix/client/v3/publicRooms");
    late.json = R"({"chunk": [], "total_room_count_estimate": 0})";
    // Three seconds leave a wide gap after the message search has answered, during which the view
    // must not yet claim that nothing was found.
    late.delayMs = 3000;
    stand.script(late);
    // Clears the log so that a directory request found later must come from this search.
    stand.clearRequests();
    state.searchController().setText(QStringLiteral("несуществующее"));
    timers.advance(std::chrono::seconds(1));
    ASSERT_TRUE(spinUntil([&] { return state.globalSearchState() != nullptr; }));
    MessengerGlobalSearchState* search = state.globalSearchState();
    GlobalSearchView view(kit, state, {});
    view.resize(360, 700);
    view.show();
    // Waits for the state in between: the message search has answered and the directory has been
    // asked but has not replied.
    ASSERT_TRUE(spinUntil([&] {
        return search->searchTerm() == "несуществующее" && !search->messagesLoading() &&
               !stand.requests(QStringLiteral("/_matrix/client/v3/publicRooms")).empty();
    }));
    // Confirms that the gap is still open. If the late answer had already come, the check below
    // would prove nothing, so the test stops here instead.
    ASSERT_TRUE(search->publicsLoading()) << "the directory's late answer is still out";
    EXPECT_FALSE(view.showsNothingFound());
    // The overall loading flag falls when both searches are done; the view follows the store,
    // hence the separate wait for it.
    ASSERT_TRUE(spinUntil([&] { return !search->isLoading(); }));
    ASSERT_TRUE(spinUntil([&] { return view.showsNothingFound(); }));
    EXPECT_FALSE(testsupport::textsShowing(&view, QStringLiteral("По запросу \"несуществующее\" ничего не найдено")).isEmpty());
}

TEST_F(MessengerPageStand, TheWheelMovesTheTabStripSidewaysAndTheThirdFolderBringsItToTheFirstTwoNames) {
    connectRoot();
    for (const char* name : {"Первая длинная папка", "Вторая длинная папка", "Третья длинная папка",
                             "Четвёртая длинная папка"})
        runSync(folders->createFolder(QString::fromUtf8(name), {roomId}));
    MessengerPage& shown = openPage();
    ASSERT_TRUE(spinUntil([&] { return tabs().size() == 5; }));
    QScrollBar* bar = shown.tabScroll()->horizontalScrollBar();
    // The strip needs more than 200 pixels to scroll, so that one step of 120 is not cut short by
    // its end.
    ASSERT_TRUE(spinUntil([&] { return bar->maximum() > 200; })) << "the names overflow the column";
    ASSERT_EQ(bar->value(), 0);

    // A vertical turn of the wheel over the strip scrolls it sideways, within its ends.
    QWidget* strip = shown.tabScroll()->viewport();
    // The delta is the vertical angle in Qt's units, where 120 is one notch and a negative value
    // turns towards the user. No button, modifier or scroll phase is set, as for a plain mouse
    // wheel.
    const auto turn = [&](int delta) {
        QWheelEvent wheel(QPointF(10, 10), strip->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(strip, &wheel);
    };
    turn(-120);
    EXPECT_EQ(bar->value(), 120);
    // Two notches back from 120 would give 120 - 240 = -120, so the value stops at the left end,
    // 0.
    turn(240);
    EXPECT_EQ(bar->value(), 0);

    // The tab strip runs to the first two names plus their paddings (no badges here).
    const QList<QWidget*> strip3 = tabs();
    // A badge would widen its tab beyond name and padding, so the expected position below is
    // reckoned for tabs without one.
    ASSERT_EQ(badgeOf(strip3.at(0)), nullptr);
    ASSERT_EQ(badgeOf(strip3.at(1)), nullptr);
    // The target is where the third tab begins, the sum of the first two widths, limited to the
    // furthest the bar can scroll.
    const int expected = std::min(strip3.at(0)->width() + strip3.at(1)->width(), bar->maximum());
    QTest::mouseClick(strip3.at(2), Qt::LeftButton);
    // The scrolling may take several steps, so the end position is awaited, with two pixels
    // allowed for rounding.
    ASSERT_TRUE(spinUntil([&] { return std::abs(bar->value() - expected) <= 2; }))
        << bar->value() << " for " << expected;
}

namespace {

// The menu's items in order, read from their names, and the menu's height once it is open.
std::pair<QStringList, int> openedMenu(MessengerState& state, MessengerPage& page) {
    // The call toggles, so a menu that is already open must not be toggled again or it would
    // close.
    if (!state.isMenuOpened())
        state.toggleMenuOpened();
    const int high = MessengerPage::menuHeight(state.isUserVip());
    // The result of the wait is ignored on purpose of the return value: if the height is not
    // reached, the actual one is returned and the caller's comparison fails with that number.
    spinUntil([&] { return page.menu()->height() == high; });
    QList<ZanthListTile*> tiles = page.menu()->findChildren<ZanthListTile*>(Qt::FindDirectChildrenOnly);
    // Sorted by vertical position, because the order in which children are found need not be the
    // order on screen.
    std::sort(tiles.begin(), tiles.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    QStringList titles;
    for (ZanthListTile* tile : tiles)
        if (tile->isVisibleTo(&page))
            titles << tile->accessibleName();
    return {titles, page.menu()->height()};
}

} // namespace

TEST_F(MessengerPageStand, AMembersMenuHasFourItemsAndIsTwoHundredTwelveHigh) {
    MessengerState& state = connectRoot();
    // Fixes the premise: menu height and items depend on this flag, so an account with it set
    // would make the figures below wrong.
    ASSERT_FALSE(state.isUserVip());
    MessengerPage& shown = openPage();
    const auto [titles, height] = openedMenu(state, shown);
    EXPECT_EQ(titles, (QStringList{"Создать папку", "Создать группу", "Отправить сообщение", "Архив"}));
    // Four items here and six in the VIP menu differ by 312 - 212 = 100, so an item adds 50 and
    // the remaining 12 belong to the panel: 4 * 50 + 12 = 212.
    EXPECT_EQ(height, 212);

    // The panel is set off from the list it drops over: a shadow darkens the list under its foot.
    shown.resize(400, 700);
    shown.show();
    // The page is grabbed as an image next, so it must really be on screen at its new size first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    ASSERT_TRUE(spinUntil([&] { return shown.menu()->height() == 212; }));
    const QImage drawn = shown.grab().toImage();
    // QRect's bottom edge is the last row inside the panel, so three pixels further down lies just
    // below it; horizontally the point is in the middle, away from the corners.
    const QPoint foot = shown.menu()->geometry().bottomLeft() + QPoint(shown.menu()->width() / 2, 3);
    // The grabbed image can have more pixels than the widget has units, so the point is scaled: on
    // an image twice as wide, x = 200 becomes 400.
    const QColor under = drawn.pixelColor(foot.x() * drawn.width() / shown.width(),
                                          foot.y() * drawn.height() / shown.height());
    // The OR sets the alpha byte, so the theme's background is read as an opaque colour. The pixel
    // has to be darker than that.
    EXPECT_LT(under.lightness(), QColor(kit.theme().colors().background | 0xFF000000u).lightness())
        << "no edge under the menu: " << under.name().toStdString();
}

TEST_F(MessengerPageStand, EscapeClosesTheOpenMenuBeforeAnyoneElseTakesItAsBack) {
    // Stands in for the router, which takes Escape anywhere in the window as "back".
    struct BackCounter : QObject {
        int escapes = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            // Counts presses and not releases, so one stroke is not counted twice at the same
            // receiver.
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                ++escapes;
            // Passes the event on, so the counter watches without changing who handles the key.
            return false;
        }
    } back;
    // Installed before the page is made. Qt calls the most recently installed filter first, so a
    // filter that the page adds to the application runs ahead of this one and can keep the key
    // from it.
    qApp->installEventFilter(&back);
    MessengerState& state = connectRoot();
    MessengerPage& shown = openPage();
    openedMenu(state, shown);
    ASSERT_TRUE(state.isMenuOpened());

    // Sent while the menu is open, so the press must close it and go no further; the same press is
    // repeated below with the menu closed.
    QTest::keyClick(shown.menuButton(), Qt::Key_Escape);
    EXPECT_FALSE(state.isMenuOpened());
    EXPECT_EQ(back.escapes, 0) << "the menu took the key";
    QTest::keyClick(shown.menuButton(), Qt::Key_Escape);
    // An unhandled key climbs to the parents, each step passing the filters again.
    EXPECT_GE(back.escapes, 1) << "with the menu closed Escape goes back again";
    qApp->removeEventFilter(&back);
}

TEST_F(MessengerPageStand, AVipsMenuAddsTheChannelAndTheWhiteListAndIsThreeHundredTwelveHigh) {
    testsupport::StandScript vip;
    vip.path = QStringLiteral("/_matrix/client/{version}/account/whoami");
    // The answer keeps the real user id and changes the type, so the rest of the store still works
    // for the same account.
    vip.json = R"({"user_id": ")" + kMe.toStdString() + R"(", "user_type": "VIP", "is_guest": false})";
    vip.times = 0;
    stand.script(vip);
    MessengerState& state = connectRoot();
    // The flag is taken from the scripted answer during the connection, so the script has to
    // precede connectRoot().
    ASSERT_TRUE(state.isUserVip());
    MessengerPage& shown = openPage();
    const auto [titles, height] = openedMenu(state, shown);
    EXPECT_EQ(titles, (QStringList{"Создать канал", "Создать папку", "Создать группу", "Создать Белый список",
                                   "Отправить сообщение", "Архив"}))
        << "an empty white list is made, not edited";
    // Two items more than an ordinary member's menu, at 50 each: 212 + 100 = 312.
    EXPECT_EQ(height, 312);
}

// The user switches the theme while the home column shows its rooms: every title, line, mark,
// tab and badge takes the new theme's colours, as on a column built in that theme, both ways; the
// no-chat placeholder beside it too.
TEST_F(MessengerPageStand, ASwitchOfTheThemeRecoloursTheBuiltColumnAsOneBuiltInTheNewTheme) {
    const QByteArray member = QByteArray(R"("members": [")") + kLogin.toUtf8() + "\"]";
    const QString busy = roomOfAnna(QStringLiteral("Рабочая"), member);
    const QString quiet = roomOfAnna(QStringLiteral("Ещё рабочая"), member);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    annaWrites(busy, QStringLiteral("Первое"), now - 3000);
    annaWrites(quiet, QStringLiteral("Второе"), now - 2000);
    MessengerState& state = connectRoot();
    runSync(folders->createFolder(QStringLiteral("Работа"), {busy, quiet}));
    // The column counts as ready once at least three visible rows have a title. Comparing earlier
    // could set a half-filled column against a full one and report differences that have nothing
    // to do with the theme.
    const auto rowsShown = [](QWidget& column) {
        int titled = 0;
        for (RoomListTile* tile : column.findChildren<RoomListTile*>())
            titled += tile->isVisibleTo(&column) && !tile->titleView()->text().isEmpty();
        return titled >= 3;
    };
    for (const auto& [from, to] : {std::pair{Brightness::light, Brightness::dark},
                                  std::pair{Brightness::dark, Brightness::light}}) {
        SCOPED_TRACE(to == Brightness::dark ? "to the dark theme" : "to the light theme");
        // The starting theme is set before the page is built, so that the column really is made in
        // one theme and moved to the other.
        kit.setBrightness(from);
        MessengerPage& switched = openPage();
        MessengerOnlyHomePage switchedPlaceholder(kit);
        switchedPlaceholder.resize(600, 700);
        // The page title is awaited too, since it can show the state of the connection for a while
        // and the two columns must read alike.
        ASSERT_TRUE(spinUntil([&] {
            return tabs().size() == 2 && rowsShown(switched) && state.pageTitle() == QStringLiteral("Мессенджер");
        }));
        kit.setBrightness(to);

        // The reference gets a kit of its own that has the target theme from the start, and shares
        // the stores, so both columns show the same data and differ just in how they came to their
        // colours.
        KitContext other(to);
        MessengerPageContext c;
        c.kit = &other;
        c.state = root.get();
        c.folders = folders.get();
        MessengerPage built(c);
        // Same size as the switched page, so that the layout offers both readings the same
        // widgets.
        built.resize(switched.size());
        built.show();
        MessengerOnlyHomePage builtPlaceholder(other);
        builtPlaceholder.resize(600, 700);
        ASSERT_TRUE(spinUntil([&] { return rowsShown(built); }));
        // Lets updates that the theme switch has queued reach the widgets before their colours are
        // read.
        QCoreApplication::processEvents();

        const QStringList reading = testsupport::colourReading(&switched);
        // Two empty readings would have no differences, so a minimum of entries is demanded before
        // the comparison is trusted.
        EXPECT_TRUE(reading.size() > 20) << reading.join('\n').toStdString();
        const QStringList column = testsupport::readingDifferences(reading, testsupport::colourReading(&built));
        EXPECT_TRUE(column.isEmpty()) << column.join('\n').toStdString();
        const QStringList placeholder = testsupport::readingDifferences(
            testsupport::colourReading(&switchedPlaceholder), testsupport::colourReading(&builtPlaceholder));
        EXPECT_TRUE(placeholder.isEmpty()) << placeholder.join('\n').toStdString();
        // Deletes the page before the next round sets its starting theme, so that round builds its
        // column anew instead of switching this one.
        page.reset();
    }
}
