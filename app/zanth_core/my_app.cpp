#include "root_view.h"

#include "routing.h"
#include "zanth_common/router/router_view.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/screen_hooks.h"

namespace zanth {

RootView::RootView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rootView"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void RootView::showRouter(ServiceRegistry& registry) {
    if (m_content)
        return;
    KitContext& kit = registry.get<KitContext>();
    if (!registry.isRegistered<ZanthModals>()) {
        m_overlay = new ZanthOverlayHost(kit, this);
        auto modals = std::make_shared<ZanthModals>(kit, *m_overlay, registry.find<helpers::LinkHelpers>());
        if (auto* links = registry.find<helpers::LinkHelpers>())
            modals->install(helpers::screenHooks(), links->hooks());
        registry.registerSingleton<ZanthModals>(modals);
    }
    m_content = createRouterView(registry, this);
    m_content->setGeometry(rect());
    m_content->show();
    if (m_overlay)
        m_overlay->raise();
}

void RootView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}

} // namespace zanth
