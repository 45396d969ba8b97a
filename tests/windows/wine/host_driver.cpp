// Drives the host program `mobile` from outside, as the user and a second
// start would, and prints one line per check ("ok: ..." or "FAIL: ...").
// Exit code 0 when all checks pass.
//
//   host_driver full MOBILE MOBILE_WITHOUT_DATA
//       resources, single instance, hiding and showing, final close; MOBILE
//       lies in an installation with its data folder, MOBILE_WITHOUT_DATA in
//       one without; the screen is at 96 DPI
//   host_driver geometry MOBILE DPI
//       size and position of the window when the screen is at DPI
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// FindWindowW is called with this title and no class name, so the checks that a window appears or
// is gone rest on this text.
constexpr wchar_t kTitle[] = L"LUMO Messenger";
constexpr wchar_t kWindowClass[] = L"ENGINE_RUNNER_WIN32_WINDOW";
constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kExitTimeoutMs = 15000;
// The window may react after the message or command that caused the change, so its state is polled
// for up to this long instead of being read once.
constexpr DWORD kStateTimeoutMs = 3000;
constexpr DWORD kPollMs = 20;
// The message of the icon check spells this number out, so the two have to change together.
constexpr int kIconId = 101;

// Raised by check() and read at the end of wmain() to choose the exit code.
int failures = 0;

// Records a failure and carries on, so one run can report several; a caller that cannot continue
// has to return by itself.
void check(bool passed, const char* what) {
    std::printf("%s: %s\n", passed ? "ok" : "FAIL", what);
    // Flushed line by line, so the results so far are not lost in a buffer if the driver is killed
    // during a later wait.
    std::fflush(stdout);
    if (!passed)
        ++failures;
}

// Owns the process handle but has no destructor: whoever receives it must close it. A null handle
// means that the start failed.
struct Process {
    HANDLE handle = nullptr;
    DWORD threadId = 0;
};

// Quotes the program, so a path with spaces stays one argument, but appends the arguments as they
// are: the caller does their quoting.
Process start(const std::wstring& program, const std::wstring& arguments) {
    // CreateProcessW may write to the command line it is given, hence a local string that can be
    // changed.
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return {};
    // Later checks need the main thread's id but not its handle; the process handle passes to the
    // caller.
    CloseHandle(process.hThread);
    return {process.hProcess, process.dwThreadId};
}

// The exit code, or -1 when the process does not end in time.
long waitForExit(HANDLE process, DWORD timeoutMs) {
    if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0)
        return -1;
    DWORD exitCode = 0;
    GetExitCodeProcess(process, &exitCode);
    return static_cast<long>(exitCode);
}

// Runs a program to its end; -2 when it cannot start, -1 when it hangs.
long run(const std::wstring& program, const std::wstring& arguments) {
    const Process process = start(program, arguments);
    if (process.handle == nullptr)
        return -2;
    const long exitCode = waitForExit(process.handle, kExitTimeoutMs);
    // A program that hangs is stopped, so that it cannot disturb the checks that follow. The
    // caller still gets -1, not the 99 given here.
    if (exitCode == -1)
        TerminateProcess(process.handle, 99);
    CloseHandle(process.handle);
    return exitCode;
}

// Tests the condition before the clock, so it runs at least once even with a timeout of 0, and
// once more after the last sleep. The condition may keep what it found, as startFirstInstance()
// does with the window handle.
template <typename Condition> bool waitUntil(Condition condition, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(kPollMs);
    }
}

int width(const RECT& rect) {
    return rect.right - rect.left;
}

int height(const RECT& rect) {
    return rect.bottom - rect.top;
}

// The content window covers the client area.
bool contentCoversClientArea(HWND window) {
    // GW_CHILD gives the child at the top of the Z order, which is taken as the content window.
    const HWND content = GetWindow(window, GW_CHILD);
    RECT client{};
    RECT contentRect{};
    if (content == nullptr || !GetClientRect(window, &client) || !GetWindowRect(content, &contentRect))
        return false;
    // GetClientRect answers in client coordinates, starting at 0,0, and GetWindowRect in screen
    // coordinates. The client origin is therefore converted before the corners are compared; the
    // sizes need no conversion.
    POINT clientOrigin{0, 0};
    ClientToScreen(window, &clientOrigin);
    return contentRect.left == clientOrigin.x && contentRect.top == clientOrigin.y &&
           width(contentRect) == width(client) && height(contentRect) == height(client);
}

