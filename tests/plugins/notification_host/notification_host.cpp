// A freedesktop notification server for tests, with a control interface of its own that lists the
// Notify calls, emits the server's signals and changes how it answers.
//
//   notification_host -- <program> [arguments...]
//
// runs the program once the server is on the session bus and exits with its exit code.

#include "notification_host_protocol.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTextStream>
#include <QVariantMap>

namespace {

constexpr const char* serverPath = "/org/freedesktop/Notifications";
constexpr const char* serverInterface = "org.freedesktop.Notifications";

// One object answers on both paths that main registers, and sorts messages by interface rather
// than by path. Notify calls land in m_calls and closed ids in m_closed, where a test reads them
// through the control interface. The same interface sets m_mode and m_capabilities, which decide
// the server's later answers.
class Host final : public QDBusVirtualObject {
public:
    explicit Host(QDBusConnection bus) : m_bus(std::move(bus)) {}

    QString introspect(const QString&) const override { return QString(); }

    // Returning false makes Qt D-Bus answer the caller with an error, so an unknown member name
    // fails the call instead of being ignored.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        const QVariantList args = message.arguments();
        if (message.interface() == QLatin1String(serverInterface))
            return server(message, connection, member, args);
        if (message.interface() != QLatin1String(notificationhost::controlInterface))
            return false;
        QVariantList reply;
        // m_lastId keeps counting across a reset, so new notifications do not start again from the
        // ids of an earlier test. The service name is not touched either: after Release, a test
        // has to call Acquire as well.
        if (member == QLatin1String("Reset")) {
            m_calls.clear();
            m_closed.clear();
            m_capabilities.clear();
            m_mode = QStringLiteral("answer");
        } else if (member == QLatin1String("SetCapabilities")) {
            m_capabilities = args.value(0).toStringList();
        } else if (member == QLatin1String("SetMode")) {
            m_mode = args.value(0).toString();
        } else if (member == QLatin1String("NotifyCount")) {
            // The cast fixes the D-Bus type as a 32-bit integer, whatever the width of the
            // container's size type.
            reply << int(m_calls.size());
        } else if (member == QLatin1String("NotifyCall")) {
            // An index past the end gives an empty map, not an error.
            reply << m_calls.value(args.value(0).toInt());
        } else if (member == QLatin1String("Closed")) {
            QVariantList ids;
            for (const uint id : m_closed)
                ids << id;
            // Wrapped in a QVariant, the list goes in as one argument. Appending ids itself would
            // spread it: closed ids 3 and 4 would become two arguments.
            reply << QVariant(ids);
        } else if (member == QLatin1String("EmitActionInvoked")) {
            // toUInt and toString fix the signal's argument types, whatever integer type the test
            // passed in. The signal goes out before the reply to this control call.
            emitSignal("ActionInvoked", {args.value(0).toUInt(), args.value(1).toString()});
        } else if (member == QLatin1String("EmitActivationToken")) {
            emitSignal("ActivationToken", {args.value(0).toUInt(), args.value(1).toString()});
        } else if (member == QLatin1String("EmitClosed")) {
            emitSignal("NotificationClosed", {args.value(0).toUInt(), args.value(1).toUInt()});
        } else if (member == QLatin1String("EmitReplied")) {
            emitSignal("NotificationReplied", {args.value(0).toUInt(), args.value(1).toString()});
        } else if (member == QLatin1String("Release")) {
            // The connection keeps its unique name, so control calls addressed to that name still
            // arrive and Acquire can undo this.
            m_bus.unregisterService(QLatin1String(notificationhost::service));
        } else if (member == QLatin1String("Acquire")) {
            m_bus.registerService(QLatin1String(notificationhost::service));
        } else {
            return false;
        }
        connection.send(message.createReply(reply));
        return true;
    }

private:
    bool server(const QDBusMessage& message, const QDBusConnection& connection, const QString& member,
                const QVariantList& args) {
        if (member == QLatin1String("GetCapabilities")) {
            connection.send(message.createReply(QVariantList{m_capabilities}));
        } else if (member == QLatin1String("GetServerInformation")) {
            connection.send(message.createReply({QStringLiteral("notification_host"), QStringLiteral("lumo"),
                                                 QStringLiteral("1"), QStringLiteral("1.2")}));
        } else if (member == QLatin1String("CloseNotification")) {
            // The id is recorded even if no notification has it, and no NotificationClosed
            // follows; a test sends that signal with EmitClosed.
            m_closed << args.value(0).toUInt();
            connection.send(message.createReply());
        } else if (member == QLatin1String("Notify")) {
            QVariantMap call;
            call.insert(QLatin1String(notificationhost::keyAppName), args.value(0));
            call.insert(QLatin1String(notificationhost::keyReplacesId), args.value(1));
            call.insert(QLatin1String(notificationhost::keySummary), args.value(3));
            call.insert(QLatin1String(notificationhost::keyBody), args.value(4));
            call.insert(QLatin1String(notificationhost::keyActions), args.value(5));
            // The nested map arrives as a QDBusArgument and has to be demarshalled before a key
            // can be looked up.
            const QVariantMap hints = qdbus_cast<QVariantMap>(args.value(6));
            call.insert(QLatin1String(notificationhost::keyDesktopEntry),
                        hints.value(QStringLiteral("desktop-entry")));
            uint id = 0;
            if (m_mode == QLatin1String("answer")) {
                const uint replaces = args.value(1).toUInt();
                // A replacement keeps its id and leaves the counter alone. With m_lastId at 4,
                // replaces_id 0 is answered with 5, and a later call with replaces_id 5 gets 5
                // again.
                id = replaces ? replaces : ++m_lastId;
                connection.send(message.createReply(QVariantList{id}));
            } else if (m_mode == QLatin1String("error")) {
                connection.send(
                    message.createErrorReply(QStringLiteral("org.freedesktop.Notifications.Error"),
                                             QStringLiteral("refused by the test")));
            }
            // "silent": no answer at all.
            call.insert(QLatin1String(notificationhost::keyId), id);
            // Refused and unanswered calls are recorded too, with id 0, so a test can see that
            // Notify arrived even when the caller got no id.
            m_calls << call;
        } else {
            return false;
        }
        // This must be true in "silent" mode as well: false would make Qt D-Bus send an error, and
        // the caller would not run into its time-out.
        return true;
    }

