#pragma once

#include "zanth_common/ui/kit/zanth_alert_dialog.h"

#include <QCoroTask>
#include <QVariant>

namespace zanth {
class KitContext;
class ZanthModals;
} // namespace zanth

namespace zanth::claims {

// An alert of the forms under a name tests and the route walk find it by. Its buttons and its
// cross close it; the answer is true for the confirm button and false for anything else.
QCoro::Task<bool> showFormAlert(KitContext& kit, ZanthModals& modals, ZanthAlertDialog::Settings settings,
                                QString objectName);

} // namespace zanth::claims
