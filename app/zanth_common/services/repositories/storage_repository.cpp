#include "storage_repository.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/utils/json.h"

#include <QFileInfo>

#include <exception>
#include <vector>

namespace zanth {

namespace {

const QString kUploadFailed = QStringLiteral("Не удалось загрузить файл");
const QString kMaliciousFile =
    QStringLiteral("Нами был обнаружен и отклонён вредоносный файл. Загружайте только безопасные файлы");
const QString kListUploadFailed = QStringLiteral("При загрузке файлов произошла ошибка");
const QString kSomeUploadsFailed =
    QStringLiteral("При загрузке одного или нескольких файлов произошла ошибка");
const QString kDeleteFailed = QStringLiteral("При удаление файла произошла ошибка");
const QString kDeletesFailed = QStringLiteral("При удаление файлов произошла ошибка");

QString upnOfStoredUser(const Settings& settings) {
    const auto user = settings.user();
    if (!user)
        return {};
    const boost::json::value* upn = user->if_contains("userPrincipalName");
    return upn && upn->is_string() ? json::toQString(upn->get_string()) : QString();
}

// The text a thrown failure adds after a line break.
QString thrownText(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const TokenInvalidException& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

LoadResult<StorageFile> uploadFailure(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const HttpClientException& e) {
        const HttpFailure& failure = e.failure();
        std::optional<QString> requestId;
        if (failure.reply)
            requestId = headers::find(failure.reply->headers, QStringLiteral("x-request-id"));
        if (!requestId)
            requestId = headers::find(failure.request.headers, QStringLiteral("x-request-id"));
        return LoadResult<StorageFile>::failure(kUploadFailed + QLatin1Char('\n') +
                                                    fetchExceptionDetails(failure),
                                                requestId, failure.isSocketFailure());
    } catch (...) {
        return LoadResult<StorageFile>::failure(kUploadFailed + QLatin1Char('\n') + thrownText(thrown));
    }
}

bool isStored(const LoadResult<StorageFile>& result) {
    return result.isSuccess() && result.data.has_value();
}

FilesUploadResult collect(const QList<PickedFile>& files,
                          const std::vector<LoadResult<StorageFile>>& results) {
    FilesUploadResult out;
    out.data = QList<StorageFile>();
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (isStored(results[i]))
            out.data->append(*results[i].data);
        else
            out.failedFiles.append({files.at(static_cast<qsizetype>(i)), results[i].errorMessage()});
    }
    return out;
}

std::optional<QString> firstFailureText(const std::vector<LoadResult<StorageFile>>& results) {
    for (const auto& result : results) {
        if (result.error)
            return result.error;
    }
    return std::nullopt;
}

} // namespace

QString storageObjTypeText(StorageObjType type) {
    switch (type) {
    case StorageObjType::idea:
        return QStringLiteral("idea");
    case StorageObjType::motivationTask:
        return QStringLiteral("completedTask");
    case StorageObjType::claim:
        return QStringLiteral("claim_lumo");
    case StorageObjType::materialAssistance:
        return QStringLiteral("material-assistance");
    case StorageObjType::billboard:
        return QStringLiteral("billboard");
    case StorageObjType::feedback:
        return QStringLiteral("feedback");
    case StorageObjType::commentClaim:
        return QStringLiteral("comment_claim_lumo");
    }
    return QStringLiteral("unknown");
}

StorageRepository::StorageRepository(ApiClient& api, const Settings& settings)
    : m_api(&api), m_settings(&settings) {}

QString StorageRepository::baseUrl() const {
    return m_api->backendUrl() + QStringLiteral("/storage/api/v1");
}

