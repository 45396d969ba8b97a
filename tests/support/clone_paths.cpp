/*
 * Each function wraps a build macro that must expand to a string literal, since QStringLiteral
 * lays the text out at compile time.
 */
#include "clone_paths.h"

namespace testsupport {

QString teststandBinary() {
    return QStringLiteral(TESTSTAND_BINARY);
}

QString teststandFixturesDir() {
    return QStringLiteral(TESTSTAND_FIXTURES_DIR);
}

QString matrixSpecDir() {
    return QStringLiteral(LUMO_MATRIX_SPEC_DIR);
}

QString sourceDir() {
    return QStringLiteral(LUMO_SOURCE_DIR);
}

} // namespace testsupport
