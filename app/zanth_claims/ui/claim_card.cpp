/*
 * Draws one claim as a card and reports taps on it. setClaim binds the widget to a claim and
 * clears what belonged to the previous one; sizing, pressing and painting then go by isShown, so
 * an empty slot takes no height and paints nothing. The title and status label come from the same
 * functions for the painted text and the accessible name, which keeps the two in step. The card's
 * contents are painted directly, without child widgets.
 */
#include "claim_card.h"

#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/theme/claims_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zanth::claims {

QString claimCardTitle(const ClaimsState& state, const Claim& claim) {
    const std::optional<ClaimTypeModel> type = state.claimTypeByCode(claim.claimType);
    // The title depends on the types loaded in the state: while they lack this claim's type it is
    // empty, and readerText then drops the comma before it.
    if (!type)
        return {};
    if (const auto* feedback = dynamic_cast<const FeedbackClaim*>(&claim))
        return type->description + QStringLiteral(" (") + feedbackTypeLabel(feedback->topic) + QLatin1Char(')');
    return type->description;
}

const ClaimsStyle::Tag& claimStatusTagStyle(ClaimStatus status) {
    switch (status) {
    case ClaimStatus::check:
        return kClaimsStyle.check;
    case ClaimStatus::containsViruses:
        return kClaimsStyle.containsViruses;
    case ClaimStatus::registered:
        return kClaimsStyle.registered;
    case ClaimStatus::inWork:
        return kClaimsStyle.inWork;
    case ClaimStatus::completed:
        return kClaimsStyle.completed;
    case ClaimStatus::rejected:
        return kClaimsStyle.rejected;
    case ClaimStatus::draft:
        return kClaimsStyle.draft;
    case ClaimStatus::closed:
        return kClaimsStyle.closed;
    }
    // Reached only by a value outside the statuses listed, since each case above returns; the
    // reference still has to name a style.
    return kClaimsStyle.draft;
}

