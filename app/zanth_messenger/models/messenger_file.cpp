/*
 * Wraps the bytes of an attachment with a name and a MIME type, from which the Matrix message type
 * and the "info" object are derived. Bytes come from the caller or from disk; disk reads run on a
 * worker thread and are awaited by the coroutines fromFile and KeptFile::read. KeptFile stands in
 * for a file whose bytes are not loaded: it answers from recorded facts, and read turns the same
 * facts back into a file with content. For voice recordings the waveform is also written out as
 * text.
 */
#include "messenger_file.h"

#include "zanth_common/stores/voice_record_state.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_messenger/utils/matrix_json.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QtConcurrent/QtConcurrentRun>

#include <charconv>
#include <cmath>

namespace zanth::messenger {

namespace {

// The length is tested before the loop because indexing a QByteArray past its end is not allowed;
// input that is too short simply does not match.
bool startsWith(const QByteArray& bytes, std::initializer_list<unsigned char> prefix, qsizetype offset = 0) {
    if (bytes.size() < offset + static_cast<qsizetype>(prefix.size()))
        return false;
    qsizetype i = offset;
    for (const unsigned char c : prefix) {
        if (static_cast<unsigned char>(bytes[i++]) != c)
            return false;
    }
    return true;
}

// mid() clips at the end of the data, so short input yields a shorter piece that compares unequal
// and needs no length test.
bool hasText(const QByteArray& bytes, const char* text, qsizetype offset = 0) {
    return bytes.mid(offset, static_cast<qsizetype>(qstrlen(text))) == text;
}

std::optional<QString> mimeFromBytes(const QByteArray& b) {
    if (hasText(b, "%PDF"))
        return QStringLiteral("application/pdf");
    if (hasText(b, "GIF87a") || hasText(b, "GIF89a"))
        return QStringLiteral("image/gif");
    if (startsWith(b, {0xFF, 0xD8, 0xFF}))
        return QStringLiteral("image/jpeg");
    if (startsWith(b, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}))
        return QStringLiteral("image/png");
    if (startsWith(b, {0x49, 0x49, 0x2A, 0x00}) || startsWith(b, {0x4D, 0x4D, 0x00, 0x2A}))
        return QStringLiteral("image/tiff");
    // RIFF is a shared container: bytes 0 to 3 say "RIFF", 4 to 7 hold a length, and the format
    // name that tells WebP from WAVE starts at 8.
    if (hasText(b, "RIFF") && hasText(b, "WEBP", 8))
        return QStringLiteral("image/webp");
    if (hasText(b, "RIFF") && hasText(b, "WAVE", 8))
        return QStringLiteral("audio/x-wav");
    if (hasText(b, "ID3") || startsWith(b, {0xFF, 0xFB}) || startsWith(b, {0xFF, 0xF3}) ||
        startsWith(b, {0xFF, 0xF2}))
        return QStringLiteral("audio/mpeg");
    if (startsWith(b, {0xFF, 0xF1}) || startsWith(b, {0xFF, 0xF9}))
        return QStringLiteral("audio/aac");
    if (hasText(b, "OggS"))
        return QStringLiteral("audio/ogg");
    if (hasText(b, "fLaC"))
        return QStringLiteral("audio/x-flac");
    // Here the first four bytes are a box length, so the marker sits at 4 and the brand at 8. A
    // brand not named below counts as video.
    if (hasText(b, "ftyp", 4)) {
        if (hasText(b, "heic", 8) || hasText(b, "heix", 8))
            return QStringLiteral("image/heic");
        if (hasText(b, "M4A ", 8))
            return QStringLiteral("audio/mp4");
        return QStringLiteral("video/mp4");
    }
    return std::nullopt;
}

QString lastSegment(const QString& name) {
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? name : name.mid(slash + 1);
}

// Gives the shortest digits that read back as the same double, with a point in fixed notation:
// 0.25 stays "0.25", 1 becomes "1.0", and 1e-7, below the fixed range, becomes "1e-07".
QString shortestReal(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Fixed notation is limited to magnitudes below 1e21, hence at most 21 digits before the
    // point, so the buffer is large enough in both notations and the error code of to_chars is not
    // needed.
    char buffer[64];
    const double magnitude = std::fabs(value);
    const bool fixed = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   fixed ? std::chars_format::fixed : std::chars_format::scientific)
                         .ptr;
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (fixed && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

// Content outranks the name: PNG bytes called "a.pdf" give "image/png". The extension decides only
// when no signature matches, and an unknown one ends in the generic type.
QString detectMimeType(const QByteArray& bytes, const QString& name) {
    if (const auto byMagic = mimeFromBytes(bytes))
        return *byMagic;
    static const QMimeDatabase database;
    // MatchExtension keeps Qt from opening a file of that name on disk; the name is only a label
    // here.
    const QMimeType byName = database.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (byName.isValid() && !byName.isDefault())
        return byName.name();
    return QStringLiteral("application/octet-stream");
}

MessengerFile::MessengerFile(QByteArray bytes, std::optional<QString> mimeType, const QString& name)
    : m_bytes(std::move(bytes)), m_name(lastSegment(name)) {
    // Detection reads the members, not the parameters: `bytes` has already been moved from, and
    // m_name has lost its directories. A given type is taken without looking at the content.
    m_mimeType = mimeType ? *mimeType : detectMimeType(m_bytes, m_name);
}

QString MessengerFile::msgType() const {
    const QString type = m_mimeType.toLower();
    if (type.startsWith(QLatin1String("image/")))
        return QStringLiteral("m.image");
    if (type.startsWith(QLatin1String("video/")))
        return QStringLiteral("m.video");
    if (type.startsWith(QLatin1String("audio/")))
        return QStringLiteral("m.audio");
    return QStringLiteral("m.file");
}

boost::json::object MessengerFile::info() const {
    boost::json::object out;
    out["mimetype"] = mj::str(m_mimeType);
    out["size"] = static_cast<std::int64_t>(m_bytes.size());
    return out;
}

QCoro::Task<LoadResult<QUrl>> MessengerFile::upload(MediaUploader& uploader) const {
    return uploader.upload(m_bytes, m_name, m_mimeType, failureText());
}

// Unknown dimensions and a missing BlurHash leave their keys out instead of writing null, whereas
// a missing type is written as JPEG.
boost::json::object MessengerImageFileInfo::toJson() const {
    boost::json::object out;
    out["mimetype"] = mj::str(mimeType.value_or(QStringLiteral("image/jpeg")));
    out["size"] = size;
    if (width)
        out["w"] = *width;
    if (height)
        out["h"] = *height;
    if (blurhash)
        out["blurhash"] = mj::str(*blurhash);
    return out;
}

MessengerImageFile::MessengerImageFile(QByteArray bytes, const QString& name,
                                       std::optional<std::int64_t> width, std::optional<std::int64_t> height,
                                       std::optional<QString> blurhash)
    : MessengerFile(std::move(bytes), std::nullopt, name), m_width(width), m_height(height),
      m_blurhash(std::move(blurhash)) {}

// The path is taken by value because the coroutine suspends while the worker reads, and a caller's
// reference might be gone by then. A file that cannot be opened gives nullopt.
QCoro::Task<std::optional<MessengerImageFile>> MessengerImageFile::fromFile(QString path) {
    auto reading = QtConcurrent::run([path]() -> std::optional<QByteArray> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    });
    const std::optional<QByteArray> bytes = co_await std::move(reading);
    if (!bytes)
        co_return std::nullopt;
    // Only the name is lowered, so "IMG.JPG" is sent as "img.jpg"; the source path below keeps its
    // spelling, which matters on case-sensitive file systems.
    MessengerImageFile image(*bytes, QFileInfo(path).fileName().toLower());
    image.setSourcePath(QFileInfo(path).absoluteFilePath());
    co_return image;
}

MessengerImageFileInfo MessengerImageFile::imageInfo() const {
    return MessengerImageFileInfo{mimeType(), static_cast<std::int64_t>(bytes().size()), m_width, m_height,
                                  m_blurhash};
}

// The base is built before m_facts, so it copies the type and name before `facts` is moved; the
// body must then use m_facts. The recorded type is passed on because there are no bytes to detect
// one from.
KeptFile::KeptFile(Facts facts)
    : MessengerFile(QByteArray(), facts.mimeType, facts.name), m_facts(std::move(facts)) {
    setSourcePath(m_facts.path);
}

// The recorded kind wins over the MIME type, so an image kept as "application/octet-stream" is
// still "m.image". Only a plain file falls back to the type.
QString KeptFile::msgType() const {
    switch (m_facts.kind) {
    case Kind::image:
        return QStringLiteral("m.image");
    case Kind::music:
        return QStringLiteral("m.audio");
    case Kind::file:
        break;
    }
    return MessengerFile::msgType();
}

// The size has to come from the facts, as the base version would count the empty byte array and
// report 0.
boost::json::object KeptFile::info() const {
    if (m_facts.kind == Kind::image)
        return MessengerImageFileInfo{m_facts.mimeType, m_facts.size, m_facts.width, m_facts.height,
                                      m_facts.blurhash}
            .toJson();
    boost::json::object out;
    out["mimetype"] = mj::str(m_facts.mimeType);
    out["size"] = m_facts.size;
    return out;
}

QCoro::Task<std::optional<std::shared_ptr<const MessengerFile>>> KeptFile::read(Facts facts) {
    auto reading = QtConcurrent::run([path = facts.path, size = facts.size]() -> std::optional<QByteArray> {
        // The place comes from the cache: only a plain file is read, and no more of it than the
        // size it had. A device or a pipe there tells no size and would be read without end.
        QFile file(path);
        // The order matters: isFile() comes before open(), since opening a pipe can block the
        // worker. The size comparison then rejects a file that has changed length since it was
        // recorded.
        if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() != size)
            return std::nullopt;
        // One byte more than expected is requested to notice growth after the size check: for a
        // size of 10, a longer file returns 11 bytes and a shortened one fewer than 10, and both
        // are refused.
        QByteArray bytes = file.read(size + 1);
        if (bytes.size() != size)
            return std::nullopt;
        return bytes;
    });
    std::optional<QByteArray> bytes = co_await std::move(reading);
    if (!bytes)
        co_return std::nullopt;
    std::shared_ptr<MessengerFile> file;
    // An image has its type detected again from the bytes just read, while a plain file keeps the
    // recorded type.
    switch (facts.kind) {
    case Kind::image:
        file = std::make_shared<MessengerImageFile>(std::move(*bytes), facts.name, facts.width, facts.height,
                                                    facts.blurhash);
        break;
    case Kind::music:
        file = std::make_shared<MessengerMusicFile>(std::move(*bytes), facts.name);
        break;
    case Kind::file:
        file = std::make_shared<MessengerFile>(std::move(*bytes), facts.mimeType, facts.name);
        break;
    }
    // Has to happen while the pointer is still non-const; the caller receives a const file.
    file->setSourcePath(facts.path);
    co_return std::shared_ptr<const MessengerFile>(std::move(file));
}

