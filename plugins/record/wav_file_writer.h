#pragma once

#include <QAudioFormat>
#include <QFile>
#include <QIODevice>

// A write-only device that stores the PCM it receives as a WAV file: a 44-byte header first,
// whose sizes are filled in by finish().
class WavFileWriter final : public QIODevice {
public:
    static constexpr qint64 kHeaderSizeBytes = 44;

    // False when the file cannot be created or the format has no WAV form.
    bool open(const QString& path, const QAudioFormat& format);
    // Writes the final sizes and closes the file; false when that fails.
    bool finish();
    // Closes and deletes an unfinished file.
    void discard();

    qint64 dataSizeBytes() const { return m_dataSizeBytes; }
    QString fileName() const { return m_file.fileName(); }

    // The header for `dataSizeBytes` bytes of samples; empty for a format WAV cannot hold.
    static QByteArray header(const QAudioFormat& format, quint32 dataSizeBytes);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 sizeBytes) override;

private:
    QFile m_file;
    QAudioFormat m_format;
    qint64 m_dataSizeBytes = 0;
};