// Looks the named text up under the first language the version resource lists. Any failure gives
// an empty text, which then differs from the expected one.
std::wstring versionText(const std::wstring& file, const wchar_t* name) {
    DWORD ignored = 0;
    const DWORD sizeBytes = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (sizeBytes == 0)
        return L"";
    // VerQueryValueW returns pointers into this buffer, so it must outlive both queries and the
    // copy made on return.
    std::vector<BYTE> data(sizeBytes);
    if (!GetFileVersionInfoW(file.c_str(), 0, sizeBytes, data.data()))
        return L"";
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translation = nullptr;
    UINT lengthBytes = 0;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &lengthBytes) ||
        lengthBytes < sizeof(Translation))
        return L"";
    // The key joins language and code page as four hex digits each: language 0x0409 with code page
    // 1200 (0x04b0) and FileVersion gives \StringFileInfo\040904b0\FileVersion.
    wchar_t key[128] = {};
    std::swprintf(key, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language, translation->codePage,
                  name);
    wchar_t* value = nullptr;
    UINT lengthChars = 0;
    if (!VerQueryValueW(data.data(), key, reinterpret_cast<void**>(&value), &lengthChars) || value == nullptr)
        return L"";
    return value;
}

void checkResources(const std::wstring& mobile) {
    const struct {
        const wchar_t* name;
        const wchar_t* expected;
    } entries[] = {
        {L"FileDescription", L"lumo"},       {L"InternalName", L"lumo"},
        {L"ProductName", L"lumo_messenger"}, {L"OriginalFilename", L"mobile.exe"},
        {L"FileVersion", L"4.2.1+13400"},    {L"ProductVersion", L"4.2.1+13400"},
    };
    // The texts share one result line, so each mismatch is printed on its own to show which entry
    // differs.
    bool allMatch = true;
    for (const auto& entry : entries) {
        const std::wstring value = versionText(mobile, entry.name);
        if (value != entry.expected) {
            std::printf("  %ls is [%ls]\n", entry.name, value.c_str());
            allMatch = false;
        }
    }
    check(allMatch, "version resource texts");

    // Opened as a data file, the program is mapped for reading its resources and none of its code
    // runs.
    const HMODULE module = LoadLibraryExW(mobile.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    const HRSRC group = module ? FindResourceW(module, MAKEINTRESOURCEW(kIconId), RT_GROUP_ICON) : nullptr;
    const auto* directory =
        group ? static_cast<const BYTE*>(LockResource(LoadResource(module, group))) : nullptr;
    bool iconMatches = false;
    // An icon group is a header of 6 bytes followed by entries of 14 bytes; the size test ensures
    // that the first entry can be read.
    if (directory != nullptr && SizeofResource(module, group) >= 6 + 14) {
        // The fields are little-endian words put together from bytes: 0x20 followed by 0x00 gives
        // 32. The count is at offset 4 of the header, the bit count and the image id at offsets 6
        // and 12 of the entry.
        const WORD count = static_cast<WORD>(directory[4] | directory[5] << 8);
        const BYTE* entry = directory + 6;
        const WORD bitCount = static_cast<WORD>(entry[6] | entry[7] << 8);
        const WORD imageId = static_cast<WORD>(entry[12] | entry[13] << 8);
        // The group only describes the image; its pixels are a separate resource, found by the id
        // in the entry.
        const HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(imageId), RT_ICON);
        // The header of an icon image counts the colour rows and the mask rows together, so 256
        // pixels of height appear as 512. An image stored as PNG has no such header and does not
        // match.
        const auto* header =
            image ? static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, image))) : nullptr;
        // A width and height of 0 in the group stand for 256.
        iconMatches = count == 1 && entry[0] == 0 && entry[1] == 0 && bitCount == 32 && header != nullptr &&
                      header->biWidth == 256 && header->biHeight == 512 && header->biBitCount == 32;
    }
    check(iconMatches, "icon group 101 holds one 256x256 image of 32 bits per pixel");
    // Freed last, because the directory and header pointers lead into the mapped module.
    if (module != nullptr)
        FreeLibrary(module);
}

