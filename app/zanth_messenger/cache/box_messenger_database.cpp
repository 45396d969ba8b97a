/*
 * Keeps a messenger's records encrypted in one SQLite file and reads them back as JSON. Work is
 * queued as jobs on a pool of one thread, and open() has to come first, because exec() and
 * statement() throw while there is no connection. Writes go through apply(), which hashes the key,
 * seals the value and commits the batch as a whole; reads find rows by the same hash and unseal
 * them. Failures travel as exceptions, CacheFileError for SQLite or the file and CacheRecordError
 * for a single record, and post() answers damage by starting an empty file.
 */
#include "box_messenger_database.h"

#include "zanth_common/utils/json.h"
#include "zanth_common/utils/json_parse.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcMessengerCacheDb, "lumo.messenger.cache")

namespace zanth::messenger {

// createTables(), clear() and the check in open() loop over this list, so a box missing from it
// gets no table and a write to it fails at prepare. The names are joined into SQL unquoted, so
// each must be a plain identifier.
const std::array<const char*, 10> BoxMessengerDatabase::kBoxes = {
    kAccountDataBox, kParticipantsBox, kClientBox,        kRoomsBox,     kEventsBox,
    kStateEventsBox, kAccountEventsBox, kPinnedIdsBox, kGapsBox,      kPendingSendsBox};
// The migration renames each of these tables, and renaming a table the old file lacks fails and
// sends the whole migration to its empty start. Boxes that exist only in the current layout
// therefore stay out of this list.
const std::array<const char*, 8> BoxMessengerDatabase::kClearKeyBoxes = {
    kAccountDataBox, kParticipantsBox, kClientBox,        kRoomsBox,
    kEventsBox,      kStateEventsBox,  kAccountEventsBox, kPinnedIdsBox};

namespace {

// libsodium's sizes are 24 bytes for the nonce and 16 for the tag, so a sealed value is 40 bytes
// longer than its plain text.
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Part of the file format: with another length the hashes no longer equal the stored ones, and
// existing rows cannot be found.
constexpr std::size_t kHashBytes = 16;

// The zero byte keeps box name and key apart. Without it, box "ab" with key "c" and box "a" with
// key "bc" would give the same bytes, and a value could pass from one to the other. seal() and
// unseal() must build this identically, or nothing opens.
QByteArray associatedData(const char* box, const QByteArray& key) {
    QByteArray data(box);
    data.append('\0');
    data.append(key);
    return data;
}

// Broken JSON is reported with the same exception as a record that does not open, so the callers
// handle both in one way. The message names the box but carries none of the decrypted content.
boost::json::value parseJson(const QByteArray& text, const char* box) {
    boost::system::error_code error;
    boost::json::value value =
        zanth::json::parseText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), error);
    if (error)
        throw CacheRecordError(std::string("a record of ") + box + " is not JSON");
    return value;
}

boost::json::object parseObject(const QByteArray& text, const char* box) {
    boost::json::value value = parseJson(text, box);
    if (!value.is_object())
        throw CacheRecordError(std::string("a record of ") + box + " is not an object");
    return std::move(value.get_object());
}

QString columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

// SQLite returns a null pointer for a zero-length blob as well as for NULL, and both become an
// empty array here. The bytes are copied, because SQLite's pointer is valid only until the next
// step or reset.
QByteArray columnBlob(sqlite3_stmt* statement, int column) {
    const void* blob = sqlite3_column_blob(statement, column);
    return blob ? QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(statement, column))
                : QByteArray();
}

void bindBlob(sqlite3_stmt* statement, int index, const QByteArray& bytes) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so callers may pass temporaries such as the
    // result of seal(). An empty array still has a non-null pointer and is bound as a zero-length
    // blob, which the NOT NULL room column accepts.
    sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

bool isEventsBox(const char* box) {
    return std::strcmp(box, BoxMessengerDatabase::kEventsBox) == 0 ||
           std::strcmp(box, BoxMessengerDatabase::kStateEventsBox) == 0;
}

