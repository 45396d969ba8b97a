#pragma once

#include "kit_context.h"
#include "progress_line.h"

#include <QList>
#include <QWidget>

namespace zanth {

// One coloured part of a segmented bar; a transparent one leaves a gap.
struct ZanthProgressLineData {
    QColor colour;
    double value = 0;
};

// A bar split into coloured segments against a maximum (the charts' one-line diagram, the score
// thresholds). Segments of value 0 take no width. The last segment's right end is rounded once the
// values reach the maximum.
class ZanthProgressLine : public QWidget {
    Q_OBJECT
public:
    ZanthProgressLine(KitContext& kit, double height, double maxValue, QList<ZanthProgressLineData> segments,
                      QWidget* parent = nullptr);

    double total() const { return m_total; }
    QList<ProgressSegmentShape> segments(double width) const;
    QColor trackColour() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    double m_height;
    double m_max;
    QList<ZanthProgressLineData> m_segments;
    double m_total = 0;
};

} // namespace zanth
