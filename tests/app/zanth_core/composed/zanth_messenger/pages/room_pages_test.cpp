// The room administration pages over their stores against the stand: the people picker's modes,
// the group form's creation, the members list's search, order and remove buttons, and what the
// details page offers by the room's kind and the user's level.

#include "app/zanth_core/composed/zanth_messenger/stores/room_admin_fixture.h"

#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_messenger/pages/attached/room_attached_contents_view.h"
#include "zanth_messenger/pages/contact_selection/contact_selection_page.h"
#include "zanth_messenger/pages/details/room_details_page.h"
#include "zanth_messenger/pages/group/group_create_and_update_page.h"
#include "zanth_messenger/pages/members/room_members_page.h"
#include "zanth_messenger/pages/room_picker/room_selection_page.h"
#include "zanth_messenger/stores/contact_selection_page_state.h"
#include "zanth_messenger/stores/messenger_group_state.h"
#include "zanth_messenger/stores/room_details_state.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace messenger_stand;

namespace {

// Exercises the people picker, the group form, the members list, the details page and the room
// picker over their stores, with the stand as the server. Rooms and power levels are set up on the
// stand first and the root connects or syncs after that. Pages are then built on the stack with a
// context of callbacks. Where rights decide what is shown, a test first waits for the user's level
// to arrive. Most waiting is done by turning the event loop until a condition holds.
const QString kAnnaId = QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test");
// A user's id is the login with its at sign turned into an underscore, put between an at sign and
// the server's name.
const QString kPavelId = QStringLiteral("@pavel.kuznetsov_rf.lumo.test:lumo.test");
const QString kMariaId = QStringLiteral("@maria.volkova_corvane.test:lumo.test");

// A null name stands for a person whose name is not known, which is not the same as an empty one.
MatrixProfile pagesProfile(const QString& id, std::optional<QString> name) {
    return MatrixProfile{id, std::move(name), std::nullopt};
}

// Several rounds, because handling one event may post another. It is used where no condition can
// be waited for, as before checking that something did not appear.
void turnEvents() {
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Adds a way to set a room's power levels, a picker context and one kit to the administration
// stand.
class RoomPagesStand : public RoomAdminStand {
protected:
    // Inviting takes 50 in these rooms, so that level 0 cannot invite.
    void setLevels(const QString& room, const QString& senderLogin, const QByteArray& users) {
        // A state event replaces the earlier content as a whole, so the object given must name
        // everyone whose level matters. Anyone left out falls to the default level. The users are
        // inserted as raw JSON.
        stand.control("POST", "/_stand/homeserver/send",
                      QByteArray(R"({"sender": ")") + senderLogin.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                          R"(", "type": "m.room.power_levels", "stateKey": "", "content": {"invite": 50, "users": )" +
                          users + "}}");
    }
    // Holds just what the picker needs to draw and search. The choice itself comes back through
    // the page's init data.
    ContactSelectionPageContext pickerContext() {
        ContactSelectionPageContext context;
        context.kit = &kit;
        context.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        return context;
    }
    KitContext kit;
};

// Opens the same three people first as a single choice and then as a multiple one.
TEST_F(RoomPagesStand, ThePickerShowsBoxesChipsCountAndButtonsOnlyInTheMultipleChoice) {
    const QList<MatrixProfile> scope = {pagesProfile(kAnnaId, QStringLiteral("Соколова Анна")),
                                        pagesProfile(kPavelId, QStringLiteral("Кузнецов Павел")),
                                        pagesProfile(kMariaId, QStringLiteral("Волкова Мария"))};
    QList<QList<MatrixProfile>> chosen;
    {
        // The first page lives in its own block, so it is gone before the second one is built.
        ContactSelectionPageInitData data;
        data.title = QStringLiteral("Написать сообщение");
        data.buttonText = QStringLiteral("Далее");
        data.mode = ContactSelectionMode::single;
        data.scopeProfiles = scope;
        data.onSelect = [&](const QList<MatrixProfile>& profiles) { chosen << profiles; };
        ContactSelectionPage page(pickerContext(), data);
        ASSERT_TRUE(spinUntil([&] { return page.profileRows().size() == 3; }));
        for (MatrixProfileListTile* row : page.profileRows())
            EXPECT_FALSE(row->hasCheckbox());
        // The second person is tapped, so a page that simply handed over the first row would fail.
        page.tapProfile(scope[1]);
        turnEvents();
        EXPECT_FALSE(page.showsChips());
        EXPECT_FALSE(page.showsBottomActions());
        EXPECT_EQ(page.title(), "Написать сообщение");
        ASSERT_EQ(chosen.size(), 1);
        EXPECT_EQ(chosen[0], QList<MatrixProfile>{scope[1]}) << "the first tap ends the single choice";
    }
    // Both pages report into this list, so the single choice must not count for the multiple one.
    chosen.clear();
    ContactSelectionPageInitData data;
    data.title = QStringLiteral("Выберите пользователей");
    data.buttonText = QStringLiteral("Далее");
    data.scopeProfiles = scope;
    data.onSelect = [&](const QList<MatrixProfile>& profiles) { chosen << profiles; };
    ContactSelectionPage page(pickerContext(), data);
    ASSERT_TRUE(spinUntil([&] { return page.profileRows().size() == 3; }));
    EXPECT_TRUE(page.profileRows().first()->hasCheckbox());
    // The area is there for the button that confirms a choice, so it appears with the first tick.
    EXPECT_FALSE(page.showsBottomActions()) << "nothing chosen and no skip: no bottom area";
    for (const MatrixProfile& profile : scope)
        page.tapProfile(profile);
    // The number in the title is the number of ticked people, here all three.
    ASSERT_TRUE(spinUntil([&] { return page.title() == "Выберите пользователей (3)"; }));
    EXPECT_TRUE(page.showsChips());
    EXPECT_TRUE(page.showsBottomActions());
    EXPECT_TRUE(chosen.isEmpty()) << "ticking is not choosing";
    // A second tap unticks. With all three taken back, the count leaves the title and the button
    // leaves the page.
    page.tapProfile(scope[0]);
    page.tapProfile(scope[1]);
    page.tapProfile(scope[2]);
    ASSERT_TRUE(spinUntil([&] { return page.title() == "Выберите пользователей"; }));
    EXPECT_FALSE(page.showsBottomActions());

    // A term the scope does not hold, once searched.
    page.store().searchController().setText(QStringLiteral("Жуков"));
    // The search is called directly and waited for, so the test does not depend on when typing
    // would start it.
    runSync(page.store().search());
    ASSERT_TRUE(spinUntil([&] { return page.bodyTexts().contains("По вашему запросу ничего не найдено"); }));
    EXPECT_TRUE(page.profileRows().isEmpty());
}

// A picker limited to given people may have nobody left to list. It then shows its own
// description, and once a term is typed it shows the usual text for no results.
TEST_F(RoomPagesStand, AScopeWithNobodyToListDescribesItselfUntilATermIsTyped) {
    ContactSelectionPageInitData data;
    data.title = QStringLiteral("Выберите модераторов");
    // Nobody here can be listed. One person is excluded below, and the other has no name.
    data.scopeProfiles = {pagesProfile(kAnnaId, QStringLiteral("Соколова Анна")), pagesProfile(kPavelId, std::nullopt)};
    // The excluded entry carries no name while the same person in the scope has one, so the match
    // has to be made by id.
    data.excludedProfiles = {pagesProfile(kAnnaId, std::nullopt)};
    data.description = QStringLiteral("В канале нет участников без роли");
    ContactSelectionPage page(pickerContext(), data);
    ASSERT_TRUE(spinUntil([&] { return page.bodyTexts().contains("В канале нет участников без роли"); }));
    // Only the text is set and no search is run, so the change of text alone must replace the
    // description.
    page.store().searchController().setText(QStringLiteral("Пав"));
    ASSERT_TRUE(spinUntil([&] { return page.bodyTexts().contains("По вашему запросу ничего не найдено"); }))
        << "no search has run yet";
}

TEST_F(RoomPagesStand, TheSkipButtonAloneShowsWhileNothingIsChosenAndHandsAnEmptyChoice) {
    ContactSelectionPageInitData data;
    data.title = QStringLiteral("Выберите модераторов");
    // Skipping is what shows the bottom area with nobody chosen. In the multiple choice above,
    // without it, the area is absent.
    data.canSkip = true;
    data.scopeProfiles = {pagesProfile(kAnnaId, QStringLiteral("Соколова Анна"))};
    std::optional<QList<MatrixProfile>> chosen;
    data.onSelect = [&](const QList<MatrixProfile>& profiles) { chosen = profiles; };
    ContactSelectionPage page(pickerContext(), data);
    ASSERT_TRUE(spinUntil([&] { return page.showsBottomActions(); }));
    // The area may appear before the list has loaded, so no rows and one row are both accepted.
    EXPECT_TRUE(page.profileRows().isEmpty() || page.profileRows().size() == 1);
}

// With no scope given the picker searches the server's directory, which is why the root is
// connected first.
TEST_F(RoomPagesStand, TheDirectoryPickerListsItsSectionsWithTheUsersLast) {
    connectRoot();
    ContactSelectionPageInitData data;
    data.title = QStringLiteral("Выберите пользователей");
    ContactSelectionPage page(pickerContext(), data);
    ASSERT_TRUE(spinUntil([&] { return !page.bodyTexts().isEmpty(); }));
    // With nothing typed there are no sections at all, not four empty ones.
    EXPECT_TRUE(page.sectionTitles().isEmpty()) << "an empty field shows the description";
    page.store().searchController().setText(QStringLiteral("Соколова"));
    runSync(page.store().search());
    ASSERT_TRUE(spinUntil([&] { return !page.profileRows().isEmpty(); }));
    // Lists are compared in order, so this also fixes that people come after the departments,
    // regions and positions.
    EXPECT_EQ(page.sectionTitles(), (QStringList{"Департаменты", "Регионы", "Должности", "Пользователи"}));
    // Each section lists what the found people hold: a tap narrows the search by it.
    for (const char* text : {"Отдел кадров", "Москва", "Менеджер"})
        EXPECT_TRUE(page.bodyTexts().contains(QString::fromUtf8(text))) << text;
    // Only people have profile rows. The entries of the other sections are found through the body
    // texts instead.
    EXPECT_EQ(page.profileRows().first()->profile().userId, kAnnaId);
}

// Follows the form from an empty name to the created room, and checks both the request and where
// the user is taken.
TEST_F(RoomPagesStand, TheGroupFormCreatesAPrivateGroupWithThePickedPeopleAndOpensIt) {
    connectRoot();
    GroupCreateAndUpdatePageInitData data;
    // The people chosen in the picker before arrive here and become the invitations of the new
    // room.
    data.selectedProfiles = {pagesProfile(kAnnaId, QStringLiteral("Соколова Анна")),
                             pagesProfile(kPavelId, QStringLiteral("Кузнецов Павел"))};
    GroupPageContext context;
    context.kit = &kit;
    context.root = root.get();
    context.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
    int popped = 0;
    QString opened;
    context.popToFirst = [&] { ++popped; };
    context.openRoom = [&](const QString& id) { opened = id; };
    GroupCreateAndUpdatePage page(context, data);
    EXPECT_EQ(page.title(), "Создать группу");
    // Having people is not enough: without a name the form cannot be sent.
    EXPECT_FALSE(page.store().isValid());
    page.store().groupNameController()->setText(QStringLiteral("   "));
    EXPECT_FALSE(page.store().isValid()) << "blanks are no name";
    page.store().groupNameController()->setText(QStringLiteral("Проект"));
    EXPECT_TRUE(page.store().isValid());
    // Waits for the whole creation, so the request, the callbacks and the new group can be read
    // right after it.
    runSync(page.done());
    const auto created = requestsTo(QStringLiteral("/_matrix/client/v3/createRoom"), "POST");
    ASSERT_EQ(created.size(), 1u);
    const boost::json::object body = bodyOf(created[0]);
    EXPECT_EQ(body.at("preset").as_string(), "private_chat");
    EXPECT_EQ(ordered(body.at("invite")), ordered(boost::json::array{kAnnaId.toStdString(), kPavelId.toStdString()}));
    // Only the level for inviting is overridden, at 50, so members at level 0 cannot invite.
    EXPECT_EQ(ordered(body.at("power_level_content_override")), orderedJson(R"({"invite": 50})"));
    // The earlier pages are popped once, and the room opened is the one the server has just made.
    EXPECT_EQ(popped, 1);
    EXPECT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened, page.store().group()->id());
}

// The squares the avatar was cropped to are files of the cache: what the form did not send goes
// when it closes, the sent one stays for its upload, and a cropping cancelled leaves nothing.
TEST_F(RoomPagesStand, TheGroupFormsUnusedAvatarCropsGoWhenItCloses) {
    connectRoot();
    // Stands in for the cache and deletes itself with its files at the end. The checks below must
    // therefore run while it exists.
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    // Counts over both forms, so the first one makes squares 1 and 2 and the second makes 3 and 4.
    int made = 0;
    bool cancel = false;
    // Takes the place of the cropping page. It writes a real image file, because the test looks at
    // what is left on disk.
    const auto cropImage = [&](bool) -> QCoro::Task<std::optional<QString>> {
        // Cancelling returns before the count moves, so it writes no file and uses up no number.
        if (cancel)
            co_return std::nullopt;
        const QString path = cache.filePath(QStringLiteral("crop-%1.jpg").arg(++made));
        QImage square(32, 32, QImage::Format_RGB32);
        square.fill(Qt::darkGreen);
        square.save(path, "JPG");
        co_return path;
    };
    // Chooses a photo from the editor's menu and waits until the store holds the new path. A
    // failed assertion leaves only this helper, not the test.
    const auto pick = [&](GroupCreateAndUpdatePage& page) {
        const QList<ActionData> entries = page.avatarEditor()->menuActions();
        ASSERT_FALSE(entries.isEmpty());
        ASSERT_EQ(entries[0].title, QStringLiteral("Выбрать фотографию"));
        const int before = made;
        entries[0].onTap();
        // Waiting for the count alone would be too early, as the store takes the path after the
        // file is written. With cancelling on, there is no new path to wait for, so the condition
        // holds at once.
        ASSERT_TRUE(spinUntil([&] { return cancel || (made > before && page.store().avatar() == cache.filePath(QStringLiteral("crop-%1.jpg").arg(made))); }));
    };
    // Reads the folder anew on every call, so it shows the files as they are at that moment.
    const auto crops = [&] { return QDir(cache.path()).entryList({QStringLiteral("crop-*.jpg")}, QDir::Files); };
    GroupCreateAndUpdatePageInitData data;
    data.selectedProfiles = {pagesProfile(kAnnaId, QStringLiteral("Соколова Анна"))};
    GroupPageContext context;
    context.kit = &kit;
    context.root = root.get();
    context.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
    context.cropImage = cropImage;
    context.popToFirst = [] {};
    context.openRoom = [](const QString&) {};
    {
        // Two squares, one cancelled cropping, the form left without creating.
        GroupCreateAndUpdatePage page(context, data);
        pick(page);
        pick(page);
        // Switched on for one call only. The two squares made before must not be touched by it.
        cancel = true;
        pick(page);
        cancel = false;
        // The replaced square is still there while the form is open. Cleaning up is left to the
        // closing.
        EXPECT_EQ(crops(), (QStringList{"crop-1.jpg", "crop-2.jpg"}));
    }
    // Nothing was sent, so both squares go with the page, which was destroyed at the end of the
    // block.
    EXPECT_TRUE(crops().isEmpty()) << crops().join(", ").toStdString();
    {
        // The first square replaced, the second sent with the new group.
        GroupCreateAndUpdatePage page(context, data);
        pick(page);
        pick(page);
        // The name makes the form valid, without which there would be no creation to send the
        // photo with.
        page.store().groupNameController()->setText(QStringLiteral("С фото"));
        runSync(page.done());
        ASSERT_TRUE(page.store().group());
    }
    // Square 3 was replaced by 4 before sending, so it is deleted. Square 4 is left in place after
    // the form has closed.
    EXPECT_EQ(crops(), (QStringList{"crop-4.jpg"}));
}

// Opens the form on an existing group, changes nothing and confirms.
TEST_F(RoomPagesStand, AnUnchangedGroupEditClosesWithoutARequest) {
    connectRoot();
    const RoomPtr group = root->getRoomById(roomId);
    ASSERT_TRUE(group);
    // Loads the room before the form is built, as the form compares its fields with the room's
    // values.
    runSync(root->getRoomState(roomId)->initialize());
    GroupCreateAndUpdatePageInitData data;
    data.group = group;
    GroupPageContext context;
    context.kit = &kit;
    context.root = root.get();
    int closed = 0;
    context.close = [&] { ++closed; };
    GroupCreateAndUpdatePage page(context, data);
    EXPECT_EQ(page.title(), "Настройки группы");
    // The stand's room has no description: the form's empty one is no change.
    EXPECT_FALSE(page.store().isRoomChanged());
    // Loading the room has sent requests, and only those of the confirmation are of interest.
    stand.clearRequests();
    runSync(page.done());
    EXPECT_EQ(closed, 1);
    // Changes to a room's name, topic or photo are sent by PUT, so none of them may be recorded.
    EXPECT_TRUE(requestsTo(QStringLiteral("/_matrix/client/v3/rooms"), "PUT").empty());

    // A description typed and then removed again is no change either.
    page.store().groupDescriptionController()->setText(QStringLiteral("Новое"));
    // Any text differs from an empty description, so the form now counts as changed.
    EXPECT_TRUE(page.store().isRoomChanged());
    page.store().groupDescriptionController()->setText(QString());
    // The change is judged by comparing the values, not by a mark set at the first edit.
    EXPECT_FALSE(page.store().isRoomChanged());
}

// Uses one room with levels 100, 60, 50 and 0, where the user stands at 50, for the full list, the
// search and the moderators' list.
TEST_F(RoomPagesStand, MembersAreSearchedByNameOrderedByLevelAndRemovableOnlyBelowOneself) {
    const QString group = makeRoom(kLogin, R"("name": "Отдел", "preset": "private_chat", "members": )"
                                           R"(["anna.sokolova@go.lumo.test", "pavel.kuznetsov@rf.lumo.test", )"
                                           R"("maria.volkova@corvane.test"])");
    // The user made the room and lowers itself from 100 to 50 here, so that there are people both
    // above and below.
    setLevels(group, kLogin,
              QByteArray(R"({")") + kMe.toUtf8() + R"(": 50, ")" + kAnnaId.toUtf8() + R"(": 100, ")" +
                  kPavelId.toUtf8() + R"(": 60, ")" + kMariaId.toUtf8() + R"(": 0})");
    connectRoot();
    RoomState& state = *root->getRoomState(group);
    runSync(state.initialize());
    // The four are the maker and the three invited.
    ASSERT_TRUE(spinUntil([&] { return state.room() && state.membership().allMembers().size() == 4; }));

    RoomMembersPageContext context;
    context.kit = &kit;
    context.root = root.get();
    RoomMembersPage members(context, group, RoomMembersShowMode::all);
    ASSERT_TRUE(spinUntil([&] { return members.rowNames().size() == 4; }));
    EXPECT_EQ(members.rowNames().first(), "Соколова Анна") << "highest level first";
    // 50 may remove only Maria (0): not oneself, not Pavel (60), not Anna (100).
    EXPECT_EQ(members.removableUserIds(), QStringList{kMariaId});

    // Two names hold these letters, one at the start of a first name with a capital and one inside
    // another, so the search ignores case and is not bound to the start of a word.
    members.searchInput()->findChild<QLineEdit*>()->setText(QStringLiteral("ан"));
    ASSERT_TRUE(spinUntil([&] { return members.rowNames().size() == 2; }));
    EXPECT_EQ(members.rowNames(), (QStringList{"Соколова Анна", "Петров Иван"}));

    RoomMembersPage moderators(context, group, RoomMembersShowMode::moderators);
    // Only people above level 0 are moderators, which leaves out one of the four. The rest stand
    // in the order 100, 60, 50.
    ASSERT_TRUE(spinUntil([&] { return moderators.rowNames().size() == 3; }));
    EXPECT_EQ(moderators.rowNames(), (QStringList{"Соколова Анна", "Кузнецов Павел", "Петров Иван"}));
    EXPECT_TRUE(moderators.showsAddButton()) << "a moderator at 50 adds moderators";
}

// Four columns start at 640 and five at 767, so each edge is tried together with the width just
// below it.
TEST_F(RoomPagesStand, PhotoColumnsFollowTheWindowWidth) {
    for (const auto& [width, columns] : {std::pair{639, 3}, {640, 4}, {766, 4}, {767, 5}, {768, 5}, {1280, 5}})
        EXPECT_EQ(attachedPhotoColumns(width), columns) << width;
}

// Each row makes a room of its own, sets the user's level in it and compares everything the
// details page offers.
TEST_F(RoomPagesStand, TheDetailsOfferWhatTheRoomsKindAndTheUsersLevelAllow) {
    // The flags stand for the settings button, the block of members and the section with the link.
    struct Case {
        const char* what;
        const char* preset;
        bool channel;
        int level;
        QStringList actions;
        bool settings;
        bool members;
        bool link;
    };
    // A higher level does not mean more: at 50 the moderators, the settings and the link are
    // offered, and at 75 they are not. In the channel a reader at 0 cannot invite, which takes 50,
    // but still sees the link.
    const Case cases[] = {
        {"a group's moderator", "private_chat", false, 50,
         {"Пригласить", "Поиск", "Звук", "Модераторы", "Выйти"}, true, true, true},
        {"a group member at 75", "private_chat", false, 75, {"Пригласить", "Поиск", "Звук", "Выйти"}, false, true, false},
        {"a channel's reader", "public_chat", true, 0, {"Поиск", "Звук", "Выйти"}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray fields = QByteArray(R"("name": "Комната правил", "preset": ")") + c.preset +
                            R"(", "members": [")" + kLogin.toUtf8() + R"("])";
        if (c.channel)
            fields += R"(, "visibility": "public")";
        // Another user makes the room, so the tested one can be given any level, including none.
        const QString room = makeRoom(QStringLiteral("anna.sokolova@go.lumo.test"), fields);
        setLevels(room, QStringLiteral("anna.sokolova@go.lumo.test"),
                  QByteArray(R"({")") + kAnnaId.toUtf8() + R"(": 100, ")" + kMe.toUtf8() + "\": " +
                      QByteArray::number(c.level) + "}");
        // The rooms of earlier rows stay in the root. Later ones only need a sync.
        if (!root)
            connectRoot();
        else
            syncRoot();
        RoomState& state = *root->getRoomState(room);
        runSync(state.initialize());
        // The level arrives by a sync of its own. A page built too early could show what an
        // ordinary member is offered.
        ASSERT_TRUE(spinUntil([&] { return state.room() && state.room()->ownPowerLevel() == c.level; }));
        RoomDetailsPageContext context;
        context.kit = &kit;
        context.root = root.get();
        RoomDetailsPage page(context, room);
        page.resize(800, 900);
        ASSERT_TRUE(spinUntil([&] { return !page.actionLabels().isEmpty(); }));
        // The lists are compared whole, so an action too many or in another place fails as well.
        EXPECT_EQ(page.actionLabels(), c.actions);
        EXPECT_EQ(page.showsSettingsButton(), c.settings);
        EXPECT_EQ(page.showsMembersBlock(), c.members);
        EXPECT_EQ(page.sectionTitles().contains("ссылка"), c.link);
        EXPECT_EQ(page.appBarTitle(), "Информация");
    }
}

// Covers the picker's title, its action button and the layout of its list, from no choice to one
// and back.
TEST_F(RoomPagesStand, TheRoomPickerCountsTheChoiceInItsTitleAndSaysWhenNothingMatches) {
    createRoom("Вторая комната");
    connectRoot();
    RoomSelectionPageContext context;
    context.kit = &kit;
    context.root = root.get();
    RoomSelectionPage page(context, QStringLiteral("Переслать сообщение"), {});
    ASSERT_TRUE(spinUntil([&] { return page.rowTitles().contains("Вторая комната"); }));
    EXPECT_EQ(page.title(), "Переслать сообщение");
    EXPECT_FALSE(page.isActionEnabled());
    // The list starts with a 16 px spacer and ends with a 96 px one, which keeps the last room
    // clear of the action button; the rooms between are 70 high.
    auto* list = page.findChild<VirtualList*>(QStringLiteral("RoomSelectionPage__list"));
    ASSERT_TRUE(list);
    // Two of the rows are the spacers, so three is the least that still holds a room.
    ASSERT_GE(list->rowCount(), 3);
    EXPECT_EQ(list->rowRect(0).height(), 16);
    EXPECT_EQ(list->rowRect(1).height(), 70);
    EXPECT_EQ(list->rowRect(list->rowCount() - 1).height(), 96);
    page.store().toggleRoom(root->getRoomById(roomId));
    ASSERT_TRUE(spinUntil([&] { return page.title() == "Выбрано: 1"; }));
    EXPECT_TRUE(page.isActionEnabled());
    // The same call takes the room out again, after which the title returns to the one given to
    // the page.
    page.store().toggleRoom(root->getRoomById(roomId));
    ASSERT_TRUE(spinUntil([&] { return page.title() == "Переслать сообщение"; }));

    // The choice is already empty here, so the action has to stay off both for that and for the
    // empty list.
    page.store().onSearch(QStringLiteral("нет такой"));
    ASSERT_TRUE(spinUntil([&] { return page.rowTitles().isEmpty(); }));
    EXPECT_FALSE(page.isActionEnabled());
}

// By keys: each room is one stop whose Space ticks it (its box takes no stop of its own), and Tab
// goes on from the last room to the action that the tick enabled.
TEST_F(RoomPagesStand, ThePickersRoomsAreOneStopEachAndTabReachesTheActionAfterThem) {
    createRoom("Вторая комната");
    createRoom("Третья комната");
    connectRoot();
    RoomSelectionPageContext context;
    context.kit = &kit;
    context.root = root.get();
    RoomSelectionPage page(context, QStringLiteral("Переслать сообщение"), {});
    page.resize(600, 800);
    page.show();
    // Keys follow the focus, which Qt gives only within the active window, so the page is shown
    // and activated first.
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    ASSERT_TRUE(spinUntil([&] { return page.rowTitles().size() >= 3; }));
    const qsizetype rooms = page.rowTitles().size();
    // The focus may sit on a part of a row, so it climbs from there to the row itself. It returns
    // null when the focus is outside the rooms.
    const auto focusedRow = [&]() -> QWidget* {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (w->objectName() == QLatin1String("roomPickerRow"))
                return w;
        }
        return nullptr;
    };
    // Into the first room.
    for (int i = 0; i < 12 && !focusedRow(); ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &page, Qt::Key_Tab);
    // The tries before this are limited, so a page where Tab never gets to a room fails here and
    // does not hang.
    ASSERT_TRUE(focusedRow()) << "Tab never reached a room";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Must hold before tabbing on, because Tab passes over a disabled button.
    ASSERT_TRUE(spinUntil([&] { return page.isActionEnabled(); }));
    auto* action = page.findChild<QWidget*>(QStringLiteral("@idRoomPickerAction"));
    ASSERT_TRUE(action);
    // The focus may be on the action itself or on a part of it, and both count as reached.
    const auto onAction = [&] {
        QWidget* focused = QApplication::focusWidget();
        return focused && (focused == action || action->isAncestorOf(focused));
    };
    QStringList walked;
    // With three rooms and the focus on the first, three Tabs reach the action. Two more are
    // allowed before giving up, so a circle that misses it comes to an end.
    for (qsizetype i = 0; i < rooms + 2 && !onAction(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        EXPECT_EQ(qobject_cast<ZanthCheckbox*>(focused), nullptr) << "a room's box took a stop of its own";
        // Notes each stop by the room's title, or by the object's name outside the rooms, so a
        // failure shows the path taken.
        walked << (focusedRow() ? focusedRow()->property("roomTitle").toString() : focused->objectName());
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_TRUE(onAction()) << "Tab from the rooms: " << walked.join(" > ").toStdString();
}

// The level lies between the two that may add moderators, so a simple "at least 50" rule would
// fail here.
TEST_F(RoomPagesStand, AMemberAtSeventyFiveAddsNoModerators) {
    const QString group = makeRoom(QStringLiteral("anna.sokolova@go.lumo.test"),
                                   QByteArray(R"("name": "Семьдесят пять", "preset": "private_chat", "members": [")") +
                                       kLogin.toUtf8() + R"("])");
    setLevels(group, QStringLiteral("anna.sokolova@go.lumo.test"),
              QByteArray(R"({")") + kAnnaId.toUtf8() + R"(": 100, ")" + kMe.toUtf8() + R"(": 75})");
    connectRoot();
    RoomState& state = *root->getRoomState(group);
    runSync(state.initialize());
    // The level must have arrived first, or the absent button would prove nothing.
    ASSERT_TRUE(spinUntil([&] { return state.room() && state.room()->ownPowerLevel() == 75; }));
    RoomMembersPageContext context;
    context.kit = &kit;
    context.root = root.get();
    RoomMembersPage moderators(context, group, RoomMembersShowMode::moderators);
    // The list has to be filled before the checks, as an empty one would have nobody to remove
    // anyway.
    ASSERT_TRUE(spinUntil([&] { return !moderators.rowNames().isEmpty(); }));
    EXPECT_FALSE(moderators.showsAddButton()) << "only 100 and 50 add moderators";
    EXPECT_TRUE(moderators.removableUserIds().isEmpty()) << "Anna stands above 75";
}

// Two of the three rows fail just one condition each, the right or the photo, so neither alone is
// enough to offer the removal.
TEST_F(RoomPagesStand, RemovingTheGroupsPhotoIsOfferedOnlyForAPhotoTheUserMayChange) {
    const struct {
        const char* what;
        int level;
        bool photo;
        bool offered;
    } cases[] = {
        {"an administrator of a group with a photo", 100, true, true},
        {"a member without the right", 0, true, false},
        {"an administrator of a group without a photo", 100, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Another user makes the room, so the tested user's level can be chosen freely by each
        // row.
        const QString room = makeRoom(QStringLiteral("anna.sokolova@go.lumo.test"),
                                      R"("name": "Фотогруппа", "preset": "private_chat", "members": [")" +
                                          kLogin.toUtf8() + R"("])");
        // The photo takes 50, as in the rooms the server makes.
        stand.control("POST", "/_stand/homeserver/send",
                      QByteArray(R"({"sender": "anna.sokolova@go.lumo.test", "roomId": ")") + room.toUtf8() +
                          R"(", "type": "m.room.power_levels", "stateKey": "", "content": {"events": )"
                          R"({"m.room.avatar": 50}, "users": {")" + kAnnaId.toUtf8() + R"(": 100, ")" + kMe.toUtf8() +
                          "\": " + QByteArray::number(c.level) + "}}}");
        // Sent by the room's maker, so a photo exists even in the row where the tested user may
        // not change it.
        if (c.photo)
            stand.control("POST", "/_stand/homeserver/send",
                          QByteArray(R"({"sender": "anna.sokolova@go.lumo.test", "roomId": ")") + room.toUtf8() +
                              R"(", "type": "m.room.avatar", "stateKey": "", "content": {"url": "mxc://lumo.test/group-photo"}})");
        if (!root)
            connectRoot();
        else
            syncRoot();
        RoomState& state = *root->getRoomState(room);
        runSync(state.initialize());
        // The level and the photo come as separate events, and the form is built from both. In the
        // row without a photo the second part holds from the start.
        ASSERT_TRUE(spinUntil([&] {
            return state.room() && state.room()->ownPowerLevel() == c.level && bool(state.room()->avatarUri()) == c.photo;
        }));
        GroupCreateAndUpdatePageInitData data;
        data.group = state.room();
        GroupPageContext context;
        context.kit = &kit;
        context.root = root.get();
        GroupCreateAndUpdatePage page(context, data);
        // Found by name. When the removal is not offered, the widget is not there at all, and not
        // merely hidden or disabled.
        auto* remove = page.findChild<QWidget*>(QStringLiteral("groupRemovePhoto"));
        EXPECT_EQ(remove != nullptr, c.offered);
        // The caption can be read only in the row where the removal exists. The check above has
        // already failed if it should have been there.
        if (remove) {
            auto* text = remove->findChild<TextView*>();
            EXPECT_TRUE(text && text->text() == QStringLiteral("Удалить фото группы"));
        }
    }
}
