/*
 * Declares the entry point that registers the tray plugin, with its export macro.
 */
#pragma once

#include "engine/plugin_registrar.h"

#if defined(TRAY_PLUGIN_LIBRARY)
#define TRAY_PLUGIN_EXPORT Q_DECL_EXPORT
#else
#define TRAY_PLUGIN_EXPORT Q_DECL_IMPORT
#endif

extern "C" TRAY_PLUGIN_EXPORT void TrayPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);
