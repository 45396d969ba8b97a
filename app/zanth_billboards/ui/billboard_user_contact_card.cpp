/*
 * Builds the card of an ad's author once, in the constructor, from the user it is given; later
 * changes to that user don't reach it. All content lies on one InkSurface that carries the tap,
 * the background and the spoken name. The spoken name grows along with the contact lines, so what
 * is read aloud matches what is shown.
 */
#include "billboard_user_contact_card.h"

#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth::billboards {

namespace {
constexpr char32_t kPhoneGlyph = 59442;
constexpr char32_t kMailGlyph = 59756;
} // namespace

BillboardUserContactCard::BillboardUserContactCard(KitContext& kit, const ZanthUser& user,
                                                   std::function<void(QString upn)> openUser, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("BillboardUserContactCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* surface = new InkSurface(this);
    surface->setObjectName(QStringLiteral("BillboardUserContactCardSurface"));
    // Trimming makes a login of blanks count as unknown, the same as an absent one.
    const QString upn = user.upn.value_or(QString()).trimmed();
    // The handler holds its own copies of the callback and the login, because `user` is a
    // reference that may not outlive the constructor.
    if (!upn.isEmpty() && openUser)
        surface->setOnTap([openUser, upn] { openUser(upn); });
    followTheme(kit, surface, [surface](const ZanthTheme& t) {
        Decoration d;
        // The grey panel of either theme: the light grey leaves the dark theme's texts at 1.1:1.
        d.fill = qcolor(greyPanelFill(t));
        d.radii = CornerRadii::all(20);
        surface->setDecoration(d);
    });
    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    const QString name = user.safeFullName();
    head->addWidget(Avatar::fromName(kit, name, 40, surface));
    auto* nameView = themedText(kit, name, [](const ZanthTheme& t) {
        return t.text(TextRole::bodyLarge).withColour(qcolor(t.colors().primaryText));
    }, surface);
    nameView->setMaxLines(1);
    nameView->setEllipsis(true);
    // The stretch gives the name all the width left by the avatar; a longer one is cut with an
    // ellipsis.
    head->addWidget(nameView, 1);
    column->addLayout(head);
    // Captures the constructor's locals by reference, so it may be called within the constructor
    // but must not be stored for later.
    auto addLine = [&](char32_t glyph, const QString& text) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), glyph, 14, QColor(), surface);
        followThemeColour(kit, icon, [](const ZanthTheme& t) { return qcolor(t.colors().mutedGrey); });
        line->addWidget(icon);
        line->addWidget(themedText(kit, text, [](const ZanthTheme& t) {
            return t.text(TextRole::bodyMedium).withColour(qcolor(t.colors().secondaryText));
        }, surface), 1);
        column->addLayout(line);
    };
    QString spoken = name;
    // Three things are checked in turn: the phone record, the number in it, and that the number
    // isn't empty. Failing one, neither the line nor the spoken part is added.
    if (user.phone && user.phone->phone() && !user.phone->phone()->isEmpty()) {
        addLine(kPhoneGlyph, user.phone->format());
        spoken += QStringLiteral(", ") + user.phone->format();
    }
    if (user.email && !user.email->isEmpty()) {
        addLine(kMailGlyph, *user.email);
        spoken += QStringLiteral(", ") + *user.email;
    }
    // With both contacts the surface is read as "name, phone, mail"; with neither, as the name
    // alone.
    surface->setAccessibleName(spoken);
    outer->addWidget(surface);
}

} // namespace zanth::billboards
