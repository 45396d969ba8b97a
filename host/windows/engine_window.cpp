#include "engine_window.h"

#include "plugin_registrant.h"

EngineWindow::EngineWindow(const embedding::EngineProject& project) : project(project) {}

EngineWindow::~EngineWindow() {
    viewController.reset();
}

bool EngineWindow::OnCreate() {
    if (!Win32Window::OnCreate())
        return false;
    const RECT frame = ClientArea();
    viewController = std::make_unique<embedding::ViewController>(frame.right - frame.left,
                                                                 frame.bottom - frame.top, project);
    if (viewController->engine() == nullptr || viewController->view() == nullptr)
        return false;
    RegisterPlugins(viewController->engine());
    AttachContent(viewController->view()->NativeWindow());
    return true;
}

void EngineWindow::OnDestroy() {
    if (viewController)
        viewController.reset();
    Win32Window::OnDestroy();
}

LRESULT EngineWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (viewController) {
        if (const std::optional<LRESULT> result =
                viewController->HandleTopLevelWindowProc(window, message, wParam, lParam))
            return *result;
    }
    if (message == WM_FONTCHANGE && viewController)
        viewController->engine()->ReloadSystemFonts();
    return Win32Window::HandleMessage(window, message, wParam, lParam);
}
