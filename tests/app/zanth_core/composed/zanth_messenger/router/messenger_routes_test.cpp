// The messenger's routes over the real route table: where a location without its argument ends,
// which room store a room location prepares, and what the picker routes hand their page.

#include "zanth_common/router/redirects.h"
#include "app/zanth_core/composed/zanth_messenger/stores/room_admin_fixture.h"

#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/router_view.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_messenger/router/messenger_routes.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_messenger/stores/room_state.h"

#include <QUrl>

using namespace messenger_stand;

namespace {

// The comparison is exact, so "!a--srv" and "!a:srv" count as two rooms. The tests lean on this: a
// store found under the encoded spelling means that a route forgot to decode its parameter.
bool hasRoomState(MessengerState& root, const QString& roomId) {
    for (RoomState* state : root.roomStates()) {
        if (state->roomId() == roomId)
            return true;
    }
    return false;
}

// Meant for tests that expect nothing to happen and so have no condition to hand to spinUntil. One
// pass may run a handler that queues further events, hence several passes; the count is fixed, so
// an idle queue cannot hang the test.
void settleEvents() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class MessengerRoutesStand : public RoomAdminStand {
protected:
    // The hooks keep a reference to the state and a pointer to this fixture. Declare the state
    // before the router that receives them, as the tests do, so that it is destroyed after the
    // router. The repository is looked up in the registry at each call rather than captured once.
    MessengerRoutesHooks hooksFor(MessengerState& state) {
        MessengerRoutesHooks hooks;
        hooks.root = [&state] { return &state; };
        hooks.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        // The second string is dropped on purpose; the texts are gathered in the fixture instead
        // of being shown in a dialog.
        hooks.showDirectChatError = [this](const QString& text, const QString&) { directChatErrors << text; };
        return hooks;
    }
    // Builds a location by hand, so a picker's init data can be asked for without navigating. The
    // room id goes in exactly as given, and the picker test passes the real id with its ':' rather
    // than the "--" form.
    RouterState stateOf(const QString& name, const QString& roomIdParameter, QMap<QString, QString> query = {}) {
        RouterState state;
        state.name = name;
        state.pathParameters = {{QStringLiteral("roomId"), roomIdParameter}};
        state.queryParameters = std::move(query);
        return state;
    }
    // Counts context requests among the recorded room requests. The count accumulates over the
    // test, so a check for zero has to come before the navigation that is expected to raise it.
    std::size_t contextRequests() {
        std::size_t found = 0;
        for (const auto& request : stand.requests(QStringLiteral("/_matrix/client/v3/rooms/")))
            found += request.path.contains("/context/") ? 1 : 0;
        return found;
    }
    QStringList directChatErrors;
};

// No RouterView is attached, so no page is built and the test sees the redirects alone. One router
// walks through the whole table, which means that each case starts where the one before it ended.
TEST_F(MessengerRoutesStand, LocationsWithoutTheirArgumentGoBackToWhereTheyCanBeReached) {
    MessengerState& state = connectRoot();
    ZanthRouter router(declareRouteTree());
    installMessengerRoutes(router, hooksFor(state));

    // One navigation: where to go, what travels with it, and where the router must end. An empty
    // QVariant stands for a location opened without its argument, as when it is typed or restored.
    struct Case {
        const char* location;
        QVariant extra;
        const char* expected;
    };
    // Default-constructed values are enough, because these cases turn on the type held in the
    // extra and not on its contents.
    ContactSelectionPageInitData picker;
    GroupCreateAndUpdatePageInitData group;
    ChannelSelectModeratorsPageInitData moderators;
    // The two channel-check-data rows show that an argument of the wrong type counts as none: with
    // a contact picker's data the route still falls back to /messenger/channel-create. The
    // show-attachment-files rows end at /messenger with their data and without it.
    const Case cases[] = {
        {"/messenger/channel-create/channel-check-data", {}, "/messenger/channel-create"},
        {"/messenger/channel-create/channel-check-data", QVariant::fromValue(picker), "/messenger/channel-create"},
        {"/messenger/channel-create/select-moderators", {}, "/messenger/channel-create"},
        {"/messenger/channel-create/select-moderators", QVariant::fromValue(moderators),
         "/messenger/channel-create/select-moderators"},
        {"/messenger/contact-selection", {}, "/messenger"},
        {"/messenger/contact-selection", QVariant::fromValue(picker), "/messenger/contact-selection"},
        {"/messenger/create-group", {}, "/messenger/create-group-contact-selection"},
        {"/messenger/create-group", QVariant::fromValue(group), "/messenger/create-group"},
        {"/messenger/show-attachment-files", QVariant::fromValue(RoomAttachmentDialogInitData{}), "/messenger"},
        {"/messenger/show-attachment-files", {}, "/messenger"},
    };
    router.start(QStringLiteral("/messenger"));
    // The location is read right after go() with no turn of the event loop, so a redirect has to
    // be settled inside the call. EXPECT lets the loop go on after a mismatch, and the trace then
    // names the row that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        router.go(QString::fromUtf8(c.location), c.extra);
        EXPECT_EQ(router.location(), QString::fromUtf8(c.expected));
    }
}

