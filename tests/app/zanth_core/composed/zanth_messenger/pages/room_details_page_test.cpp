// The room details page and the group page against the stand: what the details offer by kind and
// level, the title and the tab bar as the header scrolls away, leaving the details of a room the
// user was removed from, the order of a member's removal, and the group page's photo and saving.

#include "app/zanth_core/composed/zanth_messenger/stores/room_admin_fixture.h"

#include "app/zanth_common/stores/fake_audio_player.h"

#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/router_view.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/ui/kit/collapsing_scroll_view.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_snack_bar.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/viewers/photo_gallery_page.h"
#include "zanth_messenger/pages/attached/room_attached_contents_view.h"
#include "zanth_messenger/pages/details/room_details_page.h"
#include "zanth_messenger/pages/group/group_create_and_update_page.h"
#include "zanth_messenger/router/messenger_routes.h"
#include "zanth_messenger/stores/messenger_group_state.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/stores/room_details_state.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/player/zanth_pinned_media_player.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace messenger_stand;
using namespace testsupport;

namespace {

const QString kDetailsAnnaLogin = QStringLiteral("anna.sokolova@go.lumo.test");
// The same user as the server names them: the login's '@' becomes '_', then a leading '@' and the
// ':lumo.test' server part are added. makeRoom and the stand's sender and user fields take the
// login, while power levels and invitations take this id.
const QString kDetailsAnnaId = QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test");

// Every snack bar that came on screen, in order, however briefly.
class ShownSnackBars : public QObject {
public:
    // Filtering on the application object sees the events of all widgets, so a bar is caught
    // whichever host shows it. The recorder has to exist before the action under test, as bars
    // shown earlier are not collected.
    ShownSnackBars() { qApp->installEventFilter(this); }
    ~ShownSnackBars() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            // A bar that is hidden and shown again counts once, so a text appearing twice in the
            // list means two separate bars.
            if (auto* bar = qobject_cast<ZanthSnackBar*>(watched); bar && !m_seen.contains(bar)) {
                m_seen.insert(bar);
                // A destroyed bar's address may be reused by the next one, which would then be
                // taken for already seen and go unrecorded; forgetting the address prevents that.
                // With this object as context, the connection also ends if the recorder goes
                // first.
                connect(bar, &QObject::destroyed, this, [this, bar] { m_seen.remove(bar); });
                // The text is copied at the moment of showing, so it survives a bar that is gone
                // before the test looks.
                texts << bar->settings().text;
            }
        }
        // False lets the event go on to its widget; the recorder only watches.
        return false;
    }

private:
    QSet<QObject*> m_seen;
};

} // namespace

