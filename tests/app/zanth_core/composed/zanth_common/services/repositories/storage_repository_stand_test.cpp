// File storage against the local test back end: the multipart form, the replies the service
// can give, the multi-file uploads and the deletions.

#include "app/stand_http_stack.h"
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/logs_state.h"

#include <boost/json.hpp>

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::StandFault;
using testsupport::StandScript;
using testsupport::TestStand;

namespace {

const QString kLogin = "ivan.petrov@go.lumo.test";
const QString kUploadPath = "/storage/api/v1/uploadFile";
const char* kEicar = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";

StandScript script(const QString& method, const QString& path, int status, const QString& body = {},
                   std::string json = {}) {
    StandScript s;
    s.method = method;
    s.path = path;
    s.status = status;
    s.body = body;
    s.json = std::move(json);
    return s;
}

class StorageStand : public ::testing::Test {
protected:
    void SetUp() override {
        settings->setUser(boost::json::object{{"userPrincipalName", kLogin.toStdString()}});
        auto& registry = zanth::ServiceRegistry::instance();
        const auto signedIn = runSync(registry.get<AuthRepository>().login(kLogin, "Lumo-2024!"));
        ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
        stand.clearRequests();
    }
    void TearDown() override { ServiceRegistry::instance().reset(); }

    PickedFile writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return PickedFile::fromPath(file.fileName());
    }
    PickedFile missingFile(const QString& name) { return PickedFile::fromPath(dir.filePath(name)); }

    boost::json::array uploads() {
        return boost::json::parse(stand.control("GET", "/_stand/file-storage/uploads").toStdString())
            .as_array();
    }
    // The names of one upload's form fields, in order, and its text values by name.
    static QStringList fieldNames(const boost::json::value& upload) {
        QStringList names;
        for (const auto& field : upload.at("fields").as_array())
            names << QString::fromStdString(std::string(field.at("name").as_string()));
        return names;
    }
    static QString fieldValue(const boost::json::value& upload, const char* name) {
        for (const auto& field : upload.at("fields").as_array()) {
            if (field.at("name").as_string() == name) {
                const auto* value = field.as_object().if_contains("value");
                return value ? QString::fromStdString(std::string(value->as_string())) : QString();
            }
        }
        return "<absent>";
    }

    TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
    StorageRepository repository{ServiceRegistry::instance().get<ApiClient>(), *settings};
};

} // namespace

TEST_F(StorageStand, UploadSendsTheFormFieldsInOrderAndReadsTheStoredFile) {
    const PickedFile file = writeFile("Отчёт.pdf", "%PDF-1.4 hello");
    const auto result = runSync(repository.uploadFile(file, "42", "claim_lumo", "lumo-requests", 600));
    ASSERT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
    ASSERT_TRUE(result.data && result.data->id);
    EXPECT_EQ(result.data->filename, "Отчёт.pdf");
    EXPECT_EQ(result.data->fileType, "pdf");
    EXPECT_EQ(result.data->size, 14);
    EXPECT_EQ(result.data->objId, 42);
    EXPECT_EQ(result.data->userLogin, kLogin);
    EXPECT_FALSE(result.requestId);

    const auto all = uploads();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(fieldNames(all[0]), QStringList({"file", "filePath", "systemId", "userLogin", "objId",
                                               "objType", "resizeLongestSideInPixel"}));
    const auto& filePart = all[0].at("fields").as_array()[0].as_object();
    EXPECT_EQ(filePart.at("filename").as_string(), "Отчёт.pdf");
    EXPECT_EQ(filePart.at("size").as_int64(), 14);
    EXPECT_EQ(fieldValue(all[0], "filePath"), file.path);
    EXPECT_EQ(fieldValue(all[0], "systemId"), "lumo-requests");
    EXPECT_EQ(fieldValue(all[0], "userLogin"), kLogin);
    EXPECT_EQ(fieldValue(all[0], "objId"), "42");
    EXPECT_EQ(fieldValue(all[0], "objType"), "claim_lumo");
    EXPECT_EQ(fieldValue(all[0], "resizeLongestSideInPixel"), "600");

    // The multipart type keeps its boundary; the JSON type of other requests is not forced on it.
    const auto sent = stand.requests(kUploadPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].header(u"content-type").startsWith("multipart/form-data; boundary=\"lumo-boundary-"))
        << sent[0].header(u"content-type").toStdString();
    EXPECT_TRUE(sent[0].header(u"authorization").startsWith("Bearer "));

    // The stored bytes come back from the file's address.
    QNetworkAccessManager network;
    EXPECT_TRUE(repository.baseUrl().endsWith("/storage/api/v1"));
    QNetworkReply* reply = network.get(QNetworkRequest(result.data->url(repository.baseUrl())));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(reply->readAll(), QByteArray("%PDF-1.4 hello"));
    reply->deleteLater();
}

