// The Windows host program `mobile`: one instance per log-on session, one
// window that runs the engine, and the message loop.
#include "engine_window.h"
#include "utils.h"

#include <objbase.h>

#include <memory>

namespace {

constexpr wchar_t kInstanceMutexName[] = L"LUMO_WINDOWS";
constexpr wchar_t kWindowTitle[] = L"LUMO Messenger";
constexpr Win32Window::Size kWindowSize{1280, 720};

// A second start only brings the first instance's window back.
void showRunningInstance() {
    const HWND window = FindWindowW(nullptr, kWindowTitle);
    if (window == nullptr)
        return;
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    if (IsWindowVisible(window))
        SetForegroundWindow(window);
    else
        ShowWindow(window, SW_RESTORE); // hidden by a close: shows and activates it
}

embedding::EngineProject makeProject() {
    embedding::EngineProject project;
    project.assetsPath = L"data\\assets";
    project.icuDataPath = L"data\\icudtl.dat";
    project.appLibraryPath = L"data\\app.so";
    project.entryPointArguments = CollectArguments();
    return project;
}

} // namespace

int APIENTRY wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, wchar_t* /*commandLine*/,
                      int /*showCommand*/) {
    // Never closed: the system frees it with the process, so it marks the
    // first instance for as long as that runs.
    CreateMutexW(nullptr, TRUE, kInstanceMutexName);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        showRunningInstance();
        return 0;
    }

    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        OpenDebugConsole();

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    auto window = std::make_unique<EngineWindow>(makeProject());
    if (!window->Create(kWindowTitle, std::nullopt, kWindowSize)) {
        window.reset();
        return 1;
    }
    window->SetQuitWhenDestroyed(true);

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    window.reset();
    return 0;
}
