#pragma once

#include "http_message.h"

#include <string>
#include <vector>

namespace teststand {

class Stand;

// Requests under /_stand/: records, scripts, the clock, the release of delayed replies, reset and
// health for the tests.
bool isControlPath(const std::vector<std::string>& segments);
Reply handleControl(Stand& stand, const Request& request, const std::vector<std::string>& segments);

} // namespace teststand
