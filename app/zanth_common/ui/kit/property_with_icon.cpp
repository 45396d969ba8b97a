#include "property_with_icon.h"

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>

namespace zanth {

PropertyWithIcon::PropertyWithIcon(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const Qt::Alignment along = settings.baseline ? Qt::AlignTop : Qt::AlignVCenter;
    if (settings.leading)
        row->addWidget(settings.leading, 0, along);
    if (settings.icon)
        row->addWidget(
            new GlyphIcon(ZanthTheme::iconFamily(), *settings.icon, settings.iconSize, settings.colour), 0,
            along);
    row->addSpacing(10);
    m_text = new TextView(settings.text, kit.theme()
                                             .text(TextRole::bodyLarge)
                                             .withSize(settings.fontSize)
                                             .withLineHeight(settings.lineHeight)
                                             .withColour(settings.colour));
    m_text->setMaxLines(3);
    m_text->setEllipsis(true);
    row->addWidget(m_text, 1, along);
}

} // namespace zanth
