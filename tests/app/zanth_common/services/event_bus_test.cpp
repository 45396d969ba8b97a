/*
 * Checks a process-wide bus that queues posted events and hands them to listeners by event type
 * once the Qt event loop runs. Each test subscribes, posts, and then drains the loop before it
 * looks at what arrived. The bus is shared by the tests, so listeners that write to local
 * variables are tied to a local context object.
 */
#include "common/qt_printers.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_common/services/event_bus.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using zanth::EventBus;

namespace {

// Event types private to this file, so nobody else can be listening for them. The code tells two
// posted events apart.
struct LostConnection {
    int code = 0;
};
struct Maintenance {};

// Makes several passes, so an event queued while one pass runs is still delivered by a later one.
// It does not wait for timers or for the network.
void drainEvents() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(EventBus, DeliversAfterThePostingCallToListenersOfTheType) {
    EventBus& bus = EventBus::instance();
    QObject context;
    std::vector<int> received;
    int maintenance = 0;
    auto a =
        bus.subscribe<LostConnection>(&context, [&](const LostConnection& e) { received.push_back(e.code); });
    auto b = bus.subscribe<Maintenance>(&context, [&](const Maintenance&) { ++maintenance; });

    bus.post(LostConnection{7});
    bus.post(LostConnection{8});
    // Nothing may arrive inside post() itself; a listener called there would already have filled
    // the list.
    EXPECT_TRUE(received.empty());
    drainEvents();
    EXPECT_EQ(received, (std::vector<int>{7, 8}));
    EXPECT_EQ(maintenance, 0);
}

TEST(EventBus, ListenerEndsWithItsContextOrSubscription) {
    EventBus& bus = EventBus::instance();
    int calls = 0;
    auto context = std::make_unique<QObject>();
    auto subscription = bus.subscribe<Maintenance>(context.get(), [&](const Maintenance&) { ++calls; });
    QObject other;
    // Adds 100 instead of 1, so a wrong total names the culprit: 1 is the listener with the dead
    // context, 100 the cancelled one.
    auto cancelled = bus.subscribe<Maintenance>(&other, [&](const Maintenance&) { calls += 100; });
    cancelled.cancel();

    bus.post(Maintenance{});
    context.reset(); // gone before delivery
    drainEvents();
    EXPECT_EQ(calls, 0);
    // Both listeners must be gone from the bus, not merely skipped at delivery.
    EXPECT_EQ(bus.listenerCount<Maintenance>(), 0u);
}

// The two application events that are no failure travel like the exceptions do.
TEST(EventBus, CarriesTheApplicationEvents) {
    static_assert(std::is_abstract_v<zanth::AppEvent>);
    static_assert(std::is_base_of_v<zanth::AppEvent, zanth::FcmTapEvent>);
    static_assert(std::is_base_of_v<zanth::AppEvent, zanth::SecureAppEvent>);

    EventBus& bus = EventBus::instance();
    QObject context;
    std::vector<std::shared_ptr<const zanth::NotificationPayload>> taps;
    int secures = 0;
    auto a = bus.subscribe<zanth::FcmTapEvent>(
        &context, [&](const zanth::FcmTapEvent& e) { taps.push_back(e.payload); });
    auto b = bus.subscribe<zanth::SecureAppEvent>(&context, [&](const zanth::SecureAppEvent&) { ++secures; });

    const auto payload = zanth::NotificationPayload::fromJson(
        boost::json::parse(R"({"entry": "news", "entry_id": "17", "title": "t"})").as_object());
    bus.post(zanth::FcmTapEvent(payload));
    bus.post(zanth::SecureAppEvent{});
    drainEvents();
    ASSERT_EQ(taps.size(), 1u);
    // Compares the pointers: the listener gets the very payload object that was posted, not an
    // equal copy.
    EXPECT_EQ(taps[0], payload);
    EXPECT_EQ(taps[0]->entry, zanth::AppEntryType::news);
    EXPECT_EQ(taps[0]->entryId, "17");
    EXPECT_EQ(secures, 1);
}
