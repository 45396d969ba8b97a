/*
 * Gives messenger tests a signed-in user with a fresh room on the stand, and builds the cache and
 * the sync store over it when a test asks. SetUp prepares the user, the window status and the
 * room; a test that wants caching then calls makeStorage before makeSync, because makeSync takes
 * the storage pointer as it is at that moment. The stores read the configuration and the window
 * status through callbacks, so a later change to these members reaches them. The poll moves only
 * with tick, while spinUntil and wait turn the real event loop so that replies from the stand can
 * arrive.
 */
#pragma once

// The messenger's sync against the stand: the signed-in user, a room of theirs, a manual clock for
// the poll, a configuration store set by hand and the window's status store over a fake window.

#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_common/stores/desktop/fake_desktop.h"
#include "app/zanth_messenger/stand_users.h"
#include "common/manual_timers.h"
#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/stores/desktop/window_status_state.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/stores/messenger_sync_state.h"

#include <boost/json/parse.hpp>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>

namespace messenger_stand {

using namespace zanth;
using namespace zanth::messenger;
using namespace std::chrono_literals;
using testing_support::runSync;

inline const QString kLogin = QStringLiteral("ivan.petrov@go.lumo.test");
using testing_support::kMe;
using testing_support::kPavel;

// Turns the event loop until the condition holds (false after the time-out).
inline bool spinUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s) {
    // The deadline runs on real time, not on the fixture's manual clock, so advancing the timers
    // never shortens a wait.
    QDeadlineTimer deadline(timeout);
    // The condition is tested before the deadline: one that already holds returns true without
    // turning the loop, even with a zero time-out.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Lets the event loop run for a while.
inline void wait(std::chrono::milliseconds duration) {
    // The condition never holds, so the whole duration passes; the false that comes back is
    // expected and dropped.
    spinUntil([] { return false; }, duration);
}

// The query of a recorded request as (name, decoded value) pairs, in their order.
inline QList<QPair<QString, QString>> queryOf(const testsupport::RecordedRequest& request) {
    // Full decoding lets tests compare plain text: "%40" comes back as "@".
    return QUrlQuery(request.query).queryItems(QUrl::FullyDecoded);
}

// A name that occurs twice in the query is listed twice, so the result also shows repeated
// parameters.
inline QStringList queryNames(const testsupport::RecordedRequest& request) {
    QStringList names;
    for (const auto& [name, value] : queryOf(request))
        names << name;
    return names;
}

// Gives the first value of the name. A missing name and an empty value both look empty here;
// queryNames tells them apart.
inline QString queryValue(const testsupport::RecordedRequest& request, const QString& name) {
    for (const auto& [key, value] : queryOf(request)) {
        if (key == name)
            return value;
    }
    return {};
}

// A configuration store that never loads: tests set its configuration by hand.
inline std::unique_ptr<DynamicConfigsState> makeConfigs() {
    // The store takes the navigator by reference, so it has to exist first; setParent below then
    // hands it to the store, which deletes it with its other children.
    auto* navigator = new GlobalDispatchingObserver;
    auto configs = std::make_unique<DynamicConfigsState>(
        [](bool) -> QCoro::Task<LoadResult<DynamicConfig>> {
            co_return LoadResult<DynamicConfig>::failure("none");
        },
        [] { return QString("1.0.0"); }, [](std::optional<bool>) {}, *navigator);
    navigator->setParent(configs.get());
    return configs;
}

// A configuration whose desktop section carries the sync interval and whose messenger cache is
// switched as given.
inline DynamicConfig configWith(std::optional<boost::json::value> interval, std::optional<bool> caching) {
    auto o = boost::json::parse(R"({
      "headers": {"headerSystemId": "sys", "headerAppId": "app"},
      "cloud": {"gatewayUrl": "https://gw", "microservices": {}},
      "mobile": {"apps": {}}
    })")
                 .as_object();
    // Without an interval the desktop section is left out altogether, which differs from passing a
    // JSON null: that writes the section with "syncInterval": null.
    if (interval)
        o["desktop"] = {{"windows", {{"messengerOnly", {{"syncInterval", *interval}}}}}};
    // Three cases: true, false, or no key at all when caching is not given.
    if (caching)
        o["mobile"].as_object()["messengerCacheAvailable"] = *caching;
    return DynamicConfig::fromJson(o);
}

