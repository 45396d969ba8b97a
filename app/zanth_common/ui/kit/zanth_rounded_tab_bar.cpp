/*
 * Builds a fixed-height row of chips once, in the constructor, from a list of items and a selected
 * index. Each chip is a clickable wrapped round a title and, where the item has a remove callback,
 * a small icon button. The chips sit in a strip inside a scroll area whose scroll bars are hidden.
 * Selection and colours are fixed at construction: a tap just reports its index through onTap, and
 * the owner builds a new bar to show another choice.
 */
#include "zanth_rounded_tab_bar.h"

#include "zanth_clickable.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_icon_button.h"

#include <QHBoxLayout>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace zanth {

ZanthRoundedTabBar::ZanthRoundedTabBar(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent) {
    const ZanthTheme& theme = kit.theme();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(stripHeight);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The tabs are the stops of Tab; the strip that scrolls them is none.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_strip = new QWidget;
    auto* row = new QHBoxLayout(m_strip);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(8);
    // Keeps the strip at the width its chips need. The scroll area is not told to resize it, so
    // chips beyond the viewport stay whole and are reached by scrolling instead of being squeezed.
    row->setSizeConstraint(QLayout::SetFixedSize);
    for (int i = 0; i < settings.items.size(); ++i) {
        const ZanthRoundedTabBarItem& entry = settings.items[i];
        const bool selected = i == settings.selectedIndex;
        const QColor ink = selected ? qcolor(theme.colors().white) : qcolor(theme.colors().bodyText);
        Item item;
        auto* content = new QWidget;
        auto* inner = new QHBoxLayout(content);
        TextStyle style = theme.text(TextRole::titleMedium).withWeight(400);
        style.colour = ink;
        // The title's line (24 px at line height 1.5) is taller than the 18 px the 30-px strip
        // leaves inside 6 px above and below: it is centred in the strip instead, whole.
        const int line = int(std::ceil(style.sizePx * (style.lineHeight > 0 ? style.lineHeight : 1.0)));
        // A line of 24 gives (30 - 24) / 2 = 3 above and below. A line taller than 30 is held at
        // 0, one under 18 at 6.
        const int vertical = std::clamp((stripHeight - line) / 2, 0, 6);
        inner->setContentsMargins(12, vertical, entry.onRemove ? 8 : 12, vertical);
        inner->setSpacing(0);
        item.title = new TextView(entry.title, style);
        item.title->setSoftWrap(false);
        item.title->setMaxLines(1);
        inner->addWidget(item.title, 0, Qt::AlignVCenter);
        if (entry.onRemove) {
            inner->addSpacing(4);
            ZanthIconButton::Settings b;
            b.icon = closeGlyph;
            b.iconSize = 10;
            b.size = 15;
            b.padding = QMargins();
            b.centred = true;
            b.iconColour = ink;
            b.onTap = entry.onRemove;
            item.remove = new ZanthIconButton(kit, b);
            item.remove->setFixedSize(15, 15);
            inner->addWidget(item.remove, 0, Qt::AlignVCenter);
        }
        ZanthClickable::Settings c;
        // The tap handler outlives the settings, which end with the constructor, so it holds its
        // own copy of the callback and of the index.
        const auto onTap = settings.onTap;
        c.onTap = [onTap, i] {
            if (onTap)
                onTap(i);
        };
        c.background = selected ? qcolor(theme.colors().brandGreen) : qcolor(theme.colors().background);
        c.border = ZanthClickableBorder{CornerRadii::all(8), Qt::transparent, 0};
        item.clickable = new ZanthClickable(kit, content, c);
        item.clickable->setObjectName(QStringLiteral("roundedTab%1").arg(i));
        item.clickable->setFixedHeight(stripHeight);
        row->addWidget(item.clickable);
        m_items.push_back(item);
    }
    // Handed over once the layout is in place, as QScrollArea requires; the scroll area owns the
    // strip from here.
    m_scroll->setWidget(m_strip);
    m_strip->setAutoFillBackground(false); // setWidget turned it on
}

// Null for an index outside the list, as in the two getters below.
ZanthClickable* ZanthRoundedTabBar::item(int index) const {
    return index >= 0 && index < m_items.size() ? m_items[index].clickable : nullptr;
}

TextView* ZanthRoundedTabBar::title(int index) const {
    return index >= 0 && index < m_items.size() ? m_items[index].title : nullptr;
}

ZanthIconButton* ZanthRoundedTabBar::removeButton(int index) const {
    return index >= 0 && index < m_items.size() ? m_items[index].remove : nullptr;
}

// Asks for the width of all chips with their margins, so a parent with enough room shows the row
// without scrolling.
QSize ZanthRoundedTabBar::sizeHint() const {
    return QSize(m_strip->sizeHint().width(), stripHeight);
}

// The scroll area is in no layout, so it has to follow the bar's size here.
void ZanthRoundedTabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
}

} // namespace zanth
