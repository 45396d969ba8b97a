// The global search's view over a search store without a server: what "Все" builds over many
// found rooms.

#include "app/zanth_messenger/models/messenger_fakes.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/pages/main_page/global_search_view.h"
#include "zanth_messenger/stores/messenger_global_search_state.h"
#include "zanth_messenger/ui/room_list/room_list_tile.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::messenger;

namespace {

// Handling one event may post another, for instance a layout request after rows change, so a few
// passes are made before the view is read.
void settleSearchView() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The number goes into the id, the title, the event and the time alike, so a tile's title tells
// which room it stands for. The capital letter in the title differs from the lower-case search
// term, which makes the match depend on ignoring case.
RoomPtr foundProjectRoom(int i) {
    const QString id = QStringLiteral("!r%1:zanth.test").arg(i);
    auto room = std::make_shared<Room>(
        Room::Init{id, std::nullopt, 0, Membership::join, QStringLiteral("Проект %1").arg(i)});
    EventInit init;
    init.type = QStringLiteral("m.room.message");
    init.content = messenger_testing::obj(R"({"msgtype":"m.text","body":"привет"})");
    init.eventId = QStringLiteral("$e%1").arg(i);
    init.senderId = QStringLiteral("@u:zanth.test");
    init.roomId = id;
    // The newest first: room 0 on top, the last room at the end.
    init.originServerTsMs = 1700000000000LL - i * 60000LL;
    room->addOrUpdateEventAtInitial(Event(std::move(init)));
    return room;
}

} // namespace

TEST(GlobalSearchView, AllOfTwoThousandFoundRoomsBuildsTheRowsInViewAndTheLastOneOpens) {
    messenger_testing::FakeRoot root;
    QList<RoomPtr> all;
    for (int i = 0; i < 2000; ++i) {
        all << foundProjectRoom(i);
        root.add(all.last());
    }
    // The order of these locals matters: the store is bound to this property and the view to the
    // store's, and locals are destroyed in reverse, so the view goes first and the properties
    // outlive those who read them.
    QProperty<QList<RoomPtr>> rooms(all);
    MessengerGlobalSearchState::Collaborators collaborators;
    collaborators.rooms = QBindable<QList<RoomPtr>>(&rooms);
    MessengerGlobalSearchState search(std::move(collaborators));
    // Runs an event loop until the search is finished, so the view is built over a complete
    // result.
    QCoro::waitFor(search.searchByTerm(QStringLiteral("проект")));
    QProperty<MessengerGlobalSearchState*> current(&search);
    KitContext kit;
    QStringList opened;
    GlobalSearchView::Links links;
    links.openRoom = [&](const QString& id) { opened << id; };
    GlobalSearchView view(kit, QBindable<MessengerGlobalSearchState*>(&current), links);
    view.resize(360, 700);
    view.show();
    settleSearchView();

    // A tile scrolled out of the viewport still answers true to isVisible, so the visible region
    // decides: it is empty when the parents clip the whole tile.
    const auto shownTiles = [&] {
        QList<RoomListTile*> shown;
        for (RoomListTile* tile : view.widget()->findChildren<RoomListTile*>()) {
            if (tile->isVisible() && tile->visibleRegion().boundingRect().height() > 0)
                shown << tile;
        }
        return shown;
    };
    // A tile without a title gives an empty string, which fails the comparisons below instead of
    // crashing.
    const auto titleOf = [](RoomListTile* tile) {
        auto* title = tile->findChild<TextView*>(QStringLiteral("@idRowTitle"));
        return title ? title->text() : QString();
    };
    auto* toggle = view.widget()->findChild<TextView*>(QStringLiteral("searchSectionToggle"));
    ASSERT_TRUE(toggle);
    ASSERT_EQ(toggle->text(), "Все");
    QTest::mouseClick(toggle, Qt::LeftButton);
    settleSearchView();
    ASSERT_EQ(view.sectionTitles().value(0), "Чаты, группы, каналы (2000)");
    // A screenful and a margin, however many rooms were found.
    const int built = int(view.widget()->findChildren<RoomListTile*>().size());
    // The lower bound makes sure the 700 high view is filled, and the upper one that the number of
    // tiles follows the height and not the 2000 results.
    EXPECT_GE(built, 8);
    EXPECT_LE(built, 20);
    ASSERT_FALSE(shownTiles().isEmpty());
    EXPECT_EQ(titleOf(shownTiles().first()), "Проект 0");

    // The whole list scrolls, and its end shows the last room, with no more tiles made.
    QScrollBar* bar = view.verticalScrollBar();
    // The maximum is the content's height less the visible part, so it gets this large only if the
    // unbuilt rows are counted too.
    EXPECT_GT(bar->maximum(), 1999 * RoomListTile::kHeight);
    bar->setValue(bar->maximum());
    settleSearchView();
    const QList<RoomListTile*> atEnd = shownTiles();
    ASSERT_FALSE(atEnd.isEmpty());
    QStringList titles;
    for (RoomListTile* tile : atEnd)
        titles << titleOf(tile);
    EXPECT_TRUE(titles.contains("Проект 1999")) << titles.join(", ").toStdString();
    EXPECT_FALSE(titles.contains("Проект 0"));
    // The same number as before the jump: the tiles are given other rooms instead of new ones
    // being added.
    EXPECT_EQ(int(view.widget()->findChildren<RoomListTile*>().size()), built);

    // Picked by title, because after reuse a tile's place among the children need not match its
    // place on the screen.
    RoomListTile* last = nullptr;
    for (RoomListTile* tile : atEnd) {
        if (titleOf(tile) == "Проект 1999")
            last = tile;
    }
    ASSERT_TRUE(last);
    QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(last->width() / 2, last->height() / 2));
    // The id must be the last room's although the tile may have shown another room before, so a
    // reused tile has to open what it shows now.
    EXPECT_EQ(opened, QStringList{"!r1999:zanth.test"});
}
