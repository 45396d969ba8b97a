#pragma once

#include <QImage>
#include <QString>

namespace zanth::blurhash {

// The BlurHash of the image with xComponents across and yComponents down (1..9 each);
// empty for a null image or components out of range.
QString encode(const QImage& image, int xComponents, int yComponents);

// The image of the hash at width x height; a null image for a malformed hash.
QImage decode(const QString& hash, int width, int height, double punch = 1.0);

} // namespace zanth::blurhash
