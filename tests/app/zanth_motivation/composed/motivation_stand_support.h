#pragma once

// Waiting on the event loop and reading what the points service was sent, for the tests over the stand.

#include "support/teststand_process.h"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>
#include <vector>

namespace zanth::motivation::standsupport {

inline const QString kServiceBase = QStringLiteral("/lumo-nm/api/v1");

// Runs the loop until done holds, ten seconds at most.
inline void settleUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

inline void settle(int ms = 150) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The JSON bodies sent to exactly this path of the service, in order.
inline std::vector<boost::json::value> bodies(testsupport::TestStand& stand, const QString& path) {
    std::vector<boost::json::value> out;
    for (const auto& r : stand.requests(kServiceBase + path))
        if (r.path == kServiceBase + path)
            out.push_back(r.body.isEmpty() ? boost::json::value() : boost::json::parse(r.body.toStdString()));
    return out;
}

} // namespace zanth::motivation::standsupport
