#pragma once

#include <QString>

#include <optional>

namespace zanth {

// Folders of this user only (mode 0700), under the per-user cache folder: never the shared
// system temp folder, where another user could plant a file or a link first.
namespace private_folder {

// The per-user base folder: the application's cache location.
QString baseFolder();

// Creates the folder (and its parents) when missing and narrows it to mode 0700. Fails with the
// reason for a link, a non-folder, a folder of another user, or one that cannot be narrowed.
std::optional<QString> ensure(const QString& path);

// Removes the regular files directly inside the folder; the folder itself, links (and what
// they lead to) and sub-folders stay. Returns the count of files removed.
int removeRegularFiles(const QString& path);

} // namespace private_folder

} // namespace zanth
