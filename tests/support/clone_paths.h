#pragma once

#include <QString>

// Paths of the clone this build was made from. They are compiled into one small file so that every
// other file compiles the same in any clone, and a second clone hits the compiler cache.
namespace testsupport {

QString teststandBinary();
QString teststandFixturesDir();
QString matrixSpecDir();
QString sourceDir();

} // namespace testsupport
