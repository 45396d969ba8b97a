#pragma once

// Folders of the clone this build was made from. They live in one small file of their own so that
// every other file compiles the same in any clone, and a second clone hits the compiler cache.
namespace teststand_paths {

const char* defaultFixturesDir();
// Empty when the build names no Matrix definitions.
const char* matrixSpecDir();

} // namespace teststand_paths
