// The "VoipService" row: the call service with its call-event sync loop, eager, before the lazy
// stores, on the desktop's call platform. The messenger's sync passes every joined timeline to it.
#include "call_platform_desktop.h"
#include "core_module.h"
#include "engine_web_rtc.h"
#include "my_app.h"
#include "test_control_channel.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/push_repository_api.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/platform/web_rtc_service.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/sync_events.h"
#include "zanth_messenger/module/messenger_state_registration.h"
#include "zanth_messenger/services/matrix_api_ext_wrapper.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/pages/voip/calling_page.h"
#include "zanth_messenger/voip/call_session.h"
#include "zanth_messenger/voip/voip_service.h"
#include "zanth_messenger/voip/web_rtc.h"

#include <QApplication>
#include <QPointer>

namespace zanth {

namespace {

using namespace messenger::voip;

// Returns null while the registry has no wrapper to give, so callers must be ready for a client
// that is not there yet. The lookup runs anew at each call and nothing is cached.
MatrixApiExt* voipClient(ServiceRegistry& registry) {
    auto* wrapper = registry.find<MatrixApiExtWrapper>();
    return wrapper ? &wrapper->matrix() : nullptr;
}

// The least form of the microphone-access dialog: the text and a button that closes it.
bool showMicrophoneDialog(ServiceRegistry& registry, const QString& description) {
    ZanthModals* modals = registry.find<ZanthModals>();
    KitContext* kit = registry.find<KitContext>();
    // False tells the caller that no dialog was shown, because the kit or the modal host is not in
    // the registry.
    if (!modals || !kit)
        return false;
    // The close callback has to be in the settings before the dialog exists, so it captures this
    // shared slot, which is filled once the dialog is built. The QPointer inside turns null if the
    // widget is destroyed first.
    auto shown = std::make_shared<QPointer<QWidget>>();
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::info;
    dialog.format = AlertFormat::singleButton;
    dialog.title = QStringLiteral("Нет доступа к микрофону");
    dialog.description = description;
    dialog.confirmText = QStringLiteral("Отмена");
    dialog.onConfirm = [kit, shown] { modalPop(*kit, *shown); };
    dialog.onClose = dialog.onConfirm;
    auto* content = new ZanthAlertDialog(*kit, dialog);
    *shown = content;
    // Waiting for the dialog to close happens in the spawned task. The true returned below means
    // that the dialog was handed over for showing, not that the user has answered it.
    spawn(
        modals, [modals, content]() -> QCoro::Task<void> {
            auto showing = modals->showDialog(content);
            co_await std::move(showing);
        },
        "the microphone dialog");
    return true;
}

// The call layer of the program's window.
QWidget* callLayer() {
    // A window may be the MyApp itself or hold it as a descendant, so both are tried. The first
    // one with a call overlay wins; an app without an overlay does not end the search, and null
    // comes back when no window has one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* app = qobject_cast<MyApp*>(window);
        if (!app)
            app = window->findChild<MyApp*>();
        if (app && app->callOverlay())
            return app->callOverlay();
    }
    return nullptr;
}

// What a user's call hub reaches of the program, each looked up at the moment of use.
VoipLinks hubLinks(ServiceRegistry& registry, WebRtcPlatform* webRtc) {
    // The callbacks hold the registry by reference, so it must outlive the links. The media engine
    // is the exception to the late lookups: its pointer is fixed when the links are made.
    VoipLinks links;
    links.client = [&registry] { return voipClient(registry); };
    // A slot shared by all copies of the callback: the first push creates the repository and later
    // pushes reuse it. The extra shared pointer also keeps the lambda copyable, which a captured
    // unique_ptr alone would not.
    auto push = std::make_shared<std::unique_ptr<PushRepositoryApi>>();
    links.sendPush = [&registry, push](QString upn, boost::json::object data) -> QCoro::Task<LoadResult<bool>> {
        if (!*push) {
            *push = std::make_unique<PushRepositoryApi>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                        [&registry]() -> const DynamicConfig* {
                                                            // The configuration is asked for at each use, so one
                                                            // that arrives after the repository was made still
                                                            // counts. Until then the answer is null.
                                                            auto* configs = registry.find<DynamicConfigsState>();
                                                            return configs && configs->configs() ? &*configs->configs()
                                                                                                 : nullptr;
                                                        });
        }
        auto sending = (*push)->send(std::move(upn), std::move(data));
        co_return co_await std::move(sending);
    };
    // The open room's store answers from its loaded members once it exists; until then the
    // repository's members request.
    links.roomMembers = [&registry](QString roomId) -> QCoro::Task<LoadResult<QList<messenger::User>>> {
        // Only a store that is there already: making one would also clear the room's unread mark.
        if (registry.isReady<messenger::MessengerState>()) {
            for (messenger::RoomState* state : registry.get<messenger::MessengerState>().roomStates()) {
                if (state->roomId() != roomId)
                    continue;
                // A store whose members have not loaded yet gives no value; the loop then runs out
                // and the request below answers instead.
                if (std::optional<QList<messenger::User>> members = state->loadedMembers())
                    co_return LoadResult<QList<messenger::User>>::success(std::move(*members));
            }
        }
        MessengerRepository* repository = registry.find<MessengerRepository>();
        if (!repository)
            co_return LoadResult<QList<messenger::User>>::failure(QStringLiteral("Не найден собеседник"));
        auto fetching = repository->fetchRoomParticipants(std::move(roomId));
        co_return co_await std::move(fetching);
    };
    links.appName = [&registry] { return registry.get<Settings>().appName(); };
    links.webRtc = webRtc;
    links.showCallScreen = [&registry](CallSession& session) {
        // Without a kit no page can be built, so the call goes on with no screen.
        KitContext* kit = registry.find<KitContext>();
        if (!kit)
            return;
        // The PIN is read when the page asks, not when the screen opens, so a PIN set or removed
        // during the call is seen.
        auto pinStored = [&registry] {
            auto* settings = registry.find<Settings>();
            return settings && !settings->pinCode().isEmpty();
        };
        // shared_from_this() gives the page a share in the session. It requires the session to be
        // owned by a shared_ptr already; otherwise it throws.
        messenger::VoipOverlay::showVoipOverlay(callLayer(),
                                                new messenger::CallingPage(*kit, session.shared_from_this(), pinStored));
    };
    links.hideCallScreen = [] { messenger::VoipOverlay::hideVoipOverlay(); };
    return links;
}

