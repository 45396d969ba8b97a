// The composed program: the last open room follows the registered router, the invite-link route
// resolves its link there, the root store leaves the assistant's room out of its lists, and the
// open rooms reach the registry's repository, recorder and assistant through it.

#include "app/zanth_messenger/stores/sync_fixture.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/settings/login_domain.h"
#include "zanth_common/stores/voice_record_state.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_messenger/stores/last_open_room_id_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_virtual_assistant_state.h"

using namespace messenger_stand;

class ComposedSearchStand : public SyncStand {};

TEST_F(ComposedSearchStand, TheRouterTheInviteLinkRouteAndTheAssistantAreWiredInTheRegistry) {
    auto& registry = ServiceRegistry::instance();
    // The assistant's alias is made of the user's principal name.
    settings->setUser(boost::json::object{{"userPrincipalName", kLogin.toStdString()}});
    // Signed in and unlocked: the start-up's redirects let the messenger's pages through.
    settings->setPinCode("1111");
    settings->setUnlocked(true);
    registry.get<WorkspaceState>().setInitialized(true);
    MessengerState& root = registry.get<MessengerState>();
    runSync(root.initialize());
    ASSERT_TRUE(root.isLogged());

    // The first connection looked the assistant's room up; the root store's lists leave it out.
    auto& assistant = registry.get<MessengerVirtualAssistantState>();
    ASSERT_TRUE(spinUntil([&] { return assistant.roomId().has_value(); }))
        << assistant.error().toStdString() << " " << root.chatBotAllias().toStdString();
    EXPECT_EQ(root.chatBotRoomId(), assistant.roomId());
    EXPECT_FALSE(root.knownRoomIds().contains(*assistant.roomId()));
    EXPECT_TRUE(root.isChatBotReady());
    const QString corvaneUpn = "maria.volkova" + LoginDomainExt::value(LoginDomain::corvane);
    settings->setUser(boost::json::object{{"userPrincipalName", corvaneUpn.toStdString()}});
    EXPECT_FALSE(root.isChatBotReady()) << "a user of the Corvane family has no assistant";

    // What the open rooms reach through the root store is the registry's: they send through its
    // repository, record through the app's recorder and greet through its assistant.
    EXPECT_EQ(root.repository(), registry.find<MessengerRepository>());
    EXPECT_EQ(root.assistant(), &assistant);
    VoiceRecordState* recorder = registry.find<VoiceRecordState>();
    ASSERT_TRUE(recorder);
    EXPECT_EQ(root.getRoomState(roomId)->voicesState().recorder(), recorder);

    ZanthRouter& router = registry.get<ZanthRouter>();
    auto& lastOpenRoom = registry.get<LastOpenRoomIdState>();
    router.start(QStringLiteral("/messenger"));
    auto pushing = router.push(QStringLiteral("/messenger/room/!a--lumo.test"));
    QCoreApplication::processEvents();
    EXPECT_EQ(lastOpenRoom.lastRoomId(), QString("!a--lumo.test"));
    router.pop();
    QCoreApplication::processEvents();
    EXPECT_EQ(lastOpenRoom.lastRoomId(), std::nullopt);

    const LoadResult<QString> link =
        runSync(registry.get<MessengerRepository>().generateInviteLink(std::nullopt, roomId));
    ASSERT_TRUE(link.isSuccess()) << link.errorMessage().toStdString();
    router.go(QStringLiteral("/messenger/join/") + *link.data);
    ASSERT_TRUE(spinUntil([&] { return router.location().startsWith("/messenger/room/"); }))
        << router.location().toStdString();
    EXPECT_EQ(router.location(), "/messenger/room/" + nav::roomIdEncode(roomId));
}
