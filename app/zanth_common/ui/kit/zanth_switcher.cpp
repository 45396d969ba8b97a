#include "zanth_switcher.h"

#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/focus_ring.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

// The part a click lands on; it draws the whole switch.
class ZanthSwitcherKnob : public QWidget {
public:
    explicit ZanthSwitcherKnob(ZanthSwitcher& owner) : m_owner(owner) {
        setFixedSize(ZanthSwitcher::boxWidth, ZanthSwitcher::boxHeight);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        FocusRing::attach(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.save();
        m_owner.paintSwitch(p);
        p.restore();
        // Around the track, clear of it, within the box.
        const QRectF around = m_owner.trackRect().adjusted(-3, -3, 3, 3).intersected(QRectF(rect()));
        QPainterPath ring;
        ring.addRoundedRect(around, around.height() / 2, around.height() / 2);
        FocusRing::paint(p, this, ring);
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->setAccepted(m_owner.m_settings.onChanged && event->button() == Qt::LeftButton);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        report();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
            report();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    void report() {
        // The callback may rebuild the screen and delete this switch: copy it first.
        const ZanthSwitcher::OnChanged onChanged = m_owner.m_settings.onChanged;
        const bool next = !m_owner.m_value;
        if (onChanged)
            onChanged(next);
    }

    ZanthSwitcher& m_owner;
};

ZanthSwitcher::ZanthSwitcher(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)), m_value(m_settings.value),
      m_position(m_value ? 1 : 0) {
    if (m_settings.semanticLabel && !m_settings.semanticLabel->isEmpty()) {
        setObjectName(*m_settings.semanticLabel);
        setAccessibleName(*m_settings.semanticLabel);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_knob = new ZanthSwitcherKnob(*this);
    m_knob->setObjectName(m_settings.key);
    m_knob->setEnabled(static_cast<bool>(m_settings.onChanged));
    accessible::setRole(m_knob, QAccessible::CheckBox);
    accessible::setChecked(m_knob, m_value);
    if (m_settings.semanticLabel && !accessible::isTestLabel(*m_settings.semanticLabel))
        accessible::setLabel(m_knob, *m_settings.semanticLabel);
    layout->addWidget(m_knob);
    m_slide.setDuration(200);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toDouble();
        m_knob->update();
    });
    connect(&m_kit, &KitContext::themeChanged, m_knob, qOverload<>(&QWidget::update));
}

void ZanthSwitcher::setValue(bool value) {
    if (value == m_value)
        return;
    m_value = value;
    accessible::setChecked(m_knob, value);
    m_slide.stop();
    const double target = value ? 1 : 0;
    if (m_kit.optimizedGraphics() || !isVisible()) {
        m_position = target;
        m_knob->update();
        return;
    }
    m_slide.setStartValue(m_position);
    m_slide.setEndValue(target);
    m_slide.start();
}

QRectF ZanthSwitcher::trackRect() const {
    // Scaled about the box's right-centre point.
    const double w = 51 * scale, h = 31 * scale;
    const double right = boxWidth - (boxWidth - 55) * scale;
    return QRectF(right - w, boxHeight / 2.0 - h / 2, w, h);
}

void ZanthSwitcher::paintSwitch(QPainter& p) const {
    const ThemeColors& c = m_kit.theme().colors();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(boxWidth, boxHeight / 2.0);
    p.scale(scale, scale);
    p.translate(-boxWidth, -boxHeight / 2.0);
    const QRectF track(4, 4, 51, 31);
    QColor fill = qcolor(c.switchTrackOff);
    const QColor on = qcolor(c.brandGreen);
    // The track's colour follows the thumb.
    fill = QColor::fromRgbF(fill.redF() + (on.redF() - fill.redF()) * m_position,
                            fill.greenF() + (on.greenF() - fill.greenF()) * m_position,
                            fill.blueF() + (on.blueF() - fill.blueF()) * m_position,
                            fill.alphaF() + (on.alphaF() - fill.alphaF()) * m_position);
    if (!m_knob->isEnabled())
        p.setOpacity(0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, 15.5, 15.5);
    const double radius = 13.5;
    const double x = track.left() + 2 + radius + (track.width() - 4 - 2 * radius) * m_position;
    const QPointF centre(x, track.center().y());
    p.setBrush(QColor(0, 0, 0, 26));
    p.drawEllipse(centre + QPointF(0, 1.5), radius + 0.5, radius + 0.5);
    p.setBrush(qcolor(c.white));
    p.drawEllipse(centre, radius, radius);
}

} // namespace zanth
