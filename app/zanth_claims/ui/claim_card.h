#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_common/ui/primitives/pressed_card.h"
#include "zanth_common/ui/theme/claims_styles.h"

#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::claims {

class ClaimsState;

// The colours and icon of a status's tag, in cards and on the detail page.
const ClaimsStyle::Tag& claimStatusTagStyle(ClaimStatus status);

// The card's title: the type's name, with the topic for feedback; empty for a type not offered.
QString claimCardTitle(const ClaimsState& state, const Claim& claim);

// The card of one claim in a list: its number and status tag, its title, its creation date and
// incident number, on the theme's background with a thin border. A list binds one card to the
// claims that scroll by; a draft outside the drafts' tab binds as an empty slot of no height.
class ClaimCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 140;
    static constexpr int kGap = 16; // below the card, within its slot
    static constexpr int kTagIconSize = 14; // as the kit's tag draws its icon

    ClaimCard(KitContext& kit, ClaimsState& state, QWidget* parent = nullptr);

    // A null claim or a hidden one leaves the slot empty.
    void setClaim(ClaimPtr claim, bool shown);
    const ClaimPtr& claim() const { return m_claim; }
    bool isShown() const { return m_claim && m_shown; }
    void setOnTap(std::function<void(const ClaimPtr&)> onTap) { m_onTap = std::move(onTap); }
    // What a screen reader hears: the number, the status and the title.
    static QString readerText(const ClaimsState& state, const Claim& claim);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    KitContext& m_kit;
    ClaimsState& m_state;
    ClaimPtr m_claim;
    bool m_shown = false;
    CardPress m_press;
    std::function<void(const ClaimPtr&)> m_onTap;
};

} // namespace zanth::claims
