#pragma once

#include <QList>

#include <utility>

namespace zanth::messenger {

// Merges incoming items, sorted the same way, into a list kept in order by `before` (true when the
// first goes before the second), in place and from the back: the held items after the first new
// one's place move once, those before it not at all, so a page of older items costs its own
// length and a batch of newer ones one move per held item. Held items stay before incoming ones
// they tie with. `held` must not share its data, or writing to it copies it whole.
template <typename T, typename Before>
QList<T> mergeSortedInto(QList<T>&& held, QList<T>&& incoming, Before before) {
    if (incoming.isEmpty())
        return std::move(held);
    if (held.isEmpty())
        return std::move(incoming);
    qsizetype i = held.size() - 1;
    qsizetype j = incoming.size() - 1;
    held.resize(held.size() + incoming.size());
    T* out = held.data();
    T* in = incoming.data();
    for (qsizetype k = held.size() - 1; j >= 0; --k) {
        if (i >= 0 && before(in[j], out[i]))
            out[k] = std::move(out[i--]);
        else
            out[k] = std::move(in[j--]);
    }
    return std::move(held);
}

// The value of a list property taken out of it, so that the caller holds the only reference (the
// property is left empty until the caller sets it again, inside the caller's update group).
template <typename Property> auto takeList(Property& property) {
    auto list = property.value();
    property = decltype(list)();
    return list;
}

} // namespace zanth::messenger
