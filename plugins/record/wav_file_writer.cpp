/*
 * Writes PCM samples to a file behind a WAV header whose sizes are known only at the end. open()
 * writes a header with a data size of 0, writeData() appends samples and counts them, and finish()
 * goes back to overwrite the header with the real count. discard() is the way out that deletes the
 * file.
 */
#include "wav_file_writer.h"

#include <QtEndian>

#include <limits>

namespace {

void appendU16(QByteArray& out, quint16 value) {
    char bytes[2] = {};
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendU32(QByteArray& out, quint32 value) {
    char bytes[4] = {};
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray WavFileWriter::header(const QAudioFormat& format, quint32 dataSizeBytes) {
    quint16 formatTag = 1; // integer PCM
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8:
    case QAudioFormat::Int16:
    case QAudioFormat::Int32:
        break;
    case QAudioFormat::Float:
        formatTag = 3;
        break;
    default:
        return {};
    }
    // An empty result means the format cannot be written, and open() relies on that.
    if (format.channelCount() <= 0 || format.sampleRate() <= 0)
        return {};
    const auto channels = quint16(format.channelCount());
    const auto bytesPerSample = quint16(format.bytesPerSample());
    const auto blockAlign = quint16(channels * bytesPerSample);
    QByteArray out;
    out.reserve(int(kHeaderSizeBytes));
    out.append("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 44 - 8 = 36 header bytes plus the samples.
    appendU32(out, 36 + dataSizeBytes);
    out.append("WAVEfmt ", 8);
    appendU32(out, 16);
    appendU16(out, formatTag);
    appendU16(out, channels);
    appendU32(out, quint32(format.sampleRate()));
    // For 48000 Hz stereo Int16, blockAlign is 2 * 2 = 4 and the byte rate 48000 * 4 = 192000.
    appendU32(out, quint32(format.sampleRate()) * blockAlign);
    appendU16(out, blockAlign);
    appendU16(out, quint16(bytesPerSample * 8));
    out.append("data", 4);
    appendU32(out, dataSizeBytes);
    return out;
}

bool WavFileWriter::open(const QString& path, const QAudioFormat& format) {
    // Built before the file is touched, so an unsupported format creates or truncates nothing.
    const QByteArray placeholder = header(format, 0);
    if (placeholder.isEmpty())
        return false;
    m_format = format;
    m_dataSizeBytes = 0;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Written through m_file, not through this device, so the header is not counted as sample
    // data.
    if (m_file.write(placeholder) != placeholder.size()) {
        discard();
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 WavFileWriter::writeData(const char* data, qint64 sizeBytes) {
    // The RIFF sizes are 32-bit: what would not fit is dropped rather than corrupting the header.
    const qint64 roomBytes = qint64(std::numeric_limits<quint32>::max()) - 36 - m_dataSizeBytes;
    // At most 4294967295 - 36 = 4294967259 sample bytes are kept. Beyond that the full sizeBytes
    // is still reported, so the source sees no short write.
    const qint64 keptBytes = qMin(sizeBytes, qMax<qint64>(0, roomBytes));
    if (keptBytes > 0) {
        const qint64 written = m_file.write(data, keptBytes);
        if (written < 0)
            return -1;
        m_dataSizeBytes += written;
    }
    return sizeBytes;
}

bool WavFileWriter::finish() {
    if (!m_file.isOpen())
        return false;
    // Closed first so that no further samples are accepted while the header is replaced.
    QIODevice::close();
    const QByteArray final = header(m_format, quint32(m_dataSizeBytes));
    // The header has the same length as the placeholder, so writing at 0 leaves the samples
    // intact. On failure the file stays on disk for the caller to remove.
    const bool ok = m_file.flush() && m_file.seek(0) && m_file.write(final) == final.size() && m_file.flush();
    m_file.close();
    return ok;
}

void WavFileWriter::discard() {
    if (QIODevice::isOpen())
        QIODevice::close();
    if (m_file.isOpen())
        m_file.close();
    // The name outlives finish(), so calling this afterwards would delete the completed recording.
    if (!m_file.fileName().isEmpty())
        m_file.remove();
}