// Adds a real window with an overlay host and modals to the room stand, so that pages, dialogs and
// galleries can be found and clicked in one widget tree. Tests create rooms first, then connect
// the root, then build a page on the stack; the page is destroyed at the end of the test body,
// before TearDown.
class RoomDetailsPageStand : public RoomAdminStand {
protected:
    void SetUp() override {
        RoomAdminStand::SetUp();
        window.resize(900, 760);
        // The window owns the host as its child, so it is never deleted by hand; the raw pointer
        // is valid as long as the window.
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        window.show();
    }
    void TearDown() override {
        // The modals were built on the kit and the host, so they go first, while both still exist
        // and before the base stand takes down its own state.
        modals.reset();
        RoomAdminStand::TearDown();
    }
    // Sends a whole power levels event as the given login, which needs the right to change levels
    // in that room. State events replace their content, so a user left out of the map falls back
    // to the default level. The users argument is spliced in as raw JSON: invite 50 with {"@a:x":
    // 100} gives "content": {"invite": 50, "users": {"@a:x": 100}}.
    void setLevels(const QString& room, const QString& senderLogin, int invite, const QByteArray& users) {
        stand.control("POST", "/_stand/homeserver/send",
                      QByteArray(R"({"sender": ")") + senderLogin.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                          R"(", "type": "m.room.power_levels", "stateKey": "", "content": {"invite": )" +
                          QByteArray::number(invite) + R"(, "users": )" + users + "}}");
    }
    // The root pointer is read at the time of the call, so this must come after connectRoot, or
    // after a test has made its own root. The router is left unset here; the removal test fills it
    // in.
    RoomDetailsPageContext detailsContext() {
        RoomDetailsPageContext context;
        context.kit = &kit;
        context.root = root.get();
        context.modals = modals.get();
        return context;
    }
    // Lets the dialogs' animations end and their awaited results resume.
    void run() {
        // Animation time moves by hand, so no test waits for real time to pass.
        animations.advanceBy(std::chrono::milliseconds(400));
        // One pass may not be enough: an awaited result that resumes can post further events,
        // which are delivered in a later pass.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    // Looks through the whole window, so it finds text in dialogs as well as in a page, provided
    // the page has been parented to the window.
    bool showing(const QString& text) { return !textsShowing(&window, text).isEmpty(); }

    // Declared ahead of the kit and the window, and therefore destroyed after both.
    ManualAnimationDriver animations;
    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
};

// Runs one table of rooms through the page. Inviting, and with it the link section, follows from
// comparing the user's level with the room's invite level: 0 against 0 offers both, 0 against 50
// offers neither. Settings and the moderators action appear for the rows at 50 and 100, and the
// members block is missing just for the channel's plain reader.
TEST_F(RoomDetailsPageStand, TheDetailsOfferWhatTheInviteLevelAndTheUsersRoleAllow) {
    struct Case {
        const char* what;
        const char* preset;
        bool channel;
        int invite;
        int level;
        // Compared as a list, so the order of the actions matters as well as their presence.
        QStringList actions;
        bool settings;
        bool members;
        bool link;
    };
    const Case cases[] = {
        {"a channel's reader where anyone invites", "public_chat", true, 0, 0,
         {"Пригласить", "Поиск", "Звук", "Выйти"}, false, false, true},
        {"a channel's moderator", "public_chat", true, 50, 50,
         {"Пригласить", "Поиск", "Звук", "Модераторы", "Выйти"}, true, true, true},
        {"a group's administrator", "private_chat", false, 50, 100,
         {"Пригласить", "Поиск", "Звук", "Модераторы", "Выйти"}, true, true, true},
        {"a group member at 0 where inviting takes 50", "private_chat", false, 50, 0,
         {"Поиск", "Звук", "Выйти"}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray fields = QByteArray(R"("name": "Комната прав", "preset": ")") + c.preset +
                            R"(", "members": [")" + kLogin.toUtf8() + R"("])";
        // Public visibility is what sets the two channel rows apart from the groups at creation,
        // besides the preset.
        if (c.channel)
            fields += R"(, "visibility": "public")";
        const QString room = makeRoom(kDetailsAnnaLogin, fields);
        // The other user stays at 100 in all the rows, so she is able to write the levels whatever
        // the signed-in user is given.
        setLevels(room, kDetailsAnnaLogin, c.invite,
                  QByteArray(R"({")") + kDetailsAnnaId.toUtf8() + R"(": 100, ")" + kMe.toUtf8() + "\": " +
                      QByteArray::number(c.level) + "}");
        // The root is made once, after the first room exists; later rows reuse it and need a sync
        // to learn of the room just created.
        if (!root)
            connectRoot();
        else
            syncRoot();
        RoomState& state = *root->getRoomState(room);
        runSync(state.initialize());
        // The page must not be judged on levels from before the change, so the test waits for the
        // row's own level to arrive. Without this a row could pass or fail on the room's initial
        // rights.
        ASSERT_TRUE(spinUntil([&] { return state.room() && state.room()->ownPowerLevel() == c.level; }));
        RoomDetailsPage page(detailsContext(), room);
        page.resize(800, 900);
        ASSERT_TRUE(spinUntil([&] { return !page.actionLabels().isEmpty(); }));
        EXPECT_EQ(page.actionLabels(), c.actions);
        EXPECT_EQ(page.showsSettingsButton(), c.settings);
        EXPECT_EQ(page.showsMembersBlock(), c.members);
        EXPECT_EQ(page.sectionTitles().contains("ссылка"), c.link);
    }
}

// A click on the header's avatar has to open a gallery holding one picture, and must do nothing
// for a room that has none.
TEST_F(RoomDetailsPageStand, TheRoomsPhotoOpensInTheGalleryUnderItsTitleAndARoomWithoutOneDoesNothing) {
    const QByteArray avatar = R"(, "initial_state": [{"type": "m.room.avatar", "state_key": "", )"
                              R"("content": {"url": "mxc://lumo.test/roomphoto"}}])";
    const QString pictured = makeRoom(kLogin, R"("name": "Фотоклуб", "preset": "private_chat")" + avatar);
    const QString plain = makeRoom(kLogin, R"("name": "Без фото", "preset": "private_chat")");
    connectRoot();
    // The room without a photo goes first, while no gallery has been opened in the window. In the
    // other order, a gallery left from the pictured room could be mistaken for one opened by the
    // plain room.
    for (const QString& room : {plain, pictured}) {
        RoomState& state = *root->getRoomState(room);
        runSync(state.initialize());
        RoomDetailsPage page(detailsContext(), room, &window);
        page.resize(800, 700);
        page.show();
        MessengerAvatar* shown = nullptr;
        // The avatar is built and laid out by the event loop, and a click on a hidden widget would
        // prove nothing, so visibility is awaited too.
        ASSERT_TRUE(spinUntil([&] {
            shown = page.findChild<MessengerAvatar*>();
            return shown && shown->isVisible();
        }));
        QTest::mouseClick(shown, Qt::LeftButton, {}, shown->rect().center());
        run();
        auto* gallery = window.findChild<PhotoGalleryPage*>();
        if (room == plain) {
            EXPECT_EQ(gallery, nullptr) << "a room without a photo opens nothing";
            continue;
        }
        ASSERT_NE(gallery, nullptr);
        EXPECT_TRUE(gallery->isVisible());
        EXPECT_EQ(gallery->titleText(), QStringLiteral("Фотоклуб"));
        EXPECT_EQ(gallery->strip(), nullptr);
        ASSERT_EQ(gallery->state().params().urls.size(), 1);
        // The gallery gets a download address, not the mxc one. Comparing the ending,
        // /lumo.test/roomphoto, checks server and media id without tying the test to the host and
        // path in front.
        EXPECT_TRUE(gallery->state().params().urls.front().endsWith(QStringLiteral("/lumo.test/roomphoto")))
            << gallery->state().params().urls.front().toStdString();
        // The guarded pointer turns null when the gallery is really deleted, which a raw pointer
        // could not show. The wait keeps running the animations, since deletion may come well
        // after the key press.
        QPointer<PhotoGalleryPage> closing(gallery);
        QTest::keyClick(gallery->pager(), Qt::Key_Escape);
        EXPECT_TRUE(spinUntil([&] {
            run();
            settle();
            return closing.isNull();
        }));
    }
}

// The saved room is a special case of the details: with no header there is nothing to scroll away,
// so the tab bar counts as stuck from the start, at offset 0.
TEST_F(RoomDetailsPageStand, TheSavedRoomShowsNoHeaderAndItsTitleWithTheTabBarUnderTheAppBar) {
    MessengerState& state = connectRoot();
    // The user's saved-messages room, under the id the root store expects of it.
    const QString saved = makeRoom(kLogin, R"("preset": "private_chat", "name": "Избранное", "x_room_id": ")" +
                                               state.favoriteRoomId().toUtf8() + "\"");
    syncRoot();
    // The rest of the test depends on the stand having honoured the requested id; under another id
    // this would be an ordinary room with a header.
    ASSERT_EQ(saved, state.favoriteRoomId());
    ASSERT_TRUE(state.getRoomById(saved));
    runSync(state.getRoomState(saved)->initialize());
    RoomDetailsPage page(detailsContext(), saved);
    page.setParent(&window);
    page.resize(800, 700);
    page.show();
    ASSERT_TRUE(spinUntil([&] { return page.store().room() != nullptr && page.isTabbarStuck(); }));
    EXPECT_FALSE(page.showsHeader());
    EXPECT_TRUE(page.actionLabels().isEmpty());
    EXPECT_EQ(page.appBarTitle(), state.getRoomById(saved)->title());
    EXPECT_NE(page.appBarTitle(), "Информация");
    EXPECT_TRUE(page.store().isTabbarSticky());
    EXPECT_EQ(page.scrollView()->offset(), 0);
}

// Walks the scroll offset through the two thresholds of the header: the end of the title block,
// where the app bar takes over the room's name, and the end of the whole header, where the tab bar
// sticks.
TEST_F(RoomDetailsPageStand, TheTitleTurnsOncePastTheTitleBlockAndATappedTabPinsTheBarUnderTheAppBar) {
    const QString room = makeRoom(kLogin, R"("name": "Проект Дельта", "topic": "Обсуждаем сроки и задачи проекта", )"
                                          R"("preset": "private_chat", "members": [")" +
                                              kDetailsAnnaLogin.toUtf8() + R"("])");
    connectRoot();
    RoomState& state = *root->getRoomState(room);
    runSync(state.initialize());
    ASSERT_TRUE(spinUntil([&] { return state.room() != nullptr; }));
    RoomDetailsPage page(detailsContext(), room);
    page.setParent(&window);
    page.resize(800, 700);
    page.show();
    RoomDetailsState& store = page.store();
    CollapsingScrollView& view = *page.scrollView();
    // The header was laid out and measured, and the view made room for it.
    ASSERT_TRUE(spinUntil([&] {
        // The offsets below are computed from these heights, and the view can scroll as far as its
        // extent, so all three must be settled before the first setOffset.
        return store.headerHeight() > 0 && store.titleHeight() > 0 && view.maxExtent() == store.headerHeight();
    }));
    EXPECT_TRUE(page.showsHeader());
    EXPECT_FALSE(page.isTabbarStuck());
    EXPECT_FALSE(store.isTabbarSticky());
    EXPECT_EQ(page.appBarTitle(), "Информация");

    // The comparison is strict. If the title block began at 100 and were 24 high, the edge would
    // be 124: at 124 the app bar still shows the general title, and at 125 the room's name.
    const double edge = RoomDetailsState::kTitleTop + store.titleHeight();
    view.setOffset(edge);
    EXPECT_EQ(page.appBarTitle(), "Информация") << "the title's last line is still in view";
    view.setOffset(edge + 1);
    EXPECT_EQ(page.appBarTitle(), "Проект Дельта");
    EXPECT_FALSE(page.isTabbarStuck()) << "the rest of the header is still above the tab bar";
    // Scrolling back must undo the change, so the title depends on the current offset and is not
    // latched once turned.
    view.setOffset(0);
    EXPECT_EQ(page.appBarTitle(), "Информация");

    // The selected tab, tapped again, still scrolls the header away.
    page.tapTab(page.attached()->currentIndex());
    // The header's height is also the view's full extent, so the tap has scrolled as far as
    // possible.
    EXPECT_EQ(view.offset(), store.headerHeight());
    EXPECT_TRUE(page.isTabbarStuck());
    EXPECT_TRUE(store.isTabbarSticky());
    EXPECT_EQ(page.appBarTitle(), "Проект Дельта");
    // At the top of the view, right under the app bar: nothing plays, so no player bar between.
    EXPECT_EQ(page.tabBar()->mapTo(page.scrollView(), QPoint(0, 0)).y(), 0);
    EXPECT_EQ(page.scrollView()->mapTo(&page, QPoint(0, 0)).y(), 56);
    EXPECT_FALSE(page.playerBar()->isVisible());

    // Another tab: the chosen title in the text colour, the rest grey; the bar keeps to its 38 with
    // the indicator inside them.
    auto& tabs = *static_cast<ZanthTabBar*>(page.tabBar());
    // Choosing a different tab while the bar is pinned must change the contents and colours
    // without bringing the header back.
    page.tapTab(2);
    EXPECT_EQ(page.attached()->currentIndex(), 2);
    EXPECT_EQ(tabs.title(2)->style().colour, qcolor(kit.theme().colors().bodyText));
    EXPECT_EQ(tabs.title(0)->style().colour, qcolor(kit.theme().colors().hintText));
    EXPECT_EQ(tabs.height(), 38);
    EXPECT_EQ(tabs.sizeHint().height(), 38);
    EXPECT_TRUE(page.isTabbarStuck());
}

