// The user-settings store against the local test back end.

#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/stores/user_params_state.h"
#include "zanth_common/utils/timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <vector>

using namespace zanth;
using testing_support::runSync;
using testsupport::StandScript;

namespace {

const QString kSavePath = "/lumo-user-params/api/v1/save";

// Adds a store to the signed-in session and logs two things from it: each change of its loading
// flag and the lost-connection events on the bus.
class UserParamsStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // The repository comes from the registry, which the base set-up has to fill first.
        store = std::make_unique<UserParamsState>(ServiceRegistry::instance().get<UserSettingsRepository>());
        lostConnection = EventBus::instance().subscribe<NoInternetConnectionException>(
            &context, [this](const NoInternetConnectionException& e) { events.push_back(e); });
        loadingLog =
            store->bindableIsLoading().addNotifier([this] { loading.push_back(store->isLoading()); });
    }

    // Goes against the order of creation: the notifier watches a property of the store, and the
    // store uses the repository of the session that the base class ends.
    void TearDown() override {
        loadingLog = {};
        store.reset();
        SignedInStand::TearDown();
    }

    void drainEvents() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Bodies come in order of arrival, so a test can match them by index with its calls. A body
    // that is not valid JSON throws and fails the test.
    std::vector<boost::json::value> savedBodies() {
        std::vector<boost::json::value> bodies;
        for (const auto& request : stand.requests(kSavePath))
            bodies.push_back(boost::json::parse(request.body.toStdString()));
        return bodies;
    }

    std::unique_ptr<UserParamsState> store;
    QObject context;
    Subscription lostConnection;
    // Copies of the events, retry included, so a callback can be called after the store that
    // posted it is gone.
    std::vector<NoInternetConnectionException> events;
    std::vector<bool> loading;
    QPropertyNotifier loadingLog;
};

// The full body expected for a save of one key. Comparing it whole also catches additional fields.
boost::json::value saved(const char* group, const char* key, boost::json::value value) {
    return boost::json::object{
        {"serviceName", "mobile-app"}, {"paramGroup", group}, {"params", boost::json::object{{key, value}}}};
}

} // namespace

// Each shortcut is run to its end before the next, which fixes the order of the four bodies below.
TEST_F(UserParamsStand, ShortcutsSaveTheirGroupKeyAndValue) {
    int onboarded = 0;
    runSync(store->changeCalendarViewSetting(CalendarView::MONTH));
    runSync(store->changeOnBoardingSetting([&] { ++onboarded; }));
    runSync(store->changeNewEmployeeStep(3));
    runSync(
        store->changeCalendarPlacesSetting({CalendarPlace{1, "Переговорная", "https://x.test/1"}}, {}));

    const auto bodies = savedBodies();
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(bodies[0], saved("CALENDAR", "VIEWTYPE", "MONTH"));
    EXPECT_EQ(bodies[1], saved("ONBOARDING", "MAIN_ON_BOARDING", "1"));
    // The number 3 travels as the string "3", while the places below go as a real JSON array.
    EXPECT_EQ(bodies[2], saved("EXTENDED", "EMPLOYEE_STEPS", "3"));
    EXPECT_EQ(bodies[3],
              saved("CALENDAR", "PLACES",
                    boost::json::array{CalendarPlace{1, "Переговорная", "https://x.test/1"}.toJson()}));
    EXPECT_EQ(onboarded, 1);
    EXPECT_FALSE(store->hasNetworkError());

    // Reads the settings back from the back end, which shows that the saves were stored and not
    // just received.
    const QByteArray groups = stand.control("GET", "/_stand/user-params/settings/ivan.petrov@go.lumo.test");
    const auto stored = boost::json::parse(groups.toStdString()).as_object();
    EXPECT_EQ(stored.at("CALENDAR").at("VIEWTYPE"), "MONTH");
    EXPECT_EQ(stored.at("EXTENDED").at("EMPLOYEE_STEPS"), "3");
}

