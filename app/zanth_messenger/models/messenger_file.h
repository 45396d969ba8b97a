#pragma once

#include "zanth_common/models/load_result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <boost/json/object.hpp>

#include <memory>
#include <optional>

namespace zanth {
struct VoiceRecordResult;
}

namespace zanth::messenger {

// Uploads bytes to the homeserver's media repository; the repository implements it.
class MediaUploader {
public:
    virtual ~MediaUploader() = default;
    // The content URI of the upload, or the repository's failure with failureText.
    virtual QCoro::Task<LoadResult<QUrl>> upload(QByteArray bytes, QString fileName, QString mimeType,
                                                 QString failureText) = 0;
};

// The MIME type of a file: by its leading bytes, else by its name's extension, else
// "application/octet-stream".
QString detectMimeType(const QByteArray& bytes, const QString& name);

// A file to send, held in memory.
class MessengerFile {
public:
    // The name keeps only its last path segment; no MIME type means it is detected.
    MessengerFile(QByteArray bytes, std::optional<QString> mimeType, const QString& name);
    virtual ~MessengerFile() = default;

    const QByteArray& bytes() const { return m_bytes; }
    const QString& name() const { return m_name; }
    const QString& mimeType() const { return m_mimeType; }
    // Where the user's file was read from; empty for what was made in memory (a recording).
    const QString& sourcePath() const { return m_sourcePath; }
    void setSourcePath(QString path) { m_sourcePath = std::move(path); }
    static QString failureText() { return QStringLiteral("Не удалось загрузить файл"); }

    // By the lower-cased MIME type: m.image, m.video, m.audio, else m.file.
    virtual QString msgType() const;
    // {"mimetype", "size"}.
    virtual boost::json::object info() const;

    QCoro::Task<LoadResult<QUrl>> upload(MediaUploader& uploader) const;

private:
    QByteArray m_bytes;
    QString m_name;
    QString m_mimeType;
    QString m_sourcePath;
};

// The info object of an image inside a message.
struct MessengerImageFileInfo {
    std::optional<QString> mimeType = std::nullopt;
    std::int64_t size = 0;
    std::optional<std::int64_t> width = std::nullopt;
    std::optional<std::int64_t> height = std::nullopt;
    std::optional<QString> blurhash = std::nullopt;

    // Absent values are left out; no MIME type is written "image/jpeg".
    boost::json::object toJson() const;
    bool operator==(const MessengerImageFileInfo&) const = default;
};

class MessengerImageFile : public MessengerFile {
public:
    MessengerImageFile(QByteArray bytes, const QString& name,
                       std::optional<std::int64_t> width = std::nullopt,
                       std::optional<std::int64_t> height = std::nullopt,
                       std::optional<QString> blurhash = std::nullopt);
    // The whole file read on a worker, named by its base name in lower case; none when it
    // cannot be read.
    static QCoro::Task<std::optional<MessengerImageFile>> fromFile(QString path);

    const std::optional<std::int64_t>& width() const { return m_width; }
    const std::optional<std::int64_t>& height() const { return m_height; }
    const std::optional<QString>& blurhash() const { return m_blurhash; }

    QString msgType() const override { return QStringLiteral("m.image"); }
    MessengerImageFileInfo imageInfo() const;
    boost::json::object info() const override { return imageInfo().toJson(); }

private:
    std::optional<std::int64_t> m_width;
    std::optional<std::int64_t> m_height;
    std::optional<QString> m_blurhash;
};

class MessengerMusicFile : public MessengerFile {
public:
    MessengerMusicFile(QByteArray bytes, const QString& name)
        : MessengerFile(std::move(bytes), std::nullopt, name) {}
    QString msgType() const override { return QStringLiteral("m.audio"); }
};

// A recorded voice message.
class MessengerVoiceFile : public MessengerFile {
public:
    MessengerVoiceFile(QByteArray bytes, std::int64_t durationMs, const QString& name,
                       QList<double> waveform);

    std::int64_t durationMs() const { return m_durationMs; }
    const QList<double>& waveform() const { return m_waveform; }
    // Always empty: the recorder has no transcript.
    QString speechToText() const { return {}; }

    // The base info, "duration" in milliseconds and, when there is one, "waveform" as text.
    boost::json::object info() const override;

private:
    std::int64_t m_durationMs = 0;
    QList<double> m_waveform;
};

// A file of a send an earlier run left unconfirmed, known by where the user's file is and what it
// was; its bytes are not kept, and are read again from there before the send is retried.
class KeptFile : public MessengerFile {
public:
    enum class Kind { image, music, file };
    struct Facts {
        Kind kind = Kind::file;
        QString path;
        QString name;
        QString mimeType;
        std::int64_t size = 0;
        std::optional<std::int64_t> width;
        std::optional<std::int64_t> height;
        std::optional<QString> blurhash;
    };
    explicit KeptFile(Facts facts);

    const Facts& facts() const { return m_facts; }
    QString msgType() const override;
    boost::json::object info() const override;
    // The file of its kind with the bytes read now; none when the file is gone, cannot be read or
    // is no longer the size it was (another file under the same name). On a worker.
    static QCoro::Task<std::optional<std::shared_ptr<const MessengerFile>>> read(Facts facts);

private:
    Facts m_facts;
};

// The recording as a voice file: whole milliseconds, the curve reduced to 125 points.
MessengerVoiceFile toMatrixAudioFile(const VoiceRecordResult& recording);

// The numbers in the shortest decimal form, a whole value with ".0", joined by single spaces.
QString waveformText(const QList<double>& waveform);

} // namespace zanth::messenger
