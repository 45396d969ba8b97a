#include "box_messenger_database.h"

#include "zanth_common/utils/json.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QFile>
#include <QLoggingCategory>

#include <sodium.h>
#include <sqlite3.h>

#include <unordered_map>

Q_LOGGING_CATEGORY(lcMessengerCacheDb, "lumo.messenger.cache")

namespace zanth::messenger {

const std::array<const char*, 9> BoxMessengerDatabase::kBoxes = {
    kAccountDataBox, kParticipantsBox, kClientBox,        kRoomsBox,
    kEventsBox,      kStateEventsBox,  kAccountEventsBox, kPinnedIdsBox, kGapsBox};

namespace {

constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

QByteArray associatedData(const char* box, const QString& key) {
    QByteArray data(box);
    data.append('\0');
    data.append(key.toUtf8());
    return data;
}

boost::json::value parseJson(const QByteArray& text, const char* box) {
    boost::system::error_code error;
    boost::json::value value =
        boost::json::parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), error);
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

QByteArray columnBlob(sqlite3_stmt* statement, int column) {
    const void* blob = sqlite3_column_blob(statement, column);
    return blob ? QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(statement, column))
                : QByteArray();
}

} // namespace

BoxMessengerDatabase::BoxMessengerDatabase(QString path, Key key) : m_path(std::move(path)), m_key(key) {
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
}

BoxMessengerDatabase::~BoxMessengerDatabase() {
    m_worker.waitForDone();
    close();
    sodium_memzero(m_key.data(), m_key.size());
}

void BoxMessengerDatabase::post(std::function<void(BoxMessengerDatabase&)> work, const char* what) {
    m_worker.start([this, work = std::move(work), what]() {
        try {
            work(*this);
        } catch (const std::exception& e) {
            qCWarning(lcMessengerCacheDb) << what << "failed:" << e.what();
        }
    });
}

void BoxMessengerDatabase::fail(const char* what) const {
    const int code = m_db ? sqlite3_errcode(m_db) : SQLITE_CANTOPEN;
    throw CacheFileError(std::string(what) + ": " + (m_db ? sqlite3_errmsg(m_db) : "no database") + " (" +
                         std::to_string(code) + ")");
}

void BoxMessengerDatabase::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown";
        sqlite3_free(message);
        throw CacheFileError(std::string("sqlite: ") + text);
    }
}

