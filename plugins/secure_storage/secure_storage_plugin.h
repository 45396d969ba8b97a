/*
 * Declares the entry point that registers the secure storage plugin, exported or imported by build
 * macro.
 */
#pragma once

#include "engine/plugin_registrar.h"

#if defined(SECURE_STORAGE_PLUGIN_LIBRARY)
#define SECURE_STORAGE_PLUGIN_EXPORT Q_DECL_EXPORT
#else
#define SECURE_STORAGE_PLUGIN_EXPORT Q_DECL_IMPORT
#endif

extern "C" SECURE_STORAGE_PLUGIN_EXPORT void
SecureStoragePluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);
