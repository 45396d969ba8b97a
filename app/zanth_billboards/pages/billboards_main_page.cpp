/*
 * Presents the board's front page: search, a row of chips, the grid of ads and a floating button
 * for a new one. The page keeps little state of its own; user actions start coroutines on the
 * shared board state, and the bindings made at the end of the constructor carry the results back
 * to the chips and the content stack. Navigation goes through the context's callbacks, which are
 * checked before use as they may be unset. The board is initialised when the page is built and
 * disposed when it is destroyed, so the page's lifetime frames the board's activity.
 */
#include "billboards_main_page.h"

#include "zanth_billboards/stores/billboard_filters_state_local.h"
#include "zanth_billboards/stores/billboards_state.h"
#include "zanth_billboards/ui/billboard_card.h"
#include "zanth_billboards/ui/billboards_filter_sheet.h"
#include "zanth_billboards/ui/billboards_grid.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_chip.h"
#include "zanth_common/ui/kit/zanth_floating_action_button.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/async/spawn.h"

#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::billboards {

namespace {

constexpr char32_t kRulesGlyph = 59754;
constexpr char32_t kOwnGlyph = 59491;
constexpr char32_t kFilterGlyph = 59407;
constexpr char32_t kCreateGlyph = 59524;

// One name serves as tooltip, semantic label and accessible name. The accessible name is set on
// the button and also on its inner surface, if there is one, so both answer to the same words.
ZanthIconButton* barButton(KitContext& kit, char32_t glyph, const QString& name, std::function<void()> tap,
                           QWidget* parent) {
    ZanthIconButton::Settings settings;
    settings.icon = glyph;
    settings.iconSize = 20;
    settings.size = 36;
    settings.tooltip = name;
    settings.semanticLabel = name;
    settings.onTap = std::move(tap);
    auto* button = new ZanthIconButton(kit, settings, parent);
    button->setAccessibleName(name);
    if (InkSurface* surface = button->surface())
        surface->setAccessibleName(name);
    return button;
}

// Eight placeholder cards two a row while the first page loads.
QWidget* gridSkeleton(KitContext& kit, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("BillboardsGridSkeleton"));
    box->setAccessibleName(QStringLiteral("Загрузка"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(16, 0, 16, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    for (int i = 0; i < 8; ++i) {
        auto* card = new BillboardCard(kit, QString(), box);
        card->setBillboard(nullptr, true);
        // Cards fill the grid left to right: card 5 lands in row 5 / 2 = 2, column 5 % 2 = 1.
        // Eight of them take rows 0 to 3.
        grid->addWidget(card, i / 2, i % 2);
    }
    // Row 4 is empty and takes the spare height, which keeps the cards together at the top. A
    // different number of cards would need a different row here.
    grid->setRowStretch(4, 1);
    return box;
}

} // namespace

// The order matters: the binding handlers use the grid, the content stack and the chips' host
// without checking them, so the widgets are made first, then the bindings, and the board is
// initialised last.
BillboardsMainPage::BillboardsMainPage(BillboardsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("BillboardsMainPage"));
    KitContext& kit = *m_context.kit;
    BillboardsState& board = *m_context.board;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Доска объявлений");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    auto* rules = barButton(kit, kRulesGlyph, QStringLiteral("Правила"), [this] {
        if (m_context.openInfo)
            m_context.openInfo();
    }, this);
    rules->setObjectName(QStringLiteral("BillboardsRulesButton"));
    auto* own = barButton(kit, kOwnGlyph, QStringLiteral("Мои объявления"), [this] {
        if (m_context.openOwnAds)
            m_context.openOwnAds();
    }, this);
    own->setObjectName(QStringLiteral("BillboardsOwnButton"));
    bar.actions = {rules, own};
    layout->addWidget(new ZanthAppBar(kit, bar, this));

    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 12, 16, 8);
    searchRow->setSpacing(8);
    // The field starts with the text the board's controller already holds, so the two agree from
    // the beginning.
    m_searchText = new TextEditingController(board.searchController().text(), this);
    mirrorSearchText(this, *m_searchText, board.searchController());
    SearchInput::Settings search;
    search.hint = QStringLiteral("Поиск");
    search.semanticLabel = QStringLiteral("Поиск");
    search.onSearch = [this, &board] {
        // Takes the focus out of the field before the search starts.
        setFocus();
        spawn(this, board.search(), "BillboardsMainPage::search");
    };
    search.onClear = [this, &board] { spawn(this, board.clearSearch(), "BillboardsMainPage::clearSearch"); };
    m_search = new SearchInput(kit, *m_searchText, search, this);
    m_search->setObjectName(QStringLiteral("BillboardsSearch"));
    searchRow->addWidget(m_search, 1);
    ZanthIconButton::Settings filter;
    filter.icon = kFilterGlyph;
    filter.iconSize = 22;
    filter.size = 44;
    filter.tooltip = QStringLiteral("Фильтры");
    filter.semanticLabel = QStringLiteral("Фильтры");
    filter.greyBorder = true;
    filter.onTap = [this] { openFilter(); };
    auto* filterButton = new ZanthIconButton(kit, filter, this);
    filterButton->setObjectName(QStringLiteral("BillboardsFilterButton"));
    filterButton->setAccessibleName(QStringLiteral("Фильтры"));
    if (InkSurface* surface = filterButton->surface())
        surface->setAccessibleName(QStringLiteral("Фильтры"));
    searchRow->addWidget(filterButton);
    layout->addLayout(searchRow);

    auto* chipsScroll = new QScrollArea(this);
    chipsScroll->setObjectName(QStringLiteral("BillboardsChips"));
    chipsScroll->setFrameShape(QFrame::NoFrame);
    chipsScroll->setWidgetResizable(true);
    chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipsScroll->setFixedHeight(48);
    // Its chips are stops of their own, and it follows the focused one.
    chipsScroll->setFocusPolicy(Qt::NoFocus);
    chipsScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_chipsHost = new QWidget(chipsScroll);
    m_chipsHost->setObjectName(QStringLiteral("BillboardsChipsRow"));
    m_chipsHost->setStyleSheet(QStringLiteral("#BillboardsChipsRow { background: transparent; }"));
    m_chipsBox = new QHBoxLayout(m_chipsHost);
    // Of the fixed 48 in height, the margins take 4 above and 8 below, leaving 36 for the chips.
    // Taller chips need a higher scroll area.
    m_chipsBox->setContentsMargins(16, 4, 16, 8);
    // QScrollArea::setWidget turns on autoFillBackground for the widget it is given, so switching
    // it off has to come after this call.
    chipsScroll->setWidget(m_chipsHost);
    // The scroll area fills what it holds; the page's ground shows through.
    m_chipsHost->setAutoFillBackground(false);
    chipsScroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(chipsScroll);

    // The order of insertion counts: the grid is 0, the skeleton 1 and the empty box 2.
    // showContent() picks the last by its number, because m_empty is the message inside that box
    // and not a page of the stack.
    m_content = new QStackedWidget(this);
    BillboardsGrid::Settings grid;
    grid.storageBase = m_context.storageBase;
    grid.onTap = [this](const BillboardPtr& ad) {
        if (m_context.openAd)
            m_context.openAd(ad);
    };
    // The grid knows nothing of the board: it asks here whether there is more, has the next
    // portion fetched, and gets the task of a refresh handed back to it.
    grid.canLoadMore = [&board] { return board.canLoadMore(); };
    grid.loadMore = [this, &board] { spawn(this, board.fetchBillboards(), "BillboardsMainPage::fetchBillboards"); };
    grid.refresh = [&board] { return board.refresh(); };
    m_grid = new BillboardsGrid(kit, grid, m_content);
    m_content->addWidget(m_grid);
    m_skeleton = gridSkeleton(kit, m_content);
    m_content->addWidget(m_skeleton);
    auto* emptyBox = new QWidget(m_content);
    auto* emptyColumn = new QVBoxLayout(emptyBox);
    emptyColumn->setContentsMargins(0, 48, 0, 0);
    m_empty = billboardsEmptyResult(kit, std::nullopt, QStringLiteral("Упс, объявления не найдены"), emptyBox);
    emptyColumn->addWidget(m_empty);
    emptyColumn->addStretch();
    m_content->addWidget(emptyBox);
    layout->addWidget(m_content, 1);

    auto* create = new ZanthFloatingActionButton(kit, [this] {
        if (m_context.openCreation)
            m_context.openCreation();
    }, kCreateGlyph, this);
    create->setObjectName(QStringLiteral("BillboardsCreateButton"));
    // The button is in no layout; resizeEvent() places it through this pointer.
    m_create = create;
    if (InkSurface* surface = create->surface())
        surface->setAccessibleName(QStringLiteral("Создать объявление"));

    // Four sources decide what the chips show, and one action can change several of them. They all
    // go through scheduleChips(), which merges such changes into a single rebuild.
    bind(this, board.bindableBillboardFilters(), [this](const QList<BillboardFilter>&) { scheduleChips(); });
    bind(this, board.bindableAvailableCategory(), [this](const QList<BillboardCategory>&) { scheduleChips(); });
    bind(this, board.bindableSelectedCategory(), [this](const BillboardCategory&) { scheduleChips(); });
    bind(this, board.categoriesState().bindableIsLoading(), [this](bool) { scheduleChips(); });
    // The ads are set before the page of the stack is chosen, so the grid does not come forward
    // with its former contents.
    bind(this, board.bindableBillboards(), [this](const QList<BillboardPtr>& ads) {
        m_grid->setAds(ads);
        showContent();
    });
    bind(this, board.bindableIsLoading(), [this](bool) { showContent(); });
    bind(this, board.bindableCanLoadMore(), [this](bool) { m_grid->pagingChanged(); });
    // Built directly rather than scheduled, so the row has its widget before the event loop runs
    // again.
    rebuildChips();
    spawn(this, board.initialize(), "BillboardsMainPage::initialize");
}

