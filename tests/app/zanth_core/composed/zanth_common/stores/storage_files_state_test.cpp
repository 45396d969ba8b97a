/*
 * Checks how the list of stored files deletes entries, reports failures and builds its name texts.
 * The first tests drive StorageFilesState through FakeStorage, whose queued answers and held reply
 * give exact control over what the store sees and when. The later ones sign in to a local test
 * back end, upload real files through StorageRepository and compare the store's list with what the
 * back end still keeps. Lost connections travel through the shared EventBus, so those tests
 * subscribe first, run the event loop after the removal and then call the retry carried by the
 * event.
 */
#include "app/stand_http_stack.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/storage_files_state.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <coroutine>
#include <functional>
#include <stdexcept>
#include <utility>

using namespace zanth;
using testing_support::runSync;

namespace {

// The default status is done, so a file made without a status counts as neither failed nor
// rejected.
StorageFile storedFile(std::int64_t id, const QString& name, FileStatus status = FileStatus::done) {
    StorageFile file;
    file.id = id;
    file.filename = name;
    file.fileStatus = status;
    return file;
}

// A file without an id shows up as -1 instead of being dropped, so the result has the same length
// and order as the input.
QList<std::int64_t> idsOf(const QList<StorageFile>& files) {
    QList<std::int64_t> ids;
    for (const StorageFile& file : files)
        ids << file.id.value_or(-1);
    return ids;
}

// Several passes, so that an event posted while an earlier one is handled gets its turn too.
void deliverEvents() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Answers deletions from a queue of results; success once the queue is empty. While `hold` is
// set, the next deletion waits until release().
struct FakeStorage {
    // Taken from the front, one per deletion. A test that leaves an answer unused passes it on to
    // its next deletion.
    QList<LoadResult<bool>> answers;
    // Filled before any waiting or answer, so held and failed deletions are recorded as well.
    QStringList deletedIds;
    bool hold = false;
    // Empty until a held deletion has suspended. Call it once per held deletion: it keeps the same
    // coroutine handle afterwards, and that coroutine has moved on.
    std::function<void()> release;

    // The id is taken by value because it must live in the coroutine frame. The task starts
    // running at the call, so the id is recorded before the caller gets the task back.
    QCoro::Task<LoadResult<bool>> remove(QString id) {
        deletedIds << id;
        // Reading and clearing in one step makes the hold apply to this deletion alone; the next
        // one answers without waiting.
        if (std::exchange(hold, false)) {
            struct Awaiter {
                std::function<void()>* resume;
                // Never ready, so the coroutine suspends each time and hands its handle to
                // release.
                bool await_ready() const noexcept { return false; }
                void await_suspend(std::coroutine_handle<> h) {
                    *resume = [h] { h.resume(); };
                }
                void await_resume() const noexcept {}
            };
            Awaiter awaiter{&release};
            co_await awaiter;
        }
        // The queue is read after the wait, so a test may add the answer while the deletion is
        // already held.
        co_return answers.isEmpty() ? LoadResult<bool>::success(true) : answers.takeFirst();
    }
    // The returned function points back to this object, so the storage has to outlive the store.
    // The tests declare it first for that reason.
    StorageFilesState::Deleter deleter() {
        return [this](QString id) { return remove(std::move(id)); };
    }
};

} // namespace

