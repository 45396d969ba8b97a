/*
 * Declares the connectivity plugin's C entry point, exported from its own library and imported by
 * other code.
 */
#pragma once

#include "engine/plugin_registrar.h"

#if defined(CONNECTIVITY_PLUGIN_LIBRARY)
#define CONNECTIVITY_PLUGIN_EXPORT Q_DECL_EXPORT
#else
#define CONNECTIVITY_PLUGIN_EXPORT Q_DECL_IMPORT
#endif

extern "C" CONNECTIVITY_PLUGIN_EXPORT void
ConnectivityPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);
