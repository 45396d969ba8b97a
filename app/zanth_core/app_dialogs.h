#pragma once

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"

#include <QCoroTask>
#include <QVariant>

#include <functional>

namespace zanth {

class KitContext;
class ZanthModals;

// The dialog of a failed file upload: its message over its file name, one "Хорошо".
ZanthAlertDialog* buildStorageFileDialog(KitContext& kit, const StorageFileException& failure);
QCoro::Task<QVariant> showStorageFileDialog(ZanthModals& modals, KitContext& kit,
                                            StorageFileException failure);

// "Подтвердите выход": "Выйти" (outlined, "@idAuthCancelBtn") closes the dialog and runs logout;
// "Не выходить" ("@idAuthConfirmBtn"), the close action and a tap outside only close it.
ZanthAlertDialog* buildLogoutDialog(KitContext& kit, std::function<void()> logout);
QCoro::Task<QVariant> showLogoutDialog(ZanthModals& modals, KitContext& kit, std::function<void()> logout);

} // namespace zanth
