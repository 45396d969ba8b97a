/*
 * Follows NetworkState through one call: begin() raises the loading flag and drops the old
 * failure, and finish() lowers the flag and turns the result into an error text, a lost-connection
 * event with a retry, or neither. hasNetworkError follows the error, while the payload is set by
 * the caller. Lost connections travel over the shared EventBus, so the tests turn the event loop
 * before they count them. The last two tests guard the order of the writes and the place of the
 * properties in Qt's binding table.
 */
#include "common/qt_printers.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/base/property_batch.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zanth;

TEST(NetworkState, ClearStateIsOneChangeAndTheComputedFlagFollows) {
    NetworkState state;
    EXPECT_FALSE(state.isLoading());
    EXPECT_TRUE(state.error().isNull());
    QSignalSpy flagChanges(&state, &NetworkState::hasNetworkErrorChanged);

    state.setError("Не удалось");
    state.setError("Не удалось"); // the same value again notifies nobody
    state.setRequestId("rid");
    state.setPayload(42);
    EXPECT_TRUE(state.hasNetworkError());
    EXPECT_EQ(flagChanges.count(), 1);

    int observed = 0;
    // The notifier must be kept: once the returned object is destroyed, Qt no longer calls the
    // lambda.
    auto notifier = state.bindableError().addNotifier([&] { ++observed; });
    state.clearState();
    EXPECT_FALSE(state.hasNetworkError());
    EXPECT_FALSE(state.isLoading());
    EXPECT_TRUE(state.requestId().isNull());
    EXPECT_FALSE(state.payload().isValid());
    EXPECT_EQ(observed, 1);
    // One change when the error was set and one when it was cleared; the request id and the
    // payload do not touch the flag.
    EXPECT_EQ(flagChanges.count(), 2);
}

TEST(NetworkState, StandardStepsForFailuresAndLostConnections) {
    NetworkState state;
    QObject context;
    int retries = 0, events = 0;
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &context, [&](const NoInternetConnectionException& e) {
            ++events;
            EXPECT_EQ(e.title, "Нет соединения с интернетом");
            e.callback();
        });

    state.begin();
    EXPECT_TRUE(state.isLoading());
    // The last argument of failure() marks a lost connection: finish() returns false and leaves
    // the error empty, and the event carries the retry as its callback.
    EXPECT_FALSE(state.finish(LoadResult<int>::failure("нет сети", QString("r1"), true), [&] { ++retries; }));
    EXPECT_FALSE(state.isLoading());
    EXPECT_TRUE(state.error().isNull()); // a lost connection is no error text
    // The event and the retry its handler calls are counted only after a few turns of the event
    // loop.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(retries, 1);

    state.begin();
    // An ordinary failure keeps its text and request id in the state and raises no further event.
    EXPECT_FALSE(state.finish(LoadResult<int>::failure("Не удалось получить", QString("r2")), {}));
    EXPECT_EQ(state.error(), "Не удалось получить");
    EXPECT_EQ(state.requestId(), "r2");

    state.begin();
    EXPECT_TRUE(state.error().isNull()); // a new start clears the old failure
    EXPECT_TRUE(state.finish(LoadResult<int>::success(1), {}));
    EXPECT_FALSE(state.isLoading());
}

namespace {

struct StepsCase {
    const char* name;
    LoadResult<int> result;
    bool succeeds;
    QString error; // null: none
    QString requestId;
    int lostConnectionEvents;
    bool payloadSet;
};

// A default-constructed result counts as a success but holds no data, which is a case of its own
// in the table.
LoadResult<int> emptySuccess() {
    LoadResult<int> r;
    return r;
}

} // namespace

