#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/pages/claims_pages_context.h"

#include <QWidget>

class QVBoxLayout;

namespace zanth {
class BottomSheetPageWrapper;
}

namespace zanth::claims {

class ClaimCommentsLocalState;
class ClaimDetailPageStateLocal;

// The status line's words on the detail page: the claim's number and what its status allows.
QString claimDetailTitle(std::int64_t id);

// What the detail page's bottom offers for a claim of a kind in a status.
enum class ClaimDetailSection { supply, request8888, matAid, workAndSalary };
ClaimDetailSection claimDetailSectionOf(const Claim& claim);
struct ClaimDetailActions {
    QString main;      // empty: no button
    QString secondary; // empty: no text button
};
ClaimDetailActions claimDetailActions(const Claim& claim);

// One claim: its status, its kind's fields, its photos, the answer, the service desk's thread and
// the actions its status allows. Loads the claim afresh by id and shows it only under its own id.
class ClaimDetailPage : public QWidget {
    Q_OBJECT
public:
    ClaimDetailPage(ClaimsPagesContext context, std::int64_t id, ClaimPtr claim, QString type,
                    QWidget* parent = nullptr);
    ~ClaimDetailPage() override;

    ClaimDetailPageStateLocal& store() const { return *m_store; }
    ClaimCommentsLocalState& comments() const { return *m_comments; }
    BottomSheetPageWrapper* frame() const { return m_frame; }
    // Runs the build the stores' changes asked for now.
    void rebuildNow();

private:
    void scheduleRebuild();
    QList<QWidget*> content(const ClaimPtr& claim);
    QWidget* actions(const ClaimPtr& claim);
    void confirmExecution(const ClaimPtr& claim);
    void returnToWork(const ClaimPtr& claim);
    void edit(const ClaimPtr& claim);
    void remove(const ClaimPtr& claim);

    ClaimsPagesContext m_context;
    ClaimDetailPageStateLocal* m_store = nullptr;
    ClaimCommentsLocalState* m_comments = nullptr;
    QVBoxLayout* m_layout = nullptr;
    BottomSheetPageWrapper* m_frame = nullptr;
    bool m_rebuildQueued = false;
    bool m_busy = false;
};

} // namespace zanth::claims
