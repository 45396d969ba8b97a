#include "engine.h"

#include "plugin_registrar.h"
#include "top_level_window.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEngine, "lumo.engine")

namespace engine {

Plugin::~Plugin() = default;
TopLevelWindow::~TopLevelWindow() = default;

PluginRegistrar::PluginRegistrar(Engine* engine, QString name) : m_engine(engine), m_name(std::move(name)) {}

PluginRegistrar::~PluginRegistrar() {
    for (const char* service : m_services)
        m_engine->withdrawService(service);
    // Plug-ins go in reverse order of registration, like the registrars themselves.
    while (!m_plugins.empty())
        m_plugins.pop_back();
}

PluginRegistrar* PluginRegistrar::fromHandle(EnginePluginRegistrarRef handle) {
    return reinterpret_cast<PluginRegistrar*>(handle);
}

EnginePluginRegistrarRef PluginRegistrar::handle() {
    return reinterpret_cast<EnginePluginRegistrarRef>(this);
}

BinaryMessenger* PluginRegistrar::messenger() const {
    return m_engine->messenger();
}

QWidget* PluginRegistrar::view() const {
    return m_engine->view();
}

TopLevelWindow* PluginRegistrar::window() const {
    return m_engine->window();
}

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin) {
    if (plugin)
        m_plugins.push_back(std::move(plugin));
}

void PluginRegistrar::publish(const char* serviceName, void* service) {
    m_engine->publishService(serviceName, service);
    m_services.push_back(serviceName);
}

Engine::Engine() = default;

Engine::~Engine() {
    shutdown();
}

PluginRegistrar* Engine::registrarForPlugin(const QString& name) {
    for (const auto& registrar : m_registrars) {
        if (registrar->name() == name)
            return registrar.get();
    }
    if (m_shutDown)
        return nullptr;
    m_registrars.push_back(std::make_unique<PluginRegistrar>(this, name));
    return m_registrars.back().get();
}

QStringList Engine::pluginNames() const {
    QStringList names;
    for (const auto& registrar : m_registrars)
        names << registrar->name();
    return names;
}

void* Engine::findService(const char* serviceName) const {
    const auto it = m_services.find(serviceName);
    return it == m_services.end() ? nullptr : it->second;
}

void Engine::publishService(const char* serviceName, void* service) {
    if (m_services.count(serviceName))
        qCWarning(lcEngine) << "service published twice, the later one wins:" << serviceName;
    m_services[serviceName] = service;
}

void Engine::withdrawService(const char* serviceName) {
    m_services.erase(serviceName);
}

void Engine::shutdown() {
    if (m_shutDown)
        return;
    m_shutDown = true;
    while (!m_registrars.empty())
        m_registrars.pop_back();
    m_services.clear();
}

} // namespace engine
