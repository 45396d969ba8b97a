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
    // The deleter is empty, so dropping the last shared_ptr leaves the object alone. The object
    // has to outlive the registry, which holds because the tests declare the kit and the router
    // before it.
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

    // Declared after the kit, the router and the registry, so it is destroyed before them and
    // never outlives what it was built from.
    RoomPage page(roomPageContext(registry), roomId);
    page.resize(800, 900);
    page.show();
    page.activateWindow();
    QApplication::setActiveWindow(&page);
    // Keyboard focus is only given inside an active window; without this wait the focus check
    // below could fail for a reason that has nothing to do with the field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    GrowingTextEdit* field = nullptr;
    // Each poll looks the field up again, as it may not exist yet. The assertion ends the test on
    // a timeout, so the lines below never see a null pointer.
    ASSERT_TRUE(spinUntil([&] {
        field = page.findChild<GrowingTextEdit*>(QStringLiteral("@idWriteMessage"));
        return field && field->isVisible();
    }));
    EXPECT_TRUE(spinUntil([&] { return field->hasFocus(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(field->accessibleName(), "Напишите сообщение...");

    // The keys go to whatever holds the focus, not to the field by name, so the text arriving in
    // the field proves the focus a second time.
    QTest::keyClicks(QApplication::focusWidget(), "abc");
    EXPECT_EQ(field->toPlainText(), "abc");
}

TEST_F(RoomInputBarStand, TheFieldIsDrawnOnTheBarsColourInEitherThemeAndFollowsAChange) {
    MessengerState& state = connectRoot();
    runSync(state.getRoomState(roomId)->initialize(std::nullopt, std::nullopt, true));
    KitContext kit(Brightness::dark);
    ZanthRouter router(declareRouteTree());
    ServiceRegistry registry;
    registry.registerSingleton<KitContext>(heldByTest(kit));
    registry.registerSingleton<MessengerState>(heldByTest(state));
    registry.registerSingleton<ZanthRouter>(heldByTest(router));

    RoomPage page(roomPageContext(registry), roomId);
    page.resize(800, 900);
    page.show();
    GrowingTextEdit* field = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        field = page.findChild<GrowingTextEdit*>(QStringLiteral("@idWriteMessage"));
        // The width is part of the wait because the colour is sampled 40 pixels from the right
        // edge, which means little before the field is laid out.
        return field && field->isVisible() && field->width() > 100;
    }));
    // Right of the hint, where nothing but the field's ground is drawn.
    const auto ground = [&] {
        // A shot of 600 by 40 pixels is read at (560, 20).
        const QImage shot = field->grab().toImage();
        return shot.pixelColor(shot.width() - 40, shot.height() / 2);
    };
    const auto text = [&] { return field->palette().color(QPalette::Text); };
    EXPECT_EQ(ground(), qcolor(kit.theme().colors().background)) << ground().name().toStdString();
    EXPECT_EQ(text(), qcolor(kit.theme().colors().bodyText));

    // The same page stays open and no events are processed here, so the new colours must be in
    // place by the time the field is grabbed.
    kit.setBrightness(Brightness::light);
    EXPECT_EQ(ground(), qcolor(kit.theme().colors().background)) << ground().name().toStdString();
    EXPECT_EQ(text(), qcolor(kit.theme().colors().bodyText));
    // Guards the checks above: with equal backgrounds in both themes they would pass even if the
    // field ignored the switch.
    EXPECT_NE(qcolor(ZanthTheme::dark().colors().background), qcolor(ZanthTheme::light().colors().background));
}
