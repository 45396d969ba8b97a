#include "service_registry.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace zanth {

ServiceRegistry& ServiceRegistry::instance() {
    static ServiceRegistry registry;
    return registry;
}

void ServiceRegistry::add(std::type_index type, std::string name, std::shared_ptr<void> object,
                          std::function<std::shared_ptr<void>()> factory, ErasedDisposer dispose) {
    // A second registration of a type replaces the first.
    if (m_entries.count(type))
        remove(type);
    m_entries.emplace(type,
                      Entry{std::move(name), std::move(object), std::move(factory), std::move(dispose)});
    m_order.push_back(type);
}

void* ServiceRegistry::resolve(std::type_index type, const std::string& name, bool required) {
    const auto it = m_entries.find(type);
    if (it == m_entries.end()) {
        if (required)
            throw ServiceNotRegistered("service not registered: " + name);
        return nullptr;
    }
    Entry& entry = it->second;
    if (!entry.object && entry.factory) {
        if (entry.creating)
            throw std::logic_error("service depends on itself: " + name);
        entry.creating = true;
        std::shared_ptr<void> made;
        try {
            made = entry.factory();
        } catch (...) {
            // A later lookup may try again.
            m_entries.at(type).creating = false;
            throw;
        }
        // The factory may have registered other services; look the entry up again.
        Entry& current = m_entries.at(type);
        current.creating = false;
        current.object = std::move(made);
        return current.object.get();
    }
    return entry.object.get();
}

void ServiceRegistry::remove(std::type_index type) {
    const auto it = m_entries.find(type);
    if (it == m_entries.end())
        return;
    Entry entry = std::move(it->second);
    m_entries.erase(it);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), type), m_order.end());
    if (entry.object && entry.dispose)
        entry.dispose(entry.object.get());
}

std::vector<std::string> ServiceRegistry::registrationOrder() const {
    std::vector<std::string> names;
    names.reserve(m_order.size());
    for (const std::type_index& type : m_order) {
        std::string name = m_entries.at(type).name;
#if defined(__GNUG__)
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
        if (status == 0 && demangled)
            name = demangled.get();
#endif
        const auto last = name.rfind("::");
        names.push_back(last == std::string::npos ? name : name.substr(last + 2));
    }
    return names;
}

void ServiceRegistry::reset() {
    while (!m_order.empty())
        remove(m_order.back());
}

} // namespace zanth
