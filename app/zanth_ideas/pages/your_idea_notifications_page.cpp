#include "zanth_ideas/pages/your_idea_notifications_page.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_expanded_tile_widget.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/screen_hooks.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_ideas/ui/centered_box.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::ideas {

namespace {

constexpr double kRadius = 16;

} // namespace

YourIdeasNotificationCard::YourIdeasNotificationCard(KitContext& kit, Settings settings, QWidget* parent)
    : InkSurface(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("YourIdeasNotificationCard"));
    setAccessibleName(m_settings.notification.title());
    setFocusPolicy(Qt::StrongFocus);
    Decoration shape;
    shape.radii = CornerRadii::all(kRadius);
    setDecoration(shape);
    setOnTap([this] {
        if (m_settings.onTap)
            m_settings.onTap();
    });
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(0);
    build();
    followTheme(kit, this, [this](const ZanthTheme&) { update(); });
}

void YourIdeasNotificationCard::build() {
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item->layout();
        delete item;
    }
    KitContext& kit = m_kit;
    const IdeaNotification& n = m_settings.notification;
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* title = themedText(kit, n.title(), [](const ZanthTheme& t) {
        return t.text(TextRole::bodyLarge).withLineHeight(1.4285714285714286);
    }, top);
    title->setMaxLines(2);
    title->setEllipsis(true);
    title->setObjectName(QStringLiteral("YourIdeasNotificationCard__title"));
    row->addWidget(title, 1, Qt::AlignTop);
    const QString when = ExtDateTime::ruDayMonthYearTime(n.dateTime);
    auto* date = themedText(kit, when, [](const ZanthTheme& t) {
        return t.text(TextRole::bodySmall).withSize(10).withLineHeight(1.2).withColour(qcolor(t.colors().typographyGrey));
    }, top);
    row->addWidget(date, 0, Qt::AlignTop);
    m_column->addWidget(top);
    m_column->addSpacing(12);
    auto* description = themedText(kit, n.description, [](const ZanthTheme& t) { return t.text(TextRole::bodyMedium); }, this);
    description->setAccessibleName(n.description);
    m_column->addWidget(description);
    m_column->addSpacing(12);
    if (isCommentDisplayed()) {
        m_column->addWidget(themedText(kit, QStringLiteral("Комментарий запроса"),
                                       [](const ZanthTheme& t) { return t.text(TextRole::titleSmall); }, this));
        m_column->addSpacing(12);
        auto* comment = themedText(kit, *n.comment, [](const ZanthTheme& t) { return t.text(TextRole::bodyMedium); }, this);
        comment->setObjectName(QStringLiteral("YourIdeasNotificationCard__comment"));
        comment->setAccessibleName(*n.comment);
        m_column->addWidget(comment);
        m_column->addSpacing(12);
    }
    auto* bottom = new QWidget(this);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_edit = nullptr;
    m_arrow = nullptr;
    if (n.canRedactIdea()) {
        ZanthActionButton::Settings edit;
        edit.text = QStringLiteral("Редактировать идею");
        edit.horizontalPadding = 16;
        edit.onTap = [this] {
            if (m_settings.onEdit)
                m_settings.onEdit();
        };
        auto* button = new ZanthActionButton(kit, edit, bottom);
        button->setObjectName(QStringLiteral("YourIdeasNotificationCard__edit"));
        button->setAccessibleName(*edit.text);
        m_edit = button;
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    if (n.isCommentExist()) {
        ZanthIconButton::Settings arrow;
        arrow.icon = ZanthExpandedTileWidget::chevronGlyph;
        arrow.iconSize = 20;
        arrow.padding = QMargins(8, 8, 8, 8);
        arrow.tooltip = m_expanded ? QStringLiteral("Свернуть комментарий") : QStringLiteral("Развернуть комментарий");
        arrow.onTap = [this] { QTimer::singleShot(0, this, [this] { toggleExpanded(); }); };
        m_arrow = new ZanthIconButton(kit, arrow, bottom);
        m_arrow->setObjectName(QStringLiteral("YourIdeasNotificationCard__arrow"));
        m_arrow->setAccessibleName(arrow.tooltip);
        // The chevron points down; unfolded, it is turned to point up.
        if (auto* glyph = m_arrow->findChild<GlyphIcon*>(); glyph && m_expanded)
            glyph->setTurns(0.5);
        buttons->addWidget(m_arrow);
    }
    m_column->addWidget(bottom);
}

void YourIdeasNotificationCard::toggleExpanded() {
    m_expanded = !m_expanded;
    build();
}

void YourIdeasNotificationCard::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ZanthTheme& theme = m_kit.theme();
        QPainterPath path;
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        path.addRoundedRect(box, kRadius, kRadius);
        p.fillPath(path, qcolor(theme.colors().background));
        const QColor frame = m_settings.isViewed ? qcolor(theme.isDark() ? theme.colors().black : theme.colors().white)
                                                 : qcolor(theme.colors().brandGreen);
        p.setPen(QPen(frame, 1));
        p.drawPath(path);
    }
    InkSurface::paintEvent(event);
}

