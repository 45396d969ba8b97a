#pragma once

#include "zanth_media/pickers/zanth_media_dialogs.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace zanth {
class KitContext;
class ZanthModals;
} // namespace zanth

namespace zanth::messenger {

class RoomState;

// The largest audio file a room takes is one byte under 20 MiB.
inline constexpr std::int64_t kMaxAudioFileBytes = 20 * 1024 * 1024;

// The refusal of an audio file, as the dialog shows it.
struct AudioFileRefusal {
    QString title;
    QString text;
};

// The file's size is looked at before anything is read: a file of 20 MiB or more is refused
// unread; one that cannot be measured is refused as well.
std::optional<AudioFileRefusal> audioFileRefusal(std::int64_t sizeBytes);
std::optional<AudioFileRefusal> audioFileRefusal(const QString& path);

// The recorder's timer turns red above 110 s, ten seconds before it stops by itself.
bool voiceTimerAlerts(std::int64_t durationMs);

// What the chat's attach actions reach of the computer and the window: the file dialogs, the
// permission to read the user's files, and the dialogs they show.
struct RoomMediaActionsContext {
    KitContext* kit = nullptr;
    ZanthModals* modals = nullptr;
    // The photo dialog of the picked photos opens with these.
    MessengerDialogsContext dialogs;
    // Photos for one message, at most 10; empty when none were chosen.
    std::function<QCoro::Task<QStringList>()> pickImages;
    // One audio file.
    std::function<QCoro::Task<QStringList>()> pickAudio;
    // One picture, for a music's cover.
    std::function<QCoro::Task<QStringList>()> pickImage;
    // None: granted.
    std::function<QCoro::Task<StorageAccess>()> storageAccess;
    std::function<QCoro::Task<StorageAccess>()> requestStorage;
    // In the storage alert's text.
    QString appName;
};

// Over the media dialogs: their file dialog and their permissions (on a desktop the user's files
// are always readable).
RoomMediaActionsContext desktopRoomMediaActions(MediaDialogsContext media, MessengerDialogsContext dialogs);

// The input bar's photo entry: the picked photos go to the photo dialog with the typed text as
// the caption; its send reads them and sends them as one album.
QCoro::Task<void> sendMultiphotosAction(RoomMediaActionsContext context, QPointer<RoomState> state);
// The input bar's audio entry: with the files readable (asked first when they are not), one file
// becomes the music to send unless it is 20 MiB or more.
QCoro::Task<void> sendMusicAction(RoomMediaActionsContext context, QPointer<RoomState> state);
// The input bar's voice entry: starts the recording; without the microphone says so.
QCoro::Task<void> sendVoiceAction(RoomMediaActionsContext context, QPointer<RoomState> state);
// One picture from the computer; none when the room is not ready or nothing was chosen.
QCoro::Task<std::optional<QString>> fetchImage(RoomMediaActionsContext context, QPointer<RoomState> state);
// The music preview's cover: the picked picture, or no cover when none was picked.
QCoro::Task<void> fetchPhotoMusicAction(RoomMediaActionsContext context, QPointer<RoomState> state);

} // namespace zanth::messenger
