#include "overlay_layer.h"

#include "backdrop_blur.h"
#include "focus_order.h"
#include "ink_surface.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QVariantAnimation>

#include <algorithm>
#include <coroutine>
#include <optional>

namespace zanth {

namespace {
constexpr const char* kDefaultActionProperty = "zanthDefaultAction";

// A clock that only goes forward, for how long ago the last click was.
qint64 monotonicMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}
} // namespace

void markDefaultAction(QWidget* control) {
    if (control)
        control->setProperty(kDefaultActionProperty, true);
}

namespace overlay_detail {

struct ResultState {
    std::optional<QVariant> value;
    std::vector<std::coroutine_handle<>> waiters;

    void complete(const QVariant& result) {
        if (value)
            return;
        value = result;
        auto waiting = std::move(waiters);
        waiters.clear();
        for (auto handle : waiting)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
};

namespace {

// Copies share the state (g++ 12 may suspend on a copy of an awaiter).
struct ResultAwaiter {
    std::shared_ptr<ResultState> state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        if (state->value)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        else
            state->waiters.push_back(handle);
    }
    void await_resume() const noexcept {}
};

constexpr int kSlideMs = 250;
constexpr int kDialogMargin = 24;
// A sheet dragged down by more than this part of its height goes on being dismissed.
constexpr double kDismissPart = 0.3;

// The decoration a modal layer draws over all of it, under its content.
class BackdropDecoration final : public QWidget {
public:
    BackdropDecoration(std::optional<Decoration> decoration, QImage picture, QWidget* parent)
        : QWidget(parent), m_decoration(std::move(decoration)), m_picture(std::move(picture)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_decoration)
            decoration::paint(painter, QRectF(rect()), *m_decoration);
        if (m_picture.isNull())
            return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF drawn = m_picture.deviceIndependentSize().scaled(QSizeF(size()), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((width() - drawn.width()) / 2, 0), drawn), m_picture);
    }

private:
    std::optional<Decoration> m_decoration;
    QImage m_picture;
};

} // namespace

// Draws the layer scaled about its centre while it grows in.
class GrowEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;
    double scale() const { return m_scale; }
    void setScale(double scale) {
        m_scale = scale;
        update();
    }

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
        const QPointF centre = QRectF(offset, pixmap.deviceIndependentSize()).center();
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(centre);
        painter->scale(m_scale, m_scale);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    double m_scale = 1;
};

