#pragma once

#include "version.h"
#include "zanth_common/utils/json.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace zanth {

// The remote configuration: one document per environment, read whole or not at all.

struct BaseService {
    QString url;
    QString doc;
    QString description;
    static BaseService fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};
using Rest = BaseService;

struct Headers {
    QString headerSystemId;
    QString headerAppId;
};

struct Microservices {
    std::optional<BaseService> userService;
    std::optional<BaseService> paramService;
    std::optional<BaseService> fileService;
};

struct Cloud {
    QString gatewayUrl;
    Microservices microservices;
};

struct AvalabilityConfig {
    std::optional<Version> fromVersion;
    std::optional<Version> toVersion;
    std::optional<QString> message;
    bool operator==(const AvalabilityConfig&) const = default;
    static AvalabilityConfig fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

struct BaseMobileApp {
    Rest rest;
    QString webUrl;
    QString appId;
    std::optional<QString> version;
    QString systemId;
    QString description;
    std::optional<AvalabilityConfig> alert;
    static BaseMobileApp fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

struct Apps {
    std::optional<BaseMobileApp> calendar;
    std::optional<BaseMobileApp> surveyTest;
    std::optional<BaseMobileApp> xMatrix;
    std::optional<BaseMobileApp> cms;
    std::optional<BaseMobileApp> orgstructure;
    std::optional<BaseMobileApp> params;
    std::optional<BaseMobileApp> centernotification;
    std::optional<BaseMobileApp> servicesapp;
    std::optional<BaseMobileApp> tarnvikreports;
    std::optional<BaseMobileApp> notificationService;
};

struct Mobile {
    Apps apps;
    bool messengerCacheAvailable = true;
    std::optional<AvalabilityConfig> alert;
    std::optional<QString> newUserUrl;
    bool isCryptoAvailable = false;
};

struct DesktopUpdate {
    std::optional<Version> version;
    std::optional<QString> link;
    std::optional<QString> sha256; // of the installer, hexadecimal, when the configuration gives it
};

struct MessengerOnly {
    std::chrono::seconds syncInterval{0};
    std::optional<DesktopUpdate> update;
};

struct Desktop {
    std::optional<MessengerOnly> messengerOnly; // under "windows"
};

class DynamicConfig {
public:
    // Throws json::ReadError on a missing or mistyped required member.
    static DynamicConfig fromJson(const boost::json::object& o);
    boost::json::object toJson() const;

    const Headers& headers() const { return *m_headers; }
    const Cloud& cloud() const { return *m_cloud; }
    const Mobile& mobile() const { return *m_mobile; }
    const Desktop* desktop() const { return m_desktop.get(); }

    // The members compare by identity: two documents read apart are never equal.
    bool operator==(const DynamicConfig& o) const {
        return m_headers == o.m_headers && m_cloud == o.m_cloud && m_mobile == o.m_mobile &&
               m_desktop == o.m_desktop;
    }

private:
    std::shared_ptr<const Headers> m_headers;
    std::shared_ptr<const Cloud> m_cloud;
    std::shared_ptr<const Mobile> m_mobile;
    std::shared_ptr<const Desktop> m_desktop;
};

} // namespace zanth
