#pragma once

#include "http_types.h"

#include <QIODevice>

#include <memory>
#include <vector>

class QFile;

namespace zanth {

// A request body that can be read once only. Qt sends a request again when its connection
// closes before a reply, and it does so only with a body it can rewind: a body it cannot
// rewind ends in ContentReSendError instead, so the request reaches the server at most once.
// File parts stream from their files; nothing is read into memory ahead.
class OneShotBody final : public QIODevice {
public:
    // The bytes of a plain body.
    explicit OneShotBody(QByteArray bytes, QObject* parent = nullptr);
    // A multipart/form-data body with the boundary given; every file is opened now, so an
    // unreadable one fails before anything is sent (the reason in `error`, nullptr returned).
    static std::unique_ptr<OneShotBody> multipart(const MultipartBody& body, QString& error);

    qint64 length() const { return m_length; }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Segment {
        QByteArray bytes;
        QFile* file = nullptr; // owned through the QObject tree
        qint64 size = 0;
    };
    OneShotBody() = default;
    void append(QByteArray bytes);

    std::vector<Segment> m_segments;
    std::size_t m_current = 0;
    qint64 m_offsetInSegment = 0;
    qint64 m_length = 0;
    qint64 m_read = 0;
};

} // namespace zanth
