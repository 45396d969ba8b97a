/*
 * Draws a single icon-font character centred in a box, either directly through glyph::paint or as
 * a widget that calls it from its paint event. The widget holds the character, size, colour and
 * turn; its setters skip equal values and otherwise schedule a repaint.
 */
#include "glyph_icon.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace zanth {

namespace glyph {

void paint(QPainter& painter, const QRectF& box, char32_t codePoint, double sizePx, const QColor& colour,
           const QString& family) {
    if (sizePx <= 0 || colour.alpha() == 0)
        return;
    QFont font(family);
    // A font's pixel size must be above zero: 0.3 rounds to 0 and is raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(sizePx))));
    font.setHintingPreference(QFont::PreferNoHinting);
    const QString text = QString::fromUcs4(&codePoint, 1);
    const QFontMetricsF metrics(font);
    // Icon fonts draw each glyph in the em square: centre the advance and the ascent + descent.
    const double advance = metrics.horizontalAdvance(text);
    const double height = metrics.ascent() + metrics.descent();
    // drawText takes the baseline, not the top. With the box's centre at y 12, an ascent of 18 and
    // a descent of 6, the baseline lies at 12 - 12 + 18 = 18.
    const QPointF baseline(box.center().x() - advance / 2, box.center().y() - height / 2 + metrics.ascent());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(baseline, text);
    painter.restore();
}

} // namespace glyph

GlyphIcon::GlyphIcon(const QString& family, char32_t codePoint, double sizePx, const QColor& colour,
                     QWidget* parent)
    : QWidget(parent), m_family(family), m_codePoint(codePoint), m_sizePx(sizePx), m_colour(colour) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlyphIcon::setCodePoint(char32_t codePoint) {
    if (codePoint == m_codePoint)
        return;
    m_codePoint = codePoint;
    update();
}

void GlyphIcon::setSizePx(double sizePx) {
    if (sizePx == m_sizePx)
        return;
    m_sizePx = sizePx;
    // The size hint follows the size, so the parent layout has to ask again; the other setters
    // only repaint.
    updateGeometry();
    update();
}

void GlyphIcon::setColour(const QColor& colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void GlyphIcon::setTurns(double turns) {
    if (turns == m_turns)
        return;
    m_turns = turns;
    update();
}

QSize GlyphIcon::sizeHint() const {
    const int side = static_cast<int>(std::ceil(m_sizePx));
    return QSize(side, side);
}

void GlyphIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_turns != 0) {
        const QPointF c = QRectF(rect()).center();
        // Moving the origin to the centre and back makes the rotation turn about it, not about the
        // top left corner.
        painter.translate(c);
        painter.rotate(m_turns * 360.0);
        painter.translate(-c);
    }
    glyph::paint(painter, QRectF(rect()), m_codePoint, m_sizePx, m_colour, m_family);
}

} // namespace zanth
