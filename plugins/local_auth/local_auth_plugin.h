/*
 * Declares the local authentication plugin's C entry point with the matching export or import
 * attribute.
 */
#pragma once

#include "engine/plugin_registrar.h"

#if defined(LOCAL_AUTH_PLUGIN_LIBRARY)
#define LOCAL_AUTH_PLUGIN_EXPORT Q_DECL_EXPORT
#else
#define LOCAL_AUTH_PLUGIN_EXPORT Q_DECL_IMPORT
#endif

extern "C" LOCAL_AUTH_PLUGIN_EXPORT void
LocalAuthPluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);