// The topic mixes a mail address, a web address and asterisks that look like bold markup, to show
// that addresses become links while the text itself is not interpreted.
TEST_F(RoomDetailsPageStand, TheDescriptionsAddressesOpenWhenTappedAndItsTextStaysAsWritten) {
    const QString topic = QStringLiteral("Пишите на help@lumo.test или **смотрите** https://wiki.lumo.test/alpha.");
    const QString room = makeRoom(kLogin, R"("name": "Справка", "preset": "private_chat", "topic": ")" + topic.toUtf8() + "\"");
    connectRoot();
    runSync(root->getRoomState(room)->initialize());
    QStringList launched;
    auto* hooks = new ZanthKitHooks(kit);
    // Catches addresses instead of opening them and answers true, as a successful launch would.
    // The lambda refers to the local list, so the hooks are deleted before the test returns.
    hooks->launchUrl = [&](const QString& address) {
        launched << address;
        return true;
    };
    RoomDetailsPage page(detailsContext(), room);
    page.setParent(&window);
    page.resize(800, 700);
    page.show();
    QWidget* text = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        text = page.findChild<QWidget*>(QStringLiteral("RoomDetailsHeader__sectionText"));
        return text && text->isVisible() && text->width() > 0;
    }));
    EXPECT_EQ(text->accessibleName(), topic) << "nothing of the text is taken for markup";
    // Each address, tapped anywhere along it, opens it; the words around open nothing.
    QSet<QString> found;
    int taps = 0;
    // The positions of the words depend on font and wrapping, so the whole text is tapped on a
    // grid. For a text 400 by 40 that is 80 columns and rows at 4, 12, 20, 28 and 36, or 400 taps.
    for (int x = 0; x < text->width(); x += 5) {
        for (int y = 4; y < text->height(); y += 8) {
            launched.clear();
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, y));
            ++taps;
            for (const QString& address : launched)
                found.insert(address);
        }
    }
    // The set must match exactly, so a tap on ordinary words that launched anything else would
    // fail. The mail address gains its mailto: scheme, and the full stop ending the sentence is
    // not part of the web address. The number of taps is printed on failure.
    EXPECT_EQ(found, (QSet<QString>{"mailto:help@lumo.test", "https://wiki.lumo.test/alpha"})) << taps;

    // By keyboard: the text takes the focus, and Enter offers both addresses to choose from.
    EXPECT_EQ(text->focusPolicy(), Qt::TabFocus);
    text->setFocus(Qt::TabFocusReason);
    launched.clear();
    // A key press has no position that could pick an address, so with two of them the choice is
    // put to the user and nothing is launched yet.
    QTest::keyClick(text, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] {
        run();
        return showing("help@lumo.test") && showing("https://wiki.lumo.test/alpha");
    }));
    EXPECT_TRUE(launched.isEmpty());
    delete hooks;
}