// Each name is followed by a space, and the joined text is limited to 100 characters. Longer text
// keeps its first 100 and gets "... " appended.
TEST(StorageFilesNames, NamesOfFailedAndRejectedFilesAreCutAfter100Characters) {
    FakeStorage storage;
    StorageFilesState state(storage.deleter());
    EXPECT_EQ(state.fileErrorNames(), "");
    EXPECT_EQ(state.fileRejectedNames(), "");

    state.setStorageFiles({storedFile(1, "a.pdf", FileStatus::error), storedFile(2, "ok.pdf"),
                           storedFile(3, "b.doc", FileStatus::error),
                           storedFile(4, "virus.exe", FileStatus::rejected)});
    EXPECT_EQ(state.fileErrorNames(), "a.pdf b.doc ");
    EXPECT_EQ(state.fileRejectedNames(), "virus.exe ");
    EXPECT_EQ(idsOf(state.filesWithErrorStatus()), (QList<std::int64_t>{1, 3}));
    EXPECT_EQ(idsOf(state.filesWithRejectedStatus()), (QList<std::int64_t>{4}));

    // 99 characters and the trailing space: exactly 100 stays whole.
    const QString name99(99, QChar(u'ф'));
    // The letter takes two bytes in UTF-8, so this also shows that characters are counted and not
    // bytes.
    state.setStorageFiles({storedFile(1, name99, FileStatus::error)});
    EXPECT_EQ(state.fileErrorNames(), name99 + " ");
    // 99 letters, "x" and the space make 101, so the cut falls right after the "x".
    state.setStorageFiles({storedFile(1, name99 + "x", FileStatus::error)});
    EXPECT_EQ(state.fileErrorNames(), name99 + "x... ");
    // 99 letters, a space, "z" and a space make 102. The first 100 end with the space after the
    // first name, which is why a space precedes the dots.
    state.setStorageFiles({storedFile(1, name99, FileStatus::error), storedFile(2, "z", FileStatus::error)});
    EXPECT_EQ(state.fileErrorNames(), name99 + " ... ");

    int changes = 0;
    // The notifier object has to stay alive: destroying it ends the notifications and the count
    // would stay 0 for the wrong reason.
    auto notifier = state.bindableFileRejectedNames().addNotifier([&] { ++changes; });
    state.setStorageFiles({storedFile(7, "other", FileStatus::error)});
    EXPECT_EQ(changes, 0) << "no rejected file before or after";
    runSync(state.dispose());
    EXPECT_TRUE(state.storageFiles().isEmpty());
    EXPECT_EQ(state.fileErrorNames(), "");
}

TEST(StorageFilesRetry, ARetryActsOnTheFilesIdNotItsFormerPosition) {
    FakeStorage storage;
    // The last argument marks the failure as a lost connection, which sends the store to the event
    // bus instead of to error().
    storage.answers << LoadResult<bool>::failure("нет сети", std::nullopt, true);
    StorageFilesState state(storage.deleter());
    state.setStorageFiles({storedFile(10, "a"), storedFile(20, "b"), storedFile(30, "c")});
    QObject context;
    std::function<void()> retry;
    // The handler writes to a local variable, so the subscription is declared after it and ends
    // before it.
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &context, [&](const NoInternetConnectionException& e) { retry = e.callback; });

    // Position 1 is the file with id 20, the id the retry has to remember.
    runSync(state.removeFromStorageAt(1));
    deliverEvents();
    ASSERT_TRUE(retry);
    EXPECT_TRUE(state.error().isNull()) << "a lost connection is no error text";
    EXPECT_FALSE(state.isLoading());
    EXPECT_EQ(idsOf(state.storageFiles()), (QList<std::int64_t>{10, 20, 30}));

    // The form puts a new upload first; position 1 now holds another file.
    state.setStorageFiles(
        {storedFile(5, "new"), storedFile(10, "a"), storedFile(20, "b"), storedFile(30, "c")});
    // The fake answers without suspending here, so the whole retry is finished when this call
    // returns and can be checked at once.
    retry();
    // The first "20" is the failed attempt, the second the retry. Acting on position 1 would have
    // deleted 10.
    EXPECT_EQ(storage.deletedIds, (QStringList{"20", "20"}));
    EXPECT_EQ(idsOf(state.storageFiles()), (QList<std::int64_t>{5, 10, 30}));

    // A retry for a file the form has dropped meanwhile deletes nothing.
    storage.answers << LoadResult<bool>::failure("нет сети", std::nullopt, true);
    // Position 0 is now id 5, which the list set below no longer contains.
    runSync(state.removeFromStorageAt(0));
    deliverEvents();
    state.setStorageFiles({storedFile(10, "a")});
    retry();
    EXPECT_EQ(storage.deletedIds, (QStringList{"20", "20", "5"}));
    EXPECT_EQ(idsOf(state.storageFiles()), (QList<std::int64_t>{10}));

    // Out of range, or a file never stored, calls nobody.
    runSync(state.removeFromStorageAt(3));
    // With one file in the list, 0 is the sole valid position; 3 and -1 lie on either side of it.
    runSync(state.removeFromStorageAt(-1));
    // No id is set, so there is nothing to ask the storage for. The store reports the general
    // error and keeps the file.
    StorageFile unsaved;
    unsaved.filename = "draft";
    state.setStorageFiles({unsaved});
    runSync(state.removeFromStorageAt(0));
    EXPECT_EQ(storage.deletedIds.size(), 3);
    EXPECT_EQ(state.error(), "При удаление файла произошла ошибка");
    EXPECT_EQ(state.storageFiles().size(), 1);
}

