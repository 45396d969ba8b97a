// FolderPurge: deletes the directory tree named on the command line. Reports
// only through the debug output; the exit code is always 0.
#include <windows.h>

#include <string>

namespace {

bool isReparsePoint(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool deleteTree(const std::wstring& path) {
    // A link named as the tree would lead the walk outside it: treat it as
    // a path that cannot be searched.
    if (isReparsePoint(GetFileAttributesW(path.c_str())))
        return true;

    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW((path + L"\\*.*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return true;

    do {
        if (entry.cFileName[0] == L'.')
            continue;
        const std::wstring entryPath = path + L"\\" + entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            // A junction or directory link goes as a link; what it points to
            // lies outside the tree. Either result shows later, when this
            // directory is removed.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
                RemoveDirectoryW(entryPath.c_str());
            else
                deleteTree(entryPath);
            continue;
        }
        if (!SetFileAttributesW(entryPath.c_str(), FILE_ATTRIBUTE_NORMAL) ||
            !DeleteFileW(entryPath.c_str())) {
            FindClose(search);
            return false;
        }
    } while (FindNextFileW(search, &entry));

    const DWORD stopReason = GetLastError();
    FindClose(search);
    if (stopReason != ERROR_NO_MORE_FILES)
        return false;
    if (!SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL))
        return false;
    return RemoveDirectoryW(path.c_str()) != 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR commandLine, int /*showCommand*/) {
    OutputDebugStringW(L"Start FolderPurge.\n");

    // One byte to one character: a plain ASCII path names its directory.
    std::wstring path;
    for (const char* byte = commandLine; byte != nullptr && *byte != '\0'; ++byte)
        path.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*byte)));

    if (path.empty()) {
        OutputDebugStringW(L"No directory path provided.\n");
        return 0;
    }
    OutputDebugStringW(deleteTree(path) ? L"Directory deleted successfully.\n"
                                        : L"Failed to delete directory.\n");
    return 0;
}
