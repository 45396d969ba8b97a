#pragma once

namespace zanth {

// Installs, once, the factory that gives the kit's elements their role, name and state for
// screen readers (see primitives/accessible_role.h). installKitStyle() calls it.
void installKitAccessibility();

} // namespace zanth
