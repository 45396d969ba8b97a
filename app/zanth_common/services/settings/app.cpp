#include "app.h"

#include "deployment.h"

namespace zanth {

namespace {

const char* appKey(App app) {
    return app == App::vesk ? "vesk" : "zanth";
}

} // namespace

QString AppExt::name(App app) {
    return QString::fromLatin1(appKey(app));
}

QString AppExt::title(App app) {
    return Deployment::current().value({"apps", appKey(app), "title"});
}

QString AppExt::productName(App app) {
    return app == App::vesk ? title(app) : QStringLiteral("Мэйнхолле");
}

QString AppExt::webAddress(App app) {
    return Deployment::current().value({"apps", appKey(app), "webAddress"});
}

QString AppExt::appName(App app) {
    return Deployment::current().value({"apps", appKey(app), "appName"});
}

Backends AppExt::defaultBackend(App app) {
    return app == App::vesk ? Backends::veskProd : Backends::prod;
}

QString AppExt::veskPackageId() {
    return Deployment::current().value({"apps", "vesk", "packageId"});
}

} // namespace zanth
