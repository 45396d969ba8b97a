/*
 * Implements the feedback section: a paged list, a detail view and a form for a new or continued
 * appeal. The list and the detail view work on the FeedbackState in the pages' context, while the
 * form owns a store of its own and disposes of it on closing. Navigation leaves through the
 * context's callbacks, and a finished deletion or sending returns to the route named
 * feedback_page. Views are switched or rebuilt from store notifications, and coroutines check that
 * their page still exists before using it after a wait.
 */
#include "feedback_pages.h"

#include "zanth_claims/forms/stores/feedback/feedback_creation_local_state.h"
#include "zanth_claims/forms/stores/feedback/feedback_state.h"
#include "zanth_claims/forms/ui/alerts/form_alert.h"
#include "zanth_claims/forms/ui/feedback/feedback_ui.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claim_creation_page_dropdown.h"
#include "zanth_claims/ui/claim_creation_page_wrapper.h"
#include "zanth_claims/ui/claims_dialogs.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/ui/components/files/attached_files_view.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/zanth_tag.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_floating_action_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/kit/zanth_section.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/claim_forms_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/stores/attach_files_state.h"
#include "zanth_media/ui/attach_files_node.h"

#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::claims {

namespace {

constexpr char32_t kFeedbackAddPhotoGlyph = 59742;

// Wraps the content in a transparent vertical scroller. The area has no parent yet and gets one
// when it is added to a stack; from setWidget on it owns the content.
QScrollArea* feedbackScrolling(QWidget* content) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(content);
    // setWidget turns the content's background filling on, so it has to be switched off after that
    // call, not before.
    content->setAutoFillBackground(false);
    return area;
}

ZanthSkeletonCards* feedbackSkeleton(KitContext& kit, int count) {
    ZanthSkeletonCards::Settings cards;
    cards.count = count;
    // The placeholders take the real cards' height and gap, so they stand much as the loaded cards
    // will.
    cards.cardHeight = Feedback::Card::kHeight;
    cards.radius = 16;
    cards.spacing = Feedback::Card::kGap;
    cards.spacingAfterLast = false;
    auto* skeleton = new ZanthSkeletonCards(kit, cards);
    skeleton->setAccessibleName(QStringLiteral("Загрузка"));
    return skeleton;
}

} // namespace

// Rows are keyed by claim id, with 0 for a null claim. Two claims are equal when they are the same
// object or hold equal values, so new objects with unchanged contents compare as equal. The null
// test comes before the values are compared.
class FeedbackPage::Model : public ListModel<ClaimPtr, qint64> {
public:
    explicit Model(QObject* parent) : ListModel([](const ClaimPtr& claim) { return claim ? claim->id : 0; }, parent) {
        setEquality([](const ClaimPtr& a, const ClaimPtr& b) { return a == b || (a && b && *a == *b); });
    }
};

