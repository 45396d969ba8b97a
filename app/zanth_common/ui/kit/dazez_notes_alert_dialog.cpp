#include "dazez_notes_alert_dialog.h"

#include "zanth_modals.h"
#include "zanth_overlay_host.h"

#include <QPointer>

namespace zanth {

ZanthAlertDialog* DazezNotesAlertDialog::build(KitContext& kit, const QString& appName,
                                               std::function<void()> openPasswordEntry) {
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Введите пароль для Dazez Notes");
    s.description =
        QStringLiteral("Для корректной работы календаря в приложении «") + appName +
        QStringLiteral("» необходимо ввести пароль от вашего аккаунта в корпоративном Dazez Notes.");
    s.level = AlertLevel::info;
    s.format = AlertFormat::singleButton;
    ZanthAlertDialogCustomImage logo;
    logo.assetPath = QString::fromLatin1(kLogo);
    logo.size = QSizeF(72, 72);
    logo.rounded = false;
    s.customImage = logo;
    s.showCloseButton = true;
    s.confirmText = QStringLiteral("Ввести пароль");
    s.cancelText = QStringLiteral("Отмена");
    KitContext* context = &kit;
    auto dialog = std::make_shared<QPointer<ZanthAlertDialog>>();
    s.onConfirm = [context, dialog, openPasswordEntry] {
        if (*dialog)
            modalPop(*context, *dialog);
        if (openPasswordEntry)
            openPasswordEntry();
    };
    s.onClose = [context, dialog] {
        if (*dialog)
            modalPop(*context, *dialog);
    };
    auto* built = new ZanthAlertDialog(kit, s);
    *dialog = built;
    return built;
}

QCoro::Task<void> DazezNotesAlertDialog::showEnterPassword(ZanthModals& modals, KitContext& kit,
                                                           QString appName,
                                                           std::function<void()> openPasswordEntry) {
    auto showing = modals.showDialog(build(kit, appName, std::move(openPasswordEntry)));
    co_await std::move(showing);
}

} // namespace zanth
