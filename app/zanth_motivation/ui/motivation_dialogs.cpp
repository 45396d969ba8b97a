#include "motivation_dialogs.h"

#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QPointer>

#include <memory>

namespace zanth::motivation::MotivationDialogs {

namespace {

QCoro::Task<void> show(ZanthModals& modals, ZanthAlertDialog::Settings settings) {
    auto showing = modals.showAlertDialog(std::move(settings));
    co_await std::move(showing);
}

ZanthAlertDialogCustomImage picture(const QString& path) {
    ZanthAlertDialogCustomImage image;
    image.assetPath = path;
    return image;
}

} // namespace

QCoro::Task<void> moduleInfo(KitContext&, ZanthModals& modals) {
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Что такое плюшки!");
    s.description = QStringLiteral("Плюшки — это баллы, которые можно получить за участие в развитии компании и "
                                   "обменять на призы. Зарабатывать плюшки могут все сотрудники в свободное от "
                                   "работы время.");
    s.confirmText = QStringLiteral("Понятно");
    s.customImage = picture(QStringLiteral("packages/zanth_common/assets/images/motivation/campaign.png"));
    s.barrierDismissible = false;
    return show(modals, std::move(s));
}

QCoro::Task<void> orderCompleteAlert(KitContext& kit, ZanthModals& modals, std::function<void()> onConfirm) {
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Подтвердить заказ");
    s.description = QStringLiteral("Вы уверены что хотите создать заказ?");
    s.format = AlertFormat::doubleButton;
    s.cancelText = QStringLiteral("Отмена");
    s.confirmText = QStringLiteral("Подтвердить");
    s.customImage = picture(QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_confirmation.png"));
    auto dialog = std::make_shared<QPointer<QWidget>>();
    s.onConfirm = [&kit, dialog, onConfirm = std::move(onConfirm)] {
        if (onConfirm)
            onConfirm();
        if (*dialog)
            modalPop(kit, *dialog);
    };
    auto* card = new ZanthAlertDialog(kit, std::move(s));
    *dialog = card;
    auto showing = modals.showDialog(card);
    co_await std::move(showing);
}

QCoro::Task<void> orderSuccessfullyCompleted(KitContext&, ZanthModals& modals) {
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Ваш заказ принят!");
    s.description = QStringLiteral("Проверить статус заказа можно в разделе «Мои заказы»");
    s.confirmText = QStringLiteral("Хорошо");
    s.customImage = picture(QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_confirmation.png"));
    s.barrierDismissible = false;
    return show(modals, std::move(s));
}

QCoro::Task<void> taskInDevelopment(KitContext&, ZanthModals& modals) {
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Задание находится в разработке");
    s.description = QStringLiteral("Попробуйте позднее. Приносим извинения за неудобства.");
    s.confirmText = QStringLiteral("Хорошо");
    s.cancelText = QStringLiteral("Отмена");
    return show(modals, std::move(s));
}

QCoro::Task<void> showTransactionInfo(KitContext&, ZanthModals& modals, MotivationWalletTransaction transaction) {
    ZanthAlertDialog::Settings s;
    const bool badged = transaction.badge.has_value();
    const QString badgeText = badged ? transaction.badge->description() : QString();
    s.title = !badgeText.isEmpty() ? badgeText : transaction.title();
    QStringList lines;
    if (transaction.date)
        lines << ExtDateTime::ruDayMonthNameYearTime(*transaction.date);
    lines << transactionTypeLabel(transaction.historyType);
    if (!badged)
        lines << transaction.amountAsString();
    s.description = lines.join(QLatin1Char('\n'));
    s.confirmText = QStringLiteral("Хорошо");
    s.customImage = picture(QStringLiteral("packages/zanth_common/assets/images/common/user_circle.png"));
    return show(modals, std::move(s));
}

QCoro::Task<void> failure(ZanthModals& modals, QString error, QString requestId) {
    auto showing = modals.showFailureDialog(std::move(error), std::move(requestId));
    co_await std::move(showing);
}

} // namespace zanth::motivation::MotivationDialogs
