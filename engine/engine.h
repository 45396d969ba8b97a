#pragma once

#include "binary_messenger.h"
#include "engine_export.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace engine {

class PluginRegistrar;
class TopLevelWindow;

class ENGINE_EXPORT Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    BinaryMessenger* messenger() { return &m_messenger; }

    // The same registrar for the same name, created on first request.
    PluginRegistrar* registrarForPlugin(const QString& name);
    // Names in the order their registrars were made.
    QStringList pluginNames() const;

    template <typename T> T* service() const { return static_cast<T*>(findService(T::serviceName)); }
    void* findService(const char* serviceName) const;

    void setView(QWidget* view) { m_view = view; }
    QWidget* view() const { return m_view; }
    void setWindow(TopLevelWindow* window) { m_window = window; }
    TopLevelWindow* window() const { return m_window; }

    // Releases the plug-ins, last registered first. Runs once; later calls do nothing.
    void shutdown();
    bool isShutDown() const { return m_shutDown; }

private:
    friend class PluginRegistrar;
    void publishService(const char* serviceName, void* service);
    void withdrawService(const char* serviceName);

    BinaryMessenger m_messenger;
    std::vector<std::unique_ptr<PluginRegistrar>> m_registrars;
    std::map<std::string, void*> m_services;
    QWidget* m_view = nullptr;
    TopLevelWindow* m_window = nullptr;
    bool m_shutDown = false;
};

} // namespace engine
