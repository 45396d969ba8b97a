// A stand-in for the UI engine, for the Windows build where the real engine is
// not available: it checks that the application library lies where the project
// says, makes a plain child window as its view, and writes what the host asks
// of it to the debug output, where the tests read it.
#include "engine_embedding.h"

#include <cstdio>

struct EmbeddingPluginRegistrar {
    std::string pluginName;
};

namespace embedding {
namespace {

constexpr wchar_t kViewClassName[] = L"LUMO_STANDIN_ENGINE_VIEW";

// The traces are plain ASCII, so widening byte by byte keeps them unchanged.
void trace(const std::string& text) {
    const std::string line = "standin-engine: " + text + "\n";
    OutputDebugStringW(std::wstring(line.begin(), line.end()).c_str());
}

// Non-ASCII characters show as '?': the traces are for the tests' ASCII markers.
std::string ascii(const std::wstring& text) {
    std::string result;
    for (const wchar_t character : text)
        result.push_back(character >= 0x20 && character < 0x7f ? static_cast<char>(character) : '?');
    return result;
}

std::string hex(const std::string& bytes) {
    std::string result;
    char digits[3] = {};
    for (const char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(static_cast<unsigned char>(byte)));
        result += digits;
    }
    return result;
}

std::wstring programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

bool isFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

class StandinEngine final : public Engine {
public:
    ~StandinEngine() override { trace("shutdown"); }

    EmbeddingPluginRegistrarRef RegistrarForPlugin(const char* pluginName) override {
        for (const std::unique_ptr<EmbeddingPluginRegistrar>& registrar : registrars) {
            if (registrar->pluginName == pluginName)
                return registrar.get();
        }
        trace(std::string("registrar ") + pluginName);
        registrars.push_back(
            std::make_unique<EmbeddingPluginRegistrar>(EmbeddingPluginRegistrar{pluginName}));
        return registrars.back().get();
    }

    void ReloadSystemFonts() override { trace("reload system fonts"); }

private:
    std::vector<std::unique_ptr<EmbeddingPluginRegistrar>> registrars;
};

class StandinView final : public View {
public:
    StandinView(int widthPx, int heightPx) {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSW windowClass{};
        if (!GetClassInfoW(instance, kViewClassName, &windowClass)) {
            windowClass.lpfnWndProc = DefWindowProcW;
            windowClass.hInstance = instance;
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            windowClass.lpszClassName = kViewClassName;
            RegisterClassW(&windowClass);
        }
        // Parked under the message-only window until the host adopts it.
        window = CreateWindowExW(0, kViewClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, widthPx, heightPx,
                                 HWND_MESSAGE, nullptr, instance, nullptr);
    }

    ~StandinView() override {
        if (window != nullptr && IsWindow(window))
            DestroyWindow(window);
    }

    HWND NativeWindow() const override { return window; }

private:
    HWND window = nullptr;
};

} // namespace

struct ViewController::State {
    std::unique_ptr<StandinEngine> engine;
    std::unique_ptr<StandinView> view;
};

ViewController::ViewController(int widthPx, int heightPx, const EngineProject& project)
    : state(std::make_unique<State>()) {
    trace("project assets=" + ascii(project.assetsPath) + " icu=" + ascii(project.icuDataPath) +
          " app=" + ascii(project.appLibraryPath) + " entry=[" + project.entryPoint + "]");
    for (std::size_t index = 0; index < project.entryPointArguments.size(); ++index)
        trace("argument " + std::to_string(index) + " [" + hex(project.entryPointArguments[index]) + "]");

    if (!isFile(programFolder() + project.appLibraryPath)) {
        trace("application library missing");
        return;
    }
    auto view = std::make_unique<StandinView>(widthPx, heightPx);
    if (view->NativeWindow() == nullptr) {
        trace("view not created");
        return;
    }
    state->engine = std::make_unique<StandinEngine>();
    state->view = std::move(view);
    trace("view " + std::to_string(widthPx) + "x" + std::to_string(heightPx));
}

ViewController::~ViewController() {
    state->view.reset();
    state->engine.reset();
}

Engine* ViewController::engine() const {
    return state->engine.get();
}

View* ViewController::view() const {
    return state->view.get();
}

std::optional<LRESULT> ViewController::HandleTopLevelWindowProc(HWND /*window*/, UINT /*message*/,
                                                                WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return std::nullopt;
}

UINT DpiForMonitor(HMONITOR /*monitor*/) {
    // The program is system-DPI aware, so every monitor reports the system DPI.
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

void ResyncOutputStreams() {
    // The stand-in keeps no output streams of its own.
}

} // namespace embedding
