// The stored-file and attached-file models: JSON, kinds, addresses and equality.

#include "common/qt_printers.h"
#include "zanth_common/models/files/attached_file.h"
#include "zanth_common/models/files/picked_file.h"
#include "zanth_common/models/files/storage_file.h"
#include "zanth_common/utils/json.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// The storage repository's address without a stored back end.
const QString kStoragePath = "/storage/api/v1";

// Malformed text, or a top level that is not an object, throws a Boost.JSON error here, before the
// model is reached. That is not a json::ReadError, so a slip in a test's own JSON cannot pass for
// the failure EXPECT_THROW waits for.
boost::json::object parsedObject(const char* text) {
    return boost::json::parse(text).as_object();
}

// The id is fixed at 5 because the address and name tests spell it out, as in "/getFile/5".
// Passing std::nullopt builds a file without a type.
StorageFile withType(std::optional<QString> fileType) {
    StorageFile file;
    file.id = 5;
    file.fileType = std::move(fileType);
    return file;
}

} // namespace

TEST(StorageFile, ReadsAndWritesEveryFieldInOrder) {
    const auto file = StorageFile::fromJson(parsedObject(R"({
        "id": 12, "systemId": "lumo-requests", "userLogin": "ivan@go", "objType": "claim_lumo", "objId": 7,
        "filename": "a.pdf", "fileType": "pdf", "size": 524288, "blurhash": "LEHV6nWB2yk8pyo0adR*.7kCMdnj",
        "fileStatus": "ANTIVIRUS", "extra": true})"));
    EXPECT_EQ(file.id, 12);
    EXPECT_EQ(file.objId, 7);
    EXPECT_EQ(file.fileStatus, FileStatus::antivirus);
    // The text is compared whole, so the order of the keys counts as well as their values. The
    // "extra" key is dropped on reading and does not come back.
    EXPECT_EQ(
        boost::json::serialize(file.toJson()),
        R"({"id":12,"systemId":"lumo-requests","userLogin":"ivan@go","objType":"claim_lumo","objId":7,)"
        R"("filename":"a.pdf","fileType":"pdf","size":524288,"blurhash":"LEHV6nWB2yk8pyo0adR*.7kCMdnj",)"
        R"("fileStatus":"ANTIVIRUS"})");
    EXPECT_EQ(StorageFile::fromJson(file.toJson()), file);

    // Only an id: the id and the default status are written.
    EXPECT_EQ(boost::json::serialize(StorageFile::fromJson(parsedObject(R"({"id": 3})")).toJson()),
              R"({"id":3,"fileStatus":"TEMP"})");
    // An unknown or missing status reads as temp and writes back as "TEMP".
    for (const char* text : {R"({"fileStatus": "QUARANTINE"})", R"({"fileStatus": null})", "{}"})
        EXPECT_EQ(StorageFile::fromJson(parsedObject(text)).fileStatus, FileStatus::temp) << text;
    // A wrongly typed value fails the whole reading.
    for (const char* text :
         {R"({"id": "12"})", R"({"size": 1.5})", R"({"filename": 3})", R"({"fileStatus": 1})"})
        EXPECT_THROW(StorageFile::fromJson(parsedObject(text)), json::ReadError) << text;
}

TEST(StorageFile, StatusTextsRoundTrip) {
    const std::vector<std::pair<FileStatus, QString>> table = {
        {FileStatus::rejected, "REJECT"}, {FileStatus::done, "DONE"}, {FileStatus::error, "ERROR"},
        {FileStatus::create, "CREATE"},   {FileStatus::temp, "TEMP"}, {FileStatus::antivirus, "ANTIVIRUS"},
        {FileStatus::clean, "CLEAN"},
    };
    for (const auto& [status, text] : table) {
        EXPECT_EQ(FileStatusName::toJson(status), text);
        EXPECT_EQ(FileStatusName::fromJson(text), status);
    }
    // Matching is by exact case, and a text that matches nothing gives an empty result. The fall
    // back to temp shows up one level higher, in StorageFile::fromJson.
    EXPECT_FALSE(FileStatusName::fromJson("reject"));
}

