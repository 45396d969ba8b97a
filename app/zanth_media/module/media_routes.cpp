#include "media_routes.h"

#include "zanth_common/models/content/cms_base.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/routes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/files/download_attachment.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_media/platform/file_picker.h"
#include "zanth_media/platform/image_cropper.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/platform/camera_capture.h"
#include "zanth_common/services/platform/orientation_source.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_media/camera/camera_page.h"
#include "zanth_media/camera/camera_state_local.h"
#include "zanth_media/viewers/pdf_view_page.h"
#include "zanth_media/viewers/pdf_view_state_local.h"

#include <QPointer>

namespace zanth {

namespace {

void setRedirect(RouteTable& routes, const QString& name, Redirect redirect) {
    const int index = routes.indexOf(name);
    if (index < 0)
        throw UnknownRouteError("no route named " + name.toStdString());
    routes.at(index).redirect = std::move(redirect);
}

// The location without its last segment: /home for /home/camera.
QString parentLocation(const RouterState& state) {
    const qsizetype slash = state.matchedLocation.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? state.matchedLocation.left(slash) : QStringLiteral("/");
}

} // namespace

void installMediaRoutes(RouteTable& routes, ServiceRegistry& registry) {
    setRedirect(routes, Routes::media.pdfView, [](const RouterState& state) -> std::optional<QString> {
        if (state.extra.metaType() == QMetaType::fromType<Attachment>())
            return std::nullopt;
        return QStringLiteral("/");
    });
    routes.setBuilder(Routes::media.pdfView, [&registry](const RouterState& state) -> QWidget* {
        ApiClient* api = &registry.get<ApiClient>();
        auto* store =
            new PdfViewStateLocal([api](QString url, QString name) {
                return downloadAttachment(*api, std::move(url), std::move(name));
            });
        QPointer<ZanthRouter> router(&registry.get<ZanthRouter>());
        return new PdfViewPage(registry.get<KitContext>(), state.extra.value<Attachment>(), store, [router] {
            if (router)
                router->pop();
        });
    });
    setRedirect(routes, Routes::media.camera, [](const RouterState& state) -> std::optional<QString> {
        if (state.extra.metaType() == QMetaType::fromType<CameraResultRoutine>() &&
            state.extra.value<CameraResultRoutine>())
            return std::nullopt;
        return parentLocation(state);
    });
    routes.setBuilder(Routes::media.camera, [&registry](const RouterState& state) -> QWidget* {
        static NoCameraCapture noCamera;
        CameraCapture* capture = registry.find<CameraCapture>();
        QPointer<ZanthRouter> router(&registry.get<ZanthRouter>());
        auto close = [router] {
            if (router)
                router->pop();
        };
        CameraStateLocal::Links links;
        links.capture = capture ? capture : &noCamera;
        links.orientation = registry.find<OrientationSource>();
        links.close = close;
        return new CameraPage(registry.get<KitContext>(), new CameraStateLocal(std::move(links)),
                              state.extra.value<CameraResultRoutine>(), close);
    });
}

MediaDialogsContext mediaDialogsContext(ServiceRegistry& registry) {
    MediaDialogsContext context;
    context.kit = registry.find<KitContext>();
    context.modals = registry.find<ZanthModals>();
    context.picker = registry.find<FilePicker>();
    context.permissions = registry.find<PermissionService>();
    context.cropper = registry.find<ImageCropper>();
    if (const Settings* settings = registry.find<Settings>())
        context.appName = AppExt::productName(settings->app());
    if (ZanthRouter* found = registry.find<ZanthRouter>()) {
        QPointer<ZanthRouter> router(found);
        context.takePhoto = [router]() -> QCoro::Task<std::optional<QString>> {
            if (!router)
                co_return std::nullopt;
            auto taking = goToCameraPage(*router);
            co_return co_await std::move(taking);
        };
    }
    context.reportFailure = [](const QString& why) { CrashReporter::instance().captureException(why); };
    return context;
}

QCoro::Task<std::optional<QString>> goToCameraPage(ZanthRouter& router) {
    auto photo = std::make_shared<std::optional<QString>>();
    const CameraResultRoutine routine = [photo](std::optional<QString> taken) { *photo = std::move(taken); };
    auto opening = router.pushNamed(Routes::media.camera, {}, {}, QVariant::fromValue(routine));
    co_await std::move(opening);
    co_return *photo;
}

} // namespace zanth
