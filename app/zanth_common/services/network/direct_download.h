#pragma once

#include "http_types.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QAbstractSocket;
class QFile;

namespace zanth {

// One GET whose body streams into a file, read off the connection by the client itself, so that
// the reply's framing is checked here: its length, or its chunks up to the last one. Qt's HTTP
// takes a connection that closes inside a chunked reply for the reply's end now and then, and a
// download cut short must never count as done. Redirects are followed within the origin only.
class DirectDownload : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        int statusCode = 0;
        HeaderList headers;  // names lower-cased
        QByteArray body;     // of a reply outside 200 to 299, up to 64 KB; the file has nothing then
        qint64 received = 0; // body bytes of a 2xx reply, all written to the file
        std::optional<FailureCause> failure;
        QString description;
        std::optional<QUrl> refusedRedirect;
    };

    DirectDownload(QUrl url, HeaderList headers, QFile& file, int stallTimeoutMs,
                   std::function<void(qint64, qint64)> onProgress);
    ~DirectDownload() override;

    void start();
    bool isDone() const { return m_done; }
    const Outcome& outcome() const { return m_outcome; }

Q_SIGNALS:
    void done();

private:
    enum class Stage { Status, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, Finished };
    enum class Framing { Length, Chunked, UntilClose };

    void connectTo(const QUrl& url);
    void sendRequest();
    void readAvailable();
    bool parse();
    bool readStatus(const QByteArray& line);
    bool headersDone();
    bool takeBody(const char* data, qint64 size);
    void connectionClosed();
    void fail(FailureCause cause, QString description);
    void finish();
    std::optional<QByteArray> takeLine();

    QUrl m_url;
    HeaderList m_requestHeaders;
    QFile& m_file;
    int m_stallTimeoutMs;
    std::function<void(qint64, qint64)> m_onProgress;
    std::unique_ptr<QAbstractSocket> m_socket;
    QTimer m_stall;
    QByteArray m_buffer;
    Stage m_stage = Stage::Status;
    Framing m_framing = Framing::UntilClose;
    qint64 m_remaining = 0; // of the body (Length) or of the chunk (ChunkData)
    qint64 m_total = -1;
    qint64 m_headerBytes = 0;
    int m_redirects = 0;
    bool m_done = false;
    Outcome m_outcome;
};

} // namespace zanth
