#pragma once

#include <QCoroTask>
#include <QPainterPath>
#include <QString>

#include <functional>

#include "zanth_motivation/models/wallet_models.h"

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
// An operation of the wallet under a green header with its round picture in the header's notch:
// its date, what it was for, its type and, without a badge, its amount.
QCoro::Task<void> showTransactionInfo(KitContext& kit, ZanthModals& modals, MotivationWalletTransaction transaction,
                                      QString storageBase);
// The transaction dialog's content, for showing it elsewhere.
QWidget* transactionInfo(KitContext& kit, const MotivationWalletTransaction& transaction, const QString& storageBase,
                         std::function<void()> onClose);
// "Произошла ошибка" with the request id to copy.
QCoro::Task<void> failure(ZanthModals& modals, QString error, QString requestId);

} // namespace MotivationDialogs

// The outline of the transaction dialog's header in a box of that size: its lower corners rounded
// (16) and a round notch in the middle of the lower edge for the 70 px picture.
QPainterPath dialogHeaderShape(QSizeF size);

} // namespace zanth::motivation
