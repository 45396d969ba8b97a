// Room rows over rooms of a fake root store: what the tile shows of its room, its marks, the
// open-room highlight, the quick actions and the list's following of a store list.

#include "app/zanth_common/utils/frozen_time.h"
#include "app/zanth_messenger/models/messenger_fakes.h"
#include "common/manual_timers.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_overlay.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap.h"
#include "zanth_common/ui/components/swipe_panes.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/services/settings/login_domain.h"
#include "zanth_common/ui/components/swipe_panes.h"
#include "zanth_common/ui/kit/kit_accessibility.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/text_contrast.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/message_frame/message_outgoing_status.h"
#include "zanth_messenger/ui/room_list/room_list.h"
#include "zanth_messenger/ui/room_list/room_list_tile.h"
#include "zanth_messenger/ui/summary/message_summary_view.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QImage>
#include <QProperty>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::messenger;
using messenger_testing::FakeBackend;
using messenger_testing::FakeRoot;
using messenger_testing::memberEvent;
using messenger_testing::obj;

namespace {

// Rooms are put into a fake root store, given to a tile, a single row or a whole list, and the
// resulting widgets are read back. A test takes a room from makeRoom, changes the room or the
// root's account data, lets settleBindings run the queued updates and then checks texts, marks or
// pixels. The root, the kit and the one owned widget are shared by the helpers of a test. A tile
// from tileFor lives until the next tileFor call, so whatever is needed from it must be read or
// copied before that.
class RoomTiles : public testing_support::FrozenTimeTest {
protected:
    // Picks the join rule and whether the room gets an m.direct entry. A chat and a group are both
    // invite rooms, so that entry is what tells them apart.
    enum class Kind { chat, group, channel };

    // The default id suits a test with one room; a test that makes several passes an id for each
    // further one. A nullopt name leaves the room nameless, so that its title has to come from its
    // members.
    RoomPtr makeRoom(Kind kind, std::optional<QString> name = QStringLiteral("Комната"),
                     QString id = QStringLiteral("!r:s"),
                     const QString& partner = QStringLiteral("@partner:s")) {
        auto room =
            std::make_shared<Room>(Room::Init{id, std::nullopt, 0, Membership::join, std::move(name)});
        root.add(room);
        room->setJoinRules(kind == Kind::channel ? JoinRules::public_ : JoinRules::invite);
        if (kind == Kind::chat) {
            // The account data is copied, changed and assigned back whole. The object starts empty
            // on each call, so the m.direct value written names this chat alone and not chats made
            // earlier. For the defaults it is {"@partner:s": ["!r:s"]}.
            auto data = root.accountData.value();
            boost::json::object direct;
            direct[partner.toStdString()] = boost::json::array{zanth::json::fromQString(id)};
            data.insert("m.direct", direct);
            root.accountData = data;
        }
        // Every kind gets the same two joined members. The partner's name "Ольга" is the one later
        // expected as the title of a nameless chat and as the sender prefix in a group.
        room->parseStateEvents(
            {memberEvent(id, root.me.value(), "join", "Я"), memberEvent(id, partner, "join", "Ольга")});
        return room;
    }

    // Builds a plain text message that is not yet in a room; the caller adds it. The default event
    // id serves one message per room, and a second message in the same room gets its own, such as
    // $m2.
    static Event message(const QString& roomId, const QString& sender, const QString& body,
                         const QDateTime& at, const QString& id = QStringLiteral("$m1")) {
        EventInit init;
        init.type = QStringLiteral("m.room.message");
        init.content = obj(R"({"msgtype":"m.text"})");
        // The body is set as a value and not written into the JSON literal, so a text with quotes
        // or a megabyte long needs no escaping.
        init.content["body"] = zanth::json::fromQString(body);
        init.eventId = id;
        init.senderId = sender;
        init.roomId = roomId;
        init.originServerTsMs = at.toMSecsSinceEpoch();
        return Event(std::move(init));
    }

    // Returns a tile of list width that already shows the room, with its first updates settled.
    // The fixture keeps ownership, so callers must not delete the pointer.
    RoomListTile* tileFor(const RoomPtr& room, RoomListTile::Settings settings = {},
                          RoomTileLinks links = {}) {
        auto* tile = new RoomListTile(kit, settings, std::move(links));
        // This deletes the widget held before. A pointer from an earlier tileFor call dangles from
        // here on.
        owned.reset(tile);
        // Nothing lays the tile out from above, so its size is set by hand. Pixel checks such as
        // the one at (200, 5) count on this width.
        tile->resize(360, RoomListTile::kHeight);
        tile->setRoom(room);
        settleBindings();
        return tile;
    }

