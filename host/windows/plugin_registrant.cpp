#include "plugin_registrant.h"

#include "standin_engine/cipherbridge_plugin_c_api.h"

#include <iterator>

namespace {

using RegisterFunction = void (*)(EmbeddingPluginRegistrarRef);

struct PluginEntry {
    const char* kind;
    const char* registrarName;
    RegisterFunction registerWithRegistrar;
};

// Kinds whose library this build does not make keep their place in the order.
constexpr PluginEntry notBuilt(const char* kind) {
    return PluginEntry{kind, nullptr, nullptr};
}

const PluginEntry kPlugins[] = {
    notBuilt("audio playback, first player"),
    notBuilt("network connectivity"),
    notBuilt("file selection dialogs"),
    notBuilt("push-messaging core, linked into the host"),
    {"crypto method channel", "CipherbridgePluginCApi", CipherbridgePluginCApiRegisterWithRegistrar},
    notBuilt("secure credential storage"),
    notBuilt("WebRTC peer connections and media"),
    notBuilt("audio playback, second player"),
    notBuilt("biometric local authentication"),
    notBuilt("desktop notifications"),
    notBuilt("PDF rendering"),
    notBuilt("permissions"),
    notBuilt("audio recording"),
    notBuilt("screen information"),
    notBuilt("crash reports"),
    notBuilt("sharing"),
    notBuilt("system tray"),
    notBuilt("deep links"),
    notBuilt("URL launching"),
    notBuilt("window management"),
};
static_assert(std::size(kPlugins) == 20);

} // namespace

void RegisterPlugins(embedding::Engine* engine) {
    for (const PluginEntry& plugin : kPlugins) {
        if (plugin.registerWithRegistrar != nullptr)
            plugin.registerWithRegistrar(engine->RegistrarForPlugin(plugin.registrarName));
    }
}
