#include "window_manager_plugin.h"

#include "engine/top_level_window.h"
#include "window_manager_service.h"

#include <QWidget>

namespace {

class WindowManagerPlugin final : public engine::Plugin, public plugins::WindowManagerService {
public:
    explicit WindowManagerPlugin(engine::TopLevelWindow* window) : m_window(window) {}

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
            show();
            w->raise();
            w->activateWindow();
        }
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
        return w && w->isActiveWindow();
    }
    void setMinimumSize(QSize size) override {
        if (QWidget* w = widget())
            w->setMinimumSize(size);
    }
    void setMaximumSize(QSize size) override {
        if (QWidget* w = widget())
            w->setMaximumSize(size.isEmpty() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : size);
    }
    void destroy() override {
        if (m_window)
            m_window->requestClose(true);
    }

private:
    QWidget* widget() const { return m_window ? m_window->widget() : nullptr; }

    engine::TopLevelWindow* m_window;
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