// The origin time of an event record, by which its room's events are paged; 0 when it has none.
std::int64_t originTime(const boost::json::object& event) {
    const auto* ts = event.if_contains("origin_server_ts");
    if (!ts)
        return 0;
    if (ts->is_int64())
        return ts->get_int64();
    // Boost.JSON uses the unsigned kind for integers too large for int64. They are capped at
    // INT64_MAX, since a plain cast of 2^63 would turn negative and sort the event as the oldest.
    if (ts->is_uint64())
        return std::int64_t(std::min<std::uint64_t>(ts->get_uint64(), INT64_MAX));
    // A number written with a fraction or an exponent arrives as a double: 1.7e12 gives
    // 1700000000000, and a fraction is cut off.
    if (ts->is_double())
        return std::int64_t(ts->get_double());
    return 0;
}

} // namespace

BoxMessengerDatabase::BoxMessengerDatabase(QString path, Key key) : m_path(std::move(path)), m_key(key) {
    // One thread is what serializes access to the connection, the statement cache and
    // m_lastStateOrder; none of them has a lock, and open() asks SQLite for no mutex either. A
    // second thread would race on all three.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
    // The hashes of keys and room ids under a key of their own, derived from the cache key.
    static const char kLabel[] = "lumo.messenger.cache.index";
    // sodium_init() returns 1 when the library is already running, so only a negative result is a
    // failure; open() makes the same test and refuses to go on. The label's closing zero byte is
    // not hashed. Changing the label changes the index key and so makes every stored row
    // unfindable.
    if (sodium_init() >= 0)
        crypto_generichash(m_indexKey.data(), m_indexKey.size(), reinterpret_cast<const unsigned char*>(kLabel),
                           sizeof kLabel - 1, m_key.data(), m_key.size());
}

BoxMessengerDatabase::~BoxMessengerDatabase() {
    // The order matters: queued jobs still use the connection and the keys, so they finish first,
    // then the file is closed, and the keys are wiped last.
    m_worker.waitForDone();
    close();
    sodium_memzero(m_key.data(), m_key.size());
    sodium_memzero(m_indexKey.data(), m_indexKey.size());
}

// Exceptions are stopped inside the job, because nothing on the pool's thread would catch them.
// The pointer `what` is captured as it is, not copied, so it must outlive the job; a string
// literal does. Work that failed is not run again, not even after the file has been renewed.
void BoxMessengerDatabase::post(std::function<void(BoxMessengerDatabase&)> work, const char* what) {
    m_worker.start([this, work = std::move(work), what]() {
        try {
            work(*this);
        } catch (const CacheFileError& e) {
            qCWarning(lcMessengerCacheDb) << what << "failed:" << e.what();
            // A start reads only what it shows, so damage elsewhere in the file shows first at a
            // write. A cache that cannot be written would stay at its old token for good: it is
            // made anew, and the next start syncs from scratch.
            if (e.isDamage())
                renewDamagedFile();
        } catch (const std::exception& e) {
            qCWarning(lcMessengerCacheDb) << what << "failed:" << e.what();
        }
    });
}

void BoxMessengerDatabase::fail(const char* what) const {
    // The code and message belong to the connection's most recent call, so fail() has to follow
    // the failed call before another one on the same connection succeeds. With no connection it
    // reports SQLITE_CANTOPEN.
    const int code = m_db ? sqlite3_errcode(m_db) : SQLITE_CANTOPEN;
    throw CacheFileError(std::string(what) + ": " + (m_db ? sqlite3_errmsg(m_db) : "no database") + " (" +
                             std::to_string(code) + ")",
                         code);
}

