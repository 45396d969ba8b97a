/*
 * Registers the messenger's storage, root store, repository and homeserver client as services
 * built at first use, and wires the root store to the rest of the program. The root store and the
 * repository need each other, so each holds callbacks that search the registry at call time, and
 * neither is built from inside the other's factory. While the root store lives it is also
 * published through setMessengerRoot, and that pointer is cleared when the registry disposes of
 * the store. The factories capture the registry by reference, so it must outlive them.
 */
#include "messenger_state_registration.h"

#include "messenger_room_backend.h"
#include "messenger_search_wiring.h"

#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/recording_io_client.h"
#include "zanth_common/services/platform/audio_player.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/app.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/cache_size_state.h"
#include "zanth_common/stores/desktop/window_size_lock_state.h"
#include "zanth_common/stores/desktop/window_status_state.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/stores/voice_record_state.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/services/matrix_api_ext_wrapper.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/services/messenger_state_reader.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/voip/voip_service.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth {

namespace {

using namespace messenger;

// The remote configuration may switch the messenger's cache off; without one it stays on.
std::function<bool()> cachingAvailable(ServiceRegistry& registry) {
    return [&registry] {
        // The configuration is looked up at each call, so one that is registered or changed later
        // still takes effect in a function handed out earlier.
        const auto* configs = registry.find<DynamicConfigsState>();
        return !configs || configs->isCachingAvailable();
    };
}

MatrixApiExt* matrixClientOf(ServiceRegistry& registry) {
    auto* wrapper = registry.find<MatrixApiExtWrapper>();
    return wrapper ? &wrapper->matrix() : nullptr;
}

// What the root store reaches of the rest of the program, each looked up when it is asked for.
void wireProgramInto(MessengerState::Collaborators& c, ServiceRegistry& registry,
                     std::function<void()> registerClient) {
    c.settings = &registry.get<Settings>();
    // Room and invite links are addresses of the app's web version.
    QString web = AppExt::webAddress(c.settings->app()).trimmed();
    // Strips every trailing slash, so that a path can be joined with one slash: "host/app//"
    // becomes "host/app". An address of slashes alone ends up empty, which also ends the loop.
    while (web.endsWith(QLatin1Char('/')))
        web.chop(1);
    c.webLinkBase = web;
    c.repository = [&registry] { return registry.find<MessengerRepository>(); };
    // Three cases are told apart. A client missing from the registry is registered again; one
    // registered but not yet built is left alone, since its factory reads the settings when it
    // runs; one already built is given the current token and address in place.
    c.prepareClient = [&registry, registerClient = std::move(registerClient)] {
        // A logout took the client out; it is built anew, from the settings of now, at its first use.
        if (!registry.isRegistered<MatrixApiExtWrapper>()) {
            if (registerClient)
                registerClient();
            return;
        }
        // Calling get here would build the client just to set values that its factory reads
        // anyway.
        if (!registry.isReady<MatrixApiExtWrapper>())
            return;
        Settings& settings = registry.get<Settings>();
        MatrixApiExt& client = registry.get<MatrixApiExtWrapper>().matrix();
        client.setToken(api_environment::accessToken(settings));
        // Without a configured address the client gets an empty QUrl, the same fallback as in
        // registerMatrixClient.
        client.setBaseUri(settings.baseMatrixUri().value_or(QUrl()));
    };
    c.client = [&registry] { return matrixClientOf(registry); };
    c.windowStatus = [&registry] { return registry.find<WindowStatusState>(); };
    c.setTrayIcon = [&registry](SystemTrayIcon icon) {
        if (auto* tray = registry.find<WindowSizeLockState>())
            tray->setSystemIcon(icon);
    };
    c.createDirectChatRoom = [&registry](QString userId) -> QCoro::Task<LoadResult<QString>> {
        MessengerRepository* repository = registry.find<MessengerRepository>();
        // A missing repository is reported as a failed result with a text for the user, so callers
        // handle it like any other failure.
        if (!repository)
            co_return LoadResult<QString>::failure(QStringLiteral("Не удалось создать чат с пользователем"));
        auto creating = repository->createDirectChat(userId);
        co_return co_await std::move(creating);
    };
    c.relogin = [&registry]() -> QCoro::Task<void> {
        auto relogging = registry.get<AuthRepository>().relogin();
        co_await std::move(relogging);
    };
    c.folders = [&registry] { return registry.find<MessengerFoldersState>(); };
    c.voiceRecorder = [&registry] { return registry.find<VoiceRecordState>(); };
    c.endCall = [&registry] {
        // Without a call service there is no call to end and nothing is started.
        if (auto* voip = registry.find<voip::VoipService>())
            spawn(
                voip, [voip]() { return voip->handleEndCall(); }, "VoipService::handleEndCall");
    };
}

} // namespace

