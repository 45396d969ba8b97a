// The chat's input field as the program builds it: it has the keyboard as soon as the room opens
// and a name a screen reader can read.

#include "app/zanth_core/composed/zanth_messenger/stores/room_admin_fixture.h"

#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_messenger/module/messenger_room_routes.h"
#include "zanth_messenger/pages/room/room_page.h"
#include "zanth_messenger/stores/room_state.h"

#include <QApplication>
#include <QTest>

using namespace messenger_stand;

namespace {

// The registry holds what the test owns; nothing is freed through it.
template <typename T> std::shared_ptr<T> heldByTest(T& object) {
    return std::shared_ptr<T>(&object, [](T*) {});
}

} // namespace

class RoomInputBarStand : public RoomAdminStand {};

TEST_F(RoomInputBarStand, TheFieldTakesTheKeyboardWhenTheRoomOpens) {
    sendMessage(roomId, "Привет");
    MessengerState& state = connectRoot();
    runSync(state.getRoomState(roomId)->initialize(std::nullopt, std::nullopt, true));
    KitContext kit;
    ZanthRouter router(declareRouteTree());
    ServiceRegistry registry;
    registry.registerSingleton<KitContext>(heldByTest(kit));
    registry.registerSingleton<MessengerState>(heldByTest(state));
    registry.registerSingleton<ZanthRouter>(heldByTest(router));

    RoomPage page(roomPageContext(registry), roomId);
    page.resize(800, 900);
    page.show();
    page.activateWindow();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    GrowingTextEdit* field = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        field = page.findChild<GrowingTextEdit*>(QStringLiteral("@idWriteMessage"));
        return field && field->isVisible();
    }));
    EXPECT_TRUE(spinUntil([&] { return field->hasFocus(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(field->accessibleName(), "Напишите сообщение...");

    QTest::keyClicks(QApplication::focusWidget(), "abc");
    EXPECT_EQ(field->toPlainText(), "abc");
}
