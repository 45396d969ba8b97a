#include "self_services_workspace_page.h"

#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/theme/claims_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <QVBoxLayout>

namespace zanth::claims {

namespace {

// Two columns 16 apart, tiles 37 wide for 34 high, the grid padded by 24.
class TileSkeleton : public SkeletonShapes {
public:
    TileSkeleton(KitContext& kit, QWidget* parent) : SkeletonShapes(kit, parent) {}
    QList<Shape> shapes() const override { return {Shape{QRectF(rect()), 20, false}}; }
};

class TileGrid : public QWidget {
public:
    explicit TileGrid(QWidget* parent) : QWidget(parent) {}
    void setTiles(QList<QWidget*> tiles) {
        m_tiles = std::move(tiles);
        place();
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place() {
        const int pad = 24;
        const int gap = 16;
        // On a wide window the tiles keep a phone's size, so that all four stay in view.
        const int w = std::clamp((width() - 2 * pad - gap) / 2, 0, 240);
        const int h = static_cast<int>(w / 1.088235294117647);
        for (int i = 0; i < m_tiles.size(); ++i) {
            const int row = i / 2;
            const int column = i % 2;
            m_tiles[i]->setGeometry(pad + column * (w + gap), pad + row * (h + gap), w, h);
            m_tiles[i]->show();
        }
        setMinimumHeight(pad * 2 + ((static_cast<int>(m_tiles.size()) + 1) / 2) * (h + gap));
    }
    QList<QWidget*> m_tiles;
};

} // namespace

SelfServicesWorkspacePage::SelfServicesWorkspacePage(ClaimsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("SelfServicesWorkspacePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Заявки и справки");
    layout->addWidget(new ZanthAppBar(*m_context.kit, bar, this));
    m_grid = new TileGrid(this);
    layout->addWidget(m_grid);
    layout->addStretch();
    bind(this, m_context.state->bindableTypes(), [this](const QList<ClaimTypeModel>&) { rebuild(); });
    bind(this, m_context.state->bindableIsLoading(), [this](bool) { rebuild(); });
}

SelfServicesWorkspacePage::~SelfServicesWorkspacePage() {
    // Leaving the workspace resets the list state; the types stay for the next visit.
    if (m_context.state)
        m_context.state->dispose();
}

void SelfServicesWorkspacePage::rebuild() {
    qDeleteAll(m_tiles);
    m_tiles.clear();
    qDeleteAll(m_skeletons);
    m_skeletons.clear();
    ClaimsState& state = *m_context.state;
    auto* grid = static_cast<TileGrid*>(m_grid);
    if (state.isLoading()) {
        // Tile-shaped placeholders until the offered types are known.
        for (int i = 0; i < 4; ++i) {
            auto* skeleton = new TileSkeleton(*m_context.kit, m_grid);
            skeleton->setObjectName(QStringLiteral("WorkspaceTileSkeleton-%1").arg(i));
            m_skeletons << skeleton;
        }
        grid->setTiles(m_skeletons);
        return;
    }
    const QList<ClaimTypeModel> types = state.types();
    struct Tile {
        QString name;
        QString title;
        Argb colour;
        QString picture;
        std::optional<double> heightFactor;
        std::optional<double> widthFactor;
        std::function<void()> tap;
    };
    QList<Tile> shown;
    if (ClaimsState::showClaimsEntries(types) || ClaimsState::showMaterialAidEntry(types)) {
        const bool claims = ClaimsState::showClaimsEntries(types);
        ClaimsState* store = m_context.state;
        shown << Tile{QStringLiteral("ClaimsTile"),
                      claims ? QStringLiteral("Заявки") : QStringLiteral("Материальная помощь"),
                      kClaimsStyle.claimsTile,
                      QStringLiteral("packages/zanth_common/assets/images/services/issue_invoice.png"),
                      0.55,
                      std::nullopt,
                      [this, store] {
                          if (ClaimsState::showClaimsEntries(store->types()))
                              m_context.goToClaimsWorkspace();
                          else
                              m_context.goToClaimMaterialAidPage();
                      }};
    }
    if (!state.workAndSalaryTypes().isEmpty())
        shown << Tile{QStringLiteral("CertificatesTile"), QStringLiteral("Справки"), kClaimsStyle.certificatesTile,
                      QStringLiteral("packages/zanth_common/assets/images/services/claims.png"), 0.6, std::nullopt,
                      [this] { m_context.goToClaimsListPage(ClaimsEntryType::workAndSalary); }};
    if (!state.passBlockingTypes().isEmpty())
        shown << Tile{QStringLiteral("PassBlockingTile"), QStringLiteral("Блокировка пропуска"),
                      kClaimsStyle.passBlockingTile,
                      QStringLiteral("packages/zanth_common/assets/images/services/block_id.png"), std::nullopt,
                      std::nullopt, [this] { m_context.goToPassBlock(); }};
    if (!state.request8888Types().isEmpty())
        shown << Tile{QStringLiteral("ServiceDeskTile"), QStringLiteral("8888"), kClaimsStyle.serviceDeskTile,
                      QStringLiteral("packages/zanth_common/assets/images/services/8888.png"), std::nullopt, 0.65,
                      [this] { m_context.goToClaimsListPage(ClaimsEntryType::request8888); }};
    QList<QWidget*> widgets;
    for (const Tile& tile : shown) {
        ZanthDashboardCard::Settings s;
        s.title = tile.title;
        s.background = qcolor(tile.colour);
        s.titleColour = qcolor(kClaimsStyle.tileTitle);
        s.cornerRadius = 20;
        s.padding = QMargins(16, 16, 16, 16);
        ZanthDashboardCardOverflow overflow;
        overflow.picture = tile.picture;
        overflow.heightFactor = tile.heightFactor;
        overflow.widthFactor = tile.widthFactor;
        overflow.rightInset = tile.heightFactor == 0.55 ? 24 : 0;
        overflow.bottomInset = tile.heightFactor == 0.55 ? 16 : 0;
        s.overflow = overflow;
        s.onTap = tile.tap;
        s.semanticLabel = QString(tile.title).replace(QLatin1Char('\n'), QLatin1Char(' '));
        auto* card = new ZanthDashboardCard(*m_context.kit, std::move(s), m_grid);
        card->setObjectName(tile.name);
        card->setAccessibleName(tile.title);
        m_tiles << card;
        widgets << card;
    }
    grid->setTiles(widgets);
}

ClaimsWorkspacePage::ClaimsWorkspacePage(ClaimsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("ClaimsWorkspacePage"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The rows follow the offered types; a change lands after the store's own turn.
    bind(this, m_context.state->bindableTypes(), [this](const QList<ClaimTypeModel>&) {
        QTimer::singleShot(0, this, [this] { rebuild(); });
    });
    rebuild();
}

void ClaimsWorkspacePage::rebuild() {
    KitContext& kit = *m_context.kit;
    const QList<ClaimTypeModel> types = m_context.state->types();
    struct Row {
        ClaimsEntryType entry;
        bool listed;
        QString title;
        QString name;
        QString picture;
    };
    const QList<Row> all{
        {ClaimsEntryType::materialAid, ClaimsState::showMaterialAidEntry(types),
         QStringLiteral("Заявка на материальную помощь"), QStringLiteral("MaterialAidRow"), QStringLiteral("postcash.png")},
        {ClaimsEntryType::supplyRequests, ClaimsState::showSupplyClaimsEntry(types),
         QStringLiteral("Заявки на снабжение"), QStringLiteral("SupplyRow"), QStringLiteral("note.png")},
        {ClaimsEntryType::recruitment, ClaimsState::showRecruitmentEntry(types),
         QStringLiteral("Заявка на подбор персонала"), QStringLiteral("RecruitmentRow"), QStringLiteral("person.png")},
    };
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 12);
    rows->setSpacing(12);
    m_rows.clear();
    for (const Row& row : all) {
        if (!row.listed)
            continue;
        ZanthMenuListTile::Settings s;
        s.title = row.title;
        s.picture = QStringLiteral("packages/zanth_common/assets/images/menu/") + row.picture;
        s.borderColour = qcolor(kit.theme().pick(kClaimsStyle.menuBorder));
        s.borderWidth = 1;
        s.semanticLabel = row.title;
        const ClaimsEntryType entry = row.entry;
        auto open = m_context.goToClaimsListPage;
        s.onTap = [open, entry] { open(entry); };
        auto* tile = new ZanthMenuListTile(kit, s);
        tile->setObjectName(row.name);
        rows->addWidget(tile);
        m_rows << tile;
    }
    ZanthCmsContentPageWrapper::Settings page;
    page.title = QStringLiteral("Заявки");
    page.imageUrl = QStringLiteral("packages/zanth_common/assets/images/pages/mission_v2.png");
    page.headerHeight = 156;
    page.imageAlignment = Qt::AlignTop | Qt::AlignHCenter;
    page.content = content;
    page.contentPadding = QMargins(24, 24, 24, 24);
    auto* built = new ZanthCmsContentPageWrapper(kit, std::move(page), this);
    if (m_page) {
        m_layout->replaceWidget(m_page, built);
        m_page->hide();
        m_page->deleteLater();
    } else {
        m_layout->addWidget(built);
    }
    m_page = built;
}

} // namespace zanth::claims
