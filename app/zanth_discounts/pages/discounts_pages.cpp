#include "discounts_pages.h"

#include "zanth_discounts/stores/discounts_state.h"
#include "zanth_discounts/ui/discount_row.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/services_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/text_utils.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace zanth::discounts {

namespace {

constexpr int kTileHeight = 78;
constexpr int kRowHeight = 88;

struct Tile {
    DiscountSection section;
    const char* picture;
    double heightFactor;
};

// The page's seven rows; a row of one tile is the full width.
const std::vector<std::vector<Tile>>& tileRows() {
    static const std::vector<std::vector<Tile>> rows{
        {{DiscountSection::discountInsuranceProducts, "discount_insurance_products.png", 0.7}},
        {{DiscountSection::discountHealth, "discount_health.png", 0.62},
         {DiscountSection::discountShops, "discount_shops.png", 0.5},
         {DiscountSection::discountBeautyCenters, "discount_beauty_centers.png", 0.37}},
        {{DiscountSection::discountLegalSupport, "discount_legal_support.png", 0.56}},
        {{DiscountSection::discountFoodDeliveryService, "discount_food_delivery_service.png", 0.6},
         {DiscountSection::discountMobileConnection, "discount_mobile_connection.png", 0.58}},
        {{DiscountSection::discountEducationalPrograms, "discount_educational_programs.png", 0.77}},
        {{DiscountSection::discountTravel, "discount_travel.png", 0.58},
         {DiscountSection::discountEntertainment, "discount_entertainment.png", 0.58}},
        {{DiscountSection::discountCateringServices, "discount_catering_services.png", 0.71}},
    };
    return rows;
}

QScrollArea* plainScroll(const QString& name) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

QWidget* skeletonCards(KitContext& kit, QWidget* parent) {
    ZanthSkeletonCards::Settings s;
    s.count = 5;
    s.spacing = 12;
    s.cardHeight = kRowHeight;
    s.radius = 16;
    auto* cards = new ZanthSkeletonCards(kit, s, parent);
    cards->setObjectName(QStringLiteral("Discounts__skeleton"));
    return cards;
}

QWidget* loadingRow(KitContext& kit, QWidget* parent) {
    auto* card = new InfoCardSkeleton(kit, kRowHeight, 16, 0, parent);
    card->setObjectName(QStringLiteral("Discounts__loading_row"));
    card->setFixedHeight(kRowHeight);
    return card;
}

QWidget* emptyResult(KitContext& kit, const QString& text, QWidget* parent) {
    ZanthEmptyResult::Settings empty;
    empty.title = text;
    auto* view = new ZanthEmptyResult(kit, empty, parent);
    view->setObjectName(QStringLiteral("Discounts__empty"));
    return view;
}

int bottomPadding() {
    return int(std::lround(layout::defaultBottomPadding(1280, false)));
}

} // namespace

DiscountsPage::DiscountsPage(DiscountsPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_state(*m_c.discounts) {
    setObjectName(QStringLiteral("DiscountsPage"));
    KitContext& kit = *m_c.kit;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Скидки и льготы");
    page->addWidget(new ZanthAppBar(kit, bar, this));

    QScrollArea* scroll = plainScroll(QStringLiteral("DiscountsPage__scroll"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 28, 24, 24 + bottomPadding());
    column->setSpacing(20);
    int index = 0;
    for (const std::vector<Tile>& tiles : tileRows()) {
        auto* row = new QWidget(body);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(16);
        const bool full = tiles.size() == 1;
        for (const Tile& tile : tiles) {
            ZanthDashboardCard::Settings s;
            s.title = tileText(tile.section);
            s.cornerRadius = 20;
            s.titleAlignment = full ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignTop);
            s.padding = QMargins(12, 12, 12, 12);
            s.background = qcolor(kit.theme().pick(
                kServicesPageStyle.pastel.at(size_t(index) % kServicesPageStyle.pastel.size())));
            s.titleColour = qcolor(kServicesPageStyle.tileTitle);
            ZanthDashboardCardOverflow overflow;
            overflow.picture = QStringLiteral("packages/zanth_common/assets/images/discount/") +
                               QLatin1String(tile.picture);
            overflow.heightFactor = tile.heightFactor;
            overflow.alignment = full ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignBottom);
            s.overflow = overflow;
            const QString name = categoryName(tile.section);
            s.semanticLabel = name;
            s.onTap = [open = m_c.openCategory, name] {
                if (open)
                    open(name);
            };
            auto* card = new ZanthDashboardCard(kit, std::move(s), row);
            card->setFixedHeight(kTileHeight);
            card->setObjectName(QStringLiteral("DiscountsPage__tile_%1").arg(int(tile.section)));
            if (card->surface())
                card->surface()->setAccessibleName(name);
            line->addWidget(card, 1);
            m_tiles << card;
            ++index;
        }
        column->addWidget(row);
    }
    column->addStretch(1);
    scroll->setWidget(body);
    body->setAutoFillBackground(false);
    page->addWidget(scroll, 1);
    m_state.initialize();
}

