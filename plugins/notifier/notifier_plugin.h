/*
 * Declares the entry point that registers the notifier plugin, exported or imported by build
 * macro.
 */
#pragma once

#include "engine/plugin_registrar.h"

#if defined(NOTIFIER_PLUGIN_LIBRARY)
#define NOTIFIER_PLUGIN_EXPORT Q_DECL_EXPORT
#else
#define NOTIFIER_PLUGIN_EXPORT Q_DECL_IMPORT
#endif

extern "C" NOTIFIER_PLUGIN_EXPORT void
NotifierPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);
