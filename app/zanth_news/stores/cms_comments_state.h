#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_news/models/cms_comment.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <memory>

namespace zanth {
class ZanthTextFieldStateLocal;
}

namespace zanth::news {

class CmsCommentsRepository;

// The comments of one news item, page by page, and the field a new one is typed into. One
// `isLoading` serialises it: a load or a send while another runs returns at once.
class CmsCommentsState : public NetworkState {
    Q_OBJECT
public:
    CmsCommentsState(std::int64_t newsId, std::function<CmsCommentsRepository*()> repository,
                     QObject* parent = nullptr);
    ~CmsCommentsState() override;

    std::int64_t newsId() const { return m_newsId; }
    ZanthTextFieldStateLocal& field() const { return *m_field; }
    QList<CmsComment> comments() const { return m_comments; }
    QBindable<QList<CmsComment>> bindableComments() { return &m_comments; }
    bool hasJustSuccessfullyCompleted() const { return m_hasJustSuccessfullyCompleted; }
    void setHasJustSuccessfullyCompleted(bool value) { m_hasJustSuccessfullyCompleted = value; }
    QBindable<bool> bindableHasJustSuccessfullyCompleted() { return &m_hasJustSuccessfullyCompleted; }
    bool canLoadMore() const { return m_canLoadMore; }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }
    bool isFormValidated() const { return m_isFormValidated; }
    QBindable<bool> bindableIsFormValidated() { return &m_isFormValidated; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadComments();
    QCoro::Task<void> addComment();
    QCoro::Task<void> dispose();

private:
    void handleResponse(const ListLoadResult<CmsComment>& result);

    std::int64_t m_newsId;
    std::function<CmsCommentsRepository*()> m_repository;
    std::unique_ptr<ZanthTextFieldStateLocal> m_field;
    Lifetime m_lifetime;
    QProperty<QList<CmsComment>> m_comments;
    QProperty<bool> m_hasJustSuccessfullyCompleted{false};
    // The comments the last page added; -1 before the first page.
    QProperty<int> m_lastPageAdded{-1};
    QProperty<bool> m_canLoadMore{true};
    QProperty<bool> m_isFormValidated{false};
};

} // namespace zanth::news