TEST_F(StorageStand, UploadWithoutPreviewOrUserSendsAnEmptyLogin) {
    settings->setUser(std::nullopt);
    const auto result = runSync(repository.uploadFile(writeFile("a.png", "png"), "", "idea", "lumo-bi"));
    ASSERT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
    const auto all = uploads();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(fieldNames(all[0]),
              QStringList({"file", "filePath", "systemId", "userLogin", "objId", "objType"}));
    EXPECT_EQ(fieldValue(all[0], "userLogin"), "");
    EXPECT_EQ(fieldValue(all[0], "objId"), "");
}

TEST_F(StorageStand, UploadFailuresGiveTheirTexts) {
    // A file the service rejects as malicious: a valid stored file with size -1.
    const auto malicious =
        runSync(repository.uploadFile(writeFile("virus.txt", kEicar), "1", "idea", "lumo-bi"));
    EXPECT_EQ(malicious.errorMessage(),
              "Нами был обнаружен и отклонён вредоносный файл. Загружайте только безопасные файлы");

    struct Case {
        const char* name;
        StandScript script;
        QString text;
        bool noConnection;
    };
    const std::vector<Case> cases = {
        {"no data", script("POST", kUploadPath, 200), "Не удалось загрузить файл", false},
        {"not JSON", script("POST", kUploadPath, 200, "stored"),
         "Не удалось загрузить файл\nthe upload reply is not a JSON object", false},
        {"an array", script("POST", kUploadPath, 200, {}, "[1]"),
         "Не удалось загрузить файл\nthe upload reply is not a JSON object", false},
        {"a mistyped field", script("POST", kUploadPath, 200, {}, R"({"id": "x"})"),
         "Не удалось загрузить файл\n", false},
        {"server error", script("POST", kUploadPath, 500, {}, R"({"error": "x"})"),
         "Не удалось загрузить файл\nПроизошла внутренняя ошибка сервера, пожалуйста, попробуйте еще раз "
         "позднее.",
         false},
    };
    for (const auto& c : cases) {
        stand.script(c.script); // answers once
        const auto result = runSync(repository.uploadFile(writeFile("a.txt", "x"), "1", "idea", "lumo-bi"));
        EXPECT_FALSE(result.isSuccess()) << c.name;
        EXPECT_TRUE(result.errorMessage().startsWith(c.text))
            << c.name << ": " << result.errorMessage().toStdString();
        EXPECT_EQ(result.noConnection, c.noConnection) << c.name;
    }

    // A lost connection sets the no-connection flag.
    StandScript drop = script("POST", kUploadPath, 200);
    drop.fault = StandFault::Drop;
    drop.times = 0;
    const auto dropId = stand.script(drop);
    const auto lost = runSync(repository.uploadFile(writeFile("a.txt", "x"), "1", "idea", "lumo-bi"));
    stand.removeScript(dropId);
    EXPECT_TRUE(lost.noConnection);
    EXPECT_TRUE(lost.errorMessage().startsWith("Не удалось загрузить файл\n"));

    // A file that cannot be read fails before anything is sent.
    stand.clearRequests();
    const auto unreadable = runSync(repository.uploadFile(missingFile("gone.pdf"), "1", "idea", "lumo-bi"));
    EXPECT_TRUE(unreadable.errorMessage().startsWith("Не удалось загрузить файл\nthe file cannot be read: "));
    EXPECT_FALSE(unreadable.noConnection);
    EXPECT_TRUE(stand.requests(kUploadPath).empty());
}