// The process handle is released by closeFinally() or stopIfRunning(); the window belongs to the
// program and is not released here.
struct RunningInstance {
    Process process;
    HWND window = nullptr;
};

// May return a running process without a window, so callers test the window and, when it is null,
// call stopIfRunning().
RunningInstance startFirstInstance(const std::wstring& mobile, const std::wstring& arguments) {
    RunningInstance instance;
    instance.process = start(mobile, arguments);
    check(instance.process.handle != nullptr, "first instance starts");
    if (instance.process.handle == nullptr)
        return instance;
    // The condition stores the handle while testing it. The result of the wait can be ignored,
    // since a null window says the same.
    waitUntil([&] { return (instance.window = FindWindowW(nullptr, kTitle)) != nullptr; }, kStartTimeoutMs);
    check(instance.window != nullptr, "window \"LUMO Messenger\" appears");
    return instance;
}

// The outer rectangle is the logical 1280x720 scaled by DPI / 96, centred on the primary screen.
void checkGeometry(HWND window, int dpi) {
    // At 120 DPI the factor is 1.25, which gives 1600x900; on a 1920x1080 screen the corner is
    // then expected at 160,90. Fractions are cut off, not rounded.
    const int expectedWidth = static_cast<int>(1280 * (dpi / 96.0));
    const int expectedHeight = static_cast<int>(720 * (dpi / 96.0));
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    RECT frame{};
    GetWindowRect(window, &frame);
    std::printf("  window %dx%d at %ld,%ld on a %dx%d screen, expected %dx%d at %d DPI\n", width(frame),
                height(frame), frame.left, frame.top, screenWidth, screenHeight, expectedWidth,
                expectedHeight, dpi);
    check(width(frame) == expectedWidth && height(frame) == expectedHeight, "outer size scaled by the DPI");
    check(frame.left == (screenWidth - expectedWidth) / 2 && frame.top == (screenHeight - expectedHeight) / 2,
          "centred on the primary screen");
    check(IsWindowVisible(window) != FALSE, "window visible");
}

// Sends WM_CLOSE with wParam 1, which is expected to end the program, while driveFull() uses 0 to
// have the window hidden. The message is posted, so the driver does not block while the window is
// being destroyed.
void closeFinally(RunningInstance& instance) {
    PostMessageW(instance.window, WM_CLOSE, 1, 0);
    const long exitCode = waitForExit(instance.process.handle, kExitTimeoutMs);
    check(exitCode == 0, "final close ends the first instance with 0");
    check(FindWindowW(nullptr, kTitle) == nullptr, "and its window is gone");
    if (exitCode == -1) {
        // Leave no instance behind for the runs that follow.
        TerminateProcess(instance.process.handle, 99);
        // TerminateProcess only starts the ending; the wait lets the process disappear before the
        // next run begins.
        WaitForSingleObject(instance.process.handle, kExitTimeoutMs);
    }
    CloseHandle(instance.process.handle);
    instance.process.handle = nullptr;
}

// The way out when no window appeared. It does nothing when the start failed or the handle was
// already closed, both shown by a null handle.
void stopIfRunning(RunningInstance& instance) {
    if (instance.process.handle == nullptr)
        return;
    TerminateProcess(instance.process.handle, 99);
    WaitForSingleObject(instance.process.handle, kExitTimeoutMs);
    CloseHandle(instance.process.handle);
    instance.process.handle = nullptr;
}

