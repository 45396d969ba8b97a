#pragma once

namespace engine {
class Engine;
}

namespace host {

// Registers the native plug-ins on the engine, always in the same order.
void registerPlugins(engine::Engine* engine);

} // namespace host
