/*
 * Paints a flat background behind one optional child and limits its own height to the range
 * between two extents. The settings are stored once, and the size hints and painting read them
 * again, so a background left to the theme is looked up at each repaint.
 */
#include "zanth_header_delegate.h"

#include "zanth_common/ui/primitives/box_shadow_effect.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace zanth {

ZanthHeaderDelegate::ZanthHeaderDelegate(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(settings) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Extents round up, so 56.5 gives 57 pixels; the size hints round the same way and agree with
    // these limits.
    setMinimumHeight(static_cast<int>(std::ceil(m_settings.minExtent)));
    setMaximumHeight(static_cast<int>(std::ceil(m_settings.maxExtent)));
    if (m_settings.shadow) {
        BoxShadow shadow;
        shadow.colour = QColor::fromRgba(kAppBarStyle.headerDelegateShadow);
        shadow.offset = QPointF(0, 4);
        shadow.blurRadius = 25;
        setGraphicsEffect(new BoxShadowEffect({shadow}));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the child makes this header its parent and owner. Without one the layout stays empty
    // and the hinted width is 0.
    if (m_settings.child)
        layout->addWidget(m_settings.child, 0, m_settings.alignment);
}

QColor ZanthHeaderDelegate::background() const {
    return m_settings.background.value_or(qcolor(m_kit.theme().colors().background));
}

QSize ZanthHeaderDelegate::sizeHint() const {
    const int width = m_settings.child ? m_settings.child->sizeHint().width() : 0;
    return QSize(width, static_cast<int>(std::ceil(m_settings.maxExtent)));
}

QSize ZanthHeaderDelegate::minimumSizeHint() const {
    return QSize(0, static_cast<int>(std::ceil(m_settings.minExtent)));
}

void ZanthHeaderDelegate::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background());
}

} // namespace zanth
