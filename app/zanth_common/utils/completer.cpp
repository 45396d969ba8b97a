/*
 * Supplies the application object, in whose thread queued coroutines resume.
 */
#include "completer.h"

#include <QCoreApplication>

namespace zanth {

QObject* Completer::resumeContext() {
    return QCoreApplication::instance();
}

} // namespace zanth
