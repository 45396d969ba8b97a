#include "music_state.h"

#include <QFile>

namespace zanth::messenger {

QCoro::Task<QList<std::shared_ptr<const MessengerFile>>> MusicState::generateMusicAttachmentFiles() {
    QList<std::shared_ptr<const MessengerFile>> files;
    const auto read = [](const QString& path) -> std::optional<QByteArray> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    };
    if (const std::optional<QString> audio = m_audio.value()) {
        if (const auto bytes = read(*audio))
            files.append(std::make_shared<MessengerMusicFile>(*bytes, *audioName()));
    }
    if (const std::optional<QString> cover = m_cover.value()) {
        if (const auto bytes = read(*cover))
            files.append(std::make_shared<MessengerImageFile>(*bytes, *coverName()));
    }
    co_return files;
}

} // namespace zanth::messenger
