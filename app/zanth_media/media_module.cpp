#include "media_module.h"

#include "zanth_common/services/platform/audio_recorder.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_media/platform/file_picker.h"
#include "zanth_media/platform/image_cropper.h"
#include "zanth_media/platform/permission_service.h"
#include "zanth_media/module/media_routes.h"

#include <memory>

namespace zanth {

std::vector<RegistryRow> MediaModule::rows(const ModuleContext& context) const {
    engine::Engine* engine = context.engine;
    return {{"FilePicker", [engine](ServiceRegistry& registry) {
                 registry.registerLazySingleton<FilePicker>([] { return std::make_shared<DesktopFilePicker>(); });
                 registry.registerLazySingleton<PermissionService>([engine] {
                     // The recorder's own answer to whether the microphone may be used.
                     std::shared_ptr<AudioRecorder> recorder = makePlatformAudioRecorder(engine);
                     return std::make_shared<DesktopPermissionService>([recorder] { return recorder.get(); });
                 });
                 registry.registerLazySingleton<ImageCropper>([&registry] {
                     return std::make_shared<DialogImageCropper>(registry.get<KitContext>(),
                                                                 registry.get<ZanthModals>());
                 });
             }}};
}

void MediaModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    installMediaRoutes(routes, registry);
}

} // namespace zanth
