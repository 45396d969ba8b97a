#pragma once

#include "zanth_common/models/user/zanth_badge.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_style.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class ZanthRotatedIcon;
} // namespace zanth

namespace zanth::profile {

class BadgesStateLocal;

// What the badges' views need of the program.
struct BadgesViewContext {
    KitContext* kit = nullptr;
    // The file storage's address; empty: the badges show the image view without a picture.
    QString storageBase;
    // The details dialog of one badge, and the history page of a list.
    std::function<void(ZanthBadge badge)> openBadge;
    std::function<void(QList<ZanthBadge> badges)> openHistory;
};

// The badges' small grey captions and their values.
TextStyle badgeCaptionStyle(const ZanthTheme& theme);
TextStyle badgeValueStyle(const ZanthTheme& theme);

// A badge's round picture of that side.
QWidget* badgePicture(const BadgesViewContext& context, const ZanthBadge& badge, int side, QWidget* parent);

// The employee's badges five a row: the first four while collapsed, all of them while expanded,
// and after more than four the expand button. The badges beyond the fourth are made when the grid
// first expands.
class BadgesGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;
    static constexpr int kCell = 50;
    static constexpr int kRowGap = 8;
    static constexpr int kMargin = 24;
    static constexpr int kMinGap = 8;

    BadgesGrid(BadgesViewContext context, QList<ZanthBadge> badges, bool expanded, std::function<void()> onExpand,
               QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    int badgeCount() const { return static_cast<int>(m_badges.size()); }
    // The badge cells shown now, in order; the expand button is not among them.
    QList<QWidget*> shownBadges() const;
    InkSurface* expandButton() const { return m_expand; }
    ZanthRotatedIcon* expandIcon() const { return m_expandIcon; }

    // Five columns whose cells fill the row between the margins; fewer, at least 8 apart, where
    // five do not fit, so that a narrow pane cuts no badge off.
    static int columnsFor(int width);
    static int columnGap(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* cellFor(int index);
    int cellCount() const;
    void placeCells();

    BadgesViewContext m_context;
    QList<ZanthBadge> m_badges;
    QList<QWidget*> m_cells;
    InkSurface* m_expand = nullptr;
    ZanthRotatedIcon* m_expandIcon = nullptr;
    bool m_expanded = false;
};

// One row of the award history: the picture, the name and the date; a tap opens the details.
class BadgesHistoryItem : public InkSurface {
    Q_OBJECT
public:
    BadgesHistoryItem(const BadgesViewContext& context, const ZanthBadge& badge, QWidget* parent = nullptr);

    static QString dateText(const QDateTime& assigned);
};

// The card's section "Достижения" over plain values: the header, the grid and, on the signed-in
// user's own card, the award history's first rows with "Все". Nothing at all without badges.
class BadgesSection : public QWidget {
    Q_OBJECT
public:
    struct Values {
        QList<ZanthBadge> badges;
        bool expanded = false;
        bool isCurrentUser = false;
        std::function<void()> onExpand;
    };

    BadgesSection(BadgesViewContext context, Values values, QWidget* parent = nullptr);

    // The section over the card's store, made anew when the held badges change: the grid follows
    // its expanded flag, the button turns it.
    static QWidget* over(BadgesViewContext context, BadgesStateLocal& state, bool isCurrentUser,
                         QWidget* parent = nullptr);

    BadgesGrid* grid() const { return m_grid; }

private:
    BadgesGrid* m_grid = nullptr;
};

} // namespace zanth::profile
