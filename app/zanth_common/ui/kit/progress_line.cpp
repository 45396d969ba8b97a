#include "progress_line.h"

#include "kit_metrics.h"

#include <QPainter>

namespace zanth {

ProgressPainter::ProgressPainter(QList<ProgressLineData> segments) : m_segments(std::move(segments)) {
    for (const ProgressLineData& s : m_segments)
        m_total += s.value;
}

QList<ProgressSegmentShape> ProgressPainter::segments(double width) const {
    QList<ProgressSegmentShape> shapes;
    double x = 0;
    for (int i = 0; i < m_segments.size(); ++i) {
        const double w = width * m_segments[i].value / maximum;
        CornerRadii radii;
        if (i == 0)
            radii.topLeft = radii.bottomLeft = 15;
        if (w == width)
            radii.topRight = radii.bottomRight = 16;
        shapes.push_back({QRectF(x, 0, w, height), radii, m_segments[i].colour});
        x += w;
    }
    return shapes;
}

void ProgressPainter::paint(QPainter& painter, double width, const QColor& track) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawPath(decoration::shape(QRectF(0, 0, width, height), CornerRadii::all(25)));
    for (const ProgressSegmentShape& s : segments(width)) {
        if (s.rect.width() <= 0)
            continue;
        painter.setBrush(s.colour);
        painter.drawPath(decoration::shape(s.rect, s.radii));
    }
    painter.restore();
}

ProgressLine::ProgressLine(KitContext& kit, QList<ProgressLineData> segments, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_painter(std::move(segments)) {
    setFixedHeight(kitPx(ProgressPainter::height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

QSize ProgressLine::sizeHint() const {
    return QSize(100, kitPx(ProgressPainter::height));
}

void ProgressLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    m_painter.paint(p, width(), qcolor(m_kit.theme().colors().pollTrack));
}

} // namespace zanth
