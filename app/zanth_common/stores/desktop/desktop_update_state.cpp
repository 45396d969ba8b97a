#include "desktop_update_state.h"

#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/version/app_version.h"
#include "zanth_common/services/version/update_windows_repository.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QFileInfo>

namespace zanth {

bool WindowsUpdateState::httpsOnly(const QUrl& link) {
    return link.isValid() && link.scheme() == QLatin1String("https") && !link.host().isEmpty();
}

QString WindowsUpdateState::insecureLinkText() {
    return QStringLiteral("Обновление можно загрузить только по защищённому соединению (https)");
}

WindowsUpdateState::WindowsUpdateState(DynamicConfigsState& configs, UpdateWindowsRepository& repository,
                                       Options options, QObject* parent)
    : QObject(parent), m_repository(repository),
      m_installer(options.installer ? std::move(options.installer) : makePlatformPackageInstaller()),
      m_isLinkAllowed(options.isLinkAllowed ? std::move(options.isLinkAllowed) : LinkPolicy(&httpsOnly)),
      m_currentVersionText(options.currentVersion ? std::move(options.currentVersion)
                                                  : std::function<QString()>(&zanth::currentVersion)) {
    reserveBindingStorage(this, m_fileDownloadProgress, m_updateStatus, m_errorMessage, m_pathFile,
                          m_updateVersion, m_updateLink, m_isUpdateAvailable);
    m_configs = &configs;
    // For the store's whole life, not one run: the offer reads as none once the configuration goes.
    connect(&configs, &QObject::destroyed, this, [this] { m_configs = nullptr; });
    m_updateVersion.setBinding([this]() -> std::optional<Version> {
        DynamicConfigsState* configs = m_configs.value();
        return configs ? configs->bindableDesktopLastUpdateVersion().value() : std::nullopt;
    });
    m_updateLink.setBinding([this]() -> std::optional<QString> {
        DynamicConfigsState* configs = m_configs.value();
        return configs ? configs->bindableDesktopLastUpdateLink().value() : std::nullopt;
    });
    m_isUpdateAvailable.setBinding([this] {
        const std::optional<Version>& current = m_currentVersion.value();
        const std::optional<Version> offered = m_updateVersion.value();
        if (!current || !offered || !m_updateLink.value())
            return false;
        return *current < *offered;
    });
}

WindowsUpdateState::~WindowsUpdateState() = default;

QCoro::Task<void> WindowsUpdateState::initialize() {
    m_repository.clearUpdatesFolder();
    setCurrentVersion(m_currentVersionText());
    co_return;
}

void WindowsUpdateState::setCurrentVersion(const QString& text) {
    m_currentVersion = Version::parse(text);
}

void WindowsUpdateState::setFileDownloadProgress(int percent) {
    const QDateTime now = clock::now();
    if (m_lastProgressTime && m_lastProgressTime->msecsTo(now) < 1000)
        return;
    m_fileDownloadProgress = percent;
    m_lastProgressTime = now;
}

QCoro::Task<void> WindowsUpdateState::startDownloading() {
    const auto guard = m_lifetime.guard();
    const std::optional<QString> link = m_updateLink.value();
    if (!link)
        co_return;
    m_updateStatus = UpdateStatus::downloadingFile;

    if (!m_isLinkAllowed(QUrl(*link))) {
        CrashReporter::instance().captureMessage(QStringLiteral("update link refused: not https"));
        PropertyBatch batch;
        m_updateStatus = UpdateStatus::downloadError;
        m_errorMessage = insecureLinkText();
        co_return;
    }

    const std::optional<Version> version = m_updateVersion.value();
    const QString versionName = version ? version->toString() : QString();
    std::optional<QString> sha256;
    if (const DynamicConfigsState* configs = m_configs.value(); configs && configs->configs()) {
        const Desktop* desktop = configs->configs()->desktop();
        if (desktop && desktop->messengerOnly && desktop->messengerOnly->update)
            sha256 = desktop->messengerOnly->update->sha256;
    }
    auto downloading = m_repository.downloadUpdate(
        *link, versionName,
        [this, guard](int percent) {
            if (guard.alive())
                setFileDownloadProgress(percent);
        },
        sha256);
    const LoadResult<QString> result = co_await std::move(downloading);
    if (!guard.alive())
        co_return;

    PropertyBatch batch;
    if (result.isSuccess() && result.data && QFileInfo(*result.data).isFile()) {
        m_updateStatus = UpdateStatus::fileDownloaded;
        m_pathFile = *result.data;
        co_return;
    }
    m_updateStatus = UpdateStatus::downloadError;
    m_errorMessage =
        result.isSuccess() ? QStringLiteral("Загруженный файл не найден") : result.errorMessage();
}

QCoro::Task<void> WindowsUpdateState::startInstalling() {
    const auto guard = m_lifetime.guard();
    const QString path = m_pathFile;
    if (path.isNull())
        co_return;
    if (const auto refused = m_installer->verifySignature(path)) {
        failInstalling(QStringLiteral("the update package failed its signature check: ") + *refused);
        co_return;
    }
    // The installer lives through its own run, even if the store goes meanwhile.
    const std::shared_ptr<PackageInstaller> installer = m_installer;
    auto installing = installer->install(path);
    const std::optional<QString> failure = co_await std::move(installing);
    if (!guard.alive())
        co_return;
    if (failure)
        failInstalling(QStringLiteral("the update could not be installed: ") + *failure);
}

void WindowsUpdateState::failInstalling(const QString& reason) {
    CrashReporter::instance().captureException(reason);
    m_updateStatus = UpdateStatus::installingError;
}

} // namespace zanth
