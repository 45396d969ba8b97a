#pragma once

#include "zanth_claims/pages/claims_pages_context.h"
#include "zanth_claims/ui/claim_card.h"

#include <QList>
#include <QWidget>

class QScrollArea;

namespace zanth {
class PullToRefresh;
class VirtualList;
class TextView;
class ZanthEmptyResult;
class ZanthSkeletonCards;
class ZanthTabBar;
class ZanthPagedList;
} // namespace zanth

namespace zanth::claims {

QString tabTitle(ClaimFilterType tab);
QString entryTitle(ClaimsEntryType entry);
QString createButtonText(ClaimsEntryType entry);
class ClaimSkeleton;

// The employee's claims of one entry, in status tabs.
class ClaimsPage : public QWidget {
    Q_OBJECT
public:
    ClaimsPage(ClaimsPagesContext context, ClaimsEntryType entry, QWidget* parent = nullptr);

    const QList<ClaimFilterType>& tabs() const { return m_tabs; }
    ZanthTabBar* tabBar() const { return m_tabBar; }
    VirtualList* list() const { return m_list; }
    void selectTab(int index);
    // The whole body until the store knows the offered types.
    ClaimSkeleton* pageSkeleton() const { return m_pageSkeleton; }
    // The tab's list with its faces: the five cards before a tab's first page, the cards with a
    // loading row as their last while more can come, the empty view, the error block.
    ZanthPagedList* paged() const { return m_paged; }
    // The five cards shown before a tab's first page, and the list's loading row.
    ZanthSkeletonCards* skeleton() const { return m_skeleton; }
    ZanthSkeletonCards* moreSkeleton() const { return m_moreSkeleton; }
    PullToRefresh* pullToRefresh() const { return m_pull; }
    PullToRefresh* emptyPullToRefresh() const { return m_emptyPull; }
    PullToRefresh* errorPullToRefresh() const { return m_errorPull; }
    bool isErrorDialogShowing() const { return m_dialogShowing; }

private:
    static QScrollArea* scrolling(QWidget* content, QWidget* parent);
    ClaimPtr claimAt(int row) const;
    bool shownAt(int row) const;
    void open(const ClaimPtr& claim);
    void skipEmptySlot(int row);
    void showTab();
    void maybeLoadMore();
    void maybeShowError();

    ClaimsPagesContext m_context;
    ClaimsEntryType m_entry;
    QList<ClaimFilterType> m_tabs;
    int m_selected = 0;
    ClaimSkeleton* m_pageSkeleton = nullptr;
    QScrollArea* m_pageSkeletonArea = nullptr;
    QWidget* m_body = nullptr;
    ZanthTabBar* m_tabBar = nullptr;
    VirtualList* m_list = nullptr;
    int m_current = -1; // the list's current row last time it was on a card
    ZanthEmptyResult* m_empty = nullptr;
    ZanthSkeletonCards* m_skeleton = nullptr;
    ZanthSkeletonCards* m_moreSkeleton = nullptr;
    PullToRefresh* m_pull = nullptr;
    PullToRefresh* m_emptyPull = nullptr;
    PullToRefresh* m_errorPull = nullptr;
    ZanthPagedList* m_paged = nullptr;
    QScrollArea* m_emptyArea = nullptr;
    bool m_dialogShowing = false;
};

} // namespace zanth::claims
