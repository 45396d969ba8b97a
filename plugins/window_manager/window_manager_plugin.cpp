#include "window_manager_plugin.h"

#include "engine/top_level_window.h"
#include "window_manager_service.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <vector>

namespace {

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
    void focus() override {
        if (QWidget* w = widget()) {
            // showNormal only from the minimised state: a maximised window stays maximised.
            show();
            w->raise();
            if (QWindow* handle = w->windowHandle())
                handle->requestActivate();
            else
                w->activateWindow();
        }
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
        } else if (event->type() == QEvent::Close && !m_destroying) {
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