// Holds one route's content: the barrier (and blur) of a modal layer, the placement, the slide
// and the drag of a sheet, and Escape.
class Frame final : public QWidget {
public:
    // The frame keeps its route alive: a closed frame lingers until its deferred deletion.
    Frame(OverlayLayer* layer, std::shared_ptr<OverlayRoute> route)
        : QWidget(layer), m_layer(layer), m_route(std::move(route)) {
        // A click on a notice (its tap action) leaves the focus where it was, too.
        setFocusPolicy(m_route->options().modal ? Qt::StrongFocus : Qt::NoFocus);
        const auto& options = m_route->options();
        if (options.modal && options.blurSigma > 0) {
            m_blur = new BackdropBlur(options.blurSigma, this);
            m_blur->setCapture(BackdropBlur::Capture::snapshot);
            m_blur->setEffectsOff([layer] { return layer->reducedMotion(); });
        }
        if (options.modal && (options.backdrop || !options.backdropPicture.isNull()))
            m_backdrop = new BackdropDecoration(options.backdrop, options.backdropPicture, this);
        if (options.modal)
            markTabRing(this);
        if (options.modal) {
            // A focused control that goes away leaves the focus nowhere: it comes back to the
            // layer, later, once the control is gone.
            QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
                if (now)
                    return;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (!QApplication::focusWidget() && !m_closing && isVisible() && isActiveWindow() &&
                            m_layer->isTopmost(this))
                            setFocus(Qt::OtherFocusReason);
                    },
                    Qt::QueuedConnection);
            });
        }
        m_slide = new QVariantAnimation(this);
        m_slide->setDuration(kSlideMs);
        m_slide->setEasingCurve(QEasingCurve::OutCubic);
        QObject::connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_shown = value.toDouble();
            place();
        });
        QObject::connect(m_slide, &QVariantAnimation::finished, this, [this] {
            if (m_closing)
                m_layer->finish(m_route.get());
        });
        if (options.growMs > 0 && options.fadeMs <= 0) {
            m_grow = new QVariantAnimation(this);
            m_grow->setDuration(options.growMs);
            m_grow->setEasingCurve(QEasingCurve::OutCubic);
            m_grow->setStartValue(0.0);
            m_grow->setEndValue(1.0);
            QObject::connect(m_grow, &QVariantAnimation::valueChanged, this,
                             [this](const QVariant& value) { setScale(value.toDouble()); });
        }
        if (options.fadeMs > 0) {
            m_fade = new QVariantAnimation(this);
            m_fade->setDuration(options.fadeMs);
            m_fade->setEasingCurve(QEasingCurve::OutCubic);
            QObject::connect(m_fade, &QVariantAnimation::valueChanged, this,
                             [this](const QVariant& value) { setOpacity(value.toDouble()); });
            QObject::connect(m_fade, &QVariantAnimation::finished, this, [this] {
                if (m_closing)
                    m_layer->finish(m_route.get());
            });
        }
    }

    double opacity() const { return m_opacity ? m_opacity->opacity() : 1.0; }
    double scale() const { return m_growing ? m_growing->scale() : 1.0; }

    void attach(QWidget* content) {
        content->setParent(this);
        content->installEventFilter(this);
        content->show();
    }

    void open() {
        // The control that opened the layer, also when it let the focus go first (a long-press
        // menu does): the focus comes back there, or to its nearest living neighbour.
        QWidget* focused = QApplication::focusWidget();
        if (!focused || focused->window() != window() || focused == this || isAncestorOf(focused))
            focused = m_layer->m_focusBelow;
        const Frame* below = m_layer->frameHolding(focused);
        m_opener = std::make_shared<FocusReturn>(focused, below, below ? below->m_opener : nullptr);
        if (isSheet() && !m_layer->reducedMotion()) {
            m_shown = 0;
            animateTo(1);
        }
        if (m_fade && !m_layer->reducedMotion()) {
            setOpacity(0);
            fadeTo(1);
        }
        if (m_grow && !m_layer->reducedMotion()) {
            setScale(0);
            m_grow->start();
        }
        place();
        show();
        raise();
        // Placed before it showed, the frame counted as hidden when the layer was already up (over
        // a suspended layer): the layer would let the clicks meant for it through to the page.
        m_layer->updateMask();
        // A layer that leaves the page under it usable (a snack bar) is a notice: the keys stay
        // with the control that has them, whatever the notice shows up in the middle of. A sheet's
        // first control takes the focus, so that its keys work at once (a date's wheels turn on the
        // arrows); a dialog keeps it on its frame until Tab or Enter.
        if (m_route->options().modal) {
            if (QWidget* first = isSheet() ? tabStops(m_route->content()).value(0) : nullptr)
                first->setFocus(Qt::OtherFocusReason);
            else
                setFocus(Qt::OtherFocusReason);
        }
    }

    bool isClosing() const { return m_closing; }
    // What stands beneath changed (a layer below went): the blurred picture of it is taken again.
    void refreshBackdrop() {
        if (m_blur)
            m_blur->refresh();
    }

    void beginClose(bool animated) {
        m_closing = true;
        m_dragging = false;
        if (m_route->options().modal)
            m_layer->shieldAfterClick();
        // While it fades or slides away the layer takes no input: a click goes to the page under
        // it, and keys to the control that had the focus before it opened.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QWidget* focused = QApplication::focusWidget();
        if (focused && (focused == this || isAncestorOf(focused)))
            restoreFocus();
        m_layer->updateMask();
        const bool moving = animated && !m_layer->reducedMotion() && isVisible();
        if (moving && isSheet()) {
            animateTo(0);
            return;
        }
        if (moving && m_fade) {
            fadeTo(0);
            return;
        }
        m_slide->stop();
        if (m_fade)
            m_fade->stop();
        if (m_grow) {
            m_grow->stop();
            setScale(1);
        }
        m_layer->finish(m_route.get());
    }

    void restoreFocus() {
        QWidget* focused = QApplication::focusWidget();
        // A layer opened over this one has it, or the user moved it out already.
        if (focused && focused != this && !isAncestorOf(focused))
            return;
        if (m_opener)
            m_opener->restore(m_layer);
    }

    // Where the content goes, in the layer's coordinates.
    QRect target() const {
        QWidget* content = m_route->content();
        const QRect area = m_layer->rect();
        if (!content)
            return area;
        const auto& options = m_route->options();
        const QSize hint = content->sizeHint()
                               .expandedTo(content->minimumSizeHint())
                               .expandedTo(content->minimumSize())
                               .boundedTo(content->maximumSize());
        auto heightFor = [content, hint](int width) {
            return content->hasHeightForWidth() ? content->heightForWidth(width) : hint.height();
        };
        switch (options.kind) {
        case OverlayRoute::Kind::dialog: {
            const QRect room = area.adjusted(kDialogMargin, kDialogMargin, -kDialogMargin, -kDialogMargin);
            const int width = std::clamp(hint.width(), 0, std::max(0, room.width()));
            const int height = std::clamp(heightFor(width), 0, std::max(0, room.height()));
            QRect rect(0, 0, width, height);
            rect.moveCenter(area.center());
            return rect;
        }
        case OverlayRoute::Kind::sheet: {
            const int width = options.maxWidth > 0 ? std::min(options.maxWidth, area.width()) : area.width();
            const int height =
                std::min(heightFor(width), static_cast<int>(area.height() * options.maxHeightFactor));
            const int hidden = static_cast<int>((1.0 - m_shown) * height) + m_dragOffset;
            return QRect((area.width() - width) / 2, area.height() - height + hidden, width, height);
        }
        case OverlayRoute::Kind::free:
            break;
        }
        if (!options.placement)
            return area;
        const QRect room = area.adjusted(options.margin, options.margin, -options.margin, -options.margin);
        const int width =
            options.placement & Qt::AlignJustify ? room.width() : std::min(hint.width(), room.width());
        const int height = std::min(heightFor(width), room.height());
        return QStyle::alignedRect(Qt::LeftToRight, options.placement & ~Qt::AlignJustify,
                                   QSize(width, height), room);
    }

    void place() {
        QWidget* content = m_route->content();
        const QRect wanted = target();
        if (m_route->options().modal) {
            setGeometry(m_layer->rect());
            if (content)
                content->setGeometry(wanted);
            if (m_blur)
                m_blur->setGeometry(rect());
            if (m_backdrop)
                m_backdrop->setGeometry(rect());
        } else {
            setGeometry(wanted);
            if (content)
                content->setGeometry(rect());
        }
        updateOpaque();
        m_layer->updateMask();
    }

    // A content that paints every pixel of the whole frame hides what lies below; saying so keeps
    // its moves and updates from repainting the page beneath.
    void updateOpaque() {
        QWidget* content = m_route->content();
        const bool opaque = m_route->options().modal && !m_opacity && content && !content->isHidden() &&
                            content->testAttribute(Qt::WA_OpaquePaintEvent) &&
                            content->geometry().contains(rect());
        if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque)
            setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_route->content() && event->type() == QEvent::LayoutRequest)
            place();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        const QColor barrier = m_route->options().barrier;
        if (!m_route->options().modal || barrier.alpha() == 0)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), barrier);
    }

    void mousePressEvent(QMouseEvent* event) override {
        const QRect content = contentRectHere();
        if (!content.contains(event->position().toPoint())) {
            if (m_route->options().modal && m_route->options().dismissOnBarrier && !m_closing)
                m_route->close();
            event->accept();
            return;
        }
        if (isSheet() && m_route->options().dragToDismiss && !m_closing) {
            m_dragging = true;
            m_pressY = event->position().y() - m_dragOffset;
            m_slide->stop();
        }
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!m_dragging)
            return;
        m_dragOffset = std::max(0, static_cast<int>(event->position().y() - m_pressY));
        place();
    }

    void mouseReleaseEvent(QMouseEvent*) override {
        if (!m_dragging)
            return;
        m_dragging = false;
        const int full = std::max(1, target().height());
        const bool past = m_dragOffset > kDismissPart * full;
        // The drag becomes part of the slide, so that the sheet moves on from where it was let go.
        m_shown = std::clamp(m_shown - static_cast<double>(m_dragOffset) / full, 0.0, 1.0);
        m_dragOffset = 0;
        if (past) {
            m_route->close();
            return;
        }
        if (m_layer->reducedMotion())
            m_shown = 1;
        else
            animateTo(1);
        place();
    }

    // Tab and Shift+Tab go round the modal layer's controls in the order they are seen (rows top
    // to bottom, left to right in a row) and never leave it; with none, the focus stays here.
    bool focusNextPrevChild(bool next) override {
        if (!m_route->options().modal)
            return QWidget::focusNextPrevChild(next);
        const QList<QWidget*> chain = focusableInside();
        if (chain.isEmpty()) {
            setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        const qsizetype at = chain.indexOf(QApplication::focusWidget());
        qsizetype to = 0;
        if (at < 0)
            to = next ? 0 : chain.size() - 1;
        else
            to = (at + (next ? 1 : chain.size() - 1)) % chain.size();
        chain.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

    QList<QWidget*> focusableInside() const {
        QList<QWidget*> found;
        QWidget* content = m_route->content();
        if (!content)
            return found;
        for (QWidget* w : content->findChildren<QWidget*>()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this) &&
                !w->focusProxy())
                found << w;
        }
        if ((content->focusPolicy() & Qt::TabFocus) && found.isEmpty())
            found << content;
        auto place = [this](const QWidget* w) { return w->mapTo(this, QPoint(0, 0)); };
        std::stable_sort(found.begin(), found.end(), [&](const QWidget* a, const QWidget* b) {
            const QPoint pa = place(a), pb = place(b);
            // One row while their tops are closer than half the lower one's height.
            if (std::abs(pa.y() - pb.y()) * 2 < std::max(a->height(), b->height()))
                return pa.x() < pb.x();
            return pa.y() < pb.y();
        });
        return found;
    }

    // The marked default control, else the only button of the layer.
    InkSurface* defaultAction() const {
        QWidget* content = m_route->content();
        if (!content)
            return nullptr;
        auto surfaceOf = [](QWidget* w) -> InkSurface* {
            if (auto* surface = qobject_cast<InkSurface*>(w))
                return surface;
            return w->findChild<InkSurface*>();
        };
        QList<QWidget*> all = content->findChildren<QWidget*>();
        all.prepend(content);
        for (QWidget* w : all) {
            if (w->property(kDefaultActionProperty).toBool() && w->isVisibleTo(this))
                return surfaceOf(w);
        }
        InkSurface* only = nullptr;
        for (InkSurface* surface : content->findChildren<InkSurface*>()) {
            if (!surface->isInteractive() || !surface->isEnabled() || !surface->isVisibleTo(this) ||
                !(surface->focusPolicy() & Qt::TabFocus))
                continue;
            if (only)
                return nullptr;
            only = surface;
        }
        return only;
    }

    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && !m_closing && m_route->options().modal && !event->isAutoRepeat()) {
            if (InkSurface* action = defaultAction()) {
                event->accept();
                action->trigger();
                return;
            }
        }
        if (event->key() != Qt::Key_Escape || m_closing) {
            QWidget::keyPressEvent(event);
            return;
        }
        const auto& options = m_route->options();
        if (options.onEscape)
            options.onEscape();
        else if (options.dismissOnEscape)
            m_route->close();
        event->accept();
    }

    void resizeEvent(QResizeEvent*) override {
        if (m_blur)
            m_blur->setGeometry(rect());
        if (m_backdrop)
            m_backdrop->setGeometry(rect());
    }

