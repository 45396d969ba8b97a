/*
 * Shows a header with a chevron and, beneath it, a body that is uncovered or covered while it
 * fades. setExpanded() stores the flag and starts the animation, whose values go through
 * applyProgress(): it sets the height share and the opacity, asks the parent for a new height and
 * places the children. No layout manages the header box, chevron and body clip; place() sets their
 * geometry from the same height helpers that heightForWidth() uses, so the two must stay in step.
 */
#include "zanth_expanded_tile_widget.h"

#include "zanth_rotated_icon.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>

#include <algorithm>

namespace zanth {

namespace {

// The right margin of the header row, so that the header does not run under the chevron, which
// place() puts at the right edge.
constexpr int expandedChevronRoom = 24;

QEasingCurve expandedCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The last point has to be (1, 1), as an easing spline must end at full progress.
    curve.addCubicBezierSegment(QPointF(0.4, 0), QPointF(0.2, 1), QPointF(1, 1));
    return curve;
}

// The part of the cross-fade over which one side fades: the outgoing side over the first 60 %,
// the incoming over the last 60 %.
double expandedFadeIn(double t) {
    // Up to t = 0.4 the clamp gives 0; at t = 0.7 the curve is asked for (0.7 - 0.4) / 0.6 = 0.5.
    return expandedCurve().valueForProgress(std::clamp((t - 0.4) / 0.6, 0.0, 1.0));
}

double expandedFadeOut(double t) {
    // At t = 0.3 the curve is asked for 0.5, and from t = 0.6 on the body is fully transparent.
    return 1.0 - expandedCurve().valueForProgress(std::clamp(t / 0.6, 0.0, 1.0));
}

} // namespace

ZanthExpandedTileWidget::ZanthExpandedTileWidget(KitContext& kit, Settings settings, QWidget* parent)
    : InkSurface(parent), m_kit(kit), m_settings(std::move(settings)),
      m_progress(m_settings.isExpanded ? 1 : 0) {
    Decoration shape;
    shape.radii = CornerRadii::all(8);
    setDecoration(shape);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_headerBox = new QWidget(this);
    auto* row = new QHBoxLayout(m_headerBox);
    row->setContentsMargins(0, 0, expandedChevronRoom, 0);
    if (m_settings.header)
        row->addWidget(m_settings.header);
    m_chevron = new ZanthRotatedIcon(chevronGlyph, 16, qcolor(kit.theme().colors().brandGreen), this);
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_bodyClip = new QWidget(this);
    if (m_settings.body) {
        m_settings.body->setParent(m_bodyClip);
        m_fade = new QGraphicsOpacityEffect(m_settings.body);
        m_fade->setOpacity(m_settings.isExpanded ? 1 : 0);
        m_settings.body->setGraphicsEffect(m_fade);
    }
    m_bodyClip->setVisible(m_settings.isExpanded);

    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { applyProgress(v.toDouble()); });
    // By now the animation is no longer running, so bodyOpacity() takes its final value from the
    // flag.
    connect(&m_animation, &QVariantAnimation::finished, this, [this] { applyProgress(1.0); });

    setOnTap([this] {
        m_chevron->runAnimation();
        if (m_settings.onTap) {
            // The call goes through a local copy, so the function object outlives the call even if
            // the callback destroys the tile.
            const auto tap = m_settings.onTap;
            tap();
        }
    });
}

void ZanthExpandedTileWidget::setExpanded(bool expanded) {
    if (expanded == m_settings.isExpanded)
        return;
    m_settings.isExpanded = expanded;
    m_expanding = expanded;
    m_animation.stop();
    if (m_kit.optimizedGraphics() || !m_settings.body) {
        applyProgress(1.0);
        return;
    }
    // The clip has to be visible for the whole run in both directions; applyProgress() hides it
    // when a collapse reaches its end.
    m_bodyClip->setVisible(true);
    m_animation.setDuration(expanded ? expandMs : collapseMs);
    m_animation.start();
}

void ZanthExpandedTileWidget::applyProgress(double linear) {
    m_linear = linear;
    const double eased = expandedCurve().valueForProgress(linear);
    m_progress = m_expanding ? eased : 1.0 - eased;
    if (m_fade)
        m_fade->setOpacity(bodyOpacity());
    if (linear >= 1.0)
        m_bodyClip->setVisible(m_settings.isExpanded);
    // The height hint depends on m_progress, so the parent has to ask again. place() still runs at
    // once, as a resize event comes only if the tile's size really changes.
    updateGeometry();
    place();
}

double ZanthExpandedTileWidget::bodyOpacity() const {
    if (!isAnimating())
        return m_settings.isExpanded ? 1.0 : 0.0;
    return m_expanding ? expandedFadeIn(m_linear) : expandedFadeOut(m_linear);
}

int ZanthExpandedTileWidget::headerHeight(int width) const {
    return m_headerBox->hasHeightForWidth() ? m_headerBox->heightForWidth(width)
                                            : m_headerBox->sizeHint().height();
}

int ZanthExpandedTileWidget::bodyHeight(int width) const {
    QWidget* body = m_settings.body;
    if (!body)
        return 0;
    // A plain widget without a layout has a height hint of -1; the minimum height or 0 then takes
    // its place.
    return body->hasHeightForWidth() ? body->heightForWidth(width)
                                     : std::max({body->sizeHint().height(), body->minimumHeight(), 0});
}

int ZanthExpandedTileWidget::heightForWidth(int width) const {
    // With a header of 48, a body of 200 and a progress of 0.25 this is 48 + 50 = 98.
    return headerHeight(width) + static_cast<int>(std::lround(bodyHeight(width) * m_progress));
}

QSize ZanthExpandedTileWidget::sizeHint() const {
    const QSize header = m_headerBox->sizeHint();
    const int width = std::max(header.width(), m_settings.body ? m_settings.body->sizeHint().width() : 0);
    return QSize(width, heightForWidth(width));
}

QSize ZanthExpandedTileWidget::minimumSizeHint() const {
    return QSize(0, headerHeight(width()));
}

void ZanthExpandedTileWidget::resizeEvent(QResizeEvent* event) {
    InkSurface::resizeEvent(event);
    place();
}

void ZanthExpandedTileWidget::place() {
    const int w = width();
    const int header = headerHeight(w);
    m_headerBox->setGeometry(0, 0, w, header);
    const QSize chevron = m_chevron->sizeHint();
    m_chevron->setGeometry(w - chevron.width(), (header - chevron.height()) / 2, chevron.width(),
                           chevron.height());
    // The body gets its full height at any progress and the clip cuts it off, so its content is
    // not squeezed while the tile moves.
    const int full = bodyHeight(w);
    m_bodyClip->setGeometry(0, header, w, static_cast<int>(std::lround(full * m_progress)));
    if (m_settings.body)
        m_settings.body->setGeometry(0, 0, w, full);
}

} // namespace zanth
