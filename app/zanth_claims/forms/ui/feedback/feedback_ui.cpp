/*
 * Renders feedback claims and the alerts shown once one is accepted. A card is built empty and
 * filled by setClaim, which takes the title, topic and status tag from the helpers here and joins
 * the same texts into one label for screen readers. The status decides both the wording and the
 * colours of the tag, through two switches that group the statuses alike. The alerts only fill in
 * settings and leave showing and closing to showFormAlert.
 */
#include "feedback_ui.h"

#include "zanth_claims/forms/ui/alerts/form_alert.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_tag.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/claim_forms_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth::claims {

// An empty incident id means no number has been assigned yet, so a placeholder is shown; an id of
// 15 gives "Обращение 15".
QString feedbackTitle(const Claim& claim) {
    return claim.zetraIncidentId.isEmpty() ? QStringLiteral("Номер формируется")
                                           : QStringLiteral("Обращение ") + claim.zetraIncidentId;
}

// A claim that is not a FeedbackClaim is given the topic other, so callers need not check the type
// first.
FeedbackType feedbackTopicOf(const Claim& claim) {
    const auto* feedback = dynamic_cast<const FeedbackClaim*>(&claim);
    return feedback ? feedback->topic : FeedbackType::other;
}

namespace {

// containsViruses and rejected look the same, matching their common wording in
// FeedbackStatusTag::text. There is no default branch, which lets a compiler warn when a new
// status is left out.
const ClaimFormsStyle::Tag& feedbackTagStyle(ClaimStatus status) {
    switch (status) {
    case ClaimStatus::check:
        return kClaimFormsStyle.feedbackCheck;
    case ClaimStatus::containsViruses:
    case ClaimStatus::rejected:
        return kClaimFormsStyle.feedbackFailed;
    case ClaimStatus::registered:
        return kClaimFormsStyle.feedbackNew;
    case ClaimStatus::inWork:
        return kClaimFormsStyle.feedbackInWork;
    case ClaimStatus::completed:
        return kClaimFormsStyle.feedbackCompleted;
    case ClaimStatus::draft:
        return kClaimFormsStyle.feedbackDraft;
    case ClaimStatus::closed:
        return kClaimFormsStyle.feedbackClosed;
    }
    // Reached only by a value outside the listed statuses, which then looks like a draft.
    return kClaimFormsStyle.feedbackDraft;
}

} // namespace

QString FeedbackStatusTag::text(ClaimStatus status) {
    switch (status) {
    case ClaimStatus::check:
        return QStringLiteral("Идет проверка");
    case ClaimStatus::containsViruses:
    case ClaimStatus::rejected:
        return QStringLiteral("Проверка не пройдена");
    case ClaimStatus::registered:
        return QStringLiteral("Новая");
    case ClaimStatus::inWork:
        return QStringLiteral("В работе");
    case ClaimStatus::completed:
        return QStringLiteral("Выполненная");
    case ClaimStatus::draft:
        return QStringLiteral("Черновик");
    case ClaimStatus::closed:
        return QStringLiteral("Закрыто");
    }
    // An unlisted value gives an empty label, not a draft's one.
    return QString();
}

// The colours are picked from the theme at this moment and stored in the tag, so a tag made
// earlier keeps its old ones.
ZanthTag* FeedbackStatusTag::make(KitContext& kit, ClaimStatus status, QWidget* parent) {
    const ClaimFormsStyle::Tag& style = feedbackTagStyle(status);
    ZanthTag::Settings s;
    s.text = text(status);
    s.background = qcolor(kit.theme().pick(style.background));
    s.foreground = qcolor(kit.theme().pick(style.foreground));
    auto* tag = new ZanthTag(kit, std::move(s), parent);
    tag->setObjectName(QStringLiteral("FeedbackStatusTag"));
    tag->setAccessibleName(text(status));
    return tag;
}

