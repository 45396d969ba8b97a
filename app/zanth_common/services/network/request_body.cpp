#include "request_body.h"

#include <QFile>

#include <algorithm>

namespace zanth {

namespace {

// Quotes a Content-Disposition parameter the way browsers do: a quote or a line break in a
// name would end the parameter, so they travel percent-encoded.
QByteArray quotedParameter(const QString& value) {
    QByteArray out = value.toUtf8();
    out.replace("\"", "%22").replace("\r", "%0D").replace("\n", "%0A");
    return '"' + out + '"';
}

} // namespace

OneShotBody::OneShotBody(QByteArray bytes, QObject* parent) : QIODevice(parent) {
    append(std::move(bytes));
    open(QIODevice::ReadOnly);
}

void OneShotBody::append(QByteArray bytes) {
    if (bytes.isEmpty())
        return;
    Segment segment;
    segment.size = bytes.size();
    segment.bytes = std::move(bytes);
    m_length += segment.size;
    m_segments.push_back(std::move(segment));
}

std::unique_ptr<OneShotBody> OneShotBody::multipart(const MultipartBody& body, QString& error) {
    std::unique_ptr<OneShotBody> device(new OneShotBody());
    const QByteArray dashBoundary = "--" + body.boundary;
    for (const MultipartPart& part : body.parts) {
        QByteArray head =
            dashBoundary + "\r\nContent-Disposition: form-data; name=" + quotedParameter(part.name);
        if (part.isFile()) {
            auto* file = new QFile(part.filePath, device.get());
            if (!file->open(QIODevice::ReadOnly)) {
                error = QStringLiteral("the file cannot be read: %1 (%2)")
                            .arg(part.filePath, file->errorString());
                return nullptr;
            }
            head += "; filename=" + quotedParameter(part.fileName) + "\r\nContent-Type: " +
                    (part.contentType.isEmpty() ? QByteArray("application/octet-stream")
                                                : part.contentType.toUtf8());
            device->append(head + "\r\n\r\n");
            Segment segment;
            segment.file = file;
            segment.size = file->size();
            device->m_length += segment.size;
            device->m_segments.push_back(std::move(segment));
            device->append("\r\n");
        } else {
            device->append(head + "\r\n\r\n" + part.value.toUtf8() + "\r\n");
        }
    }
    device->append(dashBoundary + "--\r\n");
    device->open(QIODevice::ReadOnly);
    return device;
}

qint64 OneShotBody::bytesAvailable() const {
    return (m_length - m_read) + QIODevice::bytesAvailable();
}

qint64 OneShotBody::readData(char* data, qint64 maxSize) {
    qint64 done = 0;
    while (done < maxSize && m_current < m_segments.size()) {
        Segment& segment = m_segments[m_current];
        const qint64 wanted = std::min(maxSize - done, segment.size - m_offsetInSegment);
        qint64 got = 0;
        if (segment.file) {
            got = segment.file->read(data + done, wanted);
            // A file that shrank while it was sent would leave the announced length unmet.
            if (got <= 0)
                return done > 0 ? done : -1;
        } else {
            std::copy_n(segment.bytes.constData() + m_offsetInSegment, wanted, data + done);
            got = wanted;
        }
        done += got;
        m_offsetInSegment += got;
        if (m_offsetInSegment == segment.size) {
            ++m_current;
            m_offsetInSegment = 0;
        }
    }
    m_read += done;
    if (done == 0 && m_current >= m_segments.size())
        return -1;
    return done;
}

} // namespace zanth
