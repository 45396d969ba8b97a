/*
 * Builds the three motivation tabs: the campaign list, the shop grid and the profile. Each tab's
 * constructor lays out its widgets, ties them to a store's bindable properties and then spawns a
 * first load, so fetched data reaches the screen through the bindings and not through the load
 * calls. The campaigns and profile tabs work on stores held by the shared state in the context,
 * while the market tab owns its store and disposes of it. Taps go the other way, out through the
 * context's callbacks or the router. The tabs keep their own copy of the context, because their
 * handlers run long after construction.
 */
#include "zanth_motivation/pages/motivation_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_paged_list.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/motivation_styles.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_motivation/router/motivation_navigation.h"
#include "zanth_motivation/stores/motivation_state.h"
#include "zanth_motivation/ui/motivation_dialogs.h"
#include "zanth_motivation/ui/motivation_elements.h"
#include "zanth_motivation/ui/motivation_image_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zanth::motivation {

namespace {

QWidget* infoButton(const MotivationPagesContext& context, QWidget* parent) {
    ZanthIconButton::Settings s;
    s.icon = 0xE96A;
    // The tap handler runs after this function has returned, so it takes the kit pointer and the
    // modals function by value and not the context reference. The modals are looked up at each
    // tap, and a missing function or a null result makes the tap do nothing.
    KitContext* kit = context.kit;
    auto modals = context.modals;
    QPointer<QWidget> owner(parent);
    s.onTap = [kit, modals, owner] {
        ZanthModals* m = modals ? modals() : nullptr;
        if (m && owner)
            spawn(owner, MotivationDialogs::moduleInfo(*kit, *m), "the module info");
    };
    auto* button = new ZanthIconButton(*context.kit, s, parent);
    button->setObjectName(QStringLiteral("MotivationInfoButton"));
    button->setAccessibleName(QStringLiteral("Что такое плюшки"));
    return button;
}

QWidget* appBar(const MotivationPagesContext& context, const QString& title, QWidget* parent) {
    ZanthAppBar::Settings bar;
    bar.title = title;
    bar.hideBackButton = true;
    bar.actions = {infoButton(context, nullptr)};
    return new ZanthAppBar(*context.kit, bar, parent);
}

// A row's widget that holds one tile, made anew when the row shows another item.
class TileHolder : public QWidget {
public:
    using QWidget::QWidget;
    void hold(QWidget* tile, std::int64_t key) {
        if (m_tile && m_key == key)
            return;
        // The old tile goes first, which also takes it out of the layout. On the first call there
        // is no tile yet, and deleting null does nothing.
        delete m_tile;
        m_tile = tile;
        m_key = key;
        // Changing a widget's parent hides it in Qt, so the show() at the end is needed for the
        // new tile to appear in a row that is already on screen.
        tile->setParent(this);
        // The layout is made with the first tile and reused for later ones, since a widget can
        // have only one. Its 4 above and 4 below are part of the row height that CampaignsTab
        // computes.
        if (!layout()) {
            auto* l = new QVBoxLayout(this);
            l->setContentsMargins(24, 4, 24, 4);
        }
        layout()->addWidget(tile);
        tile->show();
    }
    QWidget* tile() const { return m_tile; }

private:
    QWidget* m_tile = nullptr;
    // The starting value is no reserved key: hold() also tests m_tile, so a first item whose id
    // happens to be -1 is still taken.
    std::int64_t m_key = -1;
};

// The list of campaigns with its filter chips. The store is shared and outlives a single tab, so
// the chosen filter is read back from it, and everything the list shows follows the store's
// properties.
class CampaignsTab : public QWidget {
public:
    CampaignsTab(const MotivationPagesContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
        setObjectName(QStringLiteral("MotivationCampaignsPage"));
        // The kit, the state and its campaigns store are dereferenced without a check, so the
        // context must carry them. Handlers below keep references to the kit and the store, which
        // therefore have to live longer than this widget.
        KitContext& kit = *context.kit;
        MotivationCampaignsState& store = *context.state->campaignsState();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(appBar(context, QStringLiteral("Плюшки"), this));
        auto* header = new QWidget(this);
        auto* headerColumn = new QVBoxLayout(header);
        headerColumn->setContentsMargins(24, 12, 24, 8);
        // A chip's index is cast straight to the filter type. This works only while the labels set
        // in the binding below stand in the order of the enum's values: the chip at index 1
        // carries the label of competition, so competition must have the value 1.
        m_chips = new MotivationChipsFilter(kit, [&store](int i) {
            store.selectFilterType(static_cast<MotivationCampaignsFilterType>(i));
        }, header);
        headerColumn->addWidget(m_chips);
        auto* hint = new QHBoxLayout();
        hint->addWidget(motivationText(kit, QStringLiteral("Выберите раздел"), TextRole::bodyMedium, header,
                                       [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); }));
        ZanthIconButton::Settings info;
        info.icon = 0xE96A;
        info.iconSize = 14;
        ZanthRouter* router = context.router;
        info.onTap = [router] {
            if (router)
                goToMotivationInfoPage(*router);
        };
        auto* terms = new ZanthIconButton(kit, info, header);
        terms->setObjectName(QStringLiteral("MotivationTermsButton"));
        terms->setAccessibleName(QStringLiteral("Термины и определения"));
        hint->addWidget(terms);
        hint->addStretch();
        headerColumn->addLayout(hint);
        layout->addWidget(header);

