/*
 * Holds three observable values beside the loading and error state of its base. Nothing here
 * computes them or links them to one another, so the owner must keep them consistent.
 */
#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

// The state of one filtered, paged list; its owner writes the fields.
class FilterContextState : public NetworkState {
    Q_OBJECT
    Q_PROPERTY(int total READ total WRITE setTotal NOTIFY totalChanged BINDABLE bindableTotal)
    Q_PROPERTY(bool isFirstLoaded READ isFirstLoaded WRITE setFirstLoaded NOTIFY isFirstLoadedChanged BINDABLE
                   bindableIsFirstLoaded)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore WRITE setLoadingMore NOTIFY isLoadingMoreChanged BINDABLE
                   bindableIsLoadingMore)
public:
    explicit FilterContextState(QObject* parent = nullptr) : NetworkState(parent) {
        reserveBindingStorage(this, m_total, m_isFirstLoaded, m_isLoadingMore);
    }

    int total() const { return m_total; }
    // Stored without a range check. Setting the value already held emits no signal.
    void setTotal(int v) { m_total = v; }
    QBindable<int> bindableTotal() { return &m_total; }

    bool isFirstLoaded() const { return m_isFirstLoaded; }
    // Stays true until the owner lowers it, for instance when the list starts over.
    void setFirstLoaded(bool v) { m_isFirstLoaded = v; }
    QBindable<bool> bindableIsFirstLoaded() { return &m_isFirstLoaded; }

    bool isLoadingMore() const { return m_isLoadingMore; }
    // Separate from the loading flag of the base class: setting one does not move the other.
    void setLoadingMore(bool v) { m_isLoadingMore = v; }
    QBindable<bool> bindableIsLoadingMore() { return &m_isLoadingMore; }

Q_SIGNALS:
    void totalChanged();
    void isFirstLoadedChanged();
    void isLoadingMoreChanged();

private:
    // Starts at 0, so total alone does not tell a list not loaded yet from an empty one.
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(FilterContextState, int, m_total, 0,
                                         &FilterContextState::totalChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(FilterContextState, bool, m_isFirstLoaded, false,
                                         &FilterContextState::isFirstLoadedChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(FilterContextState, bool, m_isLoadingMore, false,
                                         &FilterContextState::isLoadingMoreChanged)
};

} // namespace zanth
