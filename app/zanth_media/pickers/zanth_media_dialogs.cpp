/*
 * Leads the user from a wish to attach something to a list of file paths: permission, file dialog
 * or camera, limit and, for one picture, cropping. Picking routines take a MediaDialogsContext or
 * a bare picker, and a failed or cancelled pick comes back as an empty answer, with failures
 * logged. The permission dialogs all rest on askAccess, which shows one alert and waits for a yes
 * or no. Because windows can close during a wait, the modals are held in a QPointer and checked
 * again before the next dialog is shown.
 */
#include "zanth_media_dialogs.h"

#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_media/failure_text.h"
#include "zanth_media/platform/file_picker.h"
#include "zanth_media/platform/image_cropper.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <exception>
#include <memory>

namespace zanth {

namespace {

const QString kUnknownFailure = QStringLiteral("unknown error");

Q_LOGGING_CATEGORY(lcMediaDialogs, "lumo.media.dialogs")

const QStringList& imageExtensions() {
    // Built on the first call and then shared, so callers can take the reference without copying.
    static const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("jpeg")};
    return extensions;
}

// Keeps the order and drops empty paths, folders and files that are not there, so the result may
// be shorter than the choice or empty.
QStringList existing(const QStringList& chosen) {
    QStringList files;
    for (const QString& path : chosen)
        if (!path.isEmpty() && QFileInfo(path).isFile())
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
    // The button routines are set up before the dialog exists, so they share a slot that is filled
    // once it has been made. They pop the layer through that slot with the answer as the result.
    auto shown = std::make_shared<QPointer<QWidget>>();
    const KitContext* context = &kit;
    alert.onConfirm = [context, shown] { modalPop(*context, *shown, true); };
    alert.onCancel = [context, shown] { modalPop(*context, *shown, false); };
    // The cross answers the same as "Отмена", that is, false.
    alert.onClose = alert.onCancel;
    auto* dialog = new ZanthAlertDialog(kit, std::move(alert));
    *shown = dialog;
    auto showing = modals.showDialog(dialog);
    const QVariant result = co_await std::move(showing);
    // A dialog that ended without a result, and so through none of these buttons, counts as a
    // refusal.
    co_return result.isValid() && result.toBool();
}

QCoro::Task<void> tellRefused(KitContext& kit, ZanthModals& modals, QString title, QString text,
                              std::function<void()> openSettings) {
    auto asking = askAccess(kit, modals, std::move(title), std::move(text), QStringLiteral("Разрешить"));
    const bool allow = co_await std::move(asking);
    // Only the main button leads to the settings, and without a routine even that just closes the
    // dialog.
    if (allow && openSettings)
        openSettings();
}

std::function<void()> settingsOpener(const MediaDialogsContext& context) {
    // Copies just the service pointer out of the context, so the returned routine does not depend
    // on the context's lifetime, but the service must still exist when the button is tapped.
    PermissionService* permissions = context.permissions;
    return [permissions] {
        if (permissions)
            permissions->openAppSettings();
    };
}

// The status; when not allowed the alert before asking, the request, and after a refusal the
// dialog that says so. True when the permission holds in the end.
QCoro::Task<bool> permitted(MediaDialogsContext context, MediaPermission permission) {
    // Without a permission service there is nothing to ask, and the access counts as given.
    if (!context.permissions)
        co_return true;
    const bool camera = permission == MediaPermission::camera;
    // The camera needs a full grant, while for photos allowsPhotos decides which statuses are
    // enough. The same test is used before and after the request.
    auto allowed = [camera](PermissionStatus status) {
        return camera ? status == PermissionStatus::granted : allowsPhotos(status);
    };
    auto checking = context.permissions->status(permission);
    if (allowed(co_await std::move(checking)))
        co_return true;
    // The explanation has to come before the system's question, so when it cannot be shown the
    // request is not made either.
    if (!context.kit || !context.modals)
        co_return false;
    // The context's pointer would not tell that the window closed during one of the waits below;
    // this one turns null.
    QPointer<ZanthModals> modals(context.modals);
    auto alerting = camera ? ZanthMediaDialogs::showAccessToCameraAlert(*context.kit, *modals, context.appName)
                           : ZanthMediaDialogs::showAccessToGalleryAlert(*context.kit, *modals, context.appName);
    const bool goOn = co_await std::move(alerting);
    // Declining the program's own explanation ends here, without a system request and without the
    // dialog about a refusal.
    if (!goOn || !modals)
        co_return false;
    auto requesting = context.permissions->request(permission);
    if (allowed(co_await std::move(requesting)))
        co_return true;
    if (!modals)
        co_return false;
    auto telling = camera ? ZanthMediaDialogs::showAllowAccessToCamera(*context.kit, *modals,
                                                                      ZanthMediaDialogs::cameraText(),
                                                                      settingsOpener(context))
                          : ZanthMediaDialogs::showAllowAccessToGallery(*context.kit, *modals, settingsOpener(context));
    co_await std::move(telling);
    // The answer is false even when the user went to the settings from that dialog: a permission
    // given there counts from the next attempt, when the status is read again.
    co_return false;
}

QCoro::Task<QStringList> cutToLimit(QPointer<ZanthModals> modals, QStringList files) {
    // A list exactly at the limit passes without a notice. A longer one keeps its first files in
    // order, after the user closed the alert; with no modals left it is cut silently.
    if (files.size() <= ZanthMediaDialogs::kImagesLimit)
        co_return files;
    if (modals) {
        auto telling = ZanthMediaDialogs::showImagesLimitAlert(*modals);
        co_await std::move(telling);
    }
    co_return files.mid(0, ZanthMediaDialogs::kImagesLimit);
}

QCoro::Task<QStringList> pickImages(FilePicker& picker, bool multiple, QStringList extensions = {}) {
    // An empty list of extensions means the default picture types. This is settled first because
    // the list is moved into the request, and the label after it still needs to know which case
    // holds.
    const bool images = extensions.isEmpty();
    FilePickRequest request{ZanthMediaDialogs::title(), images ? imageExtensions() : std::move(extensions),
                            images ? QStringLiteral("Изображения") : QStringLiteral("Файлы"), multiple};
    auto picking = picker.pick(std::move(request));
    const QStringList chosen = co_await std::move(picking);
    QStringList files = existing(chosen);
    // Holds the result to one file even if the picker returned more.
    if (!multiple && files.size() > 1)
        files = files.mid(0, 1);
    co_return files;
}

} // namespace

