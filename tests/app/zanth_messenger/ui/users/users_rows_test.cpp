// The member rows and the member list: who carries the remove button, the owner's heading, the
// empty list, which card a row opens, and a long list that builds only what shows.

#include "app/zanth_messenger/models/messenger_fakes.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/components/sticky_headers.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/ui/users/messenger_user_tile.h"
#include "zanth_messenger/ui/users/users_list_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::messenger;
using messenger_testing::FakeRoot;
using messenger_testing::memberEvent;
using messenger_testing::obj;
using messenger_testing::stateEvent;
using namespace testsupport;

namespace {

// A room seen by a user of level 50, with a member above, one level with and some below that user,
// and with memberships of join, invite, leave and ban. Each test gets its own fresh copy.
class UsersRows : public ::testing::Test {
protected:
    UsersRows() {
        room = std::make_shared<Room>(
            Room::Init{QStringLiteral("!r:s"), std::nullopt, 0, Membership::join, QStringLiteral("Отдел")});
        root.add(room);
        room->setJoinRules(JoinRules::invite);
        const QString me = root.me.value();
        // The owner is both the named creator and the holder of level 100, so these tests do not
        // show which of the two decides ownership.
        room->parseStateEvents({
            stateEvent("!r:s", "m.room.room_creator_id", obj(R"({"room_creator_id":"@owner:s"})")),
            memberEvent("!r:s", me, "join", "Я"),
            memberEvent("!r:s", "@owner:s", "join", "Анна Владелец"),
            memberEvent("!r:s", "@peer:s", "join", "Борис Ровня"),
            memberEvent("!r:s", "@low:s", "join", "Вера Участник"),
            memberEvent("!r:s", "@guest:s", "invite", "Глеб Гость"),
            memberEvent("!r:s", "@gone:s", "leave", "Дарья Ушла"),
            memberEvent("!r:s", "@banned:s", "ban", "Егор Бан"),
        });
        // The kick level starts equal to the user's own 50, which is just enough to remove
        // someone.
        setLevels(50);
    }
    // Sends a whole new power level event in which only the kick level varies. Members not listed
    // under users fall to users_default: 0 for @low:s, @guest:s, @gone:s and @banned:s.
    void setLevels(int kick) {
        boost::json::object content = obj(R"({"users":{"@owner:s":100,"@peer:s":50},"users_default":0})");
        // The user's own id comes from the fake root, so it is put in after parsing. The table of
        // removable members spells the same id out as @me:zanth.test.
        content["users"].as_object()[root.me.value().toStdString()] = 50;
        content["kick"] = kick;
        room->parseStateEvents({stateEvent("!r:s", "m.room.power_levels", content)});
    }
    // Searches the participants, which must also hold those who left or were banned, as the tests
    // ask for them too.
    User member(const QString& id) const {
        for (const User& user : room->participants())
            if (user.stateKey() == id)
                return user;
        // ADD_FAILURE may stand in a function that returns a value, where the ASSERT macros may
        // not. The test goes on with a bare user and ends as failed, with the missing id named.
        ADD_FAILURE() << "no member " << id.toStdString();
        return User(id);
    }

    KitContext kit;
    FakeRoot root;
    RoomPtr room;
};

} // namespace