        ZanthPagedList::Settings paging;
        paging.placeholders = loadingCards(kit, 10, 72, nullptr);
        paging.placeholders->setContentsMargins(24, 0, 24, 0);
        paging.empty = emptyView(kit, kLightHouse, QStringLiteral("Кампаний не найдено"), nullptr);
        paging.loadingRow = loadingCards(kit, 1, 72, nullptr);
        paging.loadingRow->setContentsMargins(24, 0, 24, 8);
        // 72 is the height asked of the loading card and 8 the bottom margin set on the row just
        // above; with the 12 the row comes to 92. A change to the card's height or that margin has
        // to be repeated here.
        paging.loadingRowHeight = 72 + 12 + 8;
        paging.loadMore = [this] { loadMore(); };
        // A failed first page is asked for again from the start, as a pull would ask.
        paging.retry = [this, &store] { spawn(this, [&store] { return store.refresh(); }, "MotivationCampaignsPage::retry"); };
        m_paged = new ZanthPagedList(kit, paging, this);
        m_paged->setObjectName(QStringLiteral("MotivationCampaignsPaged"));
        // Campaigns are identified by their id, the same value that TileHolder uses as its key to
        // decide whether a row shows another item.
        m_model = new ListModel<MotivationCampaign, std::int64_t>([](const MotivationCampaign& c) { return c.id; }, this);
        m_model->setDisplay([](const MotivationCampaign& c) { return c.title; });
        // The rows come from the store's list through the model. That is why loadMore() and the
        // refresh handlers only call the store and never touch the list widget.
        m_model->follow(store.bindableCampaigns());
        m_list = m_paged->list();
        m_list->setKeyboardRows(true);
        m_list->setObjectName(QStringLiteral("MotivationCampaignsList"));
        m_list->setAccessibleName(QStringLiteral("Кампании"));
        // The extra 8 is the 4 above and 4 below that TileHolder leaves around its tile, so the
        // tile itself gets exactly kHeight. Changing those margins means changing this sum.
        m_list->setRowHeight(MotivationListTile::kHeight + 8);
        m_list->setModel(m_model);
        m_list->setWidgetRows([](QWidget* parent) { return new TileHolder(parent); },
                              [this, &kit](QWidget* widget, int row) {
                                  const MotivationCampaign& campaign = m_model->item(row);
                                  // The address is that of the member copy and not of the
                                  // constructor's argument, which may be gone by the time a tile
                                  // is tapped. The campaign, in contrast, is captured by value, so
                                  // a tap opens the one the tile was built from even if the
                                  // model's rows have moved since.
                                  const MotivationPagesContext* c = &m_context;
                                  static_cast<TileHolder*>(widget)->hold(
                                      campaignTile(kit, campaign, [c, campaign] { c->openCampaign(campaign); }),
                                      campaign.id);
                              });
        connect(m_list, &VirtualList::rowActivated, this, [this](int row) {
            // The row is checked against the model before item() is called, so an activation with
            // no valid row, such as -1, is ignored. A valid one opens the same campaign as a tap
            // on its tile.
            if (row >= 0 && row < m_model->rowCount())
                m_context.openCampaign(m_model->item(row));
        });
        layout->addWidget(m_paged, 1);
        m_paged->addPullToRefresh([&store] { return store.refresh(); }, qcolor(kMotivationStyle.green));