// Follows one room without an initial event, one with it, and one whose screen is replaced after
// installation. The order matters: the context request count must still be zero when the second
// room is opened.
TEST_F(MessengerRoutesStand, ARoomLocationPreparesTheDecodedRoomWithItsInitialEvent) {
    const QString other = createRoom("Другая");
    sendMessage(roomId, "здесь");
    sendMessage(other, "там");
    MessengerState& state = connectRoot();
    ZanthRouter router(declareRouteTree());
    installMessengerRoutes(router, hooksFor(state));
    // The pages are built by the program's view; none of these routes has a screen yet, so each
    // shows its placeholder and still prepares its room.
    KitContext kit;
    RouterView view(router, kit);
    GlobalDispatchingObserver rootPages;
    DispatchingObserver workspace;
    // The second observer receives the workspace pages as the view shows them; the checks on
    // lastRoute() below read what it was told.
    view.setObservers(&rootPages, &workspace);
    view.resize(1000, 700);
    view.show();
    router.start(QStringLiteral("/messenger"));
    // The id is taken by value because QString::replace edits in place; the caller's id keeps its
    // colon. "!abc:srv" becomes "!abc--srv" in the path.
    const auto encode = [](QString id) { return id.replace(':', "--"); };
    // An event the rooms do not hold: opening at it asks the server for its context.
    const QByteArray event = QUrl::toPercentEncoding(QStringLiteral("$absent"));

    // A plain "i" carries no initial event: the room opens at its end.
    router.go("/messenger/room/" + encode(other) + "?initialEventId=" + event);
    ASSERT_TRUE(spinUntil([&] { return hasRoomState(state, other); }));
    RoomState* plain = state.getRoomState(other);
    // Waiting for the history to finish its start is what gives the next check its meaning.
    // Without the wait, zero context requests could just mean that the room had not asked yet.
    ASSERT_TRUE(spinUntil([&] { return plain->historyState() != nullptr && !plain->isInitializing(); }));
    EXPECT_EQ(contextRequests(), 0u);

    // This key begins with an accented í, which is sent as "%C3%AD" followed by the plain rest of
    // the name. The event reaches the room only if the names in the query are decoded as well as
    // the values.
    router.go("/messenger/room/" + encode(roomId) + "?" + QUrl::toPercentEncoding(QStringLiteral("ínitialEventId")) +
              "=" + event);
    ASSERT_TRUE(spinUntil([&] { return contextRequests() > 0; }));
    EXPECT_TRUE(hasRoomState(state, roomId));
    // A store under the "--" spelling would mean that the raw path parameter had been used as the
    // room id.
    EXPECT_FALSE(hasRoomState(state, encode(roomId)));
    ASSERT_TRUE(workspace.lastRoute());
    EXPECT_EQ(workspace.lastRoute()->name, "room_page");
    // The whole map is compared, so the observed route carries the decoded id and nothing else;
    // the initial event does not appear among its arguments.
    EXPECT_EQ(workspace.lastRoute()->arguments, (QVariantMap{{QStringLiteral("roomId"), roomId}}));
    EXPECT_TRUE(workspace.containsRoomWithId(roomId));

    // A screen set after the routes were installed keeps the preparation: the details of a room
    // not yet prepared get its store.
    const QString third = createRoom("Третья");
    int built = 0;
    // Replaces the screen of a route that is already installed. The wait below asks for exactly
    // one build together with the store, so it fails if the new builder displaces the preparation
    // or if the page is built twice.
    router.routes().setBuilder(QStringLiteral("room_details_page"), [&built](const RouterState&) -> QWidget* {
        ++built;
        return new QWidget;
    });
    router.go("/messenger/room/" + encode(third) + "/details");
    ASSERT_TRUE(spinUntil([&] { return built == 1 && hasRoomState(state, third); }));
    EXPECT_EQ(workspace.lastRoute()->arguments, (QVariantMap{{QStringLiteral("roomId"), third}}));
}

