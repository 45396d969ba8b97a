#pragma once

#include <QRectF>
#include <QSizeF>

namespace zanth {

// How a picture fills its box.
enum class BoxFit {
    fill,      // stretched to the box
    contain,   // whole, as large as fits
    cover,     // fills the box, cut where it overflows
    fitWidth,  // the box's width, cut or letter-boxed vertically
    fitHeight, // the box's height
    none,      // its own size, cut
    scaleDown, // contain, but never enlarged
};

// Where the picture goes, aligned in the box; parts outside the box are meant to be clipped.
QRectF fittedRect(const QSizeF& picture, const QRectF& box, BoxFit fit,
                  Qt::Alignment alignment = Qt::AlignCenter);

// For decoding: the aspect mode whose result covers what the fit shows.
Qt::AspectRatioMode decodeModeFor(BoxFit fit);

} // namespace zanth