QString ZanthMediaDialogs::title() {
    return QStringLiteral("Выберите файлы для прикрепления");
}

QCoro::Task<QStringList> ZanthMediaDialogs::showAttachImgFilePicker(MediaDialogsContext context) {
    if (!context.picker)
        co_return QStringList();
    // Taken before the first wait, so that cutToLimit can tell whether the window is still there
    // after the file dialog closed.
    QPointer<ZanthModals> modals(context.modals);
    QStringList files;
    // Only the picking is guarded; a failure while the limit notice is shown goes on to the
    // caller.
    try {
        auto picking = pickImages(*context.picker, true);
        files = co_await std::move(picking);
    } catch (...) {
        qCWarning(lcMediaDialogs) << "the image file dialog failed:" << failureText(std::current_exception(), kUnknownFailure);
        co_return QStringList();
    }
    auto cutting = cutToLimit(modals, files);
    co_return co_await std::move(cutting);
}

QCoro::Task<QStringList> ZanthMediaDialogs::showAttachAudioFilePicker(FilePicker& picker) {
    FilePickRequest request{title(),
                            {QStringLiteral("wav"), QStringLiteral("flac"), QStringLiteral("mp3"), QStringLiteral("m4a")},
                            QStringLiteral("Аудио"),
                            false};
    // Declared outside the guarded block: after a failure it is still empty, and the filter below
    // then returns an empty list.
    QStringList chosen;
    try {
        auto picking = picker.pick(std::move(request));
        chosen = co_await std::move(picking);
    } catch (...) {
        qCWarning(lcMediaDialogs) << "the audio file dialog failed:" << failureText(std::current_exception(), kUnknownFailure);
    }
    // The first file that really exists is taken, so a missing one ahead of it does not spoil the
    // choice.
    co_return existing(chosen).mid(0, 1);
}

QCoro::Task<QStringList> ZanthMediaDialogs::showAttachSingleImageFilePicker(FilePicker& picker) {
    try {
        // Asks for one file and the default picture types. The limit does not come into it, so no
        // modals are needed here.
        auto picking = pickImages(picker, false);
        co_return co_await std::move(picking);
    } catch (...) {
        qCWarning(lcMediaDialogs) << "the image file dialog failed:" << failureText(std::current_exception(), kUnknownFailure);
    }
    co_return QStringList();
}

