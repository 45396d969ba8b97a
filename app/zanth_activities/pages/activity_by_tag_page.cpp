/*
 * Shows the events of one tag as a column of cards that is thrown away and built anew from the
 * local store. The constructor hands the store and the once-per-turn scheduler to the tag frame,
 * draws a first body and then starts the load. Each rebuild chooses between an empty message,
 * skeletons and cards, and puts the scroll position back. While more events are to come, a
 * skeleton row at the end asks for the next page when it comes into view.
 */
#include "activity_by_tag_page.h"

#include "zanth_activities/ui/activity_row.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/content/tag_page_frame.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_content_preview_card.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/text_utils.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::activities {

namespace {

constexpr int kCardHeight = 156;

// Stands for one card: it has the same height and margins, so the column does not jump when real
// cards replace it.
QWidget* cardSkeleton(KitContext& kit, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("ActivityByTagPage__skeleton"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 12, 24, 12);
    auto* card = new InfoCardSkeleton(kit, kCardHeight, 12, 0, box);
    card->setFixedHeight(kCardHeight);
    layout->addWidget(card);
    return box;
}

} // namespace

// The store is built from m_c.repository, so m_c must stay declared before m_state. The tag goes
// to the store as it came; its normalized form is used for the title.
ActivityByTagPage::ActivityByTagPage(Context context, QString tag, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)),
      m_state(std::make_unique<ActivitiesByTagPageStateLocal>(m_c.repository, tag)),
      m_title(text::normalizeTag(tag)) {
    setObjectName(QStringLiteral("ActivityByTagPage"));
    // This has to come before rebuild, which adds the body to the vertical layout of the page.
    frameTagPage(*this, *m_c.kit, m_title, *m_state, m_turn);
    rebuild();
    spawn(m_state.get(), m_state->initialize(), "ActivitiesByTagPageStateLocal::initialize");
}

ActivityByTagPage::~ActivityByTagPage() {
    // The store is disposed while it still exists; m_state frees it after this body. The child
    // widgets go later still, with the QWidget base, so their destructors must not use the store.
    m_state->dispose();
}

void ActivityByTagPage::schedule() {
    m_turn.schedule();
}

void ActivityByTagPage::rebuild() {
    KitContext& kit = *m_c.kit;
    ActivitiesByTagPageStateLocal& state = *m_state;
    const QList<BaseCmsActivity>& events = state.data();
    // The position is read before the old body is deleted, as the scroll area goes with it. On the
    // first build there is no body and the position is 0.
    const auto* old = m_body ? m_body->findChild<QScrollArea*>() : nullptr;
    const int scrolledTo = old ? old->verticalScrollBar()->value() : 0;
    delete m_body;
    m_body = new QWidget(this);
    auto* frame = new QVBoxLayout(m_body);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setSpacing(0);
    column->setContentsMargins(0, 12, 0, 12);
    // The message needs all three: loading over, no events, and no further page. An empty list
    // that may still grow is not called empty.
    if (!state.isLoading() && events.isEmpty() && !state.hasMore()) {
        ZanthEmptyResult::Settings empty;
        empty.title = QStringLiteral("Мероприятия по тегу ") + m_title + QStringLiteral(" отсутствуют");
        auto* view = new ZanthEmptyResult(kit, empty, box);
        view->setObjectName(QStringLiteral("ActivityByTagPage__empty"));
        column->addWidget(view);
    } else if (state.isLoading() && events.isEmpty()) {
        column->setContentsMargins(0, 16, 0, 16);
        for (int i = 0; i < 5; ++i)
            column->addWidget(cardSkeleton(kit, box));
    } else {
        const ZanthContentServices* services = ZanthContentServices::of(kit);
        const QString storage = services ? services->storage() : QString();
        for (const BaseCmsActivity& activity : events) {
            ZanthContentPreviewCard::Settings card;
            card.picture = activity.imageUrl(storage).value_or(QString());
            card.title = activity.title;
            if (activity.createdAt)
                card.topLabel = ExtDateTime::ruGeneralDate(*activity.createdAt);
            card.mainAxisAlignment = ZanthContentPreviewCard::ColumnAlignment::end;
            card.crossAxisAlignment = Qt::AlignLeft;
            card.titleAlignment = Qt::AlignLeft;
            // The callback and the id are copied, so a tap does not depend on the store's list,
            // which can change while the card is shown.
            card.onTap = [open = m_c.openActivity, id = activity.id] {
                if (open)
                    open(id);
            };
            auto* holder = new QWidget(box);
            auto* l = new QVBoxLayout(holder);
            l->setContentsMargins(24, 12, 24, 12);
            auto* view = new ZanthContentPreviewCard(kit, card, holder);
            view->setObjectName(QStringLiteral("ActivityByTagPage__card_%1").arg(activity.id));
            view->setFixedHeight(kCardHeight);
            nameStops(view, activity.title);
            l->addWidget(view);
            column->addWidget(holder);
        }
    }
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    if (!events.isEmpty() && state.hasMore()) {
        QWidget* row = cardSkeleton(kit, box);
        // The stretch is the last item, so the row goes in just before it. With 10 cards the
        // column has 11 items and the row takes index 10, right below the last card.
        column->insertWidget(column->count() - 1, row);
        // Once for each count: after a failure the row waits for a pull, the retry, or to come into
        // view anew.
        whenInView(
            scroll, row,
            [this, count = int(events.size())] {
                // With 10 events the row asks once and notes 10. If that fails, the rebuilt row
                // still finds 10 and stays quiet; if it succeeds, the count becomes 20 and the new
                // row may ask again.
                if (m_askedAt == count)
                    return;
                m_askedAt = count;
                spawn(m_state.get(), m_state->loadMore(), "ActivitiesByTagPageStateLocal::loadMore");
            },
            [this] { m_askedAt = -1; });
    }
    scroll->setObjectName(QStringLiteral("ActivityByTagPage__scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(box);
    scroll->setAccessibleName(m_title);
    box->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    new PullToRefresh(
        scroll,
        [this]() -> QCoro::Task<void> {
            // A pull forgets the last request, so the loading row may ask again even at an
            // unchanged count. The task returns without waiting for the refresh.
            m_askedAt = -1;
            spawn(m_state.get(), m_state->refresh(), "ActivitiesByTagPageStateLocal::refresh");
            co_return;
        },
        qcolor(kit.theme().colors().brandGreen));
    frame->addWidget(scroll);
    // The new scroll bar has no range until the layout has run, and a value set now would be cut
    // to 0. The timer belongs to the scroll area, so it is dropped if another rebuild deletes that
    // first.
    QTimer::singleShot(0, scroll,
                       [scroll, scrolledTo] { scroll->verticalScrollBar()->setValue(scrolledTo); });
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body, 1);
    m_body->show();
}

} // namespace zanth::activities
