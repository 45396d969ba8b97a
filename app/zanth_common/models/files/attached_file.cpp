#include "attached_file.h"

#include "picked_file.h"

#include <QtGlobal>

namespace zanth {

AttachedFile::AttachedFile(QString path_, std::optional<std::int64_t> sizeBytes, AttachedFileType type_,
                           std::optional<QUrl> url_)
    : path(std::move(path_)), size(sizeBytes), type(type_), url(std::move(url_)) {}

QString AttachedFile::name() const {
    // A stored name is outside input and may be used to name a saved copy: it keeps no folders.
    if (filename) {
        const QString own = lastPathSegment(*filename);
        if (!own.trimmed().isEmpty())
            return own;
    }
    return lastPathSegment(path);
}

double AttachedFile::sizeInMb() const {
    return size ? static_cast<double>(*size) / 1048576.0 : 0.0;
}

std::optional<QString> AttachedFile::imageAsset() const {
    switch (type) {
    case AttachedFileType::doc:
        return QStringLiteral("packages/zanth_common/assets/images/your_ideas/word_icon.png");
    case AttachedFileType::pdf:
        return QStringLiteral("packages/zanth_common/assets/images/your_ideas/pdf_icon.png");
    default:
        return std::nullopt;
    }
}

bool AttachedFile::operator==(const AttachedFile& other) const {
    return path == other.path && id == other.id && type == other.type && name() == other.name() &&
           fileStatus == other.fileStatus && blurhash == other.blurhash;
}

size_t qHash(const AttachedFile& file, size_t seed) {
    return qHashMulti(seed, file.path, file.id.value_or(QString()), static_cast<int>(file.type), file.name(),
                      static_cast<int>(file.fileStatus), file.blurhash.value_or(QString()));
}

} // namespace zanth
