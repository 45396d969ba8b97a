#pragma once

#include "engine/method_channel.h"
#include "engine/plugin_registrar.h"

namespace cipherbridge {

// The native end of the channel "cipherbridge". It answers only the platform
// version query; the crypto methods are not implemented on this side.
class CipherbridgePlugin final : public engine::Plugin {
public:
    static void registerWithRegistrar(engine::PluginRegistrar* registrar);

    CipherbridgePlugin() = default;
    ~CipherbridgePlugin() override;

    void answerMethodCall(const engine::MethodCall& call, std::unique_ptr<engine::MethodResult> result);
};

} // namespace cipherbridge
