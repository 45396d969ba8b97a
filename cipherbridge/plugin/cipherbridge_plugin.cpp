#include "cipherbridge_plugin.h"

#include "cipherbridge_plugin_c_api.h"
#include "platform_version.h"

namespace cipherbridge {

CipherbridgePlugin::~CipherbridgePlugin() = default;

void CipherbridgePlugin::registerWithRegistrar(engine::PluginRegistrar* registrar) {
    engine::MethodChannel channel(registrar->messenger(), QStringLiteral("cipherbridge"));
    auto plugin = std::make_unique<CipherbridgePlugin>();
    // The registrar owns the plug-in for as long as the messenger can deliver calls.
    CipherbridgePlugin* raw = plugin.get();
    channel.setMethodCallHandler(
        [raw](const engine::MethodCall& call, std::unique_ptr<engine::MethodResult> result) {
            raw->answerMethodCall(call, std::move(result));
        });
    registrar->addPlugin(std::move(plugin));
}

void CipherbridgePlugin::answerMethodCall(const engine::MethodCall& call,
                                          std::unique_ptr<engine::MethodResult> result) {
    if (call.method == QLatin1String("getPlatformVersion")) {
        result->success(QString::fromStdString(platformVersionText()));
        return;
    }
    result->notImplemented();
}

} // namespace cipherbridge

void CipherbridgePluginCApiRegisterWithRegistrar(EnginePluginRegistrarRef handle) {
    if (auto* registrar = engine::PluginRegistrar::fromHandle(handle))
        cipherbridge::CipherbridgePlugin::registerWithRegistrar(registrar);
}
