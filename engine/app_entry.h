#pragma once

#include <string>
#include <vector>

namespace engine {

class Engine;
class EngineView;

// What the engine hands the application's entry point.
struct AppEntryContext {
    int version = 1;
    const std::vector<std::string>* arguments = nullptr; // UTF-8 texts
    EngineView* view = nullptr;
    Engine* engine = nullptr;
};

using AppEntryPoint = int (*)(const AppEntryContext* context);

// The symbol looked up when the project names no entry point.
inline constexpr const char* kDefaultEntryPoint = "lumo_app_main";

} // namespace engine
