/*
 * Declares the entry point that registers the record plugin, with its export macro.
 */
#pragma once

#include "engine/plugin_registrar.h"

#if defined(RECORD_PLUGIN_LIBRARY)
#define RECORD_PLUGIN_EXPORT Q_DECL_EXPORT
#else
#define RECORD_PLUGIN_EXPORT Q_DECL_IMPORT
#endif

extern "C" RECORD_PLUGIN_EXPORT void RecordPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);
