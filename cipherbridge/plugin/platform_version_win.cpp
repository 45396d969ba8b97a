#include "platform_version.h"

#include <windows.h>

namespace {

// True when the system reports at least major.minor with service pack 0.
bool isVersionOrGreater(DWORD major, DWORD minor) {
    OSVERSIONINFOEXW wanted{};
    wanted.dwOSVersionInfoSize = sizeof wanted;
    wanted.dwMajorVersion = major;
    wanted.dwMinorVersion = minor;
    wanted.wServicePackMajor = 0;
    ULONGLONG condition = 0;
    condition = VerSetConditionMask(condition, VER_MAJORVERSION, VER_GREATER_EQUAL);
    condition = VerSetConditionMask(condition, VER_MINORVERSION, VER_GREATER_EQUAL);
    condition = VerSetConditionMask(condition, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR,
                              condition) != FALSE;
}

} // namespace

namespace cipherbridge {

std::string platformVersionText() {
    std::string text = "Windows ";
    if (isVersionOrGreater(10, 0))
        text += "10+";
    else if (isVersionOrGreater(6, 2))
        text += "8";
    else if (isVersionOrGreater(6, 1))
        text += "7";
    return text;
}

} // namespace cipherbridge
