#pragma once

#include "readable_ground.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

namespace zanth {

// What the window shows under `widget` within `rect` (in the widget's coordinates): its ancestors
// without their children, and the siblings stacked below it on the way, each with theirs. The
// widget itself and everything above it are left out, so a widget may capture from its own paint.
// A scale below 1 draws it that much smaller (a picture to be blurred needs no more).
QImage grabBelow(const QWidget* widget, const QRect& rect, double scale = 1.0);

// Paints the window area under itself blurred with a Gaussian of the given sigma, then a tint,
// clipped to a corner radius. While the effects are off (the optimized graphics mode, read at each
// capture) the backdrop is not painted at all; the tint is.
class BackdropBlur : public QWidget {
    Q_OBJECT
public:
    enum class Capture {
        live,     // captured again at every paint: small areas over changing content
        snapshot, // captured at the first paint after a show or a resize, and on refresh()
    };

    explicit BackdropBlur(double sigma, QWidget* parent = nullptr);

    double sigma() const { return m_sigma; }
    void setSigma(double sigma);
    void setCapture(Capture capture);
    void setTint(const QColor& tint);
    void setCornerRadius(qreal radius);
    // Consulted at each capture: true paints no backdrop.
    void setEffectsOff(std::function<bool()> effectsOff);
    // The texts laid on the frosted ground, asked at each paint: over the tint it is veiled with
    // `dark` under light texts and `light` under dark ones (the theme's black and white) as far
    // as they need to read on it, as over a pale photo.
    void setTextsOver(std::function<QList<const TextView*>()> texts, const QColor& dark, const QColor& light);
    void refresh();

    // The blurred backdrop of the last capture at the widget's size, as painted; null when none was.
    QImage lastBackdrop() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void capture();

    double m_sigma;
    Capture m_capture = Capture::live;
    QColor m_tint = Qt::transparent;
    qreal m_radius = 0;
    std::function<bool()> m_effectsOff;
    std::function<QList<const TextView*>()> m_textsOver;
    QColor m_dark;
    QColor m_light;
    // The blurred page under the widget and its margin, and the widget's part of it (in its pixels).
    QImage m_blurred;
    QRectF m_blurredPart;
    bool m_stale = true;
};

} // namespace zanth
