#include "picture_box.h"

#include "glyph_icon.h"

#include <cmath>

namespace zanth {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureBox::setBackground(const QColor& colour) {
    m_background = colour;
    update();
}

void PictureBox::setImage(const QImage& image) {
    m_image = image;
    m_scaled = QImage();
    update();
}

void PictureBox::setFit(BoxFit fit, Qt::Alignment alignment) {
    m_fit = fit;
    m_alignment = alignment;
    update();
}

void PictureBox::setClip(const CornerRadii& radii, bool circle) {
    m_radii = radii;
    m_circle = circle;
    update();
}

void PictureBox::setColourFilter(std::optional<ColourFilter> filter) {
    m_filter = std::move(filter);
    update();
}

void PictureBox::setGlyph(std::optional<Glyph> glyph) {
    m_glyph = std::move(glyph);
    update();
}

QPainterPath PictureBox::clipPath() const {
    return decoration::shape(QRectF(rect()), m_radii, m_circle);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_circle || !m_radii.isZero())
        painter.setClipPath(clipPath());
    const QRectF box(rect());
    if (m_background.alpha() > 0)
        painter.fillRect(box, m_background);
    if (!m_image.isNull()) {
        const QRectF target = fittedRect(m_image.deviceIndependentSize(), box, m_fit, m_alignment);
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QSize drawn = (target.size() * ratio).toSize();
        if (drawn.isEmpty() || drawn == m_image.size()) {
            painter.drawImage(target, m_image);
        } else {
            if (m_scaled.size() != drawn || m_scaled.devicePixelRatio() != ratio) {
                m_scaled = m_image.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                m_scaled.setDevicePixelRatio(ratio);
            }
            // On whole device pixels, so that drawing it is a copy and not another scale.
            const QPointF at(std::round(target.x() * ratio) / ratio, std::round(target.y() * ratio) / ratio);
            painter.drawImage(at, m_scaled);
        }
        if (m_filter && m_filter->colour.alpha() > 0) {
            painter.setCompositionMode(m_filter->mode);
            painter.fillRect(target.intersected(box), m_filter->colour);
        }
        painter.restore();
        if (m_painted)
            m_painted();
    }
    if (m_glyph)
        glyph::paint(painter, box, m_glyph->codePoint, m_glyph->sizePx, m_glyph->colour, m_glyph->family);
}

} // namespace zanth
