/*
 * Draws a checkbox from one animated number, m_position, which runs from 0 (unchecked) to 1
 * (checked). A click or Space only calls the owner's callback with the opposite value; the owner
 * answers through setValue, which starts the animation. Each animation step stores the position
 * and repaints, and paintEvent derives the outline, fill and check mark from it. The colour
 * methods choose by the disabled flag first, then by whether a callback is present.
 */
#include "zanth_checkbox.h"

#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace zanth {

namespace {

constexpr double checkboxSide = 18;
constexpr double checkboxCornerRadius = 6;
// Radius of the hover and press circle, and the upper limit for the focus ring.
constexpr double checkboxSplashRadius = 20;
// The toolkit's colours for disabled and unselected controls, which the theme does not name.
constexpr QRgb checkboxDisabledLight = kCheckboxStyle.disabled.light;
constexpr QRgb checkboxDisabledDark = kCheckboxStyle.disabled.dark;
constexpr QRgb checkboxUnselectedLight = kCheckboxStyle.unselected.light;
constexpr QRgb checkboxUnselectedDark = kCheckboxStyle.unselected.dark;

// Linear mix of each channel, alpha included: 0 gives from, 1 gives to, and alpha 0.2 to 1.0 at t
// 0.5 gives 0.6.
QColor checkboxBlend(const QColor& from, const QColor& to, double t) {
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return QColor::fromRgbF(static_cast<float>(mix(from.redF(), to.redF())),
                            static_cast<float>(mix(from.greenF(), to.greenF())),
                            static_cast<float>(mix(from.blueF(), to.blueF())),
                            static_cast<float>(mix(from.alphaF(), to.alphaF())));
}

// The point at the given fraction of the way from a to b; it lets the check mark grow along its
// strokes.
QPointF checkboxAlong(QPointF a, QPointF b, double fraction) {
    return a + (b - a) * fraction;
}

} // namespace

QString toString(ZanthCheckboxShape shape) {
    return shape == ZanthCheckboxShape::circle ? QStringLiteral("ZanthCheckboxShape.circle")
                                               : QStringLiteral("ZanthCheckboxShape.roundedRectangle");
}

// The initialisers call shownValue(), which reads m_settings, so m_settings must stay declared
// before m_previousValue, m_position and m_run. The box starts at rest in its final state, without
// an animation.
ZanthCheckbox::ZanthCheckbox(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)), m_previousValue(shownValue()),
      m_position(shownValue() ? 1.0 : 0.0), m_run(shownValue() ? Run::completed : Run::dismissed) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    setCursor(m_settings.onChanged ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Tab focus only: a click does not move the focus here.
    setFocusPolicy(m_settings.onChanged && !m_settings.isDisabled ? Qt::TabFocus : Qt::NoFocus);
    FocusRing::attach(this);
    accessible::setRole(this, QAccessible::CheckBox);
    accessible::setChecked(this, shownValue());
    if (m_settings.semanticLabelCheckbox) {
        setObjectName(*m_settings.semanticLabelCheckbox);
        setAccessibleName(*m_settings.semanticLabelCheckbox);
    }
    m_toggle.setDuration(toggleMs);
    connect(&m_toggle, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toDouble();
        update();
    });
    connect(&m_toggle, &QVariantAnimation::finished, this, [this] {
        // The position reached tells which end the run came to.
        m_run = m_position >= 1.0 ? Run::completed : Run::dismissed;
        update();
    });
}