// The page does not own the board but ends its work here, as the counterpart of initialize() in
// the constructor.
BillboardsMainPage::~BillboardsMainPage() {
    if (m_context.board)
        m_context.board->dispose();
}

// Keeps the button 24 from the right and bottom edges. Both coordinates are its top left corner,
// hence the button's side is taken off as well, and raise() keeps it above the content it
// overlaps.
void BillboardsMainPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_create->raise();
    m_create->move(width() - ZanthFloatingActionButton::side - 24, height() - ZanthFloatingActionButton::side - 24);
}

// Ads take precedence over loading: with 10 ads and a fetch under way the grid stays, so loading
// more does not flash the skeleton. With none, a running load shows the skeleton and a finished
// one the empty message. It runs on changes of the list and of the loading flag, as either can
// alter the choice.
void BillboardsMainPage::showContent() {
    BillboardsState& board = *m_context.board;
    const bool hasAds = !board.billboards().isEmpty();
    if (hasAds)
        m_content->setCurrentWidget(m_grid);
    else if (board.isLoading())
        m_content->setCurrentWidget(m_skeleton);
    else
        m_content->setCurrentIndex(2);
}

// Merges changes within one turn of the event loop: if the filters, the categories and the
// selection change together, the first starts the timer, the other two return early and the chips
// are rebuilt once. The delay also means that a chip whose tap changes the board is not deleted
// while its own handler is running.
void BillboardsMainPage::scheduleChips() {
    if (m_chipsPending)
        return;
    m_chipsPending = true;
    // With the page as context object, the timer's call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Lowered before the rebuild, so a change arriving during it can schedule another.
        m_chipsPending = false;
        rebuildChips();
    });
}

