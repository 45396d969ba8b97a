/*
 * Each function hands back a path that reaches this file as a macro, as a plain C string.
 */
#include "screens_paths.h"

namespace screens_paths {

const char* teststandBinary() {
    return SCREENS_TESTSTAND;
}

const char* writeDeploymentScript() {
    return SCREENS_WRITE_DEPLOYMENT;
}

} // namespace screens_paths

namespace screens_paths {

const char* showcaseWorld() {
    return SCREENS_SHOWCASE_WORLD;
}

} // namespace screens_paths
