#pragma once

#include "app_lifecycle.h"
#include "app_message_renderer.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/backdrop_blur.h"

#include <QPointer>
#include <QWidget>

namespace zanth {

class KitContext;
class ServiceRegistry;
class ZanthKitHooks;

// The application's root screen: the router's pages; above them the call overlay, the window's
// overlay layer for dialogs and sheets, and the blur while the application is inactive; the
// update page instead of the pages while the server wants a newer version. It follows the
// application's lifecycle, records the user's activity and hands every application event to the
// event renderer.
class MyApp : public QWidget {
    Q_OBJECT
public:
    static constexpr double kBlurSigma = 10;

    explicit MyApp(QWidget* parent = nullptr);
    ~MyApp() override;

    // Shows the router (starting it at "/") once the services are composed.
    void showRouter(ServiceRegistry& registry);
    QWidget* content() const { return m_content; }
    // What the window shows from its first frame until the router is shown: the settings read the
    // secure store first, which a locked or slow keyring may hold for a while.
    QWidget* loadingPage() const { return m_loading; }
    AppLifecycle* lifecycle() const { return m_lifecycle; }
    AppMessageRenderer* renderer() const { return m_renderer; }
    QWidget* blurLayer() const;
    QWidget* callOverlay() const { return m_callOverlay; }
    QWidget* updatePage() const { return m_update; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutLayers();
    void wireLifecycle(ServiceRegistry& registry);
    void wireRenderer(ServiceRegistry& registry);
    void fillKitHooks(ServiceRegistry& registry, ZanthKitHooks& hooks);
    void installModals(ServiceRegistry& registry, KitContext& kit);
    void letPageHoldersTakeFocus();
    void buildLayers(ServiceRegistry& registry, KitContext& kit);

    ServiceRegistry* m_registry = nullptr;
    bool m_firstPaintLogged = false;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_loading;
    QPointer<ZanthOverlayHost> m_overlay;
    QPointer<QWidget> m_callOverlay;
    QPointer<QWidget> m_update;
    QPointer<BackdropBlur> m_blur;
    QPointer<AppLifecycle> m_lifecycle;
    QPointer<AppMessageRenderer> m_renderer;
};

} // namespace zanth
