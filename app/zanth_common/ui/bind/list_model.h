#pragma once

#include "bind.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSharedPointer>
#include <QList>
#include <QVariant>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace zanth {

// The untyped half of ListModel: turns "where does each current row go" into row signals.
class ListModelBase : public QAbstractListModel {
    Q_OBJECT
public:
    // The whole item, as a QVariant.
    static constexpr int ItemRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

    // True while one new list is being brought in as its row signals; changesApplied() follows the
    // last of them. A view may leave work that only the final order needs until then.
    bool applyingChanges() const { return m_applying; }

Q_SIGNALS:
    void changesApplied();

protected:
    explicit ListModelBase(QObject* parent) : QAbstractListModel(parent) {}

    // Brings the stored rows to the incoming list of incomingCount rows (free of repeated keys):
    // targetOfRow holds, for each stored row, the incoming index of its key or -1. Rows whose
    // order still holds stay put; every other surviving row moves once.
    void applyDiff(QList<int> targetOfRow, int incomingCount);
    // The same when the incoming list of count rows holds the stored keys with the row at `from`
    // moved to `to` (equal for none).
    void applyMove(int from, int to, int count);

    // The typed storage, changed one signalled step at a time.
    virtual int storedCount() const = 0;
    virtual void removeStored(int first, int count) = 0;
    virtual void moveStored(int from, int to) = 0;
    // Rows [incomingFirst, incomingFirst + count) of the incoming list go in at row.
    virtual void insertStored(int row, int incomingFirst, int count) = 0;
    // Row `row` already holds the key of incoming row `row`; true when its value was replaced.
    virtual bool updateStored(int row) = 0;

private:
    // dataChanged for the rows whose values changed, one signal per run of rows.
    void signalChanges(int incomingCount);
    void applyDiffSignals(QList<int>& target, int incomingCount);
    // Runs one change's row signals between applyingChanges() and changesApplied().
    template <typename Apply> void applying(Apply apply);

    bool m_applying = false;
};

namespace detail {
// Types whose == is a cheap identity test: equal values have equal keys.
template <typename T> struct IsHandle : std::is_pointer<T> {};
template <typename T> struct IsHandle<std::shared_ptr<T>> : std::true_type {};
template <typename T> struct IsHandle<QSharedPointer<T>> : std::true_type {};
} // namespace detail

