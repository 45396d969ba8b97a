#pragma once

#include "box_fit.h"
#include "decoration.h"
#include "readable_ground.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

// A box that paints a background, a picture with its fit and alignment, an optional colour filter
// and an optional centred glyph, all clipped to its corner radii or a circle.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    struct ColourFilter {
        QColor colour;
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
        bool operator==(const ColourFilter&) const = default;
    };
    struct Glyph {
        QString family;
        char32_t codePoint = 0;
        double sizePx = 24;
        QColor colour = Qt::white;
    };

    explicit PictureBox(QWidget* parent = nullptr);

    void setBackground(const QColor& colour);
    QColor background() const { return m_background; }
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    void setFit(BoxFit fit, Qt::Alignment alignment = Qt::AlignCenter);
    void setClip(const CornerRadii& radii, bool circle = false);
    void setColourFilter(std::optional<ColourFilter> filter);
    void setGlyph(std::optional<Glyph> glyph);
    const std::optional<Glyph>& glyph() const { return m_glyph; }
    // Runs each time the picture is painted.
    void setOnPainted(std::function<void()> painted) { m_painted = std::move(painted); }
    // The texts laid over the picture, asked at each paint: the picture is veiled with `dark`
    // under light texts and with `light` under dark ones (the theme's black and white), as far
    // as they need to read on it, and not at all where they read already.
    void setTextsOver(std::function<QList<const TextView*>()> texts, const QColor& dark, const QColor& light);
    // The veil of the last paint.
    const GroundShade& shade() const { return m_shade; }

    QPainterPath clipPath() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The background, the picture and its filter; what it covered.
    QRectF paintPicture(QPainter& painter);
    GroundShade shadeFor(const QList<TextOverGround>& texts);

    QColor m_background = Qt::transparent;
    QImage m_image;
    // The picture at the size it was last drawn: a smooth scale on every frame cost more than
    // the rest of a large page's paint.
    QImage m_scaled;
    BoxFit m_fit = BoxFit::cover;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    CornerRadii m_radii;
    bool m_circle = false;
    std::optional<ColourFilter> m_filter;
    std::optional<Glyph> m_glyph;
    std::function<void()> m_painted;
    std::function<QList<const TextView*>()> m_textsOver;
    QColor m_dark;
    QColor m_light;
    GroundShade m_shade;
    // What the shade was judged on: the texts' places and the picture as drawn.
    QList<TextOverGround> m_judgedTexts;
    QSize m_judgedSize;
    qint64 m_judgedImage = 0;
    bool m_judged = false;
};

} // namespace zanth