        bind(this, store.bindableSelectedFilterType(), [this](MotivationCampaignsFilterType filter) {
            QStringList labels;
            // The position in this list becomes the chip's index, which the tap handler casts back
            // to the enum. A new filter type has to be added here at the place that equals its
            // value, or chips would select the wrong filter.
            for (auto f : {MotivationCampaignsFilterType::all, MotivationCampaignsFilterType::competition,
                           MotivationCampaignsFilterType::company})
                labels << campaignsFilterLabel(f);
            m_chips->setValues(labels, static_cast<int>(filter));
        });
        // A change of any one of the three sends all three again, read fresh from the store, so
        // the paged list is given the loading flag, the "more" flag and the error as one status.
        bindAll(this, {store.bindableIsLoading(), store.bindableIsCanLoadMore(), store.bindableError()}, [this] {
            MotivationCampaignsState& now = *m_context.state->campaignsState();
            m_paged->setStatus({now.isLoading(), now.isCanLoadMore(), now.error()});
        });
        // Every return to the tab loads the list from its first page.
        spawn(this, [&store] { return store.refresh(); }, "MotivationCampaignsPage::refresh");
    }

private:
    // Requests for the next page are dropped while a load is running, so that two loads do not
    // overlap, and when the store reports nothing more to fetch. The retry and pull handlers do
    // not come through here: they call refresh() instead.
    void loadMore() {
        MotivationCampaignsState& store = *m_context.state->campaignsState();
        if (!store.isLoading() && store.isCanLoadMore())
            spawn(this, [&store] { return store.loadCampaigns(); }, "MotivationCampaignsPage::loadCampaigns");
    }

    MotivationPagesContext m_context;
    MotivationChipsFilter* m_chips = nullptr;
    ZanthPagedList* m_paged = nullptr;
    ListModel<MotivationCampaign, std::int64_t>* m_model = nullptr;
    VirtualList* m_list = nullptr;
};

// One shop cell: the picture (dimmed when limited), the name and the price.
class ProductCell : public InkSurface {
public:
    ProductCell(const MotivationPagesContext& context, const MotivationMarketProduct& entry, QWidget* parent)
        : InkSurface(parent) {
        KitContext& kit = *context.kit;
        const MotivationProduct& product = entry.product;
        setObjectName(QStringLiteral("MotivationProductCell"));
        setAccessibleName(product.name + QStringLiteral(", ") + QString::number(product.price));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        // The tap handlers take the id by value, since the entry is only a reference into the
        // caller's list and that list can be replaced while the cell is shown.
        const std::int64_t id = product.id;
        // Only the address is kept, so the context passed in must outlive the cell. ProductRow
        // passes on the reference it is given, which is MarketTab's own m_context, and not a
        // temporary.
        const MotivationPagesContext* c = &context;
        // The cell keeps its own picture store for as long as it is shown.
        auto* images = new MotivationImageViewState(this);
        images->initialize(product.images());
        // A product without pictures gets a stock image that lets mouse events through, so the
        // cell beneath handles the tap. The picture view in the other branch receives the mouse
        // itself and therefore needs its own handler that opens the same product.
        if (images->images().isEmpty()) {
            UIImageView::Settings s;
            s.source = kEmptyResults;
            s.fit = BoxFit::cover;
            s.cornerRadius = CornerRadii::all(20);
            auto* image = new UIImageView(kit, s, this);
            image->setMinimumHeight(120);
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
            column->addWidget(image, 1);
        } else {
            MotivationImageView::Settings s;
            s.state = images;
            s.storageBase = context.storageBase ? context.storageBase() : QString();
            s.counter = true;
            // The cell's counter is drawn small, but still legible on a desktop screen.
            s.counterTextSize = 8;
            s.counterRadius = 8;
            s.unavailable = product.isUnavailable;
            s.name = product.name;
            s.onTap = [c, id] { c->openProduct(id); };
            auto* image = new MotivationImageView(kit, s, this);
            // The cell itself is the Tab stop that opens the product and its pictures.
            image->setFocusPolicy(Qt::NoFocus);
            image->setMinimumHeight(120);
            column->addWidget(image, 1);
        }
        // The row height is fixed, so the name is held to one line with an ellipsis. A wrapped
        // name would take its space from the picture, the only item in the column with a stretch.
        auto* name = motivationText(kit, product.name, TextRole::titleMedium, this, {}, 12);
        name->setMaxLines(1);
        name->setEllipsis(true);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(name);
        QWidget* price = rewardBadge(kit, product.price, 12, false, this);
        price->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(price);
        setOnTap([c, id] { c->openProduct(id); });
    }
};

