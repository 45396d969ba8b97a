// A form's attachments uploaded to the stand's file storage: what the storage answered for joins
// the stored files and leaves the new ones, a failed or refused upload stays picked and marked
// failed, and a stored file's remove deletes it there.

#include "app/stand_http_stack.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_media/stores/attach_files_state.h"

#include <boost/json.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::StandScript;
using testsupport::TestStand;

namespace {

// Uploads a form's picked files to the stand's file storage and checks where each one ends up. The
// fixture registers an HTTP stack against the stand, signs in, and gives the attachment store a
// delete callback over the same repository that uploads. After uploadAttachedFiles, a file the
// storage took has moved from files() to storageFiles(), while a failed one remains in files() and
// also appears in filesIsError(). The tests compare this with the stand's own record of requests
// and kept uploads.
const QString kAttachLogin = "ivan.petrov@go.lumo.test";
const QString kAttachUploadPath = "/storage/api/v1/uploadFile";
// The standard antivirus test string. The doubled backslash is one byte in the file; the text has
// to arrive unchanged to be recognised.
const char* kAttachEicar = "X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";

class AttachUploadStand : public ::testing::Test {
protected:
    void SetUp() override {
        settings->setUser(boost::json::object{{"userPrincipalName", kAttachLogin.toStdString()}});
        const auto signedIn = runSync(ServiceRegistry::instance().get<AuthRepository>().login(kAttachLogin, "Lumo-2024!"));
        // A fatal failure in SetUp keeps the test body from running, so a failed sign-in is not
        // mistaken for an upload problem.
        ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
        stand.clearRequests();
    }
    // The registry is shared by the whole process, so it is emptied before the next test registers
    // its own stack.
    void TearDown() override { ServiceRegistry::instance().reset(); }

    // The name may hold a folder, as in "a/скан.png", which is created first. The file is closed
    // on return, so its bytes are on disk before an upload reads them.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Each call replaces the previous store, so a reference from an earlier call must not be used
    // afterwards.
    AttachFilesState& store() {
        AttachFilesState::Collaborators c;
        // The callback keeps a plain pointer to the repository. That holds because state is
        // declared after the repository and is destroyed before it.
        StorageRepository* storage = &repository;
        c.deleteStored = [storage](QString id) { return storage->deleteFileById(std::move(id)); };
        state = std::make_unique<AttachFilesState>(QStringList{"jpg", "jpeg", "png", "pdf"}, 25, 5, c);
        return *state;
    }
    QStringList paths(const QList<AttachedFile>& files) {
        QStringList out;
        for (const AttachedFile& file : files)
            out << file.path;
        return out;
    }
    // The sizes of the file parts the storage kept, in the order it took them.
    QList<std::int64_t> keptSizes() {
        QList<std::int64_t> sizes;
        const auto all = boost::json::parse(stand.control("GET", "/_stand/file-storage/uploads").toStdString());
        for (const auto& upload : all.as_array()) {
            // An upload listed with a null id was not kept, so its size is left out.
            if (upload.at("id").is_null())
                continue;
            // An upload carries other form fields too; the size is read from the one named "file".
            for (const auto& field : upload.at("fields").as_array())
                if (field.at("name").as_string() == "file")
                    sizes << field.at("size").as_int64();
        }
        return sizes;
    }

    // Declaration order matters here: the stack needs the stand and the folder for its settings
    // file, and the repository needs the ApiClient which that registration puts in the registry.
    TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
    StorageRepository repository{ServiceRegistry::instance().get<ApiClient>(), *settings};
    std::unique_ptr<AttachFilesState> state;
};

} // namespace

