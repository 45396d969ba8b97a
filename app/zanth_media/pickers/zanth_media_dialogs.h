#pragma once

#include "zanth_media/platform/permission_service.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zanth {

class FilePicker;
class ImageCropper;
class KitContext;
class ZanthModals;

// What the picking routines reach: the window's dialogs, the computer's file dialog, its
// permissions, the cropper and the camera page. The module's mediaDialogsContext fills it;
// tests hand in scripted ones.
struct MediaDialogsContext {
    KitContext* kit = nullptr;
    ZanthModals* modals = nullptr;
    FilePicker* picker = nullptr;
    PermissionService* permissions = nullptr;
    ImageCropper* cropper = nullptr;
    // The camera page: the accepted photo, or none.
    std::function<QCoro::Task<std::optional<QString>>()> takePhoto;
    // The flavour's name in the access alerts' texts.
    QString appName;
    // Told of an unexpected failure of goToPhotosSelectionPage (the crash reports).
    std::function<void(const QString&)> reportFailure;
    // What goToPhotosSelectionPage offers from the computer (lower case, no dot); empty: jpg, png
    // and jpeg. A form that takes more (a PDF) names them, so its dialog offers what its hint says.
    QStringList photoExtensions;
};

// The one place through which screens pick images, audio and attachment files, take photos, crop
// pictures and ask for the permissions they need. A refused permission is never a failure: the
// matching dialog with "Разрешить" shows and the result is empty. Each dialog completes when it
// closes; the close button, Escape and "Отмена" close it without a value.
struct ZanthMediaDialogs {
    static constexpr int kImagesLimit = 10;

    // "Выберите файлы для прикрепления": the title of every file dialog here.
    static QString title();

    // Photos of a message (jpg, png, jpeg), several; missing paths skipped; more than 10: the
    // limit notice, then the first 10.
    static QCoro::Task<QStringList> showAttachImgFilePicker(MediaDialogsContext context);
    // One audio file (wav, flac, mp3, m4a); missing paths skipped.
    static QCoro::Task<QStringList> showAttachAudioFilePicker(FilePicker& picker);
    // One picture (jpg, png, jpeg); missing paths skipped.
    static QCoro::Task<QStringList> showAttachSingleImageFilePicker(FilePicker& picker);
    // Several files of the extensions; empty when cancelled or the dialog failed.
    static QCoro::Task<QStringList> showAttachFilePicker(FilePicker& picker, QStringList extensions);
    // Photos from the computer's pictures, or one from the camera, after their permission; at
    // most 10 (the limit notice first). Any failure: reported, and empty.
    static QCoro::Task<QStringList> goToPhotosSelectionPage(MediaDialogsContext context, bool allowMultiple = true,
                                                            bool fromCamera = false);
    // One picture from the camera or the pictures, cropped to a round square; none when anything
    // was refused, cancelled or failed.
    static QCoro::Task<std::optional<QString>> goToCropImage(MediaDialogsContext context, bool fromCamera);

    // "Превышен лимит при выборе фото" with "Понятно".
    static QCoro::Task<void> showImagesLimitAlert(ZanthModals& modals);
    static QString microphoneText();
    static QString cameraText();
    // The refusals: "Разрешить" closes, then runs openSettings.
    static QCoro::Task<void> showAllowAccessToGallery(KitContext& kit, ZanthModals& modals,
                                                      std::function<void()> openSettings = {});
    static QCoro::Task<void> showAllowAccessToCamera(KitContext& kit, ZanthModals& modals,
                                                     QString description = cameraText(),
                                                     std::function<void()> openSettings = {});
    static QCoro::Task<void> showAllowAccessToMicro(KitContext& kit, ZanthModals& modals,
                                                    QString description = microphoneText(),
                                                    std::function<void()> openSettings = {});
    static QCoro::Task<void> showAllowAccessToAudioFiles(KitContext& kit, ZanthModals& modals,
                                                         std::function<void()> openSettings = {});
    // Before asking: true only for "Продолжить".
    static QCoro::Task<bool> showAccessToGalleryAlert(KitContext& kit, ZanthModals& modals, QString appName);
    static QCoro::Task<bool> showAccessToCameraAlert(KitContext& kit, ZanthModals& modals, QString appName);
    static QCoro::Task<bool> showAccessToStorageAlert(KitContext& kit, ZanthModals& modals, QString appName);
};

} // namespace zanth
