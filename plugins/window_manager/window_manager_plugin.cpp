#include "window_manager_plugin.h"

#include "engine/top_level_window.h"
#include "window_manager_service.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#if LUMO_WINDOW_MANAGER_XCB && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// The server time of the user's action that a startup id carries as "..._TIME<ms>", or 0 (X's
// CurrentTime) when it carries none.
quint32 startupIdTime(const QString& token) {
    const qsizetype at = token.lastIndexOf(QLatin1String("_TIME"));
    if (at < 0)
        return 0;
    bool ok = false;
    const qulonglong time = token.mid(at + 5).toULongLong(&ok);
    return ok && time <= 0xFFFFFFFFull ? quint32(time) : 0;
}

// Qt's own request names the time of the last event this program saw, which a window manager that
// prevents focus stealing refuses once the user has worked elsewhere since. A click on our
// notification is a user action too: ask again with its time, as a pager would name its own.
void askX11WindowManagerToActivate(QWindow* window, const QString& activationToken) {
#if LUMO_WINDOW_MANAGER_XCB && QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static const char kAtom[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof(kAtom) - 1, kAtom), nullptr);
    if (!atom)
        return;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen) {
        free(atom);
        return;
    }
    const quint32 time = startupIdTime(activationToken);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom->atom;
    // Source 1: an application asking for its own window, on behalf of the user's action at time.
    event.data.data32[0] = 1;
    event.data.data32[1] = time;
    event.data.data32[2] = 0;
    free(atom);
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
#else
    (void)window;
    (void)activationToken;
#endif
}

class WindowManagerPlugin final : public QObject,
                                  public engine::Plugin,
                                  public plugins::WindowManagerService {
public:
    explicit WindowManagerPlugin(engine::TopLevelWindow* window)
        : m_window(window), m_widget(window ? window->widget() : nullptr) {
        if (QWidget* w = widget())
            w->installEventFilter(this);
    }
    ~WindowManagerPlugin() override {
        if (QWidget* w = widget())
            w->removeEventFilter(this);
        const std::vector<plugins::WindowManagerListener*> listeners = std::move(m_listeners);
        for (plugins::WindowManagerListener* listener : listeners)
            listener->onWindowManagerGone();
    }

    void show() override {
        if (QWidget* w = widget()) {
            if (w->isMinimized())
                w->showNormal();
            else
                w->show();
        }
    }
    void hide() override {
        if (QWidget* w = widget())
            w->hide();
    }
    void focus(const QString& activationToken) override {
        QWidget* w = widget();
        if (!w)
            return;
        // showNormal only from the minimised state: a maximised window stays maximised.
        show();
        w->raise();
        QWindow* handle = w->windowHandle();
        if (!handle) {
            w->activateWindow();
            return;
        }
        const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        // Qt's Wayland shell passes this token to xdg-activation with the next activation request
        // and then drops it; without one the compositor may only mark the window as urgent.
        if (wayland && !activationToken.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
        handle->requestActivate();
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            askX11WindowManagerToActivate(handle, activationToken);
    }
    void minimize() override {
        if (QWidget* w = widget())
            w->showMinimized();
    }
    bool isVisible() const override {
        const QWidget* w = widget();
        return w && w->isVisible();
    }
    bool isMinimized() const override {
        const QWidget* w = widget();
        return w && w->isMinimized();
    }
    bool isFocused() const override {
        const QWidget* w = widget();
        const QWindow* handle = w ? w->windowHandle() : nullptr;
        return handle && w->isVisible() && handle->isActive() && !w->isMinimized();
    }
    QRect bounds() const override {
        const QWidget* w = widget();
        return w ? w->geometry() : QRect();
    }
    void setMinimumSize(QSize size) override {
        if (QWidget* w = widget())
            w->setMinimumSize(size);
    }
    void setMaximumSize(QSize size) override {
        if (QWidget* w = widget())
            w->setMaximumSize(size.isEmpty() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : size);
    }
    QSize minimumSize() const override {
        const QWidget* w = widget();
        return w ? w->minimumSize() : QSize();
    }
    QSize maximumSize() const override {
        const QWidget* w = widget();
        return w ? w->maximumSize() : QSize();
    }
    void setPreventClose(bool prevent) override { m_preventClose = prevent; }
    bool isPreventClose() const override { return m_preventClose; }
    void whenReadyToShow(std::function<void()> ready) override {
        if (!ready)
            return;
        // The host shows its window before it registers the plug-ins.
        QTimer::singleShot(0, this, [this, ready = std::move(ready)] {
            if (widget())
                ready();
        });
    }
    bool takeUnheardClose() override { return std::exchange(m_unheardClose, false); }
    void addListener(plugins::WindowManagerListener* listener) override {
        if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            m_listeners.push_back(listener);
    }
    void removeListener(plugins::WindowManagerListener* listener) override {
        std::erase(m_listeners, listener);
    }
    void destroy() override {
        if (m_window && m_widget) {
            m_destroying = true;
            m_window->requestClose(true);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != widget())
            return false;
        if (event->type() == QEvent::WindowStateChange) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            const bool wasMinimized = change->oldState().testFlag(Qt::WindowMinimized);
            const bool minimized = widget()->windowState().testFlag(Qt::WindowMinimized);
            if (minimized && !wasMinimized)
                notify(&plugins::WindowManagerListener::onWindowMinimize);
            else if (!minimized && wasMinimized)
                notify(&plugins::WindowManagerListener::onWindowRestore);
        } else if (event->type() == QEvent::Show) {
            m_unheardClose = false;
        } else if (event->type() == QEvent::Close && !m_destroying) {
            // Nobody listens yet (the application's stores are starting): the host hides the
            // window, and the close waits for the first listener that asks for it.
            if (m_listeners.empty())
                m_unheardClose = true;
            const QPointer<QObject> self(this);
            const bool prevent = m_preventClose;
            notify(&plugins::WindowManagerListener::onWindowClose);
            // A listener that ended the program made this the final close (Qt drops the nested
            // one that destroy() asked for): let it through.
            if (!self || m_destroying)
                return false;
            if (prevent)
                event->ignore();
            return prevent;
        }
        return false;
    }

private:
    QWidget* widget() const { return m_widget.data(); }

    // A listener may remove itself (or another) while it is told, or end the program.
    void notify(void (plugins::WindowManagerListener::*callback)()) {
        const QPointer<QObject> self(this);
        const std::vector<plugins::WindowManagerListener*> listeners = m_listeners;
        for (plugins::WindowManagerListener* listener : listeners) {
            if (!self)
                return;
            if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
                (listener->*callback)();
        }
    }

    engine::TopLevelWindow* m_window;
    QPointer<QWidget> m_widget;
    std::vector<plugins::WindowManagerListener*> m_listeners;
    bool m_preventClose = false;
    bool m_destroying = false;
    bool m_unheardClose = false;
};

} // namespace

void WindowManagerPluginRegisterWithRegistrar(EnginePluginRegistrarRef handle) {
    auto* registrar = engine::PluginRegistrar::fromHandle(handle);
    if (!registrar)
        return;
    auto plugin = std::make_unique<WindowManagerPlugin>(registrar->window());
    registrar->publishService<plugins::WindowManagerService>(plugin.get());
    registrar->addPlugin(std::move(plugin));
}
