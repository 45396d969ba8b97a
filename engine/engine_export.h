#pragma once

#include <QtGlobal>

#if defined(ENGINE_LIBRARY)
#define ENGINE_EXPORT Q_DECL_EXPORT
#else
#define ENGINE_EXPORT Q_DECL_IMPORT
#endif
