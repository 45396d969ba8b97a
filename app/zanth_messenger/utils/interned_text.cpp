/*
 * Hands out one shared copy of each distinct text from a mutex-guarded pool that keeps its
 * entries; an empty text is returned without touching the pool.
 */
#include "interned_text.h"

#include <QMutex>
#include <QSet>

namespace zanth::messenger {

namespace {

struct Pool {
    QMutex mutex;
    QSet<QString> texts;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

} // namespace

QString internedText(const QString& text) {
    if (text.isEmpty())
        return text;
    Pool& p = pool();
    const QMutexLocker lock(&p.mutex);
    const auto found = p.texts.constFind(text);
    if (found != p.texts.cend())
        return *found;
    p.texts.insert(text);
    return text;
}

} // namespace zanth::messenger