void registerMessengerStorage(ServiceRegistry& registry) {
    const auto caching = cachingAvailable(registry);
    registry.registerLazySingleton<MessengerStorage>([&registry, caching]() {
        // The first call returns a function and the second runs it. When no folder is found, the
        // storage gets an empty path.
        const auto folder = CacheMemoryState::applicationSupportFolder()();
        return std::make_shared<MessengerStorage>(registry.get<Settings>().secureStore(),
                                                  folder.value_or(QString()), caching);
    });
    registerMessengerRoomBackend(registry);
}

void registerMessengerState(ServiceRegistry& registry, engine::Engine* engine, std::function<void()> registerClient) {
    const auto caching = cachingAvailable(registry);
    registry.registerLazySingleton<MessengerState>(
        [&registry, caching, engine, registerClient]() {
            MessengerState::Collaborators c;
            wireProgramInto(c, registry, registerClient);
            c.makeAudioPlayer = [engine] { return makePlatformAudioPlayer(engine); };
            // A plain pointer taken while the store is being built, so registerMessengerStorage
            // must have run before the root store's first use, and the storage must outlive the
            // store.
            c.storage = &registry.get<MessengerStorage>();
            c.isCachingAvailable = caching;
            wireAssistantInto(c, registry);
            auto state = std::make_shared<MessengerState>(std::move(c));
            // The root is published after the constructor has finished, so code in the constructor
            // that asks for it does not find this store yet. The second function passed to the
            // registration takes the pointer back at disposal, which keeps it from dangling.
            setMessengerRoot(state.get());
            return state;
        },
        [](MessengerState&) { setMessengerRoot(nullptr); });
    registry.registerLazySingleton<MessengerStateReader>([&registry]() {
        // The root store under a second name; it stays the root store's to end.
        return std::shared_ptr<MessengerStateReader>(&registry.get<MessengerState>(),
                                                     [](MessengerStateReader*) {});
    });
}

void registerMessengerRepository(ServiceRegistry& registry) {
    // The two lookups run when the repository needs them, so a client registered anew after a
    // logout is picked up without rebuilding the repository.
    registry.registerLazySingleton<MessengerRepository>([&registry]() {
        return std::make_shared<MessengerRepository>(
            [&registry] { return matrixClientOf(registry); },
            [&registry]() -> const MessengerStateReader* { return registry.find<MessengerStateReader>(); });
    });
}

void registerMatrixClient(ServiceRegistry& registry, std::shared_ptr<const HeaderList> headers) {
    // The header list is shared, not copied here, and is read when the client is built. Headers
    // filled in between this registration and the first use are therefore included.
    registerMatrixAtService(registry, [&registry, headers]() {
        Settings& current = registry.get<Settings>();
        auto logger = std::make_shared<MatrixApiLogger>();
        // Request logging is optional: without a LogsState the logger works with no request log
        // attached.
        if (auto* log = registry.find<LogsState>())
            logger->setRequestLog(log);
        std::shared_ptr<RecordingIOClient> http =
            createClient(current, registry.get<AuthRepository>(), *headers, std::move(logger));
        // The send callback holds its own share of the HTTP client, so that client lives as long
        // as the Matrix client that sends through it.
        auto client = std::make_unique<MatrixApiExt>(
            current.baseMatrixUri().value_or(QUrl()), api_environment::accessToken(current),
            [http](HttpRequest request) { return http->send(std::move(request)); });
        return std::make_shared<MatrixApiExtWrapper>(std::move(client));
    });
}

} // namespace zanth
