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
// The report flow. Each takes the keyboard focus away first, so that a field's edit ends before the
// dialog asks. An action given runs (not awaited) and the dialog closes; the cross only closes.
// "Подтвердить" runs onConfirm; "Отмена", the cross and a tap outside only close.
QCoro::Task<void> taskCompleteAlert(KitContext& kit, ZanthModals& modals, std::function<void()> onConfirm);
// The success notices stay until they are answered: a tap outside leaves them.
QCoro::Task<void> taskSuccessfullyCompleted(KitContext& kit, ZanthModals& modals);
QCoro::Task<void> taskCompetitionAccepted(KitContext& kit, ZanthModals& modals);
QCoro::Task<void> filesScanAlert(KitContext& kit, ZanthModals& modals);
// "Файл " + names + " не загружен!": "Отменить" runs onCancel, "Продолжить" keeps the form.
QCoro::Task<void> failedToLoadAlert(KitContext& kit, ZanthModals& modals, QString fileNames,
                                    std::function<void()> onCancel);
// An unfinished report found for a new one: "Отменить" runs onDelete, "Продолжить" keeps it.
QCoro::Task<void> taskDraftAlert(KitContext& kit, ZanthModals& modals, std::function<void()> onDelete);
// A report whose files failed the virus check: answered by its buttons only.
QCoro::Task<void> infectedFileAlert(KitContext& kit, ZanthModals& modals, std::function<void()> onDelete);
// Stored files the storage rejected: "Хорошо" closes.
QCoro::Task<void> virusToLoadAlert(KitContext& kit, ZanthModals& modals, QString fileNames);
// "Произошла ошибка" with the request id to copy.
QCoro::Task<void> failure(ZanthModals& modals, QString error, QString requestId);

} // namespace MotivationDialogs

// The outline of the transaction dialog's header in a box of that size: its lower corners rounded
// (16) and a round notch in the middle of the lower edge for the 70 px picture.
QPainterPath dialogHeaderShape(QSizeF size);

} // namespace zanth::motivation
