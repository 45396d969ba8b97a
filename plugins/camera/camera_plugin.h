#pragma once

#include "engine/plugin_registrar.h"

#include <memory>

#if defined(CAMERA_PLUGIN_LIBRARY)
#define CAMERA_PLUGIN_EXPORT Q_DECL_EXPORT
#else
#define CAMERA_PLUGIN_EXPORT Q_DECL_IMPORT
#endif

namespace plugins {
class CameraService;

// The service without an engine, for the tests and the screens; made on the UI thread.
CAMERA_PLUGIN_EXPORT std::unique_ptr<CameraService> createCameraService();
} // namespace plugins

extern "C" CAMERA_PLUGIN_EXPORT void CameraPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);