    // Work done in one pass may queue more, so the event queue is run three times. Call it after a
    // change to a room or property and before reading the widgets.
    static void settleBindings() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Asks for the widget's own hidden flag. isVisible() would be false for every part of a tile
    // that was itself never put on screen. A null widget counts as not shown.
    static bool shown(const QWidget* widget) { return widget && !widget->isHidden(); }

    FakeRoot root;
    FakeBackend backend;
    KitContext kit;
    // Declared last and so destroyed first: the widget goes before the kit it was built with and
    // the root its room was added to.
    std::unique_ptr<QWidget> owned;
};

TEST_F(RoomTiles, LastMessageLineByWhatTheRoomHolds) {
    const auto group = makeRoom(Kind::group);
    RoomListTile* tile = tileFor(group);
    EXPECT_EQ(tile->titleView()->text(), "Комната");
    EXPECT_EQ(tile->lineView()->text(), "Чат создан");
    EXPECT_FALSE(shown(tile->dateView())) << "no event, no date";

    // The root's favourite id is what makes this room special. It has no events either, yet its
    // line stays empty where the group above says "Чат создан".
    const auto saved = makeRoom(Kind::group, QStringLiteral("Избранное"), root.favoriteRoomId());
    EXPECT_EQ(lastMessageLine(*saved, false).kind, LastMessageLine::Kind::empty);
    EXPECT_TRUE(tileFor(saved)->lineView()->text().isEmpty());

    // Without a name the title can only come from the partner's member event. The partner typing
    // also takes the line over from the text of a room without messages.
    const auto chat = makeRoom(Kind::chat, std::nullopt, QStringLiteral("!chat:s"));
    MessengerEphemerals typing;
    typing.userIds = {QStringLiteral("@partner:s")};
    chat->setEphemerals(typing);
    tile = tileFor(chat);
    EXPECT_EQ(tile->lineView()->text(), "Печатает...");
    EXPECT_EQ(tile->titleView()->text(), "Ольга");
}

TEST_F(RoomTiles, SenderPrefixInGroupsOnlyForOthers) {
    const auto group = makeRoom(Kind::group);
    group->addOrUpdateEventAtInitial(message(group->id(), "@partner:s", "Привет", local(2024, 5, 15, 9, 5)));
    EXPECT_EQ(lastMessageLine(*group, true).prefix, "Ольга: ");
    RoomListTile* tile = tileFor(group);
    EXPECT_EQ(tile->dateView()->text(), "09:05");
    EXPECT_TRUE(shown(tile->senderView()));

    // A minute later and under its own event id, so this becomes the last message beside the
    // partner's and the prefix must go.
    group->addOrUpdateEventAtInitial(
        message(group->id(), root.me.value(), "Ответ", local(2024, 5, 15, 9, 6), QStringLiteral("$m2")));
    EXPECT_TRUE(lastMessageLine(*group, true).prefix.isEmpty()) << "never the user's own messages";

    // The same message from the same sender as in the group; the kind of the room alone removes
    // the prefix.
    const auto chat = makeRoom(Kind::chat, std::nullopt, QStringLiteral("!chat:s"));
    chat->addOrUpdateEventAtInitial(message(chat->id(), "@partner:s", "Привет", local(2024, 5, 15, 9, 5)));
    EXPECT_TRUE(hideSender(*chat));
    EXPECT_TRUE(lastMessageLine(*chat, true).prefix.isEmpty());
}

// The muted counter is drawn in the marks' colour; its count must stand out from that fill in
// either theme (near white on the dark one).
TEST_F(RoomTiles, MutedCounterReadableInBothThemes) {
    const auto room = makeRoom(Kind::group);
    auto data = root.accountData.value();
    // An override rule whose rule_id is the room's id, with dont_notify, mutes that room. The id
    // must match makeRoom's default "!r:s"; the assertion on isMuted below catches a mismatch
    // before any pixel is read.
    data.insert("m.push_rules",
                obj(R"({"global":{"override":[{"rule_id":"!r:s","actions":["dont_notify"]}]}})"));
    root.accountData = data;
    room->setNotificationCount(3);
    ASSERT_TRUE(room->isMuted());
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        // Set before the tile is built, so each round draws a fresh tile in its own theme.
        kit.setBrightness(brightness);
        RoomListTile* tile = tileFor(room);
        ASSERT_TRUE(shown(tile->counter()));
        const QImage image = tile->counter()->grab().toImage();
        // Only the middle square, well inside the round fill, so the corners' backdrop counts not.
        const int cx = image.width() / 2, cy = image.height() / 2;
        // The fill is sampled in the middle column close to the top edge, above where the digit is
        // drawn.
        const QRgb fill = image.pixel(cx, 2);
        int maxDistance = 0;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x) {
                const QRgb p = image.pixel(x, y);
                // The strongest gray difference in the 9 by 9 square is kept, as only some of its
                // pixels belong to the digit. For example, a fill of gray 60 and a stroke of 240
                // give 180 and pass, while a stroke of 130 gives 70 and fails.
                maxDistance = std::max(maxDistance, std::abs(qGray(p) - qGray(fill)));
            }
        EXPECT_GT(maxDistance, 100) << "count lost in its fill, brightness " << int(brightness);
    }
}