// Both nested pages take their room from the same path parameter as the room page does, and must
// turn "--" back into ':' before a store is made.
TEST_F(MessengerRoutesStand, MembersAndModeratorsDecodeTheRoomIdLikeEveryRoomRoute) {
    MessengerState& state = connectRoot();
    ZanthRouter router(declareRouteTree());
    installMessengerRoutes(router, hooksFor(state));
    KitContext kit;
    RouterView view(router, kit);
    GlobalDispatchingObserver rootPages;
    DispatchingObserver workspace;
    view.setObservers(&rootPages, &workspace);
    view.resize(1000, 700);
    view.show();
    router.start(QStringLiteral("/messenger"));
    const QString encoded = QString(roomId).replace(':', "--");
    for (const char* tail : {"/details/members", "/details/moderators"}) {
        // Tells the two tails apart in a failure message, since the checks inside the loop are the
        // same for both.
        SCOPED_TRACE(tail);
        router.go("/messenger/room/" + encoded + QString::fromLatin1(tail));
        ASSERT_TRUE(spinUntil([&] { return hasRoomState(state, roomId); }));
        // Checked after the real room's store is there, so the page has had its chance to make a
        // wrong one.
        EXPECT_FALSE(hasRoomState(state, encoded));
    }
    // "::" in a path is a room id like any other: no crash, a store of its own.
    router.go(QStringLiteral("/messenger/room/::/details"));
    ASSERT_TRUE(spinUntil([&] { return hasRoomState(state, QStringLiteral("::")); }));
}

