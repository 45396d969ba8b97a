/*
 * Stacks a glyph over a one-line caption on an ink surface and lets the presence of a callback
 * decide whether the whole is enabled.
 */
#include "icon_action.h"

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QVBoxLayout>

namespace zanth::messenger {

namespace {
constexpr double kIconSize = 24;
} // namespace

IconAction::IconAction(const ZanthTheme& theme, char32_t glyph, const QString& caption, std::function<void()> onTap,
                       int spacing, QWidget* parent)
    : InkSurface(parent) {
    Decoration shape;
    shape.radii = CornerRadii::all(4);
    setDecoration(shape);
    // Maximum makes the size hint the upper limit, so a wider layout does not stretch the inked
    // area beyond icon, caption and spacing.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    if (onTap)
        setOnTap(std::move(onTap));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spacing, spacing, spacing, spacing);
    column->setSpacing(0);
    m_icon = new GlyphIcon(ZanthTheme::iconFamily(), glyph, kIconSize, qcolor(theme.colors().icon));
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_caption = new TextView(caption, theme.text(TextRole::titleSmall));
    m_caption->setMaxLines(1);
    m_caption->setSoftWrap(false);
    column->addWidget(m_caption, 0, Qt::AlignHCenter);
    // Comes after setOnTap(), so that the answer of isInteractive() can take the callback into
    // account.
    setEnabled(isInteractive());
}

} // namespace zanth::messenger
