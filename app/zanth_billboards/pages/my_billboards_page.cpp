/*
 * Shows the user's own ads as a scrolling list over the own-ads store, with a skeleton, an empty
 * state and a floating create button. The store drives the page: its bindings call showContent(),
 * which picks one of three stacked views, while the list takes its rows from the store's model and
 * fills them through bindRow(). Binding the last row asks the store for the next page, so
 * scrolling down is what loads more. The context's kit and own store must be set before
 * construction, since both are dereferenced at once.
 */
#include "my_billboards_page.h"

#include "zanth_billboards/stores/billboards_my_state.h"
#include "zanth_billboards/ui/billboard_card.h"
#include "zanth_billboards/ui/billboard_tile.h"
#include "zanth_billboards/ui/billboards_grid.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_floating_action_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::billboards {

namespace {

constexpr char32_t kOwnCreateGlyph = 59524;

// Eight placeholder cards while the first page loads, from the top down; those below the
// page's end are cut rather than squeezed together.
class OwnSkeleton : public QWidget {
public:
    OwnSkeleton(KitContext& kit, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("BillboardsMyPageSkeleton"));
        setAccessibleName(QStringLiteral("Загрузка"));
        for (int i = 0; i < 8; ++i)
            m_cards << billboardTileSkeleton(kit, this);
    }

protected:
    // The cards sit outside any layout, so their places are worked out here at each resize. Card i
    // starts at 24 + i * (kHeight + 16), so the third one is at 56 + 2 * kHeight; a 400-wide page
    // gives cards 352 wide. The clamp keeps the width from going negative on a page narrower than
    // both paddings.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const int pad = MyBillboardsPage::kPadding;
        for (int i = 0; i < m_cards.size(); ++i)
            m_cards[i]->setGeometry(pad, pad + i * (BillboardTile::kHeight + MyBillboardsPage::kGap),
                                    std::max(0, width() - 2 * pad), BillboardTile::kHeight);
    }

private:
    QList<QWidget*> m_cards;
};

} // namespace

MyBillboardsPage::MyBillboardsPage(BillboardsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("MyBillboardsPage"));
    KitContext& kit = *m_context.kit;
    BillboardsMyState& own = *m_context.own;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Мои объявления");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    layout->addWidget(new ZanthAppBar(kit, bar, this));

    m_content = new QStackedWidget(this);
    // The row extent is the tile's height plus the gap, and the row built below must add up to the
    // same: its layout puts kGap under the tile and nothing above it. The space over the first row
    // comes from the top inset instead. Change one of these and the others have to follow.
    m_list = billboardsList(m_content, QStringLiteral("BillboardsMyList"), QStringLiteral("Мои объявления"),
                            BillboardTile::kHeight + kGap);
    m_list->setTopInset(kPadding);
    m_list->setModel(&own.model());
    m_list->setWidgetRows(
        [this, &kit](QWidget* parent) {
            // Builds an empty row; the ad comes later through bindRow(). The tile must stay a
            // direct child of the row, because bindRow() and tiles() look no deeper.
            auto* row = new QWidget(parent);
            auto* cells = new QVBoxLayout(row);
            cells->setContentsMargins(kPadding, 0, kPadding, kGap);
            auto* tile = new BillboardTile(kit, m_context.storageBase ? m_context.storageBase() : QString(), row);
            tile->setOnTap([this](const BillboardPtr& ad) {
                if (m_context.openAd)
                    m_context.openAd(ad);
            });
            cells->addWidget(tile);
            return row;
        },
        [this](QWidget* row, int index) { bindRow(row, index); });
    m_pull = new PullToRefresh(m_list, [&own] { return own.refresh(); }, qcolor(kit.theme().app().colorScheme.primary));
    m_content->addWidget(m_list);
    m_skeleton = new OwnSkeleton(kit, m_content);
    m_content->addWidget(m_skeleton);
    // The third page of the stack, index 2, which showContent() selects by number. m_empty is only
    // the message inside this box and not a page itself, so adding a page before it would break
    // that choice.
    auto* emptyBox = new QWidget(m_content);
    auto* emptyColumn = new QVBoxLayout(emptyBox);
    emptyColumn->setContentsMargins(kPadding, 48, kPadding, 0);
    m_empty = billboardsEmptyResult(kit, QStringLiteral("Место для вашего объявления"),
                                    QStringLiteral("Добавьте своё первое объявление"), emptyBox);
    emptyColumn->addWidget(m_empty);
    emptyColumn->addStretch();
    m_content->addWidget(emptyBox);
    layout->addWidget(m_content, 1);

    auto* create = new ZanthFloatingActionButton(kit, [this] {
        if (m_context.openCreation)
            m_context.openCreation();
    }, kOwnCreateGlyph, this);
    create->setObjectName(QStringLiteral("BillboardsMyCreateButton"));
    if (InkSurface* surface = create->surface())
        surface->setAccessibleName(QStringLiteral("Создать объявление"));
    m_create = create;

    // Rows and the loading flag both decide which view is up, so a change in either one runs the
    // choice again.
    bind(this, own.bindableBillboards(), [this](const QList<BillboardPtr>&) { showContent(); });
    bind(this, own.bindableIsLoading(), [this](bool) { showContent(); });
    bind(this, own.bindableCanLoadMore(), [this](bool) {
        // The last row shows its tile or the placeholder anew.
        QAbstractItemModel& model = m_context.own->model();
        if (const int rows = model.rowCount(); rows > 0)
            Q_EMIT model.dataChanged(model.index(rows - 1, 0), model.index(rows - 1, 0));
    });
    // The load starts after the bindings are in place, so they see its changes; showContent() then
    // sets the first view from the state the store has by now.
    spawn(this, own.initialize(), "MyBillboardsPage::initialize");
    showContent();
}

