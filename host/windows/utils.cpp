#include "utils.h"

#include "standin_engine/engine_embedding.h"

#include <shellapi.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace {

void reopenOnConsole(FILE* stream, int descriptor) {
    FILE* reopened = nullptr;
    if (_wfreopen_s(&reopened, L"CONOUT$", L"w", stream) != 0)
        _dup2(_fileno(stdout), descriptor);
}

} // namespace

void OpenDebugConsole() {
    if (!AllocConsole())
        return;
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    std::ios::sync_with_stdio();
    embedding::ResyncOutputStreams();
}

std::vector<std::string> CollectArguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr)
        return {};
    std::vector<std::string> result;
    for (int index = 1; index < count; ++index)
        result.push_back(ToUtf8(arguments[index]));
    LocalFree(arguments);
    return result;
}

std::string ToUtf8(const wchar_t* text) {
    if (text == nullptr)
        return std::string();
    const int sizeBytes =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (sizeBytes == 0)
        return std::string();
    std::string result(static_cast<std::size_t>(sizeBytes), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, result.data(), sizeBytes, nullptr,
                            nullptr) == 0)
        return std::string();
    result.resize(static_cast<std::size_t>(sizeBytes) - 1); // without the terminating NUL
    return result;
}
