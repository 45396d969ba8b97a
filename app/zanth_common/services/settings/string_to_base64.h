#pragma once

#include <QString>

namespace zanth {

// UTF-8 chained with base64 (standard alphabet): texts the deployment keeps encoded.
struct StringToBase64 {
    QString encode(const QString& text) const;
    // The empty text when the input is not valid base64 of UTF-8.
    QString decode(const QString& encoded) const;
};

} // namespace zanth
