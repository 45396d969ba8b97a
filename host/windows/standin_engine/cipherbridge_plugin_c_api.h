#pragma once

// The registration export of the crypto plug-in library.
#include "engine_embedding.h"

#ifdef CIPHERBRIDGE_PLUGIN_IMPLEMENTATION
#define CIPHERBRIDGE_PLUGIN_EXPORT __declspec(dllexport)
#else
#define CIPHERBRIDGE_PLUGIN_EXPORT __declspec(dllimport)
#endif

extern "C" CIPHERBRIDGE_PLUGIN_EXPORT void
CipherbridgePluginCApiRegisterWithRegistrar(EmbeddingPluginRegistrarRef registrar);
