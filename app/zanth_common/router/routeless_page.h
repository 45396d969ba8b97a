#pragma once

#include <QCoroTask>
#include <QVariant>

class QWidget;

namespace zanth {

class ServiceRegistry;

// A page without a route of its own, over the current one on the page background; it gives what
// the page closed with. Takes the page; without the modals host it is deleted at once.
QCoro::Task<QVariant> showRoutelessPage(ServiceRegistry* registry, QWidget* page, bool dismissOnEscape = true);

} // namespace zanth
