/*
 * Collects the endpoint modules as their objects are constructed and later calls their route
 * functions in name order.
 */
#include "endpoint_module.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace teststand {

namespace {

std::vector<std::pair<std::string, EndpointModule::RegisterRoutes>>& modules() {
    // Built on first use, so file-scope modules can add themselves before main, whichever source
    // file is initialised first.
    static std::vector<std::pair<std::string, EndpointModule::RegisterRoutes>> all;
    return all;
}

} // namespace

EndpointModule::EndpointModule(std::string name, RegisterRoutes registerRoutes) {
    modules().emplace_back(std::move(name), registerRoutes);
}

void EndpointModule::registerAll(Stand& stand) {
    // Sorts a copy; modules with equal names keep their insertion order.
    auto sorted = modules();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, registerRoutes] : sorted)
        registerRoutes(stand);
}

} // namespace teststand
