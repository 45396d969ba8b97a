#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using TextHeaders = std::vector<std::pair<QString, QString>>;

struct RecordedRequest {
    std::int64_t id = 0;
    std::int64_t connectionId = 0;
    QString method;
    QString path;  // as sent, still percent-encoded
    QString query; // raw, without the "?"
    TextHeaders headers;
    QByteArray body;
    bool bodyWasBinary = false; // not UTF-8, so the stand passed it as base64
    QDateTime receivedAt;

    // First header of that name, case-insensitive; a null string when absent.
    QString header(QStringView name) const;
};

enum class StandFault {
    None,
    Drop,    // close the connection without any reply
    Partial, // status line, headers and sendBytes of the body, then close
    Hang,    // take the request and never answer
};

// A scripted reply or fault; the first script that matches a request answers it.
struct StandScript {
    QString method{}; // empty: any method
    QString path{};   // exact path or a pattern with {param}
    int status = 200;
    TextHeaders headers{};
    QString body{};     // text body, or
    std::string json{}; // JSON text, sent as application/json
    StandFault fault = StandFault::None;
    int delayMs = 0;
    int times = 1;        // 0: for ever
    qint64 sendBytes = 0; // Partial: body bytes sent before the close
    bool chunked = false; // Transfer-Encoding: chunked
    qint64 repeat = 1;    // the body goes out this many times over
};

// The real teststand program on a free loopback port, for one test or one suite.
// Qt may resend a request, whatever its method, when the connection closes before any reply, and
// how often depends on that connection's past: script a drop for a Qt caller with times 0 and
// remove it afterwards.
class TestStand {
public:
    struct Options {
        QString fixturesDir = {}; // empty: the stand's own fixtures
        QString stateDir = {};    // empty: everything in memory
        quint16 port = 0;    // 0: a free one
    };

    // Throws std::runtime_error when the stand does not come up within 10 s.
    TestStand();
    explicit TestStand(Options options);
    ~TestStand();
    TestStand(const TestStand&) = delete;
    TestStand& operator=(const TestStand&) = delete;

    quint16 port() const { return port_; }
    QUrl baseUrl() const;
    // baseUrl() joined with a path that may carry a query: url("/a?b=1").
    QUrl url(const QString& pathAndQuery) const;
    bool isRunning() const;
    // Ends the stand as a signal does (it writes its state first) and gives its exit code, -1 when it
    // had to be killed.
    int stop();

    // Control calls wait for the answer; they throw std::runtime_error on failure.
    std::vector<RecordedRequest> requests(const QString& pathPrefix = {});
    void clearRequests();
    // Returns the script's id, for removeScript().
    std::int64_t script(const StandScript& script);
    void removeScript(std::int64_t id);
    void reset();
    // What the homeserver recorded of requests and replies outside the Matrix definitions: the JSON
    // text of the list, "[]" when there is none.
    QByteArray matrixViolations();
    void clearMatrixViolations();
    // Any call of the stand's own control routes (/_stand/...); gives the reply's body.
    QByteArray control(const QByteArray& verb, const QString& pathAndQuery, const QByteArray& body = {});

private:
    QProcess process_;
    quint16 port_ = 0;
    std::unique_ptr<QNetworkAccessManager> network_;
};

} // namespace testsupport
