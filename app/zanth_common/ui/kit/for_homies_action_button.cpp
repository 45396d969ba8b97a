/*
 * Builds a bordered, clickable card from a painted icon tile and a title of up to two lines. The
 * tile fits and centres the icon once, in its constructor. The card lays tile and title out in a
 * content widget, which goes with the tap callback into a ZanthClickable of fixed height, inset by
 * the caller's padding.
 */
#include "for_homies_action_button.h"

#include "zanth_clickable.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace zanth {

namespace {

constexpr double homiesIconHeight = 20.4;

// The rounded square holding the icon, centred.
class HomiesIconTile : public QWidget {
public:
    HomiesIconTile(int side, const QColor& colour, QWidget* icon) : m_colour(colour) {
        setFixedSize(side, side);
        if (icon) {
            icon->setParent(this);
            const int h = static_cast<int>(std::lround(homiesIconHeight));
            // The size hint is fitted into its own width by 20 (20.4 rounded), keeping the ratio:
            // 40x40 becomes 20x20, while 16x16 stays as it is, since the width caps growth. An
            // invalid hint or one without height gives 20x20.
            QSize size = icon->sizeHint();
            size = size.isValid() && size.height() > 0 ? size.scaled(size.width(), h, Qt::KeepAspectRatio)
                                                       : QSize(h, h);
            icon->setGeometry((side - size.width()) / 2, (side - size.height()) / 2, size.width(),
                              size.height());
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Decoration tile;
        tile.fill = m_colour;
        tile.radii = CornerRadii::all(12);
        decoration::paint(p, QRectF(rect()), tile);
    }

private:
    QColor m_colour;
};

} // namespace

ForHomiesActionButton::ForHomiesActionButton(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(0);
    // The 24 is the row's top and bottom margin of 12 each, so the tile fills what is left: 44 of
    // the default 68. The two have to change together.
    m_tile = new HomiesIconTile(settings.height - 24, settings.iconTileColour, settings.icon);
    row->addWidget(m_tile, 0, Qt::AlignVCenter);
    row->addSpacing(12);
    m_title =
        new TextView(settings.title, kit.theme().text(TextRole::bodyLarge).withSize(16).withLineHeight(1.25));
    m_title->setMaxLines(2);
    row->addWidget(m_title, 1, Qt::AlignVCenter);

    ZanthClickable::Settings c;
    c.onTap = std::move(settings.onTap);
    c.background = qcolor(kit.theme().colors().background);
    c.border = ZanthClickableBorder{CornerRadii::all(20), qcolor(kit.theme().colors().controlOutline), 1};
    m_clickable = new ZanthClickable(kit, content, c);
    m_clickable->setFixedHeight(settings.height);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(settings.padding);
    outer->addWidget(m_clickable);
}

} // namespace zanth
