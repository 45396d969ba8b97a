#pragma once

#include <QByteArray>
#include <QImage>

// Writers for the two picture formats Qt reads but does not write.
namespace zanth::messenger::image_writers {

// An uncompressed 32-bit TGA 2.0 file, top row first, with its alpha channel; empty for a null image or a
// side above 65535.
QByteArray writeTga(const QImage& image);

// A one-frame GIF89a with at most 256 colours; fully transparent pixels stay transparent. Empty
// for a null image or a side above 65535.
QByteArray writeGif(const QImage& image);

} // namespace zanth::messenger::image_writers
