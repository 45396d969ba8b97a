/*
 * Draws three pages: a fixed board of section tiles, the discounts of one section, and the
 * discounts of one tag. The two list pages work alike: rebuild reads the store and shows a
 * skeleton, an empty result or a DiscountList. The placeholder in m_body is replaced at every
 * rebuild, while the list is made once, on the first discounts, and from then on only fed, shown
 * or hidden. The section page reads the DiscountsState handed in through the context; the tag page
 * makes and owns its store.
 */
#include "discounts_pages.h"

#include "zanth_discounts/stores/discounts_state.h"
#include "zanth_discounts/ui/discount_list.h"
#include "zanth_discounts/ui/discount_row.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/content/tag_page_frame.h"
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
constexpr int kRowHeight = 88; // a discount row, and the skeleton cards standing for them

// picture is a bare file name, which the page puts after its asset folder; heightFactor goes to
// the card's overflow picture unchanged.
struct Tile {
    DiscountSection section;
    const char* picture;
    double heightFactor;
};

// The page's seven rows; a row of one tile is the full width.
const std::vector<std::vector<Tile>>& tileRows() {
    // Built once, at the first call. The order here is the order on screen and also decides the
    // colours, since the page numbers the tiles straight through the rows: the health tile is 1
    // and the catering tile 10.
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

// Made without a parent; adding it to the page's layout gives it one. The resizable body follows
// the viewport's width, so the tile rows stretch with the page.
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
    // As many cards as one page of the repository holds, but set apart from kPageSize: a change
    // there does not reach this count.
    s.count = 5;
    s.spacing = 12;
    s.cardHeight = kRowHeight;
    s.radius = 16;
    auto* cards = new ZanthSkeletonCards(kit, s, parent);
    cards->setObjectName(QStringLiteral("Discounts__skeleton"));
    return cards;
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

// kit and discounts are dereferenced straight away, so both must be set. The tiles are laid out
// once, here, and are not bound to the store.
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
            // index counts tiles across all rows, and the remainder keeps it inside the palette:
            // with six colours, tiles 0 and 6 would share one.
            s.background = qcolor(kit.theme().pick(
                kServicesPageStyle.pastel.at(size_t(index) % kServicesPageStyle.pastel.size())));
            s.titleColour = qcolor(kServicesPageStyle.tileTitle);
            ZanthDashboardCardOverflow overflow;
            overflow.picture = QStringLiteral("packages/zanth_common/assets/images/discount/") +
                               QLatin1String(tile.picture);
            overflow.heightFactor = tile.heightFactor;
            overflow.alignment = full ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignBottom);
            s.overflow = overflow;
            // The visible title comes from tileText, but the accessible name and the value passed
            // to openCategory are this one, so the two may differ.
            const QString name = categoryName(tile.section);
            s.semanticLabel = name;
            // The lambda holds copies of the callback and the name, because name goes out of scope
            // with the loop step while the card lives on. With no openCategory set, a tap does
            // nothing.
            s.onTap = [open = m_c.openCategory, name] {
                if (open)
                    open(name);
            };
            auto* card = new ZanthDashboardCard(kit, std::move(s), row);
            card->setFixedHeight(kTileHeight);
            card->setObjectName(QStringLiteral("DiscountsPage__tile_%1").arg(int(tile.section)));
            if (card->surface())
                card->surface()->setAccessibleName(name);
            // Equal stretch shares the row evenly: three tiles get about a third of the width
            // each, a single one all of it.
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

// category is moved into m_state, so the title and the later lookups read it back from there and
// not from the parameter.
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
    // Loading, groups and canLoadMore are what rebuild reads from the shared store, so each is
    // bound. A rebuild throws widgets away, which is why changes go through m_turn and do not call
    // it directly.
    bind(this, discounts.bindableIsLoading(), [this](bool) { schedule(); });
    bind(this, discounts.bindableDiscountsByCategory(), [this](const DiscountsState::Groups&) { schedule(); });
    bind(this, discounts.bindableCanLoadMore(), [this](bool) { schedule(); });
    followTheme(*m_c.kit, this, [this](const ZanthTheme&) {
        // The list outlives rebuilds and has to be told to redraw itself; it is null until
        // discounts have first been shown.
        if (m_list)
            m_list->redraw();
        schedule();
    });
    m_state.initialize();
    // Puts a body under the bar at once, without waiting for a scheduled rebuild; coming after
    // initialize, it reads the store as that call left it.
    rebuild();
}

DiscountsByCategoryPage::~DiscountsByCategoryPage() {
    // Runs while the members and child widgets still exist, as a destructor's body comes before
    // their destruction.
    m_state.dispose();
}

void DiscountsByCategoryPage::schedule() {
    m_turn.schedule();
}