TEST_F(AttachUploadStand, UploadedFilesMoveToTheStoredOnesAndTheirRemoveDeletesThem) {
    AttachFilesState& attach = store();
    attach.addFiles({write("план.pdf", "%PDF-1.4 plan"), write("фото.png", "png bytes")});
    const FilesUploadResult result =
        runSync(uploadAttachedFiles(attach, repository, "77", StorageObjType::commentClaim, "lumo-requests"));
    ASSERT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
    // Each file travels in a request of its own.
    EXPECT_EQ(stand.requests(kAttachUploadPath).size(), 2u);
    EXPECT_TRUE(attach.files().isEmpty());
    EXPECT_TRUE(attach.filesIsError().isEmpty());
    ASSERT_EQ(attach.storageFiles().size(), 2);
    QStringList names;
    for (const StorageFile& file : attach.storageFiles())
        names << file.filename.value_or(QString());
    // The stored files keep the order in which they were picked.
    EXPECT_EQ(names, (QStringList{"план.pdf", "фото.png"}));
    EXPECT_EQ(attach.storageFiles().first().objType, "comment_claim_lumo");

    // Copied out first, because the removal drops this entry and the request's path is checked
    // against the id afterwards.
    const std::int64_t id = *attach.storageFiles().first().id;
    runSync(attach.storageFilesState().removeFromStorageAt(0));
    const auto deletions = stand.requests("/storage/api/v1/deleteFile/");
    ASSERT_EQ(deletions.size(), 1u);
    EXPECT_EQ(deletions[0].method, "DELETE");
    EXPECT_EQ(deletions[0].path, "/storage/api/v1/deleteFile/" + QString::number(id));
    ASSERT_EQ(attach.storageFiles().size(), 1);
    EXPECT_EQ(attach.storageFiles().first().filename, "фото.png");
}

TEST_F(AttachUploadStand, OfTwoFilesOfOneNameOnlyTheOneWhoseUploadFailedStaysPickedAndMarked) {
    AttachFilesState& attach = store();
    // Both files have the same name, so a name cannot tell which upload failed. Their sizes can: 5
    // bytes against 12.
    const QString short_ = write("a/скан.png", "short");
    const QString long_ = write("b/скан.png", "a longer one");
    attach.addFiles({short_, long_});
    StandScript failure;
    failure.method = "POST";
    failure.path = kAttachUploadPath;
    failure.status = 500;
    failure.json = "{}";
    stand.script(failure); // the first upload to arrive
    const FilesUploadResult result =
        runSync(uploadAttachedFiles(attach, repository, "5", StorageObjType::idea, "lumo-bi"));
    // One failed file does not fail the whole result; it is listed in failedFiles, so callers have
    // to look there too.
    ASSERT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
    ASSERT_EQ(result.failedFiles.size(), 1);
    const QList<std::int64_t> kept = keptSizes();
    ASSERT_EQ(kept.size(), 1);
    // The one the storage kept is gone from the picked ones; the other stays, marked.
    const QString failed = kept.first() == 5 ? long_ : short_;
    EXPECT_EQ(paths(attach.files()), QStringList{failed});
    EXPECT_EQ(paths(attach.filesIsError()), QStringList{failed});
    // Each name is followed by a space, hence the one at the end.
    EXPECT_EQ(attach.fileErrorNames(), "скан.png ");
    ASSERT_EQ(attach.storageFiles().size(), 1);
    EXPECT_EQ(attach.storageFiles().first().size, kept.first());
    // The total covers the files still picked: if the long one stayed, it is 12 / 1048576. The
    // stored file no longer counts.
    EXPECT_DOUBLE_EQ(attach.attachedFilesInMb(), double(QFileInfo(failed).size()) / 1048576);
}

TEST_F(AttachUploadStand, AFileTheStorageRefusesAsMaliciousStaysPickedAndMarked) {
    AttachFilesState& attach = store();
    const QString clean = write("clean.png", "clean");
    const QString eicar = write("eicar.png", kAttachEicar);
    attach.addFiles({clean, eicar});
    const FilesUploadResult result =
        runSync(uploadAttachedFiles(attach, repository, "5", StorageObjType::idea, "lumo-bi"));
    ASSERT_TRUE(result.isSuccess());
    ASSERT_EQ(result.failedFiles.size(), 1);
    // The reason comes with the refused file's own entry, since the result as a whole is a
    // success.
    EXPECT_EQ(result.failedFiles[0].error,
              "Нами был обнаружен и отклонён вредоносный файл. Загружайте только безопасные файлы");
    EXPECT_EQ(paths(attach.files()), QStringList{eicar});
    EXPECT_EQ(paths(attach.filesIsError()), QStringList{eicar});
    // The refusal of one file does not hold back the other, which is stored as usual.
    ASSERT_EQ(attach.storageFiles().size(), 1);
    EXPECT_EQ(attach.storageFiles().first().filename, "clean.png");
}
