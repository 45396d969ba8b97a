#include "decorated_box.h"

#include <QPainter>

namespace zanth {

DecoratedBox::DecoratedBox(Decoration decoration, QWidget* parent)
    : QWidget(parent), m_decoration(std::move(decoration)) {}

void DecoratedBox::setDecoration(const Decoration& decoration) {
    m_decoration = decoration;
    update();
}

void DecoratedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A border is drawn inside the box, so that it is not cut at the edges.
    const double inset = m_decoration.border ? m_decoration.border->width / 2 : 0;
    decoration::paint(painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_decoration);
}

} // namespace zanth