QCoro::Task<QStringList> ZanthMediaDialogs::showAttachFilePicker(FilePicker& picker, QStringList extensions) {
    FilePickRequest request{title(), std::move(extensions), QStringLiteral("Файлы"), true};
    try {
        // The picker's answer is passed on as it is: unlike the picture and audio routines, this
        // one neither checks that the files exist nor applies a limit.
        auto picking = picker.pick(std::move(request));
        co_return co_await std::move(picking);
    } catch (...) {
        qCWarning(lcMediaDialogs) << "the file dialog failed:" << failureText(std::current_exception(), kUnknownFailure);
    }
    co_return QStringList();
}

QCoro::Task<QStringList> ZanthMediaDialogs::goToPhotosSelectionPage(MediaDialogsContext context, bool allowMultiple,
                                                                    bool fromCamera) {
    QPointer<ZanthModals> modals(context.modals);
    // Keeps the failure so that the logging and the report can run after the handler has ended.
    std::exception_ptr thrown;
    try {
        QStringList result;
        if (fromCamera) {
            auto asking = permitted(context, MediaPermission::camera);
            // A refused permission or a missing camera routine leaves the result empty. That is
            // not a failure, so reportFailure is not called for it; the same holds for the gallery
            // branch.
            if (co_await std::move(asking) && context.takePhoto) {
                auto taking = context.takePhoto();
                const std::optional<QString> photo = co_await std::move(taking);
                if (photo && !photo->isEmpty())
                    result.append(*photo);
            }
        } else {
            auto asking = permitted(context, MediaPermission::photos);
            if (co_await std::move(asking) && context.picker) {
                // The context's photoExtensions narrow the choice; when empty, pickImages falls
                // back to its own picture types.
                auto picking = pickImages(*context.picker, allowMultiple, context.photoExtensions);
                result = co_await std::move(picking);
            }
        }
        // The camera adds at most one photo, so in practice the limit concerns a multiple choice
        // from the gallery.
        auto cutting = cutToLimit(modals, result);
        co_return co_await std::move(cutting);
    } catch (...) {
        thrown = std::current_exception();
    }
    const QString why = failureText(thrown, kUnknownFailure);
    qCWarning(lcMediaDialogs) << "picking photos failed:" << why;
    // Besides the log, the opener may be told the reason. The caller itself sees only an empty
    // list, the same as after a cancel.
    if (context.reportFailure)
        context.reportFailure(why);
    co_return QStringList();
}

QCoro::Task<std::optional<QString>> ZanthMediaDialogs::goToCropImage(MediaDialogsContext context, bool fromCamera) {
    // Lives outside the guarded block so that the photo can still be deleted when cropping throws.
    std::optional<QString> cameraPhoto;
    try {
        std::optional<QString> image;
        if (fromCamera) {
            auto asking = permitted(context, MediaPermission::camera);
            if (!co_await std::move(asking) || !context.takePhoto)
                co_return std::nullopt;
            auto taking = context.takePhoto();
            image = co_await std::move(taking);
            // Remembered for the camera branch only; a picture from the gallery is the user's own
            // file and must not be deleted.
            cameraPhoto = image;
        } else {
            auto asking = permitted(context, MediaPermission::photos);
            if (!co_await std::move(asking))
                co_return std::nullopt;
            // Runs its own permission check again; with access already given, that check ends at
            // the status without a dialog. It also handles its own failures, which arrive here as
            // an empty list.
            auto picking = goToPhotosSelectionPage(context, false, false);
            const QStringList files = co_await std::move(picking);
            if (!files.isEmpty())
                image = files.first();
        }
        if (!image || image->isEmpty() || !context.cropper)
            co_return std::nullopt;
        auto cropping = context.cropper->crop(*image);
        // May come back empty when no square was made; the camera's photo is removed in that case
        // too.
        std::optional<QString> cropped = co_await std::move(cropping);
        // The camera's photo was ours alone; the square is what is kept.
        if (cameraPhoto)
            QFile::remove(*cameraPhoto);
        co_return cropped;
    } catch (...) {
        qCWarning(lcMediaDialogs) << "cropping a picture failed:" << failureText(std::current_exception(), kUnknownFailure);
    }
    // Reached only after a failure: the camera's photo is removed here as well, so that it does
    // not stay behind on disk.
    if (cameraPhoto)
        QFile::remove(*cameraPhoto);
    co_return std::nullopt;
}

