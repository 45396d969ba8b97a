#pragma once

#include "zanth_claims/models/claim.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class TextView;
class ZanthClickable;
class ZanthModals;
class ZanthTag;
} // namespace zanth

namespace zanth::claims {

// "Обращение" and the incident number, or "Номер формируется" while the service desk has none.
QString feedbackTitle(const Claim& claim);
// The topic of a feedback claim; another kind of claim reads as "Другое".
FeedbackType feedbackTopicOf(const Claim& claim);

// A feedback's status in the feedback's own words and colours.
class FeedbackStatusTag {
public:
    static QString text(ClaimStatus status);
    static ZanthTag* make(KitContext& kit, ClaimStatus status, QWidget* parent = nullptr);
};

namespace Feedback {

// One feedback in the list: its title and tag, its topic and when it was made; pressed, it shrinks.
class Card : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 112;
    static constexpr int kGap = 16;

    Card(KitContext& kit, QWidget* parent = nullptr);
    void setClaim(const ClaimPtr& claim);
    void setOnTap(std::function<void(const ClaimPtr&)> onTap) { m_onTap = std::move(onTap); }
    ClaimPtr claim() const { return m_claim; }

private:
    KitContext& m_kit;
    ClaimPtr m_claim;
    std::function<void(const ClaimPtr&)> m_onTap;
    ZanthClickable* m_clickable = nullptr;
    TextView* m_title = nullptr;
    QWidget* m_tagSlot = nullptr;
    ZanthTag* m_tag = nullptr;
    TextView* m_topic = nullptr;
    TextView* m_created = nullptr;
};

} // namespace Feedback

// What the feedback form says once a feedback went.
class FeedbackAlertDialog {
public:
    static const QString attentionImg;
    static QCoro::Task<void> taskCompetitionAccepted(KitContext& kit, ZanthModals& modals);
    static QCoro::Task<void> showClaimAcceptedWithFiles(KitContext& kit, ZanthModals& modals);
};

} // namespace zanth::claims
