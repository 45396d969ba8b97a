/*
 * Keeps one process-wide registry of the functions that build or open the messenger's pages, keyed
 * by name. A missing entry gives a null widget or a null result, not an error.
 */
#include "messenger_pages.h"

#include "zanth_common/router/zanth_router.h"

namespace zanth::messenger {

MessengerPages& MessengerPages::instance() {
    static MessengerPages pages;
    return pages;
}

void MessengerPages::setRouteless(const QString& pageName, RoutelessOpener opener) {
    if (opener)
        m_routeless.insert(pageName, std::move(opener));
    else
        m_routeless.remove(pageName);
    // Forgets an earlier report, so a name whose opener is taken away again is logged anew by
    // open().
    m_reportedMissing.remove(pageName);
}

QWidget* MessengerPages::build(const QString& routeName, const RouterState& state) const {
    const auto found = m_pages.constFind(routeName);
    // An empty factory counts as missing, since calling an empty std::function throws.
    return found != m_pages.constEnd() && *found ? (*found)(state) : nullptr;
}

QWidget* MessengerPages::buildPicker(const RouterState& state, const ContactSelectionPageInitData& data) const {
    return m_picker ? m_picker(state, data) : nullptr;
}

bool MessengerPages::hasRouteless(const QString& pageName) const {
    return m_routeless.contains(pageName);
}

// The page is taken by value so that it lives in the coroutine's frame while the opener works with
// a reference to it; the router must outlive the task.
QCoro::Task<QVariant> MessengerPages::open(ZanthRouter& router, RoutelessPage page) {
    const auto found = m_routeless.constFind(page.name);
    if (found == m_routeless.constEnd()) {
        if (!m_reportedMissing.contains(page.name)) {
            m_reportedMissing.insert(page.name);
            qCInfo(lcRouter) << "no page is set for" << page.name << "- not opened";
        }
        co_return QVariant();
    }
    // A copy: the opener may replace itself while its page is open.
    const RoutelessOpener opener = *found;
    auto opening = opener(router, page);
    co_return co_await std::move(opening);
}

} // namespace zanth::messenger