void ZanthCheckbox::setValue(bool value) {
    // Compared by what is shown, not by the raw value: a disabled box shows checked either way, so
    // its new value is stored without an animation.
    const bool before = shownValue();
    m_settings.value = value;
    if (shownValue() == before)
        return;
    m_previousValue = before;
    accessible::setChecked(this, shownValue());
    // Stopped first, so that no running animation overwrites the position set below.
    m_toggle.stop();
    if (m_kit.optimizedGraphics()) {
        // No animation in the optimized mode: the box shows its end at once.
        m_position = shownValue() ? 1.0 : 0.0;
        m_run = shownValue() ? Run::completed : Run::dismissed;
        update();
        return;
    }
    // Starting from the current position lets a change in mid-run turn back without a jump.
    m_toggle.setStartValue(m_position);
    m_toggle.setEndValue(shownValue() ? 1.0 : 0.0);
    // The time shrinks with the distance left: from 0.25 to 1 it takes 200 * 0.75 = 150 ms.
    m_toggle.setDuration(static_cast<int>(toggleMs * std::abs((shownValue() ? 1.0 : 0.0) - m_position)));
    m_run = shownValue() ? Run::forward : Run::reverse;
    m_toggle.start();
    update();
}

// The disabled flag is tested before the callback, so a disabled box gets the half-opaque outline
// colour even when it has one.
QColor ZanthCheckbox::activeColour() const {
    if (m_settings.isDisabled)
        return QColor::fromRgba(withOpacity(outlineColour, 0.5));
    if (m_settings.onChanged)
        return qcolor(m_kit.theme().colors().brandGreen);
    return QColor::fromRgba(m_kit.theme().isDark() ? checkboxDisabledDark : checkboxDisabledLight);
}

QColor ZanthCheckbox::inactiveColour() const {
    if (m_settings.isDisabled)
        return QColor::fromRgba(withOpacity(outlineColour, 0.5));
    if (!m_settings.onChanged)
        return QColor::fromRgba(m_kit.theme().isDark() ? checkboxDisabledDark : checkboxDisabledLight);
    return QColor::fromRgba(m_kit.theme().isDark() ? checkboxUnselectedDark : checkboxUnselectedLight);
}

QColor ZanthCheckbox::checkColour() const {
    // A blocked box still says it is ticked: its mark is greyed like a disabled caption, not gone.
    return m_settings.isDisabled ? qcolor(m_kit.theme().colors().disabledCaption) : qcolor(m_kit.theme().colors().white);
}

// The size policy is fixed, so this hint is the widget's real size and thereby its click area; the
// drawn box stays 18 wide in both.
QSize ZanthCheckbox::sizeHint() const {
    const CheckboxTapTarget target = m_settings.tapTargetSize.value_or(
        m_kit.theme().app().paddedCheckboxTapTargets ? CheckboxTapTarget::padded
                                                     : CheckboxTapTarget::shrinkWrap);
    return target == CheckboxTapTarget::padded ? QSize(48, 48) : QSize(20, 20);
}

QColor ZanthCheckbox::hoverTint() const {
    return m_kit.theme().isDark() ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 10);
}

