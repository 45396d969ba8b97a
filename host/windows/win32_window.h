#pragma once

#include <windows.h>

#include <optional>
#include <string>

// A top-level window with its own window class, DPI-scaled creation and
// centring. Closing it only hides it; a close request whose first parameter
// is 1 destroys it.
class Win32Window {
public:
    struct Point {
        int x = 0;
        int y = 0;
    };
    struct Size {
        int width = 0;
        int height = 0;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Origin and size in logical units; the size is the outer window rectangle.
    bool Create(const std::wstring& title, std::optional<Point> origin, Size size);
    void Destroy();
    void SetQuitWhenDestroyed(bool flag);
    RECT ClientArea() const;
    void AttachContent(HWND child);
    HWND WindowHandle() const { return windowHandle; }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool OnCreate();
    virtual void OnDestroy();

private:
    bool quitWhenDestroyed = false;
    HWND windowHandle = nullptr;
    HWND contentWindow = nullptr;
};
