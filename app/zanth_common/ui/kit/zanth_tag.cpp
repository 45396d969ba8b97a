/*
 * Puts whichever of icon and text the settings hold into one row, both in the foreground colour,
 * and paints the rounded background behind them. The part that is absent is never created, so its
 * pointer stays null.
 */
#include "zanth_tag.h"

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zanth {

ZanthTag::ZanthTag(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)) {
    // Maximum makes the content's width the upper limit: a layout may narrow the tag but does not
    // stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    if (m_settings.icon) {
        m_icon = new GlyphIcon(ZanthTheme::iconFamily(), *m_settings.icon, 14, m_settings.foreground);
        row->addWidget(m_icon, 0, Qt::AlignVCenter);
    }
    if (m_settings.text) {
        m_text = new TextView(*m_settings.text, kit.theme()
                                                    .text(TextRole::titleMedium)
                                                    .withWeight(400)
                                                    .withLineHeight(16.0 / 12)
                                                    .withColour(m_settings.foreground));
        m_text->setObjectName(QStringLiteral("ZanthTagText"));
        m_text->setMaxLines(1);
        m_text->setSoftWrap(false);
        // The text has the row's only stretch, so it takes the width the icon leaves.
        row->addWidget(m_text, 1, Qt::AlignVCenter);
    }
}

void ZanthTag::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Decoration d;
    d.fill = m_settings.background;
    d.radii = CornerRadii::all(4);
    decoration::paint(p, QRectF(rect()), d);
}

} // namespace zanth