// Follows the player bar through hidden, playing and stopped, checking that the scroll view moves
// down to make room for it and back up again.
TEST_F(RoomDetailsPageStand, ThePlayerBarSitsUnderTheAppBarWhileSomethingPlays) {
    // The root store as connectRoot makes it, with a scripted platform player.
    makeStorage();
    MessengerFoldersState::Collaborators f;
    // The repository is looked up when asked for, not captured here, so the registry's entry at
    // that moment is the one used.
    f.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
    folders = std::make_unique<MessengerFoldersState>(std::move(f));
    MessengerState::Collaborators c;
    c.settings = settings.get();
    c.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
    c.storage = storage.get();
    c.isCachingAvailable = [this] { return configs->isCachingAvailable(); };
    c.windowStatus = [this] { return windowStatus.get(); };
    c.folders = [this] { return folders.get(); };
    // The fake player lets a track count as playing without any audio device or decodable file.
    c.makeAudioPlayer = []() -> std::unique_ptr<AudioPlayer> { return std::make_unique<testing_support::FakeAudioPlayer>(); };
    root = std::make_unique<MessengerState>(std::move(c));
    setMessengerRoot(root.get());
    // The registry gets a shared pointer with an empty deleter: it shares access but not
    // ownership, and the fixture's unique pointer remains the one that deletes the root.
    ServiceRegistry::instance().registerSingleton<MessengerStateReader>(
        std::shared_ptr<MessengerStateReader>(root.get(), [](MessengerStateReader*) {}));
    runSync(root->initialize());
    runSync(root->getRoomState(roomId)->initialize());

    RoomDetailsPage page(detailsContext(), roomId);
    page.setParent(&window);
    page.resize(800, 700);
    page.show();
    ASSERT_TRUE(spinUntil([&] { return page.store().headerHeight() > 0; }));
    EXPECT_FALSE(page.playerBar()->isVisible());
    EXPECT_EQ(page.scrollView()->mapTo(&page, QPoint(0, 0)).y(), 56);

    // The upload yields a real content address for the message to point to. The few bytes sent are
    // enough, as the fake player stands where decoding would be.
    const QByteArray stored = stand.control(
        "POST", QStringLiteral("/_stand/homeserver/media?user=%1&filename=song.mp3").arg(kLogin), QByteArray("ID3...."));
    AudioMessage song;
    song.id = QStringLiteral("$song");
    song.roomId = roomId;
    song.name = QStringLiteral("Песня.mp3");
    song.url = QString::fromStdString(std::string(boost::json::parse(stored.toStdString()).at("content_uri").as_string()));
    song.duration = 60000;
    MessengerMediasState& medias = root->mediasState();
    runSync(medias.play(PlayableMedia::music(song)));
    ASSERT_TRUE(medias.somethingIsPlaying());
    ASSERT_TRUE(spinUntil([&] { return page.playerBar()->isVisible(); }));
    EXPECT_EQ(page.playerBar()->height(), 52);
    EXPECT_EQ(page.playerBar()->mapTo(&page, QPoint(0, 0)).y(), 56) << "right under the toolbar";
    // The app bar's 56 and the player's 52 put the contents at 108. The move is awaited because
    // the layout may follow the bar's appearance a little later.
    ASSERT_TRUE(spinUntil([&] { return page.scrollView()->mapTo(&page, QPoint(0, 0)).y() == 56 + 52; }));

    runSync(medias.terminateAll());
    ASSERT_TRUE(spinUntil([&] { return !page.playerBar()->isVisible(); }));
    ASSERT_TRUE(spinUntil([&] { return page.scrollView()->mapTo(&page, QPoint(0, 0)).y() == 56; }));
}

