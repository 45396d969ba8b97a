#include "claims_page.h"

#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/claims_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QListView>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::claims {

QString tabTitle(ClaimFilterType tab) {
    switch (tab) {
    case ClaimFilterType::all:
        return QStringLiteral("Все");
    case ClaimFilterType::inWork:
        return QStringLiteral("В работе");
    case ClaimFilterType::draft:
        return QStringLiteral("Черновик");
    case ClaimFilterType::containsViruses:
        return QStringLiteral("Проверка не пройдена");
    case ClaimFilterType::check:
        return QStringLiteral("Идет проверка");
    case ClaimFilterType::completed:
        return QStringLiteral("Исполнена");
    }
    return {};
}

QString entryTitle(ClaimsEntryType entry) {
    switch (entry) {
    case ClaimsEntryType::materialAid:
        return QStringLiteral("Заявка на материальную помощь");
    case ClaimsEntryType::supplyRequests:
        return QStringLiteral("Заявки на снабжение");
    case ClaimsEntryType::request8888:
        return QStringLiteral("8888");
    case ClaimsEntryType::recruitment:
        return QStringLiteral("Заявка на подбор персонала");
    case ClaimsEntryType::workAndSalary:
        return QStringLiteral("Справки");
    case ClaimsEntryType::feedbackRequests:
        return QStringLiteral("Обратная связь");
    }
    return {};
}

QString createButtonText(ClaimsEntryType entry) {
    return entry == ClaimsEntryType::workAndSalary ? QStringLiteral("Заказать справку") : QStringLiteral("Создать заявку");
}

QString claimCardTitle(const ClaimsState& state, const Claim& claim) {
    const std::optional<ClaimTypeModel> type = state.claimTypeByCode(claim.claimType);
    if (!type)
        return {};
    if (const auto* feedback = dynamic_cast<const FeedbackClaim*>(&claim))
        return type->description + QStringLiteral(" (") + feedbackTypeLabel(feedback->topic) + QLatin1Char(')');
    return type->description;
}

namespace {

const ClaimsStyle::Tag& tagOf(ClaimStatus status) {
    switch (status) {
    case ClaimStatus::check:
        return kClaimsStyle.check;
    case ClaimStatus::containsViruses:
        return kClaimsStyle.containsViruses;
    case ClaimStatus::registered:
        return kClaimsStyle.registered;
    case ClaimStatus::inWork:
        return kClaimsStyle.inWork;
    case ClaimStatus::completed:
        return kClaimsStyle.completed;
    case ClaimStatus::rejected:
        return kClaimsStyle.rejected;
    case ClaimStatus::draft:
        return kClaimsStyle.draft;
    case ClaimStatus::closed:
        return kClaimsStyle.closed;
    }
    return kClaimsStyle.draft;
}

// Paints a claim's card: its number and status tag, its title, its date and incident number.
class ClaimCardDelegate : public QStyledItemDelegate {
public:
    ClaimCardDelegate(KitContext& kit, ClaimsState& state, const ClaimFilterType* tab, QObject* parent)
        : QStyledItemDelegate(parent), m_kit(kit), m_state(state), m_tab(tab) {}

    static constexpr int kGap = 16;
    static constexpr int kHeight = 140;

