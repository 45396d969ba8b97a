// A discount shared into chats: one event in each chosen chat with the discount's JSON as its body,
// and that message's card in the chat opens the discount's own page, by a click on the card or by
// Enter on the message.

#include "app/zanth_core/composed/zanth_messenger/stores/room_admin_fixture.h"

#include "zanth_common/router/route_table.h"
#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_discounts/discounts_module.h"
#include "zanth_discounts/pages/discount_detail_page.h"
#include "zanth_discounts/repository/cms_discounts_repository.h"
#include "zanth_discounts/stores/discounts_state.h"
#include "zanth_messenger/module/messenger_room_routes.h"
#include "zanth_messenger/pages/room/room_page.h"
#include "zanth_messenger/stores/room_selection_page_state.h"
#include "zanth_messenger/ui/messages/message_card_views.h"
#include "zanth_messenger/ui/messages/message_view.h"
#include "zanth_messenger/ui/timeline/message_timeline_rows.h"
#include "zanth_messenger/ui/timeline/timeline_view.h"

#include <QTest>

using namespace messenger_stand;

namespace {

// Compared with the msgtype of the event read back from the homeserver.
const QString kDiscountType = QStringLiteral("m.promotions_and_discounts_message");
// A discount of the stand's "Магазины".
constexpr std::int64_t kDiscountId = 4121;

// The registry holds what the test owns; nothing is freed through it.
template <typename T> std::shared_ptr<T> borrowed(T& object) {
    // The deleter does nothing, so the last shared_ptr to go leaves the object alone. The owner
    // has to keep the object alive for as long as anyone uses the pointer.
    return std::shared_ptr<T>(&object, [](T*) {});
}

// Joins the messenger's stand with the discounts' module. A test fetches the discount first, since
// that creates the repository which open() registers, and then opens the chat and works with the
// page in it.
class DiscountInChat : public RoomAdminStand {
protected:
    // The page goes first, as it was built over the services released after it, and the base's
    // stand goes last. Deleting the page also takes it out of the window's children, so the window
    // does not delete it a second time. A test that stopped before open() has a null page, which
    // delete accepts.
    void TearDown() override {
        delete page;
        modals.reset();
        discounts.reset();
        repository.reset();
        RoomAdminStand::TearDown();
    }

    // The discount as the service gives it by its id.
    CmsDiscount fetchedDiscount() {
        auto& services = ServiceRegistry::instance();
        // Built from the stand's global services but kept in the fixture, because open() puts this
        // same object into its own registry.
        repository = std::make_shared<CmsDiscountsRepository>(
            services.get<ApiClient>(), services.get<UserErrors>(), services.get<UserActionsRepository>());
        const auto fetched = runSync(repository->fetchDiscountById(kDiscountId));
        EXPECT_TRUE(fetched.isSuccess()) << fetched.errorMessage().toStdString();
        // The data has two levels that can each be empty: whether the result carries a value, and
        // whether that value holds a discount. Both are checked before the double dereference.
        EXPECT_TRUE(fetched.data && *fetched.data);
        // The EXPECTs above do not stop the test, so a failed fetch returns an empty discount, and
        // the caller's check of the id ends the test.
        return fetched.data && *fetched.data ? **fetched.data : CmsDiscount{};
    }

    // Goes through the repository by the event's id instead of reading the room's own copy, so the
    // content checked is what the homeserver stored.
    Event fetchedEvent(const QString& eventId, const QString& room) {
        auto* messenger = ServiceRegistry::instance().find<MessengerRepository>();
        const LoadResult<Event> result = runSync(messenger->fetchEventById(eventId, room));
        EXPECT_TRUE(result.isSuccess());
        return result.data.value_or(Event());
    }

    // The chat screen in a window with the kit's dialog layer and the discounts' routes, as the
    // program composes them.
    void open(MessengerState& state, const QString& room) {
        // The room's state is initialised to the end before the page is built over it.
        runSync(state.getRoomState(room)->initialize(std::nullopt, std::nullopt, true));
        window.resize(900, 900);
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        // The lambda reads the member at each call, so the state follows the fixture's repository
        // and gets null once TearDown has released it.
        discounts = std::make_shared<DiscountsState>([this] { return repository.get(); });
        // This registry is separate from ServiceRegistry::instance(), which fetchedDiscount() and
        // fetchedEvent() read. Kit, state, router and modals are borrowed from their owners, while
        // the repository and the discounts' state are shared with the fixture.
        registry.registerSingleton<KitContext>(borrowed(kit));
        registry.registerSingleton<MessengerState>(borrowed(state));
        registry.registerSingleton<ZanthRouter>(borrowed(router));
        registry.registerSingleton<ZanthModals>(borrowed(*modals));
        registry.registerSingleton<CmsDiscountsRepository>(repository);
        registry.registerSingleton<DiscountsState>(discounts);
        // The routes go into the table of the fixture's router, where topPage() looks up their
        // builders.
        zanth::discounts::DiscountsModule().installRoutes(router.routes(), registry);
        page = new RoomPage(roomPageContext(registry), room, &window);
        // No layout manages the page inside the window, so it is given the window's size by hand.
        page->resize(window.size());
        window.show();
    }

    // The discount's message in the open chat, once the timeline drew it.
    MessageView* discountMessage(const QString& eventId) {
        MessageView* view = nullptr;
        // The row is looked up anew on each pass, since the timeline may not exist yet and may
        // replace its views. A content width above zero means the card has been laid out, so a
        // click has a real place to land. On a timeout the last view found is returned, which is
        // null if the row never appeared.
        spinUntil([&] {
            view = page->timeline() ? messageViewOf(page->timeline()->rowOfEvent(eventId)) : nullptr;
            return view && view->isVisible() && view->content() && view->content()->width() > 0;
        });
        return view;
    }