TEST(StorageFilesDispose, ARemovalOrARetryOfTheDisposedListChangesNothing) {
    FakeStorage storage;
    StorageFilesState state(storage.deleter());
    QObject context;
    std::function<void()> retry;
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &context, [&](const NoInternetConnectionException& e) { retry = e.callback; });

    // Disposed while the storage deletes: the next list is not touched by the old reply.
    state.setStorageFiles({storedFile(10, "a"), storedFile(20, "b")});
    // Must be set before the removal starts, since the deletion reads it as soon as it is called.
    storage.hold = true;
    // Runs up to the held deletion and returns. The task is kept so that the suspended removal
    // stays alive until its reply comes.
    auto removing = state.removeFromStorageAt(0);
    ASSERT_TRUE(state.isLoading());
    runSync(state.dispose());
    EXPECT_FALSE(state.isLoading());
    // Id 10 is in the new list again, so matching by id alone would not tell the old removal from
    // a current one.
    state.setStorageFiles({storedFile(10, "a again"), storedFile(30, "c")});
    storage.answers << LoadResult<bool>::failure("500");
    // Resumes the removal on this call stack; the checks below see its full effect.
    storage.release();
    EXPECT_EQ(idsOf(state.storageFiles()), (QList<std::int64_t>{10, 30}));
    EXPECT_TRUE(state.error().isNull()) << "the old reply's failure is not shown either";

    // A retry collected before the dispose deletes nothing afterwards.
    storage.answers << LoadResult<bool>::failure("нет сети", std::nullopt, true);
    runSync(state.removeFromStorageAt(1));
    deliverEvents();
    ASSERT_TRUE(retry);
    runSync(state.dispose());
    // The id the retry remembers is back in the list, so only the dispose can be what stops it.
    state.setStorageFiles({storedFile(30, "c")});
    const auto asked = storage.deletedIds.size();
    retry();
    EXPECT_EQ(storage.deletedIds.size(), asked);
    EXPECT_EQ(idsOf(state.storageFiles()), (QList<std::int64_t>{30}));

    // The store works on after a dispose.
    runSync(state.removeFromStorageAt(0));
    // Both queued failures are used up by now, so this deletion gets the default success.
    EXPECT_TRUE(state.storageFiles().isEmpty());
}

// An empty function is refused at construction, before any removal could call it.
TEST(StorageFilesDispose, ADeleterIsRequired) {
    EXPECT_THROW(StorageFilesState(StorageFilesState::Deleter{}), std::invalid_argument);
}

namespace {

// Runs the store on the real repository and HTTP stack, signed in against a fresh test back end
// for each test.
class StorageFilesStand : public ::testing::Test {
protected:
    void SetUp() override {
        const QString login = "ivan.petrov@go.lumo.test";
        settings->setUser(boost::json::object{{"userPrincipalName", login.toStdString()}});
        // The storage calls of the tests need this session. If the login fails, the fatal
        // assertion below makes the framework skip the test body.
        const auto signedIn =
            runSync(ServiceRegistry::instance().get<AuthRepository>().login(login, "Lumo-2024!"));
        ASSERT_TRUE(signedIn.isSuccess()) << signedIn.errorMessage().toStdString();
    }
    // The registry is shared by the whole process, so it is emptied before the back end and
    // settings of this test go away.
    void TearDown() override { ServiceRegistry::instance().reset(); }

