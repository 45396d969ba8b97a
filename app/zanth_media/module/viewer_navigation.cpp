/*
 * Opens the photo viewers as full-window layers and turns the end of each layer into the value of
 * a coroutine. The registry-based routines look up the modals and the kit, build the page's
 * parameters and go through openGallery, while goToImageViewer builds its own page. A page closes
 * itself through the closure made by closerOf, which pops the layer holding it; the result of that
 * layer is what the waiting caller receives. When a needed service is not registered, nothing is
 * shown and the caller gets an empty or unchanged answer at once.
 */
#include "viewer_navigation.h"

#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/viewers/photo_gallery_page.h"
#include "zanth_media/viewers/zanth_image_viewer.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace zanth {

namespace {

// The viewers grow from the window's centre as they open.
constexpr int kGrowMs = 250;

// Shows the page over the whole window; its layer ends with what the page closes with.
std::shared_ptr<OverlayRoute> showFullWindow(ZanthModals& modals, QWidget* page) {
    // These options are the same for both viewers, so a change here alters how the gallery and the
    // image viewer open and close.
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::free;
    options.dismissOnEscape = true;
    options.growMs = kGrowMs;
    return modals.host().show(page, options);
}

// The page's own close hands its result to the layer holding it.
std::function<void(QVariant)> closerOf(KitContext* kit, std::shared_ptr<QPointer<QWidget>> shown) {
    // The closure is handed to the page's constructor, before there is a page to point to, so it
    // holds a shared slot that the opener fills afterwards. The slot is a QPointer: a close that
    // arrives after the page was destroyed finds null and does nothing.
    return [kit, shown](QVariant result) {
        if (*shown)
            modalPop(*kit, *shown, result);
    };
}

QCoro::Task<QVariant> openGallery(ServiceRegistry& registry, PhotoGalleryState::Params params) {
    auto* modals = registry.find<ZanthModals>();
    KitContext* kit = registry.find<KitContext>();
    if (!modals || !kit)
        co_return QVariant();
    // The back-end address is filled in from the settings only when the caller left it empty.
    if (const Settings* settings = registry.find<Settings>(); settings && params.backendUrl.isEmpty())
        params.backendUrl = api_environment::backendUrl(*settings);
    auto showing = showPhotoGallery(*kit, *modals, std::move(params));
    co_return co_await std::move(showing);
}

// A picked file's path as the address the image view loads; other addresses as they are.
QString galleryAddress(const QString& address) {
    const QUrl url(address);
    if (url.scheme().isEmpty() && QDir::isAbsolutePath(address))
        return QUrl::fromLocalFile(address).toString();
    return address;
}

} // namespace

QCoro::Task<QVariant> showPhotoGallery(KitContext& kit, ZanthModals& modals, PhotoGalleryState::Params params) {
    // With no pictures no page is made, and the caller gets an invalid QVariant without waiting.
    if (params.urls.isEmpty())
        co_return QVariant();
    auto shown = std::make_shared<QPointer<QWidget>>();
    const std::function<void(QVariant)> close = closerOf(&kit, shown);
    // The gallery closes with an empty result, so its callers learn that it ended and not which
    // picture was last in view.
    auto* page = new PhotoGalleryPage(kit, std::move(params), [close] { close(QVariant()); });
    *shown = page;
    const std::shared_ptr<OverlayRoute> route = showFullWindow(modals, page);
    page->pager()->setFocus();
    auto waiting = route->result();
    co_return co_await std::move(waiting);
}

QCoro::Task<int> goToImageViewer(ServiceRegistry& registry, int initialIndex, std::optional<QList<QString>> files,
                                 std::optional<QList<QString>> urls) {
    auto* modals = registry.find<ZanthModals>();
    KitContext* kit = registry.find<KitContext>();
    // The opener's own index is the answer when the viewer cannot be shown, the same as after a
    // dismissal.
    if (!modals || !kit)
        co_return initialIndex;
    auto shown = std::make_shared<QPointer<QWidget>>();
    // The slot behind closerOf is still empty while the constructor runs; it must be filled right
    // after, or the back arrow would have no effect.
    auto* viewer =
        new ZanthImageViewer(*kit, std::move(files), std::move(urls), initialIndex, closerOf(kit, shown));
    *shown = viewer;
    const std::shared_ptr<OverlayRoute> route = showFullWindow(*modals, viewer);
    viewer->pager()->setFocus();
    auto waiting = route->result();
    const QVariant result = co_await std::move(waiting);
    // Only an index is an answer; a dismissal or anything else leaves the opener where it was.
    if (result.typeId() == QMetaType::Int)
        co_return result.toInt();
    co_return initialIndex;
}

QCoro::Task<QVariant> goToPhotoGalleryPage(ServiceRegistry& registry, QList<QString> urls,
                                           QMap<QString, QString> httpHeaders, int initialIndex,
                                           std::optional<QString> title) {
    PhotoGalleryState::Params params;
    params.urls = std::move(urls);
    params.httpHeaders = std::move(httpHeaders);
    params.initialIndex = initialIndex;
    params.title = std::move(title);
    auto opening = openGallery(registry, std::move(params));
    co_return co_await std::move(opening);
}

QCoro::Task<QVariant> goToCMSPhotoGalleryPage(ServiceRegistry& registry, QList<QString> urls, int initialIndex,
                                              std::optional<QString> title) {
    PhotoGalleryState::Params params;
    params.urls = std::move(urls);
    params.initialIndex = initialIndex;
    params.title = std::move(title);
    if (const Settings* settings = registry.find<Settings>()) {
        // The headers are worked out for each address when asked for. The closure keeps a bare
        // pointer, so the registered Settings have to outlive the gallery.
        params.headersFor = [settings](const QString& url) { return helpers::cmsHeaders(*settings, url); };
    }
    auto opening = openGallery(registry, std::move(params));
    co_return co_await std::move(opening);
}

nav::AttachedFilesHooks attachedFilesHooks(ServiceRegistry& registry) {
    nav::AttachedFilesHooks hooks;
    // Both hooks keep a pointer to the registry and look the services up on each call, so the
    // registry must live as long as the hooks do.
    ServiceRegistry* found = &registry;
    hooks.showSnackBar = [found](const QString& text, char32_t icon) {
        if (auto* modals = found->find<ZanthModals>()) {
            ZanthModals::SnackBarOptions options;
            options.iconData = icon;
            modals->showZanthSnackBar(text, options);
        }
    };
    hooks.showPhotoGallery = [found](const QList<QString>& urls, int initialIndex) {
        PhotoGalleryState::Params params;
        for (const QString& url : urls)
            params.urls << galleryAddress(url);
        params.initialIndex = initialIndex;
        // Marks the addresses as the user's own picked files for the gallery's state.
        params.filesPickedByUser = true;
        auto opening = openGallery(*found, std::move(params));
        // The hook returns nothing and cannot wait, so the task is moved into a spawned coroutine
        // that waits for the gallery to close.
        spawn(
            found->find<KitContext>(),
            [opening = std::move(opening)]() mutable -> QCoro::Task<void> { co_await std::move(opening); },
            "attachedFilesHooks: the gallery");
    };
    return hooks;
}

} // namespace zanth