    ClaimPtr claimAt(const QModelIndex& index) const {
        const auto* model = dynamic_cast<const ClaimsModel*>(index.model());
        return model && index.row() < model->rowCount() ? model->item(index.row()) : ClaimPtr();
    }
    bool hidden(const ClaimPtr& claim) const {
        return !claim || (claim->status == ClaimStatus::draft && *m_tab != ClaimFilterType::draft);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // A draft keeps its slot empty outside the drafts' tab.
        return QSize(option.rect.width(), hidden(claimAt(index)) ? 0 : kHeight + kGap);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ClaimPtr claim = claimAt(index);
        if (hidden(claim))
            return;
        const ZanthTheme& theme = m_kit.theme();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(option.rect.adjusted(24, 0, -24, -kGap)).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(card, 16, 16);
        p->fillPath(path, qcolor(theme.app().colorScheme.background));
        const bool focused = option.state & QStyle::State_HasFocus;
        p->setPen(QPen(focused ? qcolor(theme.app().colorScheme.primary) : qcolor(theme.pick(kClaimsStyle.cardBorder)),
                       focused ? 2 : 1));
        p->drawPath(path);
        const QRectF inner = card.adjusted(16, 14, -16, -14);

        const TextStyle small = theme.text(TextRole::labelSmall);
        QFont numberFont = small.font();
        numberFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        p->setFont(numberFont);
        p->setPen(qcolor(theme.pick(kClaimsStyle.numberLine)));
        p->drawText(inner, Qt::AlignLeft | Qt::AlignTop,
                    (QStringLiteral("Заявка №") + QString::number(claim->id)).toUpper());

        const ClaimsStyle::Tag& tag = tagOf(claim->status);
        const TextStyle tagStyle = theme.text(TextRole::labelMedium);
        p->setFont(tagStyle.font());
        const QString label = claimStatusLabel(claim->status);
        const int tagWidth = p->fontMetrics().horizontalAdvance(label) + 16;
        const int tagHeight = p->fontMetrics().height() + 8;
        const QRectF tagRect(inner.right() - tagWidth, inner.top() - 4, tagWidth, tagHeight);
        QPainterPath pill;
        pill.addRoundedRect(tagRect, tagHeight / 2.0, tagHeight / 2.0);
        p->fillPath(pill, qcolor(theme.pick(tag.background)));
        p->setPen(qcolor(theme.pick(tag.foreground)));
        p->drawText(tagRect, Qt::AlignCenter, label);

        const TextStyle title = theme.text(TextRole::bodyLarge);
        p->setFont(title.font());
        p->setPen(title.colour);
        const QRectF titleRect(inner.left(), inner.top() + tagHeight + 8, inner.width(), inner.height() - 2 * tagHeight - 16);
        const QString text = claimCardTitle(m_state, *claim);
        p->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                    p->fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(titleRect.width() * 2)));

        const TextStyle body = theme.text(TextRole::bodySmall);
        p->setFont(body.font());
        p->setPen(body.colour);
        p->drawText(inner, Qt::AlignLeft | Qt::AlignBottom, claim->formattedCreatedDate());
        if (!claim->zetraIncidentId.isEmpty())
            p->drawText(inner, Qt::AlignRight | Qt::AlignBottom,
                        QStringLiteral("Номер в ЗЕТРА: ") + claim->zetraIncidentId);
        p->restore();
    }

private:
    KitContext& m_kit;
    ClaimsState& m_state;
    const ClaimFilterType* m_tab;
};

} // namespace

