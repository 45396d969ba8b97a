#pragma once

#include "app.h"
#include "backends.h"
#include "storage_settings.h"
#include "string_to_base64.h"

#include <QCoroTask>
#include <QMap>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class ServiceRegistry;

// The settings every subsystem is handed, kept in the service registry by the type Settings:
// the store plus what depends on the flavour and on the chosen back-end environment.
class Settings : public StorageSettings {
public:
    // Stores for getOrRegister(); set them before it runs (default: the default preferences
    // file and an in-memory secure store).
    static void setStores(SettingsStores stores);
    // Creates, initialises and registers the one instance when the registry has none yet; the
    // start-up's registration.
    static QCoro::Task<Settings*> getOrRegister(ServiceRegistry& registry);
    // A new instance of the flavour, neither initialised nor registered.
    static std::shared_ptr<Settings> create(App app, SettingsStores stores);
    // vesk when the installed package name is the Vesk package id, else zanth.
    static QCoro::Task<App> appByPackageName();

    virtual App app() const = 0;
    // Ids of the shell's main sections: "home", "chat", "calendar", "services", "contacts".
    virtual QStringList appTabs() const = 0;
    DefaultValues defaultValues() const override;

    // The environment of the stored back-end address; custom for any other address.
    Backends backend() const;
    // The stored back-end address + "/_matrix"; none when no address is stored.
    std::optional<QUrl> baseMatrixUri() const;
    bool isAccessTokenValid() const;
    bool isRefreshTokenValid() const;
    bool isCryptoBackend() const;
    bool isCryptoProEnabled() const { return false; }
    // The stored user's login, before "@", is the demo login.
    bool isMarketPlaceUser() const;
    // The demo login: the deployment's "marketPlaceLogin", "pix-demo5" when it names none.
    static QString marketPlaceLogin();

    bool isCryptoProDynamicConfigsEnabled() const { return m_isCryptoProDynamicConfigsEnabled; }
    void setCryptoProDynamicConfigsEnabled(std::optional<bool> enabled) {
        m_isCryptoProDynamicConfigsEnabled = enabled.value_or(false);
    }
    bool isAppUpdateStoryPending() const { return m_isAppUpdateStoryPending; }
    void setAppUpdateStoryPending(bool pending) { m_isAppUpdateStoryPending = pending; }

    // {"App-Id": the content service's application id}, computed at first use and kept.
    static QMap<QString, QString> cmsImageHeaders();
    // Gives the content service's application id; unset, the id is the empty text.
    static void setCmsAppIdProvider(std::function<QString()> provider);

    static constexpr StringToBase64 stringToBase64{};

    // Milliseconds since the epoch; the token checks use it. Tests pin it.
    void setClock(std::function<qint64()> nowMs) { m_nowMs = std::move(nowMs); }

protected:
    explicit Settings(SettingsStores stores);

private:
    qint64 nowMs() const;

    bool m_isCryptoProDynamicConfigsEnabled = false;
    bool m_isAppUpdateStoryPending = false;
    std::function<qint64()> m_nowMs;
};

class ZanthSettings final : public Settings {
public:
    explicit ZanthSettings(SettingsStores stores = {}) : Settings(std::move(stores)) {}
    App app() const override { return App::zanth; }
    QStringList appTabs() const override;
};

class VeskSettings final : public Settings {
public:
    explicit VeskSettings(SettingsStores stores = {}) : Settings(std::move(stores)) {}
    App app() const override { return App::vesk; }
    QStringList appTabs() const override;
};

} // namespace zanth