private:
    bool isSheet() const { return m_route->options().kind == OverlayRoute::Kind::sheet; }

    QRect contentRectHere() const {
        if (!m_route->options().modal)
            return rect();
        return target();
    }

    void fadeTo(double end) {
        m_fade->stop();
        m_fade->setStartValue(opacity());
        m_fade->setEndValue(end);
        m_fade->start();
    }

    // A fully opaque layer draws live, without the effect's offscreen pass.
    void setOpacity(double opacity) {
        if (opacity >= 1.0 && !m_closing) {
            setGraphicsEffect(nullptr);
            m_opacity = nullptr;
            updateOpaque();
            m_layer->updateMask();
            return;
        }
        if (!m_opacity) {
            m_opacity = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(m_opacity);
            updateOpaque();
            m_layer->updateMask();
        }
        m_opacity->setOpacity(opacity);
    }

    // A layer at its size draws live, without the effect's offscreen pass.
    void setScale(double scale) {
        if (scale >= 1.0) {
            setGraphicsEffect(nullptr);
            m_growing = nullptr;
            return;
        }
        if (!m_growing) {
            m_growing = new GrowEffect(this);
            setGraphicsEffect(m_growing);
        }
        m_growing->setScale(scale);
    }

    void animateTo(double end) {
        m_slide->stop();
        m_slide->setStartValue(m_shown);
        m_slide->setEndValue(end);
        m_slide->start();
    }

    OverlayLayer* m_layer;
    std::shared_ptr<OverlayRoute> m_route;
    BackdropBlur* m_blur = nullptr;
    QWidget* m_backdrop = nullptr;
    QVariantAnimation* m_slide = nullptr;
    QVariantAnimation* m_fade = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr; // owned by the frame while set
    QVariantAnimation* m_grow = nullptr;
    GrowEffect* m_growing = nullptr; // owned by the frame while set
    std::shared_ptr<const FocusReturn> m_opener;
    double m_shown = 1;
    int m_dragOffset = 0;
    qreal m_pressY = 0;
    bool m_dragging = false;
    bool m_closing = false;
};

} // namespace overlay_detail

