/*
 * Draws a horizontal bar of coloured segments measured against a maximum. The values are summed
 * once at construction, segments() turns them into rectangles and corner radii for a given width,
 * and paintEvent lays these shapes over the track.
 */
#include "zanth_progress_line.h"

#include "kit_metrics.h"

#include <QPainter>

namespace zanth {

ZanthProgressLine::ZanthProgressLine(KitContext& kit, double height, double maxValue,
                                     QList<ZanthProgressLineData> segments, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_height(height), m_max(maxValue), m_segments(std::move(segments)) {
    for (const ZanthProgressLineData& s : m_segments)
        m_total += s.value;
    setFixedHeight(kitPx(m_height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A repaint is enough on a theme change, because the track colour is read from the theme at
    // each paint. The segments keep the colours they were given.
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

QList<ProgressSegmentShape> ZanthProgressLine::segments(double width) const {
    QList<ProgressSegmentShape> shapes;
    // Without a positive maximum there is nothing to measure against.
    if (m_max <= 0)
        return shapes;
    // The rounded ends belong to the first and last segments with a value: for 0, 3, 0 both
    // indexes are 1.
    int first = -1, last = -1;
    for (int i = 0; i < m_segments.size(); ++i) {
        if (m_segments[i].value == 0)
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    double x = 0;
    for (int i = 0; i < m_segments.size(); ++i) {
        if (m_segments[i].value == 0)
            continue;
        // At width 200 and maximum 10, the values 3, 0, 5 give 60 px at x 0 and 100 px at x 60.
        // Their total of 8 is below 10, so the right end at 160 stays square.
        const double w = width * m_segments[i].value / m_max;
        CornerRadii radii;
        if (i == first)
            radii.topLeft = radii.bottomLeft = 20;
        // The second test rounds a segment that fills the whole width by itself, even if another
        // one follows it.
        if ((i == last && m_total >= m_max) || w == width)
            radii.topRight = radii.bottomRight = 20;
        shapes.push_back({QRectF(x, 0, w, m_height), radii, m_segments[i].colour});
        x += w;
    }
    return shapes;
}

QColor ZanthProgressLine::trackColour() const {
    return qcolor(m_kit.theme().colors().progressTrack);
}

QSize ZanthProgressLine::sizeHint() const {
    return QSize(100, kitPx(m_height));
}

void ZanthProgressLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(trackColour());
    p.drawPath(decoration::shape(QRectF(0, 0, width(), m_height), CornerRadii::all(25)));
    for (const ProgressSegmentShape& s : segments(width())) {
        // segments() drops only values of exactly 0, so a bar of no width still yields shapes, and
        // they are skipped here.
        if (s.rect.width() <= 0)
            continue;
        p.setBrush(s.colour);
        p.drawPath(decoration::shape(s.rect, s.radii));
    }
}

} // namespace zanth
