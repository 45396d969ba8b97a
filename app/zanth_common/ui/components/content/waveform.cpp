/*
 * Draws amplitudes as a row of bars, solid up to the progress and faded after it, and turns
 * presses and drags into progress reports. Drawing and pointer handling share usedWidth(), so a
 * position under the pointer matches the bars. Reports go to the callback alone; the picture moves
 * when setProgress() is called.
 */
#include "waveform.h"

#include "zanth_common/utils/helpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace zanth {

namespace {

double wfClean(double value) {
    return std::isfinite(value) && value > 0 ? value : 0.0;
}

double wfClampProgress(double value) {
    // An infinite value gives 0, not 1, because it is rejected before the clamp.
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

} // namespace

Waveform::Waveform(QList<double> amplitudes, double progress, QColor colour, OnProgress onProgressChanged,
                   std::optional<double> width, QWidget* parent)
    : QWidget(parent), m_progress(wfClampProgress(progress)), m_colour(colour),
      m_onProgress(std::move(onProgressChanged)), m_width(width) {
    for (double a : amplitudes)
        m_amplitudes << wfClean(a);
    // An unusable fixed width becomes 0, for which no bars are made and no progress is reported.
    if (m_width && !(std::isfinite(*m_width) && *m_width > 0))
        m_width = 0.0;
}

void Waveform::setProgress(double progress) {
    m_progress = wfClampProgress(progress);
    update();
}

double Waveform::usedWidth() const {
    return m_width ? *m_width : double(width());
}

QList<double> Waveform::barValues() const {
    // No amplitudes: nothing to draw (there is no average to complete them with).
    if (m_amplitudes.isEmpty())
        return {};
    // Rounded to the nearest whole bar: a width of 10.4 pitches gives 10 bars, 10.6 gives 11.
    const int count = int(std::round(usedWidth() / kPitch));
    if (count <= 0 || usedWidth() < kBarWidth)
        return {};
    return helpers::averageArrayByFitcount(m_amplitudes, count, true);
}

QList<QRectF> Waveform::bars() const {
    const QList<double> values = barValues();
    double highest = 0;
    for (double v : values)
        highest = std::max(highest, v);
    // The floor of 1 keeps quiet input low: a peak of 0.5 reaches half the height, while a peak of
    // 20 fills it.
    const double scale = std::max(highest, 1.0);
    QList<QRectF> out;
    for (int i = 0; i < values.size(); ++i) {
        const double h = std::max(kHeight * values[i] / scale, kMinBar);
        out << QRectF(kPitch * i, kHeight - h, kBarWidth, h);
    }
    return out;
}

bool Waveform::isSolid(int bar) const {
    const qsizetype count = barValues().size();
    // Compares the bar's left edge with the progress. Of 10 bars at 0.5, bars 0 to 4 are solid and
    // bar 5 is not. paintEvent() applies the same rule, so the two must change together.
    return count > 0 && double(bar) / double(count) < m_progress;
}

QSize Waveform::sizeHint() const {
    return QSize(m_width ? int(std::ceil(*m_width)) : 120, int(kHeight));
}

void Waveform::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QList<QRectF> boxes = bars();
    QColor faded = m_colour;
    faded.setAlphaF(float(m_colour.alphaF() * kFaded));
    for (int i = 0; i < boxes.size(); ++i) {
        painter.setBrush(double(i) / double(boxes.size()) < m_progress ? m_colour : faded);
        painter.drawRoundedRect(boxes[i], 2, 2);
    }
}

void Waveform::report(double x, bool finished) {
    const double w = usedWidth();
    if (!m_onProgress || !(w > 0))
        return;
    // Clamped first, so a drag beyond either end gives 0 or 1, then rounded to hundredths: 100 of
    // 300 reports 0.33.
    const double fraction = std::round(std::clamp(x / w, 0.0, 1.0) * 100.0) / 100.0;
    m_onProgress(fraction, finished);
}

void Waveform::mousePressEvent(QMouseEvent* event) {
    if (!m_onProgress || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    m_pressX = m_lastX = event->position().x();
}

void Waveform::mouseMoveEvent(QMouseEvent* event) {
    if (!m_onProgress || !(event->buttons() & Qt::LeftButton))
        return;
    m_lastX = event->position().x();
    // The threshold applies until a drag has begun; after that, moves back near the press point
    // are reported too.
    if (!m_dragging && std::abs(m_lastX - m_pressX) < QApplication::startDragDistance())
        return;
    m_dragging = true;
    report(m_lastX, false);
}

void Waveform::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_onProgress || event->button() != Qt::LeftButton)
        return;
    // A drag ends on the last reported position, while a plain click takes the point of release.
    report(m_dragging ? m_lastX : event->position().x(), true);
    m_dragging = false;
}

} // namespace zanth
