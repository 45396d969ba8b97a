/*
 * Runs CacheMemoryState against real files in a temporary folder: it measures them, clears them
 * and checks what is left on disk. Walks run on a worker thread and their results come back
 * through the event loop, so tests start a walk and then settle before they read a size. Failures
 * do not come back from the calls; they are posted on the EventBus and collected by the fixture,
 * which needs deliverEvents before they can be checked. The dispose test alone leaves walks
 * unsettled, to see what becomes of their results.
 */
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/cache_size_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QStandardPaths>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

using namespace zanth;
using testing_support::runSync;

namespace {

class CacheSize : public ::testing::Test {
protected:
    // Subscribes before any state exists, so a failure posted by the first walk is caught too. A
    // message-less exception is recorded as an empty string and still counts as a failure.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        subscription = EventBus::instance().subscribe<AppException>(
            &context, [this](const AppException& e) { failures.push_back(e.message.value_or(QString())); });
        // The folder exists even when a test writes nothing, so an empty cache is not mistaken for
        // one without a folder.
        QDir().mkpath(cache());
    }

    QString cache() const { return dir.filePath("support"); }
    QString outside() const { return dir.filePath("outside"); }
    // Creates missing parent folders. The file is closed when this returns, so its full size is on
    // disk before a walk starts. A failed open marks the test as failed but returns only from this
    // helper.
    void write(const QString& path, qint64 sizeBytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
        file.write(QByteArray(sizeBytes, 'x'));
    }
    // The path is copied into the lambda, so the source does not depend on the fixture when it is
    // called.
    CacheMemoryState::FolderSource folder() const {
        return [path = cache()]() -> std::optional<QString> { return path; };
    }
    // Returns paths relative to root, sorted because QDirIterator promises no order. Folders are
    // not listed, so an empty result may still leave a tree of empty folders; tests that care
    // about folders check them separately.
    QStringList filesBelow(const QString& root) const {
        QStringList files;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root).relativeFilePath(it.next());
        files.sort();
        return files;
    }
    void deliverEvents() {
        // Several passes, so that an event posted while another is handled gets its turn as well.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The walks run on a worker thread: waits until their results are back.
    static void settle(CacheMemoryState& state) {
        // Both flags matter: a clear is followed by a new measurement, and the size is right only
        // after that has ended as well. The wait gives up after ten seconds, and the failed
        // assertion then leaves only this helper.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !state.isLoading() && !state.isCleanInProgress(); }, 10000));
    }
    static void measure(CacheMemoryState& state) {
        // The end of this task does not mean that the size is known; settle waits for the worker's
        // result.
        runSync(state.initialize());
        settle(state);
    }
    static void clear(CacheMemoryState& state) {
        runSync(state.clearCache());
        settle(state);
    }
    // Lets every walk started so far finish and its result (if any) arrive.
    void finishWalks() {
        // settle would be no help after a dispose, since both flags drop at once while the worker
        // is still running. The pool is waited for first, and only then are the results it queued
        // delivered.
        QThreadPool::globalInstance()->waitForDone();
        deliverEvents();
    }

    QTemporaryDir dir;
    // Receiver of the subscription, owned by the fixture so that it lasts for the whole test.
    QObject context;
    Subscription subscription;
    // Messages of the posted exceptions in order of arrival, one entry for each, so counts can be
    // checked as well as texts.
    QStringList failures;
};

} // namespace

