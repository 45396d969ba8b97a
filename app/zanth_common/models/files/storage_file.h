#pragma once

#include "file_status.h"

#include <boost/json/object.hpp>

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace zanth {

struct AttachedFile;

// A file kept by the file-storage service, as its upload reply and other records describe it.
struct StorageFile {
    std::optional<std::int64_t> id;
    std::optional<QString> systemId;
    std::optional<QString> userLogin;
    std::optional<QString> objType;
    std::optional<std::int64_t> objId;
    std::optional<QString> filename;
    std::optional<QString> fileType;  // the extension without the dot
    std::optional<std::int64_t> size; // bytes; -1 in an upload reply: rejected as malicious
    std::optional<QString> blurhash;
    FileStatus fileStatus = FileStatus::temp;

    // Throws json::ReadError for a value of the wrong type; an unknown status reads as temp.
    static StorageFile fromJson(const boost::json::object& o);
    boost::json::object toJson() const;

    // The small placeholder picture of the blurhash (20 x 35) as JPEG bytes; empty without one.
    // Decoded on each call, so reading long lists of files stays cheap.
    QByteArray previewJpeg() const;

    // The storage service's address (storageBase) + "/getFile/" + id.
    QUrl url(const QString& storageBase) const;
    // The address of the file's preview picture.
    QString previewUrl(const QString& storageBase) const;
    AttachedFileType type() const;
    bool isPdf() const;
    bool isDoc() const;
    AttachedFile asAttachedFile(const QString& storageBase) const;

    // Over id, systemId, objId, objType, size, userLogin, filename, fileType, blurhash, fileStatus.
    bool operator==(const StorageFile& other) const;
};

size_t qHash(const StorageFile& file, size_t seed = 0);

} // namespace zanth