    // A failed upload is recorded as a test failure but still returns an empty file without an id,
    // so the caller carries on to its own checks.
    StorageFile upload(const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("content of " + name.toUtf8());
        // Closing writes out the buffered content; the upload opens the file by its path.
        file.close();
        const auto stored = runSync(repository.uploadFile(PickedFile::fromPath(file.fileName()), "42",
                                                          "claim_lumo", "lumo-requests"));
        EXPECT_TRUE(stored.isSuccess()) << stored.errorMessage().toStdString();
        return stored.data.value_or(StorageFile{});
    }
    // Asks the back end directly and not the store, so a file that merely left the list is told
    // apart from one really deleted. Sorted, so callers can compare without knowing the storage
    // order.
    QStringList keptNames() {
        QStringList names;
        const auto files =
            boost::json::parse(stand.control("GET", "/_stand/file-storage/files").toStdString());
        for (const auto& file : files.as_array())
            if (file.at("systemId") != "lumo-cms" && file.at("systemId") != "lumo-bi")
                names << QString::fromStdString(std::string(file.at("filename").as_string()));
        // The stand's pictures (badges, claim photos), the news' and the ideas' files stay out of it:
        // this flow keeps texts and the one PDF.
        names.removeIf([](const QString& name) {
            return !name.endsWith(QStringLiteral(".txt")) && !name.endsWith(QStringLiteral(".pdf"));
        });
        names.sort();
        return names;
    }

    // Members are built in this order: the HTTP stack needs the back end's address and the
    // directory, and the repository needs the ApiClient the stack has registered.
    testsupport::TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
    StorageRepository repository{ServiceRegistry::instance().get<ApiClient>(), *settings};
};

} // namespace

TEST_F(StorageFilesStand, RemovesAFileFromTheStorageThenFromTheList) {
    StorageFilesState state(repository);
    // A braced list is evaluated from left to right, so one.txt is uploaded first and sits at
    // position 0.
    state.setStorageFiles({upload("one.txt"), upload("two.txt")});
    // report.pdf is there from the start and must survive each removal.
    ASSERT_EQ(keptNames(), (QStringList{"one.txt", "report.pdf", "two.txt"}));

    QList<bool> loading;
    auto notifier = state.bindableIsLoading().addNotifier([&] { loading << state.isLoading(); });
    runSync(state.removeFromStorageAt(0));
    EXPECT_EQ(loading, (QList<bool>{true, false}));
    EXPECT_TRUE(state.error().isNull());
    ASSERT_EQ(state.storageFiles().size(), 1);
    // The second file has moved up to position 0, which is why the same position is removed again
    // below.
    EXPECT_EQ(state.storageFiles()[0].filename, "two.txt");
    EXPECT_EQ(keptNames(), (QStringList{"report.pdf", "two.txt"}));

    runSync(state.removeFromStorageAt(0));
    EXPECT_TRUE(state.storageFiles().isEmpty()) << "the only file removed";
    EXPECT_EQ(state.fileErrorNames(), "");
    EXPECT_EQ(state.fileRejectedNames(), "");
}

TEST_F(StorageFilesStand, AFailedRemovalKeepsTheFileAndASecondTapTriesAgain) {
    StorageFilesState state(repository);
    state.setStorageFiles({upload("keep.txt")});
    testsupport::StandScript refusal;
    refusal.method = "DELETE";
    refusal.path = "/storage/api/v1/deleteFile/{id}";
    refusal.status = 204; // anything but 200 counts as not deleted
    // Answers one DELETE; the second removal reaches the normal handling and succeeds.
    stand.script(refusal);

    runSync(state.removeFromStorageAt(0));
    EXPECT_EQ(state.error(), "При удаление файла произошла ошибка");
    EXPECT_TRUE(state.hasNetworkError());
    EXPECT_EQ(state.storageFiles().size(), 1);
    // Both sides still hold the file: the store drops an entry only after the storage has
    // confirmed.
    EXPECT_EQ(keptNames(), (QStringList{"keep.txt", "report.pdf"}));

    runSync(state.removeFromStorageAt(0));
    // The new attempt also clears the error text left by the first.
    EXPECT_TRUE(state.error().isNull());
    EXPECT_TRUE(state.storageFiles().isEmpty());
    EXPECT_EQ(keptNames(), (QStringList{"report.pdf"}));
}