// The init data is asked for directly through pickerInitDataFor and the router is never started,
// so no picker page takes part. The choice is made by calling onSelect by hand.
TEST_F(MessengerRoutesStand, ThePickerRoutesLeaveOutWhoMustNotBeOfferedAndActOnTheChoice) {
    const QString room = makeRoom(kLogin, R"("name": "С Анной", "preset": "private_chat", "members": ["anna.sokolova@go.lumo.test"])");
    MessengerState& state = connectRoot();
    ZanthRouter router(declareRouteTree());
    const MessengerRoutesHooks hooks = hooksFor(state);
    installMessengerRoutes(router, hooks);
    RoomState* prepared = state.getRoomState(room);
    // The pickers derive their lists from the room's members. Asking before both members are known
    // could give a list without Anna and fail for the wrong reason.
    ASSERT_TRUE(spinUntil([&] { return prepared->room() && prepared->room()->members().size() == 2; }));

    const auto invite = pickerInitDataFor(router, hooks, stateOf("invite_contact_selection_page", room));
    ASSERT_TRUE(invite.has_value());
    EXPECT_EQ(invite->mode, ContactSelectionMode::multi);
    EXPECT_EQ(invite->buttonText, "Далее");
    QStringList excluded;
    for (const MatrixProfile& profile : invite->excludedProfiles)
        excluded << profile.userId;
    // The order of the excluded profiles is not part of the contract, so the ids are sorted before
    // they are compared. The expected list has to be written in sorted order too.
    excluded.sort();
    EXPECT_EQ(excluded, (QStringList{"@anna.sokolova_go.lumo.test:lumo.test", messenger_stand::kMe}));
    // Stands in for the user's pick. The invitation goes out asynchronously, so the test waits for
    // a POST to a room path and then looks for one that ends in "/invite".
    invite->onSelect({MatrixProfile{"@pavel.kuznetsov_rf.lumo.test:lumo.test", std::nullopt, std::nullopt}});
    ASSERT_TRUE(spinUntil([&] { return !requestsTo("/_matrix/client/v3/rooms/", "POST").empty(); }));
    bool invited = false;
    for (const auto& request : requestsTo("/_matrix/client/v3/rooms/", "POST"))
        invited = invited || request.path.endsWith("/invite");
    EXPECT_TRUE(invited);

    const auto moderators = pickerInitDataFor(router, hooks, stateOf("add_moderators_contact_selection_page", room));
    ASSERT_TRUE(moderators.has_value());
    EXPECT_EQ(moderators->buttonText, "Выбрать");
    // This picker names its candidates instead of listing exclusions. Of the room's two members
    // just Anna remains, so the current user cannot be chosen as a new moderator here.
    ASSERT_EQ(moderators->scopeProfiles.size(), 1);
    EXPECT_EQ(moderators->scopeProfiles.first().userId, "@anna.sokolova_go.lumo.test:lumo.test");

    // This route belongs to no room, so its room id is a null string. With no members to leave
    // out, the exclusion list comes down to the current user.
    const auto message = pickerInitDataFor(router, hooks, stateOf("contact_selection_send_message", QString()));
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->mode, ContactSelectionMode::single);
    EXPECT_EQ(message->title, "Написать сообщение");
    ASSERT_EQ(message->excludedProfiles.size(), 1);
    EXPECT_EQ(message->excludedProfiles.first().userId, messenger_stand::kMe);
}

TEST(MessengerNavigation, TheContactCardGetsTheEmployeesLoginNotTheMatrixId) {
    struct Case {
        const char* userId;
        const char* upn;
    };
    // The last two cases are the edges. An id with no '@', '_' or ':' passes through unchanged,
    // and "@a_b_c" becomes "a@b@c", so each underscore is replaced and a missing server part is no
    // error.
    for (const Case& c : {Case{"@ivan_petrov:srv", "ivan@petrov"}, Case{"@ivan.petrov_go.lumo.test:lumo.test",
                                                                        "ivan.petrov@go.lumo.test"},
                          Case{"plain", "plain"}, Case{"@a_b_c", "a@b@c"}}) {
        EXPECT_EQ(mnav::fetchUserUpn(QString::fromUtf8(c.userId)), QString::fromUtf8(c.upn)) << c.userId;
    }
}

