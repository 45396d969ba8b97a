/*
 * Builds a fixed-height card: an ink surface with a shadow effect holds an optional square and the
 * title, side by side. The square shows the picture when there is an address, else the leading
 * widget, else it is left out with its gap. The draft mark stays outside the layouts, as a child
 * of the item itself, and resizeEvent() places it over the card.
 */
#include "zanth_shadowed_list_item.h"

#include "ui_image_view.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/primitives/box_shadow_effect.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_draft.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth {

ZanthShadowedListItem::ZanthShadowedListItem(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(settings.height);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The row's margins take 8 above and 8 below, so a height of 88 leaves a square of 72.
    const int side = settings.height - 16;

    m_surface = new InkSurface;
    Decoration card;
    card.fill = qcolor(kit.theme().colors().background);
    card.radii = CornerRadii::all(20);
    m_surface->setDecoration(card);
    if (settings.onTap)
        m_surface->setOnTap(std::move(settings.onTap));
    BoxShadow shadow;
    shadow.colour = QColor::fromRgba(kMenuTileStyle.shadowedItem);
    shadow.offset = QPointF(0, 4);
    shadow.blurRadius = 4;
    // The same radius as the card's, so the shadow follows its corners. The widget owns the
    // effect.
    m_surface->setGraphicsEffect(new BoxShadowEffect({shadow}, CornerRadii::all(20)));

    auto* row = new QHBoxLayout(m_surface);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(0);
    QWidget* square = nullptr;
    if (settings.picture && !settings.picture->isEmpty()) {
        UIImageView::Settings picture;
        picture.source = *settings.picture;
        picture.fit = BoxFit::cover;
        // The picture padding comes out of the square, not on top of it: with 8 on each side, 72
        // leaves a picture of 56 x 56.
        picture.width = side - settings.picturePadding.left() - settings.picturePadding.right();
        picture.height = side - settings.picturePadding.top() - settings.picturePadding.bottom();
        picture.cornerRadius = CornerRadii::all(settings.pictureCornerRadius);
        // Qualified because the bare name Settings means the nested struct here.
        picture.extraHeaders = zanth::Settings::cmsImageHeaders();
        m_picture = new UIImageView(kit, picture);
        square = m_picture;
    } else if (settings.leading) {
        square = settings.leading;
    }
    // With a square the title starts at 8 + 72 + 12 = 92 for the default height; without one it
    // starts at the margin, 8.
    if (square) {
        auto* box = new QWidget;
        box->setFixedSize(side, side);
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(settings.picturePadding);
        l->addWidget(square);
        row->addWidget(box, 0, Qt::AlignVCenter);
        row->addSpacing(12);
    }
    m_title = new TextView(settings.title, kit.theme().text(TextRole::bodyLarge));
    m_title->setMaxLines(3);
    row->addWidget(m_title, 1, Qt::AlignVCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_surface);
    if (settings.draft) {
        m_draft = ZanthDraft::full(kit);
        // Parented but in no layout, so it takes no room from the title.
        m_draft->setParent(this);
    }
}

void ZanthShadowedListItem::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_draft) {
        // Puts the mark's bottom right corner on the item's: in an item of 360 x 88, a mark of 80
        // x 20 goes to (280, 68). Raising it keeps it above the surface.
        const QSize size = m_draft->sizeHint();
        m_draft->setGeometry(width() - size.width(), height() - size.height(), size.width(), size.height());
        m_draft->raise();
    }
}

} // namespace zanth
