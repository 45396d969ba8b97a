#pragma once

// The root store against the stand with the folders store beside it, installed as the models'
// root, for the room actions, the folders and the archive.

#include "sync_fixture.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/voice_record_state.h"
#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/services/messenger_state_reader.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/room_state.h"

#include <algorithm>

namespace messenger_stand {

class RoomsStand : public SyncStand {
protected:
    void TearDown() override {
        setMessengerRoot(nullptr);
        if (root)
            ServiceRegistry::instance().unregister<MessengerStateReader>();
        root.reset();
        folders.reset();
        SyncStand::TearDown();
    }

    // The players the root plays through; none: the root's default.
    std::function<std::unique_ptr<AudioPlayer>()> makeAudioPlayer;

    // Connected and cold-synced; the folders store loaded with it.
    MessengerState& connectRoot() {
        makeStorage();
        MessengerFoldersState::Collaborators f;
        f.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        folders = std::make_unique<MessengerFoldersState>(std::move(f));
        MessengerState::Collaborators c;
        c.settings = settings.get();
        c.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        c.storage = storage.get();
        c.isCachingAvailable = [this] { return configs->isCachingAvailable(); };
        c.windowStatus = [this] { return windowStatus.get(); };
        c.folders = [this] { return folders.get(); };
        // The recorder a test registers, as the module finds it.
        c.voiceRecorder = [] { return ServiceRegistry::instance().find<VoiceRecordState>(); };
        c.createDirectChatRoom = [this](QString userId) -> QCoro::Task<LoadResult<QString>> {
            co_return LoadResult<QString>::success(createRoom("Чат с " + userId));
        };
        if (makeAudioPlayer)
            c.makeAudioPlayer = makeAudioPlayer;
        root = std::make_unique<MessengerState>(std::move(c));
        setMessengerRoot(root.get());
        // What the repository reads of the root store (the user id of account-data paths).
        ServiceRegistry::instance().registerSingleton<MessengerStateReader>(
            std::shared_ptr<MessengerStateReader>(root.get(), [](MessengerStateReader*) {}));
        runSync(root->initialize());
        stand.clearRequests();
        return *root;
    }

    // A room Anna made; public ones can be joined by id.
    QString createRoomOfAnna(const QString& name, const char* preset = "public_chat") {
        const QByteArray created =
            stand.control("POST", "/_stand/homeserver/rooms",
                          QByteArray(R"({"creator": "anna.sokolova@go.lumo.test", "name": ")") +
                              name.toUtf8() + R"(", "preset": ")" + preset + R"("})");
        return QString::fromStdString(
            std::string(boost::json::parse(created.toStdString()).at("room_id").as_string()));
    }

    // Waits, bounded, until the open rooms' stores, their timelines and the sync have nothing in
    // flight for several turns of the event loop in a row, so that a step a turn starts is
    // waited for too.
    bool settleRooms() {
        const auto quietRoom = [](RoomState& state) {
            if (state.isInitializing() || state.fetchDirectPresenceNetworkState().isLoading())
                return false;
            if (const std::shared_ptr<Room> room = state.room(); room && room->isParticipantsLoading())
                return false;
            const RoomHistoryState* history = state.historyState();
            return !history || (!history->isLoadingBackwards() && !history->isLoadingForwards() &&
                                !history->isLoadingAround());
        };
        const auto quiet = [&] {
            if (!root)
                return true;
            if (root->syncState().isSyncing())
                return false;
            const QList<RoomState*> states = root->roomStates();
            return std::all_of(states.cbegin(), states.cend(), [&](RoomState* s) { return quietRoom(*s); });
        };
        int quietTurns = 0;
        return spinUntil([&] {
            quietTurns = quiet() ? quietTurns + 1 : 0;
            return quietTurns >= 5;
        });
    }

    // The no-connection events posted on the bus from now on.
    void listenForNoConnection() {
        noConnection = EventBus::instance().subscribe<NoInternetConnectionException>(
            nullptr, [this](const NoInternetConnectionException& e) { noConnectionEvents << e; });
    }

    // Drops every request to the path (with the method) until the returned script is removed.
    std::int64_t dropAll(const QString& method, const QString& path) {
        testsupport::StandScript script;
        script.method = method;
        script.path = path;
        script.fault = testsupport::StandFault::Drop;
        script.times = 0;
        return stand.script(script);
    }

    std::vector<testsupport::RecordedRequest> requestsTo(const QString& prefix, const QString& method) {
        std::vector<testsupport::RecordedRequest> out;
        for (auto& request : stand.requests(prefix)) {
            if (request.method == method)
                out.push_back(std::move(request));
        }
        return out;
    }

    std::unique_ptr<MessengerFoldersState> folders;
    std::unique_ptr<MessengerState> root;
    Subscription noConnection;
    QList<NoInternetConnectionException> noConnectionEvents;
};

} // namespace messenger_stand
