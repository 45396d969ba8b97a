#pragma once

#include "http_message.h"

#include <QObject>
#include <QString>
#include <QTcpServer>

#include <cstdint>
#include <functional>
#include <memory>

namespace teststand {

namespace Internal {
class HttpConnection;
struct ResponderState;
} // namespace Internal

// Answers one request, now or later. Copies share the request; only the first send() counts, and a
// send() after the client went away does nothing.
class Responder {
public:
    void send(Reply reply) const;
    // False once answered or once the connection closed.
    bool isOpen() const;

private:
    friend class Internal::HttpConnection;
    explicit Responder(std::shared_ptr<Internal::ResponderState> state);
    std::shared_ptr<Internal::ResponderState> state_;
};

// Every reply still waiting out its delay (a script's "delayMs", a module's delay control) is sent
// now, on every connection; the number sent. A client that shows a loading state holds its reply
// back with a long delay and lets it go once it has seen that state, instead of waiting it out.
int releaseDelayedReplies();

// HTTP/1.1 on 127.0.0.1 with keep-alive; every complete request goes to the handler.
class HttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(Request request, Responder responder)>;

    explicit HttpServer(Handler handler, QObject* parent = nullptr);
    ~HttpServer() override;

    // Port 0 picks a free port.
    bool listen(quint16 port);
    quint16 port() const;
    QString errorString() const;
    // The last listen() failed because another socket holds the port.
    bool portTaken() const;

private:
    void acceptConnections();

    Handler handler_;
    QTcpServer server_;
    std::int64_t nextConnectionId_ = 1;
};

} // namespace teststand
