#pragma once

#include <QString>

#include <optional>

namespace zanth {

// The storage service's state of a file, in declaration order.
enum class FileStatus { rejected, done, error, create, temp, antivirus, clean };

// How a file is shown.
enum class AttachedFileType { doc, pdf, image, unknown };

struct FileStatusName {
    // "REJECT", "DONE", "ERROR", "CREATE", "TEMP", "ANTIVIRUS", "CLEAN".
    static QString toJson(FileStatus status);
    // None for a text outside the table.
    static std::optional<FileStatus> fromJson(const QString& text);
};

} // namespace zanth
