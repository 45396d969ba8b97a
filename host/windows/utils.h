#pragma once

#include <string>
#include <vector>

// Opens a console for the process and points the standard streams at it.
void OpenDebugConsole();

// The process's command-line arguments after the program name, as UTF-8.
std::vector<std::string> CollectArguments();

// UTF-8 of a wide text; empty for a missing or invalid one (a lone surrogate).
std::string ToUtf8(const wchar_t* text);
