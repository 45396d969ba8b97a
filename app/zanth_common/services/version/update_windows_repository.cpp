#include "update_windows_repository.h"

#include "private_folder.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/utils/completer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <stdexcept>

namespace zanth {

namespace {

// The version comes from the remote configuration: it must not lead the file out of the folder.
bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// The file's SHA-256, read on a worker thread: an installer is large.
QCoro::Task<QByteArray> sha256Of(QString path) {
    const auto digest = std::make_shared<QByteArray>();
    QThread* worker = QThread::create([path, digest] {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (file.open(QIODevice::ReadOnly) && hash.addData(&file))
            *digest = hash.result();
    });
    Completer done;
    // The thread object lives here, so the call comes back to this thread.
    QObject::connect(worker, &QThread::finished, worker, [done]() mutable { done.complete(); });
    worker->start();
    auto waiting = done.wait();
    co_await waiting;
    worker->deleteLater();
    co_return *digest;
}

} // namespace

std::optional<int> downloadPercent(qint64 received, qint64 total) {
    if (total <= 0)
        return std::nullopt;
    return static_cast<int>(static_cast<double>(received) / static_cast<double>(total) * 100.0);
}

UpdateWindowsRepository::UpdateWindowsRepository(ApiClient& api, QString baseFolder)
    : m_api(&api), m_baseFolder(baseFolder.isEmpty() ? private_folder::baseFolder() : std::move(baseFolder)) {
}

QString UpdateWindowsRepository::updatesFolder() const {
    return QDir(m_baseFolder).filePath(QStringLiteral("windows_updates"));
}

void UpdateWindowsRepository::clearUpdatesFolder() const {
    private_folder::removeRegularFiles(updatesFolder());
}

QCoro::Task<LoadResult<QString>> UpdateWindowsRepository::downloadUpdate(QString link, QString versionName,
                                                                         std::function<void(int)> onProgress,
                                                                         std::optional<QString> sha256) {
    QString failureText;
    try {
        if (!isPlainFileName(versionName))
            throw std::runtime_error("the version cannot name a file: " + versionName.toStdString());
        const QString folder = updatesFolder();
        if (const auto error = private_folder::ensure(folder))
            throw std::runtime_error(error->toStdString());
        const QString target = QDir(folder).filePath(versionName + QStringLiteral(".msi"));
        // The download truncates the target through any link: remove a link, refuse anything odd.
        const QFileInfo existing(target);
        if (existing.isSymLink() && !QFile::remove(target))
            throw std::runtime_error("a link in the way cannot be removed: " + target.toStdString());
        if (!existing.isSymLink() && existing.exists() && !existing.isFile())
            throw std::runtime_error("something other than a file is in the way: " + target.toStdString());

        const auto progress = [onProgress = std::move(onProgress)](qint64 received, qint64 total) {
            if (const auto percent = downloadPercent(received, total); percent && onProgress)
                onProgress(*percent);
        };
        auto downloading = m_api->download(link, target, progress);
        const HttpReply reply = co_await std::move(downloading);

        // A part of an installer must never be installed.
        const qint64 size = QFileInfo(target).size();
        // A length the server gave for an encoded body says nothing about the file's.
        const auto announced = headers::find(reply.headers, QStringLiteral("content-length"));
        const bool encoded = headers::find(reply.headers, QStringLiteral("content-encoding")).has_value();
        bool known = false;
        const qint64 length = announced && !encoded ? announced->toLongLong(&known) : -1;
        const bool hashGiven = sha256 && !sha256->trimmed().isEmpty();
        QString refused;
        if (size <= 0)
            refused = QStringLiteral("the update file is empty");
        else if (known && size != length)
            refused = QStringLiteral("the update file is incomplete: %1 of %2 bytes").arg(size).arg(length);
        // Qt takes the close of a chunked reply for its end now and then, so a file with neither a
        // length nor a hash may be any part of the installer.
        else if (!known && !hashGiven)
            refused = QStringLiteral("the update file cannot be checked: the server gave no length and the "
                                     "configuration no SHA-256");
        if (refused.isEmpty() && hashGiven) {
            auto hashing = sha256Of(target);
            const QByteArray digest = co_await std::move(hashing);
            if (digest.toHex() != sha256->trimmed().toLower().toLatin1())
                refused = QStringLiteral("the update file does not match its SHA-256");
        }
        if (!refused.isEmpty()) {
            QFile::remove(target);
            throw std::runtime_error(refused.toStdString());
        }
        co_return LoadResult<QString>::success(target);
    } catch (const HttpClientException& e) {
        failureText = e.failure().toString();
    } catch (const TokenInvalidException& e) {
        failureText = e.toString();
    } catch (const std::exception& e) {
        failureText = QString::fromUtf8(e.what());
    } catch (...) {
        failureText = QStringLiteral("unknown error");
    }
    CrashReporter::instance().captureException(failureText);
    co_return LoadResult<QString>::failure(failureText);
}

} // namespace zanth
