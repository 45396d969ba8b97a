#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

namespace zanth {

namespace glyph {

// Paints one code point of an icon font, its em box centred in the rectangle.
void paint(QPainter& painter, const QRectF& box, char32_t codePoint, double sizePx, const QColor& colour,
           const QString& family);

} // namespace glyph

// One icon-font glyph at a size, as a fixed-size widget.
class GlyphIcon : public QWidget {
    Q_OBJECT
public:
    GlyphIcon(const QString& family, char32_t codePoint, double sizePx, const QColor& colour,
              QWidget* parent = nullptr);

    char32_t codePoint() const { return m_codePoint; }
    void setCodePoint(char32_t codePoint);
    double sizePx() const { return m_sizePx; }
    void setSizePx(double sizePx);
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    // Half a turn is 0.5; the glyph turns about its centre.
    double turns() const { return m_turns; }
    void setTurns(double turns);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_family;
    char32_t m_codePoint;
    double m_sizePx;
    QColor m_colour;
    double m_turns = 0;
};

} // namespace zanth