// A refusal by the server is an error of the store: it sets the text and request id, and posts no
// event.
TEST_F(UserParamsStand, FailureKeepsTextAndRequestIdAndStillRunsTheCallback) {
    settings->setFullSentryCoverage(true); // requests carry an x-request-id
    StandScript refuse;
    refuse.method = "PATCH";
    refuse.path = kSavePath;
    refuse.status = 500;
    refuse.json = R"({"success": false, "errors": [{"code": "X-1", "message": "boom"}]})";
    // Applies to one request, so the later save meets the normal back end.
    stand.script(refuse);

    int moved = 0;
    runSync(store->changeOnBoardingSetting([&] {
        EXPECT_TRUE(store->hasNetworkError()); // the callback sees the outcome
        ++moved;
    }));
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    EXPECT_TRUE(store->error().startsWith("Не удалось сохранить ваши настройки"))
        << store->error().toStdString();
    const auto requests = stand.requests(kSavePath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(store->requestId().isEmpty());
    // The id shown with the error is the one the request carried, so a user's report can be
    // matched with that request.
    EXPECT_EQ(store->requestId(), requests[0].header(u"x-request-id"));
    drainEvents();
    EXPECT_TRUE(events.empty());

    // The next save starts clean.
    runSync(store->changeNewEmployeeStep(1));
    EXPECT_FALSE(store->hasNetworkError());
}

// Without a connection the roles are reversed: no error text, one event, and a retry that keeps
// group, key, value and callback.
TEST_F(UserParamsStand, LostConnectionPostsOneEventWhoseRetryRepeatsTheCall) {
    // Remembered because the retry can succeed only after the address is put back.
    const QUrl backend = settings->backendUri().value_or(QUrl());
    settings->setBackendUri(QUrl("http://127.0.0.1:1"));
    int callbackRuns = 0;
    runSync(store->changeSetting("EXTENDED", "OPTIMIZED_GRAPHICS_MODE", "ENABLE", [&] { ++callbackRuns; }));
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    EXPECT_TRUE(store->error().isNull());
    EXPECT_FALSE(store->hasNetworkError());
    // The callback runs although nothing was saved; the caller is not held back by the lost
    // connection.
    EXPECT_EQ(callbackRuns, 1);
    drainEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].title, "Нет соединения с интернетом");
    EXPECT_EQ(events[0].message, "Проверьте подключение к сети и нажмите «Обновить»");
    EXPECT_EQ(events[0].buttonText, "Обновить");
    EXPECT_TRUE(stand.requests(kSavePath).empty());

    settings->setBackendUri(backend);
    // Cleared so that the log checked below holds the retry's changes alone.
    loading.clear();
    events[0].callback();
    // The callback only starts the save and returns, unlike a call through runSync, so its end has
    // to be awaited here.
    EXPECT_TRUE(store->isLoading());
    // Up to 200 waits of 10 ms, about two seconds, and then the checks fail instead of the test
    // hanging.
    for (int i = 0; i < 200 && store->isLoading(); ++i)
        runSync(zanth::timers::delay(std::chrono::milliseconds(10)));
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    // Once for the failed attempt and once for the retry.
    EXPECT_EQ(callbackRuns, 2);
    const auto bodies = savedBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], saved("EXTENDED", "OPTIMIZED_GRAPHICS_MODE", "ENABLE"));
    drainEvents();
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(UserParamsStand, AStoreGoneMeanwhileRunsNeitherItsCallbackNorItsRetry) {
    int callbacks = 0;
    const auto onboarded = [&] { ++callbacks; };

    // The store goes while its save is on the way.
    StandScript slow;
    slow.method = "PATCH";
    slow.path = kSavePath;
    slow.json = R"({"success": true, "data": true})";
    // Long enough for the store to be destroyed after the request has arrived and before its
    // reply.
    slow.delayMs = 300;
    stand.script(slow);
    // A separate store, since the one of the fixture has to live until TearDown.
    auto doomed =
        std::make_unique<UserParamsState>(ServiceRegistry::instance().get<UserSettingsRepository>());
    auto saving = doomed->changeOnBoardingSetting(onboarded);
    QElapsedTimer waited;
    waited.start();
    // Destroying the store earlier could happen before the request was sent, and the case of a
    // save under way would not be tested.
    while (stand.requests(kSavePath).empty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(stand.requests(kSavePath).size(), 1u);
    doomed.reset();
    // The coroutine must still finish normally without its store; only the callback is left out.
    runSync(std::move(saving));
    EXPECT_EQ(callbacks, 0);

    // A lost connection's retry, kept after its store went.
    const QUrl backend = settings->backendUri().value_or(QUrl());
    settings->setBackendUri(QUrl("http://127.0.0.1:1"));
    doomed = std::make_unique<UserParamsState>(ServiceRegistry::instance().get<UserSettingsRepository>());
    runSync(doomed->changeOnBoardingSetting(onboarded));
    // This one comes from the failed save while the store was alive. The count must stay at 1 from
    // here.
    EXPECT_EQ(callbacks, 1);
    drainEvents();
    ASSERT_EQ(events.size(), 1u);
    doomed.reset();
    settings->setBackendUri(backend);
    // Removes the slow save from the log, so any request found below could come only from the
    // retry.
    stand.clearRequests();
    events[0].callback();
    drainEvents();
    EXPECT_TRUE(stand.requests(kSavePath).empty());
    EXPECT_EQ(callbacks, 1);
}
