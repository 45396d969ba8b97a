#include "zanth_media_dialogs.h"

#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <memory>

namespace zanth {

namespace {

QStringList existing(const QStringList& chosen) {
    QStringList files;
    for (const QString& path : chosen)
        if (QFileInfo::exists(path))
            files.append(path);
    return files;
}

// Information picture, the round cross, "Отмена" on the left; true only for the main button.
QCoro::Task<bool> askAccess(KitContext& kit, ZanthModals& modals, QString title, QString text, QString confirm) {
    ZanthAlertDialog::Settings alert;
    alert.level = AlertLevel::info;
    alert.format = AlertFormat::doubleButton;
    alert.title = std::move(title);
    alert.description = std::move(text);
    alert.confirmText = std::move(confirm);
    alert.cancelText = QStringLiteral("Отмена");
    auto shown = std::make_shared<QPointer<QWidget>>();
    const KitContext* context = &kit;
    alert.onConfirm = [context, shown] { modalPop(*context, *shown, true); };
    alert.onCancel = [context, shown] { modalPop(*context, *shown, false); };
    alert.onClose = alert.onCancel;
    auto* dialog = new ZanthAlertDialog(kit, std::move(alert));
    *shown = dialog;
    auto showing = modals.showDialog(dialog);
    const QVariant result = co_await std::move(showing);
    co_return result.isValid() && result.toBool();
}

} // namespace

QString attachFilePickerTitle() {
    return QStringLiteral("Выберите файлы для прикрепления");
}

QCoro::Task<QStringList> showAttachAudioFilePicker() {
    const QString chosen = QFileDialog::getOpenFileName(nullptr, attachFilePickerTitle(), QString(),
                                                        QStringLiteral("Аудио (*.wav *.flac *.mp3 *.m4a)"));
    co_return chosen.isEmpty() ? QStringList() : existing({chosen});
}

QCoro::Task<QStringList> showAttachSingleImageFilePicker() {
    const QString chosen = QFileDialog::getOpenFileName(nullptr, attachFilePickerTitle(), QString(),
                                                        QStringLiteral("Изображения (*.jpg *.png *.jpeg)"));
    co_return chosen.isEmpty() ? QStringList() : existing({chosen});
}

QString MediaAccessDialogs::microphoneText() {
    return QStringLiteral("Для записи голосового сообщения необходимо предоставить доступ к микрофону в настройках "
                          "системы");
}

QCoro::Task<void> MediaAccessDialogs::showAllowAccessToMicro(KitContext& kit, ZanthModals& modals, QString description,
                                                             std::function<void()> openSettings) {
    auto asking = askAccess(kit, modals, QStringLiteral("Нет доступа к микрофону"), std::move(description),
                            QStringLiteral("Разрешить"));
    const bool allow = co_await std::move(asking);
    if (allow && openSettings)
        openSettings();
}

QCoro::Task<void> MediaAccessDialogs::showAllowAccessToAudioFiles(KitContext& kit, ZanthModals& modals,
                                                                  std::function<void()> openSettings) {
    auto asking = askAccess(kit, modals, QStringLiteral("Нет доступа к файлам"),
                            QStringLiteral("Разрешите доступ к файлам в настройках системы"), QStringLiteral("Разрешить"));
    const bool allow = co_await std::move(asking);
    if (allow && openSettings)
        openSettings();
}

QCoro::Task<bool> MediaAccessDialogs::showAccessToStorageAlert(KitContext& kit, ZanthModals& modals, QString appName) {
    return askAccess(kit, modals, QStringLiteral("Доступ к файлам"),
                     QStringLiteral("Приложению ") + appName +
                         QStringLiteral(" необходим доступ к вашим файлам, чтобы вы могли отправлять аудиосообщения в "
                                        "мессенджере"),
                     QStringLiteral("Продолжить"));
}

} // namespace zanth
