#include "storage_file.h"

#include "attached_file.h"
#include "zanth_common/utils/blurhash.h"
#include "zanth_common/utils/json.h"

#include <QBuffer>
#include <QImage>

#include <limits>

namespace zanth {

namespace {

std::optional<std::int64_t> optionalInteger(const boost::json::object& o, boost::json::string_view key) {
    if (json::isAbsent(json::find(o, key)))
        return std::nullopt;
    return json::integer(o, key, 0);
}

void putFileText(boost::json::object& o, boost::json::string_view key, const std::optional<QString>& value) {
    if (value)
        o[key] = json::fromQString(*value);
}

void putInteger(boost::json::object& o, boost::json::string_view key,
                const std::optional<std::int64_t>& value) {
    if (value)
        o[key] = *value;
}

// Absent hashes as a value no stored number takes.
std::int64_t hashable(const std::optional<std::int64_t>& v) {
    return v ? *v : std::numeric_limits<std::int64_t>::min();
}

} // namespace

StorageFile StorageFile::fromJson(const boost::json::object& o) {
    StorageFile file;
    file.id = optionalInteger(o, "id");
    file.systemId = json::optionalString(o, "systemId");
    file.userLogin = json::optionalString(o, "userLogin");
    file.objType = json::optionalString(o, "objType");
    file.objId = optionalInteger(o, "objId");
    file.filename = json::optionalString(o, "filename");
    file.fileType = json::optionalString(o, "fileType");
    file.size = optionalInteger(o, "size");
    file.blurhash = json::optionalString(o, "blurhash");
    if (const auto status = json::optionalString(o, "fileStatus"))
        file.fileStatus = FileStatusName::fromJson(*status).value_or(FileStatus::temp);
    return file;
}

boost::json::object StorageFile::toJson() const {
    boost::json::object o;
    putInteger(o, "id", id);
    putFileText(o, "systemId", systemId);
    putFileText(o, "userLogin", userLogin);
    putFileText(o, "objType", objType);
    putInteger(o, "objId", objId);
    putFileText(o, "filename", filename);
    putFileText(o, "fileType", fileType);
    putInteger(o, "size", size);
    putFileText(o, "blurhash", blurhash);
    o["fileStatus"] = json::fromQString(FileStatusName::toJson(fileStatus));
    return o;
}

QByteArray StorageFile::previewJpeg() const {
    if (!blurhash)
        return {};
    const QImage image = blurhash::decode(*blurhash, 20, 35);
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG"))
        return {};
    return bytes;
}

QUrl StorageFile::url(const QString& storageBase) const {
    return QUrl(storageBase + QStringLiteral("/getFile/") + (id ? QString::number(*id) : QString()));
}

QString StorageFile::previewUrl(const QString& storageBase) const {
    return url(storageBase).toString() + QStringLiteral("/?preview=true");
}

AttachedFileType StorageFile::type() const {
    if (!fileType)
        return AttachedFileType::unknown;
    if (*fileType == QLatin1String("jpg") || *fileType == QLatin1String("jpeg") ||
        *fileType == QLatin1String("png"))
        return AttachedFileType::image;
    if (isPdf())
        return AttachedFileType::pdf;
    if (isDoc())
        return AttachedFileType::doc;
    return AttachedFileType::unknown;
}

bool StorageFile::isPdf() const {
    return fileType && *fileType == QLatin1String("pdf");
}

bool StorageFile::isDoc() const {
    return fileType && (*fileType == QLatin1String("docx") || *fileType == QLatin1String("doc"));
}

AttachedFile StorageFile::asAttachedFile(const QString& storageBase) const {
    const QUrl address = url(storageBase);
    AttachedFile file(address.toString(), size, type(), address);
    file.id = id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
    file.blurhash = blurhash;
    file.fileStatus = fileStatus;
    file.filename = filename;
    return file;
}

bool StorageFile::operator==(const StorageFile& o) const {
    return id == o.id && systemId == o.systemId && objId == o.objId && objType == o.objType &&
           size == o.size && userLogin == o.userLogin && filename == o.filename && fileType == o.fileType &&
           blurhash == o.blurhash && fileStatus == o.fileStatus;
}

size_t qHash(const StorageFile& f, size_t seed) {
    const auto text = [](const std::optional<QString>& v) { return v.value_or(QStringLiteral("\x01")); };
    return qHashMulti(seed, hashable(f.id), text(f.systemId), hashable(f.objId), text(f.objType),
                      hashable(f.size), text(f.userLogin), text(f.filename), text(f.fileType),
                      text(f.blurhash), static_cast<int>(f.fileStatus));
}

} // namespace zanth