namespace {

QCoro::Task<QVariant> awaitResult(std::shared_ptr<overlay_detail::ResultState> state) {
    overlay_detail::ResultAwaiter waiting{state};
    co_await waiting;
    co_return *state->value;
}

} // namespace

OverlayRoute::OverlayRoute(OverlayLayer* layer, QWidget* content, Options options)
    : m_layer(layer), m_content(content), m_options(std::move(options)),
      m_state(std::make_shared<overlay_detail::ResultState>()) {}

OverlayRoute::~OverlayRoute() = default;

bool OverlayRoute::isOpen() const {
    return m_frame && !m_frame->isClosing() && !m_state->value;
}

void OverlayRoute::close(QVariant result) {
    if (!isOpen())
        return;
    m_pendingResult = std::move(result);
    m_frame->beginClose(true);
}

void OverlayRoute::closeNow(QVariant result) {
    if (!m_frame || m_state->value)
        return;
    // Also a layer on its way out goes at once.
    if (isOpen())
        m_pendingResult = std::move(result);
    m_frame->beginClose(false);
}

double OverlayRoute::opacity() const {
    return m_frame ? m_frame->opacity() : 1.0;
}

double OverlayRoute::scale() const {
    return m_frame ? m_frame->scale() : 1.0;
}

QCoro::Task<QVariant> OverlayRoute::result() const {
    return awaitResult(m_state);
}

