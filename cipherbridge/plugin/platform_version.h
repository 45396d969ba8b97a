#pragma once

#include <string>

namespace cipherbridge {

// The text the plug-in answers to "getPlatformVersion": the system's name and
// its version class, e.g. "Windows 10+". Qt-free so that the Windows build can
// test it on its own.
std::string platformVersionText();

} // namespace cipherbridge
