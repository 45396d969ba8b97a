#include "plugin_registrant.h"

#include "cipherbridge/plugin/cipherbridge_plugin_c_api.h"
#include "engine/engine.h"
#include "engine/plugin_registrar.h"
#include "plugins/audio_player/audio_player_plugin.h"
#include "plugins/camera/camera_plugin.h"
#include "plugins/connectivity/connectivity_plugin.h"
#include "plugins/local_auth/local_auth_plugin.h"
#include "plugins/notifier/notifier_plugin.h"
#include "plugins/record/record_plugin.h"
#include "plugins/secure_storage/secure_storage_plugin.h"
#include "plugins/tray/tray_plugin.h"
#include "plugins/webrtc/webrtc_plugin.h"
#include "plugins/window_manager/window_manager_plugin.h"

namespace host {

namespace {

using RegisterFunction = void (*)(EnginePluginRegistrarRef);

struct PluginEntry {
    const char* name;
    RegisterFunction registerWithRegistrar; // null: the plug-in of this kind is not built yet
};

// The order is fixed: later plug-ins may rely on earlier ones being there.
constexpr PluginEntry kPlugins[] = {
    {"AudioPlayerPlugin", nullptr}, // 1 audio playback (first player): not built yet
    {"ConnectivityPlugin", &ConnectivityPluginRegisterWithRegistrar}, // 2 network connectivity
    {"FileSelectorPlugin", nullptr}, // 3 file selection dialogs: not built yet
    {"PushCorePlugin", nullptr},     // 4 push-messaging core: not built yet
    {"CipherbridgePluginCApi", &CipherbridgePluginCApiRegisterWithRegistrar}, // 5 crypto channel
    {"SecureStoragePlugin", &SecureStoragePluginRegisterWithRegistrar},       // 6 secure credential storage
    {"WebRtcPlugin", &WebRtcPluginRegisterWithRegistrar},                   // 7 calls' sound and picture
    {"AudioPlayer2Plugin", &AudioPlayer2PluginRegisterWithRegistrar}, // 8 audio playback of messages
    {"LocalAuthPlugin", &LocalAuthPluginRegisterWithRegistrar}, // 9 biometric authentication
    {"NotifierPlugin", &NotifierPluginRegisterWithRegistrar},   // 10 desktop notifications
    {"PdfPlugin", nullptr},                                     // 11 PDF rendering: not built yet
    {"PermissionsPlugin", nullptr},                             // 12 permissions: not built yet
    {"RecordPlugin", &RecordPluginRegisterWithRegistrar},       // 13 audio recording
    {"ScreenInfoPlugin", nullptr},                              // 14 screen information: not built yet
    {"CrashReportPlugin", nullptr},                             // 15 crash reports: not built yet
    {"SharePlugin", nullptr},                                   // 16 sharing: not built yet
    {"TrayPlugin", &TrayPluginRegisterWithRegistrar},           // 17 system tray
    {"DeepLinksPlugin", nullptr},                               // 18 deep links: not built yet
    {"UrlLauncherPlugin", nullptr},                             // 19 URL launching: not built yet
    {"WindowManagerPlugin", &WindowManagerPluginRegisterWithRegistrar}, // 20 window management
    {"CameraPlugin", &CameraPluginRegisterWithRegistrar},               // 21 camera pictures
};

} // namespace

void registerPlugins(engine::Engine* engine) {
    for (const PluginEntry& entry : kPlugins) {
        if (!entry.registerWithRegistrar)
            continue;
        if (auto* registrar = engine->registrarForPlugin(QString::fromLatin1(entry.name)))
            entry.registerWithRegistrar(registrar->handle());
    }
}

} // namespace host
