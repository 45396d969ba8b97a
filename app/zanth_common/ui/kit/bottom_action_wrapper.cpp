/*
 * Pads and paints a bar for action buttons and, when positioned, pins it to its parent's bottom
 * edge. It does so without the parent's layout: an event filter reports the parent's resizes, the
 * bar's own events report a new parent or changed content, and each leads to place().
 */
#include "bottom_action_wrapper.h"

#include "zanth_common/ui/primitives/box_shadow_effect.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

int BottomActionWrapper::calculateBottomPadding(int bottomSafeInset) {
    return bottomSafeInset > 0 ? bottomSafeInset + 16 : 16;
}

BottomActionWrapper::BottomActionWrapper(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Lets a child whose height depends on its width, such as wrapped text, set the bar's height
    // in place().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, m_settings.topPadding, 24,
                               calculateBottomPadding(m_settings.bottomSafeInset));
    column->setSpacing(0);
    if (m_settings.child)
        column->addWidget(m_settings.child);
    // An empty list given by the caller means no shadow, while no list at all means the app bar's.
    const QList<BoxShadow> shadows =
        m_settings.shadows.value_or(QList<BoxShadow>{kit.theme().appBarShadow()});
    if (!shadows.isEmpty())
        setGraphicsEffect(
            new BoxShadowEffect(shadows, m_settings.roundedTop ? CornerRadii::top(16) : CornerRadii{}));
    followParent();
}

void BottomActionWrapper::followParent() {
    // The filter must leave the old parent, or its resizes would still be delivered here. The
    // guarded pointer is null if that parent was destroyed.
    if (m_followed)
        m_followed->removeEventFilter(this);
    m_followed = m_settings.positioned ? parentWidget() : nullptr;
    if (m_followed) {
        m_followed->installEventFilter(this);
        place();
    }
}

void BottomActionWrapper::place() {
    if (!m_followed)
        return;
    const int w = m_followed->width();
    const int h = hasHeightForWidth() ? heightForWidth(w) : sizeHint().height();
    // In a parent 800 high, a bar of 84 sits at y = 716. Raising it keeps it above siblings added
    // later.
    setGeometry(0, m_followed->height() - h, w, h);
    raise();
}

bool BottomActionWrapper::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        followParent();
    else if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

bool BottomActionWrapper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_followed && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void BottomActionWrapper::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Decoration box;
    box.fill = qcolor(m_kit.theme().colors().background);
    if (m_settings.roundedTop)
        box.radii = CornerRadii::top(16);
    decoration::paint(p, QRectF(rect()), box);
}

} // namespace zanth