    // Without a destination the signal is a broadcast. It carries the server's path and interface
    // but does not need the service name, which may be released at the time.
    void emitSignal(const char* name, const QVariantList& args) {
        QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(serverPath),
                                                         QLatin1String(serverInterface), QLatin1String(name));
        signal.setArguments(args);
        m_bus.send(signal);
    }

    QDBusConnection m_bus;
    QList<QVariantMap> m_calls;
    QList<uint> m_closed;
    QStringList m_capabilities;
    QString m_mode = QStringLiteral("answer");
    uint m_lastId = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Just the leading "--" is dropped; a later one belongs to the program's own arguments.
    if (!args.isEmpty() && args.first() == QLatin1String("--"))
        args.removeFirst();
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: notification_host -- <program> [arguments...]" << Qt::endl;
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QTextStream(stderr) << "notification_host: no session bus" << Qt::endl;
        return 2;
    }
    Host host(bus);
    // The objects are registered before the name, so a client that sees the name appear finds them
    // in place. registerService fails when another process holds the name.
    if (!bus.registerVirtualObject(QLatin1String(serverPath), &host) ||
        !bus.registerVirtualObject(QLatin1String(notificationhost::controlPath), &host) ||
        !bus.registerService(QLatin1String(notificationhost::service))) {
        QTextStream(stderr) << "notification_host: cannot take the notification service" << Qt::endl;
        return 2;
    }
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Passing the unique name lets the program reach the control interface while the service name
    // is released.
    env.insert(QLatin1String(notificationhost::environmentVariable), bus.baseService());
    program.setProcessEnvironment(env);
    // After a crash the code is not meaningful, so the host exits with 1.
    QObject::connect(&program, &QProcess::finished, &app, [&app](int code, QProcess::ExitStatus status) {
        app.exit(status == QProcess::NormalExit ? code : 1);
    });
    // A program that fails to start emits no finished signal, so without this the event loop would
    // keep running.
    QObject::connect(&program, &QProcess::errorOccurred, &app, [&app](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            app.exit(2);
    });
    // start takes args by reference and so sees the list after takeFirst: {"prog", "-v"} runs prog
    // with {"-v"}.
    program.start(args.takeFirst(), args);
    return app.exec();
}