// One tile is kept while its room changes underneath it. setRoom is not called again, so each
// expectation proves that the change reached the tile through its bindings.
TEST_F(RoomTiles, MarksFollowTheRoom) {
    const auto room = makeRoom(Kind::group);
    RoomListTile* tile = tileFor(room);
    EXPECT_FALSE(shown(tile->counter()));

    room->setNotificationCount(4);
    settleBindings();
    ASSERT_TRUE(shown(tile->counter()));
    EXPECT_EQ(tile->counter()->text(), "4");
    EXPECT_EQ(tile->counter()->objectName(), "@idRowCounter");

    // Marked unread with nothing counted: a dot, not a number.
    room->setNotificationCount(0);
    room->updateAccountData(
        QList<AccountDataEvent>{{"m.room.mark_as_unread", obj(R"({"unread":true})"), std::nullopt}});
    settleBindings();
    ASSERT_TRUE(shown(tile->counter()));
    EXPECT_TRUE(tile->counter()->text().isEmpty());
    // An empty text does not mean an empty badge: isEmpty() stays false for the dot, and this is
    // how the dot differs from having nothing to show.
    EXPECT_FALSE(tile->counter()->isEmpty());

    room->updateAccountData(
        QList<AccountDataEvent>{{"m.tag", obj(R"({"tags":{"m.favourite":{"order":0.5}}})"), std::nullopt}});
    settleBindings();
    EXPECT_TRUE(shown(tile->pinnedIcon()));
    EXPECT_EQ(tile->pinnedIcon()->objectName(), "@idRowAttache");

    // The archive and the search show the same room without any mark.
    RoomListTile::Settings plain;
    plain.showMarks = false;
    // The room still has its favourite tag, so the missing pin is due to showMarks alone. This
    // call also deletes the tile used above.
    RoomListTile* bare = tileFor(room, plain);
    EXPECT_FALSE(shown(bare->counter()));
    EXPECT_FALSE(shown(bare->pinnedIcon()));
    EXPECT_FALSE(shown(bare->mutedIcon()));
    EXPECT_FALSE(shown(bare->statusTick()));
}

// The open room is given from outside as a property, and the tile has to follow it both when it
// becomes the open one and when another room does.
TEST_F(RoomTiles, TheOpenRoomIsHighlighted) {
    const auto room = makeRoom(Kind::group, QStringLiteral("Комната"), QStringLiteral("!open:s"));
    QProperty<std::optional<QString>> open;
    RoomTileLinks links;
    links.openRoomId = QBindable<std::optional<QString>>(&open);
    RoomListTile* tile = tileFor(room, {}, links);
    EXPECT_FALSE(tile->isOpenRoom());
    // The link carries the id with "--" in place of the colon, so "!open--s" stands for the room
    // "!open:s". A plain room id here would not be in the form the test relies on.
    open = QStringLiteral("!open--s");
    settleBindings();
    EXPECT_TRUE(tile->isOpenRoom());
    const QImage drawn = tile->grab().toImage();
    // The point lies near the top edge, clear of the texts, so it shows the bare highlight fill.
    // rgba() puts alpha first, hence the leading FF.
    EXPECT_EQ(drawn.pixelColor(200, 5).rgba(), 0xFFE2F5E2u);
    open = QStringLiteral("!other--s");
    settleBindings();
    EXPECT_FALSE(tile->isOpenRoom());
}

