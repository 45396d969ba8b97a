#include "search_actions.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"

#include <QObject>
#include <QSet>

namespace zanth {

namespace {

// Tags of the stores watching now; two stores started within one microsecond still get two tags.
// Never destroyed: a store that ends after static destruction began (a registry left filled at
// exit) still takes its tag out.
QSet<QString>& tagsInUse() {
    static auto* tags = new QSet<QString>;
    return *tags;
}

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

SearchActions::~SearchActions() = default;

QString SearchActions::term() const {
    return m_searchController->text().trimmed().toLower();
}

QCoro::Task<void> SearchActions::initializeSearch(bool searchImmediately,
                                                  SearchCondition debounceSearchCondition) {
    m_watching.restart();
    if (!searchImmediately) {
        m_debouncerTag = uniqueTag(m_debouncerTag);
        m_watching.onEnd([tag = m_debouncerTag] { tagsInUse().remove(tag); });
    }
    m_searchListener = [this, searchImmediately, condition = std::move(debounceSearchCondition)] {
        onFieldChanged(searchImmediately, condition);
    };
    m_watching.own(QObject::connect(m_searchController.get(), &SearchController::valueChanged,
                                    m_searchController.get(), m_searchListener));
    return search();
}

QCoro::Task<void> SearchActions::search() {
    m_lastTerm = m_searchController->text();
    // The statistic of the typed term goes to a statistics store whose operations do nothing here.
    co_return;
}

QCoro::Task<void> SearchActions::clearSearch(bool searchAfter) {
    m_searchController->clear();
    if (!searchAfter || m_lastTerm.isEmpty())
        co_return;
    m_lastTerm.clear();
    auto searching = search();
    co_await std::move(searching);
}

void SearchActions::disposeSearch() {
    m_watching.end();
    m_searchListener = nullptr;
    m_searchController->clear();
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
    // A change within the pause starts it again. The timer ends with the watching, so its tick
    // never reaches a store that stopped watching or is gone.
    m_pending.cancel();
    m_pending = m_watching.singleShot(kDebounceDelay, [this, condition] { onDebounced(condition); });
}

void SearchActions::onDebounced(const SearchCondition& condition) {
    const QString text = m_searchController->text();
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
    // The store this is mixed into, when it is a QObject, names the work in a failure report.
    spawn(dynamic_cast<QObject*>(this), search(), "SearchActions::search");
}

} // namespace zanth