// Used both for the grid's rows and for its loading row, so the two keep the same height.
// ProductRow's margins take 8 above and 8 below, which leaves 236 - 16 = 220 for a cell.
constexpr int kProductRowHeight = 236;

// Two cells a row.
class ProductRow : public QWidget {
public:
    // A new row is empty: it only gets its layout here, and the cells come with show() or
    // loading().
    explicit ProductRow(QWidget* parent = nullptr) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(24, 8, 24, 8);
        row->setSpacing(16);
    }
    void show(const MotivationPagesContext& context, const QList<MotivationMarketProduct>& products, int row) {
        // All cells are rebuilt on every call, with no comparison of keys as in TileHolder, so a
        // changed price or picture of the same product shows up too.
        for (QWidget* cell : m_cells)
            delete cell;
        m_cells.clear();
        // Row r holds the products 2r and 2r + 1. With five products, row 2 takes index 4 and
        // finds nothing at index 5, so a blank widget fills the second place; without it the
        // single cell would stretch over the whole row.
        for (int i = row * 2; i < row * 2 + 2; ++i)
            add(i < products.size() ? static_cast<QWidget*>(new ProductCell(context, products[i], this))
                                    : new QWidget(this));
    }
    // The grid's loading row: one shimmering cell where the next product comes.
    static ProductRow* loading(KitContext& kit) {
        // The row is made without a parent, so whoever receives it has to take it over; MarketTab
        // hands it to the paged list's settings. It is filled through add(), so the skeleton is
        // laid out as a product cell would be.
        auto* row = new ProductRow;
        ZanthSkeletonCards::Settings s;
        s.count = 1;
        s.cardHeight = 200;
        s.radius = 20;
        s.spacingAfterLast = false;
        auto* cell = new ZanthSkeletonCards(kit, s, row);
        cell->setObjectName(QStringLiteral("MotivationProductSkeleton"));
        cell->setAccessibleName(QStringLiteral("Загрузка"));
        row->add(cell);
        row->add(new QWidget(row));
        return row;
    }

private:
    void add(QWidget* cell) {
        // The cast relies on the constructor having installed a QHBoxLayout. The equal stretch of
        // 1 gives both places the same share of the width, whether they hold a product or a blank.
        static_cast<QHBoxLayout*>(layout())->addWidget(cell, 1);
        // A row may be refilled while it is on screen, and Qt expects a child added to a visible
        // parent to be shown explicitly. The qualified name means the plain QWidget call, not this
        // class's show() with its three arguments.
        cell->QWidget::show();
        m_cells.append(cell);
    }
    QList<QWidget*> m_cells;
};