bool CacheFileError::isDamage() const {
    // Extended result codes keep the primary code in their low byte. SQLITE_CORRUPT_VTAB, for
    // example, is 267, and 267 & 0xFF is 11, which is SQLITE_CORRUPT.
    const int primary = m_sqliteCode & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs inside post()'s exception handler, so it catches its own failures rather than let one
// escape the worker. The file is closed before it is removed; otherwise the old handle and its
// statements would go on using the deleted file.
void BoxMessengerDatabase::renewDamagedFile() {
    try {
        close();
        removeFiles(m_path);
        open();
        qCWarning(lcMessengerCacheDb) << "the damaged cache file is made anew";
    } catch (const std::exception& e) {
        qCWarning(lcMessengerCacheDb) << "the damaged cache file cannot be made anew:" << e.what();
    }
}

void BoxMessengerDatabase::exec(const char* sql) {
    // A call queued before the logout closed the file finds no file, never a freed handle.
    if (!m_db)
        throw CacheFileError("the cache file is closed");
    char* message = nullptr;
    if (const int code = sqlite3_exec(m_db, sql, nullptr, nullptr, &message); code != SQLITE_OK) {
        // The text is copied first because sqlite3_free() releases the buffer it lives in.
        const std::string text = message ? message : "unknown";
        sqlite3_free(message);
        throw CacheFileError(std::string("sqlite: ") + text, code);
    }
}

int BoxMessengerDatabase::pragmaInt(const char* sql) {
    sqlite3_stmt* read = statement(QByteArray(sql));
    const int step = sqlite3_step(read);
    const int value = step == SQLITE_ROW ? sqlite3_column_int(read, 0) : 0;
    // Resetting a failed statement leaves its error on the connection, so fail() below still
    // reports the cause. The reset also ends the read, so no statement holds a snapshot open.
    sqlite3_reset(read);
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        fail("read");
    return value;
}

bool BoxMessengerDatabase::hasTable(const char* name) {
    sqlite3_stmt* read = statement("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    sqlite3_bind_text(read, 1, name, -1, SQLITE_TRANSIENT);
    const int step = sqlite3_step(read);
    sqlite3_reset(read);
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        fail("read");
    return step == SQLITE_ROW;
}

// Prepares each SQL text once and lends the statement out, reset and without bindings.
// m_statements owns it, so callers must not finalize it. The same text gives the same statement,
// so asking for it again within a loop over its rows would restart that loop; nested use needs
// different SQL.
sqlite3_stmt* BoxMessengerDatabase::statement(const QByteArray& sql) {
    if (!m_db)
        throw CacheFileError("the cache file is closed");
    const auto found = m_statements.find(sql);
    if (found != m_statements.end()) {
        sqlite3_reset(found->second);
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &prepared, nullptr) != SQLITE_OK)
        fail("prepare");
    m_statements.emplace(sql, prepared);
    return prepared;
}

bool BoxMessengerDatabase::makePrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    // Set on every call, so a folder that already existed with wider permissions is narrowed too.
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void BoxMessengerDatabase::restrictFiles() const {
    // SQLite gives its journal files the main file's mode; files of earlier runs were made 0644.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString file = m_path + QLatin1String(suffix);
        if (QFile::exists(file))
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }
}

void BoxMessengerDatabase::createTables() {
    for (const char* box : kBoxes) {
        const QByteArray name(box);
        // Stored in the order of a page, so a room's newest events are a few neighbouring pages
        // of the file, not one lookup each; the key alone stays unique.
        exec(("CREATE TABLE IF NOT EXISTS " + name +
              " (key BLOB NOT NULL, room BLOB NOT NULL, ts INTEGER NOT NULL DEFAULT 0,"
              " value BLOB NOT NULL, PRIMARY KEY (room, ts, key)) WITHOUT ROWID")
                 .constData());
        // This index is what finds a row by key alone, since the primary key begins with the room.
        // It also makes INSERT OR REPLACE drop the old row when a record returns with another
        // time: key K at ts 5, written again at ts 9, leaves only the row at 9.
        exec(("CREATE UNIQUE INDEX IF NOT EXISTS " + name + "_key ON " + name + " (key)").constData());
    }
}

