#include "boss_page.h"

#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/theme/cabinet_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace zanth::profile {

namespace {

// Two columns of tiles a little wider than high (37 to 34).
class TilesRow : public QWidget {
public:
    explicit TilesRow(QWidget* parent) : QWidget(parent) {
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(kGap, kGap, kGap, kGap);
        m_grid->setSpacing(kGap);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void add(QWidget* tile, int column) { m_grid->addWidget(tile, 0, column); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const double cell = (width - 3.0 * kGap) / 2.0;
        return static_cast<int>(cell * 34.0 / 37.0) + 2 * kGap;
    }
    QSize sizeHint() const override { return QSize(360, heightForWidth(360)); }

private:
    static constexpr int kGap = 16;
    QGridLayout* m_grid;
};

} // namespace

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
    tiles->add(m_team, 0);
    tiles->add(m_analytics, 1);
    layout->addWidget(tiles);
    layout->addStretch();
}

} // namespace zanth::profile
