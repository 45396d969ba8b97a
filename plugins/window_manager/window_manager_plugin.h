/*
 * Declares the C-linkage entry point that registers the plugin with the registrar, exported or
 * imported by macro.
 */
#pragma once

#include "engine/plugin_registrar.h"

#if defined(WINDOW_MANAGER_PLUGIN_LIBRARY)
#define WINDOW_MANAGER_PLUGIN_EXPORT Q_DECL_EXPORT
#else
#define WINDOW_MANAGER_PLUGIN_EXPORT Q_DECL_IMPORT
#endif

extern "C" WINDOW_MANAGER_PLUGIN_EXPORT void
WindowManagerPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);
