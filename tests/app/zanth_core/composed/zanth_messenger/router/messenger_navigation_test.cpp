// The navigation routines over the real route table: where each one lands, what the pickers it
// opens hand back, and the pages without a route, which open only once a screen set their opener.

#include "app/zanth_core/composed/zanth_messenger/stores/room_admin_fixture.h"

#include "support/ui/surface_taps.h"
#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/router_view.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_messenger/pages/contact_selection/contact_selection_page.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_messenger/router/messenger_pages.h"
#include "zanth_messenger/router/messenger_routes.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/stores/messenger_white_list_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/room_selection_state.h"
#include "zanth_messenger/stores/room_state.h"

#include <QtGlobal>

using namespace messenger_stand;

namespace {

// A Qt message handler is a plain function pointer and cannot capture anything, so the texts it
// collects have to live in a global.
QStringList g_logged;
// Handler that was active before the recording one. It is used both for forwarding each message
// and for restoring the old state afterwards.
QtMessageHandler g_previousHandler = nullptr;

// Stores the text whatever its severity, then forwards it, so the usual output still appears while
// messages are being counted.
void recordingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    g_logged << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Keeps the openers of one test, and those the composed program set, from reaching the next.
struct OpenersReset {
    // The openers sit in the MessengerPages singleton and outlive a test, so they are cleared on
    // entry as well as on exit. Entry matters for the checks that expect no opener at all.
    OpenersReset() { clear(); }
    ~OpenersReset() { clear(); }
    static void clear() {
        // A null opener means the page has none. Any page name given an opener in these tests has
        // to be listed here: an opener left behind may hold references to locals of a finished
        // test.
        for (const QString& name : {routeless::thread, routeless::roomSource, routeless::eventSource,
                                    routeless::pollResult, routeless::createPoll, routeless::photoGallery,
                                    routeless::roomSelection})
            MessengerPages::instance().setRouteless(name, nullptr);
    }
};

} // namespace

