#include "for_homies_health_main.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/ui/kit/app_bar_central_notifications.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_health/ui/health_item_skeleton.h"

#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace zanth::health {

namespace {

constexpr int kRowHeight = 68;
constexpr int kGap = 16;
constexpr int kSide = 24;
constexpr int kSkeletonHeight = 75;

// A pooled row's widget: the office's card, made anew only when the row shows another office
// or the theme changed, and the loading row's skeleton.
class HealthRowHolder : public QWidget {
public:
    explicit HealthRowHolder(QWidget* parent) : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(kSide, 0, kSide, 0);
        layout->setSpacing(0);
    }
    ZanthShadowedListItem* card = nullptr;
    HealthItemSkeleton* skeleton = nullptr;
    std::shared_ptr<const CmsHealth> shown;
    int themeGeneration = -1;
};

int themeGeneration = 0;

} // namespace

// One row of the list: an office, or the loading row that closes it while more can come. The
// last row also carries the room below the list.
struct HealthRow {
    int place = 0;
    // Shared: the model's diff copies and compares rows, and a row compared with its own copy is
    // known equal without reading the office.
    std::shared_ptr<const CmsHealth> office;
    bool loading = false;
    bool last = false;
};

// Rows keyed by their place: the list only grows by pages or starts anew with a pull, and an
// office sent twice still shows twice, as the server sent it.
class HealthRowsModel : public ListModel<HealthRow, int> {
public:
    explicit HealthRowsModel(QObject* parent)
        : ListModel<HealthRow, int>([](const HealthRow& row) { return row.place; }, parent) {
        setEquality([](const HealthRow& a, const HealthRow& b) {
            return a.loading == b.loading && a.last == b.last &&
                   (a.office == b.office || (a.office && b.office && *a.office == *b.office));
        });
    }
};

ForHomiesHealthMain::ForHomiesHealthMain(HealthPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_state(std::make_unique<HomiesHealthState>(m_c.repository)) {
    setObjectName(QStringLiteral("ForHomiesHealthMain"));
    KitContext& kit = *m_c.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Здоровье");
    auto* gap = new QWidget;
    gap->setFixedWidth(8);
    bar.actions = {new AppBarCentralNotifications(kit), gap};
    layout->addWidget(new ZanthAppBar(kit, bar, this));

    m_model = new HealthRowsModel(this);
    m_list = new VirtualList(this);
    m_list->setObjectName(QStringLiteral("ForHomiesHealthMain__list"));
    m_list->setAccessibleName(QStringLiteral("Здоровье"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setTopInset(kSide);
    m_list->setRowHeightFunction([this](int row, int) {
        if (row < 0 || row >= m_model->rowCount())
            return kRowHeight + kGap;
        const HealthRow& entry = m_model->item(row);
        const int own = entry.loading ? kSkeletonHeight : kRowHeight;
        return own + (entry.last ? m_c.bottomPadding + kGap : kGap);
    });
    m_list->setWidgetRows([](QWidget* parent) { return new HealthRowHolder(parent); },
                          [this](QWidget* widget, int row) { bindRow(widget, row); });
    m_list->setModel(m_model);
    m_list->setKeyboardRows(true);
    connect(m_list, &VirtualList::rowActivated, this, [this](int row) {
        if (row < 0 || row >= m_model->rowCount() || m_model->item(row).loading || !m_c.openItem)
            return;
        if (const auto& office = m_model->item(row).office)
            m_c.openItem(*office);
    });
    layout->addWidget(m_list, 1);
    new PullToRefresh(
        m_list,
        [this]() -> QCoro::Task<void> {
            m_askedAt = -1;
            spawn(m_state.get(), m_state->refresh(), "HomiesHealthState::refresh");
            co_return;
        },
        qcolor(kit.theme().colors().brandGreen));
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkLoadingRow(); });
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { checkLoadingRow(); });

    bind(this, m_state->bindableIsLoading(), [this](bool) { schedule(); });
    bind(this, m_state->bindableItems(), [this](const QList<CmsHealth>&) { schedule(); });
    bind(this, m_state->bindableTotalCount(), [this](const std::optional<std::int64_t>&) { schedule(); });
    followTheme(kit, this, [this](const ZanthTheme&) {
        // The cards take their colours when made: the rows in view are made anew.
        ++themeGeneration;
        m_list->rebindBuiltRows();
    });
    refill();
    spawn(m_state.get(), m_state->initialize(), "HomiesHealthState::initialize");
}

ForHomiesHealthMain::~ForHomiesHealthMain() { m_state->dispose(); }

int ForHomiesHealthMain::officeCount() const {
    const int rows = m_model->rowCount();
    return hasLoadingRow() ? rows - 1 : rows;
}

