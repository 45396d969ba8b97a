#pragma once

#include <string>
#include <vector>

namespace host {

// The arguments after the program name as UTF-8 texts, in order. An argument
// that is not valid UTF-8 becomes an empty text in its place.
std::vector<std::string> collectArguments(int argc, char** argv);

bool isValidUtf8(const std::string& text);

} // namespace host
