/*
 * Shows a bare widget as a free layer on the modals host. Both entry points go through openPage,
 * which paints and shows the page; one then awaits the layer's result, while the other hands the
 * layer back so the caller controls its closing.
 */
#include "routeless_page.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QWidget>

namespace zanth {

namespace {

std::shared_ptr<OverlayRoute> openPage(ZanthModals* modals, KitContext& kit, QWidget* page, OverlayRoute::Options options) {
    if (!modals) {
        delete page;
        return nullptr;
    }
    // A child QWidget is see-through by default; without this fill the current page would show
    // behind the new one.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, qcolor(kit.theme().colors().background));
    page->setPalette(palette);
    options.kind = OverlayRoute::Kind::free;
    return modals->host().show(page, options);
}

} // namespace

QCoro::Task<QVariant> showRoutelessPage(ZanthModals* modals, KitContext& kit, QWidget* page, bool dismissOnEscape) {
    OverlayRoute::Options options;
    options.dismissOnEscape = dismissOnEscape;
    const std::shared_ptr<OverlayRoute> route = openPage(modals, kit, page, options);
    // No layer means the page is already deleted, so the caller gets an invalid QVariant, without
    // waiting.
    if (!route)
        co_return QVariant();
    auto waiting = route->result();
    co_return co_await std::move(waiting);
}

std::shared_ptr<OverlayRoute> openRoutelessPage(ZanthModals* modals, KitContext& kit, QWidget* page,
                                                std::function<void()> onEscape) {
    OverlayRoute::Options options;
    options.dismissOnEscape = false;
    options.onEscape = std::move(onEscape);
    return openPage(modals, kit, page, options);
}

} // namespace zanth