// The shop as a virtual list whose items are pairs of products. The model holds only row numbers;
// the products themselves are read from the store when a row is filled. Since the store is a
// member, a newly made tab starts with a fresh one.
class MarketTab : public QWidget {
public:
    MarketTab(const MotivationPagesContext& context, QWidget* parent)
        : QWidget(parent), m_context(context), m_store(context.services) {
        setObjectName(QStringLiteral("MotivationMarketPage"));
        KitContext& kit = *context.kit;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(appBar(context, QStringLiteral("Ярмарка"), this));
        auto* text = new QWidget();
        auto* textColumn = new QVBoxLayout(text);
        textColumn->setContentsMargins(0, 0, 0, 0);
        textColumn->setSpacing(4);
        textColumn->addWidget(motivationText(
            kit,
            QStringLiteral("Ярмарка — это онлайн-магазин, где заработанные плюшки можно обменять на товары: одежду и "
                           "сувениры с нашим мерчем, билеты на конференции, книги, промокоды и другие.\nПо вопросам "
                           "оформленных заказов обращаться по телефону"),
            TextRole::titleSmall, text, [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.noticeBlueText); }));
        auto* phone = new InkSurface(text);
        phone->setObjectName(QStringLiteral("MotivationShopPhone"));
        phone->setAccessibleName(QStringLiteral("1350"));
        phone->setCursor(Qt::PointingHandCursor);
        auto* phoneRow = new QHBoxLayout(phone);
        phoneRow->setContentsMargins(0, 0, 0, 0);
        auto* number = motivationText(kit, QStringLiteral("1350"), TextRole::titleSmall, phone,
                                      [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.greenOnWash); });
        number->setAttribute(Qt::WA_TransparentForMouseEvents);
        phoneRow->addWidget(number);
        phoneRow->addStretch();
        // The function is copied so that the handler does not depend on the constructor's
        // argument. If none was given, a tap does nothing.
        auto call = context.callShopDesk;
        phone->setOnTap([call] {
            if (call)
                call();
        });
        textColumn->addWidget(phone);
        auto* notice = noticeBox(kit, text, [](const ZanthTheme&) { return kMotivationStyle.noticeBlue; },
                                 [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.noticeBlueFill); }, this);
        auto* noticeHolder = new QWidget(this);
        auto* noticeLayout = new QVBoxLayout(noticeHolder);
        noticeLayout->setContentsMargins(24, 8, 24, 8);
        noticeLayout->addWidget(notice);
        layout->addWidget(noticeHolder);

        ZanthPagedList::Settings paging;
        paging.placeholders = loadingCards(kit, 3, 200, nullptr);
        paging.placeholders->setContentsMargins(24, 0, 24, 0);
        paging.empty = emptyView(kit, kLightHouse, QStringLiteral("Продуктов не найдено"), nullptr);
        paging.loadingRow = ProductRow::loading(kit);
        paging.loadingRowHeight = kProductRowHeight;
        paging.loadMore = [this] {
            // The same guard as in the campaigns tab: no second load while one is running, and
            // none once the store has nothing more.
            if (!m_store.isLoading() && m_store.canLoadMore())
                spawn(this, [this] { return m_store.loadProducts(); }, "MotivationMarketPage::loadProducts");
        };
        paging.retry = [this] { spawn(this, [this] { return m_store.refresh(); }, "MotivationMarketPage::retry"); };
        m_paged = new ZanthPagedList(kit, paging, this);
        m_paged->setObjectName(QStringLiteral("MotivationProductsPaged"));
        m_list = m_paged->list();
        m_list->setObjectName(QStringLiteral("MotivationProductsGrid"));
        m_list->setAccessibleName(QStringLiteral("Товары"));
        m_list->setRowHeight(kProductRowHeight);
        m_model = new ListModel<int, int>([](const int& row) { return row; }, this);
        m_list->setModel(m_model);
        m_list->setWidgetRows([](QWidget* parent) { return new ProductRow(parent); },
                              [this](QWidget* widget, int row) {
                                  // The products are read at the moment the row is filled, not
                                  // stored in the model. Should the list be shorter than the row
                                  // expects, ProductRow puts blanks in the missing places.
                                  static_cast<ProductRow*>(widget)->show(m_context, m_store.products(), row);
                              });
        layout->addWidget(m_paged, 1);
        m_paged->addPullToRefresh([this] { return m_store.refresh(); }, qcolor(kMotivationStyle.green));

        bind(this, m_store.bindableProducts(), [this](const QList<MotivationMarketProduct>& products) {
            QList<int> rows;
            // Rounds up so that an odd last product gets a row of its own: five products give (5 +
            // 1) / 2 = 3 rows, four give 5 / 2 = 2, and none give 1 / 2 = 0.
            for (int i = 0; i < (products.size() + 1) / 2; ++i)
                rows << i;
            // The items are bare row numbers, which stay the same when the products behind them
            // change. The model is therefore reset as a whole, because comparing keys could not
            // reveal that a row needs refilling.
            m_model->resetItems(rows);
        });
        bindAll(this, {m_store.bindableIsLoading(), m_store.bindableCanLoadMore(), m_store.bindableError()}, [this] {
            if (!m_closing)
                m_paged->setStatus({m_store.isLoading(), m_store.canLoadMore(), m_store.error()});
        });
        spawn(this, [this] { return m_store.initialize(); }, "MotivationMarketPage::initialize");
    }
    ~MarketTab() override {
        // The flag must be set before dispose(): if disposing changes the loading flag, the "more"
        // flag or the error, the status binding still fires, and the flag keeps it from updating
        // the paged list of a tab that is being destroyed.
        m_closing = true;
        m_store.dispose();
    }