namespace Feedback {

// Builds the layout with empty texts. The title takes the spare width and is held to one line, so
// a long one does not push the tag out of the row.
Card::Card(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("Feedback__card"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, kGap);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    auto* top = new QHBoxLayout();
    top->setContentsMargins(0, 0, 0, 0);
    const ZanthTheme& theme = kit.theme();
    m_title = new TextView(QString(), theme.text(TextRole::bodyMedium).withColour(qcolor(theme.pick(kClaimFormsStyle.cardTitle))),
                           inner);
    m_title->setMaxLines(1);
    top->addWidget(m_title, 1);
    m_tagSlot = new QWidget(inner);
    auto* slot = new QHBoxLayout(m_tagSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_tagSlot, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(top);
    m_topic = new TextView(QString(), theme.text(TextRole::bodyLarge), inner);
    m_topic->setMaxLines(1);
    column->addWidget(m_topic);
    m_created = new TextView(QString(), theme.text(TextRole::bodySmall).withColour(qcolor(theme.pick(kClaimFormsStyle.cardTitle))),
                             inner);
    column->addWidget(m_created);
    ZanthClickable::Settings click;
    click.scaleOnPress = true;
    click.border = ZanthClickableBorder{CornerRadii::all(16), qcolor(theme.pick(kClaimFormsStyle.cardBorder)), 1};
    // Reads the claim at the time of the tap, so a refilled card reports its current claim.
    // Without a claim or a handler the tap does nothing.
    click.onTap = [this] {
        if (m_onTap && m_claim)
            m_onTap(m_claim);
    };
    m_clickable = new ZanthClickable(kit, inner, std::move(click), this);
    outer->addWidget(m_clickable);
    // The gap under the card is part of its own height, matching the bottom margin of the outer
    // layout; changing one without the other would stretch or squeeze the content.
    setFixedHeight(kHeight + kGap);
}

// Can be called again to show another claim. A null claim turns off the tap but leaves the
// previous texts in place.
void Card::setClaim(const ClaimPtr& claim) {
    m_claim = claim;
    if (!claim)
        return;
    m_title->setText(feedbackTitle(*claim));
    m_topic->setText(feedbackTypeLabel(feedbackTopicOf(*claim)));
    m_created->setText(claim->formattedCreatedDate());
    // The tag is replaced, not updated, because its text and colours are fixed when it is made.
    // deleteLater puts off the deletion until control is back in the event loop.
    if (m_tag)
        m_tag->deleteLater();
    m_tag = FeedbackStatusTag::make(m_kit, claim->status, m_tagSlot);
    m_tagSlot->layout()->addWidget(m_tag);
    // Read out in the order title, status, topic, date. Built last, since it takes the topic and
    // date from the labels filled above.
    const QString reader = feedbackTitle(*claim) + QStringLiteral(", ") + FeedbackStatusTag::text(claim->status) +
                           QStringLiteral(", ") + m_topic->text() + QStringLiteral(", ") + m_created->text();
    setAccessibleName(reader);
    m_clickable->setAccessibleName(reader);
}

} // namespace Feedback

const QString FeedbackAlertDialog::attentionImg =
    QStringLiteral("packages/zanth_common/assets/images/billboards/billboard_delete_attention.png");

// Completes when the alert is closed; the answer is dropped, as there is only one button.
QCoro::Task<void> FeedbackAlertDialog::taskCompetitionAccepted(KitContext& kit, ZanthModals& modals) {
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Обращение принято, спасибо!");
    s.level = AlertLevel::info;
    s.format = AlertFormat::singleButton;
    s.confirmText = QStringLiteral("Хорошо");
    s.customImage = ZanthAlertDialogCustomImage{QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_well_done.png"),
                                                std::nullopt, false};
    s.backdropPicture = QStringLiteral("packages/zanth_common/assets/images/your_ideas/confetti.png");
    // A click outside the alert does not close it, so the user has to confirm.
    s.barrierDismissible = false;
    auto showing = showFormAlert(kit, modals, std::move(s), QStringLiteral("FeedbackAcceptedDialog"));
    co_await std::move(showing);
}

// Used when files were attached: it warns that the claim may still be rejected after the check.
// Unlike the alert above, it leaves barrierDismissible at its default.
QCoro::Task<void> FeedbackAlertDialog::showClaimAcceptedWithFiles(KitContext& kit, ZanthModals& modals) {
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Обращение принято, идет проверка на вирусы.");
    s.description = QStringLiteral("Если файлы небезопасны, обращение будет отклонено.");
    s.level = AlertLevel::info;
    s.format = AlertFormat::singleButton;
    s.confirmText = QStringLiteral("Хорошо");
    s.customImage = ZanthAlertDialogCustomImage{attentionImg, std::nullopt, false};
    auto showing = showFormAlert(kit, modals, std::move(s), QStringLiteral("FeedbackAcceptedWithFilesDialog"));
    co_await std::move(showing);
}

} // namespace zanth::claims
