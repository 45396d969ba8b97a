#pragma once

#include "zanth_messenger/models/messenger_file.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QString>

#include <memory>
#include <optional>

namespace zanth::messenger {

// The music the user picked for sending in the open room: one audio file and an optional cover.
class MusicState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::optional<QString> audio() const { return m_audio; }
    QBindable<std::optional<QString>> bindableAudio() { return &m_audio; }
    std::optional<QString> cover() const { return m_cover; }
    QBindable<std::optional<QString>> bindableCover() { return &m_cover; }
    bool hasAudio() const { return m_audio.value().has_value(); }
    std::optional<QString> audioName() const { return nameOf(m_audio); }
    std::optional<QString> coverName() const { return nameOf(m_cover); }
    std::optional<QString> coverPath() const { return m_cover; }

    QString setMusic(const QString& path) {
        m_audio = path;
        return path;
    }
    std::optional<QString> setCover(const std::optional<QString>& path) {
        m_cover = path;
        return path;
    }
    void dispose() {
        m_audio = std::nullopt;
        m_cover = std::nullopt;
    }
    // The audio first, then the cover; a file that cannot be read is left out.
    QCoro::Task<QList<std::shared_ptr<const MessengerFile>>> generateMusicAttachmentFiles();

private:
    static std::optional<QString> nameOf(const std::optional<QString>& path) {
        return path ? std::optional<QString>(QFileInfo(*path).fileName()) : std::nullopt;
    }
    QProperty<std::optional<QString>> m_audio;
    QProperty<std::optional<QString>> m_cover;
};

} // namespace zanth::messenger