// The open room's tile has a fill of its own in each theme: its title and its last line read on it
// at their ratio ("Всегда темная" once drew the light green under white texts).
TEST_F(RoomTiles, TheOpenTileReadsInBothThemes) {
    const auto room = makeRoom(Kind::group, QStringLiteral("Комната"), QStringLiteral("!open:s"));
    // Open from the start, so each new tile is already highlighted when tileFor returns.
    QProperty<std::optional<QString>> open(QStringLiteral("!open--s"));
    RoomTileLinks links;
    links.openRoomId = QBindable<std::optional<QString>>(&open);
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        kit.setBrightness(brightness);
        RoomListTile* tile = tileFor(room, {}, links);
        ASSERT_TRUE(tile->isOpenRoom());
        // Shown, so that the check finds what of each text shows.
        tile->show();
        settleBindings();
        ASSERT_TRUE(shown(tile->lineView()));
        const QImage drawn = tile->grab().toImage();
        // The theme colour is forced to full alpha before comparing, since the pixel taken from
        // the drawn tile is opaque and would otherwise differ by its alpha alone.
        EXPECT_NE(drawn.pixelColor(200, 5), QColor(kit.theme().colors().background | 0xFF000000u))
            << "the open tile is marked, brightness " << int(brightness);
        // Failing texts are gathered first, so that one run names all of them with their details
        // and not just the first.
        QStringList low;
        for (const LowContrast& found : lowContrastTexts(*tile, drawn, kit.theme()))
            low << found.text + ": " + found.detail;
        EXPECT_TRUE(low.isEmpty()) << "brightness " << int(brightness) << ": " << low.join("; ").toStdString();
    }
}

TEST_F(RoomTiles, QuickActionsInTheirOrder) {
    // Reduces the actions to their titles, so that one comparison checks which actions there are
    // and their order.
    const auto titles = [](const QList<ZanthQuickActionData>& actions) {
        QStringList list;
        for (const ZanthQuickActionData& action : actions)
            list << action.title;
        return list;
    };
    const auto group = makeRoom(Kind::group);
    // Unread messages turn the first action into marking as read. The channel below has none and
    // gets "Пометить как новое" in the same place.
    group->setNotificationCount(2);
    EXPECT_EQ(titles(generateQuickActions(group, {})),
              (QStringList{"Пометить как прочитанное", "Закрепить комнату", "Выключить уведомления",
                           "Покинуть группу"}));
    const QList<ZanthQuickActionData> actions = generateQuickActions(group, {});
    EXPECT_TRUE(actions.last().isDestructive);

    const auto channel = makeRoom(Kind::channel, QStringLiteral("Новости"), QStringLiteral("!c:s"));
    EXPECT_EQ(
        titles(generateQuickActions(channel, {})),
        (QStringList{"Пометить как новое", "Закрепить комнату", "Выключить уведомления", "Покинуть канал"}));
    const auto chat = makeRoom(Kind::chat, std::nullopt, QStringLiteral("!chat:s"));
    EXPECT_EQ(titles(generateQuickActions(chat, {})).last(), "Покинуть чат");

    const auto saved = makeRoom(Kind::group, QStringLiteral("Избранное"), root.favoriteRoomId());
    // Of the usual four actions the favourites room keeps pinning alone: there is nothing to mark,
    // mute or leave.
    EXPECT_EQ(titles(generateQuickActions(saved, {})), QStringList{"Закрепить комнату"});

    // Leaving goes to the dialog the page gives, with the row's room.
    RoomPtr asked;
    RoomTileLinks links;
    links.leave = [&asked](const RoomPtr& room) { asked = room; };
    // Leaving is expected to be the last action, so last() picks it here. The tap is called
    // directly, and the handler must receive the very room the actions were made for.
    generateQuickActions(group, links).last().onTap();
    EXPECT_EQ(asked, group);
}

