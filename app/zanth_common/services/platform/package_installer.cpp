/*
 * Runs an installer program on a package file as a child process and turns the way it ended into
 * an optional error text, where none means success. The signature check is a separate call that
 * install does not make, so a caller has to verify the package first and go on when that gave
 * none. The factory picks the installer at compile time: msiexec with a verifier that refuses on
 * Windows, elsewhere one that refuses both operations.
 */
#include "package_installer.h"

#include "zanth_common/utils/completer.h"

#include <QProcess>

#include <functional>

namespace zanth {

ProcessPackageInstaller::ProcessPackageInstaller(QString program, QStringList arguments, Verifier verifier)
    : m_program(std::move(program)), m_arguments(std::move(arguments)), m_verifier(std::move(verifier)) {}

std::optional<QString> ProcessPackageInstaller::verifySignature(const QString& packagePath) {
    if (!m_verifier)
        return QStringLiteral("no signature check is available");
    return m_verifier(packagePath);
}

QCoro::Task<std::optional<QString>> ProcessPackageInstaller::install(QString packagePath) {
    // Owned by this frame: the process runs to its end even when the caller is gone.
    auto process = std::make_shared<QProcess>();
    Completer ended;
    process->setProgram(m_program);
    process->setArguments(m_arguments + QStringList{packagePath});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Both handlers are connected before start(), since a failure to start can be reported from
    // inside that call.
    QObject::connect(process.get(), &QProcess::finished, [ended]() mutable { ended.complete(); });
    // A process that cannot start emits no finished signal, so this handler has to end the wait
    // then. A crash emits finished as well and is left to the handler above.
    QObject::connect(process.get(), &QProcess::errorOccurred, [ended](QProcess::ProcessError error) mutable {
        if (error == QProcess::FailedToStart)
            ended.complete();
    });
    process->start();
    auto waiting = ended.wait();
    co_await waiting;

    if (process->error() == QProcess::FailedToStart)
        co_return QStringLiteral("%1 cannot be started: %2").arg(m_program, process->errorString());
    // Checked before the exit code, which means something only after a normal exit.
    if (process->exitStatus() != QProcess::NormalExit)
        co_return QStringLiteral("%1 ended abnormally").arg(m_program);
    if (process->exitCode() != 0)
        co_return QStringLiteral("%1 failed with exit code %2").arg(m_program).arg(process->exitCode());
    co_return std::nullopt;
}

namespace {

class UnsupportedPackageInstaller final : public PackageInstaller {
public:
    std::optional<QString> verifySignature(const QString&) override { return reason(); }
    QCoro::Task<std::optional<QString>> install(QString) override { co_return reason(); }

private:
    static QString reason() { return QStringLiteral("installing an update is possible on Windows only"); }
};

} // namespace

std::shared_ptr<PackageInstaller> makePlatformPackageInstaller() {
#ifdef Q_OS_WIN
    // The publisher check (WinVerifyTrust plus the signer's name) is not built yet: refuse every
    // package rather than run one unchecked.
    return std::make_shared<ProcessPackageInstaller>(QStringLiteral("msiexec"),
                                                     QStringList{QStringLiteral("/i")},
                                                     [](const QString&) -> std::optional<QString> {
                                                         return QStringLiteral("no signature check is built");
                                                     });
#else
    return std::make_shared<UnsupportedPackageInstaller>();
#endif
}

} // namespace zanth
