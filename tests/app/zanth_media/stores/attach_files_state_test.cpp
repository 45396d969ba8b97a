// The attachments of one form: the limits checked over the new and the stored files, the failed
// names, adding (from the file system's sizes, nothing read) and removing one file at a time.

#include "app/zanth_media/media_test_files.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_media/stores/attach_files_state.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace zanth;
using namespace testsupport;
using testing_support::runSync;

namespace {

AttachFilesState::Collaborators collaborators(ScriptedFilePicker* picker = nullptr) {
    AttachFilesState::Collaborators c;
    c.deleteStored = [](QString) -> QCoro::Task<LoadResult<bool>> { co_return LoadResult<bool>::success(true); };
    c.picker = [picker]() -> FilePicker* { return picker; };
    return c;
}

struct Checks {
    bool legalSize, notExceedMax, legalCount, valid, allowedAdd;
};

Checks checks(const AttachFilesState& state) {
    return {state.isEveryFileLegalSize(), state.isAllFilesNotExceedMaxSize(), state.isFilesLegalCount(),
            state.isAttachFormValid(), state.isAllowedAddNewFile()};
}

std::ostream& operator<<(std::ostream& out, const Checks& c) {
    return out << "size " << c.legalSize << ", total " << c.notExceedMax << ", count " << c.legalCount << ", valid "
               << c.valid << ", add " << c.allowedAdd;
}

bool operator==(const Checks& a, const Checks& b) {
    return a.legalSize == b.legalSize && a.notExceedMax == b.notExceedMax && a.legalCount == b.legalCount &&
           a.valid == b.valid && a.allowedAdd == b.allowedAdd;
}

} // namespace

TEST(AttachFilesState, AnEmptyStoreIsValidAndTakesFiles) {
    AttachFilesState state({"jpg", "jpeg", "png"}, 20, 3, collaborators());
    EXPECT_EQ(checks(state), (Checks{true, true, true, true, true}));
    EXPECT_EQ(state.largestFileInMb(), 0.0);
    EXPECT_EQ(state.attachedFilesInMb(), 0.0);
    EXPECT_EQ(state.fileErrorNames(), QString());
    EXPECT_EQ(state.maxFileSizeInMb(), 5.0);
}

TEST(AttachFilesState, TheLimitsFollowTheFilesAtTheirEdges) {
    struct Case {
        const char* name;
        double maxTotal;
        int maxCount;
        QList<std::int64_t> newFiles;
        int storedFiles;
        Checks expected;
    };
    const Case cases[] = {
        {"one file of exactly 5 MB", 20, 3, {5 * kMebibyte}, 0, {true, true, true, true, true}},
        {"one byte more", 20, 3, {5 * kMebibyte + 1}, 0, {false, true, true, false, true}},
        {"a total exactly at the limit", 1, 3, {kMebibyte / 2, kMebibyte / 2}, 0, {true, true, true, true, true}},
        {"a total one byte above", 1, 3, {kMebibyte / 2, kMebibyte / 2 + 1}, 0, {true, false, true, false, false}},
        {"one stored and two new of three", 20, 3, {10, 10}, 1, {true, true, true, true, false}},
        {"one stored and three new of three", 20, 3, {10, 10, 10}, 1, {true, true, false, false, false}},
        {"a file of 4 GB", 20, 3, {4 * 1024 * kMebibyte}, 0, {false, false, true, false, false}},
    };
    for (const Case& c : cases) {
        MediaFiles files;
        AttachFilesState state({"png"}, c.maxTotal, c.maxCount, collaborators());
        QList<StorageFile> storedFiles;
        for (int i = 0; i < c.storedFiles; ++i)
            storedFiles.append(storedPicture(i + 1));
        state.storageFilesState().setStorageFiles(storedFiles);
        QStringList paths;
        std::int64_t total = 0;
        for (int i = 0; i < c.newFiles.size(); ++i) {
            paths << files.sized(QStringLiteral("f%1.png").arg(i), c.newFiles[i]);
            total += c.newFiles[i];
        }
        EXPECT_EQ(state.addFiles(paths), c.newFiles.size()) << c.name;
        EXPECT_EQ(checks(state), c.expected) << c.name;
        EXPECT_DOUBLE_EQ(state.attachedFilesInMb(), double(total) / kMebibyte) << c.name;
        EXPECT_EQ(state.storageFiles().size(), c.storedFiles) << c.name;
    }
}