ClaimsPage::ClaimsPage(ClaimsPagesContext context, ClaimsEntryType entry, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_entry(entry), m_tabs(tabsOfEntry(entry)) {
    setObjectName(QStringLiteral("ClaimsPage"));
    KitContext& kit = *m_context.kit;
    ClaimsState& state = *m_context.state;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = entryTitle(entry);
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    layout->addWidget(new ZanthAppBar(kit, bar, this));

    ZanthTabBar::Settings tabs;
    for (ClaimFilterType tab : m_tabs)
        tabs.titles << tabTitle(tab);
    tabs.onTap = [this](int index) { selectTab(index); };
    tabs.padding = QMargins(16, 0, 16, 0);
    m_tabBar = new ZanthTabBar(kit, tabs, this);
    m_tabBar->setObjectName(QStringLiteral("ClaimsTabs"));
    for (int i = 0; i < m_tabBar->tabCount(); ++i) {
        if (InkSurface* surface = m_tabBar->tab(i)) {
            surface->setObjectName(QStringLiteral("ClaimsTab-%1").arg(i));
            surface->setAccessibleName(tabTitle(m_tabs[i]));
        }
    }
    layout->addWidget(m_tabBar);

    ZanthActionButton::Settings button;
    button.text = createButtonText(entry);
    button.semanticLabel = createButtonText(entry);
    button.onTap = [this] {
        if (m_context.create)
            m_context.create(m_entry);
    };
    auto* create = new ZanthActionButton(kit, button, this);
    create->setObjectName(QStringLiteral("ClaimsCreateButton"));
    auto* buttonRow = new QVBoxLayout();
    buttonRow->setContentsMargins(24, 16, 24, 16);
    buttonRow->addWidget(create);
    layout->addLayout(buttonRow);

    ZanthSkeletonCards::Settings cards;
    cards.count = 5;
    cards.cardHeight = 120;
    cards.radius = 16;
    cards.spacing = 12;
    m_skeleton = new ZanthSkeletonCards(kit, cards, this);
    m_skeleton->setObjectName(QStringLiteral("ClaimsLoading"));
    m_skeleton->setAccessibleName(QStringLiteral("Загрузка"));
    m_skeleton->setContentsMargins(24, 0, 24, 0);
    // The cards keep their height on a short window: the placeholder scrolls rather than squeezes.
    m_skeletonArea = new QScrollArea(this);
    m_skeletonArea->setFrameShape(QFrame::NoFrame);
    m_skeletonArea->setWidgetResizable(true);
    m_skeletonArea->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_skeletonArea->viewport()->setAutoFillBackground(false);
    m_skeletonArea->setWidget(m_skeleton);
    m_skeleton->setAutoFillBackground(false);
    layout->addWidget(m_skeletonArea, 1);
    ZanthEmptyResult::Settings empty;
    empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
    empty.title = QStringLiteral("Заявки не найдены");
    m_empty = new ZanthEmptyResult(kit, empty, this);
    m_empty->setObjectName(QStringLiteral("zanthEmptyResultKey-0"));
    m_empty->setAccessibleName(QStringLiteral("Заявки не найдены"));
    // The empty view scrolls only so that it can be pulled down to refresh like the list.
    m_emptyArea = new QScrollArea(this);
    m_emptyArea->setObjectName(QStringLiteral("ClaimsEmptyArea"));
    m_emptyArea->setFrameShape(QFrame::NoFrame);
    m_emptyArea->setWidgetResizable(true);
    m_emptyArea->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_emptyArea->viewport()->setAutoFillBackground(false);
    m_emptyArea->setWidget(m_empty);
    m_empty->setAutoFillBackground(false);
    layout->addWidget(m_emptyArea, 1);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("ClaimsList"));
    m_list->setAccessibleName(entryTitle(entry));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setUniformItemSizes(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_list, 1);
    ZanthSkeletonCards::Settings one = cards;
    one.count = 1;
    one.spacingAfterLast = false;
    m_moreSkeleton = new ZanthSkeletonCards(kit, one, this);
    m_moreSkeleton->setObjectName(QStringLiteral("ClaimsLoadingMore"));
    m_moreSkeleton->setAccessibleName(QStringLiteral("Загрузка"));
    m_moreSkeleton->setContentsMargins(24, 0, 24, 16);
    m_moreSkeleton->hide();
    layout->addWidget(m_moreSkeleton);
    const QColor spinner = qcolor(kit.theme().app().colorScheme.primary);
    m_pull = new PullToRefresh(m_list, [&state] { return state.refresh(); }, spinner);
    m_emptyPull = new PullToRefresh(m_emptyArea, [&state] { return state.refresh(); }, spinner);
    auto gesture = std::make_shared<PullToRefresh::WheelGesture>();
    m_pull->shareWheelGesture(gesture);
    m_emptyPull->shareWheelGesture(gesture);
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) {
        const auto* model = dynamic_cast<const ClaimsModel*>(index.model());
        if (model && m_context.openClaim)
            m_context.openClaim(model->item(index.row())->id, m_entry);
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        const auto* model = dynamic_cast<const ClaimsModel*>(index.model());
        if (model && m_context.openClaim)
            m_context.openClaim(model->item(index.row())->id, m_entry);
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { maybeLoadMore(); });

    for (ClaimFilterType tab : m_tabs)
        state.claimsFilter(tab)->setDisplay([this](const ClaimPtr& claim) -> QVariant {
            const QString title = claimCardTitle(*m_context.state, *claim);
            return (QStringLiteral("Заявка №") + QString::number(claim->id)) + QStringLiteral(", ") +
                   claimStatusLabel(claim->status) + (title.isEmpty() ? QString() : QStringLiteral(", ") + title);
        });

    state.changeFilter({false, entry, std::nullopt, ClaimFilterType::all});
    spawn(this, [&state] { return state.refresh(); }, "ClaimsPage::refresh");
    for (ClaimFilterType tab : m_tabs) {
        ClaimsModel* model = state.claimsFilter(tab);
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { showTab(); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { showTab(); });
        bind(this, state.tabContext(tab).bindableIsFirstLoaded(), [this](bool) { showTab(); });
        bind(this, state.tabContext(tab).bindableIsLoadingMore(), [this](bool) { showTab(); });
    }
    bind(this, state.bindableIsInitialized(), [this](bool) { showTab(); });
    bind(this, state.bindableHasNetworkError(), [this](bool failed) {
        if (failed)
            QTimer::singleShot(0, this, [this] { maybeShowError(); });
    });
}

