// The chat screen as the program builds it draws its timeline with the message views: a text as a
// bubble with its body, the room's creation as a system line.

#include "app/zanth_core/composed/zanth_messenger/stores/room_admin_fixture.h"

#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_messenger/module/messenger_room_routes.h"
#include "zanth_messenger/pages/room/room_page.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/messages/message_view.h"
#include "zanth_messenger/ui/timeline/message_timeline_rows.h"
#include "zanth_messenger/ui/timeline/timeline_view.h"

using namespace messenger_stand;

namespace {

// The registry holds what the test owns; nothing is freed through it.
template <typename T> std::shared_ptr<T> borrowed(T& object) {
    return std::shared_ptr<T>(&object, [](T*) {});
}

} // namespace

class RoomTimelineRowsStand : public RoomAdminStand {};

TEST_F(RoomTimelineRowsStand, TheChatsRowsAreMessageViewsForATextAndASystemEvent) {
    const QString textId = sendMessage(roomId, "Привет из ленты");
    MessengerState& state = connectRoot();
    runSync(state.getRoomState(roomId)->initialize(std::nullopt, std::nullopt, true));
    KitContext kit;
    ZanthRouter router(declareRouteTree());
    ServiceRegistry registry;
    registry.registerSingleton<KitContext>(borrowed(kit));
    registry.registerSingleton<MessengerState>(borrowed(state));
    registry.registerSingleton<ZanthRouter>(borrowed(router));

    RoomPage page(roomPageContext(registry), roomId);
    page.resize(800, 900);
    page.show();
    ASSERT_TRUE(spinUntil([&] { return page.screen() == RoomPageScreen::chat && page.timeline() &&
                                       page.timeline()->rowOfEvent(textId) != nullptr; }))
        << "screen " << int(page.screen()) << ", rows " << (page.timeline() ? page.timeline()->shownRows().size() : -1);
    ASSERT_TRUE(spinUntil([&] {
        for (TimelineRow* row : page.timeline()->shownRows()) {
            const MessageView* view = messageViewOf(row);
            if (view && view->dispatch().element == MessageElement::system)
                return true;
        }
        return false;
    }));

    const MessageView* text = messageViewOf(page.timeline()->rowOfEvent(textId));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->dispatch().element, MessageElement::bubble);
    EXPECT_EQ(text->dispatch().content, MessageContent::text);
    EXPECT_EQ(text->inputs().event.body(), "Привет из ленты");
    EXPECT_TRUE(text->isVisible());
    // The row is as high as its view measures it, and what a driver reads of it is the body.
    TimelineRow* row = page.timeline()->rowOfEvent(textId);
    EXPECT_GE(row->height(), text->heightForWidth(text->width()));
    EXPECT_EQ(row->property("text").toString(), "Привет из ленты");
    EXPECT_EQ(row->objectName(), "@idMSGText");
}
