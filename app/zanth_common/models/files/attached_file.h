#pragma once

#include "file_status.h"

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace zanth {

// A file as screens show and open it: a picked local file, or a stored file turned into one.
struct AttachedFile {
    AttachedFile(QString path, std::optional<std::int64_t> sizeBytes, AttachedFileType type,
                 std::optional<QUrl> url = {});

    QString path;
    std::optional<std::int64_t> size; // bytes
    AttachedFileType type;
    std::optional<QUrl> url;
    std::optional<QString> blurhash;
    FileStatus fileStatus = FileStatus::done;
    std::optional<QString> id; // the stored file's id as text
    // The stored file's own name: its download address ends in the id, which tells the user nothing.
    std::optional<QString> filename;

    // The stored file's own name when it has one, else the last segment of the path.
    QString name() const;
    // Size / 1048576; 0 without a size.
    double sizeInMb() const;
    bool isPdf() const { return type == AttachedFileType::pdf; }
    bool isDoc() const { return type == AttachedFileType::doc; }
    // Only PDFs and pictures are viewed inside the application.
    bool canOpenInApp() const { return type == AttachedFileType::pdf || type == AttachedFileType::image; }
    // The document icon's asset path; none for pictures and unknown files.
    std::optional<QString> imageAsset() const;

    // Over the path, id, type, the name, fileStatus and blurhash; url and size take no part.
    bool operator==(const AttachedFile& other) const;
};

size_t qHash(const AttachedFile& file, size_t seed = 0);

} // namespace zanth
