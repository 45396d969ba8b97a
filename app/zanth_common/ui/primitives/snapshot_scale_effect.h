#pragma once

#include <QGraphicsEffect>
#include <QPixmap>
#include <QPointF>

class QWidget;

namespace zanth {

// Draws its widget, children included, from one snapshot taken at the first draw after it is
// set, scaled about the centre. Widgets cannot be transformed: while a scale runs the widget is
// shown through this effect, and once it is back at 1 the effect is removed and the widget is live.
class SnapshotScaleEffect : public QGraphicsEffect {
public:
    explicit SnapshotScaleEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

    double scale() const { return m_scale; }
    void setScale(double scale);

    // Shows the widget at the scale: through the effect held in `effect`, made when a scale
    // starts and removed (deleted by the widget) once it is back at 1, when the widget is live
    // again. Returns the scale shown, exactly 1 when live.
    static double show(QWidget& widget, SnapshotScaleEffect*& effect, double scale);

protected:
    void draw(QPainter* painter) override;

private:
    double m_scale = 1;
    QPixmap m_snapshot;
    QPointF m_offset;
};

} // namespace zanth
