#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace zanth {

class ServiceNotRegistered : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The app-wide services found by type: singletons made at registration and lazy
// singletons made at first use. Unregistering disposes what was made; registering a
// type again replaces (and disposes) the earlier registration.
class ServiceRegistry {
public:
    template <typename T> using Disposer = std::function<void(T&)>;

    static ServiceRegistry& instance();

    template <typename T>
    void registerSingleton(std::shared_ptr<T> object, std::type_identity_t<Disposer<T>> dispose = {}) {
        add(typeid(T), typeName<T>(), std::move(object), {}, wrap(std::move(dispose)));
    }

    template <typename T>
    void registerLazySingleton(std::type_identity_t<std::function<std::shared_ptr<T>()>> factory,
                               std::type_identity_t<Disposer<T>> dispose = {}) {
        add(
            typeid(T), typeName<T>(), nullptr,
            [factory = std::move(factory)]() -> std::shared_ptr<void> { return factory(); },
            wrap(std::move(dispose)));
    }

    // Throws ServiceNotRegistered when T is unknown.
    template <typename T> T& get() { return *static_cast<T*>(resolve(typeid(T), typeName<T>(), true)); }
    // Null when T is unknown.
    template <typename T> T* find() { return static_cast<T*>(resolve(typeid(T), typeName<T>(), false)); }
    template <typename T> bool isRegistered() const { return m_entries.count(typeid(T)) != 0; }
    // True when T is registered and its object exists (a lazy one has been made).
    template <typename T> bool isReady() const;

    template <typename T> void unregister() { remove(typeid(T)); }
    // The registered types' names without their namespaces, in the order of registration (a
    // type registered again moves to the end).
    std::vector<std::string> registrationOrder() const;
    // Unregisters everything, the last registered first.
    void reset();

private:
    using ErasedDisposer = std::function<void(void*)>;
    struct Entry {
        std::string name;
        std::shared_ptr<void> object;
        std::function<std::shared_ptr<void>()> factory;
        ErasedDisposer dispose;
        bool creating = false;
    };

    template <typename T> static std::string typeName() { return typeid(T).name(); }
    template <typename T> static ErasedDisposer wrap(Disposer<T> dispose) {
        if (!dispose)
            return {};
        return [dispose = std::move(dispose)](void* p) { dispose(*static_cast<T*>(p)); };
    }

    void add(std::type_index type, std::string name, std::shared_ptr<void> object,
             std::function<std::shared_ptr<void>()> factory, ErasedDisposer dispose);
    void* resolve(std::type_index type, const std::string& name, bool required);
    void remove(std::type_index type);

    std::unordered_map<std::type_index, Entry> m_entries;
    std::vector<std::type_index> m_order;
};

template <typename T> bool ServiceRegistry::isReady() const {
    const auto it = m_entries.find(typeid(T));
    return it != m_entries.end() && it->second.object != nullptr;
}

} // namespace zanth