QCoro::Task<LoadResult<StorageFile>> StorageRepository::uploadFile(PickedFile file, QString objId,
                                                                   QString objType, QString systemId,
                                                                   std::optional<int> previewSize) {
    std::exception_ptr thrown;
    try {
        const QFileInfo info(file.path);
        if (!info.isFile() || !info.isReadable())
            throw std::runtime_error("the file cannot be read: " + file.path.toStdString());

        HttpRequest request;
        request.method = "POST";
        request.url = baseUrl() + QStringLiteral("/uploadFile");
        MultipartBody body;
        body.parts = {
            MultipartPart::file(QStringLiteral("file"), file.path, file.name),
            MultipartPart::text(QStringLiteral("filePath"), file.path),
            MultipartPart::text(QStringLiteral("systemId"), systemId),
            MultipartPart::text(QStringLiteral("userLogin"), upnOfStoredUser(*m_settings)),
            MultipartPart::text(QStringLiteral("objId"), objId),
            MultipartPart::text(QStringLiteral("objType"), objType),
        };
        if (previewSize)
            body.parts.append(MultipartPart::text(QStringLiteral("resizeLongestSideInPixel"),
                                                  QString::number(*previewSize)));
        request.multipart = std::move(body);

        auto sending = m_api->send(std::move(request), QStringLiteral("POST: "));
        const HttpReply reply = co_await std::move(sending);

        if (reply.rawBody.isEmpty() || (reply.json && reply.json->is_null()))
            co_return LoadResult<StorageFile>::failure(kUploadFailed);
        if (!reply.json || !reply.json->is_object())
            throw json::ReadError("the upload reply is not a JSON object");
        StorageFile stored = StorageFile::fromJson(reply.json->get_object());
        if (stored.size == -1)
            co_return LoadResult<StorageFile>::failure(kMaliciousFile);
        co_return LoadResult<StorageFile>::success(std::move(stored));
    } catch (...) {
        thrown = std::current_exception();
    }
    co_return uploadFailure(thrown);
}

QCoro::Task<FilesUploadResult> StorageRepository::uploadListOfFiles(QList<PickedFile> files, QString objId,
                                                                    StorageObjType objType,
                                                                    QString systemId) {
    const QString typeText = storageObjTypeText(objType);
    // Every upload starts here; the awaits below only collect them.
    std::vector<QCoro::Task<LoadResult<StorageFile>>> uploads;
    uploads.reserve(static_cast<std::size_t>(files.size()));
    for (const PickedFile& file : files)
        uploads.push_back(uploadFile(file, objId, typeText, systemId));
    std::vector<LoadResult<StorageFile>> results;
    results.reserve(uploads.size());
    for (auto& upload : uploads) {
        auto running = std::move(upload);
        results.push_back(co_await std::move(running));
    }

    FilesUploadResult out = collect(files, results);
    if (out.data->isEmpty())
        out.error = firstFailureText(results).value_or(kListUploadFailed);
    co_return out;
}

QCoro::Task<FilesUploadResult> StorageRepository::uploadFiles(QList<PickedFile> files, QString objId) {
    std::vector<LoadResult<StorageFile>> results;
    results.reserve(static_cast<std::size_t>(files.size()));
    for (const PickedFile& file : files) {
        auto upload =
            uploadFile(file, objId, QStringLiteral("billboard"), QStringLiteral("lumo-billboard"), 600);
        results.push_back(co_await std::move(upload));
    }

    FilesUploadResult out = collect(files, results);
    if (!out.failedFiles.isEmpty()) {
        out.error = firstFailureText(results).value_or(kSomeUploadsFailed);
        out.data = QList<StorageFile>();
    }
    co_return out;
}

QCoro::Task<LoadResult<bool>> StorageRepository::deleteFileById(QString id) {
    std::exception_ptr thrown;
    try {
        auto sending = m_api->del(baseUrl() + QStringLiteral("/deleteFile/") + id);
        const HttpReply reply = co_await std::move(sending);
        if (reply.statusCode == 200)
            co_return LoadResult<bool>::success(true);
        co_return LoadResult<bool>::failure(kDeleteFailed);
    } catch (...) {
        thrown = std::current_exception();
    }
    co_return LoadResult<bool>::failure(kDeleteFailed + QLatin1Char('\n') + thrownText(thrown));
}

QCoro::Task<LoadResult<bool>> StorageRepository::deleteFiles(QStringList ids) {
    std::exception_ptr thrown;
    try {
        std::vector<QCoro::Task<LoadResult<bool>>> deletions;
        deletions.reserve(static_cast<std::size_t>(ids.size()));
        for (const QString& id : ids)
            deletions.push_back(deleteFileById(id));
        bool allDeleted = true;
        for (auto& deletion : deletions) {
            auto running = std::move(deletion);
            const LoadResult<bool> result = co_await std::move(running);
            allDeleted = allDeleted && result.isSuccess();
        }
        if (!allDeleted)
            co_return LoadResult<bool>::failure(kDeletesFailed);
        co_return LoadResult<bool>::success(true);
    } catch (...) {
        thrown = std::current_exception();
    }
    co_return LoadResult<bool>::failure(kDeletesFailed + QLatin1Char('\n') + thrownText(thrown));
}

} // namespace zanth