// No RouterView runs here, so nothing reports pages to the observer; the test plays that part
// itself with didPush.
TEST_F(MessengerRoutesStand, OpenDetailsArePoppedBackToAndTheFirstRouteStopsTheWayBack) {
    MessengerState& state = connectRoot();
    ZanthRouter router(declareRouteTree());
    installMessengerRoutes(router, hooksFor(state));
    DispatchingObserver workspace;
    router.start(QStringLiteral("/messenger"));
    const QString encoded = QString(roomId).replace(':', "--");

    // The observer has seen no route yet, so this call has to open the details as a new page.
    mnav::goToRoomDetails(router, workspace, roomId);
    ASSERT_TRUE(spinUntil([&] { return router.location().endsWith("/details"); }));
    // Taken while the details are on top; it is the number to come back to later.
    const qsizetype depth = router.pages(NavigatorKind::workspace).size();
    ObservedRoute details;
    details.name = QStringLiteral("room_details_page");
    // The arguments hold the decoded id, the same form that the view reports for a room route.
    // goToRoomDetails is given that form too, so the two can be matched.
    details.arguments = {{QStringLiteral("roomId"), roomId}};
    workspace.didPush(std::make_shared<const ObservedRoute>(details), nullptr);

    // Unlike the mnav helpers, pushNamed fills the path parameter as it stands, so it needs the
    // encoded id.
    auto members = router.pushNamed(QStringLiteral("room_members_page"), {{QStringLiteral("roomId"), encoded}});
    ASSERT_TRUE(spinUntil([&] { return router.location().endsWith("/members"); }));
    mnav::goToRoomDetails(router, workspace, roomId);
    ASSERT_TRUE(spinUntil([&] { return router.location().endsWith("/details"); }));
    // The equal depth is the proof that the open details were popped back to. Pushing them again
    // would also end at "/details", but with two more pages on the stack: members and a second
    // details.
    EXPECT_EQ(router.pages(NavigatorKind::workspace).size(), depth);

    nav::popUntilFirstRoute(router);
    ASSERT_TRUE(spinUntil([&] { return router.location() == "/messenger"; }));
    EXPECT_EQ(router.pages(NavigatorKind::workspace).constLast().route->name, "messenger_page");
}

// Three rooms give three outcomes: in a group created by someone else nothing happens, a public
// channel hands its link to the callback, and the user's own group opens its page.
TEST_F(MessengerRoutesStand, InviteLinksOpenTheGroupsPageShowAChannelsLinkAndDoNothingWithoutTheRight) {
    const QByteArray me = kLogin.toUtf8();
    const QString channel = makeRoom("anna.sokolova@go.lumo.test",
                                     R"("name": "Канал", "preset": "public_chat", "visibility": "public", "members": [")" +
                                         me + R"("])");
    const QString foreignGroup =
        makeRoom("anna.sokolova@go.lumo.test", R"("name": "Чужая", "preset": "private_chat", "members": [")" + me + R"("])");
    MessengerState& state = connectRoot();
    ZanthRouter router(declareRouteTree());
    installMessengerRoutes(router, hooksFor(state));
    router.start(QStringLiteral("/messenger"));
    QStringList shown;
    const auto showLink = [&shown](const QString& link, const RoomPtr&) { shown << link; };

    mnav::goToGenerateRoomInviteLinks(router, state.getRoomById(foreignGroup), showLink);
    // Nothing should follow, so there is no condition to wait for. The queued events are run first
    // so that a late navigation would still be caught by the checks.
    settleEvents();
    EXPECT_EQ(router.location(), "/messenger");
    EXPECT_TRUE(shown.isEmpty());

    mnav::goToGenerateRoomInviteLinks(router, state.getRoomById(channel), showLink);
    settleEvents();
    EXPECT_EQ(router.location(), "/messenger");
    // The list was empty after the foreign group, so this one link came from the channel. The
    // location has not moved either.
    EXPECT_EQ(shown.size(), 1);

    mnav::goToGenerateRoomInviteLinks(router, state.getRoomById(roomId), showLink);
    ASSERT_TRUE(spinUntil([&] { return router.location().endsWith("/invite_links"); }));

    QStringList alerts;
    // The alert is checked without turning the event loop, so when no assistant chat can be opened
    // the refusal must be reported before the call returns.
    mnav::goToChatBotRoom(router, DispatchingObserver(), state, [&alerts](const QString& title) { alerts << title; });
    EXPECT_EQ(alerts, QStringList{"Не удалось перейти в чат с виртуальным ассистентом"});
}