// Rooms as a server may hand them over: no name and no events, ten thousand unread, a last
// message of a megabyte. Each still makes an ordinary row.
TEST_F(RoomTiles, OddRoomsStillMakeOrdinaryRows) {
    // Built by hand and not by makeRoom, because that would add members and a join rule. This room
    // has neither a name, members nor events.
    auto bare = std::make_shared<Room>(
        Room::Init{QStringLiteral("!bare:s"), std::nullopt, 0, Membership::join, std::nullopt});
    root.add(bare);
    RoomListTile* tile = tileFor(bare);
    EXPECT_EQ(tile->lineView()->text(), "Чат создан");
    EXPECT_FALSE(shown(tile->dateView()));
    EXPECT_FALSE(shown(tile->counter()));
    EXPECT_EQ(tile->height(), RoomListTile::kHeight);

    const auto busy = makeRoom(Kind::group, QStringLiteral("Шумная"), QStringLiteral("!busy:s"));
    busy->setNotificationCount(10'000);
    tile = tileFor(busy);
    ASSERT_TRUE(shown(tile->counter()));
    EXPECT_EQ(tile->counter()->text(), "10K");
    EXPECT_LE(tile->counter()->width(), 48) << "the badge stays small";

    const auto huge = makeRoom(Kind::group, QStringLiteral("Длинная"), QStringLiteral("!huge:s"));
    QString megabyte;
    megabyte.reserve(1 << 20);
    // The size counts UTF-16 units, not bytes. The phrase has 18 of them, so the loop stops after
    // 58255 rounds at 1048590, the first multiple of 18 not below 1048576.
    while (megabyte.size() < (1 << 20))
        megabyte += QStringLiteral("длинное сообщение ");
    huge->addOrUpdateEventAtInitial(message(huge->id(), "@partner:s", megabyte, local(2024, 5, 15, 9, 5)));
    tile = tileFor(huge);
    // Drawing the tile makes the row lay out and paint the huge message, which reading its texts
    // alone would not.
    const QImage image = tile->grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(tile->height(), RoomListTile::kHeight);
    ASSERT_TRUE(shown(tile->summary()));
    EXPECT_TRUE(tile->summary()->textView()->text().startsWith(QStringLiteral("длинное сообщение")));
    // The text handed to the layout must be a short beginning of the message. Without the cut,
    // each such row would cost a layout of the full megabyte.
    EXPECT_LE(tile->summary()->textView()->text().size(), 500) << "the row lays out the whole message";
}

// Employees of the Corvane family carry its label on their picture: in a direct chat's row and
// on a member's avatar, not on a group whatever its members.
TEST_F(RoomTiles, TheCorvaneLabelMarksADirectChatWithACorvanePartner) {
    const QString corvane = LoginDomainExt::value(LoginDomain::corvane);
    ASSERT_FALSE(corvane.isEmpty());
    // The user id of the login "elena" + the Corvane domain.
    const QString elena = QStringLiteral("@elena_") + corvane.mid(1) + QStringLiteral(":s");
    ASSERT_TRUE(isCorvaneUpn(fetchUserUpn(elena)));

    const auto withElena = makeRoom(Kind::chat, std::nullopt, QStringLiteral("!elena:s"), elena);
    RoomListTile* tile = tileFor(withElena);
    ASSERT_TRUE(tile->avatar());
    EXPECT_TRUE(tile->avatar()->showsCorvaneBadge());
    // The picture and the settings are copied out now, because the tileFor call for the next room
    // deletes this tile and its avatar.
    const QImage labelled = tile->avatar()->grab().toImage();
    MessengerAvatar::Settings plain = tile->avatar()->settings();
    plain.corvaneBadge = false;

    const auto withOlga = makeRoom(Kind::chat, std::nullopt, QStringLiteral("!olga:s"));
    EXPECT_FALSE(tileFor(withOlga)->avatar()->showsCorvaneBadge());
    // Elena is a member here too, but the room is no direct chat, so her label must not appear on
    // the group's picture.
    const auto group = makeRoom(Kind::group, QStringLiteral("Команда"), QStringLiteral("!team:s"), elena);
    EXPECT_FALSE(tileFor(group)->avatar()->showsCorvaneBadge());

    const User member = withElena->getParticipantById(elena);
    EXPECT_TRUE(MessengerAvatar::forUser(member, 40).corvaneBadge);
    EXPECT_FALSE(MessengerAvatar::forUser(member, 40, {}, false, true, false).corvaneBadge);

    // The label lies along the foot of the picture and leaves the rest as it was.
    MessengerAvatar bare(kit, plain);
    const QImage unlabelled = bare.grab().toImage();
    ASSERT_EQ(labelled.size(), unlabelled.size());
    // The first pixel row of the label's band. The badge height is in logical units and the image
    // in device pixels, so it is scaled: a badge height of 10 at ratio 2 in an image 100 pixels
    // high gives 80.
    const int foot = labelled.height() - int(MessengerAvatar::kBadgeHeight * labelled.devicePixelRatio());
    int changedAbove = 0, changedBelow = 0;
    for (int y = 0; y < labelled.height(); ++y)
        for (int x = 0; x < labelled.width(); ++x)
            if (labelled.pixel(x, y) != unlabelled.pixel(x, y))
                ++(y < foot ? changedAbove : changedBelow);
    // Not one pixel above the band may differ. Below it more than 50 must, so that a label drawn
    // as a mere trace fails too.
    EXPECT_EQ(changedAbove, 0);
    EXPECT_GT(changedBelow, 50);
}

TEST_F(RoomTiles, TheListFollowsTheStoreListAsMoves) {
    // Declared before the list, so it outlives the list that follows it.
    QProperty<QList<RoomPtr>> rooms;
    QList<RoomPtr> all;
    for (int i = 0; i < 30; ++i)
        all << makeRoom(Kind::group, QStringLiteral("Комната %1").arg(i), QStringLiteral("!r%1:s").arg(i));
    rooms = all;
    RoomList::Settings settings;
    settings.row.withActions = false;
    RoomList list(kit, settings);
    list.resize(360, 600);
    list.follow(QBindable<QList<RoomPtr>>(&rooms));
    list.show();
    settleBindings();
    EXPECT_EQ(list.model().rowCount(), 30);
    // With 30 rooms and a list 600 high, fewer than 15 widgets show that rows are built by view
    // and not by room.
    EXPECT_LT(list.list()->createdWidgetCount(), 15) << "rows only for what is in view";
    RoomListRow* first = list.rowOf(QStringLiteral("!r0:s"));
    ASSERT_TRUE(first);

    int resets = 0;
    int moves = 0;
    // Connected after the list was first filled, so the counters see the reorder alone.
    QObject::connect(&list.model(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QObject::connect(&list.model(), &QAbstractItemModel::rowsMoved, [&moves] { ++moves; });
    QList<RoomPtr> reordered = all;
    // Room 12 goes to the front and rooms 0 to 11 each slide down by one. The list must report
    // this as a single move; a reset would throw away the state of the rows.
    reordered.move(12, 0);
    rooms = reordered;
    settleBindings();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(moves, 1);
    RoomListRow* top = list.rowOf(QStringLiteral("!r12:s"));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->tile()->titleView()->text(), "Комната 12");
    // The model's order is not enough: the row widget of room 12 must also lie where row 0 is.
    EXPECT_EQ(list.list()->rowAt(top->geometry().center().y()), 0);
}

} // namespace

// A row with quick actions and panes: a sideways drag slow enough to outlast the long press moves
// the row and opens no menu, and the uncovered button acts; a long press that opened the menu
// moves no row.
TEST_F(RoomTiles, ASlowDragIsADragAndTheUncoveredButtonActs) {
    // Time for the press is moved by hand, so its length does not depend on how fast the test
    // runs. The waits on animations below still use real time.
    testing_support::ManualTimers timers(QDateTime::currentDateTimeUtc());
    const auto group = makeRoom(Kind::group, QStringLiteral("Группа"), QStringLiteral("!g:s"));
    QList<RoomPtr> left;
    QWidget window;
    window.resize(360, 400);
    new ZanthOverlayHost(kit, &window);
    RoomListRow::Settings settings;
    settings.withActions = true;
    settings.onLeave = [&left](const RoomPtr& room) { left << room; };
    // The window is its parent and deletes it, so it is not put into the fixture's owned pointer.
    auto* row = new RoomListRow(kit, settings, &window);
    row->setGeometry(0, 100, 360, RoomListTile::kHeight);
    row->setRoom(group);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settleBindings();
    ASSERT_TRUE(row->panes() && row->wrap());
    // Mouse events go to the native window and not to one widget, so Qt delivers them as it would
    // a user's and both the panes and the long press get their say. This needs the window to be
    // exposed first.
    QWindow* win = window.windowHandle();
    const int y = 100 + RoomListTile::kHeight / 2;

    QTest::mousePress(win, Qt::LeftButton, {}, QPoint(300, y));
    // Fifty moves of 2 pixels with 40 ms after each: 100 pixels and 2000 ms in all. The steps are
    // kept small so that the drag starts slowly while the press is being timed.
    for (int x = 298; x >= 200; x -= 2) {
        QTest::mouseMove(win, QPoint(x, y));
        timers.advance(std::chrono::milliseconds(40));
    }
    EXPECT_EQ(row->wrap()->overlay(), nullptr) << "two seconds of dragging are no long press";
    EXPECT_FALSE(row->wrap()->isHoldingPress());
    QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(200, y));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row->panes()->isAnimating(); }, 5000));
    ASSERT_EQ(row->panes()->openSide(), SwipePanes::Side::end);
    EXPECT_EQ(row->wrap()->overlay(), nullptr);
    // The pane's rectangle is in the coordinates of the panes, so its centre is mapped to the
    // window before the click.
    const QRect button = row->panes()->paneRect(SwipePanes::Side::end);
    QTest::mouseClick(win, Qt::LeftButton, {}, row->panes()->mapTo(&window, button.center()));
    EXPECT_EQ(left, QList<RoomPtr>{group});
    // Acting on the button also closes the row, and the side can be trusted only once that
    // animation has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row->panes()->isAnimating(); }, 5000));
    EXPECT_EQ(row->panes()->openSide(), SwipePanes::Side::none);

    // Held still past the long press: the menu opens, and moving on leaves the row in place.
    QTest::mousePress(win, Qt::LeftButton, {}, QPoint(300, y));
    // Just 10 ms past the press time and without any move before it, which is what sets this press
    // apart from the drag above.
    timers.advance(std::chrono::milliseconds(ZanthQuickActionsWrapStateLocal::kPressMs + 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->wrap()->overlay() != nullptr; }, 5000));
    for (int x = 290; x >= 200; x -= 10)
        QTest::mouseMove(win, QPoint(x, y));
    // The ten moves cover far more than a drag needs, yet the offset stays 0 because the open menu
    // has taken the press.
    EXPECT_EQ(row->panes()->offset(), 0);
    QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(200, y));
}

