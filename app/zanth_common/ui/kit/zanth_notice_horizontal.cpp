/*
 * Builds a pressable rounded row with a fixed glyph on the left and a text taking the remaining
 * width.
 */
#include "zanth_notice_horizontal.h"

#include "theme_follow.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>

namespace zanth {

ZanthNoticeHorizontal::ZanthNoticeHorizontal(KitContext& kit, const QString& text,
                                             std::optional<QColor> background, QWidget* parent)
    : InkSurface(parent) {
    Decoration look;
    // Without a given background the fill is transparent, so what lies behind the notice shows
    // through.
    look.fill = background.value_or(Qt::transparent);
    look.radii = CornerRadii::all(10);
    setDecoration(look);
    setOnTap([] {});
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), kGlyph, 18, qcolor(ZanthTheme::light().colors().mutedGrey)), 0,
                   Qt::AlignTop);
    m_text = themedText(kit, text, [](const ZanthTheme& theme) { return theme.text(TextRole::bodyLarge); }, nullptr);
    // Mouse presses over the text pass through the label to this surface, so the notice reacts as
    // one piece.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_text, 1, Qt::AlignTop);
}

} // namespace zanth
