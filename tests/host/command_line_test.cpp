/*
 * Pins how raw argv bytes become arguments: a table settles which byte strings count as UTF-8, and
 * the second test shows what the collector does with one that doesn't.
 */
#include "host/command_line.h"

#include <gtest/gtest.h>

TEST(CommandLine, ValidatesUtf8) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"plain", true},
        {"\xd0\xbf\xd1\x80\xd0\xb8", true}, // привет's first letters
        {"\xf0\x9f\x91\x8b", true},         // an emoji
        {"\xff", false},
        {"\xc3", false},             // cut short
        {"\xc0\xaf", false},         // overlong
        {"\xed\xa0\x80", false},     // a surrogate
        {"\xf4\x90\x80\x80", false}, // past U+10FFFF
        {"ok\xe2\x82", false},       // cut short at the end
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(host::isValidUtf8(text), valid) << text;
}

TEST(CommandLine, DropsTheProgramNameAndBlanksBadArguments) {
    char program[] = "mobile";
    char good[] = "a b";
    char bad[] = "\xff";
    char* argv[] = {program, good, bad, nullptr};
    // The unreadable argument leaves an empty string rather than vanishing, so the arguments after
    // it would keep their positions.
    EXPECT_EQ(host::collectArguments(3, argv), (std::vector<std::string>{"a b", ""}));
}