bool ForHomiesHealthMain::hasLoadingRow() const {
    const int rows = m_model->rowCount();
    return rows > 0 && m_model->item(rows - 1).loading;
}

ZanthShadowedListItem* ForHomiesHealthMain::row(int index) const {
    if (index < 0 || index >= officeCount())
        return nullptr;
    auto* holder = static_cast<HealthRowHolder*>(m_list->widgetForRow(index));
    return holder ? holder->card : nullptr;
}

QList<ZanthShadowedListItem*> ForHomiesHealthMain::builtRows() const {
    QList<ZanthShadowedListItem*> rows;
    for (int built : m_list->builtRows())
        if (ZanthShadowedListItem* card = row(built))
            rows.append(card);
    return rows;
}

HealthItemSkeleton* ForHomiesHealthMain::loadingRow() const {
    if (!hasLoadingRow())
        return nullptr;
    auto* holder = static_cast<HealthRowHolder*>(m_list->widgetForRow(m_model->rowCount() - 1));
    return holder ? holder->skeleton : nullptr;
}

void ForHomiesHealthMain::schedule() {
    m_turn.schedule();
}

void ForHomiesHealthMain::refill() {
    const QList<CmsHealth>& items = m_state->items();
    const bool more = m_state->canLoadMore();
    // A load that starts or ends leaves the list as it was: ten thousand rows are not compared
    // again for nothing.
    const bool same = m_filled && items.constData() == m_shownItems.constData() &&
                      items.size() == m_shownItems.size() && more == m_shownMore;
    if (!same) {
        m_filled = true;
        m_shownItems = items;
        m_shownMore = more;
        QList<HealthRow> rows;
        rows.reserve(items.size() + 1);
        for (const CmsHealth& item : items)
            rows.append(HealthRow{int(rows.size()), std::make_shared<const CmsHealth>(item), false, false});
        if (more)
            rows.append(HealthRow{int(rows.size()), nullptr, true, false});
        if (!rows.isEmpty())
            rows.last().last = true;
        m_model->setItems(std::move(rows));
    }
    // After the list has laid out its new rows.
    QTimer::singleShot(0, this, [self = QPointer<ForHomiesHealthMain>(this)] {
        if (self)
            self->checkLoadingRow();
    });
}

void ForHomiesHealthMain::bindRow(QWidget* widget, int row) {
    auto* holder = static_cast<HealthRowHolder*>(widget);
    if (row < 0 || row >= m_model->rowCount())
        return;
    const HealthRow& entry = m_model->item(row);
    auto* layout = static_cast<QVBoxLayout*>(holder->layout());
    if (entry.loading || !entry.office) {
        if (holder->card)
            holder->card->hide();
        if (!holder->skeleton) {
            holder->skeleton = new HealthItemSkeleton(*m_c.kit, holder);
            layout->addWidget(holder->skeleton, 0, Qt::AlignLeft | Qt::AlignTop);
        }
        holder->skeleton->show();
        return;
    }
    if (holder->skeleton)
        holder->skeleton->hide();
    if (!holder->card || holder->shown != entry.office || holder->themeGeneration != themeGeneration) {
        delete holder->card;
        const CmsHealth& item = *entry.office;
        ZanthShadowedListItem::Settings s;
        s.title = item.category();
        s.picture = item.iconImageUrl(m_c.storageBase);
        s.height = kRowHeight;
        s.pictureCornerRadius = 12;
        s.onTap = [open = m_c.openItem, item] {
            if (open)
                open(item);
        };
        holder->card = new ZanthShadowedListItem(*m_c.kit, s, holder);
        holder->card->setObjectName(QStringLiteral("ForHomiesHealthMain__item_%1").arg(item.id));
        holder->card->setFixedHeight(kRowHeight);
        nameStops(holder->card, s.title.isEmpty() ? item.title : s.title);
        layout->insertWidget(0, holder->card, 0, Qt::AlignTop);
        holder->shown = entry.office;
        holder->themeGeneration = themeGeneration;
    }
    holder->card->show();
}

void ForHomiesHealthMain::checkLoadingRow() {
    if (!hasLoadingRow() || !m_list->isVisible())
        return;
    const int count = officeCount();
    const QRect shown = m_list->rowRect(m_model->rowCount() - 1);
    if (!shown.intersects(m_list->viewport()->rect())) {
        m_askedAt = -1;
        return;
    }
    // Once for each count of items: after a failure the row waits for a pull, the retry, or to
    // come into view anew, so a failing server is not asked without end.
    if (m_askedAt == count)
        return;
    m_askedAt = count;
    spawn(m_state.get(), m_state->fetchHomiesHealth(), "HomiesHealthState::fetchHomiesHealth");
}

} // namespace zanth::health
