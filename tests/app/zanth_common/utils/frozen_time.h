#pragma once

#include "zanth_common/utils/clock.h"

#include <QByteArray>
#include <QDateTime>

#include <gtest/gtest.h>

#include <ctime>

namespace testing_support {

// Pins the local zone (Moscow, no daylight saving since 2014) and the helpers' clock.
class FrozenTimeTest : public ::testing::Test {
protected:
    static QDateTime local(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::LocalTime);
    }

    void SetUp() override {
        m_oldTz = qgetenv("TZ");
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Moscow");
        tzset();
        freezeAt(local(2024, 5, 15, 12, 0));
    }

    void TearDown() override {
        zanth::clock::setNow({});
        if (m_hadTz)
            qputenv("TZ", m_oldTz);
        else
            qunsetenv("TZ");
        tzset();
    }

    void freezeAt(const QDateTime& now) {
        zanth::clock::setNow([now] { return now; });
    }

private:
    QByteArray m_oldTz;
    bool m_hadTz = false;
};

} // namespace testing_support
