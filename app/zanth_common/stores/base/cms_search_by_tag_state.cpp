#include "cms_search_by_tag_state.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

CmsSearchByTagStateBase::CmsSearchByTagStateBase(CmsBaseFilter filter, QObject* parent)
    : QObject(parent), m_filter(std::move(filter)) {
    reserveBindingStorage(this, m_isLoading, m_error, m_hasError, m_dataCount);
    m_hasError.setBinding([this] { return !m_error.value().isNull(); });
}

} // namespace zanth
