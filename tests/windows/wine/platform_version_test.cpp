// platform_version_test EXPECTED: checks the crypto plug-in's platform version
// text against EXPECTED; prints the text it got.
#include "platform_version.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: platform_version_test EXPECTED\n");
        return 2;
    }
    const std::string text = cipherbridge::platformVersionText();
    const bool matches = text == argv[1];
    std::printf("%s: got [%s], expected [%s]\n", matches ? "ok" : "FAIL", text.c_str(), argv[1]);
    return matches ? 0 : 1;
}
