/*
 * Shows the board's cities as a searchable list and hands the tapped one back through the
 * context's close callback. The page owns a local state that draws its cities from the board
 * through a function. The search field starts that state's searches, and what they leave in the
 * filtered list reaches the screen through one binding that rebuilds the rows. The back button
 * closes with an empty variant and a row closes with its City, so the two outcomes can be told
 * apart by what the variant holds.
 */
#include "billboards_filter_cities_page.h"

#include "zanth_billboards/stores/billboard_filters_state_local.h"
#include "zanth_billboards/stores/billboards_state.h"
#include "zanth_billboards/ui/billboard_card.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::billboards {

const QString BillboardsFilterCitiesPage::kNamelessCity = QStringLiteral("Город без названия");

BillboardsFilterCitiesPage::BillboardsFilterCitiesPage(BillboardsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("BillboardsFilterCitiesPage"));
    BillboardsState* board = m_context.board;
    // The function reads the board's list at the moment it is called and yields an empty list when
    // there is no board. It holds a plain pointer, so the board must outlive this state.
    m_state = std::make_unique<BillboardsFilterCitiesStateLocal>([board] { return board ? board->cities() : QList<City>(); });
    KitContext& kit = *m_context.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Город");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    bar.onBack = [this] {
        if (m_context.close)
            m_context.close(this, QVariant());
    };
    layout->addWidget(new ZanthAppBar(kit, bar, this));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(0);
    m_searchText = new TextEditingController(m_state->searchController().text(), this);
    mirrorSearchText(this, *m_searchText, m_state->searchController());
    SearchInput::Settings search;
    search.hint = QStringLiteral("Поиск");
    search.semanticLabel = QStringLiteral("Поиск");
    BillboardsFilterCitiesStateLocal* state = m_state.get();
    search.onSearch = [this, state] {
        // Focus goes to the page itself, so the field has given it up before the search starts.
        setFocus();
        spawn(this, state->search(), "BillboardsFilterCitiesPage::search");
    };
    search.onClear = [this, state] { spawn(this, state->clearSearch(), "BillboardsFilterCitiesPage::clearSearch"); };
    auto* field = new SearchInput(kit, *m_searchText, search, this);
    field->setObjectName(QStringLiteral("BillboardsCitiesSearch"));
    auto* fieldRow = new QVBoxLayout;
    fieldRow->setContentsMargins(24, 12, 24, 0);
    fieldRow->addWidget(field);
    layout->addLayout(fieldRow);
    m_rowsBox = new QVBoxLayout;
    m_rowsBox->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_rowsBox);
    column->addStretch();
    QScrollArea* scroll = zanth::layout::transparentScrollArea(body, this);
    scroll->setAccessibleName(QStringLiteral("Города"));
    layout->addWidget(scroll, 1);
    // rebuildRows() fills m_rowsBox, so the box has to exist by now. initialize() comes after the
    // binding so that a change it makes to the filtered list finds the handler in place.
    bind(this, m_state->bindableFilteredCities(), [this](const QList<City>&) { rebuildRows(); });
    m_state->initialize();
}

// dispose() needs the state whole: the unique_ptr frees it only after this body, and QWidget's own
// destructor deletes the child widgets after that.
BillboardsFilterCitiesPage::~BillboardsFilterCitiesPage() { m_state->dispose(); }

void BillboardsFilterCitiesPage::rebuildRows() {
    KitContext& kit = *m_context.kit;
    QVBoxLayout* column = renewColumn(m_rows, this, 0);
    const QList<City> cities = m_state->filteredCities();
    // There is no early return here: with an empty list the loop below does nothing, and the
    // column holding the message is still added to m_rowsBox at the end.
    if (cities.isEmpty()) {
        column->addSpacing(28);
        column->addWidget(billboardsEmptyResult(kit, std::nullopt, QStringLiteral("Город не найден"), m_rows));
    }
    for (int i = 0; i < cities.size(); ++i) {
        const City city = cities[i];
        const QString letter = capitalLetterAt(cities, i);
        if (!letter.isEmpty()) {
            column->addWidget(themedText(kit, letter, [](const ZanthTheme& t) {
                return t.text(TextRole::bodyLarge).withSize(16).withColour(qcolor(t.colors().accentText));
            }, m_rows));
            column->addSpacing(20);
        }
        // A city the directory lists without a name is still a row to pick, named for what it
        // lacks, in the quieter colour.
        const QString stored = city.cityName.value_or(QString()).trimmed();
        // A name of spaces alone counts as missing: "  " trims to an empty string and the row
        // reads kNamelessCity. Only the label changes; the tap hands over the city as it was
        // stored.
        const bool named = !stored.isEmpty();
        const QString name = named ? stored : kNamelessCity;
        auto* label = themedText(kit, name, [named](const ZanthTheme& t) {
            return t.text(TextRole::bodyMedium).withSize(14).withWeight(400).withColour(
                qcolor(named ? t.colors().primaryText : t.colors().secondaryText));
        }, nullptr);
        ZanthClickable::Settings tap;
        tap.scaleOnPress = true;
        // The city is captured by value because the tap comes long after this loop and its local
        // list are gone.
        tap.onTap = [this, city] {
            if (m_context.close)
                m_context.close(this, QVariant::fromValue(city));
        };
        auto* row = new ZanthClickable(kit, label, tap, m_rows);
        row->setObjectName(QStringLiteral("BillboardsCityRow"));
        // The surface is the scale-tap widget if the row has one, otherwise its ink surface, and
        // either may be null. The cast gives both branches of the conditional one pointer type.
        if (QWidget* surface = row->scaleTap() ? static_cast<QWidget*>(row->scaleTap()) : row->inkSurface()) {
            surface->setObjectName(QStringLiteral("BillboardsCityRowSurface"));
            surface->setAccessibleName(name);
        }
        column->addWidget(row);
        column->addSpacing(20);
    }
    m_rowsBox->addWidget(m_rows);
}

} // namespace zanth::billboards
