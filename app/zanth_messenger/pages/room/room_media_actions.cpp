#include "room_media_actions.h"

#include "zanth_messenger/stores/room_voice_state.h"

#include <QFileInfo>

namespace zanth::messenger {

std::optional<AudioFileRefusal> audioFileRefusal(std::int64_t sizeBytes) {
    if (sizeBytes >= 0 && sizeBytes < kMaxAudioFileBytes)
        return std::nullopt;
    return AudioFileRefusal{
        QStringLiteral("Не удалось загрузить файл"),
        QStringLiteral("Аудиосообщение слишком большое. Доступный размер аудиофаййла - не "
                       "более 20 МБ.")};
}

std::optional<AudioFileRefusal> audioFileRefusal(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return AudioFileRefusal{QStringLiteral("Не удалось загрузить файл"),
                                QStringLiteral("Файл не найден")};
    return audioFileRefusal(std::int64_t(info.size()));
}

bool voiceTimerAlerts(std::int64_t durationMs) {
    return durationMs > RoomVoiceState::kMaxDurationAlert.count();
}

} // namespace zanth::messenger
