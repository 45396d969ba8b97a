#include "for_homies_health_main.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/app_bar_central_notifications.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_health/ui/health_item_skeleton.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::health {

namespace {

constexpr int kRowHeight = 68;

} // namespace

ForHomiesHealthMain::ForHomiesHealthMain(HealthPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_state(std::make_unique<HomiesHealthState>(m_c.repository)) {
    setObjectName(QStringLiteral("ForHomiesHealthMain"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Здоровье");
    auto* gap = new QWidget;
    gap->setFixedWidth(8);
    bar.actions = {new AppBarCentralNotifications(*m_c.kit), gap};
    layout->addWidget(new ZanthAppBar(*m_c.kit, bar, this));
    bind(this, m_state->bindableIsLoading(), [this](bool) { schedule(); });
    bind(this, m_state->bindableItems(), [this](const QList<CmsHealth>&) { schedule(); });
    bind(this, m_state->bindableTotalCount(), [this](const std::optional<std::int64_t>&) { schedule(); });
    followTheme(*m_c.kit, this, [this](const ZanthTheme&) { schedule(); });
    rebuild();
    spawn(m_state.get(), m_state->initialize(), "HomiesHealthState::initialize");
}

ForHomiesHealthMain::~ForHomiesHealthMain() { m_state->dispose(); }

void ForHomiesHealthMain::schedule() {
    if (std::exchange(m_queued, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_queued = false;
        rebuild();
    });
}

void ForHomiesHealthMain::rebuild() {
    KitContext& kit = *m_c.kit;
    const int scrolledTo = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    delete m_body;
    m_rows.clear();
    m_loadingRow = nullptr;
    m_body = new QWidget(this);
    auto* frame = new QVBoxLayout(m_body);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("ForHomiesHealthMain__column"));
    auto* column = new QVBoxLayout(box);
    column->setSpacing(16);
    column->setContentsMargins(24, 24, 24, m_c.bottomPadding + 16);
    const QList<CmsHealth>& items = m_state->items();
    for (const CmsHealth& item : items) {
        ZanthShadowedListItem::Settings s;
        s.title = item.category();
        s.picture = item.iconImageUrl(m_c.storageBase);
        s.height = kRowHeight;
        s.pictureCornerRadius = 12;
        s.onTap = [open = m_c.openItem, item] {
            if (open)
                open(item);
        };
        auto* row = new ZanthShadowedListItem(kit, s, box);
        row->setObjectName(QStringLiteral("ForHomiesHealthMain__item_%1").arg(item.id));
        row->setFixedHeight(kRowHeight);
        nameStops(row, s.title.isEmpty() ? item.title : s.title);
        column->addWidget(row);
        m_rows.append(row);
    }
    m_scroll = new QScrollArea;
    if (m_state->canLoadMore()) {
        m_loadingRow = new HealthItemSkeleton(kit, box);
        column->addWidget(m_loadingRow, 0, Qt::AlignLeft);
        // Once for each count of items: after a failure the row waits for a pull, the retry, or to
        // come into view anew, so a failing server is not asked without end.
        whenInView(
            m_scroll, m_loadingRow,
            [this, count = int(items.size())] {
                if (m_askedAt == count)
                    return;
                m_askedAt = count;
                spawn(m_state.get(), m_state->fetchHomiesHealth(), "HomiesHealthState::fetchHomiesHealth");
            },
            [this] { m_askedAt = -1; });
    }
    column->addStretch(1);
    m_scroll->setObjectName(QStringLiteral("ForHomiesHealthMain__list"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(box);
    m_scroll->setAccessibleName(QStringLiteral("Здоровье"));
    box->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    new PullToRefresh(
        m_scroll,
        [this]() -> QCoro::Task<void> {
            m_askedAt = -1;
            spawn(m_state.get(), m_state->refresh(), "HomiesHealthState::refresh");
            co_return;
        },
        qcolor(kit.theme().colors().brandGreen));
    frame->addWidget(m_scroll);
    QTimer::singleShot(0, m_scroll, [scroll = m_scroll, scrolledTo] { scroll->verticalScrollBar()->setValue(scrolledTo); });
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body, 1);
    m_body->show();
}

} // namespace zanth::health