TEST_F(StorageStand, FailedUploadCarriesTheRequestId) {
    settings->setFullSentryCoverage(true);
    stand.script(script("POST", kUploadPath, 500, {}, "{}"));
    const auto result = runSync(repository.uploadFile(writeFile("a.txt", "x"), "1", "idea", "lumo-bi"));
    ASSERT_TRUE(result.requestId);
    EXPECT_EQ(stand.requests(kUploadPath).back().header(u"x-request-id"), *result.requestId);
}

TEST_F(StorageStand, ListUploadSucceedsWithTheStoredFilesAndNamesTheFailedOnes) {
    const QList<PickedFile> files = {writeFile("1.pdf", "one"), missingFile("2.pdf"),
                                     writeFile("3.pdf", "three")};
    const auto result =
        runSync(repository.uploadListOfFiles(files, "9", StorageObjType::commentClaim, "lumo-requests"));
    ASSERT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
    ASSERT_EQ(result.data->size(), 2);
    EXPECT_EQ(result.data->at(0).filename, "1.pdf");
    EXPECT_EQ(result.data->at(1).filename, "3.pdf");
    EXPECT_EQ(result.data->at(0).objType, "comment_claim_lumo");
    ASSERT_EQ(result.failedFiles.size(), 1);
    EXPECT_EQ(result.failedFiles[0].file, files[1]);
    EXPECT_TRUE(result.failedFiles[0].error.startsWith("Не удалось загрузить файл\n"));
    for (const auto& upload : uploads())
        EXPECT_EQ(fieldNames(upload).size(), 6) << "no preview size";

    const auto none =
        runSync(repository.uploadListOfFiles({missingFile("x")}, "9", StorageObjType::idea, "lumo-bi"));
    EXPECT_TRUE(none.errorMessage().startsWith("Не удалось загрузить файл\nthe file cannot be read"));
    EXPECT_EQ(none.data, QList<StorageFile>());

    const auto empty = runSync(repository.uploadListOfFiles({}, "9", StorageObjType::idea, "lumo-bi"));
    EXPECT_EQ(empty.errorMessage(), "При загрузке файлов произошла ошибка");
    EXPECT_EQ(empty.data, QList<StorageFile>());
}

TEST_F(StorageStand, AdUploadGoesInOrderAndFailsOnAnyFailure) {
    const QList<PickedFile> files = {writeFile("1.jpg", "one"), writeFile("2.jpg", kEicar),
                                     writeFile("3.jpg", "3")};
    const auto result = runSync(repository.uploadFiles(files, "5"));
    EXPECT_EQ(result.errorMessage(),
              "Нами был обнаружен и отклонён вредоносный файл. Загружайте только безопасные файлы");
    EXPECT_EQ(result.data, QList<StorageFile>());
    ASSERT_EQ(result.failedFiles.size(), 1);
    EXPECT_EQ(result.failedFiles[0].file.name, "2.jpg");

    const auto all = uploads();
    ASSERT_EQ(all.size(), 3u) << "the third is uploaded after the second failed";
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].at("fields").as_array()[0].at("filename").as_string(),
                  std::to_string(i + 1) + ".jpg");
        EXPECT_EQ(fieldValue(all[i], "objType"), "billboard");
        EXPECT_EQ(fieldValue(all[i], "systemId"), "lumo-billboard");
        EXPECT_EQ(fieldValue(all[i], "resizeLongestSideInPixel"), "600");
    }

    const auto good = runSync(repository.uploadFiles({files[0], files[2]}, "5"));
    ASSERT_TRUE(good.isSuccess());
    ASSERT_EQ(good.data->size(), 2);
    EXPECT_EQ(good.data->at(1).filename, "3.jpg");
    const auto empty = runSync(repository.uploadFiles({}, "5"));
    EXPECT_TRUE(empty.isSuccess());
    EXPECT_EQ(empty.data, QList<StorageFile>());
}

