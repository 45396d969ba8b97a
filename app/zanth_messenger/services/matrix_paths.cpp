#include "matrix_paths.h"

#include <QStringBuilder>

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
    return root % path;
}

QString matrixUrl(const QUrl& baseUri, QStringView path) {
    return joinMatrixRoot(matrixRoot(baseUri), path);
}

QString pathSegment(QStringView segment) {
    // QUrl::toPercentEncoding's rule (letters, digits and "-._~" kept, every other UTF-8 byte as
    // %XX) written out: its copies of the text cost more than the rest of an id's path.
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray utf8 = segment.toUtf8();
    QString encoded(utf8.size() * 3, Qt::Uninitialized);
    QChar* out = encoded.data();
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            *out++ = QLatin1Char(c);
        } else {
            *out++ = QLatin1Char('%');
            *out++ = QLatin1Char(kHex[byte >> 4]);
            *out++ = QLatin1Char(kHex[byte & 0xF]);
        }
    }
    encoded.truncate(out - encoded.constData());
    return encoded;
}

bool isSafeSegment(QStringView segment) {
    return !segment.isEmpty() && segment != QLatin1String(".") && segment != QLatin1String("..");
}

} // namespace zanth