// A value moves to the next unit only when it is greater than 1024. 1048576 bytes give exactly
// 1024 after one division and stay there, while 1048577 give slightly more and are divided again
// to 1.00. The largest unit is never left, hence 2048.00 in the last row.
TEST(HumanizeBytes, DividesOnlyAboveEachStep) {
    const struct {
        // A double, because the last rows are beyond the range of a 32-bit integer.
        double bytes;
        int fraction;
        const char* text;
    } cases[] = {
        {0, 2, "0.00 Б"},
        {1024, 2, "1024.00 Б"},
        {1536, 2, "1.50 Кб"},
        {1048576, 2, "1024.00 Кб"},
        {1048577, 2, "1.00 Мб"},
        {5.5 * 1024 * 1024 * 1024, 1, "5.5 Гб"},
        {2048.0 * 1024 * 1024 * 1024, 2, "2048.00 Гб"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(humanizeBytes(c.bytes, c.fraction), QString::fromUtf8(c.text)) << c.bytes;
}

TEST_F(CacheSize, MeasuresEveryFileBelowTheFolderAndClearsThemKeepingTheFolders) {
    CacheMemoryState state(folder());
    // The task is kept without being awaited, so the loading flag can be seen before the event
    // loop delivers the result.
    auto initializing = state.initialize();
    EXPECT_TRUE(state.isLoading()) << "the walk runs on a worker";
    settle(state);
    EXPECT_EQ(state.showCacheSize(), "0.00 Б") << "an empty cache";

    write(cache() + "/a.bin", 1000);
    write(cache() + "/images/b.bin", 536);
    write(cache() + "/images/deep/.hidden", 512);
    measure(state);
    // 1000 + 536 + 512 = 2048: subfolders and hidden files count too.
    EXPECT_EQ(state.cacheSize(), 2048);
    EXPECT_EQ(state.showCacheSize(), "2.00 Кб");

    QList<bool> progress;
    // The notifier has to stay in a variable, since destroying it ends the notifications.
    auto notifier =
        state.bindableIsCleanInProgress().addNotifier([&] { progress << state.isCleanInProgress(); });
    clear(state);
    // One change to true and one back; the measurement that follows the clear does not touch this
    // flag.
    EXPECT_EQ(progress, (QList<bool>{true, false}));
    EXPECT_TRUE(filesBelow(cache()).isEmpty()) << filesBelow(cache()).join(", ");
    // filesBelow cannot show this, as it lists no folders.
    EXPECT_TRUE(QFileInfo(cache() + "/images/deep").isDir());
    EXPECT_EQ(state.showCacheSize(), "0.00 Б");
    deliverEvents();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(", ");
}

TEST_F(CacheSize, NeverDeletesTheOpenDatabaseNorFollowsALink) {
    write(cache() + "/messenger/chats.sqlite", 100);
    write(cache() + "/messenger/chats.sqlite-wal", 10);
    write(cache() + "/messenger/thumb.png", 50);
    write(outside() + "/precious.txt", 70);
    write(outside() + "/dir/inner.txt", 30);
    ASSERT_TRUE(QFile::link(outside(), cache() + "/to-folder"));
    ASSERT_TRUE(QFile::link(outside() + "/precious.txt", cache() + "/to-file"));

    // One ending covers the companions of the database too: "chats.sqlite" also keeps
    // "chats.sqlite-wal".
    CacheMemoryState state(folder(), CacheMemoryState::keepFilesEndingWith({"chats.sqlite"}));
    measure(state);
    // Only thumb.png counts. The database files (100 and 10) are kept, and the linked files (70
    // and 30) lie outside the folder.
    EXPECT_EQ(state.cacheSize(), 50) << "links and the kept files count nothing";

    clear(state);
    EXPECT_EQ(filesBelow(outside()), (QStringList{"dir/inner.txt", "precious.txt"}));
    // The links themselves survive a clear, not only what they point to.
    EXPECT_TRUE(QFileInfo(cache() + "/to-folder").isSymLink());
    EXPECT_TRUE(QFileInfo(cache() + "/to-file").isSymLink());
    EXPECT_TRUE(QFile::exists(cache() + "/messenger/chats.sqlite"));
    EXPECT_TRUE(QFile::exists(cache() + "/messenger/chats.sqlite-wal"));
    EXPECT_FALSE(QFile::exists(cache() + "/messenger/thumb.png"));
    EXPECT_EQ(state.cacheSize(), 0) << "nothing a clearing could remove remains";
}

TEST_F(CacheSize, ByDefaultTheMessengersDatabaseAndThePreferencesStay) {
    // The names vary on purpose: plain ones, ones with a -wal, -shm or -journal ending, and
    // box_account_events without any extension.
    const QStringList boxes = {"messenger_cache.sqlite",  "messenger_cache.sqlite-wal",
                               "messenger_cache.sqlite-shm", "preferences.ini",
                               "box_account_data.sqlite", "box_room_participants.sqlite",
                               "box_client.sqlite",       "box_rooms.sqlite-wal",
                               "box_events.sqlite",       "box_state_events.sqlite-journal",
                               "box_account_events",      "box_pinned_ids_events.sqlite-shm"};
    for (const QString& box : boxes)
        write(cache() + "/" + box, 10);
    // Near misses that must go: a longer name that starts like a kept one, and a kept name with
    // something other than a database suffix after it. With the image they make 3 x 5 = 15 bytes.
    write(cache() + "/box_events_old.sqlite", 5);
    write(cache() + "/messenger_cache.sqlite.bak", 5);
    write(cache() + "/image.png", 5);

    CacheMemoryState state(folder());
    measure(state);
    EXPECT_EQ(state.cacheSize(), 15) << "what a clearing removes";
    clear(state);
    QStringList kept = boxes;
    // filesBelow returns sorted names, so the expected list has to be sorted the same way.
    kept.sort();
    EXPECT_EQ(filesBelow(cache()), kept);
    EXPECT_EQ(state.cacheSize(), 0);
}

// The program's own folders: the application-support folder keeps the messenger's open database,
// the cache folder's downloads, payslips and crops go, and the size shown is theirs.
TEST_F(CacheSize, TheProgramsFoldersLoseTheDownloadsAndKeepTheMessengersDatabase) {
    // The platform's folders under this test's own, whatever happens below.
    struct Overridden {
        const char* name;
        // Empty when the variable was not set, which is different from set to an empty value; the
        // destructor needs to know which of the two to bring back.
        std::optional<QByteArray> was;
        Overridden(const char* n, const QString& value)
            : name(n), was(qEnvironmentVariableIsSet(n) ? std::optional(qgetenv(n)) : std::nullopt) {
            // The old value is already saved by the initialisers above; setting the variable any
            // earlier would save the new one.
            qputenv(name, value.toUtf8());
        }
        // Runs on early returns too, so a failed ASSERT does not leave the changed folders to
        // later tests.
        ~Overridden() {
            if (was)
                qputenv(name, *was);
            else
                qunsetenv(name);
        }
    };
    const Overridden data("XDG_DATA_HOME", dir.filePath("data"));
    const Overridden cached("XDG_CACHE_HOME", dir.filePath("cache"));
    // The first call returns the folder source, the second asks it for the path.
    const QString support = CacheMemoryState::applicationSupportFolder()().value_or(QString());
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // These two checks must come before any clear: if the overrides had no effect, the test would
    // delete files from the real folders of the user running it.
    ASSERT_TRUE(support.startsWith(dir.filePath("data"))) << support;
    ASSERT_TRUE(downloads.startsWith(dir.filePath("cache"))) << downloads;
    write(support + "/messenger_cache.sqlite", 100);
    write(support + "/messenger_cache.sqlite-wal", 20);
    write(downloads + "/attachments/crop-1.jpg", 30);
    write(downloads + "/attachments/Расчётный листок.pdf", 40);
    {
        // Built without a folder source, so it uses the program's own folders, both of them: the
        // 30 + 40 bytes of downloads count, the 120 of the database do not.
        CacheMemoryState state;
        measure(state);
        EXPECT_EQ(state.cacheSize(), 70);
        clear(state);
        EXPECT_EQ(filesBelow(support), (QStringList{"messenger_cache.sqlite", "messenger_cache.sqlite-wal"}));
        EXPECT_TRUE(filesBelow(downloads).isEmpty()) << filesBelow(downloads).join(", ");
        EXPECT_EQ(state.showCacheSize(), "0.00 Б");
    }
    deliverEvents();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(", ");
}

TEST_F(CacheSize, NoFolderAndUndeletableFilesArePostedUnshown) {
    // A source without a folder starts no walk, so the flags can be checked at once without
    // settle. The measurement and the clear each post one failure.
    CacheMemoryState missing([]() -> std::optional<QString> { return std::nullopt; });
    runSync(missing.initialize());
    runSync(missing.clearCache());
    EXPECT_EQ(missing.cacheSize(), 0);
    EXPECT_FALSE(missing.isLoading());
    EXPECT_FALSE(missing.isCleanInProgress());
    deliverEvents();
    EXPECT_EQ(failures,
              (QStringList{"Не удалось получить каталог кеша", "Не удалось получить каталог кеша"}));
    // Starts the second half with an empty list, as it counts only its own failures.
    failures.clear();

    // Files that nobody may delete, root included: every one of them is reported.
    CacheMemoryState undeletable(
        []() -> std::optional<QString> { return QStringLiteral("/proc/self/fdinfo"); });
    clear(undeletable);
    deliverEvents();
    // Without this check an empty list would pass the next one, as 0 equals 0. The exact number is
    // left open because it depends on the descriptors the process has open.
    ASSERT_FALSE(failures.isEmpty());
    EXPECT_EQ(failures.count("Не удалось очистить кеш"), failures.size());
}

TEST_F(CacheSize, LockedFilesAndUnlistableFoldersAreReportedAndTheRestIsCleared) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads and deletes whatever the permissions say";
    write(cache() + "/locked/inside.bin", 5);
    write(cache() + "/sealed/kept.bin", 7);
    write(cache() + "/loose.bin", 3);
    // Removing a file needs write permission on its folder, so the file inside can be listed but
    // not deleted.
    QFile::setPermissions(cache() + "/locked", QFile::ReadOwner | QFile::ExeOwner); // no removal inside
    QFile::setPermissions(cache() + "/sealed", QFile::WriteOwner);                  // cannot be listed
    CacheMemoryState state(folder());
    clear(state);
    // Permissions come back before the listing, since filesBelow could not look into the sealed
    // folder either, and the temporary folder could not be removed at the end.
    QFile::setPermissions(cache() + "/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(cache() + "/sealed", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(filesBelow(cache()), (QStringList{"locked/inside.bin", "sealed/kept.bin"}));
    deliverEvents();
    // One failure for the file that cannot be removed and one for the folder that cannot be
    // listed. loose.bin is gone all the same: a failure does not stop the clear.
    EXPECT_EQ(failures, (QStringList{"Не удалось очистить кеш", "Не удалось очистить кеш"}));
}

TEST_F(CacheSize, ADisposeDropsWhatAWalkStillRunningBringsBack) {
    write(cache() + "/a.bin", 1000);
    CacheMemoryState state(folder());

    // A measurement.
    auto initializing = state.initialize();
    // Makes sure that the dispose really meets a running walk; otherwise the checks after it would
    // prove nothing.
    ASSERT_TRUE(state.isLoading());
    runSync(state.dispose());
    EXPECT_FALSE(state.isLoading());
    finishWalks();
    EXPECT_EQ(state.cacheSize(), 0) << "the disposed store is not filled";
    EXPECT_FALSE(state.isLoading());

    // A clear: the worker deletes what it started on, the store hears nothing of it and measures
    // nothing afterwards.
    measure(state);
    ASSERT_EQ(state.cacheSize(), 1000);
    auto clearing = state.clearCache();
    ASSERT_TRUE(state.isCleanInProgress());
    runSync(state.dispose());
    EXPECT_FALSE(state.isCleanInProgress());
    finishWalks();
    EXPECT_FALSE(state.isLoading()) << "no new measurement after a dispose";
    // Still the size measured before: neither the clear nor the dispose resets it, although the
    // file is gone by now.
    EXPECT_EQ(state.cacheSize(), 1000);

    // Opened again, it measures what is left.
    measure(state);
    EXPECT_EQ(state.cacheSize(), 0);
}