void ZanthCheckbox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Around the box, where the splash would go: the ring shows whatever the box's state.
    if (FocusRing::shows(this)) {
        QPainterPath around;
        const QPointF mid = QRectF(rect()).center();
        // Kept within the widget: 20 in a 48 x 48 target, 10 in a 20 x 20 one.
        const double r = std::min({checkboxSplashRadius, width() / 2.0, height() / 2.0});
        around.addEllipse(mid, r, r);
        FocusRing::paint(p, this, around);
    }
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const QPointF origin = centre - QPointF(checkboxSide / 2, checkboxSide / 2);

    if (m_settings.onChanged && (m_pressed || m_hovered)) {
        // A press takes precedence over hover and uses the box's own colour, made faint by the
        // alpha below.
        QColor reaction = m_pressed ? (shownValue() ? activeColour() : inactiveColour()) : hoverTint();
        if (m_pressed)
            reaction.setAlpha(31);
        p.setPen(Qt::NoPen);
        p.setBrush(reaction);
        p.drawEllipse(centre, checkboxSplashRadius, checkboxSplashRadius);
    }

    const double t = (m_run == Run::forward || m_run == Run::completed) ? m_position : 1.0 - m_position;
    // Brings both directions to one scale, 0 unchecked and 1 checked. Unchecking at position 0.25
    // gives t = 0.75 and tPrime = 1 - 0.75 = 0.25, the position itself.
    const double tPrime = shownValue() ? t : 1.0 - t;
    // The box shrinks by up to 1 on each side at the midpoint and is full size at both ends:
    // tPrime 0.75 gives an inset of 0.5 and a side of 17.
    const double inset = 1.0 - std::abs(tPrime - 0.5) * 2.0;
    const QRectF outer(origin.x() + inset, origin.y() + inset, checkboxSide - 2 * inset,
                       checkboxSide - 2 * inset);
    QPainterPath shape;
    if (m_settings.shape == ZanthCheckboxShape::circle)
        shape.addEllipse(outer);
    else
        shape.addRoundedRect(outer, checkboxCornerRadius, checkboxCornerRadius);

    // The first half of the run shows just the outline; the fill and the mark belong to the second
    // half.
    if (tPrime <= 0.5) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor::fromRgba(outlineColour), 1));
        // The outline lies inside the shape, as a side of width 1 does.
        QPainterPath inner;
        // A pen of width 1 is centred on its path, so half a pixel inwards puts its outer edge on
        // the shape's edge. The corner radius shrinks by the same half.
        const QRectF in = outer.adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_settings.shape == ZanthCheckboxShape::circle)
            inner.addEllipse(in);
        else
            inner.addRoundedRect(in, checkboxCornerRadius - 0.5, checkboxCornerRadius - 0.5);
        p.drawPath(inner);
        return;
    }
    const QColor fill =
        tPrime >= 0.25 ? activeColour() : checkboxBlend(inactiveColour(), activeColour(), tPrime * 4);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);

    // Stretches the second half of the run to 0..1 for the check mark.
    const double progress = (tPrime - 0.5) * 2.0;
    const QColor check = checkColour();
    if (check.alpha() == 0 || progress <= 0)
        return;
    QPen stroke(check, 2);
    stroke.setCapStyle(Qt::RoundCap);
    stroke.setJoinStyle(Qt::RoundJoin);
    p.setPen(stroke);
    p.setBrush(Qt::NoBrush);
    // The mark's three corners, measured from the top left of the 18 px box.
    const QPointF a = origin + QPointF(6.1, 9.9);
    const QPointF b = origin + QPointF(8.5, 11.7);
    const QPointF c = origin + QPointF(12.2, 7.3);
    QPainterPath mark(a);
    // The short stroke grows first, then the long one. At progress 0.75 the first is complete and
    // the second is half drawn, ending at (10.35, 9.5) from the origin.
    if (progress < 0.5) {
        mark.lineTo(checkboxAlong(a, b, progress * 2));
    } else {
        mark.lineTo(b);
        mark.lineTo(checkboxAlong(b, c, (progress - 0.5) * 2));
    }
    p.drawPath(mark);
}

void ZanthCheckbox::mousePressEvent(QMouseEvent* event) {
    if (!m_settings.onChanged || event->button() != Qt::LeftButton) {
        // Ignored events go on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
    update();
}

void ZanthCheckbox::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only after a press that this box accepted.
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // The state is settled before the callback, because nothing may touch the box after it.
    m_pressed = false;
    update();
    // Letting go outside the box cancels the click.
    if (rect().contains(event->position().toPoint())) {
        // The owner may rebuild (and delete) this box from the callback.
        const auto onChanged = m_settings.onChanged;
        onChanged(!shownValue());
    }
}

void ZanthCheckbox::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat is left out, or holding Space would report again and again.
    if (m_settings.onChanged && !m_settings.isDisabled && event->key() == Qt::Key_Space &&
        !event->isAutoRepeat()) {
        event->accept();
        // Copied for the same reason as on a mouse release: the callback may delete this box.
        const auto onChanged = m_settings.onChanged;
        onChanged(!shownValue());
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZanthCheckbox::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ZanthCheckbox::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace zanth