TEST_F(StorageStand, DeletionCountsOnlyStatus200) {
    const auto stored = runSync(repository.uploadFile(writeFile("a.txt", "x"), "1", "idea", "lumo-bi"));
    ASSERT_TRUE(stored.isSuccess());
    const QString id = QString::number(*stored.data->id);

    const auto deleted = runSync(repository.deleteFileById(id));
    EXPECT_TRUE(deleted.isSuccess());
    EXPECT_EQ(deleted.data, true);
    const auto requests = stand.requests("/storage/api/v1/deleteFile/");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "DELETE");
    EXPECT_EQ(requests[0].path, "/storage/api/v1/deleteFile/" + id);

    const auto again = runSync(repository.deleteFileById(id));
    EXPECT_TRUE(again.errorMessage().startsWith("При удаление файла произошла ошибка\n"));
    EXPECT_FALSE(again.noConnection);

    stand.script(script("DELETE", "/storage/api/v1/deleteFile/{id}", 204));
    const auto noContent = runSync(repository.deleteFileById("1"));
    EXPECT_EQ(noContent.errorMessage(), "При удаление файла произошла ошибка");

    EXPECT_TRUE(runSync(repository.deleteFiles({})).isSuccess());
    EXPECT_TRUE(runSync(repository.deleteFiles({"1"})).isSuccess()) << "the seeded file";
    EXPECT_EQ(runSync(repository.deleteFiles({"1", "999"})).errorMessage(),
              "При удаление файлов произошла ошибка");
}

TEST_F(StorageStand, StandAcceptsABareBoundaryAndRefusesABrokenForm) {
    const auto post = [&](const QByteArray& type, const QByteArray& body) {
        QNetworkAccessManager network;
        QNetworkRequest request(stand.url(kUploadPath));
        request.setRawHeader("Content-Type", type);
        request.setRawHeader("authorization", ("Bearer " + settings->accessToken()).toUtf8());
        QNetworkReply* reply = network.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    };
    const QByteArray body = "--xyz\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.txt\"\r\n"
                            "Content-Type: text/plain\r\n\r\nhello\r\n"
                            "--xyz\r\nContent-Disposition: form-data; name=\"objId\"\r\n\r\n7\r\n--xyz--\r\n";
    EXPECT_EQ(post("multipart/form-data; boundary=xyz", body), 200);
    EXPECT_EQ(post("multipart/form-data; boundary=\"xyz\"", body), 200);
    EXPECT_EQ(post("multipart/form-data; boundary=abc", body), 400);
    EXPECT_EQ(post("application/json", "{}"), 400);
    EXPECT_EQ(post("multipart/form-data; boundary=xyz", body.left(body.size() - 12)), 400);
}

TEST(StorageObjType, TextsByIndex) {
    const std::vector<std::pair<StorageObjType, QString>> table = {
        {StorageObjType::idea, "idea"},
        {StorageObjType::motivationTask, "completedTask"},
        {StorageObjType::claim, "claim_lumo"},
        {StorageObjType::materialAssistance, "material-assistance"},
        {StorageObjType::billboard, "billboard"},
        {StorageObjType::feedback, "feedback"},
        {StorageObjType::commentClaim, "comment_claim_lumo"},
    };
    for (const auto& [type, text] : table)
        EXPECT_EQ(storageObjTypeText(type), text);
    EXPECT_EQ(storageObjTypeText(static_cast<StorageObjType>(7)), "unknown");
}
