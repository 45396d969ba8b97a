/*
 * Shows the offers grouped by category, each group as a section of cards. Changes of the shared
 * offers state go through one scheduler to rebuild(), which picks one of four bodies: skeleton,
 * empty result, sections or failure. sectionsView() builds the sections and also sets m_scroll;
 * whenever that is set, rebuild() attaches a pull-to-refresh to it. A pull calls refresh() on the
 * shared state, and the page learns of the outcome through the same bindings.
 */
#include "promotional_rates_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/section_wrapper.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_promotional_rates/pages/promotional_rate_list_page.h"
#include "zanth_promotional_rates/stores/promotional_rates_page_state_local.h"
#include "zanth_promotional_rates/stores/promotional_rates_state.h"
#include "zanth_promotional_rates/ui/promotion_rate_list.h"
#include "zanth_promotional_rates/ui/offer_stops.h"
#include "zanth_common/ui/theme/promotional_rates_styles.h"

#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::promotional_rates {

namespace {

constexpr const char* kNothingFound = "По вашему запросу ничего не найдено";

// Two groups of three cards, 32 apart, stand in for the sections. The box has no parent yet;
// rebuild() gives it one.
QWidget* loadingSkeleton(KitContext& kit) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("PromotionalRatesPage__skeleton"));
    box->setAccessibleName(QStringLiteral("Загрузка"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 0);
    column->setSpacing(32);
    for (int list = 0; list < 2; ++list) {
        ZanthSkeletonCards::Settings s;
        s.count = 3;
        s.cardHeight = 88;
        s.radius = 20;
        s.spacingAfterLast = false;
        column->addWidget(new ZanthSkeletonCards(kit, s, box));
    }
    column->addStretch(1);
    return box;
}

} // namespace

PromotionalRatesPage::PromotionalRatesPage(PromotionalRatesPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("PromotionalRatesPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Предложения для сотрудников");
    layout->addWidget(new ZanthAppBar(*m_c.kit, bar, this));
    m_state = std::make_unique<PromotionalRatesPageStateLocal>(*m_c.offers);
    // Only the first call builds at once. After that, changes made in one turn of the event loop
    // are gathered into one rebuild, so new offers and a dropped loading flag redraw the page
    // once.
    const auto schedule = [this] {
        if (!m_body)
            return rebuild();
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_rebuildQueued = false;
            rebuild();
        });
    };
    // Bound before initialize() is started below, so the changes its load makes are seen. The
    // constructor has no rebuild() of its own: the first body comes through these bindings.
    bind(this, m_c.offers->bindableIsLoading(), [schedule](bool) { schedule(); });
    bind(this, m_c.offers->bindableError(), [schedule](const QString&) { schedule(); });
    bind(this, m_c.offers->bindableCollections(), [schedule](const QList<CmsPromotionalRates>&) { schedule(); });
    // Every opening asks for the offers again.
    spawn(this, m_state->initialize(), "PromotionalRatesPage::initialize");
}

PromotionalRatesPage::~PromotionalRatesPage() { m_state->dispose(); }