void BillboardsMainPage::rebuildChips() {
    KitContext& kit = *m_context.kit;
    BillboardsState& board = *m_context.board;
    // The old chips go with their container; on the first run the pointer is null and nothing
    // happens.
    delete m_chips;
    m_chips = new QWidget(m_chipsHost);
    auto* row = new QHBoxLayout(m_chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QList<BillboardFilter> filters = board.billboardFilters();
    int index = 0;
    // Captures by reference, so it must not outlive this method. The counter numbers the chips
    // from 0 in every rebuild, which means that an object name marks a position and not a certain
    // filter or category.
    auto addChip = [&](ZanthChip::Settings settings) {
        auto* chip = new ZanthChip(kit, settings, m_chips);
        chip->setObjectName(QStringLiteral("BillboardsChip-%1").arg(index++));
        if (InkSurface* surface = chip->surface())
            surface->setAccessibleName(settings.label);
        row->addWidget(chip);
    };
    // Applied filters take the place of the categories altogether. Without filters, placeholders
    // appear only while categories load and none are known yet, so a reload keeps the chips
    // already there. If there is nothing to load or show, the row stays empty.
    if (!filters.isEmpty()) {
        for (const BillboardFilter& f : filters) {
            ZanthChip::Settings chip;
            chip.label = f.label;
            chip.selected = true;
            // The filter is copied into the handler, since the list it comes from is gone when the
            // user taps.
            chip.onRemove = [this, &board, f] { spawn(this, board.removeFilter(f), "BillboardsMainPage::removeFilter"); };
            addChip(chip);
        }
    } else if (board.categoriesState().isLoading() && board.availableCategory().isEmpty()) {
        for (int i = 0; i < 5; ++i)
            row->addWidget(new BoxSkeleton(kit, 100, 32, 8, m_chips));
    } else if (!board.availableCategory().isEmpty()) {
        // The base category goes in front of the board's own: three available categories make four
        // chips, with the base one as chip 0.
        QList<BillboardCategory> categories{BillboardsState::baseBillboardCategoryAll()};
        categories << board.availableCategory();
        for (const BillboardCategory& c : categories) {
            ZanthChip::Settings chip;
            chip.label = c.name.value_or(QString());
            chip.selected = c == board.selectedCategory();
            chip.onTap = [this, &board, c] { spawn(this, board.changeCategory(c), "BillboardsMainPage::changeCategory"); };
            addChip(chip);
        }
    }
    // Takes up the spare width, so a few chips stay at the left at their own size.
    row->addStretch();
    m_chipsBox->addWidget(m_chips);
    // Made anew after the grid and the button over it: the chips keep their place under the search.
    keepTabOrderOfTree(m_chips);
}

void BillboardsMainPage::openFilter() {
    // One sheet at a time: further taps are ignored until the flag is lowered after the sheet has
    // closed.
    if (m_sheetOpen || !m_context.showSheet)
        return;
    m_sheetOpen = true;
    auto* sheet = new BillboardsFilterSheet(m_context);
    // The page can be destroyed while the sheet is open. The coroutine therefore holds a guarded
    // pointer and its own copy of showSheet instead of relying on this.
    QPointer<BillboardsMainPage> self(this);
    spawn(this, [self, sheet, show = m_context.showSheet]() -> QCoro::Task<void> {
        auto showing = show(sheet);
        const QVariant result = co_await std::move(showing);
        // Has to come right after the wait and before any member is touched; a page that is gone
        // leaves nothing to update.
        if (!self)
            co_return;
        // Lowered before the result is looked at, so the filter can be opened again whether the
        // sheet was confirmed or dismissed.
        self->m_sheetOpen = false;
        // Swiped away: no result, nothing changes.
        if (!result.canConvert<QList<BillboardFilter>>())
            co_return;
        // An empty list is still a result and is applied like any other; only a variant that holds
        // no list of filters counts as a dismissal.
        auto applying = self->m_context.board->applyFiltersAction(result.value<QList<BillboardFilter>>());
        co_await std::move(applying);
    }, "BillboardsMainPage::openFilter");
}

} // namespace zanth::billboards
