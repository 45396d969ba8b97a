/*
 * Shows an employee's badges as a grid of round cells with an expand button and, on the signed-in
 * user's own card, a short award history. A change of the held list replaces the whole section,
 * while a change of the expanded flag goes to the existing grid. The expand button does not alter
 * the grid itself: its tap toggles the store's flag, and the binding made in over brings the new
 * value back to setExpanded. Placement and height both rely on columnsFor and cellCount, which
 * keeps the rows drawn and the height reported in agreement.
 */
#include "badges_section.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_rotated_icon.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_profile/user_details/stores/badges_state_local.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::profile {

namespace {

constexpr char32_t kBadgesChevron = 59412;

TextStyle badgesHeaderStyle(const ZanthTheme& theme) {
    return theme.text(TextRole::titleMedium).withSize(18).withWeight(600);
}

QString spokenBadge(const ZanthBadge& badge) {
    return badge.name().trimmed().isEmpty() ? QStringLiteral("Достижение") : badge.name();
}

} // namespace

TextStyle badgeCaptionStyle(const ZanthTheme& theme) {
    return theme.text(TextRole::titleLarge).withSize(12).withColour(qcolor(theme.colors().typographyGrey));
}

TextStyle badgeValueStyle(const ZanthTheme& theme) {
    return theme.text(TextRole::bodyLarge).withSize(16);
}