FeedbackPage::FeedbackPage(FeedbackPagesContext context, QWidget* parent) : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("FeedbackPage"));
    KitContext& kit = *m_context.claims.kit;
    // Handlers below capture this reference, so the feedback state must be set and has to outlive
    // the page.
    FeedbackState& state = *m_context.feedback;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Написать нам");
    bar.onBack = m_context.claims.back;
    layout->addWidget(new ZanthAppBar(kit, std::move(bar), this));
    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    layout->addWidget(body, 1);

    auto* loading = feedbackSkeleton(kit, 6);
    loading->setContentsMargins(24, 16, 24, 16);
    m_loading = feedbackScrolling(loading);
    m_loading->setObjectName(QStringLiteral("FeedbackPage__loading"));
    m_stack->addWidget(m_loading);

    m_error = new QWidget;
    m_error->setObjectName(QStringLiteral("FeedbackPage__error"));
    auto* errorLayout = new QVBoxLayout(m_error);
    // The stretch is a filler: showState empties this layout before it puts a retry view in.
    errorLayout->addStretch(1);
    m_stack->addWidget(m_error);

    auto* empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    ZanthEmptyResult::Settings nothing;
    nothing.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
    nothing.description = QStringLiteral("У вас еще нет обращений. Добавьте свою первую идею или отзыв");
    nothing.semanticLabel = nothing.description;
    emptyColumn->addWidget(new ZanthEmptyResult(kit, std::move(nothing), empty));
    emptyColumn->addStretch(1);
    m_empty = feedbackScrolling(empty);
    m_empty->setObjectName(QStringLiteral("FeedbackPage__emptyResult"));
    m_stack->addWidget(m_empty);

    m_listBox = new QWidget;
    m_listBox->setObjectName(QStringLiteral("FeedbackPage__list"));
    auto* listColumn = new QVBoxLayout(m_listBox);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    m_model = new Model(this);
    // The model follows the state's list by itself, so showState decides which view is seen and
    // does not deal with rows.
    m_model->follow(state.bindableClaims());
    m_list = new VirtualList(m_listBox);
    m_list->setObjectName(QStringLiteral("FeedbackList"));
    m_list->setAccessibleName(QStringLiteral("Обращения"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setTopInset(16);
    // The row height includes the gap between cards, since the list is given one height for its
    // rows.
    m_list->setRowHeight(Feedback::Card::kHeight + Feedback::Card::kGap);
    m_list->setWidgetRows(
        [this, &kit](QWidget* parent) {
            auto* card = new Feedback::Card(kit, parent);
            card->setContentsMargins(24, 0, 24, 0);
            card->setOnTap([this](const ClaimPtr& claim) {
                if (m_context.openDetail)
                    m_context.openDetail(claim, claim->id);
            });
            return card;
        },
        [this](QWidget* widget, int row) {
            // A row number may lie beyond a list that has just shrunk; the card then gets an empty
            // claim instead of an item out of range.
            static_cast<Feedback::Card*>(widget)->setClaim(row < m_model->rowCount() ? m_model->item(row) : ClaimPtr());
        });
    m_list->setModel(m_model);
    m_list->setKeyboardRows(true);
    connect(m_list, &VirtualList::rowActivated, this, [this](int row) {
        if (row >= 0 && row < m_model->rowCount() && m_context.openDetail)
            m_context.openDetail(m_model->item(row), m_model->item(row)->id);
    });
    listColumn->addWidget(m_list, 1);
    m_footerLoader = feedbackSkeleton(kit, 1);
    m_footerLoader->setObjectName(QStringLiteral("FeedbackPage__loader"));
    m_footerLoader->setContentsMargins(24, 0, 24, 16);
    listColumn->addWidget(m_footerLoader);
    m_footerRetry = new QWidget(m_listBox);
    m_footerRetry->setObjectName(QStringLiteral("FeedbackPage__loaderError"));
    // The layout installs itself on the widget. showState fetches it through layout() and would
    // have nowhere to put the retry view without it.
    new QVBoxLayout(m_footerRetry);
    listColumn->addWidget(m_footerRetry);
    m_stack->addWidget(m_listBox);
    const QColor spinner = qcolor(kit.theme().app().colorScheme.primary);
    // Pulled while a load runs, nothing starts.
    m_pull = new PullToRefresh(m_list, [&state]() -> QCoro::Task<void> {
        if (state.isLoading())
            co_return;
        auto refreshing = state.refresh();
        co_await std::move(refreshing);
    }, spinner);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { maybeLoadMore(); });

    auto open = m_context.openCreate;
    // An empty claim asks for a new appeal, where the detail page passes an existing one to be
    // changed.
    m_create = new ZanthNeumorphismButton(kit, [open] {
        if (open)
            open(ClaimPtr());
    }, ZanthNeumorphismButton::createGlyph, this);
    m_create->setObjectName(QStringLiteral("FeedbackCreateButton"));
    m_create->setAccessibleName(QStringLiteral("Создать обращение"));
    // The button belongs to no layout because it floats over the views, so it is placed by hand
    // here and after each resize.
    placeCreateButton();

    bind(this, state.bindableShowLoadingAlone(), [this](bool) { showState(); });
    bind(this, state.bindableShowErrorAlone(), [this](bool) { showState(); });
    bind(this, state.bindableShowEmptyAlone(), [this](bool) { showState(); });
    // A changed list reruns showState as well, which ends by updating the footer and so checks
    // whether another page is needed.
    bind(this, state.bindableClaims(), [this](const QList<ClaimPtr>&) { showState(); });
    bind(this, state.bindableCanLoadMore(), [this](bool) { followFooter(); });
    bind(this, state.bindableHasNetworkError(), [this](bool) { followFooter(); });
    // The retry view takes its message when it is built, so a new message needs a new view.
    bind(this, state.bindableError(), [this](const QString&) { showState(); });
}

FeedbackPage::~FeedbackPage() = default;

void FeedbackPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCreateButton();
}

void FeedbackPage::placeCreateButton() {
    // Over the list's bottom right corner, clear of the last card.
    const int side = ZanthNeumorphismButton::side;
    m_create->setGeometry(width() - side - 24, height() - side - 24, side, side);
    m_create->raise();
}

