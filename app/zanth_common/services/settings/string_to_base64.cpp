/*
 * Converts text to base64 of its UTF-8 bytes and back; decode gives an empty text for bad input
 * and for encoded empty text alike.
 */
#include "string_to_base64.h"

#include <QByteArray>
#include <QStringDecoder>

namespace zanth {

QString StringToBase64::encode(const QString& text) const {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString StringToBase64::decode(const QString& encoded) const {
    const auto bytes =
        QByteArray::fromBase64Encoding(encoded.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(*bytes);
    // Without this check, invalid UTF-8 would come back with replacement characters in it.
    if (utf8.hasError())
        return {};
    return text;
}

} // namespace zanth
