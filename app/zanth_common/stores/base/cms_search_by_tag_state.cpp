#include "cms_search_by_tag_state.h"

namespace zanth {

CmsSearchByTagStateBase::CmsSearchByTagStateBase(CmsBaseFilter filter, QObject* parent)
    : QObject(parent), m_filter(std::move(filter)) {
    m_hasError.setBinding([this] { return !m_error.value().isNull(); });
}

} // namespace zanth