private:
    MotivationPagesContext m_context;
    // Declared ahead of m_store because members are destroyed in reverse order: the flag is then
    // still there to be read while the store is being destroyed.
    bool m_closing = false;
    MotivationProductsState m_store;
    ZanthPagedList* m_paged = nullptr;
    ListModel<int, int>* m_model = nullptr;
    VirtualList* m_list = nullptr;
};

// One row of "Информация": the icon, the label and the value, tappable when it leads somewhere.
QWidget* infoRow(KitContext& kit, const QString& picture, const QString& label, QBindable<QString> value,
                 std::function<void()> onTap, QWidget* parent) {
    // The row itself is the tap target. The icon and both texts let mouse events through, so a
    // press anywhere on the row reaches it.
    auto* row = new InkSurface(parent);
    row->setObjectName(QStringLiteral("MotivationProfileRow"));
    row->setMinimumHeight(52);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(12);
    UIImageView::Settings s;
    s.source = picture;
    s.width = 28;
    s.height = 28;
    s.fit = BoxFit::contain;
    auto* icon = new UIImageView(kit, s, row);
    icon->setFixedSize(28, 28);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(icon);
    auto* text = motivationText(kit, label, TextRole::bodyLarge, row);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(text, 1);
    auto* number = motivationText(kit, QString(), TextRole::titleMedium, row,
                                  [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.greenText); });
    number->setObjectName(QStringLiteral("MotivationProfileValue"));
    number->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(number);
    // The number and the accessible name are set together, so a screen reader gets the label with
    // the current value and not the one the row was built with.
    bind(row, value, [row, number, label](const QString& v) {
        number->setText(v);
        row->setAccessibleName(label + QStringLiteral(": ") + v);
    });
    // Without a handler the row stays a plain display, as with the earned total in the profile.
    if (onTap)
        row->setOnTap(std::move(onTap));
    return row;
}

