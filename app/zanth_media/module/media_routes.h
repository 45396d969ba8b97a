#pragma once

#include "zanth_media/pickers/zanth_media_dialogs.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zanth {

class RouteTable;
class ServiceRegistry;
class ZanthRouter;

// What the camera route takes as its extra value: the routine that receives the accepted photo,
// or none.
using CameraResultRoutine = std::function<void(std::optional<QString> photo)>;

// The builders and redirects of "camera" (/home/camera) and "pdf_view" (/services/pdf).
void installMediaRoutes(RouteTable& routes, ServiceRegistry& registry);

// The picking routines' context of the program: its window, the registered file dialog,
// permissions and cropper, the camera page and the flavour's name.
MediaDialogsContext mediaDialogsContext(ServiceRegistry& registry);

// Opens the camera page and waits for it: the accepted photo's path, or none when the page closed
// without one, however it closed.
QCoro::Task<std::optional<QString>> goToCameraPage(ZanthRouter& router);

} // namespace zanth
