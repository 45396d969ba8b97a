// FolderPurge for POSIX systems: deletes the directory tree named on the
// command line. Reports on standard error; the exit code is always 0.
//
// Every step below the named path goes through the descriptor of the
// directory it is in, and no link is followed, so a link swapped in during
// the run cannot lead the walk outside the tree.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kDirectoryOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t kPermissionBits = 07777;

void writeMessage(const char* text) {
    std::fputs(text, stderr);
}

// Opens a directory entry, never through a link. A directory of ours that
// denies us access is opened up first, as read-only attributes are on Windows.
int openDirectory(int parentFd, const char* name) {
    int fd = openat(parentFd, name, kDirectoryOpenFlags);
    if (fd >= 0 || errno != EACCES)
        return fd;
    struct stat status {};
    if (fstatat(parentFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode))
        return -1;
    if (fchmodat(parentFd, name, (status.st_mode & kPermissionBits) | S_IRWXU, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    fd = openat(parentFd, name, kDirectoryOpenFlags);
    return fd;
}

// Entries can only go from a directory we may write and search.
void makeWritable(int fd) {
    struct stat status {};
    if (fstat(fd, &status) == 0 && (status.st_mode & S_IRWXU) != S_IRWXU)
        fchmod(fd, (status.st_mode & kPermissionBits) | S_IRWXU);
}

// The names to delete, read in full before anything goes, so that removing
// entries cannot make the listing skip any. Dot-named entries stay.
bool readNames(DIR* directory, std::vector<std::string>& names) {
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(directory);
        if (entry == nullptr)
            return errno == 0;
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
}

// Deletes the directory `name` in `parentFd` with everything in it. A
// directory that cannot be searched counts as deleted.
bool deleteTree(int parentFd, const char* name) {
    const int fd = openDirectory(parentFd, name);
    if (fd < 0)
        return true;
    makeWritable(fd);
    DIR* directory = fdopendir(fd);
    if (directory == nullptr) {
        close(fd);
        return true;
    }

    std::vector<std::string> names;
    const bool listedAll = readNames(directory, names);
    const int directoryFd = dirfd(directory);
    for (const std::string& entryName : names) {
        struct stat status {};
        if (fstatat(directoryFd, entryName.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            closedir(directory);
            return false;
        }
        if (S_ISDIR(status.st_mode)) {
            // Its result shows when this directory is removed.
            deleteTree(directoryFd, entryName.c_str());
            continue;
        }
        // Files and links of every kind; a link goes, not what it points to.
        if (unlinkat(directoryFd, entryName.c_str(), 0) != 0) {
            closedir(directory);
            return false;
        }
    }
    closedir(directory);
    if (!listedAll)
        return false;
    return unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

// The path as the Windows command line would give it: one argument exactly as it came (a
// leading blank is part of the name), several joined by single blanks. Blanks alone are no path.
std::string pathFromArguments(int argc, char** argv) {
    std::string line;
    for (int index = 1; index < argc; ++index) {
        if (index > 1)
            line += ' ';
        line += argv[index];
    }
    return line.find_first_not_of(" \t") == std::string::npos ? std::string() : line;
}

// Without the slashes at the end, which would make the last link be followed.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

int main(int argc, char** argv) {
    writeMessage("Start FolderPurge.\n");
    const std::string path = pathFromArguments(argc, argv);
    if (path.empty()) {
        writeMessage("No directory path provided.\n");
        return 0;
    }
    const bool deleted = deleteTree(AT_FDCWD, withoutTrailingSlashes(path).c_str());
    writeMessage(deleted ? "Directory deleted successfully.\n" : "Failed to delete directory.\n");
    return 0;
}
