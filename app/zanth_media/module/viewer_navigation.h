#pragma once

#include "zanth_common/router/redirects.h"
#include "zanth_media/viewers/photo_gallery_state.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace zanth {

class KitContext;
class ServiceRegistry;
class ZanthModals;

// The viewers open full-window over everything (the window's overlay host) and close by their
// back arrow, Escape or a fast vertical move.

// The viewer of picked files or of network pictures at the index: the index it was closed at by
// its back arrow, or the initial index when closed otherwise (or when it cannot open).
QCoro::Task<int> goToImageViewer(ServiceRegistry& registry, int initialIndex,
                                 std::optional<QList<QString>> files = std::nullopt,
                                 std::optional<QList<QString>> urls = std::nullopt);

// The gallery of the addresses with the extra headers at the index; ends when it closes, with
// whatever it closed with.
QCoro::Task<QVariant> goToPhotoGalleryPage(ServiceRegistry& registry, QList<QString> urls,
                                           QMap<QString, QString> httpHeaders = {}, int initialIndex = 0,
                                           std::optional<QString> title = std::nullopt);

// The gallery over the modals' window, for a screen that holds the kit and the modals rather than
// the registry; the parameters as they are (no back-end address: no previews of its own).
QCoro::Task<QVariant> showPhotoGallery(KitContext& kit, ZanthModals& modals, PhotoGalleryState::Params params);

// The gallery of content pictures: each is asked for with the content service's headers, built
// for its address at the request (the token only for the back end's own origin).
QCoro::Task<QVariant> goToCMSPhotoGalleryPage(ServiceRegistry& registry, QList<QString> urls, int initialIndex = 0,
                                              std::optional<QString> title = std::nullopt);

// The hooks goToOpenAttachedFiles needs: the snack bar for a file the program cannot show, and
// the gallery for pictures (picked files among them).
nav::AttachedFilesHooks attachedFilesHooks(ServiceRegistry& registry);

} // namespace zanth
