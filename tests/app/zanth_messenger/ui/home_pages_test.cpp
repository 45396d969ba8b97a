// The archive and invitations pages over their stores, without a server.

#include "app/zanth_messenger/models/messenger_fakes.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_messenger/pages/folders/available_folders_page.h"
#include "zanth_messenger/pages/folders/create_or_edit_folder_state_local.h"
#include "zanth_messenger/pages/public_channels/public_channel_list_tile.h"
#include "zanth_messenger/pages/public_channels/public_channels_page.h"
#include "zanth_messenger/pages/white_list/white_list_page.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_global_search_state.h"
#include "zanth_messenger/stores/messenger_white_list_state.h"
#include "zanth_messenger/stores/public_channels_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/pages/archive/archive_page.h"
#include "zanth_messenger/pages/invitations/room_invitations_page.h"
#include "zanth_messenger/stores/messenger_archived_state.h"
#include "zanth_messenger/ui/room_list/room_list.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::messenger;

namespace {

// Builds each page over a store that the test fills by hand, lets the event loop deliver the
// change, and then reads the page's accessors to see which body, rows or texts it chose. A page's
// state comes from store calls such as setLoading and handlePublicRoomsChunk, or from a load that
// fails. The contexts hold plain pointers to the kit and the store, and the callbacks write into
// locals, so all of these are declared before the page and outlive it. runPendingEvents stands
// between a change and the checks on it, and makes three passes because handling one event may
// post another.
void runPendingEvents() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Takes one page through three states of its store: idle and empty, loading, failed. Keeping the
// same page object means the swap from one body to the next is tested too, not only the first
// choice.
TEST(ArchivePage, AFailedLoadShowsTheStoresTextWithARetryAndLoadingShowsTheSkeleton) {
    messenger_testing::FakeRoot root;
    KitContext kit;
    MessengerArchivedState archive;
    ArchivePageContext context;
    context.kit = &kit;
    context.archive = &archive;
    ArchivePage page(context);
    page.resize(360, 700);
    runPendingEvents();
    // Compared by identity: with no load running and no error, the room list itself is the body
    // even without rooms.
    EXPECT_EQ(page.currentBody(), page.rooms()) << "an empty archive is an empty list";

    archive.setLoading(true);
    runPendingEvents();
    EXPECT_TRUE(qobject_cast<RoomListSkeleton*>(page.currentBody()));

    // The checks run after both changes, with the error set and loading off. In that state the
    // page must have left the skeleton for the retry view.
    archive.setError(QStringLiteral("Сервер недоступен"));
    archive.setLoading(false);
    runPendingEvents();
    ASSERT_TRUE(page.retryView());
    // The retry view may sit at any depth inside the body, so ancestry is tested and not identity.
    EXPECT_TRUE(page.currentBody()->isAncestorOf(page.retryView()));
    ASSERT_TRUE(page.retryView()->errorView());
    EXPECT_EQ(page.retryView()->errorView()->text(), "Сервер недоступен");
    EXPECT_TRUE(page.retryView()->retryButton()) << "the retry runs the store's refresh";
}

// invitationText is a static function of the room, so no page is built. The kind is read from the
// join rules: a public room is a channel, an invite-only one a group. A topic takes the place of
// the sentence made from the kind.
TEST(RoomInvitationsPage, TextByKindAndTopic) {
    messenger_testing::FakeRoot root;
    auto channel = std::make_shared<Room>(Room::Init{QStringLiteral("!c:s"), std::nullopt, 0, Membership::invite,
                                                     QStringLiteral("Новости")});
    channel->setJoinRules(JoinRules::public_);
    root.add(channel);
    EXPECT_EQ(RoomInvitationsPage::invitationText(*channel), "Вы приглашены в канал");
    // The same room gains a topic, so the change of text can come from nothing else.
    channel->setTopic(QStringLiteral("Всё о компании"));
    EXPECT_EQ(RoomInvitationsPage::invitationText(*channel), "Всё о компании");
    auto group = std::make_shared<Room>(Room::Init{QStringLiteral("!g:s"), std::nullopt, 0, Membership::invite,
                                                   QStringLiteral("Группа")});
    group->setJoinRules(JoinRules::invite);
    root.add(group);
    EXPECT_EQ(RoomInvitationsPage::invitationText(*group), "Вы приглашены в группу");
}

// The taken-name rule of the folder editor: exact comparison, "Все чаты" taken only while the
// user has folders, the edited folder's own name free.
TEST(CreateOrEditFolderLocalState, TakenNames) {
    const QStringList none;
    const QStringList some{QStringLiteral("Все чаты"), QStringLiteral("Работа")};
    // The field initial is the folder's name before editing, empty when creating. The field names
    // points at one of the two lists above, which must outlive the table.
    struct Case {
        CreateFolderMode mode;
        const char* name;
        const char* initial;
        const QStringList* names;
        bool valid;
    };
    // "работа" and the names with a blank at either end pass beside a taken "Работа", because
    // nothing is folded or trimmed. An empty name fails even with no folders. In edit mode
    // "Работа" passes over the initial "Работа" although the list holds it, and fails over the
    // initial "Личные".
    const Case cases[] = {
        {CreateFolderMode::create, "Работа", "", &some, false},
        {CreateFolderMode::create, "работа", "", &some, true},
        {CreateFolderMode::create, " Работа", "", &some, true},
        {CreateFolderMode::create, "Работа ", "", &some, true},
        {CreateFolderMode::create, "Все чаты", "", &some, false},
        {CreateFolderMode::create, "Все чаты", "", &none, true},
        {CreateFolderMode::create, "", "", &none, false},
        {CreateFolderMode::create, "Личные", "", &some, true},
        {CreateFolderMode::edit, "Работа", "Работа", &some, true},
        {CreateFolderMode::edit, "Работа", "Личные", &some, false},
        {CreateFolderMode::edit, "Все чаты", "Работа", &some, false},
        {CreateFolderMode::edit, "Новое", "Работа", &some, true},
    };
    for (const Case& c : cases) {
        // The check compares two bools, so without this trace a failure would not tell which row
        // of the table it came from.
        SCOPED_TRACE(std::string(c.mode == CreateFolderMode::create ? "create " : "edit ") + c.name + " / " +
                     c.initial);
        EXPECT_EQ(CreateOrEditFolderLocalState::isFolderNameValid(c.mode, QString::fromUtf8(c.name),
                                                                  QString::fromUtf8(c.initial), *c.names),
                  c.valid);
    }
}

TEST(AvailableFoldersPage, WithoutFoldersOnlyTheAddRowAndTheFourRecommendedOnes) {
    KitContext kit;
    MessengerFoldersState folders({});
    // Keeps the editor calls in order. A recommended folder passes its name, the plain add row
    // passes none.
    QList<std::pair<std::optional<QString>, CreateFolderMode>> opened;
    AvailableFoldersPageContext context;
    context.kit = &kit;
    context.folders = &folders;
    context.openEditor = [&opened](std::optional<QString> name, CreateFolderMode mode) { opened.append({name, mode}); };
    AvailableFoldersPage page(context);
    page.resize(360, 720);
    page.show();
    runPendingEvents();
    EXPECT_EQ(page.myFoldersTitle(), nullptr);
    EXPECT_TRUE(page.folderRows().isEmpty());
    ASSERT_TRUE(page.recommendedTitle());
    const QString heading = page.recommendedTitle()->findChild<TextView*>()->text();
    // The heading is put together around a Latin E because in a single literal it could not be
    // told from the Cyrillic letter. The first part has 14 letters, which places the E at index
    // 14.
    EXPECT_EQ(heading, QString::fromUtf8("РЕКОМЕНДОВАННЫ") + QLatin1Char('E') + QString::fromUtf8(" ПАПКИ"));
    EXPECT_EQ(heading.at(14), QLatin1Char('E')) << "the fifteenth letter is the Latin one";
    QStringList names;
    // The cast is unchecked, so it relies on every recommended row being a ZanthListTile.
    for (QWidget* row : page.recommendedRows())
        names << static_cast<ZanthListTile*>(row)->valueView()->text();
    EXPECT_EQ(names, (QStringList{"Работа", "Личные", "Каналы", "Группы"}));

    // The create button is found by its object name inside the first row, the one titled "Работа",
    // so that name must reach the editor.
    testsupport::tap(page.recommendedRows().first()->findChild<QWidget*>(QStringLiteral("@idRowCreateBtn")));
    testsupport::tap(page.addFolderRow());
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].first, std::optional<QString>(QStringLiteral("Работа")));
    EXPECT_EQ(opened[0].second, CreateFolderMode::create);
    EXPECT_EQ(opened[1].first, std::nullopt);
    EXPECT_EQ(opened[1].second, CreateFolderMode::create);
}

