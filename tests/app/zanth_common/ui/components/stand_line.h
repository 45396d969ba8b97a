#pragma once

// The stand's own fixtures with the line's directory in place of its small one: 25 employees,
// 12 of them the signed-in user's favourites.

#include "support/teststand_process.h"

namespace ui_testing {

// A copy made once per test program; the stand reads it from there.
testsupport::TestStand::Options standWithTheLinesDirectory();

} // namespace ui_testing
