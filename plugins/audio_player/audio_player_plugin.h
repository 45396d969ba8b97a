/*
 * Declares the audio plugin's C entry point, exported when the library itself is built, imported
 * elsewhere.
 */
#pragma once

#include "engine/plugin_registrar.h"

#if defined(AUDIO_PLAYER_PLUGIN_LIBRARY)
#define AUDIO_PLAYER_PLUGIN_EXPORT Q_DECL_EXPORT
#else
#define AUDIO_PLAYER_PLUGIN_EXPORT Q_DECL_IMPORT
#endif

extern "C" AUDIO_PLAYER_PLUGIN_EXPORT void AudioPlayer2PluginRegisterWithRegistrar(EnginePluginRegistrarRef registrar);
