#include "backdrop_blur.h"

#include "gaussian_blur.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace zanth {

namespace {

// The least sigma, in pixels of the reduced picture, that a wide blur is left with: a Gaussian
// that wide keeps nothing that a bilinear enlargement would show as steps.
constexpr double kLeastReducedSigma = 2.5;

} // namespace

QImage grabBelow(const QWidget* widget, const QRect& rect, double scale) {
    const qreal ratio = widget->devicePixelRatioF();
    // Drawn at the device's own size and reduced afterwards: a widget that paints through an
    // effect (an app bar's or a button's shadow) lands elsewhere when rendered through a scaled
    // painter, and the backdrop showed the page in displaced pieces.
    const QSize pixels = (QSizeF(rect.size()) * ratio).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    if (rect.isEmpty())
        return image;
    auto renderPart = [&](const QWidget* source, const QRect& area, QWidget::RenderFlags flags) {
        const QRect part = area.intersected(source->rect());
        if (part.isEmpty())
            return;
        const_cast<QWidget*>(source)->render(&image, part.topLeft() - area.topLeft(), QRegion(part), flags);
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
    if (scale >= 1.0)
        return image;
    const QSize smaller = (QSizeF(pixels) * scale).toSize().expandedTo(QSize(1, 1));
    QImage reduced = image.scaled(smaller, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    reduced.setDevicePixelRatio(1.0);
    return reduced;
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

void BackdropBlur::setTextsOver(std::function<QList<const TextView*>()> texts, const QColor& dark,
                                const QColor& light) {
    m_textsOver = std::move(texts);
    m_dark = dark;
    m_light = light;
    update();
}

void BackdropBlur::refresh() {
    m_stale = true;
    update();
}

void BackdropBlur::capture() {
    m_stale = false;
    m_blurred = QImage();
    m_blurredPart = QRectF();
    const bool off = (m_effectsOff && m_effectsOff()) || !(m_sigma > 0);
    if (off)
        return;
    // The margin brings in what the kernel reaches from outside, as a blur of the whole window
    // would; without it the edges would clamp onto themselves.
    const int margin = static_cast<int>(3 * m_sigma);
    const QRect area = rect().adjusted(-margin, -margin, margin, margin);
    const QRect inWindow(mapTo(window(), area.topLeft()), area.size());
    const QRect clipped = inWindow.intersected(window()->rect());
    const QRect local(mapFrom(window(), clipped.topLeft()), clipped.size());
    // A wide blur keeps no detail finer than its sigma: the page is reduced by a whole factor
    // that leaves a sigma of 2.5 px or more, blurred there, and kept at that size; the paint
    // draws it back up. Drawing, blurring and enlarging a window-sized picture at full size
    // would take longer than a frame.
    const double deviceSigma = m_sigma * devicePixelRatioF();
    const int factor = std::max(1, static_cast<int>(deviceSigma / kLeastReducedSigma));
    // Drawn at half size at most: smaller, fine patterns would come out in beats that no blur
    // evens out. An averaging reduction takes it the rest of the way.
    QImage reduced = grabBelow(this, local, factor >= 2 ? 0.5 : 1.0);
    if (factor > 2) {
        const QSize target =
            (QSizeF(local.size()) * devicePixelRatioF() / factor).toSize().expandedTo(QSize(1, 1));
        reduced = reduced.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    m_blurred = gaussianBlurExact(reduced, deviceSigma / factor);
    // Where the widget lies in the blurred picture.
    const QSizeF perPoint(double(m_blurred.width()) / local.width(),
                          double(m_blurred.height()) / local.height());
    const QPointF at = QPointF(rect().topLeft() - local.topLeft());
    m_blurredPart = QRectF(at.x() * perPoint.width(), at.y() * perPoint.height(), width() * perPoint.width(),
                           height() * perPoint.height());
}

QImage BackdropBlur::lastBackdrop() const {
    if (m_blurred.isNull())
        return {};
    const qreal ratio = devicePixelRatioF();
    QImage full((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    full.setDevicePixelRatio(ratio);
    full.fill(Qt::transparent);
    QPainter painter(&full);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), m_blurred, m_blurredPart);
    return full;
}

void BackdropBlur::paintEvent(QPaintEvent*) {
    if (m_capture == Capture::live || m_stale)
        capture();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.setClipPath(clip);
    }
    if (!m_blurred.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), m_blurred, m_blurredPart);
    }
    if (m_tint.alpha() > 0)
        painter.fillRect(rect(), m_tint);
    if (!m_textsOver || m_blurred.isNull())
        return;
    const QList<TextOverGround> texts = textsOver(*this, m_textsOver());
    if (texts.isEmpty())
        return;
    QImage ground = lastBackdrop();
    if (m_tint.alpha() > 0) {
        QPainter tinted(&ground);
        tinted.fillRect(rect(), m_tint);
    }
    if (const GroundShade shade = shadeToRead(ground, texts, m_dark, m_light); shade.opacity > 0) {
        QColor veil = shade.colour;
        veil.setAlphaF(float(shade.opacity));
        painter.fillRect(rect(), veil);
    }
}

void BackdropBlur::resizeEvent(QResizeEvent*) {
    m_stale = true;
}

void BackdropBlur::showEvent(QShowEvent*) {
    m_stale = true;
}

} // namespace zanth