void YourIdeaNotificationsPageStateLocal::initialize() {
    if (m_state)
        spawn(m_state, m_state->initialize(), "YourIdeaNotificationsPageStateLocal::initialize");
}

void YourIdeaNotificationsPageStateLocal::dispose() {
    if (m_state)
        m_state->dispose();
}

YourIdeaNotificationsPage::YourIdeaNotificationsPage(YourIdeasPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)),
      m_state(m_context.state ? &m_context.state->notificationsState() : nullptr), m_local(m_state) {
    setObjectName(QStringLiteral("YourIdeaNotificationsPage"));
    KitContext& kit = *m_context.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Уведомления");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    layout->addWidget(new ZanthAppBar(kit, bar, this));
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_body, 1);
    if (m_state) {
        const auto watch = [this] { scheduleRebuild(); };
        m_watches.push_back(m_state->bindableIsLoading().addNotifier(watch));
        m_watches.push_back(m_state->bindableNotifications().addNotifier(watch));
        m_watches.push_back(m_state->bindableViewedIds().addNotifier(watch));
        m_watches.push_back(m_state->bindableError().addNotifier(watch));
    }
    m_local.initialize();
    rebuild();
}

YourIdeaNotificationsPage::~YourIdeaNotificationsPage() {
    m_watches.clear();
    m_local.dispose();
}

QList<YourIdeasNotificationCard*> YourIdeaNotificationsPage::cards() const {
    return m_content ? m_content->findChildren<YourIdeasNotificationCard*>() : QList<YourIdeasNotificationCard*>();
}

void YourIdeaNotificationsPage::scheduleRebuild() {
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // One rebuild for the changes of one turn (a load ends with a list and its flag together).
    QTimer::singleShot(0, this, [this] {
        m_rebuildPending = false;
        rebuild();
    });
}

void YourIdeaNotificationsPage::rebuild() {
    KitContext& kit = *m_context.kit;
    const int scrolled = m_content && qobject_cast<QScrollArea*>(m_content)
                             ? static_cast<QScrollArea*>(m_content)->verticalScrollBar()->value()
                             : 0;
    const FocusAcrossRebuild keyboard(m_content);
    delete m_pull;
    m_pull = nullptr;
    delete m_content;
    m_content = nullptr;
    QPointer<YourIdeasNotificationsState> state(m_state);
    if (!m_state || m_state->isLoading()) {
        auto* area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        ZanthSkeletonCards::Settings cards;
        cards.count = 5;
        cards.cardHeight = 120;
        cards.spacing = 12;
        cards.radius = 16;
        auto* skeleton = new ZanthSkeletonCards(kit, cards);
        skeleton->setObjectName(QStringLiteral("YourIdeaNotificationsPage__placeholders"));
        skeleton->setAccessibleName(QStringLiteral("Загрузка"));
        skeleton->setContentsMargins(24, 24, 24, 24);
        area->setWidget(skeleton);
        m_content = area;
    } else if (m_state->hasNetworkError()) {
        ZanthRetryView::Settings retry;
        retry.errorText = m_state->error();
        retry.buttonType = ZanthRetryViewButtonType::icon;
        retry.onRetry = [this, state] {
            if (state)
                spawn(this, state->refresh(), "YourIdeaNotificationsPage::retry");
        };
        m_content = centeredBox(new ZanthRetryView(kit, retry));
    } else if (m_state->notifications().isEmpty()) {
        ZanthEmptyResult::Settings empty;
        empty.title = QStringLiteral("Уведомления отсутствуют");
        empty.semanticLabel = QStringLiteral("Уведомления отсутствуют");
        m_content = centeredBox(new ZanthEmptyResult(kit, empty));
    } else {
        auto* area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("YourIdeaNotificationsPage__list"));
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(20);
        for (const IdeaNotification& n : m_state->notifications()) {
            YourIdeasNotificationCard::Settings card;
            card.notification = n;
            card.isViewed = m_state->isViewed(n);
            card.onTap = [state, n] {
                if (state)
                    state->setViewed(n);
            };
            card.onEdit = [this] { spawn(this, helpers::showUnderConstruction(), "YourIdeaNotificationsPage::edit"); };
            column->addWidget(new YourIdeasNotificationCard(kit, card, list));
        }
        column->addStretch(1);
        area->setWidget(list);
        area->viewport()->setAutoFillBackground(false);
        list->setAutoFillBackground(false);
        m_pull = new PullToRefresh(area, [state]() -> QCoro::Task<void> {
            if (!state)
                co_return;
            auto refreshing = state->refresh();
            co_await std::move(refreshing);
        }, qcolor(kit.theme().app().colorScheme.primary));
        m_content = area;
        // A rebuild for a mark keeps the reader where they were.
        QTimer::singleShot(0, area, [area, scrolled] { area->verticalScrollBar()->setValue(scrolled); });
    }
    m_body->addWidget(m_content, 1);
    keyboard.restore(m_content);
}

} // namespace zanth::ideas
