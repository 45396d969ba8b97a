/*
 * Scales a picture's size by the ratios of box to picture and places the result in the box, and
 * maps the same fits to the aspect mode a decoder needs.
 */
#include "box_fit.h"

#include <algorithm>

namespace zanth {

QRectF fittedRect(const QSizeF& picture, const QRectF& box, BoxFit fit, Qt::Alignment alignment) {
    // An empty picture would make the ratios below divide by zero, so the box itself comes back.
    if (picture.isEmpty() || box.isEmpty())
        return box;
    QSizeF size = picture;
    // A 400x200 picture in a 100x100 box gives 0.25 and 0.5: contain takes 0.25 for 100x50 at y
    // 25, cover takes 0.5 for 200x100 at x -50.
    const double wide = box.width() / picture.width();
    const double high = box.height() / picture.height();
    switch (fit) {
    case BoxFit::fill:
        size = box.size();
        break;
    case BoxFit::contain:
        size = picture * std::min(wide, high);
        break;
    case BoxFit::cover:
        size = picture * std::max(wide, high);
        break;
    case BoxFit::fitWidth:
        size = picture * wide;
        break;
    case BoxFit::fitHeight:
        size = picture * high;
        break;
    case BoxFit::none:
        break;
    case BoxFit::scaleDown:
        size = picture * std::min(1.0, std::min(wide, high));
        break;
    }
    double x = box.left() + (box.width() - size.width()) / 2;
    double y = box.top() + (box.height() - size.height()) / 2;
    if (alignment & Qt::AlignLeft)
        x = box.left();
    else if (alignment & Qt::AlignRight)
        x = box.right() - size.width();
    if (alignment & Qt::AlignTop)
        y = box.top();
    else if (alignment & Qt::AlignBottom)
        y = box.bottom() - size.height();
    return QRectF(QPointF(x, y), size);
}

Qt::AspectRatioMode decodeModeFor(BoxFit fit) {
    switch (fit) {
    case BoxFit::fill:
        return Qt::IgnoreAspectRatio;
    case BoxFit::contain:
    case BoxFit::scaleDown:
        return Qt::KeepAspectRatio;
    default:
        return Qt::KeepAspectRatioByExpanding;
    }
}

} // namespace zanth
