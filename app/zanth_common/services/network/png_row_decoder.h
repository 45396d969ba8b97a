#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace zanth {

// A PNG read row by row with libpng and scaled down to `target` as it is read, each output pixel
// the average of the source pixels it covers (sampled every few pixels when it covers very many):
// only one source row and one row of sums are held besides the result, whatever the picture's size.
// An interlaced PNG gives its first pass (every eighth pixel each way) when that is at least the
// target's size, and fails otherwise. The result is premultiplied ARGB32; on failure null with the
// reason in `error`.
QImage decodePngScaledByRows(const QByteArray& bytes, QSize target, QString* error);

// What that decoding holds in memory besides the bytes themselves.
qint64 pngRowDecodeBytes(QSize source, QSize target);

} // namespace zanth