QCoro::Task<void> ZanthMediaDialogs::showImagesLimitAlert(ZanthModals& modals) {
    ZanthAlertDialog::Settings alert;
    alert.level = AlertLevel::info;
    alert.format = AlertFormat::singleButton;
    alert.title = QStringLiteral("Превышен лимит при выборе фото");
    alert.description = QStringLiteral("В одном сообщении нельзя отправить более 10 файлов.");
    alert.confirmText = QStringLiteral("Понятно");
    // There is a single button and nothing to decide, so the result is waited for and dropped.
    auto showing = modals.showAlertDialog(std::move(alert));
    co_await std::move(showing);
}

QString ZanthMediaDialogs::microphoneText() {
    return QStringLiteral("Для записи голосового сообщения необходимо предоставить доступ к микрофону в настройках "
                          "системы");
}

QString ZanthMediaDialogs::cameraText() {
    // Also the text that permitted shows after the camera was refused, so a change here reaches
    // that dialog too.
    return QStringLiteral("Для создания снимков необходимо разрешить доступ к камере");
}

QCoro::Task<void> ZanthMediaDialogs::showAllowAccessToGallery(KitContext& kit, ZanthModals& modals,
                                                              std::function<void()> openSettings) {
    // Not a coroutine itself: it returns the task of tellRefused, which keeps references to the
    // kit and the modals, so both must live until that task ends.
    return tellRefused(kit, modals, QStringLiteral("Нет доступа к галерее"),
                       QStringLiteral("Разрешите доступ к галерее фото в настройках системы"), std::move(openSettings));
}

QCoro::Task<void> ZanthMediaDialogs::showAllowAccessToCamera(KitContext& kit, ZanthModals& modals, QString description,
                                                             std::function<void()> openSettings) {
    // The description comes from the caller, since the reason for needing the camera may differ;
    // the title is fixed.
    return tellRefused(kit, modals, QStringLiteral("Нет доступа к камере"), std::move(description),
                       std::move(openSettings));
}

QCoro::Task<void> ZanthMediaDialogs::showAllowAccessToMicro(KitContext& kit, ZanthModals& modals, QString description,
                                                            std::function<void()> openSettings) {
    // As for the camera, the caller supplies the text.
    return tellRefused(kit, modals, QStringLiteral("Нет доступа к микрофону"), std::move(description),
                       std::move(openSettings));
}

QCoro::Task<void> ZanthMediaDialogs::showAllowAccessToAudioFiles(KitContext& kit, ZanthModals& modals,
                                                                 std::function<void()> openSettings) {
    // Title and text are both fixed here, as for the gallery.
    return tellRefused(kit, modals, QStringLiteral("Нет доступа к файлам"),
                       QStringLiteral("Разрешите доступ к файлам в настройках системы"), std::move(openSettings));
}

QCoro::Task<bool> ZanthMediaDialogs::showAccessToGalleryAlert(KitContext& kit, ZanthModals& modals, QString appName) {
    // The name is placed in the middle of the sentence, so it should be passed bare, without
    // quotes or a full stop of its own. The answer is true only for "Продолжить"; permitted asks
    // the system only after that.
    return askAccess(kit, modals, QStringLiteral("Доступ к фото"),
                     QStringLiteral("Приложению ") + appName +
                         QStringLiteral(" необходим доступ к вашим фотографиям, чтобы вы могли отправлять изображения"),
                     QStringLiteral("Продолжить"));
}

QCoro::Task<bool> ZanthMediaDialogs::showAccessToCameraAlert(KitContext& kit, ZanthModals& modals, QString appName) {
    // Shown by permitted before the system's camera request, in the same way as the gallery alert.
    return askAccess(kit, modals, QStringLiteral("Доступ к камере"),
                     QStringLiteral("Приложению ") + appName +
                         QStringLiteral(" необходим доступ к камере, чтобы вы могли делать и отправлять снимки"),
                     QStringLiteral("Продолжить"));
}

QCoro::Task<bool> ZanthMediaDialogs::showAccessToStorageAlert(KitContext& kit, ZanthModals& modals, QString appName) {
    // Only asks the question: the request for access is up to the caller, who acts on the answer.
    return askAccess(kit, modals, QStringLiteral("Доступ к файлам"),
                     QStringLiteral("Приложению ") + appName +
                         QStringLiteral(" необходим доступ к вашим файлам, чтобы вы могли отправлять аудиосообщения в "
                                        "мессенджере"),
                     QStringLiteral("Продолжить"));
}

} // namespace zanth
