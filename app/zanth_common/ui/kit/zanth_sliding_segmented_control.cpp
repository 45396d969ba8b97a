/*
 * Draws a track, a thumb and the segments' content in one widget, while transparent child widgets
 * on top take clicks, keys and focus. Input goes from a child to choose(), which reports the index
 * through onChanged and moves nothing. The thumb moves when the owner answers with
 * setSelectedIndex(), which starts the slide; each step of the slide updates m_position and
 * repaints. m_selected is thus the settled choice, and m_position is where the thumb is drawn.
 */
#include "zanth_sliding_segmented_control.h"

#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zanth {

namespace {
constexpr double kTrackInset = 2;
constexpr double kTrackRadius = 9;
// The track's radius less the inset, 9 - 2 = 7, so the two outlines run parallel round the
// corners.
constexpr double kThumbRadius = 7;
} // namespace

// One segment: the Tab stop, the click target and the name a screen reader reads; the control
// paints it.
class ZanthSegmentItem : public QWidget {
public:
    ZanthSegmentItem(ZanthSlidingSegmentedControl& control, int index)
        : QWidget(&control), m_control(control), m_index(index) {
        setObjectName(QStringLiteral("ZanthSlidingSegmentedControl__segment"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        accessible::setRole(this, QAccessible::PageTab);
        FocusRing::attach(this);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A press that is dragged off the segment and released outside it chooses nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_control.choose(m_index);
    }
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const int next = m_index + (event->key() == Qt::Key_Left ? -1 : 1);
            // segment() gives null past either end, so the arrows stop there without wrapping. The
            // key is consumed all the same.
            if (QWidget* neighbour = m_control.segment(next)) {
                neighbour->setFocus(Qt::OtherFocusReason);
                m_control.choose(next);
            }
            return;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            m_control.choose(m_index);
            return;
        default:
            QWidget::keyPressEvent(event);
        }
    }

private:
    ZanthSlidingSegmentedControl& m_control;
    int m_index;
};

QEasingCurve ZanthSlidingSegmentedControl::easeInToLinear() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The curve starts at (0, 0) and has to end at (1, 1). Halfway along the spline it is at
    // (0.62, 0.17): after 62% of the time the thumb has gone 17% of the way.
    curve.addCubicBezierSegment(QPointF(0.67, 0.03), QPointF(0.65, 0.09), QPointF(1, 1));
    return curve;
}

ZanthSlidingSegmentedControl::ZanthSlidingSegmentedControl(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("ZanthSlidingSegmentedControl"));
    setFixedHeight(kHeight);
    const int count = int(m_settings.segments.size());
    // With three segments an index of 5 becomes 2 and -1 becomes 0. An empty list is handled
    // apart, since clamp needs its upper bound not below the lower.
    m_selected = count ? std::clamp(m_settings.selectedIndex, 0, count - 1) : 0;
    // Set directly, so the thumb starts in place without a slide.
    m_position = m_selected;
    for (int i = 0; i < count; ++i) {
        auto* item = new ZanthSegmentItem(*this, i);
        const Segment& s = m_settings.segments.at(i);
        item->setAccessibleName(s.semanticLabel.isEmpty() ? s.text : s.semanticLabel);
        accessible::setChecked(item, i == m_selected);
        m_segments << item;
    }
    m_slide.setDuration(kSlideMs);
    m_slide.setEasingCurve(easeInToLinear());
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toDouble();
        update();
    });
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

// Choosing the current segment again is not reported, nor is an index out of range.
void ZanthSlidingSegmentedControl::choose(int index) {
    if (index < 0 || index >= segmentCount() || index == m_selected)
        return;
    if (m_settings.onChanged)
        m_settings.onChanged(index);
}

// Does not call onChanged, so an owner can call it from that callback without a loop.
void ZanthSlidingSegmentedControl::setSelectedIndex(int index) {
    if (index < 0 || index >= segmentCount() || index == m_selected)
        return;
    m_selected = index;
    for (int i = 0; i < segmentCount(); ++i)
        accessible::setChecked(m_segments.at(i), i == index);
    // Stopped before either branch: a slide still running would overwrite the position set
    // directly below.
    m_slide.stop();
    if (m_kit.optimizedGraphics() || !isVisible()) {
        m_position = index;
        update();
        return;
    }
    // Starts from where the thumb is drawn, not from the old index: a slide from 0 to 2 turned
    // back at 0.8 runs from 0.8 to 0 without a jump.
    m_slide.setStartValue(m_position);
    m_slide.setEndValue(double(index));
    m_slide.start();
}

// Takes fractions, so it serves the sliding thumb as well as whole segments. At a width of 304
// with three segments each slot is (304 - 4) / 3 = 100 wide, and position 1.5 starts at 2 + 150 =
// 152. The count of at least 1 avoids a division by zero.
QRectF ZanthSlidingSegmentedControl::slotRect(double position) const {
    const double count = std::max(1, segmentCount());
    const double w = (width() - 2 * kTrackInset) / count;
    return QRectF(kTrackInset + position * w, kTrackInset, w, height() - 2 * kTrackInset);
}

QSize ZanthSlidingSegmentedControl::sizeHint() const {
    return QSize(std::max(1, segmentCount()) * 96, kHeight);
}

void ZanthSlidingSegmentedControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // toAlignedRect() rounds outwards, so fractional slot edges leave no gap between click
    // targets; neighbours may overlap by a pixel.
    for (int i = 0; i < segmentCount(); ++i)
        m_segments.at(i)->setGeometry(slotRect(i).toAlignedRect());
}

void ZanthSlidingSegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ZanthTheme& theme = m_kit.theme();
    const QColor green = qcolor(theme.colors().brandGreen);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qcolor(theme.colors().chipFill));
    painter.drawRoundedRect(QRectF(rect()), kTrackRadius, kTrackRadius);
    painter.setBrush(green);
    // Drawn after the track and before the content, so text and glyphs stay on top.
    painter.drawRoundedRect(slotRect(m_position), kThumbRadius, kThumbRadius);
    for (int i = 0; i < segmentCount(); ++i) {
        const Segment& s = m_settings.segments.at(i);
        // The content under the thumb is white: by the thumb's place, so it turns as it passes.
        const bool underThumb = std::abs(m_position - i) < 0.5;
        const QColor colour = underThumb ? qcolor(theme.colors().white) : green;
        const QRectF box = slotRect(i);
        // A glyph wins over the text when a segment has both.
        if (s.glyph) {
            glyph::paint(painter, box, s.glyph, s.glyphSize, colour, ZanthTheme::iconFamily());
        } else {
            painter.setPen(colour);
            painter.setFont(theme.text(TextRole::labelLarge).withSize(14).withWeight(500).font());
            painter.drawText(box, Qt::AlignCenter, s.text);
        }
    }
}

} // namespace zanth
