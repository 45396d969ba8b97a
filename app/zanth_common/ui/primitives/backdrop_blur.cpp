#include "backdrop_blur.h"

#include "gaussian_blur.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace zanth {

QImage grabBelow(const QWidget* widget, const QRect& rect, double scale) {
    const qreal ratio = widget->devicePixelRatioF();
    // Drawn smaller through the painter's scale: a widget renders into a device's own pixel
    // ratio only when it is whole.
    const bool smaller = scale < 1.0;
    const QSize pixels =
        (QSizeF(rect.size()) * ratio * (smaller ? scale : 1.0)).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(smaller ? 1.0 : ratio);
    image.fill(Qt::transparent);
    if (rect.isEmpty())
        return image;
    QPainter painter;
    if (smaller) {
        painter.begin(&image);
        painter.scale(ratio * scale, ratio * scale);
    }
    auto renderPart = [&](const QWidget* source, const QRect& area, QWidget::RenderFlags flags) {
        const QRect part = area.intersected(source->rect());
        if (part.isEmpty())
            return;
        auto* target = const_cast<QWidget*>(source);
        if (smaller)
            target->render(&painter, part.topLeft() - area.topLeft(), QRegion(part), flags);
        else
            target->render(&image, part.topLeft() - area.topLeft(), QRegion(part), flags);
    };
    std::vector<const QWidget*> chain;
    for (const QWidget* at = widget; at; at = at->isWindow() ? nullptr : at->parentWidget())
        chain.insert(chain.begin(), at);
    for (std::size_t level = 0; level + 1 < chain.size(); ++level) {
        const QWidget* ancestor = chain[level];
        const QWidget* next = chain[level + 1];
        const QRect area(widget->mapTo(ancestor, rect.topLeft()), rect.size());
        // Only the window paints its palette under everything; a widget below it paints its
        // background only when it fills it itself, as on screen.
        renderPart(ancestor, area,
                   ancestor->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        for (const QObject* object : ancestor->children()) {
            if (object == next)
                break;
            const auto* sibling = qobject_cast<const QWidget*>(object);
            if (!sibling || sibling->isWindow() || sibling->isHidden())
                continue;
            renderPart(sibling, area.translated(-sibling->pos()), QWidget::DrawChildren);
        }
    }
    return image;
}

BackdropBlur::BackdropBlur(double sigma, QWidget* parent) : QWidget(parent), m_sigma(sigma) {
    setAttribute(Qt::WA_NoSystemBackground);
}

void BackdropBlur::setSigma(double sigma) {
    m_sigma = sigma;
    refresh();
}

void BackdropBlur::setCapture(Capture capture) {
    m_capture = capture;
    refresh();
}

void BackdropBlur::setTint(const QColor& tint) {
    m_tint = tint;
    update();
}

void BackdropBlur::setCornerRadius(qreal radius) {
    m_radius = radius;
    update();
}

void BackdropBlur::setEffectsOff(std::function<bool()> effectsOff) {
    m_effectsOff = std::move(effectsOff);
    refresh();
}

void BackdropBlur::refresh() {
    m_stale = true;
    update();
}

void BackdropBlur::paintEvent(QPaintEvent*) {
    if (m_capture == Capture::live || m_stale) {
        m_stale = false;
        const bool off = (m_effectsOff && m_effectsOff()) || !(m_sigma > 0);
        // The margin brings in what the kernel reaches from outside, as a blur of the whole window
        // would; without it the edges would clamp onto themselves.
        const int margin = off ? 0 : static_cast<int>(3 * m_sigma);
        if (off) {
            m_backdrop = QImage();
        } else {
            const QRect area = rect().adjusted(-margin, -margin, margin, margin);
            const QRect inWindow(mapTo(window(), area.topLeft()), area.size());
            const QRect clipped = inWindow.intersected(window()->rect());
            const QRect local(mapFrom(window(), clipped.topLeft()), clipped.size());
            // A wide blur keeps no detail finer than a fifth of its sigma: the page is drawn
            // that much smaller, blurred there and drawn back up, which is most of the time saved.
            const double scale = m_sigma > 5 ? std::max(0.5, 2.5 / m_sigma) : 1.0;
            const qreal ratio = devicePixelRatioF();
            QImage blurred = gaussianBlur(grabBelow(this, local, scale), m_sigma * scale);
            if (scale < 1.0) {
                blurred = blurred.scaled((QSizeF(local.size()) * ratio).toSize(), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
            }
            const QPoint offset = (rect().topLeft() - local.topLeft()) * ratio;
            m_backdrop = blurred.copy(QRect(offset, size() * ratio));
            m_backdrop.setDevicePixelRatio(ratio);
        }
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.setClipPath(clip);
    }
    if (!m_backdrop.isNull())
        painter.drawImage(QPoint(0, 0), m_backdrop);
    if (m_tint.alpha() > 0)
        painter.fillRect(rect(), m_tint);
}

void BackdropBlur::resizeEvent(QResizeEvent*) {
    m_stale = true;
}

void BackdropBlur::showEvent(QShowEvent*) {
    m_stale = true;
}

} // namespace zanth