QWidget* badgePicture(const BadgesViewContext& context, const ZanthBadge& badge, int side, QWidget* parent) {
    UIImageView::Settings picture;
    // The address needs the file's id and the storage base. If either is absent the source stays
    // unset, yet the view is still made at its full size, so the layout around it does not shift.
    if (badge.fileInfo && badge.fileInfo->id && !context.storageBase.isEmpty())
        picture.source = badge.fileInfo->url(context.storageBase).toString();
    picture.shape = UIImageView::Shape::circle;
    picture.width = side;
    picture.height = side;
    auto* view = new UIImageView(*context.kit, std::move(picture), parent);
    view->setFixedSize(side, side);
    // Lets the mouse through, so a tap on the picture reaches the cell or row that holds it.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// ---- the grid ----

BadgesGrid::BadgesGrid(BadgesViewContext context, QList<ZanthBadge> badges, bool expanded,
                       std::function<void()> onExpand, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_badges(std::move(badges)), m_expanded(expanded) {
    setObjectName(QStringLiteral("BadgesGrid"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Cells are made just for the badges shown now: a collapsed grid of ten badges builds four,
    // and the other six wait for the first expansion.
    const int shown = cellCount();
    for (int i = 0; i < shown; ++i)
        cellFor(i);
    // With four badges or fewer both states look the same, so there is no button. The grid's list
    // does not change after construction, so this is decided once.
    if (m_badges.size() > BadgesStateLocal::kCollapsedCount) {
        KitContext& kit = *m_context.kit;
        m_expand = new InkSurface(this);
        m_expand->setObjectName(QStringLiteral("BadgesExpandBtn"));
        m_expand->setFixedSize(kCell, kCell);
        auto* centre = new QVBoxLayout(m_expand);
        centre->setContentsMargins(0, 0, 0, 0);
        m_expandIcon = new ZanthRotatedIcon(kBadgesChevron, 18, qcolor(kit.theme().colors().icon), m_expand);
        m_expandIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
        followTheme(kit, m_expand, [button = m_expand, icon = m_expandIcon](const ZanthTheme& theme) {
            Decoration look;
            look.circle = true;
            look.border = Border{qcolor(theme.colors().controlOutline), 1};
            button->setDecoration(look);
            icon->icon()->setColour(qcolor(theme.colors().icon));
        });
        // The icon is new here even when the grid is rebuilt while open, so its arrow has to be
        // turned to match. Later turns come from the store's showOrHideBadges.
        if (m_expanded)
            m_expandIcon->runAnimation();
        centre->addWidget(m_expandIcon, 0, Qt::AlignCenter);
        m_expand->setAccessibleName(m_expanded ? QStringLiteral("Свернуть достижения")
                                               : QStringLiteral("Показать все достижения"));
        m_expand->setOnTap(std::move(onExpand));
        FocusRing::attach(m_expand);
    }
    placeCells();
}

// Counts badges without the expand button: of ten, four when collapsed and ten when expanded; of
// three, three either way.
int BadgesGrid::cellCount() const {
    const qsizetype all = m_badges.size();
    return static_cast<int>(m_expanded ? all : std::min<qsizetype>(all, BadgesStateLocal::kCollapsedCount));
}

QWidget* BadgesGrid::cellFor(int index) {
    while (m_cells.size() <= index) {
        const ZanthBadge& badge = m_badges.at(m_cells.size());
        auto* cell = new InkSurface(this);
        cell->setObjectName(QStringLiteral("BadgeCell"));
        cell->setAccessibleName(spokenBadge(badge));
        cell->setFixedSize(kCell, kCell);
        Decoration look;
        look.circle = true;
        cell->setDecoration(look);
        auto* fill = new QVBoxLayout(cell);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(badgePicture(m_context, badge, kCell, cell));
        // The handler holds its own copies of the callback and the badge, so it does not depend on
        // the reference taken above.
        cell->setOnTap([open = m_context.openBadge, badge] {
            if (open)
                open(badge);
        });
        FocusRing::attach(cell);
        cell->show();
        m_cells.append(cell);
    }
    return m_cells.at(index);
}

// A repeated value does nothing. Expanding creates the cells still lacking before they are placed;
// collapsing deletes none, and placeCells merely hides the surplus.
void BadgesGrid::setExpanded(bool expanded) {
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    const int shown = cellCount();
    for (int i = 0; i < shown; ++i)
        cellFor(i);
    if (m_expand) {
        m_expand->setAccessibleName(m_expanded ? QStringLiteral("Свернуть достижения")
                                               : QStringLiteral("Показать все достижения"));
        // The button comes after every badge shown, on Tab too.
        if (!m_cells.isEmpty())
            setTabOrder(m_cells.at(shown - 1), m_expand);
    }
    placeCells();
    // The number of rows may have changed, so the parent layout has to ask for the height again.
    updateGeometry();
}

QList<QWidget*> BadgesGrid::shownBadges() const {
    return m_cells.mid(0, cellCount());
}

// The full column count is taken as soon as the bare cells fit, even with gaps below kMinGap;
// fewer columns must keep that gap. Adding kMinGap to the room makes up for the last column, which
// has no gap after it. If kCell were 50 and kMinGap 10, a room of 170 would give 180 / 60 = 3
// columns. The clamp keeps at least one, also when the room is negative, so callers can divide by
// the result.
int BadgesGrid::columnsFor(int width) {
    const int room = width - 2 * kMargin;
    if (room >= kColumns * kCell)
        return kColumns;
    return std::clamp((room + kMinGap) / (kCell + kMinGap), 1, kColumns);
}

// Shares the leftover width among the gaps, rounding down: 20 spare pixels over four columns give
// 20 / 3 = 6 each, and 2 stay at the right edge. One column has no gap, and returning early avoids
// a division by zero.
int BadgesGrid::columnGap(int width) {
    const int columns = columnsFor(width);
    if (columns <= 1)
        return 0;
    return std::max(0, (width - 2 * kMargin - columns * kCell) / (columns - 1));
}

// The expand button takes a slot like a badge. The division rounds up: nine slots in four columns
// give (9 + 3) / 4 = 3 rows with two gaps between them. An empty grid is zero high, where the
// formula would otherwise yield a negative gap.
int BadgesGrid::heightForWidth(int width) const {
    const int columns = columnsFor(width);
    const int cells = cellCount() + (m_expand ? 1 : 0);
    const int rows = (cells + columns - 1) / columns;
    return rows == 0 ? 0 : rows * kCell + (rows - 1) * kRowGap;
}

QSize BadgesGrid::sizeHint() const {
    const int width = 2 * kMargin + kColumns * kCell + (kColumns - 1) * 16;
    return QSize(width, heightForWidth(width));
}

// Wide enough for a single cell between the margins, the narrowest form columnsFor falls back to.
QSize BadgesGrid::minimumSizeHint() const {
    return QSize(2 * kMargin + kCell, kCell);
}

void BadgesGrid::resizeEvent(QResizeEvent* event) {
    // The gap follows the width, so the cells move even when the number of columns stays the same.
    placeCells();
    // Fewer columns take more rows.
    if (columnsFor(event->size().width()) != columnsFor(event->oldSize().width()))
        updateGeometry();
}

// Fills slots from left to right and row by row; with four columns, slot 5 lands in row 5 / 4 = 1
// and column 5 % 4 = 1, both counted from zero.
void BadgesGrid::placeCells() {
    const int columns = columnsFor(width());
    const int gap = columnGap(width());
    const int shown = cellCount();
    int slot = 0;
    const auto place = [&](QWidget* cell) {
        const int row = slot / columns;
        const int column = slot % columns;
        cell->move(kMargin + column * (kCell + gap), row * (kCell + kRowGap));
        cell->show();
        ++slot;
    };
    // Hidden cells use up no slot, so the expand button, placed last, directly follows the last
    // visible badge.
    for (int i = 0; i < m_cells.size(); ++i) {
        if (i < shown)
            place(m_cells.at(i));
        else
            m_cells.at(i)->hide();
    }
    if (m_expand)
        place(m_expand);
}

// ---- a history row ----

BadgesHistoryItem::BadgesHistoryItem(const BadgesViewContext& context, const ZanthBadge& badge, QWidget* parent)
    : InkSurface(parent) {
    KitContext& kit = *context.kit;
    setObjectName(QStringLiteral("BadgesHistoryItem"));
    const QString date = dateText(badge.assignedDate);
    setAccessibleName(spokenBadge(badge) + QStringLiteral(", ") + date);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 8, 24, 8);
    row->setSpacing(16);
    row->addWidget(badgePicture(context, badge, 50, this), 0, Qt::AlignVCenter);
    auto* nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(2);
    nameColumn->addWidget(themedText(kit, QStringLiteral("Наименование"), badgeCaptionStyle, this));
    auto* name = themedText(kit, badge.name(), badgeValueStyle, this);
    name->setObjectName(QStringLiteral("BadgesHistoryName"));
    name->setMaxLines(1);
    name->setEllipsis(true);
    nameColumn->addWidget(name);
    // The name column takes the width the picture and the date leave, and a longer name is cut
    // with an ellipsis.
    row->addLayout(nameColumn, 1);
    auto* dateColumn = new QVBoxLayout;
    dateColumn->setSpacing(2);
    auto* dateTitle = themedText(kit, QStringLiteral("Дата"), badgeCaptionStyle, this);
    dateTitle->setAlignment(Qt::AlignRight);
    dateColumn->addWidget(dateTitle);
    auto* dateValue = themedText(kit, date, badgeValueStyle, this);
    dateValue->setObjectName(QStringLiteral("BadgesHistoryDate"));
    dateValue->setAlignment(Qt::AlignRight);
    dateValue->setMaxLines(1);
    dateValue->setEllipsis(true);
    dateColumn->addWidget(dateValue);
    row->addLayout(dateColumn);
    setOnTap([open = context.openBadge, badge] {
        if (open)
            open(badge);
    });
    FocusRing::attach(this);
}

// Digits with leading zeros, so 5 March 2024 becomes 05.03.2024; an invalid date gives an empty
// string.
QString BadgesHistoryItem::dateText(const QDateTime& assigned) {
    return assigned.date().toString(QStringLiteral("dd.MM.yyyy"));
}

// ---- the section ----

BadgesSection::BadgesSection(BadgesViewContext context, Values values, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BadgesSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 8);
    column->setSpacing(0);
    // Without badges or a kit the section hides itself and builds no grid, which is why over tests
    // grid() before using it.
    if (values.badges.isEmpty() || !context.kit) {
        hide();
        return;
    }
    KitContext& kit = *context.kit;
    auto* title = themedText(kit, QStringLiteral("Достижения"), badgesHeaderStyle, this);
    title->setObjectName(QStringLiteral("BadgesTitle"));
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(BadgesGrid::kMargin, 0, BadgesGrid::kMargin, 12);
    titleRow->addWidget(title);
    column->addLayout(titleRow);
    m_grid = new BadgesGrid(context, values.badges, values.expanded, std::move(values.onExpand), this);
    column->addWidget(m_grid);
    if (!values.isCurrentUser)
        return;

    auto* historyRow = new QWidget(this);
    historyRow->setObjectName(QStringLiteral("BadgesHistoryRow"));
    auto* line = new QHBoxLayout(historyRow);
    // The right margin is 8 smaller because the button brings 8 of padding on that side, so its
    // text ends level with kMargin.
    line->setContentsMargins(BadgesGrid::kMargin, 20, BadgesGrid::kMargin - 8, 4);
    line->addWidget(themedText(kit, QStringLiteral("История награждения"),
                               [](const ZanthTheme& theme) { return badgesHeaderStyle(theme).withSize(16); }, historyRow),
                    1);
    const auto allStyle = [](const ZanthTheme& theme) {
        return theme.text(TextRole::labelLarge).withSize(16).withColour(qcolor(theme.colors().accentText));
    };
    FlatTextButton::Settings all;
    all.text = QStringLiteral("Все");
    all.style = allStyle(kit.theme());
    all.padding = QMargins(8, 4, 8, 4);
    // The full list goes to the history, not just the few rows shown below.
    all.onTap = [open = context.openHistory, badges = values.badges] {
        if (open)
            open(badges);
    };
    auto* allButton = new FlatTextButton(std::move(all), historyRow);
    allButton->setObjectName(QStringLiteral("BadgesAllBtn"));
    allButton->setAccessibleName(QStringLiteral("Все"));
    followThemeStyle(kit, allButton->label(), allStyle);
    FocusRing::attach(allButton);
    line->addWidget(allButton, 0, Qt::AlignVCenter);
    column->addWidget(historyRow);
    // Takes the first three badges in the order of the list; nothing is sorted here.
    for (const ZanthBadge& badge : values.badges.mid(0, BadgesStateLocal::kHistoryCount))
        column->addWidget(new BadgesHistoryItem(context, badge, this));
}

// The holder returned stays in the parent's layout for good, while the sections inside it come and
// go with the held list.
QWidget* BadgesSection::over(BadgesViewContext context, BadgesStateLocal& state, bool isCurrentUser,
                             QWidget* parent) {
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("BadgesSectionHolder"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    // Guarded pointer, because the handlers below may run after the store is destroyed.
    QPointer<BadgesStateLocal> store(&state);
    // Remembers the current section from one run of the handler to the next. It is shared so that
    // copies of the handler see the same one, and the inner pointer turns null if the section is
    // deleted elsewhere.
    auto shown = std::make_shared<QPointer<BadgesSection>>();
    // Made in a later turn than the change, never inside the store's notification.
    bindAll(holder, {state.bindableHeldBadges()}, [holder, column, store, shown, context, isCurrentUser] {
        if (!store)
            return;
        if (*shown) {
            // Out of the tree at once: what looks for the badges must not find the old ones.
            (*shown)->hide();
            (*shown)->setParent(nullptr);
            (*shown)->deleteLater();
        }
        Values values;
        values.badges = store->badges();
        // Read before values is moved into the section, since the list may be empty after that.
        const bool any = !values.badges.isEmpty();
        // The flag lives in the store, so a grid the user has opened stays open when its list is
        // replaced.
        values.expanded = store->showBadges();
        values.isCurrentUser = isCurrentUser;
        values.onExpand = [store] {
            if (store)
                store->showOrHideBadges();
        };
        auto* section = new BadgesSection(context, std::move(values), holder);
        *shown = section;
        column->addWidget(section);
        // A hidden holder takes no room in the parent's layout when there are no badges.
        holder->setVisible(any);
        if (BadgesGrid* grid = section->grid()) {
            // A rebuilt grid has its own arrow and must follow the flag itself, so both are
            // connected anew. Otherwise the store would have no live arrow to turn and the tap
            // would leave the new grid unchanged.
            store->setExpandIcon(grid->expandIcon());
            bind(grid, store->bindableShowBadges(), [grid](bool expanded) { grid->setExpanded(expanded); });
        }
    });
    return holder;
}

} // namespace zanth::profile