// Profile figures, short previews of task reports and orders, and the questions with answers. The
// figures are property bindings that update in place, whereas the two previews are torn down and
// rebuilt on each change.
class ProfileTab : public QWidget {
public:
    ProfileTab(const MotivationPagesContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
        setObjectName(QStringLiteral("MotivationProfilePage"));
        KitContext& kit = *context.kit;
        MotivationProfileState& store = *context.state->profileState();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(appBar(context, QStringLiteral("Профиль"), this));
        QVBoxLayout* column = nullptr;
        QWidget* area = scrollingColumn(this, &column);
        layout->addWidget(area, 1);

        // Qt notes which bindable properties the function reads and runs it again when one of them
        // changes, so this updates by itself as long as the store's getters read such properties.
        // During a load only the loading flag is read; when it falls, the function runs again and
        // picks up the total.
        m_badges.setBinding([&store] { return store.isLoading() ? QStringLiteral("…") : QString::number(store.totalBadges()); });
        // After loading, a profile without a wallet counts as 0; the dots stand only for a load in
        // progress. The available amount below follows the same rule.
        m_earned.setBinding([&store] {
            return store.isLoading() ? QStringLiteral("…")
                                     : QString::number(store.wallet() ? store.wallet()->totalEarned : 0);
        });
        m_available.setBinding([&store] {
            return store.isLoading() ? QStringLiteral("…")
                                     : QString::number(store.wallet() ? store.wallet()->totalAvailable : 0);
        });
        auto* info = new QWidget();
        auto* rows = new QVBoxLayout(info);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(4);
        const MotivationPagesContext* c = &m_context;
        rows->addWidget(infoRow(kit, QStringLiteral("packages/zanth_common/assets/images/motivation/achievements.png"),
                                QStringLiteral("Мои достижения"), &m_badges, [c, &store] {
                                    // The profile is read at the tap, not when the row is built,
                                    // because it may not have loaded yet. If there is still none,
                                    // the callback gets an empty optional.
                                    if (c->openUser)
                                        c->openUser(store.profile() ? store.profile()->user.upn : std::nullopt);
                                }, info));
        rows->addWidget(infoRow(kit, kBunPicture, QStringLiteral("Заработано плюшек"), &m_earned, {}, info));
        QWidget* available = infoRow(kit, kBunPicture, QStringLiteral("У вас плюшек"), &m_available, [c] {
            if (c->router)
                goToMotivationWalletTransactionsPage(*c->router);
        }, info);
        // Replaces the name that infoRow() gives to all its rows, so this one can be found apart
        // from the others.
        available->setObjectName(QStringLiteral("MotivationAvailableRow"));
        rows->addWidget(available);
        column->addWidget(section(kit, QStringLiteral("Информация"), info, nullptr));

        // The box keeps its place in the column for good and only its contents are swapped. This
        // way a rebuilt preview stays between the same neighbours, even after having been empty.
        // The orders box below works alike.
        m_reportsBox = new QWidget();
        m_reportsColumn = new QVBoxLayout(m_reportsBox);
        m_reportsColumn->setContentsMargins(0, 0, 0, 0);
        m_reportsColumn->setSpacing(12);
        column->addWidget(m_reportsBox);

        m_ordersBox = new QWidget();
        m_ordersColumn = new QVBoxLayout(m_ordersBox);
        m_ordersColumn->setContentsMargins(0, 0, 0, 0);
        m_ordersColumn->setSpacing(12);
        column->addWidget(m_ordersBox);

        auto* faq = new QWidget();
        auto* faqColumn = new QVBoxLayout(faq);
        faqColumn->setContentsMargins(0, 0, 0, 0);
        faqColumn->setSpacing(8);
        for (const MotivationFaq& entry : motivationFaq()) {
            auto* card = new InkSurface(faq);
            card->setObjectName(QStringLiteral("MotivationFaq-%1").arg(entry.id));
            card->setAccessibleName(entry.question);
            auto* cardColumn = new QVBoxLayout(card);
            cardColumn->setContentsMargins(16, 12, 16, 12);
            auto* question = motivationText(kit, entry.question, TextRole::titleMedium, card);
            question->setAttribute(Qt::WA_TransparentForMouseEvents);
            cardColumn->addWidget(question);
            auto* answer = motivationText(kit, entry.answer, TextRole::bodyMedium, card,
                                          [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); });
            answer->setAttribute(Qt::WA_TransparentForMouseEvents);
            // An explicit hide is remembered by Qt, so the answer stays closed when the page
            // around it is shown.
            answer->hide();
            cardColumn->addWidget(answer);
            followTheme(kit, card, [card](const ZanthTheme& theme) {
                Decoration d;
                d.fill = qcolor(theme.pick(kMotivationStyle.panel));
                d.radii = CornerRadii::all(12);
                card->setDecoration(d);
            });
            // isVisible() is true only when all the parents are visible as well. A card that is
            // being tapped is on screen, so here it tells just whether the answer is open.
            card->setOnTap([answer] { answer->setVisible(!answer->isVisible()); });
            faqColumn->addWidget(card);
        }
        column->addWidget(section(kit, QStringLiteral("Вопросы"), faq, nullptr));
        column->addStretch();

        bind(this, store.bindableOrders(), [this](const QList<MotivationOrder>&) { showOrders(); });
        bind(this, store.bindableTaskExecutions(), [this](const QList<MotivationTaskExecution>&) { showReports(); });
        // Both previews also depend on the loading flag: an empty list means loading cards during
        // a load and something else after it. A load that ends with the lists still empty might
        // change nothing but this flag, so it has to trigger a rebuild of its own.
        bind(this, store.bindableIsLoading(), [this](bool) {
            showOrders();
            showReports();
        });
        spawn(this, [&store] { return store.refresh(); }, "MotivationProfilePage::refresh");
    }