namespace {

// Makes a directory entry from JSON fields. A null topic leaves the key out, while a blank one
// such as three spaces is written, so a test can tell a missing topic from an empty-looking one.
PublicRoomEntry directoryEntry(int i, std::int64_t members = 3, const char* topic = nullptr) {
    boost::json::object json;
    const QString id = QStringLiteral("!pub%1:s").arg(i);
    json["room_id"] = id.toStdString();
    json["name"] = QStringLiteral("Канал %1").arg(i).toStdString();
    json["num_joined_members"] = members;
    if (topic)
        json["topic"] = topic;
    return PublicRoomEntry{id, json};
}

} // namespace

// Twenty rows are taller than the 700 px page, so the row that asks for more starts below the
// visible part and requests nothing until the list is scrolled.
TEST(PublicChannelsPage, TwentyEntriesAndATokenShowTwentyOneRowsAndTheLastAsksForTheNextPage) {
    KitContext kit;
    // Without a server every page fails: the failure shows where the next page was asked for.
    PublicChannelsState channels({});
    QList<PublicRoomEntry> entries;
    for (int i = 0; i < 20; ++i)
        entries << directoryEntry(i);
    // Stands in for the first answer of the directory. If canLoadMore were false after it, there
    // would be no extra row and the rest of the test would check nothing.
    channels.handlePublicRoomsChunk(entries);
    ASSERT_TRUE(channels.canLoadMore());
    PublicChannelsPageContext context;
    context.kit = &kit;
    context.channels = &channels;
    QStringList opened;
    context.openRoom = [&opened](const QString& roomId, const QString& name) { opened << roomId + " " + name; };
    PublicChannelsPage page(context);
    page.resize(360, 700);
    page.show();
    runPendingEvents();
    EXPECT_EQ(page.entryRows().size(), 20);
    ASSERT_TRUE(page.moreRow()) << "the 21st row";
    EXPECT_FALSE(channels.hasNetworkError()) << "the end of the list is not in view yet";

    // Moving the bar to its maximum brings the last row into view, which starts the next load. The
    // failure need not arrive at once, so the event loop runs for up to 5 seconds until the retry
    // view exists.
    page.scrollArea()->verticalScrollBar()->setValue(page.scrollArea()->verticalScrollBar()->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.retryView() != nullptr; }, 5000));
    EXPECT_EQ(page.entryRows().size(), 20) << "a failed later page keeps the rows";
    EXPECT_EQ(page.retryView()->errorView()->text(), channels.error());

    // Rows count from 0, so index 2 is the entry made with i = 2. The tap also shows that the rows
    // still work after the failed page.
    testsupport::tap(page.entryRows().at(2));
    EXPECT_EQ(opened, QStringList{"!pub2:s Канал 2"});
}

