#pragma once

#include "zanth_claims/pages/claims_pages_context.h"

#include <QList>
#include <QWidget>

class QListView;
class QScrollArea;

namespace zanth {
class PullToRefresh;
class TextView;
class ZanthEmptyResult;
class ZanthSkeletonCards;
class ZanthTabBar;
} // namespace zanth

namespace zanth::claims {

QString tabTitle(ClaimFilterType tab);
QString entryTitle(ClaimsEntryType entry);
QString createButtonText(ClaimsEntryType entry);
// The card's title: the type's name, with the topic for feedback; empty for a type not offered.
QString claimCardTitle(const ClaimsState& state, const Claim& claim);

// The employee's claims of one entry, in status tabs.
class ClaimsPage : public QWidget {
    Q_OBJECT
public:
    ClaimsPage(ClaimsPagesContext context, ClaimsEntryType entry, QWidget* parent = nullptr);

    const QList<ClaimFilterType>& tabs() const { return m_tabs; }
    ZanthTabBar* tabBar() const { return m_tabBar; }
    QListView* list() const { return m_list; }
    void selectTab(int index);
    // The five cards shown before a tab's first page, and the one card under the list while a next page loads.
    ZanthSkeletonCards* skeleton() const { return m_skeleton; }
    ZanthSkeletonCards* moreSkeleton() const { return m_moreSkeleton; }
    PullToRefresh* pullToRefresh() const { return m_pull; }
    PullToRefresh* emptyPullToRefresh() const { return m_emptyPull; }
    bool isErrorDialogShowing() const { return m_dialogShowing; }

private:
    void showTab();
    void maybeLoadMore();
    void maybeShowError();

    ClaimsPagesContext m_context;
    ClaimsEntryType m_entry;
    QList<ClaimFilterType> m_tabs;
    int m_selected = 0;
    ZanthTabBar* m_tabBar = nullptr;
    QListView* m_list = nullptr;
    ZanthEmptyResult* m_empty = nullptr;
    ZanthSkeletonCards* m_skeleton = nullptr;
    ZanthSkeletonCards* m_moreSkeleton = nullptr;
    PullToRefresh* m_pull = nullptr;
    PullToRefresh* m_emptyPull = nullptr;
    QScrollArea* m_emptyArea = nullptr;
    QScrollArea* m_skeletonArea = nullptr;
    bool m_dialogShowing = false;
};

} // namespace zanth::claims