TEST(AttachFilesState, AStoredFileGoneFreesItsPlace) {
    MediaFiles files;
    AttachFilesState state({"png"}, 20, 2, collaborators());
    state.storageFilesState().setStorageFiles({storedPicture(7)});
    state.addFiles({files.sized("a.png", 10)});
    EXPECT_FALSE(state.isAllowedAddNewFile());
    runSync(state.storageFilesState().removeFromStorageAt(0));
    EXPECT_TRUE(state.isAllowedAddNewFile());
    EXPECT_TRUE(state.storageFiles().isEmpty());
}

TEST(AttachFilesState, FailedNamesAreTheFilesOwnNamesEachFollowedByABlankAndCutAfterAHundred) {
    AttachFilesState state({"png"}, 20, 3, collaborators());
    const auto failed = [](const QStringList& paths) {
        QList<AttachedFile> list;
        for (const QString& path : paths)
            list.append(AttachedFile(path, 1, AttachedFileType::image));
        return list;
    };
    const QString longName = QString(1000, QLatin1Char('x')) + QStringLiteral(".png");
    const struct {
        QStringList paths;
        QString expected;
    } cases[] = {
        {{}, QString()},
        {{"/home/u/docs/a.png", "b.jpg"}, "a.png b.jpg "},
        {{"C:\\docs\\a.png", "D:\\b.jpg"}, "a.png b.jpg "},
        // 99 characters and a blank: exactly 100, not cut.
        {{QString(99, QLatin1Char('n'))}, QString(99, QLatin1Char('n')) + " "},
        {{QString(100, QLatin1Char('n'))}, QString(100, QLatin1Char('n')) + "... "},
        {{"/tmp/" + longName, "/tmp/b.png"}, longName.left(100) + "... "},
    };
    for (const auto& c : cases) {
        state.setFilesIsError(failed(c.paths));
        EXPECT_EQ(state.fileErrorNames(), c.expected) << c.paths.join(", ").left(60).toStdString();
    }
}

TEST(AttachFilesState, RemovingANewFileThatFailedTakesItFromBothListsAndLowersTheTotal) {
    MediaFiles files;
    AttachFilesState state({"png"}, 20, 3, collaborators());
    const QString a = files.sized("a.png", 2 * kMebibyte);
    const QString b = files.sized("b.png", kMebibyte);
    state.addFiles({a, b});
    state.setFilesIsError(state.files());
    ASSERT_EQ(state.fileErrorNames(), "a.png b.png ");

    state.removeFromAttachedAt(0);
    ASSERT_EQ(state.files().size(), 1);
    EXPECT_EQ(state.files().first().path, b);
    ASSERT_EQ(state.filesIsError().size(), 1);
    EXPECT_EQ(state.filesIsError().first().path, b);
    EXPECT_DOUBLE_EQ(state.attachedFilesInMb(), 1.0);
    EXPECT_EQ(state.fileErrorNames(), "b.png ");

    state.removeFromAttachedAt(5); // outside: nothing
    state.removeFromAttachedAt(-1);
    EXPECT_EQ(state.files().size(), 1);
}

