#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

namespace zanth {
class KitContext;
class ZanthModals;
} // namespace zanth

namespace zanth::motivation {

// The module's dialogs; each completes when it is closed.
namespace MotivationDialogs {

QCoro::Task<void> moduleInfo(KitContext& kit, ZanthModals& modals);
// "Подтвердить" runs onConfirm (not awaited) and closes; the cross, "Отмена" and a tap outside only close.
QCoro::Task<void> orderCompleteAlert(KitContext& kit, ZanthModals& modals, std::function<void()> onConfirm);
QCoro::Task<void> orderSuccessfullyCompleted(KitContext& kit, ZanthModals& modals);
QCoro::Task<void> taskInDevelopment(KitContext& kit, ZanthModals& modals);
// "Произошла ошибка" with the request id to copy.
QCoro::Task<void> failure(ZanthModals& modals, QString error, QString requestId);

} // namespace MotivationDialogs

} // namespace zanth::motivation
