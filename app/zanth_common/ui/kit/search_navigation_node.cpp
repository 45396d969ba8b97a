/*
 * Builds a fixed-size row with an optional position text and two arrow buttons that pass their
 * action to one shared callback. The count and index are read once, in the constructor, and the
 * arrows do not change them: to show another position the owner builds a new node.
 */
#include "search_navigation_node.h"

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>

namespace zanth {

namespace {

// The back arrow turned a quarter either way gives the standard up and down arrows.
constexpr char32_t searchArrowGlyph = 59717;
constexpr int searchRowHeight = 20;
constexpr int searchButtonWidth = 30;

} // namespace

SearchNavigationNode::SearchNavigationNode(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The layout holds the node at its size hint. Without the position text that is the two
    // buttons alone, 2 * 30 = 60 wide and 20 high.
    row->setSizeConstraint(QLayout::SetFixedSize);
    const int count = m_settings.count;
    const int index = m_settings.currentIndex;
    // A zero count or an index outside the results leaves the text out, and m_position stays null.
    // Index 0 of 5 reads as 1 of 5, and index 5 of 5 shows nothing.
    if (count != 0 && index >= 0 && index < count) {
        m_position =
            new TextView(QString::number(index + 1) + QStringLiteral(" из ") + QString::number(count),
                         kit.theme().text(TextRole::bodyLarge));
        m_position->setSoftWrap(false);
        m_position->setObjectName(QStringLiteral("searchPosition"));
        row->addWidget(m_position, 0, Qt::AlignVCenter);
    }
    m_previous = arrowButton(kit, 0.25, SearchNavigationNodeAction::previous);
    m_previous->setObjectName(QStringLiteral("searchPrevious"));
    m_next = arrowButton(kit, -0.25, SearchNavigationNodeAction::next);
    m_next->setObjectName(QStringLiteral("searchNext"));
    row->addWidget(m_previous);
    row->addWidget(m_next);
}

InkSurface* SearchNavigationNode::arrowButton(KitContext& kit, double turns,
                                              SearchNavigationNodeAction action) {
    auto* button = new InkSurface;
    button->setFixedSize(searchButtonWidth, searchRowHeight);
    Decoration shape;
    shape.circle = true;
    button->setDecoration(shape);
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), searchArrowGlyph, m_settings.iconSize,
                               qcolor(kit.theme().colors().icon), button);
    icon->setTurns(turns);
    const int side = static_cast<int>(m_settings.iconSize);
    // Centres the icon by hand, as the button has no layout. At the default size of 22 this gives
    // x = (30 - 22) / 2 = 4 and y = (20 - 22) / 2 = -1.
    icon->setGeometry((searchButtonWidth - side) / 2, (searchRowHeight - side) / 2, side, side);
    // A button without an action still takes the press, as the toolkit's does, and does nothing.
    auto onAction = m_settings.onAction;
    // The callback and the action are captured by value, so the button's handler does not reach
    // back into the node or its settings.
    button->setOnTap([onAction, action] {
        if (onAction)
            onAction(action);
    });
    return button;
}

} // namespace zanth
