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
    // Each keeps where it was read from, so that a send the server never confirmed can read it
    // again after a restart.
    if (const std::optional<QString> audio = m_audio.value()) {
        if (const auto bytes = read(*audio)) {
            auto file = std::make_shared<MessengerMusicFile>(*bytes, *audioName());
            file->setSourcePath(QFileInfo(*audio).absoluteFilePath());
            files.append(std::move(file));
        }
    }
    if (const std::optional<QString> cover = m_cover.value()) {
        if (const auto bytes = read(*cover)) {
            auto file = std::make_shared<MessengerImageFile>(*bytes, *coverName());
            file->setSourcePath(QFileInfo(*cover).absoluteFilePath());
            files.append(std::move(file));
        }
    }
    co_return files;
}

} // namespace zanth::messenger
