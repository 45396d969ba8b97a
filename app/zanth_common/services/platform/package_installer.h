#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zanth {

// Checks a downloaded installer and runs it. Every operation gives none on success and the
// reason of the failure otherwise.
class PackageInstaller {
public:
    virtual ~PackageInstaller() = default;
    // The package must carry a valid signature of the application's publisher.
    virtual std::optional<QString> verifySignature(const QString& packagePath) = 0;
    // Runs the installer on the package and waits until it ends.
    virtual QCoro::Task<std::optional<QString>> install(QString packagePath) = 0;
};

// Runs `program` with `arguments` followed by the package path as a child process without a
// console; a start failure, a crash or a non-zero exit code is a failure. The signature check
// is the given one.
class ProcessPackageInstaller : public PackageInstaller {
public:
    using Verifier = std::function<std::optional<QString>(const QString& packagePath)>;

    ProcessPackageInstaller(QString program, QStringList arguments, Verifier verifier);

    std::optional<QString> verifySignature(const QString& packagePath) override;
    QCoro::Task<std::optional<QString>> install(QString packagePath) override;

private:
    QString m_program;
    QStringList m_arguments;
    Verifier m_verifier;
};

// "msiexec" "/i" on Windows; elsewhere an installer that refuses, since the packages are
// Windows installers.
std::shared_ptr<PackageInstaller> makePlatformPackageInstaller();

} // namespace zanth
