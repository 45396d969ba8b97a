// The built program's path, in one small file so that the test itself compiles the same in any
// clone and hits another clone's compiler cache.
const char* folderPurgePath() {
    return FOLDER_PURGE_PATH;
}
