/*
 * Paints a picture fitted into the widget's box, over an optional background and under an optional
 * colour filter, shade and glyph. The setters only store state and schedule a repaint; the work
 * happens in the paint event. When texts lie over the box, the picture is first drawn into an
 * off-screen image to judge which shade lets them be read, and that shade is then laid over the
 * visible picture. Both passes share one drawing routine, so the judgement sees the same
 * background, fit and filter as the screen.
 */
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
    // The scaled copy is checked only by size and pixel ratio, so a new picture of the same size
    // would otherwise still show the old one.
    m_scaled = QImage();
    update();
}

void PictureBox::setFit(BoxFit fit, Qt::Alignment alignment) {
    // Fit and alignment are not among the values shadeFor compares, so the stored judgement has to
    // be dropped by hand.
    m_judged = false;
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
    m_judged = false;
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

void PictureBox::setTextsOver(std::function<QList<const TextView*>()> texts, const QColor& dark,
                              const QColor& light) {
    m_textsOver = std::move(texts);
    m_dark = dark;
    m_light = light;
    m_judged = false;
    update();
}

// Returns the area actually covered, which the caller shades: the whole box with a background,
// otherwise only the picture's part of it, or an empty rectangle when nothing was drawn.
QRectF PictureBox::paintPicture(QPainter& painter) {
    const QRectF box(rect());
    if (m_background.alpha() > 0)
        painter.fillRect(box, m_background);
    if (m_image.isNull())
        return m_background.alpha() > 0 ? box : QRectF();
    const QRectF target = fittedRect(m_image.deviceIndependentSize(), box, m_fit, m_alignment);
    painter.save();
    // Intersecting keeps the rounded or circular clip the paint event may have set.
    painter.setClipRect(box, Qt::IntersectClip);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize drawn = (target.size() * ratio).toSize();
    if (drawn.isEmpty() || drawn == m_image.size()) {
        painter.drawImage(target, m_image);
    } else {
        // Smooth scaling is costly, so the copy is kept until the size in device pixels or the
        // ratio changes. A 40 by 30 target at ratio 2 needs 80 by 60 pixels.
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
    return m_background.alpha() > 0 ? box : target.intersected(box);
}

GroundShade PictureBox::shadeFor(const QList<TextOverGround>& texts) {
    // Judged again only when the texts moved or the picture changed: drawing the picture aside
    // costs a paint.
    const qint64 image = m_image.cacheKey() ^ (qint64(m_background.rgba()) << 1);
    if (m_judged && texts == m_judgedTexts && size() == m_judgedSize && image == m_judgedImage)
        return m_shade;
    m_judged = true;
    m_judgedTexts = texts;
    m_judgedSize = size();
    m_judgedImage = image;
    if (texts.isEmpty() || size().isEmpty())
        return GroundShade{};
    QImage aside(size(), QImage::Format_ARGB32_Premultiplied);
    aside.fill(Qt::transparent);
    {
        QPainter painter(&aside);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paintPicture(painter);
    }
    return shadeToRead(aside, texts, m_dark, m_light);
}

void PictureBox::paintEvent(QPaintEvent*) {
    const GroundShade shade = m_textsOver ? shadeFor(textsOver(*this, m_textsOver())) : GroundShade{};
    if (shade != m_shade) {
        // Part of the box may be what asked for this paint (a text over it changed): the whole
        // of it takes the new shade.
        m_shade = shade;
        // This settles after one more paint, since the unchanged texts then give the same shade.
        update();
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_circle || !m_radii.isZero())
        painter.setClipPath(clipPath());
    const QRectF painted = paintPicture(painter);
    if (m_shade.opacity > 0) {
        QColor veil = m_shade.colour;
        veil.setAlphaF(float(m_shade.opacity));
        painter.fillRect(painted, veil);
    }
    if (!m_image.isNull() && m_painted)
        m_painted();
    if (m_glyph)
        glyph::paint(painter, QRectF(rect()), m_glyph->codePoint, m_glyph->sizePx, m_glyph->colour, m_glyph->family);
}

} // namespace zanth