// Uses the real route tree and router, because the outcome is a navigation: the removed user ends
// on the messenger's first page with one message.
TEST_F(RoomDetailsPageStand, AUserRemovedFromTheRoomIsTakenBackToTheFirstPageAndToldOnce) {
    const QString room = makeRoom(kDetailsAnnaLogin, R"("name": "Команда", "preset": "private_chat", "members": [")" +
                                                         kLogin.toUtf8() + R"("])");
    MessengerState& state = connectRoot();
    ZanthRouter router(declareRouteTree());
    MessengerRoutesHooks hooks;
    hooks.root = [&state] { return &state; };
    hooks.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
    installMessengerRoutes(router, hooks);
    int built = 0;
    // Replaces the builder of the details route alone, so the page gets this stand's context and
    // the router it must navigate with, and the builds can be counted.
    router.routes().setBuilder(QStringLiteral("room_details_page"), [&](const RouterState& at) -> QWidget* {
        ++built;
        RoomDetailsPageContext context = detailsContext();
        context.router = &router;
        // A room id holds a ':', which is written as "--" in the path and turned back here:
        // "!abc:lumo.test" travels as "!abc--lumo.test". The two conversions must stay each
        // other's inverse, or the page would look for a room that does not exist.
        return new RoomDetailsPage(context, at.pathParameter(QStringLiteral("roomId")).replace("--", ":"));
    });
    RouterView view(router, kit);
    GlobalDispatchingObserver rootPages;
    DispatchingObserver workspace;
    view.setObservers(&rootPages, &workspace);
    view.resize(900, 700);
    view.show();
    router.start(QStringLiteral("/messenger"));
    router.go("/messenger/room/" + QString(room).replace(':', "--") + "/details");
    ASSERT_TRUE(spinUntil([&] { return built == 1 && router.location().endsWith("/details"); }));
    RoomState& opened = *state.getRoomState(room);
    // The kick has to reach a room that is fully open; sent earlier, it would test loading a room
    // the user is no longer in.
    ASSERT_TRUE(spinUntil([&] { return opened.isRoomInitialized(); }));

    // Created before the kick, so the message is recorded even if its bar comes and goes while the
    // test is still syncing.
    ShownSnackBars snacks;
    stand.control("POST", "/_stand/homeserver/kick",
                  QByteArray(R"({"sender": ")") + kDetailsAnnaLogin.toUtf8() + R"(", "roomId": ")" +
                      room.toUtf8() + R"(", "user": ")" + kLogin.toUtf8() + R"("})");
    syncRoot();
    ASSERT_TRUE(spinUntil([&] { return router.location() == "/messenger" && !snacks.texts.isEmpty(); }));
    EXPECT_EQ(router.pages(NavigatorKind::workspace).constLast().route->name, "messenger_page");
    // The mark of removal is cleared once acted upon, so reading the same state again does not
    // repeat the message.
    EXPECT_FALSE(opened.isKickedFromRoom());
    // Later syncs say nothing more.
    syncRoot();
    run();
    // Equality with a one-element list shows both the wording and that the later sync added
    // nothing.
    EXPECT_EQ(snacks.texts, QStringList{"Вы были исключены из комнаты"});
}

