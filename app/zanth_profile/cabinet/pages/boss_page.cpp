/*
 * Builds the manager's landing page: an app bar above a row of two cards, whose taps run the
 * callbacks handed in with the context. The row places the cards by its own arithmetic instead of
 * a Qt layout, so its height has to be derived from its width. On a resize the page asks the row
 * for the height that suits the page's width and fixes it. The row's own resize event then sets
 * the card geometry.
 */
#include "boss_page.h"

#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/theme/cabinet_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QVBoxLayout>

namespace zanth::profile {

namespace {

// Two columns of tiles a little wider than high (37 to 34), with equal gaps and margins.
class TilesRow : public QWidget {
public:
    // The vertical policy is Fixed with height-for-width set, so a layout takes the height from
    // heightForWidth rather than stretching the row.
    explicit TilesRow(QWidget* parent) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // Places the tiles at once, because adding one does not by itself send the row a resize event.
    // The index in m_tiles is the column, so tiles stand from left to right in the order they are
    // added.
    void add(QWidget* tile) {
        tile->setParent(this);
        m_tiles << tile;
        place();
    }
    bool hasHeightForWidth() const override { return true; }
    // The two gaps are the top and bottom margins. For a width of 360 the cell is (360 - 48) / 2 =
    // 156 wide, 156 * 34 / 37 is cut to 143, and the row is 143 + 32 = 175 high.
    int heightForWidth(int width) const override { return static_cast<int>(cellWidth(width) * 34.0 / 37.0) + 2 * kGap; }
    QSize sizeHint() const override { return QSize(360, heightForWidth(360)); }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    static constexpr int kGap = 16;
    // Three gaps are taken off: left edge, middle and right edge. Below a width of 48 the result
    // would turn negative, so it is held at zero.
    static double cellWidth(int width) { return std::max(0.0, (width - 3.0 * kGap) / 2.0); }
    // The cell width is cut to whole pixels before the height is taken from it, so a tile is never
    // higher than the space heightForWidth reserves. At a width of 360 the tiles start at x = 16
    // and x = 16 + 172 = 188, and the second ends at 344, which leaves the 16 margin.
    void place() {
        const int cell = static_cast<int>(cellWidth(width()));
        const int height = static_cast<int>(cell * 34.0 / 37.0);
        for (int i = 0; i < m_tiles.size(); ++i)
            m_tiles[i]->setGeometry(kGap + i * (cell + kGap), kGap, cell, height);
    }
    QList<QWidget*> m_tiles;
};

} // namespace

// The context is not stored: the tap callbacks are copied into the cards. The kit pointer is
// dereferenced without a check, so it must be set.
BossPage::BossPage(CabinetPagesContext context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BossPage"));
    KitContext& kit = *context.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Кабинет руководителя");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    layout->addWidget(new ZanthAppBar(kit, bar, this));
    auto* tiles = new TilesRow(this);
    // Captures the constructor's locals by reference, so it must not be kept beyond the
    // constructor. One factor serves for both the width and the height of the overflowing picture.
    const auto tile = [&](const QString& name, const QString& title, Argb colour, const QString& picture,
                          double factor, std::function<void()> tap) {
        ZanthDashboardCard::Settings s;
        s.title = title;
        s.background = qcolor(colour);
        s.cornerRadius = 20;
        s.padding = QMargins(16, 16, 16, 16);
        s.themeSurfaceInDark = true;
        ZanthDashboardCardOverflow overflow;
        overflow.picture = picture;
        overflow.widthFactor = factor;
        overflow.heightFactor = factor;
        s.overflow = overflow;
        s.onTap = std::move(tap);
        s.semanticLabel = title;
        auto* card = new ZanthDashboardCard(kit, std::move(s), tiles);
        card->setObjectName(name);
        card->setAccessibleName(title);
        return card;
    };
    m_team = tile(QStringLiteral("BossTeamTile"), QStringLiteral("Моя команда"), kCabinetStyle.teamTile,
                  QStringLiteral("packages/zanth_common/assets/images/common/staff.png"), 0.6, context.openSubordinates);
    m_analytics = tile(QStringLiteral("BossAnalyticsTile"), QStringLiteral("Аналитические панели"),
                       kCabinetStyle.analyticsTile,
                       QStringLiteral("packages/zanth_common/assets/images/services/analytics.png"), 0.8,
                       context.openAnalyze);
    tiles->add(m_team);
    tiles->add(m_analytics);
    m_tiles = tiles;
    layout->addWidget(tiles);
    layout->addStretch();
}

void BossPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The row's height follows the page's width: the tiles keep their proportions.
    m_tiles->setFixedHeight(m_tiles->heightForWidth(width()));
}

} // namespace zanth::profile
