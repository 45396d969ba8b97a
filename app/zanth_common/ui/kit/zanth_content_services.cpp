/*
 * Parents the services to the kit context and finds them again among its direct children.
 */
#include "zanth_content_services.h"

namespace zanth {

ZanthContentServices::ZanthContentServices(KitContext& kit) : QObject(&kit) {}

ZanthContentServices* ZanthContentServices::of(const KitContext& kit) {
    return kit.findChild<ZanthContentServices*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace zanth
