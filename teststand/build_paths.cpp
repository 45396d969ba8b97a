/*
 * Hands out two folder paths that the build passes in as preprocessor macros.
 */
#include "build_paths.h"

namespace teststand_paths {

const char* defaultFixturesDir() {
    return TESTSTAND_DEFAULT_FIXTURES;
}

const char* matrixSpecDir() {
#ifdef TESTSTAND_MATRIX_SPEC
    return TESTSTAND_MATRIX_SPEC;
#else
    return "";
#endif
}

} // namespace teststand_paths