void OverlayRoute::setSuspended(bool suspended) {
    if (m_suspended == suspended || !m_frame || !m_layer)
        return;
    m_suspended = suspended;
    if (suspended) {
        if (QWidget* focused = QApplication::focusWidget(); focused && m_frame->isAncestorOf(focused))
            focused->clearFocus();
        m_frame->hide();
    } else {
        m_frame->show();
        if (m_options.modal && m_layer->isTopmost(m_frame))
            m_frame->setFocus(Qt::OtherFocusReason);
    }
    m_layer->updateMask();
}

void OverlayRoute::setOnClosed(std::function<void(const QVariant&)> onClosed) {
    m_onClosed = std::move(onClosed);
}

OverlayLayer::OverlayLayer(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_NoSystemBackground);
    // The window's resizes and new children reach eventFilter through the application's filter
    // installed below.
    if (window)
        setGeometry(window->rect());
    // The last control below the layers that had the focus: what opened a layer after it let the
    // focus go.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != this && now->window() == this->window() && !isAncestorOf(now))
            m_focusBelow = now;
    });
    // Every press in the window passes here first, whichever widget it is for.
    qApp->installEventFilter(this);
    hide();
}

const overlay_detail::Frame* OverlayLayer::frameHolding(const QWidget* widget) const {
    for (const auto& route : m_routes) {
        const QWidget* frame = route->m_frame;
        if (widget && frame && (frame == widget || frame->isAncestorOf(widget)))
            return route->m_frame;
    }
    return nullptr;
}

