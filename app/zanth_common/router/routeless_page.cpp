#include "routeless_page.h"

#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QWidget>

namespace zanth {

QCoro::Task<QVariant> showRoutelessPage(ServiceRegistry* registry, QWidget* page, bool dismissOnEscape) {
    ZanthModals* modals = registry->find<ZanthModals>();
    if (!modals) {
        delete page;
        co_return QVariant();
    }
    KitContext& kit = registry->get<KitContext>();
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, qcolor(kit.theme().colors().background));
    page->setPalette(palette);
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::free;
    options.dismissOnEscape = dismissOnEscape;
    const std::shared_ptr<OverlayRoute> route = modals->host().show(page, options);
    auto waiting = route->result();
    co_return co_await std::move(waiting);
}

} // namespace zanth
