#pragma once

// The part of the UI engine's Windows embedding that the host program uses.
// This build links a stand-in implementation of it (standin_engine.cpp).
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The handle a plug-in's C registration function receives.
typedef struct EmbeddingPluginRegistrar* EmbeddingPluginRegistrarRef;

namespace embedding {

// Where the engine finds the application and its data; paths relative to the
// program's folder.
struct EngineProject {
    std::wstring assetsPath;
    std::wstring icuDataPath;
    std::wstring appLibraryPath;
    std::string entryPoint;                       // empty: the library's default entry point
    std::vector<std::string> entryPointArguments; // UTF-8
};

class Engine {
public:
    virtual ~Engine() = default;
    // One registrar per plug-in name.
    virtual EmbeddingPluginRegistrarRef RegistrarForPlugin(const char* pluginName) = 0;
    virtual void ReloadSystemFonts() = 0;
};

class View {
public:
    virtual ~View() = default;
    virtual HWND NativeWindow() const = 0;
};

// Starts the engine for a project and makes its view of the given size in
// pixels. When that fails, engine() and view() are null. Releasing the
// controller destroys the view and shuts the engine down.
class ViewController {
public:
    ViewController(int widthPx, int heightPx, const EngineProject& project);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    Engine* engine() const;
    View* view() const;

    // Offers a message of the top-level window to the engine and the plug-ins
    // that watch such messages; a result means it was handled.
    std::optional<LRESULT> HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct State;
    std::unique_ptr<State> state;
};

// The DPI the engine uses for a monitor.
UINT DpiForMonitor(HMONITOR monitor);

// Points the engine's own output at the process's current standard streams.
void ResyncOutputStreams();

} // namespace embedding
