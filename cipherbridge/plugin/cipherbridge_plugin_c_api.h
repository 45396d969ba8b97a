#pragma once

#include "engine/plugin_registrar.h"

#if defined(CIPHERBRIDGE_PLUGIN_LIBRARY)
#define CIPHERBRIDGE_PLUGIN_EXPORT Q_DECL_EXPORT
#else
#define CIPHERBRIDGE_PLUGIN_EXPORT Q_DECL_IMPORT
#endif

extern "C" CIPHERBRIDGE_PLUGIN_EXPORT void
CipherbridgePluginCApiRegisterWithRegistrar(EnginePluginRegistrarRef registrar);
