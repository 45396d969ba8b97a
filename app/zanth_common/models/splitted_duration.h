#pragma once

#include <QString>

namespace zanth {

// A duration as whole minutes, seconds (0..59) and hundredths (0..99).
struct SplittedDuration {
    qint64 minutes = 0;
    int seconds = 0;
    int hundredths = 0;

    bool operator==(const SplittedDuration&) const = default;
    QString toString() const {
        return QStringLiteral("SplittedDuration(minutes: %1, seconds: %2, hundredths: %3)")
            .arg(minutes)
            .arg(seconds)
            .arg(hundredths);
    }
};

} // namespace zanth
