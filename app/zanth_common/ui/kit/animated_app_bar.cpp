#include "animated_app_bar.h"

#include "zanth_common/ui/primitives/box_shadow_effect.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace zanth {

AnimatedAppBar::AnimatedAppBar(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(settings), m_shown(settings.currentHeight) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    BoxShadow shadow;
    shadow.colour = QColor::fromRgba(kAppBarStyle.animatedShadow);
    shadow.offset = QPointF(0, 2);
    shadow.blurRadius = 4;
    shadow.spreadRadius = 4;
    setGraphicsEffect(new BoxShadowEffect({shadow}));

    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_settings.alwaysVisible)
        column->addWidget(m_settings.alwaysVisible);
    if (m_settings.revealed)
        column->addWidget(m_settings.revealed);
    column->addStretch(1);

    m_animation.setDuration(durationMs);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toDouble();
        updateGeometry();
        update();
    });
}

void AnimatedAppBar::setCurrentHeight(double height) {
    m_settings.currentHeight = height;
    m_animation.stop();
    if (m_kit.optimizedGraphics() || height == m_shown) {
        m_shown = height;
        updateGeometry();
        update();
        return;
    }
    m_animation.setStartValue(m_shown);
    m_animation.setEndValue(height);
    m_animation.start();
}

QSize AnimatedAppBar::sizeHint() const {
    return QSize(m_content->sizeHint().width(), static_cast<int>(std::lround(std::max(0.0, m_shown))));
}

void AnimatedAppBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), qcolor(m_kit.theme().colors().background));
}

void AnimatedAppBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeContent();
}

void AnimatedAppBar::placeContent() {
    // The content keeps its own height; the bar's edge cuts it.
    const int full =
        m_content->hasHeightForWidth() ? m_content->heightForWidth(width()) : m_content->sizeHint().height();
    m_content->setGeometry(0, 0, width(), std::max(full, height()));
}

} // namespace zanth
