/*
 * Builds a menu row once, in the constructor: the elements go into a horizontal row on a plain
 * content widget, which a ZanthClickable then wraps as the card, so the tap belongs to the whole
 * row. Styles and colours are read from the theme at that moment and not refreshed here.
 */
#include "zanth_menu_list_tile.h"

#include "ui_image_view.h"
#include "zanth_clickable.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth {

ZanthMenuListTile::ZanthMenuListTile(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    if (settings.semanticLabel) {
        setObjectName(*settings.semanticLabel);
        setAccessibleName(*settings.semanticLabel);
    }
    setFixedHeight(settings.height);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    // At the default height of 68, the margins leave 68 - 2 * 12 = 44 px, exactly the picture's
    // side; two title lines of 16 * 1.25 = 20 px also fit.
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(0);
    if (settings.leading) {
        row->addWidget(settings.leading, 0, Qt::AlignVCenter);
        row->addSpacing(12);
    }
    if (settings.picture) {
        UIImageView::Settings picture;
        picture.source = *settings.picture;
        picture.width = 44;
        picture.height = 44;
        picture.cornerRadius = CornerRadii::all(12);
        m_picture = new UIImageView(kit, picture);
        m_picture->setFixedSize(44, 44);
        row->addWidget(m_picture, 0, Qt::AlignVCenter);
        row->addSpacing(12);
    }
    const TextStyle style =
        settings.titleStyle.value_or(kit.theme().text(TextRole::bodyLarge).withSize(16).withLineHeight(1.25));
    m_title = new TextView(settings.title, style);
    m_title->setMaxLines(2);
    // The stretch of 1 gives the title all the spare width, which pushes the trailing element to
    // the right edge.
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    if (settings.trailing)
        row->addWidget(settings.trailing, 0, Qt::AlignVCenter);

    ZanthClickable::Settings c;
    c.onTap = std::move(settings.onTap);
    c.background = qcolor(kit.theme().colors().background);
    c.border = ZanthClickableBorder{CornerRadii::all(20), settings.borderColour, settings.borderWidth};
    m_clickable = new ZanthClickable(kit, content, c);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_clickable);
}

} // namespace zanth
