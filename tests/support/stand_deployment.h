#pragma once

#include "clone_paths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QUrl>

#include <functional>

namespace testsupport {

// Turns the event loop until the condition holds; false once `ms` have passed.
inline bool waitUntil(const std::function<bool()>& condition, int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Writes the deployment of a stand into `file` with the script scripts/run.sh uses; `extra` are its
// further arguments (a flavour). A failing script fails the running test.
inline void writeStandDeployment(const QUrl& stand, const QString& file, const QStringList& extra = {}) {
    QProcess writer;
    writer.start(QStringLiteral("bash"),
                 QStringList{sourceDir() + QStringLiteral("/scripts/write-deployment.sh"), file,
                             stand.toString(QUrl::StripTrailingSlash)} +
                     extra);
    ASSERT_TRUE(writer.waitForFinished(20000));
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().constData();
}

} // namespace testsupport
