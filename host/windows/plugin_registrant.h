#pragma once

#include "standin_engine/engine_embedding.h"

// Registers the native plug-ins on the engine, in their fixed order.
void RegisterPlugins(embedding::Engine* engine);
