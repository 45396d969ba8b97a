#pragma once

#include "zanth_common/stores/base/cms_search_by_tag_state.h"
#include "zanth_news/models/cms_news_filter.h"

#include <functional>

namespace zanth::news {

class CmsNewsRepository;

// The news of one tag, page by page, for the by-tag page alone: the tag is asked as given.
class NewsByTagStateLocal : public CmsSearchByTagState<CmsNews> {
    Q_OBJECT
public:
    NewsByTagStateLocal(const QString& tag, std::function<CmsNewsRepository*()> repository, QObject* parent = nullptr);

protected:
    QCoro::Task<ListLoadResult<CmsNews>> loadData() override;

private:
    std::function<CmsNewsRepository*()> m_repository;
};

} // namespace zanth::news