TEST_F(UsersRows, OnlyLowerMembersInTheRoomOrInvitedMayBeRemovedAndOnlyWhereKickingIsAllowed) {
    struct Case {
        const char* id;
        bool removable;
    };
    // The last two have level 0 just like @low:s, so it is their membership alone that keeps them
    // from being removable.
    const Case cases[] = {
        {"@me:zanth.test", false}, // the user themselves
        {"@owner:s", false},       // higher
        {"@peer:s", false},        // equal
        {"@low:s", true},
        {"@guest:s", true},        // invited
        {"@gone:s", false},        // left
        {"@banned:s", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(mayRemoveUser(*room, member(QString::fromUtf8(c.id))), c.removable);
    }
    // Only the threshold changes: 100 is above the user's 50, so the same @low:s that could be
    // removed in the table no longer can.
    setLevels(100);
    EXPECT_FALSE(mayRemoveUser(*room, member("@low:s"))) << "the room does not let the user kick";
}

TEST_F(UsersRows, ARowShowsTheNameTheRoleAndTheInvitationAndOpensTheMembersCard) {
    EXPECT_EQ(userTileRole(member("@low:s")), "Участник");
    // Guest and ordinary member share level 0, so the role word is the same and the invitation
    // only adds to it.
    EXPECT_EQ(userTileRole(member("@guest:s")), "Участник (приглашён)");
    EXPECT_EQ(userCardId(User()), "@unknown");

    // The tile is made without a parent, so the test has to own it. The stored name is just "Я";
    // the tile adds the rest.
    std::unique_ptr<ZanthListTile> tile(makeMessengerUserTile(kit, member("@me:zanth.test")));
    tile->resize(400, 72);
    tile->show();
    EXPECT_FALSE(textsShowing(tile.get(), QStringLiteral("Я (Вы)")).isEmpty());

    // Declared before the list, whose callback refers to it, so that it outlives the list.
    QStringList opened;
    UsersListView::Settings settings;
    settings.users = {member("@low:s"), member("@me:zanth.test")};
    settings.room = room;
    settings.openUserCard = [&](const QString& id) { opened << id; };
    UsersListView list(kit, nullptr, settings);
    list.resize(400, 600);
    list.show();
    tapText(&list, QStringLiteral("Вера Участник"));
    // Equality with a list of one also shows that a single tap opens the card once.
    EXPECT_EQ(opened, QStringList{"@low:s"});
    const auto removes = list.findChildren<QWidget*>(QStringLiteral("UsersListView__remove"));
    EXPECT_EQ(removes.size(), 1) << "only the lower member carries the button";
}

TEST_F(UsersRows, TheOwnerStandsUnderItsHeadingOnlyWhenAskedAndPresent) {
    // The texts come in the order of the child widgets, not by position on screen, so the
    // comparison relies on rows being created from top to bottom.
    const auto headings = [](const UsersListView& list) {
        QStringList texts;
        for (const TextView* view : list.findChildren<TextView*>(QStringLiteral("UsersListView__heading")))
            texts << view->text();
        return texts;
    };
    const auto names = [](const UsersListView& list) {
        QStringList texts;
        for (const ZanthListTile* tile : list.findChildren<ZanthListTile*>(QStringLiteral("MessengerUserTile")))
            texts << tile->property("userId").toString();
        return texts;
    };
    struct Case {
        const char* name;
        QStringList users;
        bool groupByOwner;
        QStringList headings;
        QStringList rows;
    };
    // In the first case the owner moves up from second place and the others keep their given
    // order. The second heading covers everyone but the owner, even @low:s at level 0, and is left
    // out when nobody else remains. Without an owner in the list, asking for the grouping changes
    // nothing.
    const Case cases[] = {
        {"grouped", {"@peer:s", "@owner:s", "@low:s"}, true, {"ВЛАДЕЛЕЦ", "МОДЕРАТОРЫ"},
         {"@owner:s", "@peer:s", "@low:s"}},
        {"owner alone", {"@owner:s"}, true, {"ВЛАДЕЛЕЦ"}, {"@owner:s"}},
        {"no owner among them", {"@peer:s", "@low:s"}, true, {}, {"@peer:s", "@low:s"}},
        {"not asked", {"@peer:s", "@owner:s"}, false, {}, {"@peer:s", "@owner:s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsersListView::Settings settings;
        for (const QString& id : c.users)
            settings.users << member(id);
        settings.room = room;
        settings.groupByOwner = c.groupByOwner;
        // The list is neither resized nor shown here, so its rows must be there as soon as it is
        // constructed.
        UsersListView list(kit, nullptr, settings);
        EXPECT_EQ(headings(list), c.headings);
        EXPECT_EQ(names(list), c.rows);
    }

    // The settings are filled by position, so a change in the order of their fields changes what
    // these values mean.
    UsersListView empty(kit, nullptr, UsersListView::Settings{{}, room, true, {}, {}});
    empty.resize(400, 600);
    empty.show();
    EXPECT_FALSE(textsShowing(&empty, QStringLiteral("Пользователей не найдено")).isEmpty());
}

TEST_F(UsersRows, AThousandsLongListBuildsOnlyTheRowsInViewAndKeepsTheOwnersHeadingPinned) {
    // Members made up locally, beside the room's: the list shows what it is given.
    QList<User> many;
    for (int i = 0; i < 2000; ++i)
        many << User(QStringLiteral("@m%1:s").arg(i), Membership::join, QStringLiteral("Участник %1").arg(i));
    UsersListView::Settings settings;
    settings.users = many;
    settings.room = room;
    UsersListView list(kit, nullptr, settings);
    list.resize(400, 600);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Exactly one row per user: without the grouping no heading is added.
    ASSERT_EQ(list.rows().size(), 2000);
    const auto built = [&] { return int(list.list()->builtRows().size()); };
    // Without this lower bound a list that built nothing would pass the two checks below.
    EXPECT_GT(built(), 0);
    EXPECT_LT(built(), 30) << "a screenful and its margin, not the whole list";
    EXPECT_LT(list.list()->createdWidgetCount(), 30);

    list.list()->scrollToRow(1999);
    // Lets pending layout work run before the widget of the last row is asked for.
    QCoreApplication::processEvents();
    const QWidget* last = list.list()->widgetForRow(1999);
    ASSERT_NE(last, nullptr);
    const auto* tile = last->findChild<ZanthListTile*>(QStringLiteral("MessengerUserTile"));
    ASSERT_NE(tile, nullptr);
    // A reused widget that still carried its former member would show another id here.
    EXPECT_EQ(tile->property("userId").toString(), "@m1999:s");
    EXPECT_LT(list.list()->createdWidgetCount(), 60) << "rows scrolled by are reused";

    // The owner's heading, then the moderators': the one whose section is under the top stays there.
    UsersListView::Settings grouped;
    grouped.users = QList<User>{member("@owner:s")} + many.mid(0, 200);
    grouped.room = room;
    grouped.groupByOwner = true;
    UsersListView moderators(kit, nullptr, grouped);
    moderators.resize(400, 600);
    moderators.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&moderators));
    const QList<UsersListView::Row>& rows = moderators.rows();
    // Guards the access to index 3 below.
    ASSERT_GE(rows.size(), 4);
    // The owner's heading and the owner's row are among the three rows above this one.
    EXPECT_EQ(rows[3].kind, UsersListView::RowKind::heading);
    EXPECT_EQ(moderators.stickyHeaders()->pinnedRow(), -1) << "nothing scrolled yet";
    // Row 50 lies far inside the second section, which starts at row 3, so the owner's heading
    // must have given way.
    moderators.list()->scrollToRow(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(moderators.stickyHeaders()->pinnedRow(), 3);
    ASSERT_NE(moderators.stickyHeaders()->pinned(), nullptr);
    EXPECT_EQ(moderators.stickyHeaders()->pinned()->accessibleName(), "МОДЕРАТОРЫ");
}

TEST_F(UsersRows, TheKeyboardWalksTheRowsBeyondTheScreenAndOpensTheCardWithEnter) {
    QList<User> many;
    for (int i = 0; i < 100; ++i)
        many << User(QStringLiteral("@k%1:s").arg(i), Membership::join, QStringLiteral("Сотрудник %1").arg(i));
    QStringList opened;
    UsersListView::Settings settings;
    settings.users = many;
    settings.room = room;
    settings.openUserCard = [&](const QString& id) { opened << id; };
    UsersListView list(kit, nullptr, settings);
    list.resize(400, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QWidget* first = list.list()->widgetForRow(0);
    ASSERT_NE(first, nullptr);
    first->setFocus();
    // Focus may arrive only in a later turn of the event loop, so it is awaited for up to five
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }, 5000));
    // The focus widget is asked for anew at each press, because Down moves the focus on. Thirty
    // presses from row 0 end on row 30.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QWidget* focused = list.list()->widgetForRow(30);
    ASSERT_NE(focused, nullptr) << "the row reached was scrolled into view";
    EXPECT_TRUE(focused->hasFocus());
    // Together the two bounds ask for the whole row to be inside the viewport, not just a part of
    // it.
    EXPECT_GE(list.list()->rowRect(30).top(), 0);
    EXPECT_LE(list.list()->rowRect(30).bottom(), list.list()->viewport()->height());
    QTest::keyClick(focused, Qt::Key_Return);
    // A single entry also shows that the thirty Down presses opened no card on the way.
    EXPECT_EQ(opened, QStringList{"@k30:s"});
}