sqlite3_stmt* BoxMessengerDatabase::statement(const QByteArray& sql) {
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

void BoxMessengerDatabase::open() {
    if (sodium_init() < 0)
        throw CacheFileError("libsodium does not start");
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        fail("open");
    sqlite3_busy_timeout(m_db, 2000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // A damaged file shows here rather than half way through a restore.
    {
        sqlite3_stmt* check = statement("PRAGMA quick_check");
        const int step = sqlite3_step(check);
        if (step != SQLITE_ROW || columnText(check, 0) != QLatin1String("ok"))
            throw CacheFileError("the cache file is damaged");
        sqlite3_reset(check);
    }
    exec("BEGIN");
    for (const char* box : kBoxes) {
        const QByteArray name(box);
        exec(("CREATE TABLE IF NOT EXISTS " + name +
              " (key TEXT PRIMARY KEY, room_id TEXT NOT NULL, value BLOB NOT NULL) WITHOUT ROWID")
                 .constData());
        exec(("CREATE INDEX IF NOT EXISTS " + name + "_room ON " + name + " (room_id)").constData());
    }
    exec("COMMIT");
    const std::optional<QString> version = readText(kClientBox, QStringLiteral("version"));
    bool ok = false;
    const int number = version ? version->toInt(&ok) : 0;
    if (!version || !ok) {
        apply({{kClientBox, QStringLiteral("version"), QString(), QByteArray(kVersion)}});
    } else if (number != 1) {
        qCInfo(lcMessengerCacheDb).noquote()
            << "Migrate store database from version" << number << "to" << kVersion;
        clear();
        apply({{kClientBox, QStringLiteral("version"), QString(), QByteArray(kVersion)}});
    }
}

void BoxMessengerDatabase::close() {
    for (auto& [sql, prepared] : m_statements)
        sqlite3_finalize(prepared);
    m_statements.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void BoxMessengerDatabase::clear() {
    exec("BEGIN");
    for (const char* box : kBoxes)
        exec((QByteArray("DELETE FROM ") + box).constData());
    exec("COMMIT");
}

QByteArray BoxMessengerDatabase::seal(const char* box, const QString& key, const QByteArray& plain) const {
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

QByteArray BoxMessengerDatabase::unseal(const char* box, const QString& key, const QByteArray& sealed) const {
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
    exec("BEGIN IMMEDIATE");
    try {
        for (const BoxWrite& write : writes) {
            if (write.value) {
                sqlite3_stmt* put = statement(QByteArray("INSERT OR REPLACE INTO ") + write.box +
                                              " (key, room_id, value) VALUES (?1, ?2, ?3)");
                const QByteArray key = write.key.toUtf8();
                const QByteArray room = write.roomId.toUtf8();
                const QByteArray sealed = seal(write.box, write.key, *write.value);
                sqlite3_bind_text(put, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(put, 2, room.constData(), int(room.size()), SQLITE_TRANSIENT);
                sqlite3_bind_blob(put, 3, sealed.constData(), int(sealed.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(put) != SQLITE_DONE)
                    fail("write");
            } else {
                sqlite3_stmt* remove = statement(QByteArray("DELETE FROM ") + write.box + " WHERE key = ?1");
                const QByteArray key = write.key.toUtf8();
                sqlite3_bind_text(remove, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(remove) != SQLITE_DONE)
                    fail("delete");
            }
        }
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::optional<QString> BoxMessengerDatabase::readText(const char* box, const QString& key) {
    sqlite3_stmt* read = statement(QByteArray("SELECT value FROM ") + box + " WHERE key = ?1");
    const QByteArray k = key.toUtf8();
    sqlite3_bind_text(read, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    const int step = sqlite3_step(read);
    if (step == SQLITE_DONE)
        return std::nullopt;
    if (step != SQLITE_ROW)
        fail("read");
    const QByteArray sealed = columnBlob(read, 0);
    sqlite3_reset(read);
    return QString::fromUtf8(unseal(box, key, sealed));
}

std::vector<std::pair<QString, QByteArray>> BoxMessengerDatabase::readBox(const char* box) {
    std::vector<std::pair<QString, QByteArray>> records;
    sqlite3_stmt* rows = statement(QByteArray("SELECT key, value FROM ") + box);
    for (;;) {
        const int step = sqlite3_step(rows);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) {
            sqlite3_reset(rows);
            fail("read");
        }
        const QString key = columnText(rows, 0);
        records.emplace_back(key, unseal(box, key, columnBlob(rows, 1)));
    }
    sqlite3_reset(rows);
    return records;
}

CachedContents BoxMessengerDatabase::readAll() {
    CachedContents contents;
    contents.prevBatch = readText(kClientBox, QStringLiteral("prev_batch"));
    if (!contents.prevBatch)
        return contents;
    // Every record of a box in one scan; a record that fails to open or read fails the whole read.
    const auto scan =
        [this](const char* box,
               const std::function<void(const QString&, const QString&, const QByteArray&)>& each) {
            sqlite3_stmt* rows = statement(QByteArray("SELECT key, room_id, value FROM ") + box);
            for (;;) {
                const int step = sqlite3_step(rows);
                if (step == SQLITE_DONE)
                    break;
                if (step != SQLITE_ROW)
                    fail("read");
                const QString key = columnText(rows, 0);
                each(key, columnText(rows, 1), unseal(box, key, columnBlob(rows, 2)));
            }
            sqlite3_reset(rows);
        };
    scan(kAccountDataBox, [&](const QString& key, const QString&, const QByteArray& plain) {
        contents.accountData.emplace_back(key, parseObject(plain, kAccountDataBox));
    });
    std::unordered_map<std::string, std::size_t> positions;
    const auto roomOf = [&](const QString& roomId) -> CachedRoomRecord* {
        const auto found = positions.find(roomId.toStdString());
        return found == positions.end() ? nullptr : &contents.rooms[found->second];
    };
    scan(kRoomsBox, [&](const QString& key, const QString&, const QByteArray& plain) {
        positions.emplace(key.toStdString(), contents.rooms.size());
        contents.rooms.push_back({key, parseObject(plain, kRoomsBox), {}, {}, {}, {}, std::nullopt});
    });
    scan(kEventsBox, [&](const QString&, const QString& roomId, const QByteArray& plain) {
        if (CachedRoomRecord* room = roomOf(roomId))
            room->events.push_back(parseObject(plain, kEventsBox));
    });
    scan(kStateEventsBox, [&](const QString&, const QString& roomId, const QByteArray& plain) {
        if (CachedRoomRecord* room = roomOf(roomId))
            room->stateEvents.push_back(parseObject(plain, kStateEventsBox));
    });
    scan(kAccountEventsBox, [&](const QString&, const QString& roomId, const QByteArray& plain) {
        if (CachedRoomRecord* room = roomOf(roomId))
            room->accountEvents.push_back(parseObject(plain, kAccountEventsBox));
    });
    scan(kPinnedIdsBox, [&](const QString&, const QString& roomId, const QByteArray& plain) {
        CachedRoomRecord* room = roomOf(roomId);
        const boost::json::value ids = parseJson(plain, kPinnedIdsBox);
        if (!room || !ids.is_array())
            return;
        QStringList list;
        for (const auto& id : ids.get_array()) {
            if (id.is_string())
                list << json::toQString(id.get_string());
        }
        room->pinnedIds = list;
    });
    scan(kParticipantsBox, [&](const QString&, const QString& roomId, const QByteArray& plain) {
        CachedRoomRecord* room = roomOf(roomId);
        const boost::json::value members = parseJson(plain, kParticipantsBox);
        if (!room || !members.is_array())
            return;
        for (const auto& member : members.get_array()) {
            if (member.is_object())
                room->participants.push_back(member.get_object());
        }
    });
    return contents;
}

void BoxMessengerDatabase::removeFiles(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace zanth::messenger
