/*
 * Loads a network picture asynchronously and swaps the widget's content as the load proceeds. The
 * constructor puts up the placeholder and queues start(), which turns the settings into a request
 * and awaits the loader in a coroutine. Both outcomes end in finish(), which stores the result,
 * replaces the element through show() and then emits stateChanged. With no built element,
 * paintEvent() draws a loaded image itself.
 */
#include "vorada_vadi_cached_network_image.h"

#include "zanth_common/services/network/network_image_loader.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_image_services.h"

#include <QLoggingCategory>
#include <QPainter>

#include <cmath>

Q_LOGGING_CATEGORY(lcCachedImage, "lumo.kit.images")

namespace zanth {

VoradaVadiCachedNetworkImage::VoradaVadiCachedNetworkImage(KitContext& kit, Settings settings,
                                                           QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    // Rounds up so a fractional size is not cut short: 47.2 becomes 48.
    if (m_settings.width)
        setFixedWidth(static_cast<int>(std::ceil(*m_settings.width)));
    if (m_settings.height)
        setFixedHeight(static_cast<int>(std::ceil(*m_settings.height)));
    if (m_settings.placeholderBuilder)
        show(m_settings.placeholderBuilder());
    // Being queued, even an immediate failure is signalled after the constructor returns, so the
    // creator can connect to stateChanged first.
    QMetaObject::invokeMethod(this, &VoradaVadiCachedNetworkImage::start, Qt::QueuedConnection);
}

VoradaVadiCachedNetworkImage::~VoradaVadiCachedNetworkImage() = default;

QSize VoradaVadiCachedNetworkImage::sizeHint() const {
    const int w = m_settings.width ? static_cast<int>(std::ceil(*m_settings.width)) : 0;
    const int h = m_settings.height ? static_cast<int>(std::ceil(*m_settings.height)) : 0;
    return QSize(w, h);
}

void VoradaVadiCachedNetworkImage::start() {
    ZanthImageServices* services = ZanthImageServices::of(m_kit);
    if (!services) {
        qCWarning(lcCachedImage) << "no image services in the kit context: network pictures fail";
        finish({}, QStringLiteral("no image services"));
        return;
    }
    NetworkImageRequest request;
    request.url = m_settings.imageUrl;
    request.cacheKey = m_settings.cacheKey.value_or(QString());
    request.headers = m_settings.httpHeaders;
    const qreal ratio = devicePixelRatioF();
    const QSizeF logical(m_settings.width.value_or(width()), m_settings.height.value_or(height()));
    // Sizes are logical and the request wants device pixels: 100 x 50 at a ratio of 1.5 asks for
    // 150 x 75. Without a usable size, drawnSize keeps its default.
    if (m_settings.decodeSize && !m_settings.decodeSize->isEmpty())
        request.drawnSize = (QSizeF(*m_settings.decodeSize) * ratio).toSize();
    else if (logical.width() > 0 && logical.height() > 0)
        request.drawnSize = (logical * ratio).toSize();
    request.mode = decodeModeFor(m_settings.fit);
    // The widget can be destroyed while the load is awaited, so the guard must be checked before
    // the coroutine touches any member again.
    const Lifetime::Guard alive = m_lifetime.guard();
    NetworkImageLoader& loader = services->loader();
    spawn(
        this,
        [this, alive, &loader, request = std::move(request)]() mutable -> QCoro::Task<void> {
            auto loading = loader.load(std::move(request));
            const NetworkImageResult result = co_await std::move(loading);
            if (!alive.alive())
                co_return;
            finish(result.image, result.error);
        },
        "VoradaVadiCachedNetworkImage::load");
}

void VoradaVadiCachedNetworkImage::finish(QImage image, QString error) {
    m_image = std::move(image);
    m_error = std::move(error);
    // A null image decides failure; the error text is not consulted.
    m_state = m_image.isNull() ? State::failed : State::loaded;
    if (m_state == State::loaded)
        show(m_settings.imageBuilder ? m_settings.imageBuilder(m_image) : nullptr);
    else
        show(m_settings.errorBuilder ? m_settings.errorBuilder() : nullptr);
    update();
    Q_EMIT stateChanged(m_state);
}

void VoradaVadiCachedNetworkImage::show(QWidget* element) {
    // Deferred deletion lets an element that is still handling an event finish it first.
    if (m_shown)
        m_shown->deleteLater();
    m_shown = element;
    // Leaving m_shown null is what allows paintEvent() to draw the picture.
    if (!element)
        return;
    element->setParent(this);
    element->setGeometry(rect());
    element->show();
}

void VoradaVadiCachedNetworkImage::paintEvent(QPaintEvent*) {
    if (m_state != State::loaded || m_shown || m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    painter.drawImage(
        fittedRect(m_image.deviceIndependentSize(), QRectF(rect()), m_settings.fit, m_settings.alignment),
        m_image);
}

void VoradaVadiCachedNetworkImage::resizeEvent(QResizeEvent*) {
    // No layout manages the element, so its geometry must follow the widget here.
    if (m_shown)
        m_shown->setGeometry(rect());
}

} // namespace zanth
