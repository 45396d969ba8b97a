#include "picked_file.h"

namespace zanth {

QString lastPathSegment(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

PickedFile PickedFile::fromPath(const QString& path) {
    return {path, lastPathSegment(path)};
}

} // namespace zanth
