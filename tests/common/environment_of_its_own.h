#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace testing_support {

// An environment variable set for as long as this lives (a data or cache folder of the test's
// own), then put back as it was, unset when it was unset.
class EnvironmentOfItsOwn {
public:
    EnvironmentOfItsOwn(const char* name, const QString& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value.toUtf8());
    }
    ~EnvironmentOfItsOwn() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvironmentOfItsOwn(const EnvironmentOfItsOwn&) = delete;
    EnvironmentOfItsOwn& operator=(const EnvironmentOfItsOwn&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace testing_support
