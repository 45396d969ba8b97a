#pragma once

#include "zanth_common/ui/kit/zanth_alert_dialog.h"

#include <QCoroTask>
#include <QString>

namespace zanth {
class KitContext;
class ZanthModals;
} // namespace zanth

namespace zanth::messenger {

// A question with two buttons: true for the confirm button, false for the other one or the
// barrier. Without the modal routines nothing can be asked and the answer is false.
QCoro::Task<bool> askRoomPageQuestion(ZanthModals* modals, KitContext& kit, ZanthAlertDialog::Settings dialog);
// The failure of a request with its id to copy and "Хорошо"; the task ends when it was closed.
QCoro::Task<void> showRoomPageFailure(ZanthModals* modals, KitContext& kit, QString title, QString error,
                                      QString requestId);

} // namespace zanth::messenger