void BoxMessengerDatabase::open() {
    if (sodium_init() < 0)
        throw CacheFileError("libsodium does not start");
    {
        // A new file is made for its owner only; SQLite makes the journal files with its mode.
        const QByteArray native = QFile::encodeName(m_path);
        // There is no O_TRUNC, so an existing cache keeps its content. A failure here is passed
        // over, as sqlite3_open_v2() below then reports it.
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    restrictFiles();
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        fail("open");
    sqlite3_busy_timeout(m_db, 2000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // Repeated because switching to WAL can create the -wal and -shm files, which the first call
    // could not yet see.
    restrictFiles();
    // A damaged file shows here rather than half way through a restore. The events, most of the
    // file and read a page at a time, are not walked at every start: a damaged page of them
    // fails the read that reaches it.
    const auto check = [this](const QByteArray& sql) {
        sqlite3_stmt* checking = statement(sql);
        const int step = sqlite3_step(checking);
        const bool ok = step == SQLITE_ROW && columnText(checking, 0) == QLatin1String("ok");
        sqlite3_reset(checking);
        if (!ok)
            throw CacheFileError("the cache file is damaged");
    };
    // The partial check is only for a file already in the current layout. Any other file is
    // checked whole, because the migration is about to read all of its rows.
    if (hasTable(kEventsBox) && pragmaInt("PRAGMA user_version") == kLayout) {
        for (const char* box : kBoxes) {
            // A box newer than the file is made below.
            if (std::strcmp(box, kEventsBox) != 0 && hasTable(box))
                check(QByteArray("PRAGMA quick_check(") + box + ")");
        }
    } else {
        check("PRAGMA quick_check");
    }
    if (pragmaInt("PRAGMA user_version") != kLayout) {
        // A new file also has a user_version other than kLayout, so the client table is what tells
        // an older cache from an empty file.
        if (hasTable(kClientBox)) {
            migrateFromClearKeys();
        } else {
            // The tables and the layout number are committed together, so an interrupted start
            // cannot leave a file that claims the layout without having its tables.
            exec("BEGIN");
            createTables();
            exec(("PRAGMA user_version = " + std::to_string(kLayout)).c_str());
            exec("COMMIT");
        }
    } else {
        // Adds boxes introduced since the file was made; IF NOT EXISTS leaves the present ones
        // alone.
        exec("BEGIN");
        createTables();
        exec("COMMIT");
    }
    m_lastStateOrder = 0;
    {
        // State records are numbered on from the highest stored ts. Migrated rows carry their
        // origin time there, so after one at 1700000000000 the next gets 1700000000001 and still
        // sorts behind it. An empty table gives NULL, which reads as 0.
        sqlite3_stmt* last = statement(QByteArray("SELECT max(ts) FROM ") + kStateEventsBox);
        if (sqlite3_step(last) == SQLITE_ROW)
            m_lastStateOrder = sqlite3_column_int64(last, 0);
        sqlite3_reset(last);
    }
    const std::optional<QString> version = readText(kClientBox, QStringLiteral("version"));
    bool ok = false;
    const int number = version ? version->toInt(&ok) : 0;
    // Missing after a fresh start or a migration, which leaves the old record behind; only the
    // record is written then, and no box is emptied.
    if (!version || !ok) {
        apply({{kClientBox, QStringLiteral("version"), QString(), QByteArray(kVersion)}});
    } else if (number != kLayout) {
        qCInfo(lcMessengerCacheDb).noquote()
            << "Migrate store database from version" << number << "to" << kVersion;
        clear();
        apply({{kClientBox, QStringLiteral("version"), QString(), QByteArray(kVersion)}});
    }
}

void BoxMessengerDatabase::migrateFromClearKeys() {
    // The version record tells whether the key opens this file at all: a CacheRecordError here
    // goes to the caller, which renews key and file.
    QString oldVersion;
    {
        sqlite3_stmt* read = statement("SELECT value FROM box_client WHERE key = 'version'");
        if (sqlite3_step(read) == SQLITE_ROW) {
            const QByteArray sealed = columnBlob(read, 0);
            // Reset before unseal(), which may throw; the blob has already been copied out, so no
            // open read is left behind.
            sqlite3_reset(read);
            oldVersion = QString::fromUtf8(unseal(kClientBox, QByteArrayLiteral("version"), sealed));
        } else {
            sqlite3_reset(read);
        }
    }
    // What the old tables held is overwritten as they go, so no login is left in free pages.
    exec("PRAGMA secure_delete = ON");
    // Renaming, copying, dropping and the new layout number share one transaction. If the process
    // stops half way, the file is still in the old layout and the next open starts over.
    exec("BEGIN IMMEDIATE");
    bool moved = false;
    try {
        // The rename frees the table names for the new layout while the old rows stay readable
        // beside it.
        for (const char* box : kClearKeyBoxes)
            exec((QByteArray("ALTER TABLE ") + box + " RENAME TO " + box + "_clear").constData());
        createTables();
        // With any other version, or no version record, nothing is copied: the old tables are
        // dropped below and the cache starts empty.
        if (oldVersion == QLatin1String("1")) {
            for (const char* box : kClearKeyBoxes) {
                sqlite3_stmt* rows =
                    statement(QByteArray("SELECT key, room_id, value FROM ") + box + "_clear");
                sqlite3_stmt* put = nullptr;
                for (;;) {
                    const int step = sqlite3_step(rows);
                    if (step == SQLITE_DONE)
                        break;
                    if (step != SQLITE_ROW)
                        fail("read");
                    const QString key = columnText(rows, 0);
                    if (std::strcmp(box, kClientBox) == 0 && key == QLatin1String("version"))
                        continue;
                    const QString room = columnText(rows, 1);
                    // The stored bytes cannot be carried over as they are. They were sealed with
                    // the clear key as associated data, while the new layout expects the hashed
                    // key, so each value is opened and sealed again.
                    const QByteArray plain = unseal(box, key.toUtf8(), columnBlob(rows, 2));
                    const std::int64_t ts = isEventsBox(box) ? originTime(parseObject(plain, box)) : 0;
                    const QByteArray hashedKey = hashed(key);
                    put = statement(QByteArray("INSERT OR REPLACE INTO ") + box +
                                    " (key, room, ts, value) VALUES (?1, ?2, ?3, ?4)");
                    bindBlob(put, 1, hashedKey);
                    bindBlob(put, 2, room.isEmpty() ? QByteArray() : hashed(room));
                    sqlite3_bind_int64(put, 3, ts);
                    bindBlob(put, 4, seal(box, hashedKey, plain));
                    if (sqlite3_step(put) != SQLITE_DONE)
                        fail("write");
                }
                sqlite3_reset(rows);
            }
            moved = true;
        }
        for (const char* box : kClearKeyBoxes)
            exec((QByteArray("DROP TABLE ") + box + "_clear").constData());
        exec(("PRAGMA user_version = " + std::to_string(kLayout)).c_str());
        exec("COMMIT");
    } catch (const std::exception& e) {
        // Records that do not read: the cache starts empty in the new layout, the cold sync
        // fills it again.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        qCWarning(lcMessengerCacheDb).noquote()
            << "the cache of the previous layout does not read and starts anew:" << e.what();
        exec("BEGIN IMMEDIATE");
        for (const char* box : kBoxes)
            exec((QByteArray("DROP TABLE IF EXISTS ") + box).constData());
        createTables();
        exec(("PRAGMA user_version = " + std::to_string(kLayout)).c_str());
        exec("COMMIT");
    }
    exec("PRAGMA secure_delete = OFF");
    // Asks SQLite to move the WAL's pages into the main file and cut the WAL to zero length, so
    // the pages written during the migration do not stay in a second file.
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    qCInfo(lcMessengerCacheDb).noquote()
        << (moved ? "moved the cache to layout" : "emptied a cache of another version for layout") << kLayout;
}

void BoxMessengerDatabase::close() {
    // Statements go before the connection they belong to. The null handle set at the end makes
    // later jobs throw in exec() or statement() instead of using a closed connection.
    for (auto& [sql, prepared] : m_statements)
        sqlite3_finalize(prepared);
    m_statements.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// Removes the rows but keeps the tables. The sync token and the version record go too, so
// readAll() then returns nothing and the next open() writes the version again.
void BoxMessengerDatabase::clear() {
    exec("BEGIN");
    for (const char* box : kBoxes)
        exec((QByteArray("DELETE FROM ") + box).constData());
    exec("COMMIT");
}

// The same text always gives the same 16 bytes, unlike seal() with its random nonce. That is what
// lets SQLite find a row by equality without knowing the clear key.
QByteArray BoxMessengerDatabase::hashed(const QString& text) const {
    const QByteArray bytes = text.toUtf8();
    QByteArray out(int(kHashBytes), Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), kHashBytes,
                       reinterpret_cast<const unsigned char*>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()), m_indexKey.data(), m_indexKey.size());
    return out;
}

// The result is nonce, ciphertext, tag: 100 plain bytes become 24 + 100 + 16 = 140. Each call
// draws a new random nonce, so sealing the same value twice gives different bytes, and a nonce
// must never be reused under one key.
QByteArray BoxMessengerDatabase::seal(const char* box, const QByteArray& key, const QByteArray& plain) const {
    QByteArray sealed(int(kNonceBytes + plain.size() + kTagBytes), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(out, kNonceBytes);
    const QByteArray ad = associatedData(box, key);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out + kNonceBytes, &length, reinterpret_cast<const unsigned char*>(plain.constData()),
        static_cast<unsigned long long>(plain.size()), reinterpret_cast<const unsigned char*>(ad.constData()),
        static_cast<unsigned long long>(ad.size()), nullptr, out, m_key.data());
    sealed.resize(int(kNonceBytes + length));
    return sealed;
}

QByteArray BoxMessengerDatabase::unseal(const char* box, const QByteArray& key, const QByteArray& sealed) const {
    // Checked before the subtraction below, whose result would otherwise wrap around. Exactly 40
    // bytes is allowed and stands for an empty value.
    if (sealed.size() < qsizetype(kNonceBytes + kTagBytes))
        throw CacheRecordError(std::string("a record of ") + box + " is too short");
    QByteArray plain(int(sealed.size() - kNonceBytes - kTagBytes), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.constData());
    const QByteArray ad = associatedData(box, key);
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &length, nullptr, in + kNonceBytes,
            static_cast<unsigned long long>(sealed.size()) - kNonceBytes,
            reinterpret_cast<const unsigned char*>(ad.constData()),
            static_cast<unsigned long long>(ad.size()), in, m_key.data()) != 0)
        throw CacheRecordError(std::string("a record of ") + box + " does not open");
    plain.resize(qsizetype(length));
    return plain;
}

