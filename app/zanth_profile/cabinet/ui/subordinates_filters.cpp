/*
 * Builds the content of a filter sheet and runs the editing cycle around it. runFilterCycle
 * prepares the edited set in the store, hands a new SubordinatesFilters to the caller's sheet and
 * has the store apply the set when that sheet's task ends. The widget keeps no selection of its
 * own: taps change the store's selected set, and the ticks are read back from it. A change in the
 * offered filters or their loading flag remakes the whole body, while a change in the selected set
 * only refreshes the ticks.
 */
#include "subordinates_filters.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/bottom_sheet_swiper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_profile/cabinet/stores/subordinates_filters_state.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth::profile {

namespace {

// Compares by the item's own equality, so a tick depends on the value and not on which list the
// item was copied from.
template <typename Item> bool holds(const ListModel<Item, QString>& list, const Item& item) {
    return list.items().contains(item);
}

} // namespace

void runFilterCycle(QObject* page, KitContext& kit, SubordinatesFiltersState& state,
                    std::function<QCoro::Task<void>(QWidget* content)> showSheet) {
    // Checked before the store is touched: without a way to show the sheet no editing starts and
    // nothing is applied.
    if (!showSheet)
        return;
    // Comes before the widget is built, since the widget binds to the selected set and reads its
    // ticks from there.
    state.onShowSelectFilters();
    auto* sheet = new SubordinatesFilters(kit, state, nullptr);
    // The sheet can stay open for long, so the store is watched: if it is gone when the sheet
    // closes, the apply step is skipped.
    QPointer<SubordinatesFiltersState> store(&state);
    spawn(page, [store, show = std::move(showSheet), sheet]() -> QCoro::Task<void> {
        auto showing = show(sheet);
        co_await std::move(showing);
        if (store)
            spawn(store, store->applyFilters(), "SubordinatesFiltersState::applyFilters");
    }, "the filter sheet");
}

