#pragma once

#include "zanth_claims/pages/claims_pages_context.h"

#include <QList>
#include <QWidget>

class QListView;

namespace zanth {
class TextView;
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

private:
    void showTab();
    void maybeLoadMore();

    ClaimsPagesContext m_context;
    ClaimsEntryType m_entry;
    QList<ClaimFilterType> m_tabs;
    int m_selected = 0;
    ZanthTabBar* m_tabBar = nullptr;
    QListView* m_list = nullptr;
    TextView* m_empty = nullptr;
    TextView* m_loading = nullptr;
};

} // namespace zanth::claims
