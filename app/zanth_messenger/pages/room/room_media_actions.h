#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace zanth::messenger {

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

} // namespace zanth::messenger
