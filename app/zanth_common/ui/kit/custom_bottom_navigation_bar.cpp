/*
 * Builds a column of icon and label for each entry and keeps the tappable surfaces in entry order,
 * so that an index finds its item. Item colours are settled during construction, while the
 * background is looked up at each paint. A tap reports its index through the callback and does not
 * move the selection, which stays as the settings gave it.
 */
#include "custom_bottom_navigation_bar.h"

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

CustomBottomNavigationBar::CustomBottomNavigationBar(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    const ZanthTheme& theme = kit.theme();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < m_settings.items.size(); ++i) {
        auto* item = new InkSurface;
        item->setObjectName(QStringLiteral("bottomNavigationItem%1").arg(i));
        const QColor colour = itemColour(i);
        auto* column = new QVBoxLayout(item);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Equal stretches above and below centre the group: icon 24, gap 4 and a label line of 12
        // * 1.3333 = 16 make 44, leaving 6 on each side in a bar 56 high.
        column->addStretch(1);
        column->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), m_settings.items[i].second, 24, colour), 0,
                          Qt::AlignHCenter);
        column->addSpacing(4);
        TextStyle style = theme.text(TextRole::bodyLarge).withSize(12).withLineHeight(1.3333333333333333);
        style.colour = colour;
        auto* label = new TextView(m_settings.items[i].first, style);
        label->setSoftWrap(false);
        label->setMaxLines(1);
        label->setAlignment(Qt::AlignHCenter);
        label->setObjectName(QStringLiteral("bottomNavigationLabel"));
        column->addWidget(label);
        column->addStretch(1);
        // Each item holds its own copy of the callback; an empty one makes the tap do nothing.
        const auto onTap = m_settings.onTap;
        item->setOnTap([onTap, i] {
            if (onTap)
                onTap(i);
        });
        // The same stretch for each item shares the width evenly, whatever the label lengths.
        row->addWidget(item, 1);
        m_items.push_back(item);
    }
}

InkSurface* CustomBottomNavigationBar::item(int index) const {
    // An index out of range gives null, which itemLabel() turns into an empty string.
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QColor CustomBottomNavigationBar::itemColour(int index) const {
    // A selected index that matches no entry, such as -1, leaves all items in the unselected
    // colour.
    if (index == m_settings.selectedIndex)
        return m_settings.selectedColour.value_or(qcolor(m_kit.theme().colors().accentText));
    return m_settings.unselectedColour.value_or(qcolor(m_kit.theme().colors().strongText));
}

QString CustomBottomNavigationBar::itemLabel(int index) const {
    const InkSurface* surface = item(index);
    // The labels share one object name, so the search starts at the item's own surface and cannot
    // find a neighbour's.
    const auto* label =
        surface ? surface->findChild<TextView*>(QStringLiteral("bottomNavigationLabel")) : nullptr;
    return label ? label->text() : QString();
}

QSize CustomBottomNavigationBar::sizeHint() const {
    // Four items ask for 320 by 56; the width is a preference and the height is fixed by the size
    // policy.
    return QSize(static_cast<int>(m_items.size()) * 80, barHeight);
}

void CustomBottomNavigationBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_settings.background.value_or(qcolor(m_kit.theme().colors().background)));
}

} // namespace zanth
