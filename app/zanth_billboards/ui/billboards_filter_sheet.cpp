/*
 * Lets the user put together the board's filters on a local copy and hands them over when applied.
 * The constructor loads the board's current filters into m_state, builds the fixed parts (bar,
 * date picker, scroll area) and binds to both the local state and the board. A change in a bound
 * value goes through scheduleSections to rebuildSections, which makes the chips anew and ends in
 * rebuildButtons. Chip taps change m_state alone, so the selection shown comes back through that
 * same path. apply passes the result to closeSheet, while pickCity also adds to the board's
 * favourite cities.
 */
#include "billboards_filter_sheet.h"

#include "zanth_billboards/stores/billboard_filters_state_local.h"
#include "zanth_billboards/stores/billboards_state.h"
#include "zanth_billboards/ui/billboard_card.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/interval_date_picker.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::billboards {

namespace {

TextStyle headingStyle(const ZanthTheme& t) {
    return t.text(TextRole::bodyLarge).withSize(16).withWeight(500).withColour(qcolor(t.colors().primaryText));
}

// The label is set on the chip's inner surface as well, as that is the part given a spoken name.
ZanthChoiceChip* choiceChip(KitContext& kit, const QString& label, bool selected, std::function<void()> tap,
                            QWidget* parent) {
    ZanthChoiceChip::Settings settings;
    settings.label = label;
    settings.selected = selected;
    settings.onSelected = std::move(tap);
    auto* chip = new ZanthChoiceChip(kit, settings, parent);
    chip->setObjectName(QStringLiteral("BillboardsFilterChip"));
    if (InkSurface* surface = chip->surface()) {
        surface->setObjectName(QStringLiteral("BillboardsFilterChipSurface"));
        surface->setAccessibleName(label);
    }
    return chip;
}

} // namespace

BillboardsFilterSheet::BillboardsFilterSheet(BillboardsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_state(std::make_unique<BillboardFiltersStateLocal>()) {
    setObjectName(QStringLiteral("BillboardsFilterSheet"));
    KitContext& kit = *m_context.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Фильтры");
    bar.hideBackButton = true;
    layout->addWidget(new ZanthAppBar(kit, bar, this));
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(24, 16, 24, 24);
    bodyColumn->setSpacing(24);
    m_sectionsBox = new QVBoxLayout;
    m_sectionsBox->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addLayout(m_sectionsBox);

    // The dates stand outside m_sections, so a rebuild of the chips leaves the picker and what is
    // being entered in it alone.
    auto* dates = new QWidget(body);
    auto* datesColumn = new QVBoxLayout(dates);
    datesColumn->setContentsMargins(0, 0, 0, 0);
    datesColumn->setSpacing(16);
    datesColumn->addWidget(themedText(kit, QStringLiteral("Дата публикации"), &headingStyle, dates));
    // Started before the picker, the binds and the first rebuildSections, which all read m_state.
    // Filters that change after this point reach the chips through the bind on the local filters.
    spawn(this, m_state->initialize(m_context.board->billboardFilters()), "BillboardsFilterSheet::initialize");
    IntervalDatePicker::Settings picker;
    picker.startLabel = QStringLiteral("От");
    picker.endLabel = QStringLiteral("До");
    picker.type = DateInputType::wheel;
    auto* interval = new IntervalDatePicker(kit, m_state->interval(), picker, dates);
    interval->setObjectName(QStringLiteral("BillboardsFilterDates"));
    datesColumn->addWidget(interval);
    bodyColumn->addWidget(dates);
    bodyColumn->addStretch();
    QScrollArea* scroll = zanth::layout::transparentScrollArea(body, this);
    scroll->setAccessibleName(QStringLiteral("Фильтры"));
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(scroll, 1);

    m_buttonsBox = new QVBoxLayout;
    m_buttonsBox->setContentsMargins(24, 12, 24, 24);
    layout->addLayout(m_buttonsBox);

    BillboardsState& board = *m_context.board;
    // The chips depend on the first three values and the apply button on validity; all four share
    // one rebuild, so none needs a path of its own.
    bind(this, m_state->bindableLocalFilters(), [this](const QList<BillboardFilter>&) { scheduleSections(); });
    bind(this, board.bindableAvailableCategory(), [this](const QList<BillboardCategory>&) { scheduleSections(); });
    bind(this, board.bindableFavoriteCities(), [this](const QList<City>&) { scheduleSections(); });
    bind(this, m_state->bindableIsValid(), [this](bool) { scheduleSections(); });
    rebuildSections();
}

// Defined here because the header merely declares BillboardFiltersStateLocal, and unique_ptr needs
// the full type to delete it.
BillboardsFilterSheet::~BillboardsFilterSheet() = default;

// Folds several changes in one turn of the event loop into a single rebuild. The delay also
// matters for taps: a chip's handler changes the filters, and the rebuild that replaces the chips
// runs after that handler has returned.
void BillboardsFilterSheet::scheduleSections() {
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change that arrives during it schedules another pass
        // instead of being dropped.
        m_pending = false;
        rebuildSections();
    });
}

