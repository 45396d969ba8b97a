#include "audio_player.h"

#include <QLoggingCategory>

namespace zanth {

namespace {
Q_LOGGING_CATEGORY(lcAudioPlayer, "lumo.audio.player")
}

std::unique_ptr<AudioPlayer> makePlatformAudioPlayer(engine::Engine* engine) {
    Q_UNUSED(engine);
    qCWarning(lcAudioPlayer) << "the host publishes no audio player: voice and music messages are silent";
    return std::make_unique<NoAudioPlayer>();
}

} // namespace zanth
