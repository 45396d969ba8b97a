// The clone's own source folder, in one small file so that the helper's big file compiles the same
// in any clone and hits another clone's compiler cache.
const char* settingsHelperSourceDir() {
    return LUMO_SOURCE_DIR;
}