ClaimCard::ClaimCard(KitContext& kit, ClaimsState& state, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(state) {
    setObjectName(QStringLiteral("ClaimCard"));
    accessible::setRole(this, QAccessible::ListItem);
    setAttribute(Qt::WA_Hover);
}

QString ClaimCard::readerText(const ClaimsState& state, const Claim& claim) {
    const QString title = claimCardTitle(state, claim);
    return QStringLiteral("Заявка №") + QString::number(claim.id) + QStringLiteral(", ") +
           claimStatusLabel(claim.status) + (title.isEmpty() ? QString() : QStringLiteral(", ") + title);
}

void ClaimCard::setClaim(ClaimPtr claim, bool shown) {
    m_claim = std::move(claim);
    m_shown = shown;
    // A press begun on the previous claim must not end as a tap on the new one.
    m_press.cancel();
    setAccessibleName(isShown() ? readerText(m_state, *m_claim) : QString());
    // The tag's glyph for a driver reading the window's widgets (the card paints it, no child shows it).
    const char32_t icon = isShown() ? claimStatusTagStyle(m_claim->status).icon : 0;
    // The code point is stored as hex text, so 0xe5ca becomes "e5ca"; without an icon the invalid
    // QVariant removes the property, so no glyph of an earlier claim lingers.
    setProperty("glyph", icon ? QVariant(QString::number(static_cast<uint>(icon), 16)) : QVariant());
    // The size hint switches between 156 and 0 as the slot fills or empties, so the layout has to
    // ask again.
    updateGeometry();
    update();
}

QSize ClaimCard::sizeHint() const {
    return QSize(320, isShown() ? kHeight + kGap : 0);
}

void ClaimCard::mousePressEvent(QMouseEvent* event) {
    if (m_press.press(*event, isShown()))
        update();
    QWidget::mousePressEvent(event);
}

void ClaimCard::mouseReleaseEvent(QMouseEvent* event) {
    const bool tapped = m_press.release(*event, rect());
    update();
    if (tapped && m_onTap) {
        // The tap may close the list that holds the card.
        const ClaimPtr claim = m_claim;
        // The local pointer keeps the claim alive even if the callback rebinds the card, and the
        // return after it avoids calling the base handler on a card that may be gone.
        m_onTap(claim);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ClaimCard::leaveEvent(QEvent* event) {
    if (m_press.cancel())
        update();
    QWidget::leaveEvent(event);
}

void ClaimCard::paintEvent(QPaintEvent*) {
    if (!isShown())
        return;
    const Claim& claim = *m_claim;
    const ZanthTheme& theme = m_kit.theme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // In a 320 by 156 slot the margins and the gap leave 272 by 140; the half-pixel inset lets a
    // one-pixel border fall on whole pixels.
    const QRectF card = QRectF(rect().adjusted(24, 0, -24, -kGap)).adjusted(0.5, 0.5, -0.5, -0.5);
    paintCardFrame(p, card, m_press.pressed(), 0.95, qcolor(theme.app().colorScheme.background),
                   qcolor(theme.pick(kClaimsStyle.cardBorder)));
    const QRectF inner = card.adjusted(16, 14, -16, -14);

    const TextStyle small = theme.text(TextRole::labelSmall);
    QFont numberFont = small.font();
    numberFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(numberFont);
    p.setPen(qcolor(theme.pick(kClaimsStyle.numberLine)));
    p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, (QStringLiteral("Заявка №") + QString::number(claim.id)).toUpper());

    const ClaimsStyle::Tag& tag = claimStatusTagStyle(claim.status);
    const TextStyle tagStyle = theme.text(TextRole::labelMedium);
    p.setFont(tagStyle.font());
    const QString label = claimStatusLabel(claim.status);
    // As the detail's tag: the icon, 4 apart from the text, inside 8 by 4.
    const int iconWidth = tag.icon ? kTagIconSize + 4 : 0;
    // A label 60 wide with an icon gives 60 + 16 + 18 = 94; taking off the padding and the icon's
    // share later leaves exactly 60 for the text. The tag's font must already be set, as the
    // painter's metrics follow it.
    const int tagWidth = p.fontMetrics().horizontalAdvance(label) + 16 + iconWidth;
    const int tagHeight = p.fontMetrics().height() + 8;
    const QRectF tagRect(inner.right() - tagWidth, inner.top() - 4, tagWidth, tagHeight);
    QPainterPath pill;
    pill.addRoundedRect(tagRect, tagHeight / 2.0, tagHeight / 2.0);
    p.fillPath(pill, qcolor(theme.pick(tag.background)));
    const QColor foreground = qcolor(theme.pick(tag.foreground));
    const QRectF content = tagRect.adjusted(8, 4, -8, -4);
    if (tag.icon)
        glyph::paint(p, QRectF(content.left(), content.top(), kTagIconSize, content.height()), tag.icon, kTagIconSize,
                     foreground, ZanthTheme::iconFamily());
    p.setFont(tagStyle.font());
    p.setPen(foreground);
    p.drawText(content.adjusted(iconWidth, -4, 0, 4), Qt::AlignCenter, label);

    const TextStyle title = theme.text(TextRole::bodyLarge);
    p.setFont(title.font());
    p.setPen(title.colour);
    // A tag height plus 8 stays free above and below: with a tag 24 high, the inner height of 111
    // leaves 47 for the title, clear of the date line.
    const QRectF titleRect(inner.left(), inner.top() + tagHeight + 8, inner.width(),
                           inner.height() - 2 * tagHeight - 16);
    const QString text = claimCardTitle(m_state, claim);
    // The text is elided to two line widths first, because word wrapping alone would not shorten a
    // long title.
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               p.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(titleRect.width() * 2)));

    const TextStyle body = theme.text(TextRole::bodySmall);
    p.setFont(body.font());
    p.setPen(body.colour);
    p.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, claim.formattedCreatedDate());
    if (!claim.zetraIncidentId.isEmpty())
        p.drawText(inner, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Номер в ЗЕТРА: ") + claim.zetraIncidentId);
}

} // namespace zanth::claims
