/*
 * Turns a directory path set at compile time into a QString for tests to use.
 */
#include <QString>

namespace messenger_testing {

QString testDataDir() {
    return QStringLiteral(LUMO_TEST_DATA_DIR);
}

} // namespace messenger_testing