// This body runs before QWidget deletes the children, so the list and the stack still exist if
// emptying the store notifies them.
MyBillboardsPage::~MyBillboardsPage() {
    if (m_context.own)
        m_context.own->dispose();
}

QList<BillboardTile*> MyBillboardsPage::tiles() const {
    QList<BillboardTile*> out;
    for (int row : m_list->builtRows())
        if (QWidget* w = m_list->widgetForRow(row))
            out << w->findChildren<BillboardTile*>(Qt::FindDirectChildrenOnly);
    return out;
}

// With no ads and no loading this is the box around m_empty, not m_empty itself.
QWidget* MyBillboardsPage::shown() const { return m_content->currentWidget(); }

// The button is in no layout: it floats 24 pixels from the right and bottom edges and is raised so
// that the stack doesn't cover it.
void MyBillboardsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_create->raise();
    m_create->move(width() - ZanthFloatingActionButton::side - 24, height() - ZanthFloatingActionButton::side - 24);
}

// Rows win over the loading flag, so a refresh with ads on screen keeps the list; the skeleton
// appears only while loading with nothing to show.
void MyBillboardsPage::showContent() {
    const BillboardsMyState& own = *m_context.own;
    if (!own.billboards().isEmpty())
        m_content->setCurrentWidget(m_list);
    else if (own.isLoading())
        m_content->setCurrentWidget(m_skeleton);
    else
        m_content->setCurrentIndex(2);
}

// Puts the ad of this index into the row's tile and, on the last row, may ask for more. With ten
// ads and more to come, rows 0 to 8 are plain, while row 9 gets the placeholder flag and schedules
// a fetch. An index outside the current ads leaves the row untouched.
void MyBillboardsPage::bindRow(QWidget* row, int index) {
    BillboardsMyState& own = *m_context.own;
    const QList<BillboardPtr> ads = own.billboards();
    auto* tile = row->findChild<BillboardTile*>(QString(), Qt::FindDirectChildrenOnly);
    if (!tile || index < 0 || index >= ads.size())
        return;
    const bool last = index == ads.size() - 1;
    const bool more = own.canLoadMore();
    tile->setBillboard(ads[index], last && more);
    // The last row can be bound several times before the timer fires; the flag folds these into
    // one request. It is cleared just before the fetch starts, so a later binding can ask again.
    if (last && more && !m_loadScheduled) {
        m_loadScheduled = true;
        QPointer<MyBillboardsPage> self(this);
        // Asked once the frame that drew the placeholder is out.
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            self->m_loadScheduled = false;
            spawn(self, self->m_context.own->fetchBillboardsByUser(), "MyBillboardsPage::fetchBillboardsByUser");
        });
    }
}

} // namespace zanth::billboards
