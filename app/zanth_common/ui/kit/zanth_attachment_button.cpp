/*
 * Builds a tappable file row in nested layouts: the widget holds one rounded surface, and the
 * surface holds the clip glyph and the file name. The constructor does all the work; the accessors
 * just hand out the two inner widgets.
 */
#include "zanth_attachment_button.h"

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/text_tones.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth {

ZanthAttachmentButton::ZanthAttachmentButton(KitContext& kit, const QString& fileName,
                                             std::function<void()> onTap, const QColor& background,
                                             QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    // The bottom margin lies outside the surface, so the gap of 4 is neither filled nor part of
    // the tap area.
    outer->setContentsMargins(0, 0, 0, 4);
    m_surface = new InkSurface;
    m_surface->setObjectName(QStringLiteral("ZanthAttachmentButtonSurface"));
    m_surface->setMinimumHeight(42);
    Decoration d;
    d.fill = background;
    d.radii = CornerRadii::all(10);
    m_surface->setDecoration(d);
    // An empty callback is not passed on, so the surface then gets no tap handler from here.
    if (onTap)
        m_surface->setOnTap(std::move(onTap));
    outer->addWidget(m_surface);

    const QColor green = qcolor(kit.theme().pick(attachmentName));
    auto* row = new QHBoxLayout(m_surface);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(8);
    row->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), attachmentGlyph, 12, green), 0, Qt::AlignVCenter);
    m_name =
        new TextView(fileName, kit.theme().text(TextRole::titleMedium).withWeight(400).withColour(green));
    m_name->setObjectName(QStringLiteral("ZanthAttachmentButtonName"));
    m_name->setMaxLines(2);
    // Stretch 1 gives the name the width left over by the glyph, which has stretch 0.
    row->addWidget(m_name, 1, Qt::AlignVCenter);
}

} // namespace zanth
