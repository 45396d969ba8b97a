#pragma once

#include <QCoroTask>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace zanth {

class KitContext;
class OverlayRoute;
class ZanthModals;

// A page without a route of its own, over the current one on the page background; it gives what
// the page closed with. Takes the page; without the modals host it is deleted at once.
QCoro::Task<QVariant> showRoutelessPage(ZanthModals* modals, KitContext& kit, QWidget* page, bool dismissOnEscape = true);
// The same page for a caller that closes it itself: Escape runs onEscape (when given) instead of
// closing it. Gives the page's layer; null without the modals host (the page is deleted at once).
std::shared_ptr<OverlayRoute> openRoutelessPage(ZanthModals* modals, KitContext& kit, QWidget* page,
                                                std::function<void()> onEscape = {});

} // namespace zanth
