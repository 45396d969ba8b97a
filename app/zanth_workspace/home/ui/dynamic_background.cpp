#include "dynamic_background.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::workspace {

DynamicBackgroundContainer::DynamicBackgroundContainer(KitContext& kit, QBindable<bool> animated, QWidget* child,
                                                       QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("DynamicBackgroundContainer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    m_frames.setInterval(kFrameMs);
    m_frames.setTimerType(Qt::CoarseTimer);
    connect(&m_frames, &QTimer::timeout, this,
            [this] { drawAt(m_clockOffset + (m_clock.isValid() ? m_clock.elapsed() : 0)); });
    bind(this, animated, [this](bool on) {
        m_animated = on;
        startOrStop();
        update();
    });
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

bool DynamicBackgroundContainer::isAnimating() const {
    return m_frames.isActive();
}

void DynamicBackgroundContainer::moveTo(qint64 ms) {
    m_clockOffset = ms;
    if (m_clock.isValid())
        m_clock.start();
    drawAt(ms);
}

void DynamicBackgroundContainer::drawAt(qint64 ms) {
    // Forward over one period, back over the next.
    const qint64 at = ms % (2 * kPeriodMs);
    const double t = at <= kPeriodMs ? double(at) / kPeriodMs : double(2 * kPeriodMs - at) / kPeriodMs;
    if (t == m_t)
        return;
    m_t = t;
    update();
}

void DynamicBackgroundContainer::startOrStop() {
    QWidget* shown = isVisible() ? window() : nullptr;
    if (shown != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = shown;
        if (m_watchedWindow)
            m_watchedWindow->installEventFilter(this);
    }
    const bool run = m_animated && shown && !shown->isMinimized();
    if (run == m_frames.isActive())
        return;
    if (run) {
        // The drift goes on from where it stopped, not from where the clock would have taken it.
        m_clock.start();
        m_frames.start();
    } else {
        if (m_clock.isValid())
            m_clockOffset += m_clock.elapsed();
        m_clock.invalidate();
        m_frames.stop();
    }
}

void DynamicBackgroundContainer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startOrStop();
}

void DynamicBackgroundContainer::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    startOrStop();
}

bool DynamicBackgroundContainer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedWindow) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
        case QEvent::Show:
        case QEvent::Hide:
            // After the change has taken: the state is read once the event is handled.
            QMetaObject::invokeMethod(this, &DynamicBackgroundContainer::startOrStop, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DynamicBackgroundContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ZanthTheme& theme = m_kit.theme();
    // White in the light theme; in the dark one the theme's page colour, as behind every other page.
    const QColor outer = qcolor(theme.isDark() ? theme.colors().scaffoldBackground : theme.colors().white);
    if (!m_animated) {
        painter.fillRect(rect(), qcolor(theme.colors().scaffoldBackground));
        return;
    }
    // The gradient is soft everywhere: drawn at an eighth of the size and scaled up it looks the
    // same, and a tick of the animation costs little more than a still frame.
    const QSize small((width() + kScale - 1) / kScale, (height() + kScale - 1) / kScale);
    if (m_buffer.size() != small)
        m_buffer = QImage(small, QImage::Format_ARGB32_Premultiplied);
    // The outer layer goes into the picture, which is then opaque and copied rather than blended.
    m_buffer.fill(outer);
    // Alignment coordinates run from -1 to 1 across the box; radii are of its shorter side.
    const double w = small.width();
    const double h = small.height();
    const double side = std::min(w, h);
    const auto at = [w, h](double x, double y) { return QPointF((x + 1) / 2 * w, (y + 1) / 2 * h); };
    QRadialGradient gradient(at(m_t + 0.2, m_t + 0.2), 0.2 * side, at(0.4, 0.4 - m_t), 2.5 * side);
    const auto& colours = kHomeCardStyle.backgroundGradient;
    for (std::size_t i = 0; i < colours.size(); ++i)
        gradient.setColorAt(double(i) / double(colours.size() - 1), qcolor(colours[i]));
    {
        QPainter buffer(&m_buffer);
        buffer.fillRect(m_buffer.rect(), gradient);
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRect(0, 0, small.width() * kScale, small.height() * kScale), m_buffer);
}

} // namespace zanth::workspace
