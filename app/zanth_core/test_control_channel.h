#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

namespace boost::json {
class object;
}

namespace zanth::messenger::voip {
class VoipService;
}

namespace zanth {

class ServiceRegistry;

// A few JSON commands for the end-to-end call test, one object per line on a local socket, one
// reply per line: "call" {roomId, video}, "push" {data}, "press" {objectName}, "network" (the
// connection changes from wired to wireless or back, as the platform would report), "state". It opens
// only when LUMO_TEST_CONTROL names a socket, inside the user's own runtime folder; the program's
// own start never sets it.
class TestControlChannel : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kVariable = "LUMO_TEST_CONTROL";

    // Null when the variable is unset or the socket cannot be made safely (the reason is logged).
    // `livePipelines` counts the media engine's pipelines, for the check that a call leaves none.
    static TestControlChannel* openFromEnvironment(ServiceRegistry& registry, std::function<int()> livePipelines,
                                                   QObject* parent);
    // The socket's path for a name: null when the name is not a plain file name or the runtime
    // folder is missing, not the user's, or open to others.
    static QString socketPath(const QString& name, QString* why);

    TestControlChannel(ServiceRegistry& registry, QObject* parent = nullptr);
    void setLivePipelines(std::function<int()> count) { m_livePipelines = std::move(count); }
    bool listen(const QString& path, QString* why);
    QString path() const { return m_path; }

    // One command's reply, for the socket and the tests.
    QByteArray answer(const QByteArray& line);

private:
    QByteArray answerCall(messenger::voip::VoipService* service, const boost::json::object& command);
    QByteArray answerPush(messenger::voip::VoipService* service, const boost::json::object& command);
    QByteArray answerPress(const boost::json::object& command);
    QByteArray answerNetwork(messenger::voip::VoipService* service);
    QByteArray answerState(messenger::voip::VoipService* service);

    ServiceRegistry& m_registry;
    std::function<int()> m_livePipelines;
    QLocalServer m_server;
    QString m_path;
};

} // namespace zanth