// Builds routers that start at /messenger without any widget, so a test can judge a navigation by
// the router's location alone.
class MessengerNavigationStand : public RoomAdminStand {
protected:
    // The root hook keeps a reference to the state, so the state has to outlive every use of the
    // hooks. The repository is looked up at each call, not when the hooks are built.
    MessengerRoutesHooks hooksFor(MessengerState& state) {
        MessengerRoutesHooks hooks;
        hooks.root = [&state] { return &state; };
        hooks.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        return hooks;
    }
    // The routes are installed before the start, so that the first location already meets the
    // messenger's own routes. Each call returns a fresh router, and a test's expected location
    // never depends on pages an earlier case pushed.
    std::unique_ptr<ZanthRouter> startedRouter(MessengerState& state) {
        auto router = std::make_unique<ZanthRouter>(declareRouteTree());
        installMessengerRoutes(*router, hooksFor(state));
        router->start(QStringLiteral("/messenger"));
        return router;
    }
    // Handling one event can post another, hence several passes. It suits checks that nothing has
    // moved, where there is no change for spinUntil to wait for. It does not wait for timers that
    // are not yet due.
    static void settleEvents() {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(MessengerNavigationStand, EachPushRoutineLandsOnItsRoute) {
    MessengerState& state = connectRoot();
    // Room ids contain colons, which the paths carry as "--": an id like "!a:lumo.test" becomes
    // "!a--lumo.test". The copy is needed because replace() changes the string in place.
    const QString encoded = QString(roomId).replace(':', "--");
    struct Case {
        const char* what;
        std::function<void(ZanthRouter&)> go;
        QString expected;
    };
    // Runs a routine's task in the background, since these cases look only at the location and
    // have no use for the result.
    const auto forget = [](QCoro::Task<QVariant> task) {
        // The coroutine reads the task out of the lambda's own capture, so the lambda must stay
        // alive until the coroutine ends. It is mutable because moving the captured task out
        // changes it.
        spawn(QCoreApplication::instance(),
              [task = std::move(task)]() mutable -> QCoro::Task<void> { co_await std::move(task); }, "test push");
    };
    // Some routines choose their route by argument. The folder routine without a name gives
    // /folders/create, with a name adds ?name=, and in edit mode puts the name into the path.
    // Likewise the channel routine opens the creation form without a room and the room's edit page
    // with one.
    const Case cases[] = {
        {"white list", [&](ZanthRouter& r) { forget(mnav::goToWhiteListPage(r)); }, "/messenger/white_list"},
        {"archive", [&](ZanthRouter& r) { forget(mnav::goToMessengerArchivePage(r)); }, "/messenger/archive"},
        {"start conversation", [&](ZanthRouter& r) { forget(mnav::goToStartConversationPage(r)); },
         "/messenger/send-message-contact-selection"},
        {"folders", [&](ZanthRouter& r) { forget(mnav::goToAvailableFoldersPage(r)); }, "/messenger/folders"},
        {"channel entry", [&](ZanthRouter& r) { forget(mnav::goToNewChannelCreatingPage(r)); },
         "/messenger/channel-create-preview"},
        {"invitations", [](ZanthRouter& r) { mnav::goToRoomInvitationsPage(r); }, "/messenger/invitations"},
        {"new channel", [](ZanthRouter& r) { mnav::goToChannelCreateOrEditPage(r); }, "/messenger/channel-create"},
        {"edit channel", [&](ZanthRouter& r) { mnav::goToChannelCreateOrEditPage(r, state.getRoomById(roomId)); },
         "/messenger/room/" + encoded + "/details/edit"},
        {"members", [&](ZanthRouter& r) { mnav::goToRoomMembersPage(r, roomId); },
         "/messenger/room/" + encoded + "/details/members"},
        {"moderators", [&](ZanthRouter& r) { mnav::goToRoomMembersPage(r, roomId, RoomMembersShowMode::moderators); },
         "/messenger/room/" + encoded + "/details/moderators"},
        {"new folder without a name", [](ZanthRouter& r) { mnav::goToCreateOrEditFolderPage(r); },
         "/messenger/folders/create"},
        {"new folder", [](ZanthRouter& r) { mnav::goToCreateOrEditFolderPage(r, QStringLiteral("Работа")); },
         "/messenger/folders/create?name=Работа"},
        {"edit folder",
         [](ZanthRouter& r) { mnav::goToCreateOrEditFolderPage(r, QStringLiteral("Работа"), CreateFolderMode::edit); },
         "/messenger/folders/edit/Работа"},
        {"group form", [&](ZanthRouter& r) { forget(mnav::goToGroupCreateAndUpdatePage(r)); },
         "/messenger/create-group"},
        {"moderators step", [&](ZanthRouter& r) { forget(mnav::goToChannelSelectModeratorsPage(r, {}, {})); },
         "/messenger/channel-create/select-moderators"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto router = startedRouter(state);
        c.go(*router);
        // The location may hold percent-encoded text, where "Р" is %D0%A0, so it is decoded before
        // it is compared with the readable form. Polling is needed because a spawned push need not
        // be finished when the call returns.
        EXPECT_TRUE(spinUntil([&] { return QUrl::fromPercentEncoding(router->location().toUtf8()) == c.expected; }))
            << router->location().toStdString();
    }
}

TEST_F(MessengerNavigationStand, TheContactPickerCarriesItsTextsAndClosesAfterTheChoiceOnlyWhenAsked) {
    MessengerState& state = connectRoot();
    const MatrixProfile anna{QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test"), QStringLiteral("Анна"),
                             std::nullopt};
    for (const bool autoClose : {false, true}) {
        SCOPED_TRACE(autoClose);
        auto router = startedRouter(state);
        QList<MatrixProfile> chosen;
        mnav::ContactSelectionOptions options;
        options.autoCloseOnSelect = autoClose;
        // The task is held and not awaited, because the test itself has to make the choice while
        // the picker is still open.
        auto pushing = mnav::goToContactSelectionPage(
            *router, {anna}, [&chosen](const QList<MatrixProfile>& people) { chosen = people; }, options);
        ASSERT_TRUE(spinUntil([&] { return router->location() == "/messenger/contact-selection"; }));
        // No view exists here, so no picker widget is built. The test reads the data the pushed
        // route carries and plays the picker's part by calling onSelect itself.
        const auto data = router->pushed().constLast().extra.value<ContactSelectionPageInitData>();
        // Only autoCloseOnSelect was set in the options, so these values are the routine's
        // defaults.
        EXPECT_EQ(data.title, "Выберите пользователей");
        EXPECT_EQ(data.buttonText, "Пригласить");
        EXPECT_EQ(data.searchHint, "Поиск по ФИО");
        EXPECT_EQ(data.mode, ContactSelectionMode::multi);
        EXPECT_TRUE(data.showSelection);
        EXPECT_FALSE(data.canSkip);
        // The profiles passed as the second argument are the ones the picker has to leave out.
        ASSERT_EQ(data.excludedProfiles.size(), 1);

        // One call has to do two things: hand the people to the caller's callback and, with
        // autoCloseOnSelect, leave the picker for the page beneath it.
        data.onSelect({anna});
        // Waiting for a condition would prove nothing when the picker should stay open, since the
        // location already matches. The events are run first, so that an unwanted close would
        // show.
        settleEvents();
        EXPECT_EQ(chosen.size(), 1);
        EXPECT_EQ(router->location(), autoClose ? "/messenger" : "/messenger/contact-selection");
    }
}

TEST_F(MessengerNavigationStand, AddingToTheWhiteListOpensTheListOnlyWhenSomebodyWasChosenAndAsked) {
    MessengerState& state = connectRoot();
    const MatrixProfile anna{QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test"), QStringLiteral("Анна"),
                             std::nullopt};
    struct Case {
        bool goToListAfter;
        QList<MatrixProfile> chosen;
        const char* expected;
    };
    // The white list opens only when both conditions hold. Dropping either the request or the
    // chosen people leads back to /messenger, the page under the picker.
    const Case cases[] = {
        {true, {anna}, "/messenger/white_list"},
        {false, {anna}, "/messenger"},
        {true, {}, "/messenger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        auto router = startedRouter(state);
        QList<std::pair<QString, char32_t>> snacks;
        mnav::goToAddContactsToWhiteList(
            *router, state, [&snacks](const QString& text, char32_t icon) { snacks.append({text, icon}); },
            c.goToListAfter);
        ASSERT_TRUE(spinUntil([&] { return router->location() == "/messenger/contact-selection"; }));
        const auto data = router->pushed().constLast().extra.value<ContactSelectionPageInitData>();
        EXPECT_EQ(data.title, "Белый список");
        EXPECT_EQ(data.buttonText, "Добавить в Белый список");
        EXPECT_EQ(data.searchHint, "Поиск контактов");

        data.onSelect(c.chosen);
        // The message is expected in all three cases, the empty choice included, so it can be
        // waited for before the final location is checked.
        ASSERT_TRUE(spinUntil([&] { return !snacks.isEmpty(); }));
        EXPECT_EQ(snacks.constFirst().first, mnav::kWhiteListAddedText);
        EXPECT_EQ(snacks.constFirst().second, char32_t(59400));
        EXPECT_TRUE(spinUntil([&] { return router->location() == c.expected; })) << router->location().toStdString();
    }
}

TEST_F(MessengerNavigationStand, TheFirstWhiteListIsSavedThroughThePickersOwnButtonAndShown) {
    MessengerState& state = connectRoot();
    const MatrixProfile anna{QStringLiteral("@anna.sokolova_go.lumo.test:lumo.test"), QStringLiteral("Анна"),
                             std::nullopt};
    ZanthRouter router(declareRouteTree());
    installMessengerRoutes(router, hooksFor(state));
    KitContext kit;
    // The picker as the program builds it; the button's press pops the very page that holds it.
    router.routes().setBuilder(QStringLiteral("contact_selection_page"), [&kit](const RouterState& route) -> QWidget* {
        // Decodes the same route data that the other tests read directly, but gives it to a real
        // page.
        ContactSelectionPageContext context;
        context.kit = &kit;
        context.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        return new ContactSelectionPage(context, route.extra.value<ContactSelectionPageInitData>());
    });
    // Declared after the router and the kit it refers to, so it is destroyed before them.
    RouterView view(router, kit);
    GlobalDispatchingObserver rootPages;
    DispatchingObserver workspace;
    view.setObservers(&rootPages, &workspace);
    view.resize(1000, 700);
    view.show();
    router.start(QStringLiteral("/messenger"));
    QList<QString> snacks;
    mnav::goToAddContactsToWhiteList(router, state, [&snacks](const QString& text, char32_t) { snacks.append(text); });
    ContactSelectionPage* picker = nullptr;
    // The page appears only while events are processed, so the search is repeated until it
    // succeeds, and the condition also stores the pointer that was found.
    ASSERT_TRUE(spinUntil([&] { return (picker = view.findChild<ContactSelectionPage*>()) != nullptr; }));
    picker->tapProfile(anna);
    QWidget* add = nullptr;
    // The button is found by its label key and searched for repeatedly, as it need not be there
    // right after the profile is tapped.
    ASSERT_TRUE(spinUntil([&] { return (add = testsupport::labelled(picker, QStringLiteral("@idNextBtn"))) != nullptr; }));
    // The press closes the page, so neither picker nor add may be used after this line.
    testsupport::tap(add);

    ASSERT_TRUE(spinUntil([&] { return !stand.requests(QStringLiteral("/_matrix/client/api/v1/whitelist")).empty() &&
                                       !snacks.isEmpty(); }));
    // The address also receives requests other than saves, so only the PUT ones are kept. Exactly
    // one is expected, which would expose a press that saved twice.
    const auto saves = stand.requests(QStringLiteral("/_matrix/client/api/v1/whitelist"));
    std::vector<std::string> puts;
    for (const auto& request : saves) {
        if (request.method == "PUT")
            puts.push_back(request.body.toStdString());
    }
    ASSERT_EQ(puts.size(), 1u);
    // The request carries the list of user ids, and with no earlier contacts that is Anna alone.
    EXPECT_EQ(boost::json::parse(puts.front()).at("users"), boost::json::array{anna.userId.toStdString()});
    EXPECT_EQ(snacks.constFirst(), mnav::kWhiteListAddedText);
    EXPECT_TRUE(spinUntil([&] { return router.location() == "/messenger/white_list"; })) << router.location().toStdString();
    // The server's answer and the local state are separate things: the store has to show the new
    // contact too.
    EXPECT_TRUE(spinUntil([&] { return state.whiteListState().contacts().size() == 1; }));
}

TEST_F(MessengerNavigationStand, RoomSearchingPopsBackToAnOpenRoomOrOpensIt) {
    MessengerState& state = connectRoot();
    RoomState& room = *state.getRoomState(roomId);
    runSync(room.initialize(std::nullopt, std::nullopt, false));
    const QString encoded = QString(roomId).replace(':', "--");

    {
        auto router = startedRouter(state);
        // No view feeds this observer, so the test reports the open room page by hand. The
        // observer's arguments hold the plain room id, while the router's parameters take the
        // encoded one.
        DispatchingObserver workspace;
        ObservedRoute roomPage;
        roomPage.name = QStringLiteral("room_page");
        roomPage.arguments = {{QStringLiteral("roomId"), roomId}};
        workspace.didPush(std::make_shared<const ObservedRoute>(roomPage), nullptr);
        auto roomOpen = router->pushNamed(QStringLiteral("room_page"), {{QStringLiteral("roomId"), encoded}});
        ASSERT_TRUE(spinUntil([&] { return router->location() == "/messenger/room/" + encoded; }));
        auto details = router->pushNamed(QStringLiteral("room_details_page"), {{QStringLiteral("roomId"), encoded}});
        ASSERT_TRUE(spinUntil([&] { return router->location().endsWith("/details"); }));
        // The observer knows a page for this room, so the routine goes back from the details to
        // that page and switches on the search there.
        runSync(mnav::goToRoomSearching(*router, workspace, room));
        EXPECT_TRUE(spinUntil([&] { return router->location() == "/messenger/room/" + encoded; }));
        EXPECT_TRUE(room.isSearchingMode());
    }
    // The search mode belongs to the room, which both blocks share. Without this reset the last
    // check would pass even if the second call did nothing.
    room.selection().cancelSearching();
    {
        auto router = startedRouter(state);
        // An empty observer knows of no open room, so the room page has to be opened from
        // /messenger. The temporary lives until the whole statement ends, which covers the
        // blocking run.
        runSync(mnav::goToRoomSearching(*router, DispatchingObserver(), room));
        EXPECT_TRUE(spinUntil([&] { return router->location().startsWith("/messenger/room/" + encoded); }))
            << router->location().toStdString();
        EXPECT_TRUE(room.isSearchingMode());
    }
}

TEST_F(MessengerNavigationStand, PagesWithoutARouteOpenThroughTheirOpenerAndOtherwiseNotAtAll) {
    MessengerState& state = connectRoot();
    OpenersReset reset;
    const RoomPtr room = state.getRoomById(roomId);
    struct Case {
        const char* what;
        std::function<void(ZanthRouter&)> go;
        QString name;
        RoutelessNavigator navigator;
        RoutelessForm form;
        // Checks the data specific to one page, as the name, navigator and form are compared for
        // every case alike.
        std::function<bool(const RoutelessPage&)> arguments;
    };
    const auto forget = [](QCoro::Task<QVariant> task) {
        spawn(QCoreApplication::instance(),
              [task = std::move(task)]() mutable -> QCoro::Task<void> { co_await std::move(task); }, "test open");
    };
    // Only the fields that the checks below read, or that identify the object, are filled in.
    MessagePoll poll;
    poll.eventId = QStringLiteral("$poll");
    PhotoMessage photo;
    photo.url = QStringLiteral("mxc://lumo.test/photo");
    ZanthUser user(QStringLiteral("guid-1"));
    // Three routines share the roomSelection page and differ only in what they pass: a plain
    // choice has neither messages nor a contact, sharing a contact sets the contact, and sharing
    // photos adds one message per photo, here one.
    const Case cases[] = {
        {"thread", [&](ZanthRouter& r) { mnav::goToThread(r, roomId, QStringLiteral("$root")); }, routeless::thread,
         RoutelessNavigator::context, RoutelessForm::plain,
         [&](const RoutelessPage& p) { return p.roomId == roomId && p.eventId == "$root"; }},
        {"room source", [&](ZanthRouter& r) { forget(mnav::gotoRoomSourcePage(r, room)); }, routeless::roomSource,
         RoutelessNavigator::context, RoutelessForm::plain, [&](const RoutelessPage& p) { return p.room == room; }},
        {"poll results", [&](ZanthRouter& r) { forget(mnav::goToPollAnswerDetailPage(r, poll, room)); },
         routeless::pollResult, RoutelessNavigator::root, RoutelessForm::plain,
         [&](const RoutelessPage& p) { return p.poll && p.poll->eventId == "$poll" && p.room == room; }},
        {"poll form", [&](ZanthRouter& r) { forget(mnav::goToRoomCreatePoll(r, true, std::nullopt, room)); },
         routeless::createPoll, RoutelessNavigator::root, RoutelessForm::fullScreen,
         [&](const RoutelessPage& p) { return p.onBehalfOfChannel && !p.replyEvent && p.room == room; }},
        {"gallery",
         [&](ZanthRouter& r) {
             mnav::PhotoGalleryOptions options;
             options.initialIndex = 1;
             forget(mnav::goToEventPhotoGallery(r, {photo, photo}, options));
         },
         routeless::photoGallery, RoutelessNavigator::root, RoutelessForm::zoom,
         [](const RoutelessPage& p) { return p.photos.size() == 2 && p.initialIndex == 1 && p.text.isEmpty(); }},
        {"room picker", [](ZanthRouter& r) { mnav::goToRoomSelectPage(r); }, routeless::roomSelection,
         RoutelessNavigator::root, RoutelessForm::plain,
         [](const RoutelessPage& p) { return p.title == "Выбрать чат" && p.messages.isEmpty() && !p.contact; }},
        {"share contact", [&](ZanthRouter& r) { mnav::goToShareContactPage(r, user); }, routeless::roomSelection,
         RoutelessNavigator::root, RoutelessForm::plain,
         [](const RoutelessPage& p) { return p.title == "Отправить контакт" && p.contact && p.messages.isEmpty(); }},
        {"share photos", [&](ZanthRouter& r) { mnav::goToSharePhotos(r, {photo}); }, routeless::roomSelection,
         RoutelessNavigator::root, RoutelessForm::plain,
         [](const RoutelessPage& p) { return p.title == "Выбрать чат" && p.messages.size() == 1; }},
    };

    // The table is run twice, first with no openers set. Recording covers only that pass, and
    // clearing the list makes the counts below start from zero.
    g_logged.clear();
    g_previousHandler = qInstallMessageHandler(recordingHandler);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto router = startedRouter(state);
        c.go(*router);
        // The second call shows that a repeated attempt leaves the location alone and adds no
        // further message.
        c.go(*router);
        settleEvents();
        EXPECT_EQ(router->location(), "/messenger");
    }
    // The loop above uses only EXPECT checks, which do not return early, so the old handler is
    // always put back. An ASSERT there could leave the recording one installed.
    qInstallMessageHandler(g_previousHandler);
    // Messages are counted by page name, not by call: roomSelection is tried by three cases twice
    // each, six attempts in all, and still has to give one message.
    for (const QString& name : {routeless::thread, routeless::pollResult, routeless::roomSelection})
        EXPECT_EQ(g_logged.filter(name).size(), 1) << name.toStdString();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto router = startedRouter(state);
        // The opener refers to this local, so it is valid for this round only. A later case with
        // the same name replaces it, and OpenersReset removes what remains at the end.
        std::optional<RoutelessPage> opened;
        MessengerPages::instance().setRouteless(
            c.name, [&opened](ZanthRouter&, const RoutelessPage& page) -> QCoro::Task<QVariant> {
                // Copied, because the reference belongs to the caller and the checks run after the
                // opener has returned.
                opened = page;
                co_return QVariant(QStringLiteral("closed"));
            });
        c.go(*router);
        // This has to be an ASSERT: the lines below dereference the optional, which must not be
        // empty.
        ASSERT_TRUE(spinUntil([&] { return opened.has_value(); }));
        EXPECT_EQ(opened->name, c.name);
        EXPECT_EQ(opened->navigator, c.navigator);
        EXPECT_EQ(opened->form, c.form);
        EXPECT_TRUE(c.arguments(*opened));
    }

    // No case in the table sets an opener for eventSource, so the first call still finds none and
    // gives an empty QVariant. With an opener set, its result has to come back to the caller
    // unchanged.
    auto router = startedRouter(state);
    EXPECT_EQ(runSync(mnav::goToEventSourceCode(*router, Event())), QVariant());
    MessengerPages::instance().setRouteless(routeless::eventSource,
                                            [](ZanthRouter&, const RoutelessPage&) -> QCoro::Task<QVariant> {
                                                co_return QVariant(QStringLiteral("closed"));
                                            });
    EXPECT_EQ(runSync(mnav::goToEventSourceCode(*router, Event())), QVariant(QStringLiteral("closed")));
}
