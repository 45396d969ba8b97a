// The program `mobile`: one instance per user session, one window, the engine
// running the application library from the folder "data" beside the program.

#include "command_line.h"
#include "engine_window.h"
#include "single_instance.h"

#include <QApplication>

#include <cstdio>

namespace {

constexpr char kInstanceName[] = "LUMO_WINDOWS";
constexpr char kWindowTitle[] = "LUMO Messenger";
constexpr QSize kWindowSize(1280, 720);

bool haveWindowSystem() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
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