TEST(StorageFile, KindsCompareExtensionsExactly) {
    // The columns are the stored type, the expected kind, isPdf and isDoc. The flags follow the
    // kind, so an upper-case "PDF" gets neither the pdf kind nor its flag.
    const std::vector<std::tuple<std::optional<QString>, AttachedFileType, bool, bool>> table = {
        {"jpg", AttachedFileType::image, false, false},
        {"jpeg", AttachedFileType::image, false, false},
        {"png", AttachedFileType::image, false, false},
        {"pdf", AttachedFileType::pdf, true, false},
        {"doc", AttachedFileType::doc, false, true},
        {"docx", AttachedFileType::doc, false, true},
        {"PDF", AttachedFileType::unknown, false, false},
        {"JPG", AttachedFileType::unknown, false, false},
        {"txt", AttachedFileType::unknown, false, false},
        {std::nullopt, AttachedFileType::unknown, false, false},
    };
    for (const auto& [fileType, type, isPdf, isDoc] : table) {
        const StorageFile file = withType(fileType);
        EXPECT_EQ(file.type(), type) << fileType.value_or("none").toStdString();
        EXPECT_EQ(file.isPdf(), isPdf);
        EXPECT_EQ(file.isDoc(), isDoc);
    }
}

TEST(StorageFile, AddressesFollowTheStorageBase) {
    const StorageFile file = withType("pdf");
    // The base is joined with "/getFile/" and the id, giving "/storage/api/v1/getFile/5". The
    // preview address has one more slash before its query.
    EXPECT_EQ(file.url(kStoragePath).toString(), kStoragePath + "/getFile/5");
    EXPECT_EQ(file.previewUrl(kStoragePath), kStoragePath + "/getFile/5/?preview=true");
}

TEST(StorageFile, AsAttachedFileOfAPdfOpensInTheApp) {
    StorageFile stored = withType("pdf");
    stored.size = 524288;
    stored.blurhash = "LEHV6nWB2yk8pyo0adR*.7kCMdnj";
    stored.fileStatus = FileStatus::clean;
    const AttachedFile file = stored.asAttachedFile(kStoragePath);
    EXPECT_EQ(file.path, stored.url(kStoragePath).toString());
    EXPECT_EQ(file.url, stored.url(kStoragePath));
    // The numeric id becomes text. No filename was set on the stored file, so the name falls back
    // to that id too.
    EXPECT_EQ(file.id, "5");
    EXPECT_EQ(file.name(), "5");
    EXPECT_EQ(file.type, AttachedFileType::pdf);
    EXPECT_EQ(file.fileStatus, FileStatus::clean);
    EXPECT_EQ(file.blurhash, stored.blurhash);
    // 524288 bytes divided by 1024 * 1024 gives exactly 0.5.
    EXPECT_DOUBLE_EQ(file.sizeInMb(), 0.5);
    EXPECT_TRUE(file.canOpenInApp());
    EXPECT_EQ(file.imageAsset(), "packages/zanth_common/assets/images/your_ideas/pdf_icon.png");
}