QString FeedbackPage::shownState() const {
    QWidget* shown = m_stack->currentWidget();
    if (shown == m_loading)
        return QStringLiteral("loading");
    if (shown == m_error)
        return QStringLiteral("error");
    if (shown == m_empty)
        return QStringLiteral("empty");
    // Whatever is not one of the other three is the list, the same fallback showState uses.
    return QStringLiteral("list");
}

// Tests the state's flags in order, loading before error before empty, and falls back to the list.
// The footer is brought up to date whichever view wins.
void FeedbackPage::showState() {
    FeedbackState& state = *m_context.feedback;
    KitContext& kit = *m_context.claims.kit;
    auto retryView = [&kit, &state](QWidget* holder) {
        QLayout* layout = holder->layout();
        // The old contents go first, otherwise repeated calls would pile up retry views.
        // deleteLater is used because the view being replaced may be the one whose button is still
        // handling its press. Deleting the layout item does not delete its widget, so both are
        // needed.
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (QWidget* w = item->widget())
                w->deleteLater();
            delete item;
        }
        ZanthRetryView::Settings retry;
        retry.errorText = state.error();
        // The refresh is attached to the state rather than to this page, unlike the page's own
        // fetchList call.
        retry.onRetry = [&state] { spawn(&state, [&state] { return state.refresh(); }, "FeedbackState::refresh"); };
        layout->addWidget(new ZanthRetryView(kit, std::move(retry), holder));
    };
    if (state.showLoadingAlone()) {
        m_stack->setCurrentWidget(m_loading);
    } else if (state.showErrorAlone()) {
        retryView(m_error);
        m_stack->setCurrentWidget(m_error);
    } else if (state.showEmptyAlone()) {
        m_stack->setCurrentWidget(m_empty);
    } else {
        m_stack->setCurrentWidget(m_listBox);
    }
    followFooter();
    // With claims already loaded the failure is shown below the rows, which stay readable, instead
    // of taking the whole page.
    if (state.hasNetworkError() && !state.claims().isEmpty())
        retryView(m_footerRetry);
    m_create->raise();
}

void FeedbackPage::followFooter() {
    FeedbackState& state = *m_context.feedback;
    // At most one footer row shows: the loader while more can be fetched, the retry once the
    // network has failed. An empty list or a finished one hides both.
    const bool more = state.canLoadMore() && !state.claims().isEmpty();
    m_footerLoader->setVisible(more && !state.hasNetworkError());
    m_footerRetry->setVisible(more && state.hasNetworkError());
    QPointer<FeedbackPage> self(this);
    // Deferred to the event loop, after the current change has been handled. The check is needed
    // without any scrolling too: a list too short to scroll has no valueChanged to start the next
    // page.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->maybeLoadMore();
    });
}

void FeedbackPage::maybeLoadMore() {
    FeedbackState& state = *m_context.feedback;
    // isVisibleTo(this) tells whether the list is the current view even while the page itself is
    // hidden. A network error stops automatic loading, so a failed request is not repeated on
    // every scroll; the retry view starts it over.
    if (!m_listBox->isVisibleTo(this) || state.claims().isEmpty() || !state.canLoadMore() || state.isLoading() ||
        state.hasNetworkError())
        return;
    // Loading waits while more than a card's height remains below. With nothing to scroll, value
    // and maximum are both 0, and 0 is not less than -kHeight, so pages keep coming until the rows
    // overflow the view or nothing is left to load.
    QScrollBar* bar = m_list->verticalScrollBar();
    // The loader row comes into view: the next page.
    if (bar->value() < bar->maximum() - Feedback::Card::kHeight)
        return;
    spawn(this, [&state] { return state.fetchList(); }, "FeedbackPage::fetchList");
}