MessengerVoiceFile::MessengerVoiceFile(QByteArray bytes, std::int64_t durationMs, const QString& name,
                                       QList<double> waveform)
    : MessengerFile(std::move(bytes), std::nullopt, name), m_durationMs(durationMs),
      m_waveform(std::move(waveform)) {}

// Extends the common fields, and an empty waveform adds no key. The curve travels as one string,
// since Matrix's canonical JSON admits no fractional numbers.
boost::json::object MessengerVoiceFile::info() const {
    boost::json::object out = MessengerFile::info();
    out["duration"] = m_durationMs;
    if (!m_waveform.isEmpty())
        out["waveform"] = mj::str(waveformText(m_waveform));
    return out;
}

// The values 0, 0.25 and 1 become "0.0 0.25 1.0"; an empty list gives an empty text.
QString waveformText(const QList<double>& waveform) {
    QStringList parts;
    parts.reserve(waveform.size());
    for (const double value : waveform)
        parts.append(shortestReal(value));
    return parts.join(QLatin1Char(' '));
}

// The tick count is passed on unconverted as durationMs, so the recording's duration must be in
// milliseconds.
MessengerVoiceFile toMatrixAudioFile(const VoiceRecordResult& recording) {
    return MessengerVoiceFile(recording.bytes, recording.duration.count(), recording.fileName,
                              helpers::interpolateWaveform(recording.waveform));
}

} // namespace zanth::messenger
