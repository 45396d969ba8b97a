// Starts a program with exactly the command-line text given, which wine's own
// start-up would quote: exact_cmdline PROGRAM REST runs `"PROGRAM" REST` and
// ends with the program's exit code (125 when it could not be started).
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

int wmain() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 3) {
        std::fprintf(stderr, "usage: exact_cmdline PROGRAM REST\n");
        return 125;
    }
    std::wstring commandLine = L"\"" + std::wstring(arguments[1]) + L"\" " + arguments[2];
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(arguments[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &startup, &process);
    LocalFree(arguments);
    if (!started) {
        std::fprintf(stderr, "exact_cmdline: cannot start the program (error %lu)\n", GetLastError());
        return 125;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 125;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