TEST(StorageFile, AttachedFileIsNamedByItsStoredName) {
    // The download address ends in the id; the tile and the viewer show the stored name instead.
    const std::vector<std::pair<std::optional<QString>, QString>> table = {
        {QStringLiteral("смета.pdf"), QStringLiteral("смета.pdf")},
        {std::nullopt, QStringLiteral("5")},
        {QStringLiteral(""), QStringLiteral("5")},
        {QStringLiteral("  "), QStringLiteral("5")},
        // A name from the server never carries folders along.
        {QStringLiteral("../../etc/passwd"), QStringLiteral("passwd")},
        {QStringLiteral("C:\\temp\\отчёт.docx"), QStringLiteral("отчёт.docx")},
        {QStringLiteral("dir/"), QStringLiteral("5")},
    };
    // What follows the last slash or backslash is kept, so "dir/" leaves nothing and shows the id,
    // as a blank name does. The path stays the download address whatever the name is.
    for (const auto& [stored, shown] : table) {
        StorageFile file = withType("pdf");
        file.filename = stored;
        const AttachedFile attached = file.asAttachedFile(kStoragePath);
        EXPECT_EQ(attached.name(), shown) << stored.value_or(QStringLiteral("<none>")).toStdString();
        EXPECT_EQ(attached.path, file.url(kStoragePath).toString());
    }
    // Two stored files differing only by name are different files to the tiles.
    StorageFile a = withType("pdf");
    // b is copied before either name is set, so id, type and address are the same and only the
    // name can make the two attached files unequal.
    StorageFile b = a;
    a.filename = QStringLiteral("a.pdf");
    b.filename = QStringLiteral("b.pdf");
    EXPECT_NE(a.asAttachedFile(kStoragePath), b.asAttachedFile(kStoragePath));
}

TEST(StorageFile, PreviewIsAJpegOfTheBlurhash) {
    StorageFile file;
    EXPECT_TRUE(file.previewJpeg().isEmpty());
    file.blurhash = "LEHV6nWB2yk8pyo0adR*.7kCMdnj";
    const QByteArray jpeg = file.previewJpeg();
    // Too few bytes stop the test here, before the comparison below. FF D8 is the marker that
    // opens a JPEG stream.
    ASSERT_GT(jpeg.size(), 2);
    EXPECT_EQ(jpeg.left(2), QByteArray("\xFF\xD8"));
    // Text that is not a valid blurhash gives the same empty result as a missing one, with no
    // exception.
    file.blurhash = "not a hash";
    EXPECT_TRUE(file.previewJpeg().isEmpty());
}

TEST(AttachedFile, EqualityIgnoresAddressAndSize) {
    AttachedFile a("/home/u/Документ.docx", 100, AttachedFileType::doc, QUrl("file:///home/u/Документ.docx"));
    AttachedFile b("/home/u/Документ.docx", 999, AttachedFileType::doc);
    EXPECT_EQ(a.name(), "Документ.docx");
    // No status was passed, so done is the default here, while a StorageFile read without one is
    // temp.
    EXPECT_EQ(a.fileStatus, FileStatus::done);
    EXPECT_EQ(a, b);
    // Equal objects must hash alike, or a QSet or QHash could miss an entry it holds. Whatever
    // equality leaves out has to stay out of qHash as well.
    EXPECT_EQ(qHash(a), qHash(b));
    b.fileStatus = FileStatus::error;
    EXPECT_NE(a, b);
    // Copying a back over b undoes the status change, so the next inequality can come from the id
    // alone.
    b = a;
    b.id = "1";
    EXPECT_NE(a, b);

    const std::vector<std::tuple<AttachedFileType, bool, std::optional<QString>>> table = {
        {AttachedFileType::doc, false, "packages/zanth_common/assets/images/your_ideas/word_icon.png"},
        {AttachedFileType::pdf, true, "packages/zanth_common/assets/images/your_ideas/pdf_icon.png"},
        {AttachedFileType::image, true, std::nullopt},
        {AttachedFileType::unknown, false, std::nullopt},
    };
    // Having an icon and opening in the app are separate answers: doc has an icon but does not
    // open, image opens but has no icon.
    for (const auto& [type, opens, asset] : table) {
        const AttachedFile file("C:\\Users\\u\\x", std::nullopt, type);
        EXPECT_EQ(file.name(), "x");
        EXPECT_EQ(file.canOpenInApp(), opens);
        EXPECT_EQ(file.imageAsset(), asset);
        EXPECT_EQ(file.sizeInMb(), 0.0);
    }
    EXPECT_EQ(PickedFile::fromPath("/tmp/a/b.pdf"), (PickedFile{"/tmp/a/b.pdf", "b.pdf"}));
}