DiscountsByCategoryPage::DiscountsByCategoryPage(DiscountsPagesContext context, QString category, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_state(*m_c.discounts, std::move(category)) {
    setObjectName(QStringLiteral("DiscountsByCategoryPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = m_state.category();
    bar.titleMaxLines = 2;
    layout->addWidget(new ZanthAppBar(*m_c.kit, bar, this));
    DiscountsState& discounts = *m_c.discounts;
    bind(this, discounts.bindableIsLoading(), [this](bool) { schedule(); });
    bind(this, discounts.bindableDiscountsByCategory(), [this](const DiscountsState::Groups&) { schedule(); });
    bind(this, discounts.bindableCanLoadMore(), [this](bool) { schedule(); });
    followTheme(*m_c.kit, this, [this](const ZanthTheme&) { schedule(); });
    m_state.initialize();
    rebuild();
}

DiscountsByCategoryPage::~DiscountsByCategoryPage() {
    m_state.dispose();
}

void DiscountsByCategoryPage::schedule() {
    if (std::exchange(m_queued, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        rebuild();
    });
}

void DiscountsByCategoryPage::rebuild() {
    KitContext& kit = *m_c.kit;
    DiscountsState& discounts = *m_c.discounts;
    const DiscountsState::Groups groups = discounts.discountsByCategory();
    const auto group = std::find_if(groups.begin(), groups.end(),
                                    [&](const auto& g) { return g.first == m_state.category(); });
    const auto* old = m_body ? m_body->findChild<QScrollArea*>() : nullptr;
    const int scrolledTo = old ? old->verticalScrollBar()->value() : 0;
    delete m_body;
    m_body = new QWidget(this);
    auto* frame = new QVBoxLayout(m_body);
    frame->setContentsMargins(0, 0, 0, 0);
    if (group == groups.end() && !discounts.isLoading()) {
        frame->addWidget(emptyResult(kit, QStringLiteral("По вашему запросу ничего не найдено"), m_body), 1,
                         Qt::AlignCenter);
    } else if (group == groups.end() || (discounts.isLoading() && group->second.isEmpty())) {
        auto* box = new QWidget(m_body);
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(24, 24, 24, 0);
        l->addWidget(skeletonCards(kit, box));
        l->addStretch(1);
        frame->addWidget(box, 1);
    } else {
        const QList<CmsDiscount>& list = group->second;
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(24, 24, 24, bottomPadding());
        column->setSpacing(12);
        for (const CmsDiscount& discount : list)
            column->addWidget(discountRow(kit, discount, [open = m_c.openDiscount, id = discount.id] {
                if (open)
                    open(id);
            }, box));
        QScrollArea* scroll = plainScroll(QStringLiteral("DiscountsByCategoryPage__scroll"));
        if (discounts.canLoadMore()) {
            QWidget* row = loadingRow(kit, box);
            column->addWidget(row);
            // Once for each count: after a failure the row waits for a pull or to come into view anew.
            whenInView(
                scroll, row,
                [this, count = int(list.size())] {
                    if (m_askedAt == count)
                        return;
                    m_askedAt = count;
                    spawn(m_c.discounts, m_c.discounts->loadMore(), "DiscountsState::loadMore");
                },
                [this] { m_askedAt = -1; });
        }
        column->addStretch(1);
        scroll->setWidget(box);
        box->setAutoFillBackground(false);
        scroll->setAccessibleName(m_state.category());
        new PullToRefresh(
            scroll,
            [this]() -> QCoro::Task<void> {
                m_askedAt = -1;
                auto refreshing = m_c.discounts->refreshByCurrentFilter();
                co_await std::move(refreshing);
            },
            qcolor(kit.theme().colors().brandGreen));
        frame->addWidget(scroll);
        QTimer::singleShot(0, scroll, [scroll, scrolledTo] { scroll->verticalScrollBar()->setValue(scrolledTo); });
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body, 1);
    m_body->show();
}

DicsountsByTagPage::DicsountsByTagPage(DiscountsPagesContext context, QString tag, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_state(std::make_unique<DiscountsByTagStateLocal>(m_c.repository, tag)),
      m_title(text::normalizeTag(tag)) {
    setObjectName(QStringLiteral("DicsountsByTagPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = m_title;
    layout->addWidget(new ZanthAppBar(*m_c.kit, bar, this));
    bind(this, m_state->bindableIsLoading(), [this](bool) { schedule(); });
    bind(this, m_state->bindableDataCount(), [this](int) { schedule(); });
    bind(this, m_state->bindableError(), [this](const QString&) { schedule(); });
    followTheme(*m_c.kit, this, [this](const ZanthTheme&) { schedule(); });
    rebuild();
    spawn(m_state.get(), m_state->initialize(), "DiscountsByTagStateLocal::initialize");
}

DicsountsByTagPage::~DicsountsByTagPage() {
    m_state->dispose();
}

void DicsountsByTagPage::schedule() {
    if (std::exchange(m_queued, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        rebuild();
    });
}

void DicsountsByTagPage::rebuild() {
    KitContext& kit = *m_c.kit;
    DiscountsByTagStateLocal& state = *m_state;
    const QList<CmsDiscount>& list = state.data();
    const auto* old = m_body ? m_body->findChild<QScrollArea*>() : nullptr;
    const int scrolledTo = old ? old->verticalScrollBar()->value() : 0;
    delete m_body;
    m_body = new QWidget(this);
    auto* frame = new QVBoxLayout(m_body);
    frame->setContentsMargins(0, 0, 0, 0);
    if (list.isEmpty() && (state.isLoading() || state.hasMore()) && !state.hasError()) {
        auto* box = new QWidget(m_body);
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(24, 16, 24, 16);
        l->addWidget(skeletonCards(kit, box));
        l->addStretch(1);
        frame->addWidget(box, 1);
    } else if (list.isEmpty()) {
        frame->addWidget(emptyResult(kit,
                                     QStringLiteral("Скидки и льготы по тегу ") + m_title +
                                         QStringLiteral(" отсутствуют"),
                                     m_body),
                         1, Qt::AlignCenter);
    } else {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(24, 16, 24, 16);
        column->setSpacing(12);
        for (const CmsDiscount& discount : list)
            column->addWidget(discountRow(kit, discount, [open = m_c.openDiscount, id = discount.id] {
                if (open)
                    open(id);
            }, box));
        QScrollArea* scroll = plainScroll(QStringLiteral("DicsountsByTagPage__scroll"));
        if (state.hasMore()) {
            QWidget* row = skeletonCards(kit, box);
            column->addWidget(row);
            // Once for each count: the store asks a failed page again, so a rebuild alone must not.
            whenInView(
                scroll, row,
                [this, count = int(list.size())] {
                    if (m_askedAt == count)
                        return;
                    m_askedAt = count;
                    spawn(m_state.get(), m_state->loadMore(), "DiscountsByTagStateLocal::loadMore");
                },
                [this] { m_askedAt = -1; });
        }
        column->addStretch(1);
        scroll->setWidget(box);
        box->setAutoFillBackground(false);
        scroll->setAccessibleName(m_title);
        new PullToRefresh(
            scroll,
            [this]() -> QCoro::Task<void> {
                m_askedAt = -1;
                spawn(m_state.get(), m_state->refresh(), "DiscountsByTagStateLocal::refresh");
                co_return;
            },
            qcolor(kit.theme().colors().brandGreen));
        frame->addWidget(scroll);
        QTimer::singleShot(0, scroll, [scroll, scrolledTo] { scroll->verticalScrollBar()->setValue(scrolledTo); });
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body, 1);
    m_body->show();
}

} // namespace zanth::discounts
