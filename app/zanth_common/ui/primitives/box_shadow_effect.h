#pragma once

#include "decoration.h"

#include <QGraphicsEffect>

namespace zanth {

// Box shadows around a widget, outside its own rectangle (a widget cannot paint there itself):
// the shadows of the widget's shape, then the widget. Unlike QGraphicsDropShadowEffect it draws
// several shadows with spread, from the decoration painter's cached blurred pictures; the widget
// itself is drawn through its picture, as Qt's own effects draw it.
class BoxShadowEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit BoxShadowEffect(QList<BoxShadow> shadows, CornerRadii radii = {}, bool circle = false,
                             QObject* parent = nullptr);

    const QList<BoxShadow>& shadows() const { return m_shadows; }
    void setShadows(QList<BoxShadow> shadows);

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    QList<BoxShadow> m_shadows;
    CornerRadii m_radii;
    bool m_circle;
};

} // namespace zanth