// What a screen reader finds: the list with an item per room in view, read by its room, its last
// message and its unread count; an item asked for after it scrolled away reads nothing stale and
// breaks nothing.
TEST_F(RoomTiles, AScreenReaderReadsTheRoomsInViewAsListItems) {
    installKitAccessibility();
    QProperty<QList<RoomPtr>> rooms;
    QList<RoomPtr> all;
    const QDateTime at = QDateTime::currentDateTime();
    for (int i = 0; i < 40; ++i) {
        RoomPtr room =
            makeRoom(Kind::group, QStringLiteral("Комната %1").arg(i), QStringLiteral("!r%1:s").arg(i));
        // Each room's message is a second older than that of the room before, so the rooms are
        // also in order of their last message, newest first.
        room->addOrUpdateEventAtInitial(message(room->id(), QStringLiteral("@partner:s"),
                                                QStringLiteral("Привет %1").arg(i), at.addSecs(-i),
                                                QStringLiteral("$m%1").arg(i)));
        // Only room 1 has unread messages; it is the item whose name is read below.
        room->setNotificationCount(i == 1 ? 4 : 0);
        all << room;
    }
    rooms = all;
    RoomList::Settings settings;
    RoomList list(kit, settings);
    list.resize(360, 400);
    list.follow(QBindable<QList<RoomPtr>>(&rooms));
    list.show();
    settleBindings();

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list.list());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::List);
    // Rounded up, so that a row cut by the lower edge counts as in view. With rows 72 high, 471 /
    // 72 gives 6, where 400 / 72 would give 5.
    const int inView = (400 + RoomListTile::kHeight - 1) / RoomListTile::kHeight;
    ASSERT_EQ(face->childCount(), inView) << "the rows in view, not the margin built around them";
    QAccessibleInterface* second = face->child(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->role(), QAccessible::ListItem);
    EXPECT_EQ(second->parent(), face);
    EXPECT_EQ(face->indexOfChild(second), 1);
    const QString name = second->text(QAccessible::Name);
    // The comma matters: without it "Комната 10" would match as well.
    EXPECT_TRUE(name.startsWith(QStringLiteral("Комната 1, "))) << name.toStdString();
    EXPECT_TRUE(name.contains(QStringLiteral("Привет 1"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral("4 непрочитанных"))) << name.toStdString();
    // Only what takes the focus is the list: none of a row's parts is a stop of its own.
    for (QWidget* part : list.rowOf(QStringLiteral("!r1:s"))->findChildren<QWidget*>())
        EXPECT_FALSE(part->focusPolicy() & Qt::TabFocus) << part->metaObject()->className();

    // Scrolled away: its widget went to another room or to the pool; the item it was reads that
    // now, or is no child of the list.
    list.list()->verticalScrollBar()->setValue(20 * RoomListTile::kHeight);
    settleBindings();
    // The item is kept over the scroll on purpose, as a screen reader may do. An index of -1 is a
    // valid outcome; if it is still a child, it must read the room its widget shows now.
    const int index = face->indexOfChild(second);
    const QString now = second->text(QAccessible::Name);
    if (index >= 0) {
        EXPECT_FALSE(now.startsWith(QStringLiteral("Комната 1,")));
    }
    EXPECT_TRUE(face->child(0)->text(QAccessible::Name).startsWith(QStringLiteral("Комната 20,")));
    // The valid indexes end at childCount() - 1, and asking for one past them gives null.
    EXPECT_EQ(face->child(face->childCount()), nullptr);
}