class SyncStand : public testing_support::SignedInStandWithReports {
protected:
    void SetUp() override {
        SignedInStandWithReports::SetUp();
        runSync(windowStatus->initialize());
        roomId = createRoom("Комната");
        // Clears the record last, so that a test counts only the requests made after its set-up.
        stand.clearRequests();
    }
    void TearDown() override {
        // The sync store goes first, as it holds a bare pointer to the storage and asks for the
        // window status through a callback.
        sync.reset();
        storage.reset();
        windowStatus.reset();
        SignedInStandWithReports::TearDown();
    }

    // The name is pasted into the JSON as it stands, so it must hold no quote or backslash. An
    // answer without "room_id" throws at once.
    QString createRoom(const QString& name) {
        const QByteArray created =
            stand.control("POST", "/_stand/homeserver/rooms",
                          QByteArray(R"({"creator": ")") + kLogin.toUtf8() + R"(", "name": ")" +
                              name.toUtf8() + R"(", "preset": "private_chat"})");
        return QString::fromStdString(
            std::string(boost::json::parse(created.toStdString()).at("room_id").as_string()));
    }
    // sentAt dates the message on the server; by default the stand's clock does.
    QString sendMessage(const QString& room, const QString& body, std::optional<QDateTime> sentAt = {}) {
        // A fragment with its own leading comma, placed between the content and the closing brace:
        // a time one second after the epoch gives , "originServerTs": 1000.
        const QByteArray date =
            sentAt ? ", \"originServerTs\": " + QByteArray::number(sentAt->toMSecsSinceEpoch()) : QByteArray();
        const QByteArray sent = stand.control(
            "POST", "/_stand/homeserver/send",
            QByteArray(R"({"sender": ")") + kLogin.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": ")" + body.toUtf8() +
                R"("})" + date + "}");
        return QString::fromStdString(
            std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    }

    // Replaces any earlier storage, so call it before makeSync: a sync store built earlier would
    // keep the old pointer.
    MessengerStorage& makeStorage() {
        storage = std::make_unique<MessengerStorage>(secureStore, cacheDir.path(),
                                                     [this] { return configs->isCachingAvailable(); });
        return *storage;
    }
    MessengerSyncState& makeSync(bool withStorage = true) {
        MessengerSyncState::Collaborators c;
        c.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        // Null also when makeStorage was not called, whatever withStorage says.
        c.storage = withStorage ? storage.get() : nullptr;
        c.isCachingAvailable = [this] { return configs->isCachingAvailable(); };
        c.windowStatus = [this] { return windowStatus.get(); };
        c.archiveRooms = [this](const QList<RoomPtr>& rooms) {
            for (const RoomPtr& room : rooms)
                archived << room->id();
            // Reads the member at the time of the call, so rooms are stored here even for a sync
            // store made with withStorage false, as long as a storage exists.
            if (storage)
                storage->storeRooms(rooms);
        };
        sync = std::make_unique<MessengerSyncState>(std::move(c));
        return *sync;
    }
    std::vector<testsupport::RecordedRequest> syncRequests() {
        return stand.requests("/_matrix/client/v3/sync");
    }
    // Moves the clock and waits for the step a tick started.
    void tick(std::chrono::milliseconds by) {
        // Needs makeSync first, since the wait below reads the sync store. When the tick starts
        // nothing, that wait returns at once.
        timers.advance(by);
        spinUntil([this] { return !sync->isSyncing(); });
    }

    testing_support::ManualTimers timers{QDateTime::currentDateTimeUtc()};
    std::shared_ptr<testing_support::FakeWindowManager> window =
        std::make_shared<testing_support::FakeWindowManager>();
    std::unique_ptr<DynamicConfigsState> configs = makeConfigs();
    // Built from the window and the configuration, so it must stay declared after both.
    std::unique_ptr<WindowStatusState> windowStatus = std::make_unique<WindowStatusState>(window, *configs);
    // The secure store and the cache folder live as long as the fixture, so a second makeStorage
    // opens the same data again, as after a restart.
    std::shared_ptr<InMemorySecureStore> secureStore = std::make_shared<InMemorySecureStore>();
    QTemporaryDir cacheDir;
    std::unique_ptr<MessengerStorage> storage;
    std::unique_ptr<MessengerSyncState> sync;
    QStringList archived;
    QString roomId;
};

} // namespace messenger_stand
