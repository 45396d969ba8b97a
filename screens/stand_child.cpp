/*
 * Starts the teststand process, reads the port it chose from its first output line, and then
 * drives it over HTTP. The constructor either ends with a checked port and the object in the list
 * of running stands, or throws. control() is a blocking call that turns a local event loop, so
 * other code can run in the middle of it.
 */
#include "stand_child.h"

#include "screens_paths.h"

#include <QDeadlineTimer>
#include <QList>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

#include <sys/prctl.h>

#include <csignal>
#include <memory>
#include <stdexcept>

namespace screens {

namespace {

constexpr int kStandStartMs = 10000;
constexpr int kStandStopMs = 3000;

std::runtime_error standFailure(const QString& message) {
    return std::runtime_error(("teststand: " + message).toStdString());
}

// The stands running now, in the order they started.
QList<StandChild*>& running() {
    static QList<StandChild*> stands;
    return stands;
}

} // namespace

StandChild::StandChild() {
    // Standard error passes through to this program's own; standard output stays piped, since the
    // port line is read from it.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The stand goes with this program, also when it is killed.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Port 0 leaves the choice of a free port to the system, so the real one has to be read back.
    m_process.start(QString::fromUtf8(screens_paths::teststandBinary()),
                    {QStringLiteral("--port"), QStringLiteral("0")});
    if (!m_process.waitForStarted(kStandStartMs))
        throw standFailure("cannot start " + QString::fromUtf8(screens_paths::teststandBinary()) + ": " +
                           m_process.errorString());
    // One deadline spans the loop: when output arrives without a whole line, the next wait gets
    // only what is left of the 10 s.
    const QDeadlineTimer deadline(kStandStartMs);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            // The destructor does not run when the constructor throws, so the process is ended
            // here.
            m_process.kill();
            m_process.waitForFinished(kStandStopMs);
            throw standFailure(QStringLiteral("no port line within 10 s"));
        }
    }
    // Its first line: "teststand port N".
    const QByteArray line = m_process.readLine().trimmed();
    bool ok = false;
    // "teststand port 40123" leaves "40123" and gives port 40123; 0, 65536 or trailing letters are
    // refused below.
    const uint port = line.mid(QByteArrayLiteral("teststand port ").size()).toUInt(&ok);
    if (!line.startsWith("teststand port ") || !ok || port == 0 || port > 65535) {
        m_process.kill();
        m_process.waitForFinished(kStandStopMs);
        throw standFailure("unexpected first line: " + QString::fromUtf8(line));
    }
    m_port = quint16(port);
    m_network.setProxy(QNetworkProxy::NoProxy);
    running().append(this);
}

StandChild::~StandChild() {
    running().removeAll(this);
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(kStandStopMs)) {
        m_process.kill();
        m_process.waitForFinished(kStandStopMs);
    }
}

QByteArray StandChild::control(const QByteArray& verb, const QString& path, const QByteArray& json) {
    QNetworkRequest request(QUrl(origin().toString() + path));
    if (!json.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, verb, json));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kStandStartMs, &loop, &QEventLoop::quit);
    // A reply that has already finished would not signal again, and the loop would sit out its 10
    // s.
    if (!reply->isFinished())
        loop.exec();
    if (!reply->isFinished()) {
        reply->abort();
        throw standFailure(QString::fromLatin1(verb) + ' ' + path + " got no answer");
    }
    // Without an HTTP response, as when the connection is refused, the attribute is empty and
    // gives 0, which the range check turns into a throw.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->readAll();
    if (status < 200 || status > 299)
        throw standFailure(QStringLiteral("%1 %2: %3 %4")
                               .arg(QString::fromLatin1(verb), path)
                               .arg(status)
                               .arg(QString::fromUtf8(answer)));
    return answer;
}

void StandChild::releaseDelayedReplies() {
    // A copy: a stand may go while another's control call turns the event loop.
    const QList<StandChild*> stands = running();
    for (StandChild* stand : stands)
        if (running().contains(stand))
            stand->control("POST", QStringLiteral("/_stand/release"));
}

} // namespace screens