OverlayLayer::~OverlayLayer() {
    if (qApp)
        qApp->removeEventFilter(this);
    // The frames go first, while nothing they use is gone; whoever awaits a result hears of the end.
    const auto open = std::move(m_routes);
    m_routes.clear();
    for (const auto& route : open)
        delete route->m_frame.data();
    for (const auto& route : open)
        route->m_state->complete(QVariant());
}

std::shared_ptr<OverlayRoute> OverlayLayer::show(QWidget* content, OverlayRoute::Options options) {
    if (options.modal && m_beforeModal)
        m_beforeModal();
    std::shared_ptr<OverlayRoute> route(new OverlayRoute(this, content, std::move(options)));
    auto* frame = new overlay_detail::Frame(this, route);
    route->m_frame = frame;
    if (content)
        frame->attach(content);
    m_routes.push_back(route);
    if (m_shut) {
        frame->beginClose(false);
        return route;
    }
    QWidget::show();
    raise();
    frame->open();
    if (route->options().modal)
        shieldAfterClick();
    if (m_onShown)
        m_onShown(route);
    return route;
}

void OverlayLayer::setShut(bool shut) {
    m_shut = shut;
    if (!shut)
        return;
    const auto open = m_routes;
    for (const auto& route : open)
        route->closeNow();
}

void OverlayLayer::shieldAfterClick() {
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (!m_lastClick.seen || monotonicMs() - m_lastClick.seenAtMs > interval)
        return;
    m_shield.armed = true;
    m_shield.from = m_lastClick.timestamp;
    m_shield.at = m_lastClick.at;
}

bool OverlayLayer::filterMouse(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget || widget->window() != window())
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    // The event's own time, on the clock of the platform's double clicks.
    const ulong at = mouse->timestamp();
    if (type == QEvent::MouseButtonRelease) {
        // The release of a press that reached nothing reaches nothing either.
        if (m_shield.swallowed & mouse->button()) {
            m_shield.swallowed &= ~mouse->button();
            return true;
        }
    } else if (m_shield.armed && at != 0) {
        const QStyleHints* hints = QGuiApplication::styleHints();
        const bool soon = at >= m_shield.from && at - m_shield.from <= ulong(hints->mouseDoubleClickInterval());
        const bool near = (mouse->globalPosition() - m_shield.at).manhattanLength() <=
                          std::max(1, hints->mouseDoubleClickDistance());
        if (soon && near) {
            m_shield.swallowed |= mouse->button();
            return true;
        }
        if (!soon)
            m_shield.armed = false;
    }
    // An event made up without a time (sent by a program, not the platform) starts no shield.
    if (at != 0)
        m_lastClick = {true, at, mouse->globalPosition(), monotonicMs()};
    return false;
}

