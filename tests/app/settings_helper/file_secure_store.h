/*
 * Keeps string entries as one JSON object in a file. Nothing is held in memory between calls: a
 * change loads the whole file, edits the map and saves it all, so another process reading the path
 * later sees it. The coroutines contain no co_await, so a load and its save are not interleaved
 * with other work on the thread.
 */
#pragma once

#include "zanth_common/services/settings/secure_store.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QFile>
#include <QSaveFile>

namespace testing_support {

// A stand-in for the platform keychain that keeps its entries in a JSON file, so that a test
// can look at what a second process finds. Not secure: tests only.
class FileSecureStore final : public zanth::SecureStore {
public:
    explicit FileSecureStore(QString path) : m_path(std::move(path)) {}

    QCoro::Task<zanth::SecureStoreContents> readAll() override {
        zanth::SecureStoreContents contents;
        contents.values = load();
        co_return contents;
    }
    QCoro::Task<zanth::SecureStoreStatus> write(QString key, QString value) override {
        auto values = load();
        values.insert(key, value);
        co_return save(values);
    }
    QCoro::Task<zanth::SecureStoreStatus> remove(QString key) override {
        auto values = load();
        values.remove(key);
        co_return save(values);
    }
    // Removes only the keys that secureStorageKeys() lists; an entry under another name stays in
    // the file.
    QCoro::Task<zanth::SecureStoreStatus> removeAll() override {
        auto values = load();
        for (const QString& key : zanth::secureStorageKeys())
            values.remove(key);
        co_return save(values);
    }

private:
    // A missing or unreadable file, broken JSON and JSON that is not an object all count as an
    // empty store, so the first write needs no prepared file. Values that are not strings are
    // skipped.
    QHash<QString, QString> load() const {
        QHash<QString, QString> values;
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return values;
        const QByteArray text = file.readAll();
        boost::system::error_code error;
        // The overload with an error code reports bad input instead of throwing.
        const auto parsed = boost::json::parse(std::string_view(text.constData(), text.size()), error);
        if (error || !parsed.is_object())
            return values;
        for (const auto& entry : parsed.as_object()) {
            if (entry.value().is_string())
                values.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                              QString::fromUtf8(entry.value().as_string().data(),
                                                qsizetype(entry.value().as_string().size())));
        }
        return values;
    }
    zanth::SecureStoreStatus save(const QHash<QString, QString>& values) const {
        boost::json::object object;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            object[it.key().toStdString()] = it.value().toStdString();
        // QSaveFile writes to a temporary file and replaces the real one in commit(), so a process
        // stopped halfway leaves the old content whole. An earlier write error also makes commit()
        // return false.
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly))
            return zanth::SecureStoreStatus::failure(file.errorString(), false);
        file.write(QByteArray::fromStdString(boost::json::serialize(object)));
        return file.commit() ? zanth::SecureStoreStatus::success()
                             : zanth::SecureStoreStatus::failure(file.errorString(), false);
    }

    QString m_path;
};

} // namespace testing_support