// The invitation goes through the membership store, not the page's own button; the page still has
// to notice the failure in the shared room state and report it.
TEST_F(RoomDetailsPageStand, AFailedInvitationFromTheDetailsIsToldOnceAndThenForgotten) {
    connectRoot();
    RoomState& state = *root->getRoomState(roomId);
    runSync(state.initialize());
    RoomDetailsPage page(detailsContext(), roomId);
    page.setParent(&window);
    page.resize(800, 700);
    page.show();
    ASSERT_TRUE(spinUntil([&] { return !page.actionLabels().isEmpty(); }));
    StandScript refused;
    refused.method = "POST";
    refused.path = "/_matrix/client/v3/rooms/{roomId}/invite";
    refused.status = 403;
    refused.json = R"({"errcode": "M_FORBIDDEN", "error": "отказ"})";
    // Must be in place before the invitation is sent, as it decides how the server answers it.
    stand.script(refused);
    runSync(state.membership().inviteToRoom({MatrixProfile{kDetailsAnnaId, QStringLiteral("Соколова Анна"), std::nullopt}}));
    // The refusal does not escape as an exception from the call; it is kept in the room state,
    // where the open page finds it.
    ASSERT_TRUE(state.hasNetworkError());
    ASSERT_TRUE(spinUntil([&] {
        run();
        return showing("Произошла ошибка");
    }));
    // The wait above may have run the event loop many times, so one dialog means the same error
    // was not raised again on each pass.
    EXPECT_EQ(window.findChildren<ZanthAlertDialog*>().size(), 1);
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    ASSERT_TRUE(spinUntil([&] {
        run();
        return !showing("Произошла ошибка");
    }));
    // Closing the dialog also clears the error, so it cannot bring up the same dialog again later.
    EXPECT_FALSE(state.hasNetworkError());
}

