/*
 * Runs the test back end as a console process: it reads the options, binds the port, loads kept
 * state when asked, prints the port and runs the Qt event loop until SIGTERM or SIGINT. A stop
 * signal reaches the loop through a pipe: the handler writes one byte, and a socket notifier on
 * the other end calls quit(). The steps in main() are ordered, with the port bound before the
 * state folder is opened and the state written only after the loop has ended. Its own diagnostics
 * go to stderr, while the port line goes to stdout.
 */
#include "build_paths.h"
#include "endpoint_module.h"
#include "stand.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <exception>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Read end first, write end second. Global because a signal handler is passed no context of its
// own.
int signalPipe[2] = {-1, -1};

// Runs in signal context, where write() is allowed but Qt calls are not. The pipe is non-blocking,
// so when it is full the byte is dropped instead of hanging the handler; the unread bytes already
// there wake the loop anyway.
void onStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// The pipe must exist before the handlers do, or an early signal would write to descriptor -1.
bool installStopSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // With the default action, a write to a socket whose peer has closed would end the process;
    // ignored, that write just fails with EPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

// Exit codes: 2 for a start that cannot work, 3 when only the port is taken (a caller may pick
// another one).
int fail(const QString& message, int code = 2) {
    std::fprintf(stderr, "teststand: %s\n", qPrintable(message));
    return code;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("teststand"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local test back end on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on, 0 for a free one."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption fixturesOption(QStringLiteral("fixtures"),
                                            QStringLiteral("Folder of fixture files."), QStringLiteral("DIR"),
                                            QString::fromUtf8(teststand_paths::defaultFixturesDir()));
    const QCommandLineOption stateOption(
        QStringLiteral("state"),
        QStringLiteral("Folder that keeps what clients change (tokens, rooms, events, media, settings, "
                       "files) across runs; without it everything stays in memory."),
        QStringLiteral("DIR"));
    parser.addOption(portOption);
    parser.addOption(fixturesOption);
    parser.addOption(stateOption);
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return fail(
            QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst()));

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // Checked before the cast to quint16, which would wrap: 65536 would become 0 and pick a free
    // port.
    if (!portOk || port > 65535)
        return fail(QStringLiteral("--port takes a number from 0 to 65535"));
    const QString fixturesDir = parser.value(fixturesOption);
    if (!QFileInfo(fixturesDir).isDir())
        return fail(QStringLiteral("fixtures folder \"%1\" not found").arg(fixturesDir));

    if (!installStopSignals())
        return fail(QStringLiteral("cannot install signal handlers"));
    // A signal that arrives before exec() leaves its byte in the pipe, so the notifier fires once
    // the loop starts and the stop is not lost.
    QSocketNotifier stopNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });

    try {
        teststand::Stand stand(fixturesDir);
        teststand::EndpointModule::registerAll(stand);
        // Comes before the state folder, so a taken port ends the run with code 3 without touching
        // kept state.
        if (!stand.listen(static_cast<quint16>(port))) {
            if (stand.portTaken())
                return fail(
                    QStringLiteral("port %1 on 127.0.0.1 is taken: %2").arg(port).arg(stand.errorString()),
                    3);
            return fail(
                QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(stand.errorString()));
        }
        if (parser.isSet(stateOption)) {
            const QString stateDir = parser.value(stateOption);
            if (stateDir.isEmpty())
                return fail(QStringLiteral("--state takes a folder"));
            const teststand::Stand::StateOpened opened = stand.useStateFolder(stateDir);
            switch (opened.outcome) {
            case teststand::Stand::StateOpened::Outcome::New:
                std::fprintf(stderr, "teststand: state kept in %s (new)\n", qPrintable(opened.file));
                break;
            case teststand::Stand::StateOpened::Outcome::Restored:
                std::fprintf(stderr, "teststand: state restored from %s\n", qPrintable(opened.file));
                break;
            case teststand::Stand::StateOpened::Outcome::Unreadable:
                std::fprintf(stderr,
                             "teststand: the state in %s cannot be read (%s); starting empty, the file is "
                             "kept as %s\n",
                             qPrintable(opened.file), qPrintable(opened.reason),
                             qPrintable(opened.keptAside));
                break;
            }
        }
        // Asks the stand, not the option: with --port 0 the real number exists only after
        // listen().
        std::printf("teststand port %u\n", static_cast<unsigned>(stand.port()));
        // Stdout into a pipe is block-buffered, so without the flush a waiting parent would not
        // see the line while the loop runs.
        std::fflush(stdout);
        const int code = QCoreApplication::exec();
        QString error;
        if (!stand.saveState(&error))
            return fail(QStringLiteral("cannot write the state: %1").arg(error));
        return code;
    } catch (const std::exception& error) {
        return fail(QString::fromUtf8(error.what()));
    }
}
