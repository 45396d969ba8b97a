#pragma once

#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>
#include <QStringList>

#include <functional>

namespace zanth::news {

class CmsNewsRepository;

// The unread news of the section "От первого лица", in the service's order, behind the home
// page's banner.
class AppealsState : public NetworkState {
    Q_OBJECT
public:
    static constexpr std::int64_t kPageSize = 10;
    // How long a load stays loading after its reply, for the banner's cross-fade.
    static constexpr std::chrono::seconds kHold{1};

    explicit AppealsState(std::function<CmsNewsRepository*()> repository, QObject* parent = nullptr);

    QList<CmsNews> appeals() const { return m_appeals; }
    QBindable<QList<CmsNews>> bindableAppeals() { return &m_appeals; }
    QBindable<QStringList> bindableAppealIds() { return &m_appealIds; }
    bool showCEOBanner() const { return m_showCEOBanner; }
    QBindable<bool> bindableShowCEOBanner() { return &m_showCEOBanner; }

    QCoro::Task<void> initialize() { co_return; }
    QCoro::Task<void> loadAppeals(bool isInitialLoad = false);
    void handleLoadAppealsResponse(const ListLoadResult<CmsNews>& result);
    void removeAppealsItem(const CmsNews& news);
    QCoro::Task<void> dispose();

private:
    std::function<CmsNewsRepository*()> m_repository;
    Lifetime m_lifetime;
    QProperty<QList<CmsNews>> m_appeals;
    QProperty<bool> m_showPreloader{false};
    QProperty<bool> m_showCEOBanner{false};
    QProperty<QStringList> m_appealIds;
};

} // namespace zanth::news
