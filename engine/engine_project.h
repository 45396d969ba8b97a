#pragma once

#include "engine_export.h"

#include <QString>

#include <string>
#include <vector>

namespace engine {

// Where the engine finds the application and its data. Paths are relative to
// the program's folder; the engine resolves them.
struct ENGINE_EXPORT EngineProject {
    QString assetsPath;
    QString icuDataPath;
    QString appLibraryPath;
    std::string entryPoint;                       // empty: the library's default entry point
    std::vector<std::string> entryPointArguments; // UTF-8, in the order given

    static EngineProject forDataFolder(const QString& dataFolder);
};

} // namespace engine
