// A stand-in application library for the host tests: reports what the host
// handed it and follows commands on standard input.

#include "engine/app_entry.h"
#include "engine/engine.h"
#include "engine/engine_view.h"
#include "engine/top_level_window.h"
#include "plugins/window_manager/window_manager_service.h"

#include <QEvent>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Reports the launch context to standard output as one-word-tagged lines, then stays driven by
// text commands. The entry function prints the arguments, plug-in names and window size, hooks
// standard input into the Qt event loop, and returns, so commands are handled only once the loop
// runs. Each report is flushed at once, because a reader on a pipe would otherwise wait for a full
// buffer.
void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Two digits per byte keep spaces and line breaks in an argument from breaking the line format: "a
// b" becomes 612062. Empty text gives "-", so the field is never missing. The unsigned loop
// variable keeps bytes above 127 from giving a negative index.
std::string hex(const std::string& text) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

// Says "painted" once, at the first paint of the view.
class FirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            say("painted");
        }
        // The base class returns false, so the view still gets its paint event.
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

extern "C" Q_DECL_EXPORT int lumo_app_main(const engine::AppEntryContext* context) {
    engine::Engine* engine = context->engine;
    auto* windows = engine->service<plugins::WindowManagerService>();
    say("args " + std::to_string(context->arguments->size()));
    for (const std::string& argument : *context->arguments)
        say("arg " + hex(argument));
    say("plugins " + engine->pluginNames().join(QLatin1Char(',')).toStdString());
    QWidget* window = context->view->window();
    say("size " + std::to_string(window->width()) + "x" + std::to_string(window->height()));

    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, context->view);
    QObject::connect(notifier, &QSocketNotifier::activated, context->view, [=] {
        char buffer[256] = {};
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer - 1);
        if (n <= 0) {
            // At end of input the descriptor stays readable, so an enabled notifier would fire
            // without pause.
            notifier->setEnabled(false);
            return;
        }
        // "close\n" splits into "close" and an empty piece, which matches no branch.
        for (const QByteArray& command : QByteArray(buffer, n).split('\n')) {
            if (command == "close")
                engine->window()->requestClose(false);
            else if (command == "minimize")
                window->showMinimized();
            else if (command == "final")
                windows->destroy();
            else if (command == "state")
                say("state visible=" + std::to_string(window->isVisible()) +
                    " minimized=" + std::to_string(window->isMinimized()));
        }
    });
    context->view->installEventFilter(new FirstPaint(context->view));
    context->view->update();
    say("ready");
    return 0;
}
