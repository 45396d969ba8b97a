#pragma once

#include "kit_context.h"

#include <QList>
#include <QWidget>

namespace zanth {

// One coloured part of a progress bar.
struct ProgressLineData {
    QColor colour;
    double value = 0;
};

// A segment as a bar draws it.
struct ProgressSegmentShape {
    QRectF rect;
    CornerRadii radii;
    QColor colour;
};

// Draws a poll answer's bar: the grey track, then the segments from the left, each value percent
// of the width. The first has rounded left corners; one as wide as the bar, rounded right ones too.
class ProgressPainter {
public:
    static constexpr double height = 8;
    static constexpr double maximum = 100;

    explicit ProgressPainter(QList<ProgressLineData> segments);

    double total() const { return m_total; }
    QList<ProgressSegmentShape> segments(double width) const;
    void paint(QPainter& painter, double width, const QColor& track) const;

private:
    QList<ProgressLineData> m_segments;
    double m_total = 0;
};

// The thin percentage bar of a poll answer, across the width it gets, 8 high.
class ProgressLine : public QWidget {
    Q_OBJECT
public:
    ProgressLine(KitContext& kit, QList<ProgressLineData> segments, QWidget* parent = nullptr);

    const ProgressPainter& progressPainter() const { return m_painter; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    ProgressPainter m_painter;
};

} // namespace zanth
