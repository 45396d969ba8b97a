#include "matrix_paths.h"

namespace zanth {

QString matrixRoot(const QUrl& baseUri) {
    QString root = baseUri.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
    const qsizetype schemeEnd = root.indexOf(QLatin1String("://"));
    const qsizetype pathStart = root.indexOf(QLatin1Char('/'), schemeEnd < 0 ? 0 : schemeEnd + 3);
    if (pathStart < 0)
        root += QLatin1Char('/');
    else
        root.truncate(root.lastIndexOf(QLatin1Char('/')) + 1);
    return root;
}

QString joinMatrixRoot(const QString& root, QStringView path) {
    while (path.startsWith(QLatin1Char('/')))
        path = path.mid(1);
    return root + path.toString();
}

QString matrixUrl(const QUrl& baseUri, QStringView path) {
    return joinMatrixRoot(matrixRoot(baseUri), path);
}

QString pathSegment(QStringView segment) {
    return QString::fromLatin1(QUrl::toPercentEncoding(segment.toString()));
}

bool isSafeSegment(QStringView segment) {
    return !segment.isEmpty() && segment != QLatin1String(".") && segment != QLatin1String("..");
}

} // namespace zanth
