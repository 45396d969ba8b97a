/*
 * Returns paths fixed at build time by macros that must expand to string literals.
 */
#include "host_paths.h"

namespace host_paths {

QString binDir() {
    return QStringLiteral(LUMO_BIN_DIR);
}

QString probeAppPath() {
    return QStringLiteral(PROBE_APP_PATH);
}

QString sourceDir() {
    return QStringLiteral(LUMO_SOURCE_DIR);
}

} // namespace host_paths