// Power levels outlive membership in Matrix, so a kicked moderator who came back would still hold
// 50. The level is therefore taken away first, while the user is still in the room.
TEST_F(RoomDetailsPageStand, RemovingAModeratorWritesTheLevelFirstAndKicksAfter) {
    const QString room = makeRoom(kLogin, R"("name": "Отдел", "preset": "private_chat", "members": [")" +
                                              kDetailsAnnaLogin.toUtf8() + R"("])");
    setLevels(room, kLogin, 50, QByteArray(R"({")") + kMe.toUtf8() + R"(": 100, ")" + kDetailsAnnaId.toUtf8() + R"(": 50})");
    connectRoot();
    RoomState& state = *root->getRoomState(room);
    runSync(state.initialize());
    // The level must be known locally before the removal, since the client has to see a moderator
    // in order to write the level at all.
    ASSERT_TRUE(spinUntil([&] { return state.room() && state.room()->getPowerLevelByUserId(kDetailsAnnaId) == 50; }));
    // Drops the traffic of setting up, so the list below holds the removal's own requests.
    stand.clearRequests();
    runSync(state.membership().kickFromRoom(kDetailsAnnaId));
    QStringList order;
    // Requests are read in the order recorded, and others under the rooms path are skipped, so the
    // comparison shows the sequence and that neither write is repeated.
    for (const auto& request : stand.requests(QStringLiteral("/_matrix/client/v3/rooms/"))) {
        if (request.method == "PUT" && request.path.contains("m.room.power_levels"))
            order << QStringLiteral("levels");
        else if (request.method == "POST" && request.path.endsWith("/kick"))
            order << QStringLiteral("kick");
    }
    EXPECT_EQ(order, (QStringList{"levels", "kick"}));
    const auto levels = requestsTo(QStringLiteral("/_matrix/client/v3/rooms/"), "PUT");
    ASSERT_FALSE(levels.empty());
    // The level goes from 50 to an explicit 0; the entry stays in the users map, and reading it
    // here would fail if it had been removed.
    EXPECT_EQ(bodyOf(levels.front()).at("users").at(kDetailsAnnaId.toStdString()).as_int64(), 0);
}

// Supplies the group page with replacements for its outside steps: closing is counted, and picking
// a photo returns a prepared file. It inherits the window, modals and animation control.
class GroupPageStand : public RoomDetailsPageStand {
protected:
    GroupPageContext groupContext() {
        GroupPageContext context;
        context.kit = &kit;
        context.root = root.get();
        context.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        context.modals = modals.get();
        context.close = [this] { ++closed; };
        // Ignores its argument and returns the prepared path without suspending, so the picked
        // photo is in the store as soon as the menu action returns. makePicture has to run first,
        // or the path is empty.
        context.cropImage = [this](bool) -> QCoro::Task<std::optional<QString>> {
            co_return std::optional<QString>(picture);
        };
        return context;
    }
    // A small picture on disk, as the file dialog would hand it.
    void makePicture() {
        ASSERT_TRUE(folder.isValid());
        picture = folder.filePath(QStringLiteral("group.png"));
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(66, 171, 68));
        ASSERT_TRUE(image.save(picture));
    }
    // Removes the directory and the picture in it when the fixture is destroyed, after the test
    // body and its page are done.
    QTemporaryDir folder;
    QString picture;
    int closed = 0;
};