void BillboardsFilterSheet::rebuildSections() {
    KitContext& kit = *m_context.kit;
    BillboardsState& board = *m_context.board;
    BillboardFiltersStateLocal* state = m_state.get();
    QVBoxLayout* column = renewColumn(m_sections, this, 24);
    // Adds a titled block to the column and returns the chip container with its flow layout: the
    // caller needs the first as the chips' parent and the second to place them.
    auto section = [&](const QString& title, QWidget* action) {
        auto* box = new QWidget(m_sections);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 0, 0, 0);
        boxColumn->setSpacing(16);
        auto* head = new QHBoxLayout;
        head->addWidget(themedText(kit, title, &headingStyle, box), 1);
        if (action) {
            action->setParent(box);
            head->addWidget(action);
        }
        boxColumn->addLayout(head);
        auto* chips = new QWidget(box);
        auto* flow = new FlowLayout(chips, 8, 8);
        boxColumn->addWidget(chips);
        column->addWidget(box);
        return std::make_pair(chips, flow);
    };
    {
        auto [chips, flow] = section(QStringLiteral("Категория"), nullptr);
        for (const BillboardCategory& c : board.availableCategory()) {
            const BillboardFilter f = BillboardFilter::byCategory(c);
            // The selected look is asked of the state by filter kind and value, not kept in the
            // chip. A missing value is looked up as an empty string.
            flow->addWidget(choiceChip(kit, c.name.value_or(QString()), state->holds(FilterKind::byCategory, f.value.value_or(QString())),
                                       [state, f] { state->addFilterAction(f); }, chips));
        }
    }
    {
        FlatTextButton::Settings all;
        all.text = QStringLiteral("Все");
        all.style = kit.theme().text(TextRole::bodyLarge).withColour(qcolor(kit.theme().colors().accentText));
        all.onTap = [this] { pickCity(); };
        // Made without a parent because the box it belongs to doesn't exist yet; section() gives
        // it one.
        auto* allButton = new FlatTextButton(all);
        allButton->setObjectName(QStringLiteral("BillboardsAllCities"));
        allButton->setAccessibleName(QStringLiteral("Все города"));
        auto [chips, flow] = section(QStringLiteral("Город"), allButton);
        for (const City& city : board.favoriteCities()) {
            const BillboardFilter f = BillboardFilter::byCity(city);
            flow->addWidget(choiceChip(kit, f.label, state->holds(FilterKind::byCity, f.value.value_or(QString())),
                                       [state, f] { state->addFilterAction(f); }, chips));
        }
    }
    {
        auto [chips, flow] = section(QStringLiteral("Тип объявления"), nullptr);
        for (OfferType type : {OfferType::give, OfferType::accept}) {
            const BillboardFilter f = BillboardFilter::byType(type);
            flow->addWidget(choiceChip(kit, f.label, state->holds(FilterKind::byType, *f.value),
                                       [state, f] { state->addFilterAction(f); }, chips));
        }
    }
    m_sectionsBox->addWidget(m_sections);
    // The buttons depend on the same state as the chips, so they are renewed in the same pass.
    rebuildButtons();
}

void BillboardsFilterSheet::rebuildButtons() {
    KitContext& kit = *m_context.kit;
    QVBoxLayout* column = renewColumn(m_buttons, this, 8);
    ZanthActionButton::Settings applying;
    applying.text = QStringLiteral("Применить");
    applying.semanticLabel = QStringLiteral("Применить");
    // While the state isn't valid the button gets no handler; the change of validity brings a
    // rebuild that sets it.
    if (m_state->isValid())
        applying.onTap = [this] { apply(); };
    auto* applyButton = new ZanthActionButton(kit, applying, m_buttons);
    applyButton->setObjectName(QStringLiteral("BillboardsApplyFilters"));
    if (InkSurface* surface = applyButton->surface()) {
        surface->setObjectName(QStringLiteral("BillboardsApplyFiltersSurface"));
        surface->setAccessibleName(QStringLiteral("Применить"));
    }
    column->addWidget(applyButton);
    if (!m_state->localFilters().isEmpty()) {
        FlatTextButton::Settings reset;
        reset.text = QStringLiteral("Сбросить фильтры");
        reset.style = kit.theme().text(TextRole::bodyLarge).withColour(qcolor(kit.theme().colors().accentText));
        reset.onTap = [this] { m_state->resetFilters(); };
        auto* resetButton = new FlatTextButton(reset, m_buttons);
        resetButton->setObjectName(QStringLiteral("BillboardsResetFilters"));
        resetButton->setAccessibleName(QStringLiteral("Сбросить фильтры"));
        column->addWidget(resetButton, 0, Qt::AlignHCenter);
    }
    m_buttonsBox->addWidget(m_buttons);
}

void BillboardsFilterSheet::apply() {
    // Checked again although the button already is: this method is public, and the button is
    // rebuilt a turn later than the state changes.
    if (!m_state->isValid())
        return;
    const QList<BillboardFilter> filters = m_state->result();
    // The filters travel as a QVariant holding QList<BillboardFilter>, so the receiver has to
    // unwrap exactly that type.
    if (m_context.closeSheet)
        m_context.closeSheet(this, QVariant::fromValue(filters));
}

// Opens one picker at a time: m_picking stays set from here until the coroutine resumes, and
// further calls return at once.
void BillboardsFilterSheet::pickCity() {
    if (m_picking || !m_context.pickCity)
        return;
    m_picking = true;
    QPointer<BillboardsFilterSheet> self(this);
    spawn(this, [self, pick = m_context.pickCity]() -> QCoro::Task<void> {
        auto picking = pick();
        const std::optional<City> city = co_await std::move(picking);
        if (!self)
            co_return;
        // Reset before the check for a city, so that closing the picker without a choice still
        // allows another try.
        self->m_picking = false;
        if (!city)
            co_return;
        // The city section draws its chips from the board's favourites, so the city must be added
        // there to have a chip at all; the filter then makes that chip selected.
        self->m_context.board->addFavoriteCity(*city);
        self->m_state->addFilterAction(BillboardFilter::byCity(*city));
    }, "BillboardsFilterSheet::pickCity");
}

} // namespace zanth::billboards
