#pragma once

#include "zanth_common/models/version.h"
#include "zanth_common/services/platform/package_installer.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QDateTime>
#include <QObject>
#include <QProperty>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class DynamicConfigsState;
class UpdateWindowsRepository;

enum class UpdateStatus { downloadingFile, fileDownloaded, downloadError, installingError };

// The desktop update offered by the remote configuration: its download into the user's
// private update folder, with progress, and its installation.
class WindowsUpdateState : public QObject, public Initializable {
    Q_OBJECT
    Q_PROPERTY(int fileDownloadProgress READ fileDownloadProgress NOTIFY fileDownloadProgressChanged BINDABLE
                   bindableFileDownloadProgress)
    Q_PROPERTY(std::optional<zanth::UpdateStatus> updateStatus READ updateStatus NOTIFY updateStatusChanged
                   BINDABLE bindableUpdateStatus)
    // Null: none.
    Q_PROPERTY(
        QString errorMessage READ errorMessage NOTIFY errorMessageChanged BINDABLE bindableErrorMessage)
    Q_PROPERTY(QString pathFile READ pathFile NOTIFY pathFileChanged BINDABLE bindablePathFile)
    Q_PROPERTY(std::optional<zanth::Version> updateVersion READ updateVersion NOTIFY updateVersionChanged
                   BINDABLE bindableUpdateVersion)
    Q_PROPERTY(bool isUpdateAvailable READ isUpdateAvailable NOTIFY isUpdateAvailableChanged BINDABLE
                   bindableIsUpdateAvailable)
public:
    // Which update links may be fetched.
    using LinkPolicy = std::function<bool(const QUrl& link)>;
    static bool httpsOnly(const QUrl& link);
    static QString insecureLinkText();

    struct Options {
        // Default: makePlatformPackageInstaller().
        std::shared_ptr<PackageInstaller> installer;
        // Default: httpsOnly.
        LinkPolicy isLinkAllowed;
        // The running version's text; default: currentVersion().
        std::function<QString()> currentVersion;
    };

    // configs: the remote configuration store that offers the update (while it lives);
    // repository: downloads it.
    WindowsUpdateState(DynamicConfigsState& configs, UpdateWindowsRepository& repository,
                       Options options = {}, QObject* parent = nullptr);
    ~WindowsUpdateState() override;

    // Deletes the installers of earlier runs, then reads the running version.
    QCoro::Task<void> initialize() override;

    int fileDownloadProgress() const { return m_fileDownloadProgress; }
    QBindable<int> bindableFileDownloadProgress() { return &m_fileDownloadProgress; }
    std::optional<UpdateStatus> updateStatus() const { return m_updateStatus; }
    QBindable<std::optional<UpdateStatus>> bindableUpdateStatus() { return &m_updateStatus; }
    QString errorMessage() const { return m_errorMessage; }
    QBindable<QString> bindableErrorMessage() { return &m_errorMessage; }
    QString pathFile() const { return m_pathFile; }
    QBindable<QString> bindablePathFile() { return &m_pathFile; }
    std::optional<Version> updateVersion() const { return m_updateVersion; }
    QBindable<std::optional<Version>> bindableUpdateVersion() { return &m_updateVersion; }
    bool isUpdateAvailable() const { return m_isUpdateAvailable; }
    QBindable<bool> bindableIsUpdateAvailable() { return &m_isUpdateAvailable; }
    std::optional<Version> currentVersion() const { return m_currentVersion; }

    void setCurrentVersion(const QString& text);
    QCoro::Task<void> startDownloading();
    // Written at most once a second; sooner values are dropped.
    void setFileDownloadProgress(int percent);
    QCoro::Task<void> startInstalling();

Q_SIGNALS:
    void fileDownloadProgressChanged();
    void updateStatusChanged();
    void errorMessageChanged();
    void pathFileChanged();
    void updateVersionChanged();
    void updateLinkChanged();
    void isUpdateAvailableChanged();

private:
    void failInstalling(const QString& reason);

    UpdateWindowsRepository& m_repository;
    std::shared_ptr<PackageInstaller> m_installer;
    LinkPolicy m_isLinkAllowed;
    std::function<QString()> m_currentVersionText;
    std::optional<QDateTime> m_lastProgressTime;

    // Null once the configuration store is gone.
    QProperty<DynamicConfigsState*> m_configs{nullptr};
    QProperty<std::optional<Version>> m_currentVersion;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WindowsUpdateState, int, m_fileDownloadProgress, 0,
                                         &WindowsUpdateState::fileDownloadProgressChanged)
    Q_OBJECT_BINDABLE_PROPERTY(WindowsUpdateState, std::optional<UpdateStatus>, m_updateStatus,
                               &WindowsUpdateState::updateStatusChanged)
    Q_OBJECT_BINDABLE_PROPERTY(WindowsUpdateState, QString, m_errorMessage,
                               &WindowsUpdateState::errorMessageChanged)
    Q_OBJECT_BINDABLE_PROPERTY(WindowsUpdateState, QString, m_pathFile, &WindowsUpdateState::pathFileChanged)
    Q_OBJECT_BINDABLE_PROPERTY(WindowsUpdateState, std::optional<Version>, m_updateVersion,
                               &WindowsUpdateState::updateVersionChanged)
    Q_OBJECT_BINDABLE_PROPERTY(WindowsUpdateState, std::optional<QString>, m_updateLink,
                               &WindowsUpdateState::updateLinkChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(WindowsUpdateState, bool, m_isUpdateAvailable, false,
                                         &WindowsUpdateState::isUpdateAvailableChanged)

    Lifetime m_lifetime;
};

} // namespace zanth