TEST_F(RoomTiles, SwipePanesByWhatTheRoomAllowsAndAReusedRowTakesItsNewRoomsPanes) {
    const auto group = makeRoom(Kind::group, QStringLiteral("Группа"), QStringLiteral("!g:s"));
    const auto chat = makeRoom(Kind::chat, std::nullopt, QStringLiteral("!chat:s"));
    // The user may invite in the group: its admin.
    boost::json::object levels;
    // Level 100 for the user in the room's power levels is what grants the invite. The assertion
    // below makes sure of it, as otherwise a missing invite pane would say nothing about the row.
    levels["users"] = boost::json::object{{root.me.value().toStdString(), 100}};
    group->parseStateEvents(
        {messenger_testing::stateEvent(group->id(), QStringLiteral("m.room.power_levels"), levels)});
    ASSERT_TRUE(group->canInvite());
    QList<RoomPtr> invited;
    QList<RoomPtr> left;
    RoomListRow::Settings settings;
    settings.withActions = false;
    settings.onInvite = [&invited](const RoomPtr& room) { invited << room; };
    settings.onLeave = [&left](const RoomPtr& room) { left << room; };
    auto* row = new RoomListRow(kit, settings);
    owned.reset(row);
    row->resize(360, RoomListTile::kHeight);
    row->setRoom(group);
    settleBindings();
    ASSERT_TRUE(row->panes());
    EXPECT_TRUE(row->panes()->settings().start.has_value());
    EXPECT_TRUE(row->panes()->settings().end.has_value());
    // The handlers are called directly, without a swipe, to check which room each side passes on:
    // start invites and end leaves.
    row->panes()->settings().start->onPress();
    row->panes()->settings().end->onPress();
    EXPECT_EQ(invited, QList<RoomPtr>{group});
    EXPECT_EQ(left, QList<RoomPtr>{group});

    // The same widget shows the direct chat: no invite pane, and the leave pane names the chat.
    row->panes()->open(SwipePanes::Side::start, false);
    row->setRoom(chat);
    settleBindings();
    EXPECT_EQ(row->panes()->openSide(), SwipePanes::Side::none) << "a reused row starts closed";
    EXPECT_FALSE(row->panes()->settings().start.has_value());
    ASSERT_TRUE(row->panes()->settings().end.has_value());
    // The press must now hand over the chat. A handler still tied to the first room would add the
    // group a second time.
    row->panes()->settings().end->onPress();
    EXPECT_EQ(left.last(), chat);

    // Without handlers a row has no panes at all.
    RoomListRow::Settings plain;
    plain.withActions = false;
    RoomListRow still(kit, plain);
    still.setRoom(group);
    EXPECT_EQ(still.panes(), nullptr);
}
