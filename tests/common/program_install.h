#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace testing_support {

// A private copy of the installed program whose data folder holds the given
// application library, with its own runtime folder, so runs never meet.
class ProgramInstall {
public:
    ProgramInstall(const QString& binDir, const QString& appLibrary) {
        if (!m_dir.isValid() || !m_runtime.isValid())
            return;
        bool ok = QFile::copy(binDir + "/mobile", program());
        // The program binds the engine and every plug-in library when it loads.
        for (const QString& lib : QDir(binDir).entryList({"lib*.so"}, QDir::Files))
            ok = ok && QFile::link(binDir + "/" + lib, m_dir.filePath(lib));
        ok = ok && QDir(m_dir.path()).mkdir("data") && QFile::link(appLibrary, m_dir.filePath("data/app.so"));
        m_ok = ok;
    }

    bool isValid() const { return m_ok; }
    QString program() const { return m_dir.filePath("mobile"); }
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }
    QString runtimePath() const { return m_runtime.path(); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        return env;
    }

    std::unique_ptr<QProcess> start(const QStringList& arguments = {}) const {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment());
        process->start(program(), arguments);
        process->waitForStarted(5000);
        return process;
    }

    // Reads lines until one starts with the prefix; empty when none comes.
    static QString waitLine(QProcess& process, const QString& prefix, int timeoutMs = 10000) {
        for (int waitedMs = 0; waitedMs < timeoutMs; waitedMs += 20) {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).trimmed();
                if (line.startsWith(prefix))
                    return line;
            }
            if (!process.waitForReadyRead(20) && process.state() == QProcess::NotRunning &&
                !process.canReadLine())
                break;
        }
        return {};
    }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;
    bool m_ok = false;
};

} // namespace testing_support