TEST(PublicChannelsPage, AnEmptyDirectorySaysSoAndARowShowsItsLines) {
    KitContext kit;
    PublicChannelsState channels({});
    PublicChannelsPageContext context;
    context.kit = &kit;
    context.channels = &channels;
    PublicChannelsPage page(context);
    runPendingEvents();
    ASSERT_TRUE(page.emptyView());
    // Looked up again from the current body, so an empty view that was built but not put on the
    // page would fail here.
    EXPECT_EQ(page.currentBody()->findChild<ZanthEmptyResult*>(), page.emptyView());
    EXPECT_TRUE(page.emptyView()->descriptionView());
    EXPECT_EQ(page.emptyView()->descriptionView()->text(), "Нет доступных публичных каналов");

    // 1234 ends in 4 but not in 14, hence the form "участника".
    PublicChannelListTile many(kit, directoryEntry(1, 1234, "О компании"), {});
    ASSERT_TRUE(many.membersView());
    EXPECT_EQ(many.membersView()->text(), QStringLiteral("1 234 участника"));
    // Pins the group separator to the plain space U+0020. A no-break space would look the same in
    // a failure message.
    EXPECT_EQ(many.membersView()->text().at(1), QChar(0x20));
    ASSERT_TRUE(many.topicView());
    // Beside a member count and a topic the title keeps to one line. The tile below has neither,
    // and its title may take two.
    EXPECT_EQ(many.titleView()->box().maxLines(), 1);
    PublicChannelListTile nobody(kit, directoryEntry(2, 0, "   "), {});
    EXPECT_EQ(nobody.membersView(), nullptr) << "no member line for 0 members";
    EXPECT_EQ(nobody.topicView(), nullptr) << "a blank topic has no line";
    EXPECT_EQ(nobody.titleView()->box().maxLines(), 2);

    PublicChannelListTile::Settings joined;
    joined.joined = true;
    // Both tiles have 5 members, so only the joined flag can make their colours differ.
    PublicChannelListTile member(kit, directoryEntry(3, 5), joined);
    PublicChannelListTile stranger(kit, directoryEntry(4, 5), {});
    EXPECT_NE(member.membersView()->style().colour, stranger.membersView()->style().colour)
        << "a joined room's count is drawn apart from the others'";
    EXPECT_EQ(member.membersView()->style().colour, qcolor(kit.theme().colors().bodyText));
}

TEST(WhiteListPage, AnEmptyListSaysSoUnderTheAddRow) {
    KitContext kit;
    MessengerWhiteListState whiteList({});
    int adds = 0;
    WhiteListPageContext context;
    context.kit = &kit;
    context.whiteList = &whiteList;
    context.addContacts = [&adds] { ++adds; };
    WhiteListPage page(context);
    page.resize(360, 700);
    page.show();
    runPendingEvents();
    ASSERT_TRUE(page.emptyView());
    EXPECT_FALSE(testsupport::textsShowing(&page, QStringLiteral("Белый список пуст")).isEmpty());
    // Both heights must be in the same coordinates, so the empty view's origin is mapped into the
    // parent of the add row, where the row's own y is measured. mapTo needs that parent to be an
    // ancestor of the empty view.
    EXPECT_LT(page.addContactsRow()->y(), page.emptyView()->mapTo(page.addContactsRow()->parentWidget(), QPoint()).y());
    testsupport::tap(page.addContactsRow());
    EXPECT_EQ(adds, 1);
    // The tap ran only the recording callback, which starts no work in the store, so nothing may
    // cover the page.
    EXPECT_FALSE(page.veil()->isVisible());
}