TEST(NetworkState, StandardStepsTable) {
    const StepsCase cases[] = {
        {"success", LoadResult<int>::success(7), true, QString(), QString(), 0, true},
        {"failure", LoadResult<int>::failure("Не удалось", QString("r9")), false, "Не удалось", "r9", 0,
         false},
        {"no connection", LoadResult<int>::failure("нет сети", QString("r8"), true), false, QString(),
         QString(), 1, false},
        // An action that needs the data treats a success without it as nothing to show.
        {"empty data", emptySuccess(), true, QString(), QString(), 0, false},
    };
    for (const StepsCase& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkState state;
        // Left over from an earlier call, so each row also shows that begin() clears it before the
        // new outcome is known.
        state.setError("old failure");
        QObject context;
        std::vector<NoInternetConnectionException> events;
        auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
            &context, [&](const NoInternetConnectionException& e) { events.push_back(e); });
        // Collects every change of the flag, so a value written back and forth within finish()
        // would show up as extra entries.
        std::vector<bool> loading;
        auto notifier = state.bindableIsLoading().addNotifier([&] { loading.push_back(state.isLoading()); });
        int retries = 0;

        state.begin();
        EXPECT_TRUE(state.error().isNull());
        const bool ok = state.finish(c.result, [&] { ++retries; });
        // finish() does not store the data; the caller does, and only if there is some. An empty
        // success therefore leaves the payload invalid.
        if (ok && c.result.data)
            state.setPayload(*c.result.data);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();

        EXPECT_EQ(ok, c.succeeds);
        EXPECT_EQ(loading, (std::vector<bool>{true, false}));
        EXPECT_EQ(state.error(), c.error);
        // Qt compares a null and an empty string as equal, so the comparison above cannot tell no
        // error from an empty text; this one can.
        EXPECT_EQ(state.error().isNull(), c.error.isNull());
        EXPECT_EQ(state.hasNetworkError(), !c.error.isNull());
        EXPECT_EQ(state.requestId(), c.requestId);
        EXPECT_EQ(state.payload().isValid(), c.payloadSet);
        ASSERT_EQ(int(events.size()), c.lostConnectionEvents);
        if (!events.empty()) {
            EXPECT_EQ(events[0].title, "Нет соединения с интернетом");
            EXPECT_EQ(events[0].message, "Проверьте подключение к сети и нажмите «Обновить»");
            EXPECT_EQ(events[0].buttonText, "Обновить");
            // The retry runs only when the receiver of the event calls it. The handler here merely
            // keeps a copy, so a count of one comes from this line.
            events[0].callback();
            EXPECT_EQ(retries, 1);
        } else {
            EXPECT_EQ(retries, 0);
        }
    }
}

// Qt 6.4 fires NOTIFY signals at the write: a slot on isLoadingChanged reads whatever the state
// holds at that moment, so a failed call must not look finished before its error is in place.
TEST(NetworkState, ASlotOnTheLoadingSignalSeesTheFailureAlready) {
    NetworkState state;
    std::vector<std::pair<bool, QString>> seen;
    QObject::connect(&state, &NetworkState::isLoadingChanged,
                     [&] { seen.emplace_back(state.isLoading(), state.error()); });
    std::vector<QString> requestIds;
    // A second slot on the same signal, looking only at the end of loading: the request id must be
    // in place by then, just like the error.
    QObject::connect(&state, &NetworkState::isLoadingChanged, [&] {
        if (!state.isLoading())
            requestIds.push_back(state.requestId());
    });

    state.begin();
    state.finish(LoadResult<int>::failure("Не удалось загрузить", QString("r5")), {});
    // One entry from begin() and one from finish(); the second must already hold the error, so
    // finish() has to write the failure before it lowers the flag.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[1].first);
    EXPECT_EQ(seen[1].second, "Не удалось загрузить");
    EXPECT_EQ(requestIds, (std::vector<QString>{"r5"}));
}

namespace {

// A property's place in its object's binding table.
struct BindableData : QUntypedBindable {
    // The pointer to the property is a protected member of QUntypedBindable, so it takes a derived
    // type to read it.
    explicit BindableData(const QUntypedBindable& bindable) : QUntypedBindable(bindable) {}
    // Looks the entry up without creating it; null means that the property has none yet.
    const QtPrivate::QPropertyBindingData* entry(QObject& owner) const { return owner.bindingStorage()->bindingData(data); }
};

} // namespace

// A binding that first reads a property while another notifies must not move the table under
// that notification (Qt 6.4 reads on in the freed table): every entry stands from the start.
TEST(NetworkState, ObservingEveryPropertyLeavesTheBindingTableWhereItWas) {
    NetworkState state;
    const QList<QUntypedBindable> all{state.bindablePayload(), state.bindableRequestId(), state.bindableIsLoading(),
                                      state.bindableError(), state.bindableHasNetworkError()};
    // Addresses are compared, not contents: a table that grew would have moved its entries
    // elsewhere.
    QList<const QtPrivate::QPropertyBindingData*> before;
    for (const QUntypedBindable& bindable : all) {
        before << BindableData(bindable).entry(state);
        EXPECT_NE(before.last(), nullptr) << "a property without its entry from the start";
    }
    // Holds the notifiers until the comparison is done; a dropped one would be unregistered at
    // once.
    std::vector<QPropertyNotifier> observers;
    for (QUntypedBindable bindable : all)
        observers.push_back(bindable.addNotifier([] {}));
    for (qsizetype i = 0; i < all.size(); ++i)
        EXPECT_EQ(BindableData(all[i]).entry(state), before[i]) << "the table moved at property " << i;
}
