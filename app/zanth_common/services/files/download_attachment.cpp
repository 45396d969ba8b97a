#include "download_attachment.h"

#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/version/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace zanth {

QString attachmentsFolder() {
    return private_folder::baseFolder() + QStringLiteral("/attachments");
}

QString attachmentFileName(const QString& contentDisposition) {
    const QStringList pieces = contentDisposition.split(QLatin1Char('"'));
    if (pieces.size() < 3)
        return {};
    QString name = pieces.at(1);
    // Only the last path component counts, whichever separator the server used.
    name = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

namespace {

// a.pdf, then "a (1).pdf", "a (2).pdf" and so on: an existing file is never replaced.
QString freePath(const QDir& folder, const QString& name) {
    QString candidate = folder.filePath(name);
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int i = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++i)
        candidate = folder.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(i).arg(suffix));
    return candidate;
}

} // namespace

QCoro::Task<LoadResult<QString>> downloadAttachment(ApiClient& api, QString url) {
    std::optional<QString> requestId;
    QString message;
    try {
        if (const auto why = private_folder::ensure(attachmentsFolder()))
            throw std::runtime_error(why->toStdString());
        const QDir dir(attachmentsFolder());
        QString path =
            dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".dat"));

        RequestOptions options;
        const auto cmsHeaders = Settings::cmsImageHeaders();
        for (auto it = cmsHeaders.cbegin(); it != cmsHeaders.cend(); ++it)
            options.headers.append({it.key(), it.value()});
        auto downloading = api.download(url, path, {}, options);
        const HttpReply reply = co_await std::move(downloading);
        requestId = headers::find(reply.request.headers, QStringLiteral("x-request-id"));

        if (const auto disposition = headers::find(reply.headers, QStringLiteral("content-disposition"))) {
            const QString name = attachmentFileName(*disposition);
            if (!name.isEmpty()) {
                const QString target = freePath(dir, name);
                if (!QFile::rename(path, target))
                    throw std::runtime_error("the downloaded file cannot be renamed");
                path = target;
            }
        }
        auto result = LoadResult<QString>::success(path);
        result.requestId = requestId;
        co_return result;
    } catch (const HttpClientException& e) {
        message = e.failure().toString();
        requestId = headers::find(e.failure().request.headers, QStringLiteral("x-request-id"));
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    }
    CrashReporter::instance().captureException(message);
    co_return LoadResult<QString>::failure(message, requestId);
}

} // namespace zanth