void BoxMessengerDatabase::apply(const std::vector<BoxWrite>& writes) {
    if (writes.empty())
        return;
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not in the middle of the batch.
    exec("BEGIN IMMEDIATE");
    try {
        for (const BoxWrite& write : writes) {
            // Writes run in the order given, so a put followed by a delete of the same key leaves
            // no row. Deleting a key that is not there is no error.
            const QByteArray key = hashed(write.key);
            if (write.value) {
                sqlite3_stmt* put = statement(QByteArray("INSERT OR REPLACE INTO ") + write.box +
                                              " (key, room, ts, value) VALUES (?1, ?2, ?3, ?4)");
                bindBlob(put, 1, key);
                bindBlob(put, 2, write.roomId.isEmpty() ? QByteArray() : hashed(write.roomId));
                // A room's state lies in the order written: a huge room's state, whose keys
                // are random hashes, is added at the end of its rows rather than into a page of
                // them each, and a start applies it in the order the room took it.
                const bool state = std::strcmp(write.box, kStateEventsBox) == 0;
                // The counter is not wound back when the batch rolls back. That only leaves a gap
                // in the numbers, and their order is all that counts.
                sqlite3_bind_int64(put, 3, state ? ++m_lastStateOrder : write.order);
                bindBlob(put, 4, seal(write.box, key, *write.value));
                if (sqlite3_step(put) != SQLITE_DONE)
                    fail("write");
            } else {
                sqlite3_stmt* remove = statement(QByteArray("DELETE FROM ") + write.box + " WHERE key = ?1");
                bindBlob(remove, 1, key);
                if (sqlite3_step(remove) != SQLITE_DONE)
                    fail("delete");
            }
        }
        exec("COMMIT");
    } catch (...) {
        // Bypasses exec(), whose exception would replace the one being handled; the caller gets
        // the original error.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// A missing key gives nullopt, while a record that is there but does not open throws. The hash
// serves twice, for the lookup and as the associated data for unseal().
std::optional<QString> BoxMessengerDatabase::readText(const char* box, const QString& key) {
    sqlite3_stmt* read = statement(QByteArray("SELECT value FROM ") + box + " WHERE key = ?1");
    const QByteArray k = hashed(key);
    bindBlob(read, 1, k);
    const int step = sqlite3_step(read);
    if (step == SQLITE_DONE)
        return std::nullopt;
    if (step != SQLITE_ROW)
        fail("read");
    const QByteArray sealed = columnBlob(read, 0);
    sqlite3_reset(read);
    return QString::fromUtf8(unseal(box, k, sealed));
}

// The cursor is the last row handed out, with the key breaking ties between equal times. With
// count 2 and times 30, 20, 20, 10, the first page holds 30 and 20; the third row only proves
// there is more, so `older` names the second. The next page takes rows below that time, or at it
// with a smaller key: the other 20, then 10, and no further cursor.
CachedEventsPage BoxMessengerDatabase::readEvents(const QByteArray& room, const CachedEventsCursor* before,
                                                  int count) {
    CachedEventsPage page;
    // One more than asked tells whether anything older is left.
    sqlite3_stmt* rows =
        before ? statement(QByteArray("SELECT key, ts, value FROM ") + kEventsBox +
                           " WHERE room = ?1 AND (ts < ?2 OR (ts = ?2 AND key < ?3))"
                           " ORDER BY ts DESC, key DESC LIMIT ?4")
               : statement(QByteArray("SELECT key, ts, value FROM ") + kEventsBox +
                           " WHERE room = ?1 ORDER BY ts DESC, key DESC LIMIT ?4");
    bindBlob(rows, 1, room);
    if (before) {
        sqlite3_bind_int64(rows, 2, before->ts);
        bindBlob(rows, 3, before->key);
    }
    // SQLite reads a negative LIMIT as no limit, which is how a count of -1 returns every event.
    // The addition is done in 64 bits, so the largest int does not overflow.
    sqlite3_bind_int64(rows, 4, count < 0 ? -1 : std::int64_t(count) + 1);
    CachedEventsCursor last;
    for (;;) {
        const int step = sqlite3_step(rows);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            fail("read");
        if (count >= 0 && int(page.events.size()) == count) {
            page.older = last;
            break;
        }
        const QByteArray key = columnBlob(rows, 0);
        last = {sqlite3_column_int64(rows, 1), key};
        page.events.push_back(parseObject(unseal(kEventsBox, key, columnBlob(rows, 2)), kEventsBox));
    }
    sqlite3_reset(rows);
    return page;
}

CachedEventsPage BoxMessengerDatabase::readOlderEvents(const QString& roomId, const CachedEventsCursor& before,
                                                       int count) {
    // A negative count means no limit to readEvents(), so it is raised to 0 here.
    return readEvents(hashed(roomId), &before, std::max(count, 0));
}

std::vector<QByteArray> BoxMessengerDatabase::readBox(const char* box) {
    return scanBox(box, nullptr);
}

std::vector<QByteArray> BoxMessengerDatabase::readBoxOpening(const char* box, int& unreadable) {
    unreadable = 0;
    return scanBox(box, &unreadable);
}

std::vector<QByteArray> BoxMessengerDatabase::scanBox(const char* box, int* unreadable) {
    std::vector<QByteArray> values;
    sqlite3_stmt* rows = statement(QByteArray("SELECT key, value FROM ") + box);
    for (;;) {
        const int step = sqlite3_step(rows);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) {
            sqlite3_reset(rows);
            fail("read");
        }
        try {
            values.push_back(unseal(box, columnBlob(rows, 0), columnBlob(rows, 1)));
        } catch (const CacheRecordError&) {
            // Only a record that does not open may be skipped; an SQLite error above ends the scan
            // for both callers. The statement is reset before the exception leaves.
            if (!unreadable) {
                sqlite3_reset(rows);
                throw;
            }
            ++*unreadable;
        }
    }
    sqlite3_reset(rows);
    return values;
}

CachedContents BoxMessengerDatabase::readAll(int newestEvents) {
    CachedContents contents;
    contents.prevBatch = readText(kClientBox, QStringLiteral("prev_batch"));
    // Without a sync token the rest is not read, and the caller gets empty contents.
    if (!contents.prevBatch)
        return contents;
    // Every record of a box in one scan; a record that fails to open or read fails the whole read.
    const auto scan =
        [this](const char* box,
               const std::function<void(const QByteArray&, const QByteArray&)>& each) {
            sqlite3_stmt* rows = statement(QByteArray("SELECT key, room, value FROM ") + box);
            for (;;) {
                const int step = sqlite3_step(rows);
                if (step == SQLITE_DONE)
                    break;
                if (step != SQLITE_ROW)
                    fail("read");
                const QByteArray key = columnBlob(rows, 0);
                each(columnBlob(rows, 1), unseal(box, key, columnBlob(rows, 2)));
            }
            sqlite3_reset(rows);
        };
    scan(kAccountDataBox, [&](const QByteArray&, const QByteArray& plain) {
        boost::json::object event = parseObject(plain, kAccountDataBox);
        const auto* type = event.if_contains("type");
        if (type && type->is_string())
            contents.accountData.emplace_back(json::toQString(type->get_string()), std::move(event));
    });
    // The records name their room by its hash; the room's own record names it in clear.
    std::unordered_map<std::string, std::size_t> positions;
    std::vector<QByteArray> roomHashes;
    // The pointer leads into contents.rooms and would dangle if that vector grew. The rooms are
    // therefore scanned in full before any other box asks for one, and records of a room that has
    // no record of its own get null and are dropped.
    const auto roomOf = [&](const QByteArray& room) -> CachedRoomRecord* {
        const auto found = positions.find(room.toStdString());
        return found == positions.end() ? nullptr : &contents.rooms[found->second];
    };
    scan(kRoomsBox, [&](const QByteArray&, const QByteArray& plain) {
        boost::json::object room = parseObject(plain, kRoomsBox);
        const auto* id = room.if_contains("id");
        const QString roomId = id ? json::textForm(*id) : QString();
        const QByteArray hash = hashed(roomId);
        positions.emplace(hash.toStdString(), contents.rooms.size());
        roomHashes.push_back(hash);
        contents.rooms.push_back({roomId, std::move(room), {}, std::nullopt, {}, {}, {}, std::nullopt});
    });
    // Events are not scanned like the other boxes: each room's newest page is a separate range
    // read, so older events are neither decrypted nor parsed here.
    for (std::size_t i = 0; i < contents.rooms.size(); ++i) {
        CachedEventsPage page = readEvents(roomHashes[i], nullptr, newestEvents);
        contents.rooms[i].events = std::move(page.events);
        contents.rooms[i].olderEvents = std::move(page.older);
    }
    scan(kStateEventsBox, [&](const QByteArray& room, const QByteArray& plain) {
        if (CachedRoomRecord* record = roomOf(room))
            record->stateEvents.push_back(parseObject(plain, kStateEventsBox));
    });
    scan(kAccountEventsBox, [&](const QByteArray& room, const QByteArray& plain) {
        if (CachedRoomRecord* record = roomOf(room))
            record->accountEvents.push_back(parseObject(plain, kAccountEventsBox));
    });
    scan(kPinnedIdsBox, [&](const QByteArray& room, const QByteArray& plain) {
        CachedRoomRecord* record = roomOf(room);
        const boost::json::value ids = parseJson(plain, kPinnedIdsBox);
        if (!record || !ids.is_array())
            return;
        QStringList list;
        for (const auto& id : ids.get_array()) {
            if (id.is_string())
                list << json::toQString(id.get_string());
        }
        // An empty array is kept as an empty list, which differs from nullopt, the value of a room
        // with no usable record.
        record->pinnedIds = list;
    });
    scan(kParticipantsBox, [&](const QByteArray& room, const QByteArray& plain) {
        CachedRoomRecord* record = roomOf(room);
        const boost::json::value members = parseJson(plain, kParticipantsBox);
        if (!record || !members.is_array())
            return;
        for (const auto& member : members.get_array()) {
            if (member.is_object())
                record->participants.push_back(member.get_object());
        }
    });
    return contents;
}

// The companion files must go with the main one, since SQLite could take a leftover journal or WAL
// for part of the new file. A file that is missing is passed over. The database has to be closed
// first.
void BoxMessengerDatabase::removeFiles(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace zanth::messenger
