#pragma once

#include "decoration.h"

#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace zanth {

class OverlayLayer;

namespace overlay_detail {
class Frame;
struct ResultState;
} // namespace overlay_detail

// The control Enter runs in a modal layer whatever has the focus there (a dialog's confirm
// button). Without one, Enter runs the layer's only button.
void markDefaultAction(QWidget* control);

// One layer shown by an OverlayLayer: a dialog, a sheet or a free element (snack bar, menu, tour).
class OverlayRoute {
public:
    enum class Kind {
        dialog, // centred on the barrier
        sheet,  // at the bottom, slides up, dragged down to dismiss
        free,   // placed by its alignment, or filling the layer when it has none
    };
    struct Options {
        Kind kind = Kind::dialog;
        // Modal layers block input below and show the barrier; others take only their own area.
        bool modal = true;
        QColor barrier = Qt::transparent;
        // The page under a modal layer is blurred with it; 0 for none.
        double blurSigma = 0;
        // Modal layers: drawn over the whole layer, above the blur and under the content.
        std::optional<Decoration> backdrop;
        // Modal layers: over the backdrop, as large as fits the layer keeping its shape, at the
        // top centre, drawn once.
        QImage backdropPicture;
        // The layer fades in over this time when shown and out when closed (0: neither); the
        // reduced motion shows and hides it at once.
        int fadeMs = 0;
        // Layers without a fade: the layer grows from its centre to its size over this time when
        // shown, and leaves at once (0: it shows at its size); the reduced motion shows it at once.
        int growMs = 0;
        bool dismissOnBarrier = true;
        // Runs on Escape when given; otherwise Escape dismisses when dismissOnEscape is set.
        std::function<void()> onEscape;
        bool dismissOnEscape = false;
        // Free layers only; 0: filling the layer.
        Qt::Alignment placement = {};
        int margin = 0;
        // Sheets: the widest the sheet gets (0: the layer's width), and the highest, as a part of the
        // layer's height.
        int maxWidth = 0;
        double maxHeightFactor = 0.9;
        bool dragToDismiss = true;
        // Modal layers: stays when the page it was opened over goes or is covered (the window's
        // own notices); otherwise the layer goes with its page.
        bool outlivesPage = false;
    };

    ~OverlayRoute();
    OverlayRoute(const OverlayRoute&) = delete;
    OverlayRoute& operator=(const OverlayRoute&) = delete;

    QWidget* content() const { return m_content; }
    const Options& options() const { return m_options; }
    bool isOpen() const;
    // Ends the layer with the result (a sheet slides out first, a fading layer fades out) and
    // deletes its content. Closing a closed layer does nothing.
    void close(QVariant result = {});
    // As close, without the way out: the layer goes at once.
    void closeNow(QVariant result = {});
    // The layer's opacity now: below 1 only while it fades.
    double opacity() const;
    // The layer's scale now: below 1 only while it grows.
    double scale() const;
    // The result once the layer is closed; an invalid QVariant when it was dismissed. Resumes in a
    // later turn of the event loop, also when it was closed already.
    QCoro::Task<QVariant> result() const;
    // Runs once at the close, within it.
    void setOnClosed(std::function<void(const QVariant&)> onClosed);
    // A suspended layer stays open but hidden, taking no input and no focus: a page that a
    // pop-up page opened covers it until that page goes.
    void setSuspended(bool suspended);
    bool isSuspended() const { return m_suspended; }

private:
    friend class OverlayLayer;
    friend class overlay_detail::Frame;
    OverlayRoute(OverlayLayer* layer, QWidget* content, Options options);

    QPointer<OverlayLayer> m_layer;
    QPointer<QWidget> m_content;
    QPointer<overlay_detail::Frame> m_frame;
    Options m_options;
    std::shared_ptr<overlay_detail::ResultState> m_state;
    std::function<void(const QVariant&)> m_onClosed;
    QVariant m_pendingResult;
    bool m_suspended = false;
};

// The one layer over the main window where every dialog, sheet, snack bar, context menu and tour
// shows: it follows the window's size and stays above its other children.
class OverlayLayer : public QWidget {
    Q_OBJECT
public:
    using NavigatorPop = std::function<void(QWidget* from, const QVariant& result)>;

    explicit OverlayLayer(QWidget* window);
    ~OverlayLayer() override;

    // Takes the content (reparenting it) and shows it above the other layers.
    std::shared_ptr<OverlayRoute> show(QWidget* content, OverlayRoute::Options options);
    // Closes the topmost layer holding `from` with the result; without one, hands over to the
    // navigator hook. True when a layer closed.
    bool pop(QWidget* from, const QVariant& result = {});
    void setNavigatorPop(NavigatorPop pop) { m_navigatorPop = std::move(pop); }
    // Consulted when an animation would start: true puts it at its end at once.
    void setReducedMotion(std::function<bool()> reduced) { m_reducedMotion = std::move(reduced); }
    bool reducedMotion() const { return m_reducedMotion && m_reducedMotion(); }

    // Runs before a modal layer opens: whatever moves beneath stands still first, so that the
    // layer's blurred backdrop shows the page it belongs to rather than one on its way.
    void setBeforeModal(std::function<void()> hook) { m_beforeModal = std::move(hook); }
    // Runs when a layer has opened, with it: the router ties it to the page it was opened over.
    void setOnShown(std::function<void(const std::shared_ptr<OverlayRoute>&)> hook) { m_onShown = std::move(hook); }

    // Something closed or opened because of the last click: a press that would make a double
    // click with it (the platform's interval and distance) reaches nothing, so the second click
    // of a double click lands neither on what the first uncovered nor on what it brought up.
    // Nothing happens when the last click is older than the interval.
    void shieldAfterClick();
    bool isShielding() const { return m_shield.armed; }

    // A shut layer shows nothing: what is open closes at once, and whatever opens later closes as
    // it comes (dismissed, so whoever awaits it goes on). For the window's last word, the notice of
    // an outdated version, which a dialog over it would leave without a way out.
    void setShut(bool shut);
    bool isShut() const { return m_shut; }

    // Open layers, lowest first.
    std::vector<std::shared_ptr<OverlayRoute>> routes() const;
    int count() const { return static_cast<int>(m_routes.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class OverlayRoute;
    friend class overlay_detail::Frame;
    void finish(OverlayRoute* route);
    bool isTopmost(const QWidget* frame) const;
    const overlay_detail::Frame* frameHolding(const QWidget* widget) const;
    void updateMask();

    std::vector<std::shared_ptr<OverlayRoute>> m_routes;
    NavigatorPop m_navigatorPop;
    std::function<bool()> m_reducedMotion;
    std::function<void()> m_beforeModal;
    QPointer<QWidget> m_focusBelow;
    bool m_shut = false;
    std::function<void(const std::shared_ptr<OverlayRoute>&)> m_onShown;

    // The last press or release of a mouse button in the window, and the double click it would
    // start while it shields.
    struct Shield {
        bool armed = false;
        ulong from = 0;
        QPointF at;
        Qt::MouseButtons swallowed;
    };
    bool filterMouse(QObject* watched, QEvent* event);
    struct LastClick {
        bool seen = false;
        ulong timestamp = 0;
        QPointF at;
        qint64 seenAtMs = 0;
    };
    LastClick m_lastClick;
    Shield m_shield;
};

} // namespace zanth
