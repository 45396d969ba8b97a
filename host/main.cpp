// The program `mobile`: one instance per user session, one window, the engine
// running the application library from the folder "data" beside the program.

#include "command_line.h"
#include "engine_window.h"
#include "single_instance.h"

#include <QApplication>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kInstanceName[] = "LUMO_WINDOWS";
constexpr char kWindowTitle[] = "LUMO Messenger";
constexpr QSize kWindowSize(1280, 720);

// A compositor listens on a Unix socket named by WAYLAND_DISPLAY, relative to XDG_RUNTIME_DIR
// unless absolute; a stale name would make Qt's Wayland platform abort just like a dead X display.
bool waylandAnswers() {
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

bool xServerAnswers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

// Qt aborts the process when its platform finds no display, so look first. A platform chosen
// by name other than X is trusted; X must answer on DISPLAY, else a Wayland compositor must.
bool haveWindowSystem() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && xServerAnswers())
        return true;
    if (platform.isEmpty() && waylandAnswers()) {
        // Keep Qt away from the dead X display.
        qputenv("QT_QPA_PLATFORM", "wayland");
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Read before Qt sees argv: it decodes bad UTF-8 into replacement characters.
    std::vector<std::string> arguments = host::collectArguments(argc, argv);

    host::SingleInstance instance(QString::fromLatin1(kInstanceName));
    if (!instance.acquire()) {
        instance.notifyRunningInstance();
        return 0;
    }

    if (!haveWindowSystem()) {
        std::fputs("mobile: the window cannot be made: no display\n", stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    engine::EngineProject project = engine::EngineProject::forDataFolder(QStringLiteral("data"));
    project.entryPointArguments = std::move(arguments);

    auto window = std::make_unique<host::EngineWindow>(project);
    if (!window->create(QString::fromLatin1(kWindowTitle), kWindowSize)) {
        std::fprintf(stderr, "mobile: %s\n", qPrintable(window->errorText()));
        return 1;
    }
    window->setQuitWhenDestroyed(true);
    instance.listen([w = window.get()] { w->bringToFront(); });

    const int rc = QApplication::exec();
    window.reset();
    return rc;
}