void ClaimsPage::maybeShowError() {
    ClaimsState& state = *m_context.state;
    if (m_dialogShowing || !state.hasNetworkError() || !m_context.showError)
        return;
    m_dialogShowing = true;
    QPointer<ClaimsPage> self(this);
    spawn(this, [self, &state, show = m_context.showError, error = state.error(),
                 requestId = state.requestId()]() -> QCoro::Task<void> {
        auto showing = show(error, requestId);
        co_await std::move(showing);
        if (!self)
            co_return;
        self->m_dialogShowing = false;
        state.clearError();
    }, "ClaimsPage::showError");
}

void ClaimsPage::selectTab(int index) {
    if (index < 0 || index >= m_tabs.size())
        index = 0;
    m_selected = index;
    const ClaimFilterType tab = m_tabs[index];
    ClaimsState& state = *m_context.state;
    if (tab != state.currentFilter().filterType) {
        state.changeFilter({false, m_entry, std::nullopt, tab});
        spawn(this, [&state] { return state.fetchList(); }, "ClaimsPage::fetchList");
    }
    showTab();
}

void ClaimsPage::showTab() {
    ClaimsState& state = *m_context.state;
    const ClaimFilterType tab = m_tabs.value(m_selected, ClaimFilterType::all);
    ClaimsModel* model = state.claimsFilter(tab);
    if (m_list->model() != model) {
        m_list->setModel(model);
        delete m_list->itemDelegate();
        m_list->setItemDelegate(new ClaimCardDelegate(*m_context.kit, state, &m_tabs[m_selected], m_list));
    }
    FilterContextState* context = state.filterContext(tab);
    const bool loaded = state.isInitialized() && context && context->isFirstLoaded();
    m_skeletonArea->setVisible(!loaded);
    m_emptyArea->setVisible(loaded && model->rowCount() == 0);
    m_list->setVisible(loaded && model->rowCount() > 0);
    m_moreSkeleton->setVisible(loaded && model->rowCount() > 0 && context->isLoadingMore());
    QTimer::singleShot(0, this, [this] { maybeLoadMore(); });
}

void ClaimsPage::maybeLoadMore() {
    ClaimsState& state = *m_context.state;
    const ClaimFilterType tab = m_tabs.value(m_selected, ClaimFilterType::all);
    QScrollBar* bar = m_list->verticalScrollBar();
    if (!m_list->isVisible() || bar->value() < bar->maximum() - 8)
        return;
    FilterContextState* context = state.filterContext(tab);
    if (!context || context->isLoading() || !state.canLoadMore(tab))
        return;
    spawn(this, [&state, tab] { return state.loadMore(tab); }, "ClaimsPage::loadMore");
}

} // namespace zanth::claims