private:
    // "Мои задания": nothing while there are none and nothing loads.
    void showReports() {
        MotivationProfileState& store = *m_context.state->profileState();
        KitContext& kit = *m_context.kit;
        // takeAt() only detaches the layout item. The widget would remain a child of the box and
        // stay on screen, so both it and the item are deleted.
        while (QLayoutItem* item = m_reportsColumn->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        const QList<MotivationTaskExecution> reports = store.taskExecutions();
        // Three cases follow: empty and idle leaves the box blank, empty and loading gives the
        // header with two loading cards, and a list with entries is shown even during a reload, so
        // a refresh does not replace known reports with placeholders.
        if (reports.isEmpty() && !store.isLoading())
            return;
        const MotivationPagesContext* c = &m_context;
        m_reportsColumn->addWidget(listHeader(kit, QStringLiteral("Мои задания"), [c] {
            if (c->router)
                goToMotivationTaskExecutionsPage(*c->router);
        }, m_reportsBox));
        if (reports.isEmpty()) {
            m_reportsColumn->addWidget(loadingCards(kit, 2, 72, m_reportsBox));
            return;
        }
        // At most two reports are shown; the header above leads to the page with the list. With
        // five reports only indexes 0 and 1 get a tile, numbered by position and not by id.
        for (int i = 0; i < reports.size() && i < 2; ++i) {
            const MotivationTaskExecution report = reports[i];
            auto* tile = taskExecutionTile(kit, report, [c, report] { c->openTaskExecution(report); }, m_reportsBox);
            tile->setObjectName(QStringLiteral("MotivationProfileReport-%1").arg(i));
            m_reportsColumn->addWidget(tile);
        }
    }
    void showOrders() {
        MotivationProfileState& store = *m_context.state->profileState();
        KitContext& kit = *m_context.kit;
        while (QLayoutItem* item = m_ordersColumn->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        const QList<MotivationOrder> orders = store.orders();
        // Unlike the reports, an empty and idle order list is not left blank: it gets a line of
        // text, without the header that leads to the orders page.
        if (orders.isEmpty() && !store.isLoading()) {
            m_ordersColumn->addWidget(motivationText(kit, QStringLiteral("Заказов не найдено"), TextRole::bodyLarge,
                                                     m_ordersBox, [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); }));
            return;
        }
        const MotivationPagesContext* c = &m_context;
        m_ordersColumn->addWidget(listHeader(kit, QStringLiteral("Мои заказы"), [c] {
            if (c->router)
                goToMotivationOrdersPage(*c->router);
        }, m_ordersBox));
        if (orders.isEmpty()) {
            m_ordersColumn->addWidget(loadingCards(kit, 2, 72, m_ordersBox));
            return;
        }
        const QString base = m_context.storageBase ? m_context.storageBase() : QString();
        for (int i = 0; i < orders.size() && i < 2; ++i) {
            // Only the id goes into the handler, since openOrder() needs no more, whereas the
            // report tile has to carry a copy of its whole report.
            const std::int64_t id = orders[i].id;
            auto* tile = orderTile(kit, orders[i], base, [c, id] { c->openOrder(id); }, m_ordersBox);
            tile->setObjectName(QStringLiteral("MotivationProfileOrder-%1").arg(i));
            m_ordersColumn->addWidget(tile);
        }
    }

    MotivationPagesContext m_context;
    QProperty<QString> m_badges;
    QProperty<QString> m_earned;
    QProperty<QString> m_available;
    QWidget* m_reportsBox = nullptr;
    QVBoxLayout* m_reportsColumn = nullptr;
    QWidget* m_ordersBox = nullptr;
    QVBoxLayout* m_ordersColumn = nullptr;
};

} // namespace

// The tab classes are local to this file, so callers see a plain QWidget. The parent owns the
// result; with a null parent the caller does. Creating a tab already starts its load, here and in
// the two functions below.
QWidget* makeCampaignsTab(const MotivationPagesContext& context, QWidget* parent) {
    return new CampaignsTab(context, parent);
}

QWidget* makeMarketTab(const MotivationPagesContext& context, QWidget* parent) {
    return new MarketTab(context, parent);
}

QWidget* makeProfileTab(const MotivationPagesContext& context, QWidget* parent) {
    return new ProfileTab(context, parent);
}

} // namespace zanth::motivation
