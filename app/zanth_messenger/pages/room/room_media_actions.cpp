/*
 * Runs the room's attach actions as coroutines: pick something, check it, then hand it to the
 * room's stores. Each action takes its context by value and the room through a QPointer, because
 * the room may go away during a wait; the pointer is tested again before the room is used
 * afterwards. desktopRoomMediaActions() fills the context's hooks from the media dialogs, and the
 * actions treat an unset pick hook as nothing to pick and an unset storage check as access
 * granted.
 */
#include "room_media_actions.h"

#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/pickers/zanth_image_picker_dialog.h"
#include "zanth_media/platform/file_picker.h"
#include "zanth_messenger/models/messenger_file.h"
#include "zanth_messenger/stores/music_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/stores/room_voice_state.h"

#include <QFileInfo>

#include <memory>
#include <vector>

namespace zanth::messenger {

std::optional<AudioFileRefusal> audioFileRefusal(std::int64_t sizeBytes) {
    // The limit itself is refused: 20971519 bytes pass, 20971520 do not. A negative size is
    // refused with the same text, and an empty file of 0 bytes passes.
    if (sizeBytes >= 0 && sizeBytes < kMaxAudioFileBytes)
        return std::nullopt;
    return AudioFileRefusal{
        QStringLiteral("Не удалось загрузить файл"),
        QStringLiteral("Аудиосообщение слишком большое. Доступный размер аудиофаййла - не "
                       "более 20 МБ.")};
}

std::optional<AudioFileRefusal> audioFileRefusal(const QString& path) {
    const QFileInfo info(path);
    // QFileInfo gives size 0 for a missing file, which the size check would let through, so
    // existence is settled first. isFile() also turns away folders.
    if (!info.exists() || !info.isFile())
        return AudioFileRefusal{QStringLiteral("Не удалось загрузить файл"),
                                QStringLiteral("Файл не найден")};
    return audioFileRefusal(std::int64_t(info.size()));
}

bool voiceTimerAlerts(std::int64_t durationMs) {
    // count() drops the unit, so the constant has to be in milliseconds like the argument. The
    // limit itself does not alert: 110000 is false, 110001 is true.
    return durationMs > RoomVoiceState::kMaxDurationAlert.count();
}

namespace {

// The window is held weakly, since errors are reported after waits; once it has closed, the
// message is dropped silently.
QCoro::Task<void> showError(QPointer<ZanthModals> modals, QString title, QString text) {
    if (!modals)
        co_return;
    ZanthAlertDialog::Settings alert;
    alert.level = AlertLevel::error;
    alert.format = AlertFormat::singleButton;
    alert.title = std::move(title);
    alert.description = std::move(text);
    alert.confirmText = QStringLiteral("Хорошо");
    auto showing = modals->showAlertDialog(std::move(alert));
    co_await std::move(showing);
}

// Limited access is enough to go on to the picker, so it does not lead to another request.
bool readable(StorageAccess access) {
    return access == StorageAccess::granted || access == StorageAccess::limited;
}

// The photos read together; one that cannot be read is left out, as a photo that fails to upload
// is left out of its album.
QCoro::Task<QList<std::shared_ptr<const MessengerFile>>> readPhotos(QStringList files) {
    // A QCoro task starts running when it is created, so this loop sets all the reads going before
    // the second loop waits for the first. Waiting in list order keeps the photos in the order
    // they were picked, whichever read ends first.
    std::vector<QCoro::Task<std::optional<MessengerImageFile>>> reading;
    for (const QString& path : files)
        reading.push_back(MessengerImageFile::fromFile(path));
    QList<std::shared_ptr<const MessengerFile>> photos;
    for (auto& task : reading) {
        const std::optional<MessengerImageFile> photo = co_await std::move(task);
        if (photo)
            photos.append(std::make_shared<const MessengerImageFile>(*photo));
    }
    co_return photos;
}

} // namespace

RoomMediaActionsContext desktopRoomMediaActions(MediaDialogsContext media, MessengerDialogsContext dialogs) {
    RoomMediaActionsContext c;
    c.kit = media.kit;
    c.modals = media.modals;
    if (!dialogs.picker)
        dialogs.picker = media.picker;
    c.dialogs = std::move(dialogs);
    QPointer<ZanthModals> window(media.modals);
    // A coroutine lambda reads its captures from the closure, not from its own frame, so the
    // std::function must live until the task ends. The actions see to that by keeping the context
    // in their own frame.
    c.pickImages = [media, window]() -> QCoro::Task<QStringList> {
        if (!window)
            co_return QStringList();
        auto picking = ZanthMediaDialogs::showAttachImgFilePicker(media);
        co_return co_await std::move(picking);
    };
    // This pointer is captured as it is: the null test covers a missing picker, not one destroyed
    // later, so the picker must outlive the context.
    FilePicker* picker = media.picker;
    c.pickAudio = [picker]() -> QCoro::Task<QStringList> {
        if (!picker)
            co_return QStringList();
        auto picking = ZanthMediaDialogs::showAttachAudioFilePicker(*picker);
        co_return co_await std::move(picking);
    };
    c.pickImage = [picker]() -> QCoro::Task<QStringList> {
        if (!picker)
            co_return QStringList();
        auto picking = ZanthMediaDialogs::showAttachSingleImageFilePicker(*picker);
        co_return co_await std::move(picking);
    };
    // Without a permission service both hooks stay unset, and sendMusicAction() then goes straight
    // to the picker.
    if (PermissionService* permissions = media.permissions) {
        c.storageAccess = [permissions] { return permissions->status(MediaPermission::storage); };
        c.requestStorage = [permissions] { return permissions->request(MediaPermission::storage); };
    }
    c.appName = media.appName;
    return c;
}

QCoro::Task<void> sendMultiphotosAction(RoomMediaActionsContext context, QPointer<RoomState> state) {
    if (!state || !state->isRoomInitialized() || !context.pickImages)
        co_return;
    auto picking = context.pickImages();
    const QStringList files = co_await std::move(picking);
    if (!state || files.isEmpty())
        co_return;
    QPointer<ZanthModals> modals(context.modals);
    MessengerDialogs::roomAttachmentDialogDesktop(
        context.dialogs, files, state->inputText(), [state, modals](const QStringList& chosen, const QString& caption) {
            if (!state)
                return;
            // The dialog has gone by now: the sending is not waited for.
            spawn(state.data(), [state, modals, chosen, caption]() -> QCoro::Task<void> {
                auto reading = readPhotos(chosen);
                QList<std::shared_ptr<const MessengerFile>> photos = co_await std::move(reading);
                if (!state || photos.isEmpty())
                    co_return;
                auto sending = state->sendAlbums(std::move(photos), caption);
                const LoadResult<Event> sent = co_await std::move(sending);
                if (sent.error && !sent.error->isEmpty()) {
                    auto telling = showError(modals, QStringLiteral("Произошла ошибка"), *sent.error);
                    co_await std::move(telling);
                }
            }, "RoomPage: send photos");
        });
}

QCoro::Task<void> sendMusicAction(RoomMediaActionsContext context, QPointer<RoomState> state) {
    if (!state || !state->isRoomInitialized() || !context.pickAudio)
        co_return;
    StorageAccess access = StorageAccess::granted;
    if (context.storageAccess) {
        auto checking = context.storageAccess();
        access = co_await std::move(checking);
        if (!state)
            co_return;
    }
    if (!readable(access)) {
        if (context.kit && context.modals) {
            auto alerting = ZanthMediaDialogs::showAccessToStorageAlert(*context.kit, *context.modals, context.appName);
            // "Отмена": nothing is asked.
            if (!co_await std::move(alerting) || !state)
                co_return;
        }
        // With no hook to ask through, the answer stays denied: the user gets the explanation and
        // no picker opens.
        StorageAccess asked = StorageAccess::denied;
        if (context.requestStorage) {
            auto requesting = context.requestStorage();
            asked = co_await std::move(requesting);
        }
        if (!state)
            co_return;
        if (!readable(asked)) {
            if (context.kit && context.modals) {
                auto telling = ZanthMediaDialogs::showAllowAccessToAudioFiles(*context.kit, *context.modals);
                co_await std::move(telling);
            }
            co_return;
        }
    }
    auto picking = context.pickAudio();
    const QStringList files = co_await std::move(picking);
    if (!state || files.isEmpty())
        co_return;
    // Only the first file counts. It is checked before setMusic(), so a refused file leaves the
    // music already chosen as it was.
    if (const std::optional<AudioFileRefusal> refusal = audioFileRefusal(files.first())) {
        auto telling = showError(context.modals, refusal->title, refusal->text);
        co_await std::move(telling);
        co_return;
    }
    state->musicState().setMusic(files.first());
}

QCoro::Task<void> sendVoiceAction(RoomMediaActionsContext context, QPointer<RoomState> state) {
    if (!state)
        co_return;
    auto starting = state->voicesState().startVoiceRecording();
    co_await std::move(starting);
    if (!state)
        co_return;
    // The permission is looked at only after the start was awaited. A missing recorder is treated
    // like a refused microphone.
    VoiceRecordState* recorder = state->voicesState().recorder();
    if (recorder && recorder->isRecordGranted())
        co_return;
    if (context.kit && context.modals) {
        auto telling = ZanthMediaDialogs::showAllowAccessToMicro(*context.kit, *context.modals);
        co_await std::move(telling);
    }
}

QCoro::Task<std::optional<QString>> fetchImage(RoomMediaActionsContext context, QPointer<RoomState> state) {
    if (!state || !state->isRoomInitialized() || !context.pickImage)
        co_return std::nullopt;
    auto picking = context.pickImage();
    const QStringList files = co_await std::move(picking);
    // The room is not tested again here, since only the path is returned; a caller that goes on to
    // use the room tests it itself, as fetchPhotoMusicAction() does.
    if (files.isEmpty())
        co_return std::nullopt;
    co_return files.first();
}

QCoro::Task<void> fetchPhotoMusicAction(RoomMediaActionsContext context, QPointer<RoomState> state) {
    auto fetching = fetchImage(context, state);
    const std::optional<QString> cover = co_await std::move(fetching);
    if (state)
        state->musicState().setCover(cover);
}

} // namespace zanth::messenger