void DiscountsByCategoryPage::rebuild() {
    KitContext& kit = *m_c.kit;
    DiscountsState& discounts = *m_c.discounts;
    // Kept in a local so that begin, end and the later reads through group belong to one
    // container.
    const DiscountsState::Groups groups = discounts.discountsByCategory();
    const auto group = std::find_if(groups.begin(), groups.end(),
                                    [&](const auto& g) { return g.first == m_state.category(); });
    // Deleting a widget also takes it out of the layout. On the first run m_body is null and
    // delete does nothing.
    delete m_body;
    m_body = new QWidget(this);
    auto* frame = new QVBoxLayout(m_body);
    frame->setContentsMargins(0, 0, 0, 0);
    // A missing group counts as no result only once loading is over; until then the skeleton
    // shows, as it does for a group still empty during loading. A group that already holds
    // discounts keeps its list, so fetching the next page does not swap the rows for a skeleton.
    // The end test must stay ahead of group->second, which is invalid without a group.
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
        if (!m_list) {
            DiscountList::Settings list;
            list.name = QStringLiteral("DiscountsByCategoryPage__scroll");
            list.accessible = m_state.category();
            list.top = 24;
            list.bottom = bottomPadding();
            list.open = m_c.openDiscount;
            list.more = [this] { spawn(m_c.discounts, m_c.discounts->loadMore(), "DiscountsState::loadMore"); };
            // Hands back the store's own task, so awaiting it waits for the reload itself.
            list.refresh = [this]() -> QCoro::Task<void> { return m_c.discounts->refreshByCurrentFilter(); };
            m_list = new DiscountList(kit, std::move(list), this);
            // The cast relies on the QVBoxLayout installed by the constructor.
            static_cast<QVBoxLayout*>(layout())->addWidget(m_list, 1);
        }
        m_list->setDiscounts(group->second, discounts.canLoadMore());
        m_list->show();
        // This new body is empty and was not put in the layout; it stays hidden until the next
        // rebuild deletes it.
        m_body->hide();
        return;
    }
    // A hidden widget takes no room in a layout, so the placeholder gets all the space under the
    // bar.
    if (m_list)
        m_list->hide();
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body, 1);
    m_body->show();
}

// tag serves both the store and the title, so it is not moved. The store gets it as given; only
// the title is normalized.
DicsountsByTagPage::DicsountsByTagPage(DiscountsPagesContext context, QString tag, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_state(std::make_unique<DiscountsByTagStateLocal>(m_c.repository, tag)),
      m_title(text::normalizeTag(tag)) {
    setObjectName(QStringLiteral("DicsountsByTagPage"));
    // Has to come before rebuild, which casts layout() to a QVBoxLayout: this constructor sets no
    // layout itself. m_turn goes along with the store, as no change of the store is bound here.
    frameTagPage(*this, *m_c.kit, m_title, *m_state, m_turn);
    QObject::connect(m_c.kit, &KitContext::themeChanged, this, [this] {
        if (m_list)
            m_list->redraw();
    });
    rebuild();
    spawn(m_state.get(), m_state->initialize(), "DiscountsByTagStateLocal::initialize");
}

DicsountsByTagPage::~DicsountsByTagPage() {
    m_state->dispose();
}

void DicsountsByTagPage::schedule() {
    m_turn.schedule();
}

void DicsountsByTagPage::rebuild() {
    KitContext& kit = *m_c.kit;
    DiscountsByTagStateLocal& state = *m_state;
    // A reference into the store, not a copy: nothing may change the store's data before
    // setDiscounts has read it.
    const QList<CmsDiscount>& list = state.data();
    delete m_body;
    m_body = new QWidget(this);
    auto* frame = new QVBoxLayout(m_body);
    frame->setContentsMargins(0, 0, 0, 0);
    // An empty list is not yet a result while the store loads or still has pages to ask for. An
    // error ends that wait: with nothing loaded and hasError true, the next branch shows the empty
    // result even if hasMore is true. With five discounts loaded before the error, neither branch
    // applies and the list stays.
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
        if (!m_list) {
            DiscountList::Settings settings;
            settings.name = QStringLiteral("DicsountsByTagPage__scroll");
            settings.accessible = m_title;
            settings.top = 16;
            settings.bottom = 16;
            settings.cardsForLoading = true;
            settings.open = m_c.openDiscount;
            // Once for each count (the list sees to it): the store asks a failed page again itself.
            settings.more = [this] { spawn(m_state.get(), m_state->loadMore(), "DiscountsByTagStateLocal::loadMore"); };
            // Unlike on the section page, the returned task does not await the refresh, so its end
            // does not mean that new data has come.
            settings.refresh = [this]() -> QCoro::Task<void> {
                spawn(m_state.get(), m_state->refresh(), "DiscountsByTagStateLocal::refresh");
                co_return;
            };
            m_list = new DiscountList(kit, std::move(settings), this);
            static_cast<QVBoxLayout*>(layout())->addWidget(m_list, 1);
        }
        m_list->setDiscounts(list, state.hasMore());
        m_list->show();
        m_body->hide();
        return;
    }
    if (m_list)
        m_list->hide();
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body, 1);
    // A child added to a parent that is already visible stays hidden until it is shown.
    m_body->show();
}

} // namespace zanth::discounts