// Saving sends the photo and the name separately, so one can succeed while the other fails. The
// page must report both and remain open.
TEST_F(GroupPageStand, APhotoSavedBesideAFailedRenameIsReportedThenTheFailureAndThePageStays) {
    makePicture();
    connectRoot();
    const RoomPtr group = root->getRoomById(roomId);
    ASSERT_TRUE(group);
    ASSERT_TRUE(group->canChangeAvatar());
    GroupCreateAndUpdatePageInitData data;
    data.group = group;
    GroupCreateAndUpdatePage page(groupContext(), data);
    page.setParent(&window);
    page.resize(800, 700);
    page.show();

    // The photo is picked through the avatar's menu; only a picked one can be dropped there.
    MessengerAvatarEditable& avatar = *page.avatarEditor();
    EXPECT_TRUE(avatar.settings().isEditable);
    // Two actions before a photo is picked and three after: the added one discards the picked
    // file, so it has no place in the menu until there is one.
    ASSERT_EQ(avatar.menuActions().size(), 2);
    avatar.menuActions().first().onTap();
    ASSERT_EQ(page.store().avatar(), picture);
    EXPECT_EQ(avatar.settings().file, picture) << "the picked photo is previewed";
    ASSERT_EQ(avatar.menuActions().size(), 3);
    EXPECT_EQ(avatar.menuActions().last().title, "Удалить выбранный");

    page.store().groupNameController()->setText(QStringLiteral("Новое имя"));
    StandScript refused;
    refused.method = "PUT";
    // The path names the room's name event alone, so the photo's write is not affected by the
    // refusal.
    refused.path = "/_matrix/client/v3/rooms/{roomId}/state/m.room.name/";
    refused.status = 403;
    refused.json = R"({"errcode": "M_FORBIDDEN", "error": "отказ"})";
    stand.script(refused);
    ShownSnackBars snacks;
    stand.clearRequests();
    // Started without waiting, because saving pauses at the confirmation dialog that the test
    // itself has to answer below. Waiting for it here would never get as far as the tap.
    spawn(&page, page.done(), "test: done");
    ASSERT_TRUE(spinUntil([&] {
        run();
        return showing("Сохранить изменения?");
    }));
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    ASSERT_TRUE(spinUntil([&] {
        run();
        return showing("Произошла ошибка");
    }));
    // Checked once the error dialog is up: the success message is already recorded by then, and no
    // other has been shown.
    EXPECT_EQ(snacks.texts, QStringList{"Фото группы успешно изменено"}) << "the photo's news comes first";
    EXPECT_EQ(closed, 0);
    const auto avatars = requestsTo(QStringLiteral("/_matrix/client/v3/rooms/"), "PUT");
    // Looks for the photo's write among all the PUT requests, since the refused rename is a PUT
    // under the same path.
    const bool avatarWritten = std::any_of(avatars.begin(), avatars.end(),
                                           [](const auto& r) { return r.path.contains("m.room.avatar"); });
    EXPECT_TRUE(avatarWritten);
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    ASSERT_TRUE(spinUntil([&] {
        run();
        return !showing("Произошла ошибка");
    }));
    EXPECT_FALSE(page.store().hasNetworkError());
    EXPECT_EQ(closed, 0) << "the page stays for another try";
}

// The user created the first room and so may change its photo; in the second they are an ordinary
// member and may not.
TEST_F(GroupPageStand, OnlyWhoMayChangeTheGroupsPhotoIsOfferedToEditOrRemoveIt) {
    const QByteArray avatar = R"(, "initial_state": [{"type": "m.room.avatar", "state_key": "", )"
                              R"("content": {"url": "mxc://lumo.test/groupphoto"}}])";
    const QString own = makeRoom(kLogin, R"("name": "Своя", "preset": "private_chat")" + avatar);
    const QString other = makeRoom(kDetailsAnnaLogin, R"("name": "Чужая", "preset": "private_chat", "members": [")" +
                                                          kLogin.toUtf8() + "\"]" + avatar);
    connectRoot();
    for (const auto& [room, may] : {std::pair{own, true}, std::pair{other, false}}) {
        SCOPED_TRACE(room.toStdString());
        const RoomPtr group = root->getRoomById(room);
        ASSERT_TRUE(group);
        // Both rooms must have a photo. Otherwise the missing remove option in the second could be
        // put down to there being nothing to remove, instead of to the user's rights.
        ASSERT_TRUE(group->avatarUri());
        ASSERT_EQ(group->canChangeAvatar(), may);
        GroupCreateAndUpdatePageInitData data;
        data.group = group;
        GroupCreateAndUpdatePage page(groupContext(), data);
        EXPECT_EQ(page.showsRemovePhoto(), may);
        EXPECT_EQ(page.avatarEditor()->settings().isEditable, may);
    }
}