    // The page pushed last, built by the route it matched.
    std::unique_ptr<QWidget> topPage() {
        if (router.pushed().isEmpty() || router.pushed().last().routes.isEmpty())
            return nullptr;
        // The last pushed match is the top page, and the last index in its routes is the innermost
        // route, whose builder makes the page. The path parameters carry the discount's id to it.
        const MatchList& top = router.pushed().last();
        RouterState state;
        state.pathParameters = top.pathParameters;
        std::unique_ptr<QWidget> built(router.routes().at(top.routes.last()).builder(state));
        if (built) {
            // The page is shown as far as layout and visibility go, but no window appears on the
            // screen.
            built->setAttribute(Qt::WA_DontShowOnScreen);
            built->resize(640, 900);
            built->show();
        }
        return built;
    }

    // Members are destroyed in reverse order, so the window, with the widgets still in it, goes
    // before the registry, the router and the kit they were built with.
    KitContext kit;
    ZanthRouter router{declareRouteTree()};
    ServiceRegistry registry;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    std::shared_ptr<CmsDiscountsRepository> repository;
    std::shared_ptr<DiscountsState> discounts;
    RoomPage* page = nullptr;
};

} // namespace

TEST_F(DiscountInChat, ADiscountGoesToTwoChatsAsItsJsonAndItsCardThereOpensItsPage) {
    const QString second = createRoom("Обед");
    MessengerState& state = connectRoot();
    const CmsDiscount discount = fetchedDiscount();
    ASSERT_EQ(discount.id, kDiscountId);

    RoomSelectionItems items;
    items.discount = discount;
    RoomSelectionPageState picker(state, items);
    picker.toggleRoom(state.getRoomById(roomId));
    picker.toggleRoom(state.getRoomById(second));
    runSync(picker.sendMessages());
    ASSERT_FALSE(picker.hasNetworkError()) << picker.error().toStdString();

    // Each chat holds one such event, read back from the homeserver by its id.
    syncRoot();
    QString sharedHere;
    for (const QString& room : {roomId, second}) {
        const std::shared_ptr<Room> held = state.getRoomById(room);
        ASSERT_TRUE(held);
        // Only the id is taken from the room's state; the content is then read from the
        // homeserver.
        const std::optional<Event> last = held->lastDisplayedEvent();
        ASSERT_TRUE(last) << room.toStdString();
        const Event stored = fetchedEvent(last->eventId(), room);
        ASSERT_EQ(stored.content().at("msgtype").as_string(), kDiscountType.toStdString()) << room.toStdString();
        // The body is a string that itself holds JSON, so it needs a second parse after the
        // event's own.
        const boost::json::value body = boost::json::parse(stored.content().at("body").as_string());
        EXPECT_EQ(body.at("id").to_number<std::int64_t>(), kDiscountId);
        EXPECT_EQ(QString::fromStdString(std::string(body.at("title").as_string())), discount.title);
        if (room == roomId)
            sharedHere = last->eventId();
    }

    open(state, roomId);
    MessageView* view = discountMessage(sharedHere);
    ASSERT_NE(view, nullptr);
    auto* card = qobject_cast<MessageCardView*>(view->content());
    ASSERT_NE(card, nullptr) << "the discount is not drawn as its card";
    EXPECT_EQ(card->card().action.kind, CardAction::Kind::discount);

    // A click on the card's picture opens the discount's page.
    const QString before = router.location();
    // The position is in the card's own coordinates, and pictureRect() has fractional ones, so its
    // centre is rounded to a pixel.
    QTest::mouseClick(card, Qt::LeftButton, {}, card->pictureRect().center().toPoint());
    const QString expected = QStringLiteral("/services/discounts/%1").arg(kDiscountId);
    // For this discount the awaited location is "/services/discounts/4121".
    ASSERT_TRUE(spinUntil([&] { return router.location() == expected; })) << router.location().toStdString();
    std::unique_ptr<QWidget> shown = topPage();
    auto* detail = qobject_cast<zanth::discounts::DiscountDetailPage*>(shown.get());
    ASSERT_NE(detail, nullptr);
    // The page loads its discount after it is built, so the state and the discount may be null at
    // first. Both are checked before the title is read.
    ASSERT_TRUE(spinUntil([&] {
        const DiscountState* s = detail->state().discountState();
        return s && s->discount() && !s->isLoading();
    }));
    EXPECT_EQ(detail->state().discountState()->discount()->title, discount.title);
    // The detail pointer dies here with its page, before the router goes back.
    shown.reset();

    // Back in the chat, Enter on the message opens it the same way.
    router.pop();
    // The location has to leave the discount before Enter is tried, or the last check would pass
    // on the address left from the click.
    ASSERT_TRUE(spinUntil([&] { return router.location() == before; })) << router.location().toStdString();
    TimelineView* timeline = page->timeline();
    ASSERT_NE(timeline, nullptr);
    timeline->setFocus();
    QTest::keyClick(timeline, Qt::Key_End);
    // End goes to the last event, and the discount was the last thing sent to this chat, so Enter
    // acts on the right message.
    ASSERT_EQ(timeline->currentEvent(), sharedHere);
    QTest::keyClick(timeline, Qt::Key_Return);
    EXPECT_TRUE(spinUntil([&] { return router.location() == expected; })) << router.location().toStdString();
}
