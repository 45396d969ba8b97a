/*
 * Builds the whole notice once, in the constructor: a decorated box fills the widget, and one row
 * inside it takes the icon, the picture and then either the caller's element or a text view made
 * here. Each of these widgets is also appended to m_parts as it joins the row; the spacings
 * between them are not.
 */
#include "zanth_alert.h"

#include "decorated_box.h"
#include "ui_image_view.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>

namespace zanth {

ZanthAlert::ZanthAlert(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Decoration look;
    look.fill = settings.background.value_or(Qt::transparent);
    look.radii = CornerRadii::all(20);
    // At a width of 0 the border stays unset, and the accent then colours just the icon and the
    // text made here.
    if (settings.borderWidth > 0)
        look.border = Border{settings.accent, settings.borderWidth};
    auto* box = new DecoratedBox(look);
    outer->addWidget(box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 16, 12, 16);
    row->setSpacing(0);
    if (settings.icon) {
        auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), *settings.icon, 16, settings.accent);
        icon->setFixedSize(16, 16);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addSpacing(12);
        m_parts.append(icon);
    }
    if (settings.picture) {
        UIImageView::Settings image;
        image.source = *settings.picture;
        image.width = 16;
        image.height = 16;
        auto* picture = new UIImageView(kit, image);
        picture->setFixedSize(16, 16);
        row->addWidget(picture, 0, Qt::AlignTop);
        row->addSpacing(12);
        m_parts.append(picture);
    }
    // With the caller's element m_text stays null, so users of textView() must expect null.
    if (settings.textElement) {
        row->addWidget(settings.textElement, 1, Qt::AlignTop);
        m_parts.append(settings.textElement);
    } else {
        const TextStyle style =
            settings.textStyle.value_or(kit.theme().text(TextRole::titleMedium).withLineHeight(4.0 / 3));
        // The accent replaces the colour of a caller's textStyle as well.
        m_text = new TextView(settings.text, style.withColour(settings.accent));
        m_text->setAlignment(settings.textAlignment);
        row->addWidget(m_text, 1, Qt::AlignTop);
        m_parts.append(m_text);
    }
}

} // namespace zanth
