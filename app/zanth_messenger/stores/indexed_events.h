#pragma once

#include "zanth_messenger/models/event.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace zanth::messenger {

// A list of events with a look-up by event id. A timeline holds thousands of events and every
// arriving one is first looked for (add or replace), so a scan per event would make opening a
// large cached room quadratic. Appends and replacements keep the index; removals, which are
// rare, rebuild it on the next look-up. Like a scan, a look-up finds the first of equal ids.
class IndexedEvents {
public:
    const QList<Event>& list() const { return m_list; }
    qsizetype size() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    const Event& operator[](qsizetype i) const { return m_list[i]; }
    // Counts every change but an append: a reader that saw the list at one count and size knows,
    // at the same count, that only the events past that size are new.
    quint64 changes() const { return m_changes; }

    qsizetype indexOf(const QString& id) const {
        if (m_stale)
            rebuild();
        return m_index.value(id, -1);
    }
    bool contains(const QString& id) const { return indexOf(id) >= 0; }

    // Room for `count` more events, so that a large page or the cached timeline is added
    // without regrowing the list and the index on the way.
    void reserveMore(qsizetype count) {
        m_list.reserve(m_list.size() + count);
        if (!m_stale)
            m_index.reserve(m_list.size() + count);
    }
    void append(const Event& event) {
        if (!m_stale && !m_index.contains(event.eventId()))
            m_index.insert(event.eventId(), m_list.size());
        m_list.append(event);
    }
    // Puts the event in place of the one with its id; false when there is none. The copy keeps the
    // place in the server's stream the held one was first seen at.
    bool replace(const Event& event) {
        const qsizetype at = indexOf(event.eventId());
        if (at < 0)
            return false;
        const std::int64_t order = m_list[at].streamOrder();
        m_list[at] = event;
        if (order != 0)
            m_list[at].setStreamOrder(order);
        ++m_changes;
        return true;
    }
    // The element at `at` becomes `event`, whose id may differ (a placeholder's server copy).
    void setAt(qsizetype at, const Event& event) {
        if (m_list[at].eventId() != event.eventId())
            m_stale = true;
        m_list[at] = event;
        ++m_changes;
    }
    void removeAt(qsizetype at) {
        m_list.removeAt(at);
        m_stale = true;
        ++m_changes;
    }
    void removeId(const QString& id) {
        if (m_list.removeIf([&](const Event& e) { return e.eventId() == id; }) > 0) {
            m_stale = true;
            ++m_changes;
        }
    }
    void clear() {
        m_list.clear();
        m_index.clear();
        m_stale = false;
        ++m_changes;
    }
    QList<Event> take() {
        QList<Event> out = std::exchange(m_list, {});
        clear();
        return out;
    }

private:
    void rebuild() const {
        m_index.clear();
        m_index.reserve(m_list.size());
        for (qsizetype i = 0; i < m_list.size(); ++i) {
            if (!m_index.contains(m_list[i].eventId()))
                m_index.insert(m_list[i].eventId(), i);
        }
        m_stale = false;
    }

    QList<Event> m_list;
    mutable QHash<QString, qsizetype> m_index;
    mutable bool m_stale = false;
    quint64 m_changes = 0;
};

} // namespace zanth::messenger
