#pragma once

#include "zanth_messenger/models/cached_history.h"

#include <boost/json/object.hpp>

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zanth::messenger {

// The database file cannot be used (not SQLite, damaged, unwritable).
class CacheFileError : public std::runtime_error {
public:
    explicit CacheFileError(const std::string& what, int sqliteCode = 0)
        : std::runtime_error(what), m_sqliteCode(sqliteCode) {}
    // SQLite's result code of the call that failed; 0 when it was not SQLite's.
    int sqliteCode() const { return m_sqliteCode; }
    // The file itself is damaged (not only busy or full).
    bool isDamage() const;

private:
    int m_sqliteCode = 0;
};

// A record that does not open with the key: a wrong key, or a damaged record.
class CacheRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A page of a room's cached events, newest first; `older` is where the next older page starts,
// none when this page reached the oldest record.
struct CachedEventsPage {
    std::vector<boost::json::object> events;
    std::optional<CachedEventsCursor> older;
};

// One room as the cache holds it, still as JSON: its state in full, its events as the newest page.
struct CachedRoomRecord {
    QString roomId;
    boost::json::object room;
    // Newest first.
    std::vector<boost::json::object> events;
    std::optional<CachedEventsCursor> olderEvents;
    std::vector<boost::json::object> stateEvents;
    std::vector<boost::json::object> accountEvents;
    std::vector<boost::json::object> participants;
    std::optional<QStringList> pinnedIds;
};

// Everything read back, decrypted and parsed on the worker.
struct CachedContents {
    std::optional<QString> prevBatch;
    std::vector<std::pair<QString, boost::json::object>> accountData;
    std::vector<CachedRoomRecord> rooms;
};

template <typename T> struct WorkResult {
    std::optional<T> value;
    std::exception_ptr error;
    // The value, or what the work threw.
    T take() {
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
};

// One write of a box: a put (value) or a delete (no value). `order` is an event's origin time, by
// which a room's events are paged; state records take the order they are written in instead.
struct BoxWrite {
    const char* box = nullptr;
    QString key;
    QString roomId;
    std::optional<QByteArray> value;
    std::int64_t order = 0;
};

// The cache's boxes as tables of one SQLite file (WAL, synchronous NORMAL), folder 0700 and files
// 0600. Keys and room ids are stored as keyed hashes (BLAKE2b under a key derived from the cache
// key), so the file names no room, user or event in clear, and a room's records still come in one
// indexed read; the rows lie in the order (room, origin time, key), so a page of a room's events
// is one range read.
// Values are sealed with XChaCha20-Poly1305 under the 32-byte key, the box name and the hashed
// key as associated data, so a value cannot be moved to another key or box unnoticed. A file of
// the previous layout (keys in clear) is moved over on open. Every call runs on the database's
// one worker thread, in the order made.
class BoxMessengerDatabase : public std::enable_shared_from_this<BoxMessengerDatabase> {
public:
    static constexpr const char* kClientBox = "box_client";
    static constexpr const char* kRoomsBox = "box_rooms";
    static constexpr const char* kEventsBox = "box_events";
    static constexpr const char* kStateEventsBox = "box_state_events";
    static constexpr const char* kAccountEventsBox = "box_account_events";
    static constexpr const char* kAccountDataBox = "box_account_data";
    static constexpr const char* kPinnedIdsBox = "box_pinned_ids_events";
    static constexpr const char* kParticipantsBox = "box_room_participants";
    // Where a room's timeline has a hole (a box of its own, read apart from the rooms).
    static constexpr const char* kGapsBox = "box_timeline_gaps";
    // The sends the server has not confirmed yet, by transaction id.
    static constexpr const char* kPendingSendsBox = "box_pending_sends";
    static const std::array<const char*, 10> kBoxes;
    // The boxes of the previous layout (keys in clear), which an open moves over.
    static const std::array<const char*, 8> kClearKeyBoxes;
    static constexpr const char* kVersion = "2";
    // The layout the file is in, as SQLite's user_version.
    static constexpr int kLayout = 2;
    static constexpr std::size_t kKeyBytes = 32;

    using Key = std::array<unsigned char, kKeyBytes>;

    // Not opened yet: open() on the worker does that.
    BoxMessengerDatabase(QString path, Key key);
    ~BoxMessengerDatabase();
    BoxMessengerDatabase(const BoxMessengerDatabase&) = delete;
    BoxMessengerDatabase& operator=(const BoxMessengerDatabase&) = delete;

    const QString& path() const { return m_path; }

    // Runs work on the worker (it must return a value); the future gives the value or what it threw.
    template <typename Work>
    auto call(Work work) -> QFuture<WorkResult<decltype(work(std::declval<BoxMessengerDatabase&>()))>>;
    // The same without waiting: a failure is logged and dropped.
    void post(std::function<void(BoxMessengerDatabase&)> work, const char* what);
    // Returns once every job queued so far has run.
    void finishQueued() { m_worker.waitForDone(); }

    // Worker side. open(): the tables, the layout version (another one empties every box, the
    // previous layout is moved over or, when it does not read, emptied), a check of the file but
    // its events (a damaged page of them fails the read that reaches it);
    // CacheFileError for a file that is not usable, CacheRecordError when the key does not open
    // the boxes.
    void open();
    void close();
    // Replaces a file found damaged by an empty one of the current layout, the key kept.
    void renewDamagedFile();
    void clear();
    // Applies the writes in one transaction.
    void apply(const std::vector<BoxWrite>& writes);
    // Everything but the rooms' older events: of each room the newest `newestEvents` (all with -1).
    CachedContents readAll(int newestEvents = -1);
    // The `count` events of the room older than `before`, newest first.
    CachedEventsPage readOlderEvents(const QString& roomId, const CachedEventsCursor& before, int count);
    std::optional<QString> readText(const char* box, const QString& key);
    // The plain values of every record of one box (the keys are stored hashed, so a record
    // names what it is for in its value).
    std::vector<QByteArray> readBox(const char* box);
    // Every record of the box that opens; one that does not is counted in `unreadable` and left
    // out, so that one damaged record costs nothing else.
    std::vector<QByteArray> readBoxOpening(const char* box, int& unreadable);

    // Sealing, on any thread; `key` as it is stored (hashed).
    QByteArray seal(const char* box, const QByteArray& key, const QByteArray& plain) const;
    QByteArray unseal(const char* box, const QByteArray& key, const QByteArray& sealed) const;
    // A key or room id as the file stores it.
    QByteArray hashed(const QString& text) const;

    // Removes the file with its journal files.
    static void removeFiles(const QString& path);
    // The cache folder readable by its owner only, made when missing.
    static bool makePrivateFolder(const QString& folder);

private:
    void exec(const char* sql);
    // One scan of a box: an unreadable record fails it when `unreadable` is null, else is counted.
    std::vector<QByteArray> scanBox(const char* box, int* unreadable);
    void createTables();
    int pragmaInt(const char* sql);
    bool hasTable(const char* name);
    // A file of the layout with keys in clear: its records re-keyed and sealed anew in one
    // transaction, or, when they do not read, the file emptied.
    void migrateFromClearKeys();
    CachedEventsPage readEvents(const QByteArray& room, const CachedEventsCursor* before, int count);
    void restrictFiles() const;
    sqlite3_stmt* statement(const QByteArray& sql);
    [[noreturn]] void fail(const char* what) const;

    QString m_path;
    Key m_key;
    Key m_indexKey;
    sqlite3* m_db = nullptr;
    std::map<QByteArray, sqlite3_stmt*> m_statements;
    // The order the last state record was written in (the ts of its row).
    std::int64_t m_lastStateOrder = 0;
    QThreadPool m_worker;
};

template <typename Work>
auto BoxMessengerDatabase::call(Work work)
    -> QFuture<WorkResult<decltype(work(std::declval<BoxMessengerDatabase&>()))>> {
    using Value = decltype(work(std::declval<BoxMessengerDatabase&>()));
    auto promise = std::make_shared<QPromise<WorkResult<Value>>>();
    QFuture<WorkResult<Value>> future = promise->future();
    promise->start();
    // The database waits for its worker before it goes, so `this` outlives every job.
    m_worker.start([this, work = std::move(work), promise]() mutable {
        WorkResult<Value> result;
        try {
            result.value = work(*this);
        } catch (...) {
            result.error = std::current_exception();
        }
        promise->addResult(std::move(result));
        promise->finish();
    });
    return future;
}

} // namespace zanth::messenger
