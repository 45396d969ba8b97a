#pragma once

// What the cabinet's stand tests share: the manager branch's paths and a wait on the event loop.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>

namespace cabinet_support {

inline QString mobile(const char* path) {
    return QStringLiteral("/lumo-user-auth/api/v1/mobile") + QString::fromLatin1(path);
}

// Runs the event loop until done holds or ms have passed; what done gives at the end.
template <typename Done> bool settleFor(Done done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace cabinet_support
