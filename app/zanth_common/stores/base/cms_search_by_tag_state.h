#pragma once

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/models/content/cms_base.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_common/utils/async/spawn.h"

#include <QList>
#include <QObject>
#include <QProperty>
#include <QString>

#include <cstdint>
#include <optional>

namespace zanth {

// What every content list by tag shows, whatever its item type.
class CmsSearchByTagStateBase : public QObject, public Initializable {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged BINDABLE bindableIsLoading)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged BINDABLE bindableError)
    Q_PROPERTY(bool hasError READ hasError NOTIFY hasErrorChanged BINDABLE bindableHasError)
    Q_PROPERTY(int dataCount READ dataCount NOTIFY dataChanged BINDABLE bindableDataCount)
public:
    explicit CmsSearchByTagStateBase(CmsBaseFilter filter, QObject* parent = nullptr);

    const CmsBaseFilter& filter() const { return m_filter; }
    bool isLoading() const { return m_isLoading; }
    QBindable<bool> bindableIsLoading() { return &m_isLoading; }
    // A null text is "none".
    QString error() const { return m_error; }
    QBindable<QString> bindableError() { return &m_error; }
    bool hasError() const { return m_hasError; }
    QBindable<bool> bindableHasError() { return &m_hasError; }
    int dataCount() const { return m_dataCount; }
    QBindable<int> bindableDataCount() { return &m_dataCount; }

    // The index of the page being or last asked for (0 is the first).
    int page() const { return m_page; }
    // The total of the last successful load that held items; none before.
    std::optional<std::int64_t> total() const { return m_total; }
    bool canLoadMore() const { return !m_total || dataCount() < *m_total; }

Q_SIGNALS:
    void isLoadingChanged();
    void errorChanged();
    void hasErrorChanged();
    void dataChanged();

protected:
    // The one lifetime of the store; a concrete store that is disposed ends it there.
    Lifetime m_lifetime;
    CmsBaseFilter m_filter;
    int m_page = 0;
    std::optional<std::int64_t> m_total;

    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(CmsSearchByTagStateBase, bool, m_isLoading, false,
                                         &CmsSearchByTagStateBase::isLoadingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(CmsSearchByTagStateBase, QString, m_error,
                               &CmsSearchByTagStateBase::errorChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(CmsSearchByTagStateBase, bool, m_hasError, false,
                                         &CmsSearchByTagStateBase::hasErrorChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(CmsSearchByTagStateBase, int, m_dataCount, 0,
                                         &CmsSearchByTagStateBase::dataChanged)
};

// Content items matching a filter, one page after another. A concrete store gives the call that
// loads the current page of the filter.
template <typename T> class CmsSearchByTagState : public CmsSearchByTagStateBase {
public:
    using CmsSearchByTagStateBase::CmsSearchByTagStateBase;

    const QList<T>& data() const { return m_data; }

    QCoro::Task<void> initialize() override { return loadPage(); }

    QCoro::Task<void> loadMore() {
        if (isLoading() || !canLoadMore())
            return done();
        // A failed page is asked again rather than skipped.
        if (!m_lastFailed)
            ++m_page;
        return loadPage();
    }

    QCoro::Task<void> refresh() {
        if (isLoading())
            return done();
        {
            PropertyBatch batch;
            m_page = 0;
            m_data.clear();
            m_dataCount = 0;
            m_error = QString();
        }
        return loadPage();
    }

protected:
    // The current page of the filter.
    virtual QCoro::Task<ListLoadResult<T>> loadData() = 0;

private:
    static QCoro::Task<void> done() { co_return; }

    QCoro::Task<void> loadPage() {
        const auto guard = m_lifetime.guard();
        if (!guard.alive())
            co_return;
        const int asked = m_page;
        m_isLoading = true;
        auto loading = loadData();
        const ListLoadResult<T> result = co_await std::move(loading);
        if (!guard.alive())
            co_return;
        PropertyBatch batch;
        m_isLoading = false;
        m_lastFailed = !result.isSuccess();
        if (result.isSuccess()) {
            if (result.items && !result.items->isEmpty()) {
                m_data.append(*result.items);
                m_total = result.total;
                m_dataCount = int(m_data.size());
            }
            co_return;
        }
        if (result.noConnection) {
            EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, asked] {
                // Only while that page is still the one that failed, in the same run of the store.
                if (!guard.alive() || isLoading() || !m_lastFailed || m_page != asked)
                    return;
                spawn(this, loadPage(), "CmsSearchByTagState::loadPage");
            }));
        } else {
            m_error = result.errorMessage();
        }
    }

    QList<T> m_data;
    bool m_lastFailed = false;
};

} // namespace zanth