bool OverlayLayer::pop(QWidget* from, const QVariant& result) {
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
        const std::shared_ptr<OverlayRoute> route = *it;
        QWidget* frame = route->m_frame;
        if (route->isOpen() && from && frame && (frame == from || frame->isAncestorOf(from))) {
            route->close(result);
            return true;
        }
    }
    if (m_navigatorPop)
        m_navigatorPop(from, result);
    return false;
}

bool OverlayLayer::isTopmost(const QWidget* frame) const {
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
        if ((*it)->isOpen() && !(*it)->isSuspended())
            return (*it)->m_frame == frame;
    }
    return false;
}

std::vector<std::shared_ptr<OverlayRoute>> OverlayLayer::routes() const {
    return m_routes;
}

bool OverlayLayer::eventFilter(QObject* watched, QEvent* event) {
    if (filterMouse(watched, event))
        return true;
    if (watched == parent()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            for (const auto& route : m_routes) {
                if (route->m_frame)
                    route->m_frame->place();
            }
        } else if (event->type() == QEvent::ChildAdded) {
            // A page added to the window later stacks below the layer all the same.
            QMetaObject::invokeMethod(
                this, [this] { raise(); }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayLayer::finish(OverlayRoute* route) {
    const auto found = std::find_if(m_routes.begin(), m_routes.end(),
                                    [route](const auto& held) { return held.get() == route; });
    if (found == m_routes.end())
        return;
    const std::shared_ptr<OverlayRoute> keep = *found;
    const auto above = m_routes.erase(found);
    // A layer opened over this one while it was on its way out (a dialog a menu's row asked for)
    // took its picture of what stands beneath with this one in it.
    for (auto it = above; it != m_routes.end(); ++it) {
        if (auto* frame = (*it)->m_frame.data())
            frame->refreshBackdrop();
    }
    if (auto* frame = keep->m_frame.data()) {
        // Given back before the frame hides: hiding the focused frame hands the focus on down
        // the window's chain, in a real window to its first stop.
        frame->restoreFocus();
        frame->hide();
        // Later: the close may come from a click inside the content.
        frame->deleteLater();
    }
    if (m_routes.empty())
        hide();
    updateMask();
    const QVariant result = keep->m_pendingResult;
    if (auto onClosed = std::exchange(keep->m_onClosed, {}))
        onClosed(result);
    keep->m_state->complete(result);
}

void OverlayLayer::updateMask() {
    // Opaque when a shown frame covers the whole layer opaquely, so the page beneath is left out of
    // the window's repaints while it is hidden.
    bool opaque = false;
    for (const auto& route : m_routes) {
        const QWidget* frame = route->m_frame;
        if (frame && !frame->isHidden() && frame->testAttribute(Qt::WA_OpaquePaintEvent) &&
            frame->geometry().contains(rect()))
            opaque = true;
    }
    if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque)
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    // Frames on their way out take no input: with only those left, the layer lets everything
    // through to the page.
    QRegion region;
    bool takesInput = false;
    for (const auto& route : m_routes) {
        overlay_detail::Frame* frame = route->m_frame;
        if (!frame || frame->isHidden() || frame->isClosing())
            continue;
        takesInput = true;
        if (route->options().modal) {
            setAttribute(Qt::WA_TransparentForMouseEvents, false);
            clearMask();
            return;
        }
        region += frame->geometry();
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, !takesInput && !m_routes.empty());
    if (region.isEmpty())
        clearMask();
    else
        setMask(region);
}

} // namespace zanth