TEST(AttachFilesState, AddingSkipsWhatIsNoFileAndWhatIsThereAlreadyAndTypesByExtension) {
    MediaFiles files;
    AttachFilesState state({"png", "pdf"}, 2000, 20000, collaborators());
    const QString picture = files.sized("Photo.JPG", 3);
    const QString document = files.sized("report.docx", 4);
    const QString pdf = files.sized("scan.pdf", 5);
    const QString other = files.sized("notes.txt", 6);
    const QString gone = files.path("gone.png");
    const QString longPath = "/tmp/" + QString(1000, QLatin1Char('y')) + ".png";
    QStringList paths{picture, gone, document, picture, files.path(QString()), pdf, longPath, other, QString()};
    // Many picked at once, most of them the same few files again.
    for (int i = 0; i < 10000; ++i)
        paths << (i % 2 ? pdf : picture);
    EXPECT_EQ(state.addFiles(paths), 4);
    QList<AttachedFileType> types;
    QStringList added;
    for (const AttachedFile& file : state.files()) {
        types << file.type;
        added << file.path;
    }
    EXPECT_EQ(added, (QStringList{picture, document, pdf, other}));
    EXPECT_EQ(types, (QList<AttachedFileType>{AttachedFileType::image, AttachedFileType::doc, AttachedFileType::pdf,
                                              AttachedFileType::unknown}));
    EXPECT_DOUBLE_EQ(state.attachedFilesInMb(), 18.0 / kMebibyte);
    EXPECT_EQ(state.files().first().size, 3);
}

TEST(AttachFilesState, TheListModelsChangeByOneRowPerFile) {
    MediaFiles files;
    AttachFilesState state({"png"}, 20, 5, collaborators());
    state.addFiles({files.sized("a.png", 1), files.sized("b.png", 1)});
    ASSERT_EQ(state.filesModel().rowCount(), 2);
    QSignalSpy inserted(&state.filesModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&state.filesModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&state.filesModel(), &QAbstractItemModel::modelReset);
    state.addFiles({files.sized("c.png", 1)});
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.first().at(1).toInt(), 2);
    EXPECT_EQ(inserted.first().at(2).toInt(), 2);
    state.removeFromAttachedAt(0);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.first().at(1).toInt(), 0);
    EXPECT_EQ(removed.first().at(2).toInt(), 0);
    EXPECT_EQ(reset.size(), 0);
    state.setFilesIsError({state.files().first()});
    EXPECT_EQ(state.filesIsErrorModel().rowCount(), 1);
}

TEST(AttachFilesState, TheFileDialogOffersTheAllowedExtensionsAndItsChoiceJoins) {
    MediaFiles files;
    ScriptedFilePicker picker;
    const QString a = files.sized("a.png", 1);
    const QString b = files.sized("b.jpg", 1);
    picker.answers = {{a, b}, {}};
    AttachFilesState state({"jpg", "jpeg", "png"}, 20, 3, collaborators(&picker));
    runSync(state.openAttachFile());
    ASSERT_EQ(picker.requests.size(), 1);
    EXPECT_EQ(picker.requests[0].title, "Выберите файлы для прикрепления");
    EXPECT_EQ(picker.requests[0].extensions, (QStringList{"jpg", "jpeg", "png"}));
    EXPECT_TRUE(picker.requests[0].multiple);
    EXPECT_EQ(state.files().size(), 2);

    runSync(state.openAttachFile()); // cancelled
    picker.fails = true;
    runSync(state.openAttachFile()); // the dialog failed: nothing joins, nothing is lost
    EXPECT_EQ(state.files().size(), 2);
    EXPECT_EQ(picker.requests.size(), 3);
}

TEST(AttachFilesState, DisposeEmptiesEverything) {
    MediaFiles files;
    AttachFilesState state({"png"}, 20, 3, collaborators());
    state.addFiles({files.sized("a.png", kMebibyte)});
    state.setFilesIsError(state.files());
    state.storageFilesState().setStorageFiles({storedPicture(1)});
    runSync(state.dispose());
    EXPECT_TRUE(state.files().isEmpty());
    EXPECT_TRUE(state.filesIsError().isEmpty());
    EXPECT_TRUE(state.storageFiles().isEmpty());
    EXPECT_EQ(state.attachedFilesInMb(), 0.0);
    EXPECT_EQ(state.filesModel().rowCount(), 0);
}