SubordinatesFilters::SubordinatesFilters(KitContext& kit, SubordinatesFiltersState& state, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(state) {
    setObjectName(QStringLiteral("SubordinatesFilters"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 24);
    layout->setSpacing(0);
    auto* header = new QVBoxLayout();
    header->setContentsMargins(0, 8, 0, 12);
    header->addWidget(new BottomSheetSwiper(kit, this), 0, Qt::AlignHCenter);
    auto* title = themedText(kit, QStringLiteral("Фильтры"),
                             [](const ZanthTheme& t) { return t.text(TextRole::titleLarge); }, this);
    title->setAlignment(Qt::AlignHCenter);
    header->addWidget(title, 0, Qt::AlignHCenter);
    layout->addLayout(header);
    m_area = new QVBoxLayout();
    m_area->setContentsMargins(24, 0, 24, 0);
    layout->addLayout(m_area);

    bind(this, state.filtersNetwork().bindableIsLoading(), [this](bool) { rebuild(); });
    FiltersData& offered = state.filters();
    connect(&offered, &FiltersData::changed, this, [this] { rebuild(); });
    // The store can put another set object in place of the selected one. The connections to the
    // old set are dropped first, so that ticks follow the current set alone; with a null set
    // nothing is watched.
    bind(this, state.bindableSelectedFilters(), [this](FiltersData* selected) {
        for (const auto& connection : m_selectedWatch)
            disconnect(connection);
        m_selectedWatch.clear();
        if (selected)
            m_selectedWatch << connect(selected, &FiltersData::changed, this, [this] { updateTicks(); });
        updateTicks();
    });
}

QList<QWidget*> SubordinatesFilters::rows() const {
    QList<QWidget*> widgets;
    for (const Row& row : m_rows)
        widgets << row.widget.data();
    return widgets;
}

// Gives null for a row out of range, and also for a checkbox that has been deleted since.
ZanthCheckbox* SubordinatesFilters::checkboxAt(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows[row].box.data() : nullptr;
}

QList<QWidget*> SubordinatesFilters::statusColumn(int column) const {
    QList<QWidget*> widgets;
    for (const Row& row : m_rows) {
        // The column alone is not enough: position and department rows are stored with column 0
        // too.
        if (row.isStatus && row.column == column)
            widgets << row.widget.data();
    }
    return widgets;
}

// Starts from scratch each time: deleting the body takes its rows with it, and m_rows is cleared
// before new ones are added. On the first run m_body is null and the delete does nothing.
void SubordinatesFilters::rebuild() {
    delete m_body;
    m_rows.clear();
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    m_area->addWidget(m_body);
    // Loading is tested before emptiness, so an offered set that is still empty during a load
    // shows the spinner and not the empty result.
    if (m_state.filtersNetwork().isLoading()) {
        m_shows = Shows::loading;
        body->addWidget(new ZanthCircularProgressIndicator(m_kit, {}, m_body), 0, Qt::AlignCenter);
        return;
    }
    const FiltersData& offered = m_state.filters();
    if (offered.isEmpty()) {
        m_shows = Shows::empty;
        ZanthEmptyResult::Settings empty;
        empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
        empty.title = QStringLiteral("Фильтры не найдены");
        auto* view = new ZanthEmptyResult(m_kit, empty, m_body);
        view->setAccessibleName(QStringLiteral("Фильтры не найдены"));
        body->addWidget(view);
        return;
    }
    m_shows = Shows::sections;
    // One builder serves the three kinds of filter, each passed as AnyEmployeeFilter. The ticked
    // predicate gives the box its first value and is then kept in the row for updateTicks, so it
    // must be moved only after that first call.
    const auto addRow = [this](QWidget* parent, QLayout* into, const QString& name, const AnyEmployeeFilter& item,
                               std::function<bool()> ticked, int column, bool isStatus) {
        auto* surface = new InkSurface(parent);
        surface->setObjectName(QStringLiteral("SubordinatesFilterRow"));
        surface->setAccessibleName(name);
        auto* line = new QHBoxLayout(surface);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(12);
        // The item is held by value because the row outlives the local lists of this method. The
        // selected set is looked up at the tap, so a set swapped in later is the one that changes.
        const auto toggle = [this, item] { SubordinatesFiltersState::triggerFilter(item, m_state.selectedFilters()); };
        ZanthCheckbox::Settings box;
        box.value = ticked();
        // The box's new value is ignored: box and row share one toggle, and the selected set
        // decides the result.
        box.onChanged = [toggle](bool) { toggle(); };
        box.semanticLabelCheckbox = name;
        auto* checkbox = new ZanthCheckbox(m_kit, box, surface);
        // Keeps the box from taking focus beside the row that already answers the same tap.
        checkbox->setFocusPolicy(Qt::NoFocus);
        // The name stands level with its box: the box's target is taller than a line of text.
        line->addWidget(checkbox, 0, Qt::AlignVCenter);
        auto* text = themedText(m_kit, name, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, surface);
        line->addWidget(text, 1, Qt::AlignVCenter);
        surface->setOnTap(toggle);
        into->addWidget(surface);
        m_rows.append({surface, checkbox, std::move(ticked), column, isStatus});
    };
    const auto sectionTitle = [this, body](const QString& title) {
        auto* view = themedText(m_kit, title, [](const ZanthTheme& t) { return t.text(TextRole::titleMedium); }, m_body);
        body->addWidget(view);
    };
    // The statuses in two columns: the first half, rounded up, on the left.
    const QList<StatusFilter> statuses = offered.statuses().items();
    // The section's title is taken from its first item, so a section without items gets an empty
    // title.
    sectionTitle(statuses.isEmpty() ? QString() : statuses.first().filterName());
    auto* columns = new QHBoxLayout();
    columns->setSpacing(16);
    QVBoxLayout* sides[2] = {new QVBoxLayout(), new QVBoxLayout()};
    // With 5 statuses left is 3: indexes 0 to 2 go left, 3 and 4 go right. A single status goes
    // left.
    const qsizetype left = (statuses.size() + 1) / 2;
    for (qsizetype i = 0; i < statuses.size(); ++i) {
        const StatusFilter item = statuses[i];
        const int column = i < left ? 0 : 1;
        addRow(m_body, sides[column], item.name, item,
               [this, item] { return holds(m_state.selectedFilters().statuses(), item); }, column, true);
    }
    for (QVBoxLayout* side : sides) {
        // The stretch takes up the spare height, so the shorter column keeps its rows at the top.
        side->addStretch();
        columns->addLayout(side, 1);
    }
    body->addLayout(columns);
    const QList<PositionFilter> positions = offered.positions().items();
    sectionTitle(positions.isEmpty() ? QString() : positions.first().filterName());
    for (const PositionFilter& item : positions)
        addRow(m_body, body, item.name, item, [this, item] { return holds(m_state.selectedFilters().positions(), item); },
               0, false);
    const QList<DepartmentFilter> departments = offered.departments().items();
    sectionTitle(departments.isEmpty() ? QString() : departments.first().filterName());
    for (const DepartmentFilter& item : departments)
        addRow(m_body, body, item.name, item,
               [this, item] { return holds(m_state.selectedFilters().departments(), item); }, 0, false);
}

void SubordinatesFilters::updateTicks() {
    for (const Row& row : m_rows) {
        // Asks each predicate again against the current selected set and writes only the boxes
        // that differ; a row whose box is gone is passed over.
        if (row.box && row.box->settings().value != row.ticked())
            row.box->setValue(row.ticked());
    }
}

} // namespace zanth::profile
