#pragma once

#include <QString>

// Paths of the clone this build was made from, in one small file of their own so that the files
// using them compile the same in any clone and a second clone hits the compiler cache.
namespace host_paths {

QString binDir();
QString probeAppPath();
QString sourceDir();

} // namespace host_paths