// A list model over a store's list, keyed by keyOf. Each new list reaches views as inserts,
// removals, moves and dataChanged by key, never as a reset (resetItems() asks for one), so a
// view keeps its scroll position and selection. Of items with one key in a list the first
// counts; the later ones are dropped with a warning. Key needs qHash and operator==.
template <typename T, typename Key> class ListModel : public ListModelBase {
public:
    using KeyOf = std::function<Key(const T&)>;
    using Equality = std::function<bool(const T&, const T&)>;
    using Display = std::function<QVariant(const T&)>;

    explicit ListModel(KeyOf keyOf, QObject* parent = nullptr)
        : ListModelBase(parent), m_keyOf(std::move(keyOf)) {
        if constexpr (QTypeTraits::has_operator_equal_v<T>)
            m_equal = std::equal_to<T>();
        else
            m_equal = [](const T&, const T&) { return false; }; // every kept row counts as changed
    }

    // The subscription would otherwise outlive this part of the object by a little.
    ~ListModel() override { m_following.reset(); }

    // What decides that a kept item changed; operator== when not given.
    void setEquality(Equality equal) { m_equal = std::move(equal); }
    // Qt::DisplayRole's value; none when not given.
    void setDisplay(Display display) { m_display = std::move(display); }

    // Shows the property's list now and each new one, until the model goes or follows another.
    void follow(QBindable<QList<T>> list) {
        m_following.reset();
        // Qualified: a list of std types would find std::bind by argument lookup.
        m_following = zanth::bind(this, list, [this](const QList<T>& items) { setItems(items); });
    }

    void setItems(QList<T> items) {
        m_pending = std::move(items);
        m_hasPending = true;
        // A slot on one of our signals may hand in the next list: it waits for this one.
        if (m_applying)
            return;
        m_applying = true;
        while (m_hasPending) {
            m_hasPending = false;
            apply(std::exchange(m_pending, QList<T>()));
        }
        m_applying = false;
    }

    // The new list as a model reset: for a list that has nothing to do with the previous one.
    void resetItems(QList<T> items) {
        if (m_applying) {
            qCWarning(lcBind) << "ListModel: a reset asked for while a list is applied; applied as a diff";
            setItems(std::move(items));
            return;
        }
        beginResetModel();
        m_items = withoutRepeatedKeys(std::move(items), nullptr);
        endResetModel();
    }

    // row must be in [0, rowCount()).
    const T& item(int row) const { return m_items.at(row); }
    const QList<T>& items() const { return m_items; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (index.parent().isValid() || index.column() != 0 || index.row() < 0 ||
            index.row() >= m_items.size())
            return QVariant();
        const T& value = m_items.at(index.row());
        if (role == Qt::DisplayRole && m_display)
            return m_display(value);
        if (role == ItemRole)
            return QVariant::fromValue(value);
        return QVariant();
    }

protected:
    int storedCount() const override { return int(m_items.size()); }
    void removeStored(int first, int count) override { m_items.remove(first, count); }
    void moveStored(int from, int to) override { m_items.move(from, to); }
    void insertStored(int row, int incomingFirst, int count) override {
        m_items.insert(row, count, m_incoming.at(incomingFirst));
        for (int i = 1; i < count; ++i)
            m_items[row + i] = m_incoming.at(incomingFirst + i);
    }
    bool updateStored(int row) override {
        if (m_equal(m_items.at(row), m_incoming.at(row)))
            return false;
        m_items[row] = m_incoming.at(row);
        return true;
    }

private:
    QList<T> withoutRepeatedKeys(QList<T> items, QHash<Key, int>* indexOfKey) const {
        QHash<Key, int> seen;
        QHash<Key, int>& index = indexOfKey ? *indexOfKey : seen;
        index.reserve(items.size());
        QList<int> repeated;
        for (int i = 0; i < items.size(); ++i) {
            Key key = m_keyOf(items.at(i));
            if (index.contains(key))
                repeated.append(i);
            else
                index.insert(std::move(key), int(i - repeated.size()));
        }
        if (repeated.isEmpty())
            return items;
        qCWarning(lcBind) << "ListModel: dropped" << repeated.size() << "items whose key came earlier";
        for (qsizetype i = repeated.size() - 1; i >= 0; --i)
            items.removeAt(repeated.at(i));
        return items;
    }

    bool sameKey(const T& stored, const T& incoming) const {
        if constexpr (detail::IsHandle<T>::value) {
            if (stored == incoming)
                return true;
        }
        return m_keyOf(stored) == m_keyOf(incoming);
    }

    // Most new lists are the shown one with at most one row moved (a room with a new message goes
    // to the top): found in one pass over both lists, without hashing every key of a long list.
    bool applyAsOneMove(QList<T>& items) {
        const qsizetype count = m_items.size();
        if (items.size() != count || count == 0)
            return false;
        const auto same = [&](qsizetype stored, qsizetype incoming) {
            return sameKey(m_items.at(stored), items.at(incoming));
        };
        qsizetype first = 0;
        while (first < count && same(first, first))
            ++first;
        qsizetype from = first;
        qsizetype to = first;
        if (first < count) {
            qsizetype last = count - 1;
            while (last > first && same(last, last))
                --last;
            // Down first: for two rows trading places either reading holds, and the general diff
            // moves the upper one.
            bool down = same(first, last);
            for (qsizetype row = first + 1; down && row <= last; ++row)
                down = same(row, row - 1);
            bool up = !down && same(last, first);
            for (qsizetype row = first; up && row < last; ++row)
                up = same(row, row + 1);
            if (!down && !up)
                return false;
            from = down ? first : last;
            to = down ? last : first;
        }
        m_incoming = std::move(items);
        applyMove(int(from), int(to), int(count));
        m_items = std::exchange(m_incoming, QList<T>());
        return true;
    }

    void apply(QList<T> items) {
        if (applyAsOneMove(items))
            return;
        QHash<Key, int> indexOfKey;
        m_incoming = withoutRepeatedKeys(std::move(items), &indexOfKey);
        QList<int> targetOfRow;
        targetOfRow.reserve(m_items.size());
        for (const T& stored : std::as_const(m_items))
            targetOfRow.append(indexOfKey.value(m_keyOf(stored), -1));
        applyDiff(std::move(targetOfRow), int(m_incoming.size()));
        // Equal by m_equal already; keep the store's own copies (and share its list's memory).
        m_items = std::exchange(m_incoming, QList<T>());
    }

    KeyOf m_keyOf;
    Equality m_equal;
    Display m_display;
    QList<T> m_items;
    QList<T> m_incoming;
    QList<T> m_pending;
    bool m_hasPending = false;
    bool m_applying = false;
    Binding m_following;
};

} // namespace zanth