// The host's media engine, or none: a call then ends with its failure reason. Calls on a test
// stand stay on the addresses its deployment names and send a test pattern for a picture.
WebRtcPlatform* mediaEngine(engine::Engine* engine) {
    static UnavailableWebRtc noMediaEngine;
    static std::unique_ptr<EngineWebRtc> engineWebRtc;
    plugins::WebRtcService* service = platformWebRtcService(engine);
    if (!service)
        return &noMediaEngine;
    // The same platform service gets the same wrapper back. A different one gets a new wrapper,
    // whose assignment destroys the former, and the deployment's options are read only at that
    // point.
    if (!engineWebRtc || &engineWebRtc->service() != service) {
        EngineWebRtc::Options options;
        options.iceLocalAddresses = Deployment::current().texts({"callIceLocalAddresses"});
        options.videoTestSource = Deployment::current().flag({"callVideoTestSource"});
        engineWebRtc = std::make_unique<EngineWebRtc>(*service, std::move(options));
    }
    return engineWebRtc.get();
}

// The order matters: the service is built first, then given its platform, then registered, and
// only then are the test channel and the timeline hook attached, since both work with the
// registered service.
void registerVoipService(ServiceRegistry& registry, const ModuleContext& context) {
    WebRtcPlatform* webRtc = mediaEngine(context.engine);
    Settings& settings = registry.get<Settings>();
    MessengerSyncVoipState::Links sync;
    sync.settings = &settings;
    // The headers are copied into the callback, which therefore does not depend on the context's
    // lifetime.
    sync.registerClient = [&registry, headers = context.appInfoHeaders] { registerMatrixClient(registry, headers); };
    sync.sync = [&registry]() -> MessengerSyncMixin* { return registry.find<MessengerRepository>(); };
    sync.whoAmI = [&registry]() -> QCoro::Task<LoadResult<WhoAmIResponse>> {
        MessengerRepository* repository = registry.find<MessengerRepository>();
        if (!repository)
            co_return LoadResult<WhoAmIResponse>::failure(
                QStringLiteral("Не удалось получить данные текущего пользователя на стороне Matrix"));
        auto asking = repository->getWhoAmI();
        co_return co_await std::move(asking);
    };
    // Timelines of the service's own sync loop arrive here, those of the messenger's sync through
    // the hook set at the end. Both end in parseCallEvents, and a timeline that comes while no
    // service is registered is dropped.
    sync.onTimeline = [&registry](const boost::json::array& timeline) {
        if (auto* service = registry.find<VoipService>())
            parseCallEvents(*service, timeline);
    };

    VoipService::Links links;
    links.settings = &settings;
    links.hubLinks = [&registry, webRtc] { return hubLinks(registry, webRtc); };
    // Asking isReady first keeps a busy change from creating the messenger's store. With no store
    // the change is dropped, and nothing here repeats it later.
    links.setVoipBusy = [&registry](bool busy) {
        if (registry.isReady<messenger::MessengerState>())
            registry.get<messenger::MessengerState>().setVoipBusy(busy);
    };
    auto service = std::make_shared<VoipService>(std::move(links),
                                                 std::make_unique<MessengerSyncVoipState>(std::move(sync)));
    DesktopCallPlatform::Links platformLinks;
    platformLinks.connectivity = makePlatformConnectivity(context.engine);
    platformLinks.microphone = makePlatformAudioRecorder(context.engine);
    platformLinks.showMicrophoneDialog = [&registry](const QString& description) {
        return showMicrophoneDialog(registry, description);
    };
    // The platform lives as long as the service, which lives as long as the process.
    auto* platform = new DesktopCallPlatform(std::move(platformLinks), QDBusConnection::sessionBus(), service.get());
    // The platform needs the service as its parent, so it can only be attached after both exist.
    // Doing so before the registration means that whoever finds the service in the registry finds
    // it with its platform.
    service->setPlatform(platform);
    registry.registerSingleton<VoipService>(service);
    plugins::WebRtcService* media = platformWebRtcService(context.engine);
    // The returned channel is not kept, since the service is its parent. With no media service the
    // pipeline count is 0.
    TestControlChannel::openFromEnvironment(
        registry, [media] { return media ? media->livePipelines() : 0; }, service.get());
    messenger::setCallEventsHook([&registry](const boost::json::array& timeline) {
        if (auto* voip = registry.find<VoipService>())
            parseCallEvents(*voip, timeline);
    });
}

} // namespace

// The row keeps its own copy of the context, because the registration runs after this function has
// returned.
std::vector<RegistryRow> coreVoipRows(const ModuleContext& context) {
    return {{"VoipService", [context](ServiceRegistry& registry) { registerVoipService(registry, context); }}};
}

} // namespace zanth
