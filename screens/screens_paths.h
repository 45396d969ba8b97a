#pragma once

// The clone's own paths, in one small file so that the rest of the tool compiles the same in any
// clone and hits another clone's compiler cache.
namespace screens_paths {

const char* teststandBinary();
const char* writeDeploymentScript();
// The stand's showcase world (teststand/fixtures/homeserver/showcase.json).
const char* showcaseWorld();

} // namespace screens_paths