void PromotionalRatesPage::rebuild() {
    KitContext& kit = *m_c.kit;
    PromotionalRatesState& offers = *m_c.offers;
    // The pull was made on the scroll area, which is m_body itself in the cases that have one, so
    // it goes first, while that widget still exists.
    delete m_pull;
    m_pull = nullptr;
    delete m_body;
    m_body = nullptr;
    m_skeleton = nullptr;
    m_empty = nullptr;
    m_scroll = nullptr;
    m_sections.clear();
    // The first match wins: loading hides earlier offers and errors, and an error hides offers
    // still in the state. The skeleton and the empty result leave m_scroll null, so they get no
    // pull.
    if (offers.isLoading()) {
        m_body = m_skeleton = loadingSkeleton(kit);
    } else if (offers.error().isEmpty() && offers.collections().isEmpty()) {
        ZanthEmptyResult::Settings s;
        s.title = QString::fromUtf8(kNothingFound);
        m_body = m_empty = new ZanthEmptyResult(kit, s);
    } else if (offers.error().isEmpty()) {
        m_body = sectionsView();
    } else {
        // The failure a quarter of the height down, in a list a pull runs again.
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        // Inside the page's side margins, as the sections are.
        column->setContentsMargins(24, height() / 4, 24, 0);
        ZanthEmptyResult::Settings s;
        s.title = offers.error();
        m_empty = new ZanthEmptyResult(kit, s, holder);
        column->addWidget(m_empty);
        column->addStretch(1);
        m_scroll = layout::transparentScrollArea(holder);
        m_body = m_scroll;
    }
    ringScroll(m_scroll, QStringLiteral("Предложения для сотрудников"));
    m_body->setParent(this);
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body, 1);
    if (m_scroll) {
        PromotionalRatesState* state = m_c.offers;
        // The captured pointer is read before the first suspension, and the task then lives in the
        // coroutine's own frame. The wait thus needs nothing from the closure, which a rebuild may
        // delete along with the pull in the meantime.
        m_pull = new PullToRefresh(m_scroll, [state]() -> QCoro::Task<void> {
            auto refreshing = state->refresh();
            co_await std::move(refreshing);
        }, qcolor(kit.theme().colors().brandGreen));
    }
    m_body->show();
}

QWidget* PromotionalRatesPage::sectionsView() {
    KitContext& kit = *m_c.kit;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("PromotionalRatesPage__sections"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 0, int(layout::defaultBottomPadding(width(), false)));
    column->setSpacing(24);
    int position = 0;
    for (const auto& [category, offers] : m_c.offers->groupedByCategory()) {
        // Counts from one: position 0 is the first section and takes the odd colour, position 1
        // the even one.
        const bool odd = position % 2 == 0;
        ++position;
        PromotionRateList::Settings list;
        // From three offers on only the first two get cards, and the same limit below adds the
        // link to all of them: five offers give two cards and a count of 5, two offers give two
        // cards and no link. Change both limits together, or offers are cut with no link to reach
        // them.
        list.offers = offers.size() >= 3 ? offers.mid(0, 2) : offers;
        list.placeholder = QColor::fromRgba(odd ? kPromotionalRatesStyle.oddSection : kPromotionalRatesStyle.evenSection);
        list.storageBase = m_c.storageBase;
        list.onOpen = m_c.openOffer;
        ZanthSectionWrapper::Settings s;
        s.title = category;
        s.child = new PromotionRateList(kit, std::move(list));
        s.childPadding = QMargins(24, 12, 24, 0);
        // "Все" ends where the cards under it end, clear of the scroll bar.
        s.titlePadding = QMargins(24, 12, 24, 0);
        if (offers.size() >= 3) {
            s.itemCount = int(offers.size());
            // The link outlives this loop, so it holds copies of the category and of the full
            // list, not just the two cards. The check comes before the page is made, because the
            // page has no parent and showPage is what takes it.
            s.onShowAll = [this, category = category, all = offers] {
                if (!m_c.showPage)
                    return;
                PromotionalRatesPagesContext c = m_c;
                m_c.showPage(new PromotionalRateListPage(c, category, all));
            };
        }
        auto* section = new ZanthSectionWrapper(kit, std::move(s), content);
        section->setObjectName(QStringLiteral("PromotionalRatesPage__section"));
        section->setAccessibleName(category);
        // Every section has its "Все": the reader names whose.
        nameStops(section->link(), QStringLiteral("Все: ") + category);
        column->addWidget(section);
        m_sections.append(section);
    }
    column->addStretch(1);
    m_scroll = layout::transparentScrollArea(content);
    m_scroll->setObjectName(QStringLiteral("PromotionalRatesPage__list"));
    return m_scroll;
}

} // namespace zanth::promotional_rates
