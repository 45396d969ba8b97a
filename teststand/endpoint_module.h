#pragma once

#include <string>

namespace teststand {

class Stand;

// One endpoint module per file under endpoints/: a file-scope
//     const teststand::EndpointModule module("token", &registerRoutes);
// is all it takes; the program registers every module, in name order, before it listens.
class EndpointModule {
public:
    using RegisterRoutes = void (*)(Stand& stand);

    EndpointModule(std::string name, RegisterRoutes registerRoutes);

    static void registerAll(Stand& stand);
};

} // namespace teststand
