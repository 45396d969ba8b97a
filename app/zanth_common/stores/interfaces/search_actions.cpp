/*
 * Turns edits of a search field into searches, either at once or after a pause in typing.
 * initializeSearch connects the listener, onFieldChanged picks the way, and the delayed way waits
 * in a map of timers shared by all stores and keyed by tag. m_lastTerm holds the text last
 * searched for, and both ways compare with it so that an unchanged text starts nothing.
 * disposeSearch or the destructor gives the tag back.
 */
#include "search_actions.h"

#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/timers.h"

#include <QHash>
#include <QSet>

namespace zanth {

namespace {

// Pending searches by tag: a new one under a tag replaces the one waiting there.
QHash<QString, std::shared_ptr<Timer>>& pendingByTag() {
    static QHash<QString, std::shared_ptr<Timer>> pending;
    return pending;
}

// Tags of the stores alive now; two stores made within one microsecond still get two tags.
QSet<QString>& tagsInUse() {
    static QSet<QString> tags;
    return tags;
}

void debounce(const QString& tag, std::chrono::milliseconds delay, std::function<void()> action) {
    pendingByTag()[tag] = timers::singleShot(delay, std::move(action));
}

void cancelPending(const QString& tag) {
    pendingByTag().remove(tag);
}

// Counts up from the clock's milliseconds times 1000 until the tag is free: if the base with 5000
// is taken, 5001 is tried. The tag stays reserved until its store removes it.
QString uniqueTag(const QString& base) {
    qint64 micros = clock::now().toMSecsSinceEpoch() * 1000;
    QString tag = base + QString::number(micros);
    while (tagsInUse().contains(tag))
        tag = base + QString::number(++micros);
    tagsInUse().insert(tag);
    return tag;
}

} // namespace

SearchActions::SearchActions() : m_searchController(std::make_unique<SearchController>()) {}

// After disposeSearch the listener is null, so the tag, which another store may have taken by
// then, is left alone.
SearchActions::~SearchActions() {
    *m_alive = false;
    QObject::disconnect(m_listenerConnection);
    if (m_searchListener) {
        cancelPending(m_debouncerTag);
        tagsInUse().remove(m_debouncerTag);
    }
}

// For matching only: " Abc " gives "abc", while m_lastTerm keeps the field's text as typed.
QString SearchActions::term() const {
    return m_searchController->text().trimmed().toLower();
}

QCoro::Task<void> SearchActions::initializeSearch(bool searchImmediately,
                                                  SearchCondition debounceSearchCondition) {
    if (!searchImmediately)
        m_debouncerTag = uniqueTag(m_debouncerTag);
    m_searchListener = [this, searchImmediately, condition = std::move(debounceSearchCondition)] {
        onFieldChanged(searchImmediately, condition);
    };
    // Without this a repeated call would leave two listeners on the field.
    QObject::disconnect(m_listenerConnection);
    m_listenerConnection = QObject::connect(m_searchController.get(), &SearchController::valueChanged,
                                            m_searchController.get(), m_searchListener);
    return search();
}

QCoro::Task<void> SearchActions::search() {
    m_lastTerm = m_searchController->text();
    // The statistic of the typed term goes to a statistics store whose operations do nothing here.
    co_return;
}

QCoro::Task<void> SearchActions::clearSearch(bool searchAfter) {
    m_searchController->clear();
    // If the immediate listener has already reacted to the clearing, m_lastTerm is empty and no
    // second search starts.
    if (!searchAfter || m_lastTerm.isEmpty())
        co_return;
    // Emptied before the search, so a delayed callback that finds the field empty sees no change.
    m_lastTerm.clear();
    auto searching = search();
    co_await std::move(searching);
}

void SearchActions::disposeSearch() {
    m_searchController->clear();
    // Comes after the clearing, which can itself put a new delayed search under this tag.
    cancelPending(m_debouncerTag);
    QObject::disconnect(m_listenerConnection);
    m_listenerConnection = {};
    if (m_searchListener)
        tagsInUse().remove(m_debouncerTag);
    m_searchListener = nullptr;
}

void SearchActions::onFieldChanged(bool searchImmediately, const SearchCondition& condition) {
    if (searchImmediately) {
        const QString text = m_searchController->text();
        if (text != m_lastTerm) {
            m_lastTerm = text;
            runSearch();
        }
        return;
    }
    // The timer sits in a shared map and can fire after this object is gone, so the callback
    // checks the flag before it touches any member.
    std::weak_ptr<bool> alive = m_alive;
    debounce(m_debouncerTag, kDebounceDelay, [this, alive, condition] {
        if (const auto lives = alive.lock(); lives && *lives)
            onDebounced(condition);
    });
}

void SearchActions::onDebounced(const SearchCondition& condition) {
    const QString text = m_searchController->text();
    // A given condition replaces the minimum length. A text that fails it leaves m_lastTerm as it
    // was: after a search for "report", cutting the text too short and typing it back searches for
    // nothing new.
    const bool qualifies = condition ? condition(text) : text.size() >= kMinSearchLength;
    if (qualifies) {
        if (text == m_lastTerm)
            return;
        m_lastTerm = text;
        runSearch();
    } else if (text.isEmpty() && !m_lastTerm.isEmpty()) {
        m_lastTerm.clear();
        runSearch();
    }
}

void SearchActions::runSearch() {
    // Runs on by itself; the listener has nobody to hand the task to.
    auto running = search();
}

} // namespace zanth
