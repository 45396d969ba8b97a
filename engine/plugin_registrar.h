#pragma once

#include "binary_messenger.h"
#include "engine_export.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;

// The handle a plug-in's C registration function receives.
typedef struct EnginePluginRegistrar* EnginePluginRegistrarRef;

namespace engine {

class Engine;
class TopLevelWindow;

// Base of every plug-in object; the registrar owns it.
class ENGINE_EXPORT Plugin {
public:
    virtual ~Plugin();
};

// One per plug-in name. Owns what the plug-in registers until the engine shuts down.
class ENGINE_EXPORT PluginRegistrar {
public:
    PluginRegistrar(Engine* engine, QString name);
    ~PluginRegistrar();
    PluginRegistrar(const PluginRegistrar&) = delete;
    PluginRegistrar& operator=(const PluginRegistrar&) = delete;

    static PluginRegistrar* fromHandle(EnginePluginRegistrarRef handle);
    EnginePluginRegistrarRef handle();

    const QString& name() const { return m_name; }
    Engine* engine() const { return m_engine; }
    BinaryMessenger* messenger() const;
    // The engine's root view and the top-level window that holds it (null without a window).
    QWidget* view() const;
    TopLevelWindow* window() const;

    void addPlugin(std::unique_ptr<Plugin> plugin);

    // A typed service the plug-in publishes for the application; T names itself
    // with a static `serviceName`. The service must live as long as the registrar.
    template <typename T> void publishService(T* service);

private:
    void publish(const char* serviceName, void* service);

    Engine* m_engine;
    QString m_name;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
    std::vector<const char*> m_services;
};

} // namespace engine

#include "engine.h"

template <typename T> void engine::PluginRegistrar::publishService(T* service) {
    publish(T::serviceName, static_cast<void*>(service));
}
