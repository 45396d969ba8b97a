#include "dynamic_config.h"

namespace zanth {

namespace {

using boost::json::object;
using boost::json::value;

std::optional<Version> readVersion(const object& o, boost::json::string_view key) {
    const auto* v = o.if_contains(key);
    if (json::isAbsent(v))
        return std::nullopt;
    return Version::parse(json::textForm(*v));
}

value writeVersion(const std::optional<Version>& v) {
    return v ? value(json::fromQString(v->toString())) : value(nullptr);
}

value writeText(const std::optional<QString>& t) {
    return t ? value(json::fromQString(*t)) : value(nullptr);
}

std::chrono::seconds readSeconds(const object& o, boost::json::string_view key) {
    const auto* v = o.if_contains(key);
    if (json::isAbsent(v))
        return std::chrono::seconds(0);
    bool ok = false;
    const qlonglong seconds = json::textForm(*v).trimmed().toLongLong(&ok);
    return std::chrono::seconds(ok ? seconds : 0);
}

std::optional<BaseService> optionalService(const object& o, boost::json::string_view key) {
    if (const auto* s = json::optionalObject(o, key))
        return BaseService::fromJson(*s);
    return std::nullopt;
}

std::optional<BaseMobileApp> optionalApp(const object& o, boost::json::string_view key) {
    if (const auto* a = json::optionalObject(o, key))
        return BaseMobileApp::fromJson(*a);
    return std::nullopt;
}

value writeApp(const std::optional<BaseMobileApp>& app) {
    return app ? value(app->toJson()) : value(nullptr);
}

value writeService(const std::optional<BaseService>& s) {
    return s ? value(s->toJson()) : value(nullptr);
}

} // namespace

BaseService BaseService::fromJson(const object& o) {
    return {json::requiredString(o, "url"), json::requiredString(o, "doc"),
            json::requiredString(o, "description")};
}

object BaseService::toJson() const {
    return {{"url", json::fromQString(url)},
            {"doc", json::fromQString(doc)},
            {"description", json::fromQString(description)}};
}

AvalabilityConfig AvalabilityConfig::fromJson(const object& o) {
    return {readVersion(o, "fromVersion"), readVersion(o, "toVersion"), json::optionalString(o, "message")};
}

object AvalabilityConfig::toJson() const {
    return {{"fromVersion", writeVersion(fromVersion)},
            {"toVersion", writeVersion(toVersion)},
            {"message", writeText(message)}};
}

BaseMobileApp BaseMobileApp::fromJson(const object& o) {
    BaseMobileApp app;
    app.rest = BaseService::fromJson(json::requiredObject(o, "rest"));
    app.webUrl = json::requiredString(json::requiredObject(o, "web"), "url");
    app.appId = json::requiredString(o, "appId");
    app.version = json::optionalString(o, "version");
    app.systemId = json::requiredString(o, "systemId");
    app.description = json::requiredString(o, "description");
    if (const auto* alert = json::optionalObject(o, "alert"))
        app.alert = AvalabilityConfig::fromJson(*alert);
    return app;
}

object BaseMobileApp::toJson() const {
    return {{"rest", rest.toJson()},
            {"web", object{{"url", json::fromQString(webUrl)}}},
            {"appId", json::fromQString(appId)},
            {"version", writeText(version)},
            {"systemId", json::fromQString(systemId)},
            {"description", json::fromQString(description)},
            {"alert", alert ? value(alert->toJson()) : value(nullptr)}};
}

DynamicConfig DynamicConfig::fromJson(const object& o) {
    DynamicConfig config;

    const object& headers = json::requiredObject(o, "headers");
    config.m_headers = std::make_shared<const Headers>(Headers{
        json::requiredString(headers, "headerSystemId"), json::requiredString(headers, "headerAppId")});

    const object& cloud = json::requiredObject(o, "cloud");
    const object& services = json::requiredObject(cloud, "microservices");
    config.m_cloud = std::make_shared<const Cloud>(Cloud{
        json::requiredString(cloud, "gatewayUrl"),
        Microservices{optionalService(services, "user-service"), optionalService(services, "param-service"),
                      optionalService(services, "file-service")}});

    const object& mobile = json::requiredObject(o, "mobile");
    const object& apps = json::requiredObject(mobile, "apps");
    Mobile m;
    m.apps = Apps{optionalApp(apps, "calendar"),           optionalApp(apps, "survey-test"),
                  optionalApp(apps, "x-matrix"),           optionalApp(apps, "cms"),
                  optionalApp(apps, "orgstructure"),       optionalApp(apps, "params"),
                  optionalApp(apps, "centernotification"), optionalApp(apps, "servicesapp"),
                  optionalApp(apps, "tarnvikreports"),     optionalApp(apps, "notification-service")};
    m.messengerCacheAvailable = json::boolean(mobile, "messengerCacheAvailable", true);
    if (const auto* alert = json::optionalObject(mobile, "alert"))
        m.alert = AvalabilityConfig::fromJson(*alert);
    m.newUserUrl = json::optionalString(mobile, "newUserUrl");
    m.isCryptoAvailable = json::boolean(mobile, "isCryptoAvailable", false);
    config.m_mobile = std::make_shared<const Mobile>(std::move(m));

    if (const auto* desktop = json::optionalObject(o, "desktop")) {
        Desktop d;
        if (const auto* windows = json::optionalObject(*desktop, "windows")) {
            if (const auto* only = json::optionalObject(*windows, "messengerOnly")) {
                MessengerOnly mo;
                mo.syncInterval = readSeconds(*only, "syncInterval");
                if (const auto* update = json::optionalObject(*only, "update"))
                    mo.update =
                        DesktopUpdate{readVersion(*update, "version"), json::optionalString(*update, "link"),
                                      json::optionalString(*update, "sha256")};
                d.messengerOnly = std::move(mo);
            }
        }
        config.m_desktop = std::make_shared<const Desktop>(std::move(d));
    }
    return config;
}

object DynamicConfig::toJson() const {
    const Apps& a = m_mobile->apps;
    object apps{{"calendar", writeApp(a.calendar)},
                {"survey-test", writeApp(a.surveyTest)},
                {"x-matrix", writeApp(a.xMatrix)},
                {"cms", writeApp(a.cms)},
                {"orgstructure", writeApp(a.orgstructure)},
                {"params", writeApp(a.params)},
                {"centernotification", writeApp(a.centernotification)},
                {"servicesapp", writeApp(a.servicesapp)},
                {"tarnvikreports", writeApp(a.tarnvikreports)},
                {"notification-service", writeApp(a.notificationService)}};
    object o{
        {"headers", object{{"headerSystemId", json::fromQString(m_headers->headerSystemId)},
                           {"headerAppId", json::fromQString(m_headers->headerAppId)}}},
        {"cloud", object{{"gatewayUrl", json::fromQString(m_cloud->gatewayUrl)},
                         {"microservices",
                          object{{"user-service", writeService(m_cloud->microservices.userService)},
                                 {"param-service", writeService(m_cloud->microservices.paramService)},
                                 {"file-service", writeService(m_cloud->microservices.fileService)}}}}},
        {"mobile", object{{"apps", std::move(apps)},
                          {"messengerCacheAvailable", m_mobile->messengerCacheAvailable},
                          {"alert", m_mobile->alert ? value(m_mobile->alert->toJson()) : value(nullptr)},
                          {"newUserUrl", writeText(m_mobile->newUserUrl)},
                          {"isCryptoAvailable", m_mobile->isCryptoAvailable}}},
    };
    if (m_desktop) {
        value windows = nullptr;
        if (const auto& mo = m_desktop->messengerOnly) {
            value update = nullptr;
            if (mo->update) {
                object written{{"version", writeVersion(mo->update->version)},
                               {"link", writeText(mo->update->link)}};
                if (mo->update->sha256)
                    written["sha256"] = writeText(mo->update->sha256);
                update = std::move(written);
            }
            windows =
                object{{"messengerOnly", object{{"syncInterval", std::to_string(mo->syncInterval.count())},
                                                {"update", std::move(update)}}}};
        }
        o["desktop"] = object{{"windows", std::move(windows)}};
    }
    return o;
}

} // namespace zanth
