#include "platform_version.h"

#include <sys/utsname.h>

namespace cipherbridge {

std::string platformVersionText() {
    utsname info{};
    if (uname(&info) != 0)
        return "Linux ";
    return std::string(info.sysname) + " " + info.release;
}

} // namespace cipherbridge