FeedbackDetailPage::FeedbackDetailPage(FeedbackPagesContext context, qint64 id, ClaimPtr claim, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("FeedbackDetailPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The id argument matters when no claim was given; otherwise the claim's own id is used.
    m_store = new FeedbackDetailPageStateLocal(*m_context.feedback, claim ? claim->id : id, this);
    bind(this, m_store->bindableIsLoading(), [this](bool) { rebuild(); });
    // The current claim is shared through the feedback state, so a change made elsewhere also
    // rebuilds this page in place.
    bind(this, m_context.feedback->bindableCurrentClaim(), [this](const ClaimPtr&) { rebuild(); });
    FeedbackDetailPageStateLocal* store = m_store;
    spawn(this, [store, claim] { return store->initialize(claim); }, "FeedbackDetailPageStateLocal::initialize");
}

// Builds the replacement completely before touching the shown view, choosing between a skeleton,
// the claim's content and a notice that the data could not be loaded. Loading wins over a claim
// that is already there.
void FeedbackDetailPage::rebuild() {
    KitContext& kit = *m_context.claims.kit;
    QWidget* next = nullptr;
    if (m_store->isLoading()) {
        BottomSheetPageWrapper::Settings s;
        s.contentColour = qcolor(kit.theme().colors().scaffoldBackground);
        s.title = QStringLiteral("Загрузка...");
        s.contentPadding = QMargins(24, 16, 24, 16);
        ZanthSkeletonCards::Settings rows;
        rows.count = 3;
        rows.cardHeight = 68;
        rows.radius = 12;
        s.children << new ZanthSkeletonCards(kit, rows);
        next = new BottomSheetPageWrapper(kit, std::move(s));
        next->setObjectName(QStringLiteral("FeedbackDetailPage__loading"));
    } else if (const ClaimPtr claim = m_store->claim()) {
        next = content(claim);
    } else {
        BottomSheetPageWrapper::Settings s;
        s.contentColour = qcolor(kit.theme().colors().scaffoldBackground);
        s.title = QString();
        ZanthEmptyResult::Settings empty;
        empty.title = QStringLiteral("Не удалось загрузить данные заявки");
        empty.semanticLabel = empty.title;
        s.children << new ZanthEmptyResult(kit, std::move(empty));
        next = new BottomSheetPageWrapper(kit, std::move(s));
        next->setObjectName(QStringLiteral("FeedbackDetailPage__empty"));
    }
    if (m_shown) {
        layout()->replaceWidget(m_shown, next);
        // Hidden at once so the two views are not seen together, and deleted later because a
        // control inside the old view may have led to this call.
        m_shown->hide();
        m_shown->deleteLater();
    } else {
        layout()->addWidget(next);
    }
    m_shown = next;
}

// Assembles the page from top to bottom out of the claim as it stands, leaving out optional
// sections whose value is missing. Nothing is updated in place: a changed claim gets a new page
// through rebuild.
QWidget* FeedbackDetailPage::content(const ClaimPtr& claim) {
    KitContext& kit = *m_context.claims.kit;
    BottomSheetPageWrapper::Settings s;
    s.contentColour = qcolor(kit.theme().colors().scaffoldBackground);
    s.title = feedbackTitle(*claim);
    s.contentPadding = QMargins(24, 24, 24, 24);
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(FeedbackStatusTag::make(kit, claim->status, block), 0, Qt::AlignLeft);
    TextView* topic = ZanthHeadlineSmallText(kit, feedbackTypeLabel(feedbackTopicOf(*claim)));
    topic->setStyle(topic->style().withWeight(500));
    topic->setObjectName(QStringLiteral("FeedbackDetailPage__topic"));
    column->addWidget(topic);
    auto section = [&kit, block, column](const QString& label, const QString& value, const char* name) {
        auto* shown = new ZanthSection(kit, {label, value, nullptr, 4}, block);
        shown->setObjectName(QString::fromLatin1(name));
        // The name joins label and value, so assistive tools get them together.
        shown->setAccessibleName(label + QLatin1Char(' ') + value);
        column->addWidget(shown);
    };
    if (claim->returnReason && !claim->returnReason->isEmpty())
        section(QStringLiteral("Причина отклонения: "), *claim->returnReason, "FeedbackDetailPage__returnReason");
    if (!claim->description.isEmpty())
        section(claim->status == ClaimStatus::rejected ? QStringLiteral("Причина отклонения:") : QStringLiteral("Текст обращения:"),
                claim->description, "FeedbackDetailPage__description");
    if (!claim->zetraIncidentId.isEmpty())
        section(QStringLiteral("Номер обращения в ЗЕТРА:"), claim->zetraIncidentId, "ClaimDetailPage__ZetraId");
    if (!claim->fileInfo.isEmpty()) {
        // storageBase is an optional callback; without it the files view is handed an empty base.
        const QString base = m_context.claims.storageBase ? m_context.claims.storageBase() : QString();
        auto openFiles = m_context.claims.openFiles;
        // A tapped file is opened alone, as a list of one at index 0, and not together with the
        // claim's other files.
        auto* files = AttachedFilesView::withStorageFiles(kit, claim->fileInfo, base, [openFiles](const AttachedFile& file) {
            if (openFiles)
                openFiles({file}, 0);
        });
        auto* holder = new ZanthSection(kit, {QStringLiteral("Прикреплённые файлы:"), QString(), files, 8}, block);
        holder->setObjectName(QStringLiteral("FeedbackDetailPage__files"));
        column->addWidget(holder);
    }
    column->addSpacing(16);
    const ZanthTheme& theme = kit.theme();
    auto* created = new TextView(QStringLiteral("Создано ") + claim->formattedCreatedDate().toLower(),
                                 theme.text(TextRole::bodyMedium).withColour(qcolor(theme.pick(kClaimFormsStyle.cardTitle))),
                                 block);
    created->setObjectName(QStringLiteral("FeedbackDetailPage__created"));
    column->addWidget(created);
    // An answer appears once the status is terminal; one present earlier stays hidden.
    if (claim->answer && !claim->answer->isEmpty() && isTerminalStatus(claim->status)) {
        column->addSpacing(16);
        section(QStringLiteral("Ответ:"), *claim->answer, "FeedbackDetailPage__answer");
    }
    s.children << block;
    // Changing and deleting are offered in these two statuses; in any other the page gets no
    // bottom bar.
    if (claim->status == ClaimStatus::draft || claim->status == ClaimStatus::containsViruses) {
        auto* bottom = new QWidget;
        auto* buttons = new QVBoxLayout(bottom);
        buttons->setContentsMargins(24, 12, 24, 24);
        buttons->setSpacing(8);
        ZanthActionButton::Settings change;
        change.text = QStringLiteral("Изменить данные");
        change.semanticLabel = change.text;
        auto openCreate = m_context.openCreate;
        // The handler keeps its own copies of the callback and the claim, so it does not reach
        // through the page.
        change.onTap = [openCreate, claim] {
            if (openCreate)
                openCreate(claim);
        };
        auto* changeButton = new ZanthActionButton(kit, std::move(change), bottom);
        changeButton->setObjectName(QStringLiteral("FeedbackDetailPage__change"));
        buttons->addWidget(changeButton);
        FlatTextButton::Settings remove;
        remove.text = QStringLiteral("Удалить обращение");
        remove.style = theme.text(TextRole::labelLarge).withColour(qcolor(theme.pick(kClaimFormsStyle.deleteText)));
        remove.padding = QMargins(8, 8, 8, 8);
        QPointer<FeedbackDetailPage> self(this);
        const qint64 id = claim->id;
        // m_deleting drops repeated taps while a deletion runs. The id is a copy, so the tap
        // deletes the claim this button was built for even if the shared current claim has
        // changed.
        remove.onTap = [self, id] {
            if (self && !self->m_deleting)
                spawn(self.data(), self->deleteFeedback(id), "FeedbackDetailPage::deleteFeedback");
        };
        auto* removeButton = new FlatTextButton(std::move(remove), bottom);
        removeButton->setObjectName(QStringLiteral("FeedbackDetailPage__delete"));
        removeButton->setAccessibleName(QStringLiteral("Удалить обращение"));
        buttons->addWidget(removeButton, 0, Qt::AlignHCenter);
        s.bottomAction = bottom;
    }
    auto* page = new BottomSheetPageWrapper(kit, std::move(s));
    page->setObjectName(QStringLiteral("FeedbackDetailPage__content"));
    return page;
}

// Success goes back to the list, while a failure stays on this page and shows the state's error.
// Without a claims state nothing is tried, and without an error text or a showError callback a
// failure ends quietly.
QCoro::Task<void> FeedbackDetailPage::deleteFeedback(qint64 id) {
    ClaimsState* claims = m_context.claims.state;
    if (!claims)
        co_return;
    QPointer<FeedbackDetailPage> self(this);
    m_deleting = true;
    // Waited for: a deletion the service refused is shown here rather than lost behind the list.
    auto deleting = claims->deleteClaim(id);
    const bool deleted = co_await std::move(deleting);
    // The page can be closed during the request. Past this check its members may be used again;
    // the wait for the error dialog is the last step and so needs no check of its own.
    if (!self)
        co_return;
    m_deleting = false;
    if (deleted) {
        if (m_context.claims.popUntilRoute)
            m_context.claims.popUntilRoute(QStringLiteral("feedback_page"));
        co_return;
    }
    if (claims->error().isEmpty() || !m_context.claims.showError)
        co_return;
    // Both values are copied before clearError, so the dialog does not depend on what the state
    // holds afterwards.
    const QString error = claims->error();
    const QString requestId = claims->requestId();
    claims->clearError();
    auto showing = m_context.claims.showError(error, requestId);
    co_await std::move(showing);
}

FeedbackCreatePage::FeedbackCreatePage(FeedbackPagesContext context, ClaimPtr claim, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_claim(std::move(claim)) {
    setObjectName(QStringLiteral("FeedbackCreatePage"));
    ClaimCreationLocalState::Collaborators c;
    c.repository = m_context.claims.repository;
    c.storage = m_context.claims.storage;
    ClaimsState* claims = m_context.claims.state;
    // The claims state is handed over as a getter, unlike the other collaborators, and it returns
    // the pointer captured here.
    c.claims = [claims] { return claims; };
    c.picker = m_context.claims.picker;
    m_store = new FeedbackCreationLocalState(std::move(c), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first frame comes before the bindings, because the loading handler uses m_wrapper
    // without a null check.
    buildFrame();
    FeedbackCreationLocalState* store = m_store;
    bind(this, store->bindableIsValidated(), [this](bool) {
        if (!m_closing)
            followValidity();
    });
    bind(this, store->bindableIsLoading(), [this, store](bool loading) {
        if (!m_closing && store->isInitialized())
            m_wrapper->setLoading(loading);
    });
    bind(this, store->bindableIsInitialized(), [this](bool) {
        if (!m_closing)
            buildFrame();
    });
    // Keeps the dropdown on the store's option even when the change did not come from a pick, and
    // empties it when the option is unset. m_topic is null while the skeleton stands.
    bind(this, store->bindableOption(), [this](const std::optional<FeedbackDropdownOption>& option) {
        if (!m_closing && m_topic && m_topic->dropdown())
            m_topic->dropdown()->setValue(option ? std::optional(ZanthDropdownOption{feedbackTypeCode(option->type), option->title})
                                                 : std::nullopt);
    });
    bind(this, store->claimCreationLocalState().bindableIsShowAlertDialog(), [this](bool) {
        if (!m_closing)
            maybeShowDialog();
    });
    const ClaimPtr given = m_claim;
    // Begun after the subscriptions, so the changes it makes to the store reach them.
    spawn(this, [store, given] { return store->initialize(given); }, "FeedbackCreationLocalState::initialize");
}

FeedbackCreatePage::~FeedbackCreatePage() {
    // The flag goes up before disposal, so values that change while the store shuts down no longer
    // reach the page's widgets. The store is then unparented, or it would be deleted with the
    // page's children instead of after its disposal.
    m_closing = true;
    m_store->setParent(nullptr);
    disposeThenDelete(m_store, "FeedbackCreationLocalState::dispose");
}

void FeedbackCreatePage::buildFrame() {
    KitContext& kit = *m_context.claims.kit;
    const bool ready = m_store->isInitialized();
    ClaimCreationPageWrapper::Settings frame;
    frame.title = QStringLiteral("Создать заявку");
    frame.buttonTitle = QStringLiteral("Отправить");
    frame.padding = QMargins(24, 24, 24, 28);
    // Cleared before content() may set it again: the old dropdown goes with the replaced frame,
    // and a skeleton has none.
    m_topic = nullptr;
    frame.children << (ready ? content() : claimCreationSkeleton(kit, QMargins()));
    // The skeleton is not marked as loading; the loading binding applies the same condition.
    frame.isLoading = ready && m_store->isLoading();
    m_wrapper = replaceClaimFrame(layout(), m_wrapper, new ClaimCreationPageWrapper(kit, std::move(frame), this));
    // The new wrapper is built without a submit handler, so validity has to be applied to it
    // again.
    followValidity();
}

// Text, option and attachments live in the store and the fields are built over them, so a frame
// built again shows what was already entered.
QWidget* FeedbackCreatePage::content() {
    KitContext& kit = *m_context.claims.kit;
    FeedbackCreationLocalState* store = m_store;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* description = ZanthBodyLargeText(
        kit, QStringLiteral("Вы можете отправить свои отзывы и идеи, чтобы сделать наше приложение еще лучше"));
    description->setObjectName(QStringLiteral("FeedbackPage__description"));
    column->addWidget(description);
    column->addSpacing(24);

    ClaimCreationPageDropdown::Settings topic;
    topic.hint = QStringLiteral("Тема");
    const QList<FeedbackDropdownOption> options = FeedbackDropdownOption::all();
    for (const FeedbackDropdownOption& option : options)
        topic.options << ZanthDropdownOption{feedbackTypeCode(option.type), option.title};
    if (const std::optional<FeedbackDropdownOption> chosen = store->option())
        topic.value = ZanthDropdownOption{feedbackTypeCode(chosen->type), chosen->title};
    topic.isExpanded = true;
    QPointer<FeedbackCreatePage> self(this);
    // The dropdown knows the options by type code, so a pick is turned back into an option by
    // searching the captured list. A pick without a key is ignored.
    topic.onChanged = [self, options](const ZanthDropdownOption& picked) {
        if (!self || !picked.key)
            return;
        for (const FeedbackDropdownOption& option : options)
            if (feedbackTypeCode(option.type) == *picked.key)
                self->m_store->setCurrentOption(option);
    };
    m_topic = new ClaimCreationPageDropdown(kit, std::move(topic), box);
    m_topic->setObjectName(QStringLiteral("Feedback_create__dropdown"));
    m_topic->setAccessibleName(QStringLiteral("Тема"));
    column->addWidget(m_topic);
    column->addSpacing(24);

    ZanthTextField_long::Settings text;
    text.hint = QStringLiteral("Текст обращения");
    // Equal minimum and maximum keep the field five lines tall however much is typed. The length
    // limit comes from the store, and no counter shows it.
    text.minLines = 5;
    text.maxLines = 5;
    text.maxLength = FeedbackCreationLocalState::kMaxTextLength;
    text.showCounter = false;
    text.focusNode = store->commentState().focusNode();
    text.autofocus = true;
    auto* field = new ZanthTextField_long(kit, store->commentState(), std::move(text), box);
    field->setObjectName(QStringLiteral("Feedback_create__description"));
    field->setAccessibleName(QStringLiteral("Текст обращения"));
    column->addWidget(field);
    column->addSpacing(24);

    auto* files = new QWidget(box);
    files->setObjectName(QStringLiteral("Feedback_create__files"));
    auto* filesColumn = new QVBoxLayout(files);
    filesColumn->setContentsMargins(0, 0, 0, 0);
    filesColumn->setSpacing(12);
    filesColumn->addWidget(ZanthTypography::secondary(kit, QStringLiteral("Добавление файлов")));
    AttachFilesNode::Hooks hooks;
    hooks.kit = &kit;
    hooks.modals = m_context.claims.modals;
    hooks.pickPhotos = m_context.claims.pickPhotos;
    hooks.openFiles = m_context.claims.openFiles;
    hooks.storageBase = m_context.claims.storageBase ? m_context.claims.storageBase() : QString();
    AttachFilesNode::Options attach;
    attach.inlineAddButton = true;
    attach.inlineAddButtonTitle = QStringLiteral("Загрузить файлы");
    attach.inlineAddButtonIcon = kFeedbackAddPhotoGlyph;
    attach.showButtonCamera = true;
    attach.uiType = AttachFilesNodeUiType::secondType;
    attach.uploadTypes = {UploadTypes::photo};
    // The node works on the store's attachState, the same one send() looks at to choose the
    // closing message.
    auto* node = AttachFilesNode::withMaxFilesCountAndSizeDescription(store->attachState(), hooks, attach);
    node->setObjectName(QStringLiteral("Feedback_create__photos"));
    filesColumn->addWidget(node);
    column->addWidget(files);
    return box;
}

// Gives the wrapper a sender, or an empty function while the store is not ready or not valid. It
// runs on validity changes and after each new frame, since either can leave the wrapper with the
// wrong handler.
void FeedbackCreatePage::followValidity() {
    if (!m_wrapper)
        return;
    QPointer<FeedbackCreatePage> self(this);
    m_wrapper->setOnSubmit(m_store->isInitialized() && m_store->isValidated()
                               ? std::function<void()>([self] {
                                     if (self)
                                         spawn(self.data(), self->send(), "FeedbackCreatePage::send");
                                 })
                               : std::function<void()>());
}

void FeedbackCreatePage::maybeShowDialog() {
    ClaimCreationLocalState& creation = m_store->claimCreationLocalState();
    if (!creation.isShowAlertDialog() || creation.claimDialogType() == ClaimsAlertDialogType::none)
        return;
    // The flag is a one-time request: lowered here, it can be raised again for a later dialog. The
    // type is left alone because showDialog reads it after the timer.
    creation.setShowAlertDialog(false);
    QPointer<FeedbackCreatePage> self(this);
    // The zero timer lets the current notification finish before a dialog opens.
    QTimer::singleShot(0, this, [self] {
        if (self)
            spawn(self.data(), self->showDialog(), "FeedbackCreatePage::showDialog");
    });
}

// Works in two stages: a question about a draft or an infected claim, then a notice about a file.
// An errorFile type at the start matches neither question, passes straight through the first stage
// and is handled by the second.
QCoro::Task<void> FeedbackCreatePage::showDialog() {
    QPointer<FeedbackCreatePage> self(this);
    const ClaimsDialogsContext dialogs{m_context.claims.kit, m_context.claims.modals, m_context.claims.state};
    FeedbackCreationLocalState* store = m_store;
    // Handed to both questions as their deletion callback. The deletion runs on its own, so the
    // dialog flow does not wait for it.
    auto deleting = [self, store] {
        if (self)
            spawn(self.data(), [store] { return store->deleteClaim(); }, "FeedbackCreationLocalState::deleteClaim");
    };
    const ClaimsAlertDialogType first = store->claimCreationLocalState().claimDialogType();
    if (first == ClaimsAlertDialogType::draft) {
        auto showing = ClaimsDialogs::claimDraftAlert(dialogs, deleting,
                                                      QStringLiteral("Обнаружен черновик обращения, продолжить его заполнение?"));
        co_await std::move(showing);
    } else if (first == ClaimsAlertDialogType::containsViruses) {
        auto showing = ClaimsDialogs::infectedFileAlert(dialogs, deleting);
        co_await std::move(showing);
    }
    // The store is disposed of with the page, so it must not be read after the wait without this
    // check.
    if (!self)
        co_return;
    // Read again because the type may have changed while the question was open; the value taken
    // before the wait could be out of date.
    const ClaimsAlertDialogType now = store->claimCreationLocalState().claimDialogType();
    if (now == ClaimsAlertDialogType::errorFile) {
        auto showing = ClaimsDialogs::failedToLoadFilesAlert(dialogs);
        co_await std::move(showing);
    } else if (now == ClaimsAlertDialogType::virusFile) {
        auto showing = ClaimsDialogs::virusFileAlert(dialogs);
        co_await std::move(showing);
    }
}

// Submits, copies the outcome, clears both stores and then shows the result. An error keeps the
// user on the form, while a created claim returns to the list and is confirmed there. With neither
// an error nor a claim it ends quietly.
QCoro::Task<void> FeedbackCreatePage::send() {
    QPointer<FeedbackCreatePage> self(this);
    FeedbackCreationLocalState* store = m_store;
    // A press that arrives while the store is still loading is dropped, so one form is not
    // submitted twice at once.
    if (store->isLoading())
        co_return;
    auto submitting = store->submit();
    co_await std::move(submitting);
    if (!self)
        co_return;
    ClaimCreationLocalState& creation = store->claimCreationLocalState();
    // The outcome is taken into locals before the two clearState calls, which come ahead of the
    // dialogs that need it.
    const ClaimPtr claim = creation.payloadClaim();
    const QString error = creation.error();
    // Newly picked files and files already in storage both count, so a continued appeal with
    // earlier photos gets the message for files too.
    const bool hasFiles = !store->attachState().files().isEmpty() || !store->attachState().storageFiles().isEmpty();
    KitContext* kit = m_context.claims.kit;
    ZanthModals* modals = m_context.claims.modals;
    const ClaimsDialogsContext dialogs{kit, modals, m_context.claims.state};
    const auto popUntil = m_context.claims.popUntilRoute;
    creation.clearState();
    store->clearState();
    if (!error.isEmpty()) {
        auto showing = ClaimsDialogs::showCreateClaimFailed(dialogs, error);
        co_await std::move(showing);
        co_return;
    }
    if (!claim)
        co_return;
    // Returning to the list may destroy this page, so everything from here on uses the local
    // copies made above.
    if (popUntil)
        popUntil(QStringLiteral("feedback_page"));
    // Tested after the navigation, so without modals the confirmation is skipped but the return to
    // the list still happens.
    if (!kit || !modals)
        co_return;
    if (hasFiles) {
        auto showing = FeedbackAlertDialog::showClaimAcceptedWithFiles(*kit, *modals);
        co_await std::move(showing);
    } else {
        auto showing = FeedbackAlertDialog::taskCompetitionAccepted(*kit, *modals);
        co_await std::move(showing);
    }
}

} // namespace zanth::claims