// The steps build on each other: the window is shown, hidden, shown again by a second start,
// minimised, restored, resized and closed. Moving one changes the state the next starts from.
void driveFull(const std::wstring& mobile, const std::wstring& mobileWithoutData) {
    checkResources(mobile);

    // Runs before the first instance is started, whose window would otherwise be found by the next
    // check.
    check(run(mobileWithoutData, L"") == 1, "without its data the program ends with 1");
    check(FindWindowW(nullptr, kTitle) == nullptr, "and leaves no window");

    // The arguments reach the engine as UTF-8; a lone surrogate becomes an empty text.
    RunningInstance first = startFirstInstance(mobile, L"alpha \"two words\" \xD800 \x0436");
    if (first.window == nullptr) {
        stopIfRunning(first);
        return;
    }
    const HWND window = first.window;
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    check(std::wcscmp(className, kWindowClass) == 0, "window class ENGINE_RUNNER_WIN32_WINDOW");
    // Comparing with the main thread of the started process tells its window from another one with
    // the same title.
    check(GetWindowThreadProcessId(window, nullptr) == first.process.threadId,
          "window belongs to the first instance");
    checkGeometry(window, 96);
    check(waitUntil([&] { return contentCoversClientArea(window); }, kStateTimeoutMs),
          "engine view fills the client area");

    // SendMessageW returns once the window has handled the message, so the steps below meet a
    // window that has been through a font change.
    SendMessageW(window, WM_FONTCHANGE, 0, 0);

    SendMessageW(window, WM_CLOSE, 0, 0);
    check(waitUntil([&] { return !IsWindowVisible(window); }, kStateTimeoutMs), "close hides the window");
    // Here the timeout is the wanted result: the process has not ended within half a second of the
    // close.
    check(WaitForSingleObject(first.process.handle, 500) == WAIT_TIMEOUT, "and the first instance runs on");

    check(run(mobile, L"second") == 0, "second start ends with 0");
    check(waitUntil([&] { return IsWindowVisible(window) != FALSE; }, kStateTimeoutMs),
          "second start shows the hidden window");

    ShowWindow(window, SW_MINIMIZE);
    check(waitUntil([&] { return IsIconic(window) != FALSE; }, kStateTimeoutMs), "window minimised");
    check(run(mobile, L"") == 0, "start beside a minimised window ends with 0");
    // A minimised window still counts as visible for Windows, so both states are tested.
    check(waitUntil([&] { return !IsIconic(window) && IsWindowVisible(window); }, kStateTimeoutMs),
          "and restores it");

    // Only the size changes, as SWP_NOMOVE makes the position 0,0 ignored. 800x600 is the outer
    // size; the content is compared with the smaller client area.
    SetWindowPos(window, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    check(waitUntil([&] { return contentCoversClientArea(window); }, kStateTimeoutMs),
          "engine view follows a resize");

    // The first instance has to be gone before the lock check, which expects that no window with
    // the title exists.
    closeFinally(first);

    // Someone holds the lock but shows no window: the start ends with 0 and opens none.
    const HANDLE lock = CreateMutexW(nullptr, TRUE, L"LUMO_WINDOWS");
    check(run(mobile, L"") == 0, "start while the lock is held without a window ends with 0");
    check(FindWindowW(nullptr, kTitle) == nullptr, "and opens no window");
    // Closed after both checks, because the named mutex exists only while a handle to it is open.
    CloseHandle(lock);
}

// The DPI only sets what is expected; the screen must already have been set to it.
void driveGeometry(const std::wstring& mobile, int dpi) {
    RunningInstance first = startFirstInstance(mobile, L"");
    if (first.window == nullptr) {
        stopIfRunning(first);
        return;
    }
    checkGeometry(first.window, dpi);
    closeFinally(first);
}

} // namespace

int wmain() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    // The count includes the driver itself. Any other number of arguments leaves the mode empty
    // and leads to the usage text with exit code 2, distinct from 1 for failed checks.
    const std::wstring mode = arguments != nullptr && count == 4 ? arguments[1] : L"";
    if (mode == L"full") {
        driveFull(arguments[2], arguments[3]);
    } else if (mode == L"geometry") {
        driveGeometry(arguments[2], static_cast<int>(std::wcstol(arguments[3], nullptr, 10)));
    } else {
        std::fprintf(stderr, "usage: host_driver full MOBILE MOBILE_WITHOUT_DATA | geometry MOBILE DPI\n");
        return 2;
    }
    LocalFree(arguments);
    std::printf("%s\n", failures == 0 ? "all checks passed" : "some checks FAILED");
    return failures == 0 ? 0 : 1;
}
