#pragma once

#include "zanth_common/models/dynamic_config.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace zanth {

class ServiceRegistry;

// What the repositories read of the remote configuration: the loaded one, or none before the
// first load. The start-up passes the configuration store's reader.
using LoadedConfigSource = std::function<std::optional<DynamicConfig>()>;

// The start-up's registrations of the shared repositories, the entry-statistic store and the
// image cache, each a lazy singleton made at its first lookup from the registered Settings,
// ApiClient and UserErrors; a missing one fails that lookup with ServiceNotRegistered.
void registerCommonRepositories(ServiceRegistry& registry, LoadedConfigSource configs = {});
// One of them by its type's name ("UsersRepository"), so the start-up can keep its own order;
// false for a name that is none of them.
bool registerCommonEntry(ServiceRegistry& registry, std::string_view name, LoadedConfigSource configs = {});
// Their names, in the order registerCommonRepositories registers them.
const std::vector<std::string_view>& commonEntryNames();

// Once, after the registry has been filled: starts the entry statistic's daily timer.
void initializeCommonStores(ServiceRegistry& registry);

} // namespace zanth
