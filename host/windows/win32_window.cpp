#include "win32_window.h"

#include "standin_engine/engine_embedding.h"

namespace {

constexpr wchar_t kWindowClassName[] = L"ENGINE_RUNNER_WIN32_WINDOW";
constexpr int kIconResourceId = 101;
constexpr double kBaseDpi = 96.0;

// Touched on the UI thread only.
int liveWindowCount = 0;

struct WindowClassRegistration {
    bool classRegistered = false;
};

WindowClassRegistration& windowClassRegistration() {
    static WindowClassRegistration registration;
    return registration;
}

void registerWindowClass() {
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = Win32Window::WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kIconResourceId));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClassName;
    RegisterClassW(&windowClass);
}

// Exists from Windows 10 1607 on; looked up so that older systems still start.
void enableNonClientDpiScaling(HWND window) {
    const HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (user32 == nullptr)
        return;
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
    const auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable != nullptr)
        enable(window);
    FreeLibrary(user32);
}

} // namespace

Win32Window::Win32Window() {
    ++liveWindowCount;
}

Win32Window::~Win32Window() {
    --liveWindowCount;
    Destroy();
}

bool Win32Window::Create(const std::wstring& title, std::optional<Point> origin, Size size) {
    Destroy();

    WindowClassRegistration& registration = windowClassRegistration();
    if (!registration.classRegistered) {
        registerWindowClass();
        registration.classRegistered = true;
    }

    const HMONITOR primary = MonitorFromWindow(GetDesktopWindow(), MONITOR_DEFAULTTOPRIMARY);
    const double scale = embedding::DpiForMonitor(primary) / kBaseDpi;
    const int widthPx = static_cast<int>(size.width * scale);
    const int heightPx = static_cast<int>(size.height * scale);
    int x = 0;
    int y = 0;
    if (origin) {
        x = static_cast<int>(origin->x * scale);
        y = static_cast<int>(origin->y * scale);
    } else {
        x = (GetSystemMetrics(SM_CXSCREEN) - widthPx) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - heightPx) / 2;
    }

    const HWND window =
        CreateWindowExW(0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, widthPx,
                        heightPx, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window == nullptr)
        return false;
    return OnCreate();
}

void Win32Window::Destroy() {
    OnDestroy();
    if (windowHandle != nullptr) {
        DestroyWindow(windowHandle);
        windowHandle = nullptr;
    }
    if (liveWindowCount == 0) {
        UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr));
        windowClassRegistration().classRegistered = false;
    }
}

void Win32Window::SetQuitWhenDestroyed(bool flag) {
    quitWhenDestroyed = flag;
}

RECT Win32Window::ClientArea() const {
    RECT frame{};
    GetClientRect(windowHandle, &frame);
    return frame;
}

void Win32Window::AttachContent(HWND child) {
    contentWindow = child;
    SetParent(child, windowHandle);
    const RECT frame = ClientArea();
    MoveWindow(child, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(child);
}

LRESULT CALLBACK Win32Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Win32Window*>(creation->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        self->windowHandle = window;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return self->HandleMessage(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        windowHandle = nullptr;
        Destroy();
        if (quitWhenDestroyed)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (contentWindow != nullptr) {
            const RECT frame = ClientArea();
            MoveWindow(contentWindow, frame.left, frame.top, frame.right - frame.left,
                       frame.bottom - frame.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        if (contentWindow != nullptr)
            SetFocus(contentWindow);
        return 0;
    case WM_CLOSE:
        if (wParam == 1)
            break;
        // The close button, Alt+F4 and the taskbar: the application runs on in the tray.
        ShowWindow(window, SW_HIDE);
        return 0;
    default:
        break;
    }
    // The message's own window: after WM_DESTROY the stored handle is gone,
    // but the messages that follow still need their default handling.
    return DefWindowProcW(window, message, wParam, lParam);
}

bool Win32Window::OnCreate() {
    return true;
}

void Win32Window::OnDestroy() {}
