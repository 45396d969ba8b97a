#pragma once

#include <QBindable>
#include <QHash>
#include <QList>
#include <QMap>
#include <QProperty>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace zanth {

// One change of an ObservableMap: what happened to which key, with the value before and after.
template <typename V> struct MapChange {
    enum class Kind { add, update, remove };
    Kind kind;
    QString key;
    std::optional<V> newValue;
    std::optional<V> oldValue;
};

// A map of texts to values that tells its listeners every change, one at a time, as it happens;
// `revision` moves with each change for bindings that only need to know that it changed (inside a
// PropertyBatch they hear of a whole run of changes once).
template <typename V> class ObservableMap {
public:
    using Change = MapChange<V>;
    using Listener = std::function<void(const Change&)>;

    ObservableMap() = default;
    ObservableMap(const ObservableMap&) = delete;
    ObservableMap& operator=(const ObservableMap&) = delete;

    qsizetype size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    bool contains(const QString& key) const { return m_values.contains(key); }
    const V* find(const QString& key) const {
        const auto it = m_values.constFind(key);
        return it == m_values.cend() ? nullptr : &*it;
    }
    QList<QString> keys() const { return m_values.keys(); }
    const QHash<QString, V>& values() const { return m_values; }
    QBindable<quint64> bindableRevision() { return &m_revision; }

    void insert(const QString& key, V value) {
        auto it = m_values.find(key);
        if (it == m_values.end()) {
            m_values.insert(key, value);
            tell({Change::Kind::add, key, std::move(value), std::nullopt});
            return;
        }
        std::optional<V> old(std::move(*it));
        *it = value;
        tell({Change::Kind::update, key, std::move(value), std::move(old)});
    }

    bool remove(const QString& key) {
        auto it = m_values.find(key);
        if (it == m_values.end())
            return false;
        std::optional<V> old(std::move(*it));
        m_values.erase(it);
        tell({Change::Kind::remove, key, std::nullopt, std::move(old)});
        return true;
    }

    // Every key whose value matches, each removal told on its own.
    template <typename Pred> int removeIf(Pred matches) {
        QList<QString> doomed;
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
            if (matches(it.value()))
                doomed << it.key();
        }
        for (const QString& key : doomed)
            remove(key);
        return int(doomed.size());
    }

    void clear() {
        const QList<QString> all = m_values.keys();
        for (const QString& key : all)
            remove(key);
    }

    // Calls the listener after every change until the returned function is called.
    std::function<void()> listen(Listener listener) {
        const int id = m_nextListener++;
        m_listeners.emplace(id, std::make_shared<Listener>(std::move(listener)));
        return [this, id, alive = std::weak_ptr<int>(m_alive)] {
            if (!alive.expired())
                m_listeners.erase(id);
        };
    }

private:
    void tell(const Change& change) {
        // A listener may stop listening from inside its call.
        const auto listeners = m_listeners;
        for (const auto& [id, listener] : listeners)
            (*listener)(change);
        m_revision = m_revision.value() + 1;
    }

    QHash<QString, V> m_values;
    std::map<int, std::shared_ptr<Listener>> m_listeners;
    int m_nextListener = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    QProperty<quint64> m_revision{0};
};

// Lists by text key, each a property of its own that a ListModel can follow; `keys` are those
// put in (a list asked for before it was put in is an empty property, not a key). Keys in text
// order.
template <typename T> class KeyedLists {
public:
    KeyedLists() = default;
    KeyedLists(const KeyedLists&) = delete;
    KeyedLists& operator=(const KeyedLists&) = delete;

    bool contains(const QString& key) const { return m_present.contains(key); }
    QList<QString> keys() const { return m_present.keys(); }
    qsizetype keyCount() const { return m_present.size(); }
    // The list under the key; empty when there is none.
    QList<T> list(const QString& key) const {
        const auto it = m_lists.find(key);
        return it == m_lists.end() ? QList<T>() : it->second->value();
    }
    // The list under the key as it changes; the key need not be there yet.
    QBindable<QList<T>> bindable(const QString& key) { return slot(key); }
    QBindable<quint64> bindableRevision() { return &m_revision; }

    void set(const QString& key, QList<T> list) {
        m_present.insert(key, true);
        slot(key)->setValue(std::move(list));
        bump();
    }
    // The lists of `other` in place of all of these: keys it lacks are emptied and dropped.
    void replaceAll(QMap<QString, QList<T>> other) {
        for (auto it = m_present.cbegin(); it != m_present.cend(); ++it) {
            if (!other.contains(it.key()))
                slot(it.key())->setValue(QList<T>());
        }
        m_present.clear();
        for (auto it = other.begin(); it != other.end(); ++it) {
            m_present.insert(it.key(), true);
            slot(it.key())->setValue(std::move(it.value()));
        }
        bump();
    }
    QMap<QString, QList<T>> snapshot() const {
        QMap<QString, QList<T>> out;
        for (auto it = m_present.cbegin(); it != m_present.cend(); ++it)
            out.insert(it.key(), list(it.key()));
        return out;
    }

private:
    QProperty<QList<T>>* slot(const QString& key) {
        auto it = m_lists.find(key);
        if (it == m_lists.end())
            it = m_lists.emplace(key, std::make_unique<QProperty<QList<T>>>()).first;
        return it->second.get();
    }
    void bump() { m_revision = m_revision.value() + 1; }

    QMap<QString, bool> m_present;
    std::map<QString, std::unique_ptr<QProperty<QList<T>>>> m_lists;
    QProperty<quint64> m_revision{0};
};

} // namespace zanth
