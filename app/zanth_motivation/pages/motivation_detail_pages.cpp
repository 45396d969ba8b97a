/*
 * Holds the programme's inner pages behind factory functions, so that the classes stay private to
 * this source. Most pages derive from a column that is emptied and filled again whenever a bound
 * store property changes; the long lists use a virtual list over a model that follows the store. A
 * page starts its store in the constructor, draws from the store's properties, and sends taps back
 * to the store or on to the router. Some stores belong to the page and others to the module.
 * Destructors raise m_closing before they touch the store, so that its last changes are not drawn.
 */
#include "motivation_detail_pages.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/date_time_picker_action_buttons.h"
#include "zanth_common/ui/kit/ext_wheel_date_picker.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/motivation_styles.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/ui/components/files/attached_files_view.h"
#include "zanth_motivation/stores/motivation_competition_state.h"
#include "zanth_motivation/stores/motivation_state.h"
#include "zanth_motivation/stores/motivation_task_list_state.h"
#include "zanth_motivation/ui/motivation_dialogs.h"
#include "zanth_motivation/ui/motivation_elements.h"
#include "zanth_motivation/ui/motivation_image_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace zanth::motivation {

namespace {

// The bar keeps its own copy of the back callback rather than a reference to the context, so it
// doesn't depend on where the context lives. An empty callback makes the button do nothing.
QWidget* pageBar(const MotivationPagesContext& context, const QString& title, QWidget* parent) {
    ZanthAppBar::Settings bar;
    bar.title = title;
    bar.titleMaxLines = 2;
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    auto back = context.back;
    bar.onBack = [back] {
        if (back)
            back();
    };
    return new ZanthAppBar(*context.kit, bar, parent);
}

QWidget* loading(KitContext& kit, int count, int height, QWidget* parent) {
    QWidget* cards = loadingCards(kit, count, height, parent);
    cards->setContentsMargins(24, 16, 24, 0);
    return cards;
}

// A page of a bar over a column that is filled anew whenever what it shows changes.
class ColumnPage : public QWidget {
public:
    // Stacks three areas: the bar, the scrolling column that takes the spare height, and the
    // bottom strip for a button that must stay in view. The bar's holder has to exist before
    // setTitle is called, and scrollingColumn fills in m_column, which the subclasses use right
    // after this constructor.
    ColumnPage(const MotivationPagesContext& context, const QString& name, const QString& title, QWidget* parent)
        : QWidget(parent), m_context(context) {
        setObjectName(name);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_barHolder = new QVBoxLayout();
        layout->addLayout(m_barHolder);
        setTitle(title);
        m_area = scrollingColumn(this, &m_column);
        layout->addWidget(m_area, 1);
        m_bottom = new QVBoxLayout();
        m_bottom->setContentsMargins(24, 8, 24, 16);
        layout->addLayout(m_bottom);
    }
    // Replaces the bar only for a new title, so a rebuild with the same title leaves the bar and
    // its focus alone. The m_bar test matters on the first call: a page that starts with an empty
    // title matches the empty m_title, and without the test it would get no bar at all.
    void setTitle(const QString& title) {
        if (title == m_title && m_bar)
            return;
        m_title = title;
        delete m_bar;
        m_bar = pageBar(m_context, title, this);
        m_barHolder->addWidget(m_bar);
    }
    // Taking an item out of a layout doesn't delete its widget, so both are deleted here; for a
    // stretch the widget is null and the delete has no effect. Just the item's own widget is
    // removed, so a row built as a nested layout must first be put into a holder widget, or its
    // children would stay on the page. Pointers kept to widgets of the column or the bottom are
    // invalid afterwards.
    void clearColumn() {
        while (QLayoutItem* item = m_column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        while (QLayoutItem* item = m_bottom->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    // The widget that scrolls. Children of the column are created with it as parent, so they
    // scroll along with the rest.
    QWidget* content() const { return m_column->parentWidget(); }
    // A failed call of the store shows its dialog after the frame, and the failure is then forgotten.
    void showFailuresOf(NetworkState& store) {
        // The dialog waits for the next turn of the event loop instead of opening inside the
        // property's notification. The error is tested again there, since it may have been cleared
        // in the meantime. With the page as the timer's context, a page destroyed first gets no
        // call; the store itself must live as long as the page.
        bind(this, store.bindableHasNetworkError(), [this, &store](bool failed) {
            if (failed)
                QTimer::singleShot(0, this, [this, &store] {
                    if (store.hasNetworkError())
                        m_context.showFailure(this, store.error(), store.requestId());
                    store.clearError();
                });
        });
    }
    // While the page's first content loads.
    void showPreloader() {
        // Changes the title as well, so the content drawn later has to set its own title again.
        setTitle(kPreloaderTitle);
        m_column->addWidget(pagePreloader(*m_context.kit, content()));
    }

protected:
    MotivationPagesContext m_context;
    // Raised first in the destructors of the pages with a store. Disposing a store can still
    // change bound properties, and a rebuild started by that would work on a page that is being
    // taken apart.
    bool m_closing = false;
    QVBoxLayout* m_column = nullptr;
    QVBoxLayout* m_bottom = nullptr;
    // Kept as a plain widget; the competition page casts it to a scroll area to attach its pull to
    // refresh.
    QWidget* m_area = nullptr;

private:
    QVBoxLayout* m_barHolder = nullptr;
    QWidget* m_bar = nullptr;
    QString m_title;
};

// Without a storage callback the base address is an empty string, so callers need no check of
// their own.
QString storageOf(const MotivationPagesContext& context) {
    return context.storageBase ? context.storageBase() : QString();
}

// The pictures of a product on the shared strip; a tap opens them in the gallery at the one shown.
QWidget* imageView(const MotivationPagesContext& context, MotivationImageViewState& images, int height, int width,
                   bool counter, bool unavailable, QWidget* parent) {
    MotivationImageView::Settings s;
    s.state = &images;
    s.storageBase = storageOf(context);
    s.height = height;
    s.width = width;
    s.counter = counter;
    s.unavailable = unavailable;
    auto gallery = context.openGallery;
    MotivationImageViewState* state = &images;
    const QString base = s.storageBase;
    // The list of pictures and the current index are read at the tap, so the gallery opens at the
    // picture shown then and not at the one shown when the view was made. The base address is the
    // one from creation. The state is held by pointer and must outlive the view; a product without
    // pictures opens nothing.
    s.onTap = [gallery, state, base] {
        QStringList urls;
        for (const QUrl& url : state->imagesUrls(base))
            urls << url.toString();
        if (gallery && !urls.isEmpty())
            gallery(urls, state->imageIndex());
    };
    return new MotivationImageView(*context.kit, s, parent);
}

// ---- the terms ----

class InfoPage : public ColumnPage {
public:
    InfoPage(const MotivationPagesContext& context, QWidget* parent)
        : ColumnPage(context, QStringLiteral("MotivationInfoPage"), QStringLiteral("Термины и определения"), parent) {
        // The page has no store and nothing to follow: its content is put in once here and stays
        // until the page closes.
        KitContext& kit = *context.kit;
        UIImageView::Settings s;
        s.source = QStringLiteral("packages/zanth_common/assets/images/motivation/info.png");
        s.fit = BoxFit::contain;
        s.height = 160;
        auto* picture = new UIImageView(kit, s, content());
        picture->setFixedHeight(160);
        m_column->addWidget(picture);
        m_column->addWidget(motivationText(kit, QStringLiteral("Термины и определения"), TextRole::headlineSmall, content()));
        const QString terms = QStringLiteral(
            "Кампания — перечень заданий в рамках одной цели для сотрудников. Количество заданий в кампаниях может "
            "отличаться.\nПлюшки — это баллы, которые можно получить за участие в развитии компании. Зарабатывать "
            "плюшки могут все сотрудники компании.\nБейдж — это наклейка-вознаграждение, которую могут получить "
            "участники компании.\nЗадания — действия, которые необходимо выполнить, чтобы получить плюшки. Задания "
            "отличаются по уровню сложности и оплате. \nЯрмарка — онлайн-магазин, где заработанные плюшки можно "
            "обменять на товары.\nРейтинг — это показатель активности сотрудника в программе развития компании. Чем "
            "больше плюшек, тем выше рейтинг.");
        auto* text = motivationText(kit, terms, TextRole::bodyLarge, content(), [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); });
        text->setObjectName(QStringLiteral("MotivationTerms"));
        m_column->addWidget(text);
        m_column->addStretch();
    }
};

// ---- a campaign ----

QWidget* deadlineNotice(KitContext& kit, const MotivationCampaign& campaign, QWidget* parent) {
    // Returns null for a campaign without a deadline text, so the caller must test the result
    // before adding it. Unlike the notice of a task, this one keeps its blue colours for an
    // expired campaign too.
    const std::optional<QString> text = campaign.deadlineDateOrExpired();
    if (!text)
        return nullptr;
    auto* label = motivationText(kit, *text, TextRole::titleSmall, nullptr, [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.noticeBlueText); });
    auto* box = noticeBox(kit, label, [](const ZanthTheme&) { return kMotivationStyle.noticeBlue; },
                          [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.noticeBlueFill); }, parent);
    box->setObjectName(QStringLiteral("MotivationDeadline"));
    box->setAccessibleName(*text);
    return box;
}

// Shows a campaign handed over by the route, without a store: nothing is loaded and nothing is
// redrawn. A blank campaign therefore gives a page with the picture and the button, and without
// the optional rows.
class CampaignInfoPage : public ColumnPage {
public:
    CampaignInfoPage(const MotivationPagesContext& context, const MotivationCampaign& campaign, QWidget* parent)
        : ColumnPage(context, QStringLiteral("MotivationCampaignInfoPage"), campaign.title, parent) {
        KitContext& kit = *context.kit;
        UIImageView::Settings s;
        s.source = QStringLiteral("packages/zanth_common/assets/images/motivation/campaign.png");
        s.fit = BoxFit::contain;
        s.height = 140;
        auto* picture = new UIImageView(kit, s, content());
        picture->setFixedHeight(140);
        m_column->addWidget(picture);
        // The row needs both a deadline date and a text for it. The text alone isn't enough, so a
        // campaign without a date has no row here.
        if (campaign.localDeadlineDate())
            if (auto when = campaign.shortDeadlineDateOrExpired())
                m_column->addWidget(descriptionItem(kit, QStringLiteral("Срок"), *when, content()));
        if (campaign.description)
            m_column->addWidget(descriptionItem(kit, QStringLiteral("Описание"), *campaign.description, content()));
        if (campaign.purpose)
            m_column->addWidget(descriptionItem(kit, QStringLiteral("Цель"), *campaign.purpose, content()));
        const std::optional<QString> room = campaign.linkAsRoomId();
        // Three things must hold before the chat block appears: the campaign's link yields a room
        // id, the id isn't empty, and the context offers a chat that returns a widget. The
        // campaign and competition pages repeat the same test.
        if (room && !room->isEmpty() && context.discussChat)
            if (QWidget* chat = context.discussChat(*room, content()))
                m_column->addWidget(chat);
        m_column->addStretch();
        ZanthActionButton::Settings ok;
        ok.text = QStringLiteral("Понятно");
        ok.semanticLabel = QStringLiteral("Понятно");
        auto back = context.back;
        ok.onTap = [back] {
            if (back)
                back();
        };
        m_bottom->addWidget(new ZanthActionButton(kit, ok, this));
    }
};

class CampaignPage : public ColumnPage {
public:
    // The store belongs to the page, but it reaches the module through two callbacks: one finds
    // the list of campaigns at the moment it is needed, the other starts the module if its content
    // isn't loaded. The bindings are made before the load is spawned, so changes made during the
    // load reach rebuild. The campaign, the tasks and the two loading flags change separately, and
    // any of them redraws the whole column.
    CampaignPage(const MotivationPagesContext& context, std::int64_t id,
                 const std::optional<MotivationCampaignRouteExtra>& extra, QWidget* parent)
        : ColumnPage(context, QStringLiteral("MotivationCampaignPage"), QString(), parent),
          m_store(context.services, id, extra ? extra->taskExecution : std::nullopt,
                  [state = context.state] { return state->campaignsState(); },
                  [state = context.state] {
                      if (!state->isContentLoaded())
                          state->initialize();
                  }) {
        bind(this, m_store.bindableCampaign(), [this](const std::optional<MotivationCampaign>&) { rebuild(); });
        bind(this, m_store.bindableTasks(), [this](const QList<MotivationTask>&) { rebuild(); });
        bind(this, m_store.bindableIsLoading(), [this](bool) { rebuild(); });
        bind(this, m_store.bindableIsTasksLoading(), [this](bool) { rebuild(); });
        bind(this, m_store.bindableHasNetworkError(), [this](bool failed) {
            if (failed)
                QTimer::singleShot(0, this, [this] { showError(); });
        });
        spawn(this, [this] { return m_store.initialize(); }, "MotivationCampaignPage::initialize");
    }
    // The flag goes up before the store is disposed. The store is a member, so it is still alive
    // in this body and is destroyed right after it, before the base page and its column.
    ~CampaignPage() override {
        m_closing = true;
        m_store.dispose();
    }

private:
    void showError() {
        if (!m_store.hasNetworkError() || !m_store.campaign() || m_showing)
            return;
        m_showing = true;
        ZanthModals* modals = m_context.modals ? m_context.modals() : nullptr;
        if (!modals)
            return;
        QPointer<CampaignPage> self(this);
        spawn(this, [self, modals, error = m_store.error(), id = m_store.requestId()]() -> QCoro::Task<void> {
            auto showing = MotivationDialogs::failure(*modals, error, id);
            co_await std::move(showing);
            if (self) {
                self->m_showing = false;
                self->m_store.clearError();
            }
        }, "MotivationCampaignPage::error");
    }
    void rebuild() {
        // What the store does while the page goes is no longer shown.
        if (m_closing)
            return;
        KitContext& kit = *m_context.kit;
        clearColumn();
        const std::optional<MotivationCampaign> campaign = m_store.campaign();
        // The preloader is for a first load. When the campaign is already known, a new load leaves
        // it on the page; without a campaign and without a load the page falls through to the
        // empty view.
        if (m_store.isLoading() && !campaign) {
            showPreloader();
            return;
        }
        if (!campaign) {
            setTitle(QString());
            m_column->addWidget(emptyView(kit, kEmptyResults, QStringLiteral("По вашему запросу ничего не найдено"), content()));
            return;
        }
        // A competition is titled by its kind; other campaigns show their own title in the bar.
        setTitle(campaign->type == MotivationCampaignType::competition ? QStringLiteral("Соревнование") : campaign->title);
        auto* infoRow = new QHBoxLayout();
        infoRow->addStretch();
        auto* info = new InkSurface(content());
        info->setObjectName(QStringLiteral("MotivationCampaignInfoButton"));
        info->setAccessibleName(QStringLiteral("О кампании"));
        auto* infoLayout = new QHBoxLayout(info);
        infoLayout->setContentsMargins(8, 4, 8, 4);
        auto* infoText = motivationText(kit, QStringLiteral("О кампании"), TextRole::bodyLarge, info,
                                        [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.greenText); });
        // The label lets mouse events through to the surface under it. Otherwise a press on the
        // words would land on the label and not on the tappable area.
        infoText->setAttribute(Qt::WA_TransparentForMouseEvents);
        infoLayout->addWidget(infoText);
        ZanthRouter* router = m_context.router;
        // Copied for the tap handler, because the local value is gone by the time the user taps.
        const MotivationCampaign shown = *campaign;
        info->setOnTap([router, shown] {
            if (router)
                goToMotivationCampaignInfoPage(*router, shown);
        });
        // The row goes into a widget of its own so that clearColumn can delete it with all its
        // children on the next rebuild.
        auto* infoHolder = new QWidget(content());
        infoRow->addWidget(info);
        infoHolder->setLayout(infoRow);
        m_column->addWidget(infoHolder);
        if (QWidget* deadline = deadlineNotice(kit, *campaign, content()))
            m_column->addWidget(deadline);
        const std::optional<QString> room = campaign->linkAsRoomId();
        if (room && !room->isEmpty() && m_context.discussChat)
            if (QWidget* chat = m_context.discussChat(*room, content()))
                m_column->addWidget(chat);
        // The tasks load apart from the campaign. Until they arrive the heading, the deadline and
        // the chat are already shown, with placeholder cards in place of the tiles.
        if (m_store.isTasksLoading()) {
            m_column->addWidget(loading(kit, 3, 72, content()));
        } else {
            const QList<MotivationTask> tasks = m_store.tasks();
            // The tiles keep a pointer to the page's context. That holds because the tiles are
            // children of this page and the context is its member.
            const MotivationPagesContext* c = &m_context;
            const std::int64_t id = campaign->id;
            for (const QString& category : m_store.taskCategories()) {
                m_column->addWidget(listHeader(kit, taskCategoryTitle(category), [router, id, category] {
                    if (router)
                        goToMotivationTaskListPage(*router, id, category);
                }, content()));
                // Counted anew for each category, up to three tiles. With five tasks in one
                // category and one in another the page shows three and one; the heading of a
                // category opens its full list.
                int shownTasks = 0;
                for (const MotivationTask& task : tasks) {
                    if (task.category != category || shownTasks == 3)
                        continue;
                    ++shownTasks;
                    m_column->addWidget(taskTile(kit, task, [c, task] { c->openTask(task); }, content()));
                }
            }
        }
        m_column->addStretch();
    }

    MotivationCampaignState m_store;
    bool m_showing = false;
};

// ---- a product ----

class ProductPage : public ColumnPage {
public:
    // The product's store is created with the page and dies with it. It gets the profile through a
    // callback, so the profile is looked up when the store needs it and not while the page is
    // being built.
    ProductPage(const MotivationPagesContext& context, std::int64_t id, QWidget* parent)
        : ColumnPage(context, QStringLiteral("MotivationProductPage"), QStringLiteral("Ярмарка"), parent),
          m_store(context.services, id, [state = context.state] { return state->profileState(); }) {
        bind(this, m_store.bindableProduct(), [this](const std::optional<MotivationProduct>&) { rebuild(); });
        bind(this, m_store.bindableIsLoading(), [this](bool) { rebuild(); });
        // The pictures have a binding of their own because they can arrive after the product has
        // been drawn.
        bind(this, m_store.imageViewState().bindableImages(), [this](const QList<StorageFile>&) { rebuild(); });
        // An order in progress just switches the button and leaves the column as it is, so the
        // scroll position and the picture strip aren't rebuilt under the user. There is no button
        // while the preloader or the empty view is shown, hence the null check.
        bind(this, m_store.bindableIsConfirmInProcess(), [this](bool busy) {
            if (m_spend)
                m_spend->setEnabled(!busy && m_store.product() && !m_store.product()->isUnavailable);
        });
        bind(this, m_store.bindableHasNetworkError(), [this](bool failed) {
            if (failed)
                QTimer::singleShot(0, this, [this] { showError(); });
        });
        bind(this, m_store.bindableOrderSuccess(), [this](bool done) {
            if (done)
                QTimer::singleShot(0, this, [this] { showSuccess(); });
        });
        spawn(this, [this] { return m_store.initialize(); }, "MotivationProductPage::initialize");
    }
    ~ProductPage() override {
        m_closing = true;
        m_store.dispose();
    }

private:
    void showError() {
        ZanthModals* modals = m_context.modals ? m_context.modals() : nullptr;
        if (!modals || !m_store.hasNetworkError())
            return;
        QPointer<ProductPage> self(this);
        // The error and the request id are copied into the closure now, so the dialog shows this
        // failure even if the store changes while it is open. The page may be closed before the
        // dialog is, so the pointer is tested again before the error is cleared.
        spawn(this, [self, modals, error = m_store.error(), id = m_store.requestId()]() -> QCoro::Task<void> {
            auto showing = MotivationDialogs::failure(*modals, error, id);
            co_await std::move(showing);
            if (self)
                self->m_store.clearError();
        }, "MotivationProductPage::error");
    }
    // Runs after an accepted order. The success flag is lowered first, while the page still
    // exists, and then the user is taken back to the main page, which removes this one. The
    // navigation callback is a copy, so it can be called even if the page went away during the
    // dialog.
    void showSuccess() {
        ZanthModals* modals = m_context.modals ? m_context.modals() : nullptr;
        if (!modals || !m_store.orderSuccess())
            return;
        QPointer<ProductPage> self(this);
        KitContext* kit = m_context.kit;
        auto backToWorkspace = m_context.backToWorkspace;
        spawn(this, [self, kit, modals, backToWorkspace]() -> QCoro::Task<void> {
            auto showing = MotivationDialogs::orderSuccessfullyCompleted(*kit, *modals);
            co_await std::move(showing);
            if (self)
                self->m_store.setOrderSuccess(false);
            if (backToWorkspace)
                backToWorkspace();
        }, "MotivationProductPage::success");
    }
    void confirm() {
        ZanthModals* modals = m_context.modals ? m_context.modals() : nullptr;
        if (!modals)
            return;
        // The store is a member of the page, so the raw pointer is good exactly as long as the
        // guarded page pointer is; testing the one covers the other. The order is placed from the
        // alert's callback, not by the tap on the button.
        MotivationProductState* store = &m_store;
        QPointer<ProductPage> self(this);
        spawn(this, MotivationDialogs::orderCompleteAlert(*m_context.kit, *modals, [self, store] {
                  if (self)
                      spawn(self, store->orderProduct(), "MotivationProductState::orderProduct");
              }),
              "MotivationProductPage::confirm");
    }
    void rebuild() {
        // What the store does while the page goes is no longer shown.
        if (m_closing)
            return;
        KitContext& kit = *m_context.kit;
        clearColumn();
        // The button was deleted along with the bottom strip. The pointer must be reset before any
        // early return, since the binding on the order in progress would otherwise reach a deleted
        // widget.
        m_spend = nullptr;
        const std::optional<MotivationProduct> product = m_store.product();
        // A running load wins over a known product: the page goes back to the preloader, where the
        // campaign page would keep its content.
        if (m_store.isLoading()) {
            showPreloader();
            return;
        }
        setTitle(product ? product->name : QStringLiteral("Ярмарка"));
        if (!product) {
            m_column->addWidget(emptyView(kit, kEmptyResults, QStringLiteral("По вашему запросу ничего не найдено"), content()));
            return;
        }
        m_column->addWidget(imageView(m_context, m_store.imageViewState(), 260, 0, true, product->isUnavailable, content()));
        if (product->isUnavailable) {
            auto* text = motivationText(kit, product->unavailableText(), TextRole::titleSmall, nullptr,
                                        [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.orangeInk); });
            auto* box = noticeBox(kit, text, [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.orangeText); },
                                  [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.orangeFill); }, content());
            box->setObjectName(QStringLiteral("MotivationUnavailable"));
            box->setAccessibleName(product->unavailableText());
            m_column->addWidget(box);
        }
        m_column->addWidget(motivationText(kit, product->name, TextRole::headlineSmall, content()));
        // Adds a titled text unless it is missing or blank. A text of spaces alone is treated as
        // no text, so no heading is left standing over nothing.
        auto item = [&](const QString& title, const std::optional<QString>& text) {
            if (text && !text->trimmed().isEmpty())
                m_column->addWidget(descriptionItem(kit, title, *text, content()));
        };
        item(QStringLiteral("Описание товара"), product->description);
        // A price of zero gets no row at all rather than a badge with a nought.
        if (product->price != 0)
            m_column->addWidget(descriptionItem(kit, QStringLiteral("Стоимость"), QString(), content(),
                                                rewardBadge(kit, product->price, 16, true, nullptr)));
        item(QStringLiteral("Характеристики"), product->characteristics);
        item(QStringLiteral("Условия получения"), product->termsOfReceipt);
        m_column->addStretch();
        ZanthActionButton::Settings spend;
        spend.text = QStringLiteral("Потратить");
        spend.semanticLabel = QStringLiteral("Потратить");
        // An unavailable product leaves the handler empty and the button disabled below; the
        // notice over the description tells why.
        if (!product->isUnavailable)
            spend.onTap = [this] { confirm(); };
        m_spend = new ZanthActionButton(kit, spend, this);
        m_spend->setObjectName(QStringLiteral("MotivationSpendButton"));
        m_spend->setEnabled(!product->isUnavailable && !m_store.isConfirmInProcess());
        m_bottom->addWidget(m_spend);
    }

    MotivationProductState m_store;
    ZanthActionButton* m_spend = nullptr;
};

// ---- a task ----

// The label of a task's category; an unknown one leaves the item empty.
QString taskCategoryLabel(const QString& code) {
    // Built once, on the first call. A code found in the map gives its label, so SPORT gives
    // "Спорт"; for another code value() returns an empty string, and the row then shows its
    // caption without text.
    static const QMap<QString, QString> labels{{QStringLiteral("SOCIAL_NETWORKS"), QStringLiteral("Социальные сети")},
                                               {QStringLiteral("SPORT"), QStringLiteral("Спорт")},
                                               {QStringLiteral("ORDERS"), QStringLiteral("Заказы")},
                                               {QStringLiteral("OTHER"), QStringLiteral("Прочее")}};
    return labels.value(code);
}

QWidget* orangeNotice(KitContext& kit, const QString& text, const QString& name, QWidget* parent) {
    auto* label = motivationText(kit, text, TextRole::titleSmall, nullptr, [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.orangeInk); });
    auto* box = noticeBox(kit, label, [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.orangeText); },
                          [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.orangeFill); }, parent);
    box->setObjectName(name);
    box->setAccessibleName(text);
    return box;
}

// The administrator's refusal of a rejected report, with the reason when one was given; nothing
// for a report in any other status.
QWidget* rejectionNotice(KitContext& kit, const std::optional<MotivationTaskExecution>& execution, QWidget* parent) {
    if (!execution || execution->status != MotivationTaskExecutionStatus::rejected)
        return nullptr;
    // A reason such as "нет фото" is joined to the sentence with "по причине". A missing or blank
    // reason leaves the sentence alone. Blankness is judged on the trimmed text, but the reason is
    // added as it was given.
    QString text = QStringLiteral("Администратор отклонил Ваше подтверждение");
    if (execution->rejectionReason && !execution->rejectionReason->trimmed().isEmpty())
        text += QStringLiteral(" по причине ") + *execution->rejectionReason;
    return orangeNotice(kit, text, QStringLiteral("MotivationRejectReason"), parent);
}

// A task's deadline: its date in blue while it runs, "expired" in orange once it has passed.
QWidget* taskDeadlineNotice(KitContext& kit, const MotivationTask& task, QWidget* parent) {
    // Null when the task has no deadline text, so callers test it. The blue and the orange
    // variants carry the same object name, so code that looks the notice up by name finds either
    // one.
    const std::optional<QString> text = task.deadlineDateOrExpired();
    if (!text)
        return nullptr;
    if (task.isExpired())
        return orangeNotice(kit, *text, QStringLiteral("MotivationDeadline"), parent);
    auto* label = motivationText(kit, *text, TextRole::titleSmall, nullptr, [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.noticeBlueText); });
    auto* box = noticeBox(kit, label, [](const ZanthTheme&) { return kMotivationStyle.noticeBlue; },
                          [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.noticeBlueFill); }, parent);
    box->setObjectName(QStringLiteral("MotivationDeadline"));
    box->setAccessibleName(*text);
    return box;
}

// One task of a campaign: what it asks and rewards, and, opened from a report, what the report
// held. The module's task store carries it; opening the page starts that store afresh.
class TaskPage : public ColumnPage {
public:
    // The store is the module's, taken by reference, so the module must be started before this
    // page is built. Since the same store is passed on to the report form, the form works on the
    // task opened here.
    TaskPage(const MotivationPagesContext& context, std::int64_t taskId, std::optional<MotivationTaskExecution> execution,
             QWidget* parent)
        : ColumnPage(context, QStringLiteral("MotivationTaskPage"), kPreloaderTitle, parent),
          m_store(*context.state->taskState()) {
        // The load starts before the first drawing: the page opens on its preloader rather than on
        // the empty view of a store not yet started.
        MotivationTaskState* store = &m_store;
        // The lambda copies the id and the report and holds the store by pointer instead of the
        // page, so starting the load needs nothing from the page's own fields.
        spawn(this, [store, taskId, execution] { return store->initialize(taskId, execution); },
              "MotivationTaskPage::initialize");
        bind(this, m_store.bindableTask(), [this](const std::optional<MotivationTask>&) { rebuild(); });
        bind(this, m_store.bindableIsLoading(), [this](bool) { rebuild(); });
        showFailuresOf(m_store);
        bind(this, m_store.bindableHasJustSuccessfullyCompleted(), [this](bool done) {
            if (done)
                QTimer::singleShot(0, this, [this] { showCompleted(); });
        });
    }
    ~TaskPage() override {
        m_closing = true;
        // The disposal is itself a task and may go on after this destructor. It is therefore tied
        // to the store, which the module keeps, and not to the page that is ending.
        spawn(&m_store, m_store.dispose(), "MotivationTaskState::dispose");
    }

private:
    void rebuild() {
        if (m_closing)
            return;
        KitContext& kit = *m_context.kit;
        const std::optional<MotivationTask> task = m_store.task();
        // The preloader and the empty view stay as they are while the store passes through them
        // again: a task's load goes through both before its content.
        const Shown shown = m_store.isLoading() ? Shown::preloader : task ? Shown::content : Shown::empty;
        // Preloader and empty view have nothing that changes, so a repeat of either is skipped and
        // doesn't flicker. Content is redrawn even when content was already up, because the task
        // or its report may differ. A load takes precedence over a task that is already known.
        if (shown == m_shown && shown != Shown::content)
            return;
        m_shown = shown;
        clearColumn();
        if (shown == Shown::preloader) {
            showPreloader();
            return;
        }
        if (!task) {
            setTitle(QStringLiteral("Задание"));
            m_column->addWidget(emptyView(kit, kEmptyResults, QStringLiteral("По вашему запросу ничего не найдено"), content()));
            return;
        }
        const std::optional<MotivationTaskExecution>& execution = m_store.taskExecution();
        // A page opened from a report is titled by the report's status; one opened from a campaign
        // uses the title of the task.
        setTitle(execution ? executionStatusLabel(execution->status) : task->pageTitle());
        m_column->addWidget(motivationText(kit, task->title, TextRole::titleMedium, content()));
        // With a report the page shows its status and, for a rejected one, the refusal. The
        // deadline is shown just for a task without a report.
        if (execution) {
            m_column->addWidget(statusBadge(kit, executionStatusLabel(execution->status),
                                            executionStatusBadge(execution->status), true, content()));
            if (QWidget* refusal = rejectionNotice(kit, execution, content()))
                m_column->addWidget(refusal);
        } else if (QWidget* deadline = taskDeadlineNotice(kit, *task, content())) {
            m_column->addWidget(deadline);
        }
        if (task->description)
            m_column->addWidget(descriptionItem(kit, QStringLiteral("Описание"), *task->description, content()));
        m_column->addWidget(descriptionItem(kit, QStringLiteral("Категория"), taskCategoryLabel(task->category), content()));
        // A task that grants a badge names it here, and its points are then left out. Either
        // widget is made without a parent and handed over to the description row.
        QWidget* reward = task->badge ? motivationText(kit, task->badge->name(), TextRole::bodyLarge, nullptr)
                                      : rewardBadge(kit, task->reward, 16, false, nullptr);
        m_column->addWidget(descriptionItem(kit, QStringLiteral("Вознаграждение"), QString(), content(), reward));
        if (task->complexity) {
            // The enumeration starts at zero and the stars at one, so a value of 2 gives three
            // stars and the spoken name "Сложность: 3 из 5". The spoken name is needed because the
            // row's text is nothing but star signs.
            const int stars = static_cast<int>(*task->complexity) + 1;
            auto* row = motivationText(kit, QString(stars, QChar(0x2605)), TextRole::titleMedium, nullptr,
                                       [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.orangeText); });
            row->setObjectName(QStringLiteral("MotivationComplexity"));
            row->setAccessibleName(QStringLiteral("Сложность: %1 из 5").arg(stars));
            m_column->addWidget(descriptionItem(kit, QStringLiteral("Сложность"), QString(), content(), row));
        }
        const auto item = [&](const QString& title, const std::optional<QString>& text) {
            if (text && !text->trimmed().isEmpty())
                m_column->addWidget(descriptionItem(kit, title, *text, content()));
        };
        item(QStringLiteral("Критерии выполнения"), task->terms);
        item(QStringLiteral("Дополнительная информация"), task->additionalInfo);
        // The comment and the link come from the report, so a task without one has neither. A
        // blank comment is skipped like the other texts.
        if (execution) {
            item(QStringLiteral("Комментарий"), execution->comment);
            // The first letter is a Latin C, as the service's own pages write it.
            if (!execution->link.isEmpty())
                m_column->addWidget(descriptionItem(kit, QStringLiteral("Cсылка"), execution->link, content()));
        }
        m_column->addStretch();
        addBottom(kit, *task, execution);
    }

    // Chooses the button by three questions: is there a report, is the task a quiz, is the store
    // ready to complete. A report that can't be edited gets no button. Otherwise a button is
    // shown, and one without a handler stays visible but disabled.
    void addBottom(KitContext& kit, const MotivationTask& task, const std::optional<MotivationTaskExecution>& execution) {
        ZanthActionButton::Settings button;
        const bool ready = m_store.isReadyToComplete();
        if (execution) {
            if (!m_store.isShowCanEditButton())
                return;
            button.text = execution->status == MotivationTaskExecutionStatus::verificationFailed
                              ? QStringLiteral("Редактировать")
                              : QStringLiteral("Продолжить заполнение");
            if (ready)
                button.onTap = [this] { openForm(false); };
        } else {
            button.text = m_store.actionButtonText();
            // A quiz is answered on its own page and not in the report form. Without quiz data, or
            // before the store is ready, the handler stays empty and the button is disabled.
            if (task.taskType == TaskType::quizTask) {
                if (task.quiz && ready) {
                    ZanthRouter* router = m_context.router;
                    const QString uuid = task.quiz->accessId;
                    // The values are copied out for the handler, because the task is a local of
                    // rebuild and is gone at the tap. A task without a campaign passes 0 as the
                    // campaign id.
                    const std::int64_t campaignId = task.campaignId.value_or(0);
                    button.onTap = [router, uuid, campaignId] {
                        if (router)
                            goToQuizRoutingPage(*router, campaignId, uuid);
                    };
                }
            } else if (ready) {
                button.onTap = [this] { openForm(true); };
            }
        }
        button.semanticLabel = button.text;
        auto* action = new ZanthActionButton(kit, button, this);
        action->setObjectName(QStringLiteral("MotivationTaskAction"));
        // The handler alone decides whether the button is enabled, so a case added above needs no
        // separate flag.
        action->setEnabled(static_cast<bool>(button.onTap));
        m_bottom->addWidget(action);
    }

    void openForm(bool isNewReport) {
        // The form receives the module's store itself, not a copy. The first flag tells a new
        // report from an edited one; the last is false here and true when the competition page
        // opens the form.
        if (m_context.router)
            goToMotivationTaskCompletePage(*m_context.router, m_store, isNewReport, false);
    }

    // An accepted report: its notice over the form, then back to the module's main page.
    void showCompleted() {
        // The flag is read again since the call was deferred. m_completing keeps a second dialog
        // from opening while the first is still up.
        if (!m_store.hasJustSuccessfullyCompleted() || m_completing)
            return;
        ZanthModals* modals = m_context.modals ? m_context.modals() : nullptr;
        m_completing = true;
        QPointer<TaskPage> self(this);
        // The store has a guard of its own next to the page's. The page is expected to go when the
        // user is taken back, while the store belongs to the module and can live longer, or be
        // gone as well.
        QPointer<MotivationTaskState> store(&m_store);
        KitContext* kit = m_context.kit;
        auto workspace = m_context.backToWorkspace;
        // Read before the dialog opens, as the store may have moved on by the time it closes. New
        // files in the report call for the notice about their scan instead of the usual one.
        const bool scanning = m_store.sentNewFiles();
        spawn(this, [self, store, kit, modals, workspace, scanning]() -> QCoro::Task<void> {
            if (modals) {
                auto showing = scanning ? MotivationDialogs::filesScanAlert(*kit, *modals)
                                        : MotivationDialogs::taskSuccessfullyCompleted(*kit, *modals);
                co_await std::move(showing);
            }
            if (self)
                self->m_completing = false;
            // The return to the main page comes before the flag is lowered on the store. After
            // this call the page may no longer exist, so what follows uses the captured pointers
            // and no member.
            if (workspace)
                workspace();
            if (store)
                store->setHasJustSuccessfullyCompleted(false);
        }, "MotivationTaskPage::completed");
    }

    // The first value matches none of the drawn states, so the first rebuild is never skipped as a
    // repeat.
    enum class Shown { nothing, preloader, empty, content };

    MotivationTaskState& m_store;
    Shown m_shown = Shown::nothing;
    bool m_completing = false;
};

// ---- a competition ----

// A tappable row in the accent green.
QWidget* linkRow(KitContext& kit, const QString& text, const QString& name, std::function<void()> onTap, QWidget* parent) {
    // The text is also the accessible name. The label lets the mouse through, so the whole row
    // takes the tap, and an empty handler makes the row do nothing.
    auto* row = new InkSurface(parent);
    row->setObjectName(name);
    row->setAccessibleName(text);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    auto* label = motivationText(kit, text, TextRole::bodyLarge, row, [](const ZanthTheme& theme) {
        return theme.colors().accentText;
    });
    label->setMaxLines(2);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label, 1);
    row->setOnTap([onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return row;
}

// The prizes of a competition's task side by side, as high as the longest text needs.
QWidget* prizesRow(const MotivationPagesContext& context, const QList<MotivationTaskInfo>& prizes, QWidget* parent) {
    KitContext& kit = *context.kit;
    // The texts are gathered before the cards, in the same order as the prizes, because the height
    // of the whole strip is worked out from all of them together. Below, texts[i] belongs to
    // prizes[i].
    QStringList texts;
    for (const MotivationTaskInfo& prize : prizes)
        texts << prizeCardText(prize);
    const QFont font = kit.theme().text(TextRole::bodyMedium).withSize(14).font();
    // The height is measured with the font given here, body text at size 14, and the cards draw
    // their text at size 14 too. Changing one without the other would cut the text or leave a gap,
    // since the strip has a fixed height and no vertical scroll bar.
    const int height = prizeMaxHeight(texts, font);
    auto* area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("MotivationPrizes"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFixedHeight(height);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidgetResizable(true);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    area->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("MotivationPrizesStrip"));
    // The rule names this one widget, so it doesn't spread to the cards and pictures inside, as a
    // rule without a selector would.
    strip->setStyleSheet(QStringLiteral("#MotivationPrizesStrip { background: transparent; }"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    const QString base = storageOf(context);
    for (int i = 0; i < prizes.size(); ++i) {
        auto* card = new QWidget(strip);
        card->setObjectName(QStringLiteral("MotivationPrize"));
        card->setFixedWidth(kPrizeCardWidth);
        card->setAccessibleName(texts[i]);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        // A prize without a picture gets a card of text alone. When there are several files the
        // first one is shown.
        if (!prizes[i].filesInfo.isEmpty()) {
            UIImageView::Settings image;
            image.source = prizes[i].filesInfo.first().url(base).toString();
            image.fit = BoxFit::cover;
            image.width = kPrizeCardWidth;
            image.height = 228;
            auto* picture = new UIImageView(kit, image, card);
            picture->setFixedSize(kPrizeCardWidth, 228);
            column->addWidget(picture);
        }
        auto* text = motivationText(kit, texts[i], TextRole::bodyMedium, card, {}, 14);
        text->setMaxLines(3);
        column->addWidget(text);
        column->addStretch();
        row->addWidget(card);
    }
    // The stretch at the end takes the spare width, so a few cards stay at the left with their
    // fixed width and aren't spread over the page.
    row->addStretch();
    area->setWidget(strip);
    // Must follow setWidget, which turns the automatic background on for the widget it takes.
    strip->setAutoFillBackground(false);
    return area;
}

// A competition: its campaign, its one task with the prizes, the report it was opened with, and
// the report's button. The page's own store loads the campaign and the task and starts the
// module's task store on them.
class CompetitionPage : public ColumnPage {
public:
    // Two stores are at work: the page's own loads the campaign and its tasks, and the module's
    // carries the report. The page's store gets the latter through a callback. The campaign and
    // the report from the route are passed on when there are any; otherwise the store starts from
    // the id alone.
    CompetitionPage(const MotivationPagesContext& context, std::int64_t campaignId,
                    const std::optional<MotivationCampaignRouteExtra>& extra, QWidget* parent)
        : ColumnPage(context, QStringLiteral("MotivationCompetitionPage"), kPreloaderTitle, parent),
          m_task(*context.state->taskState()),
          m_store(context.services, campaignId,
                  extra ? std::optional<MotivationCampaign>(extra->campaign) : std::nullopt,
                  extra ? extra->taskExecution : std::nullopt,
                  [state = context.state] { return state->taskState(); }) {
        // Loading before the first drawing: the page opens on its preloader, not on a half-read store.
        m_store.initialize();
        // The pull is disabled while the store loads, so the gesture can't start a refresh on top
        // of a running load. Its state is set once from the current flag and then follows the
        // binding.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(m_area)) {
            m_pull = new PullToRefresh(area, [this] { return m_store.refresh(); }, qcolor(kMotivationStyle.green));
            m_pull->setEnabled(!m_store.isLoading());
            bind(this, m_store.bindableIsLoading(), [this](bool loading) { m_pull->setEnabled(!loading); });
        }
        // Properties of both stores lead to the same redraw, because the page mixes the campaign
        // from one with the task and loading state from the other.
        bindAll(this, {m_store.bindableCampaign(), m_store.bindableTasks(), m_store.bindableIsLoading(),
                       m_task.bindableIsLoading(), m_task.bindableTask()},
                [this] { rebuild(); });
        bind(this, m_store.bindableHasNetworkError(), [this](bool failed) {
            if (failed)
                QTimer::singleShot(0, this, [this] { showError(); });
        });
        // A report that could not be sent says why here too, as the task page does.
        showFailuresOf(m_task);
        bind(this, m_task.bindableHasJustSuccessfullyCompleted(), [this](bool done) {
            if (done)
                QTimer::singleShot(0, this, [this] { showCompleted(); });
        });
    }
    ~CompetitionPage() override {
        m_closing = true;
        m_store.dispose();
    }

private:
    void showError() {
        if (!m_store.hasNetworkError() || m_showing)
            return;
        ZanthModals* modals = m_context.modals ? m_context.modals() : nullptr;
        if (!modals)
            return;
        // Set after the check for modals, so a call that returns early doesn't leave the page
        // marked as showing a dialog.
        m_showing = true;
        QPointer<CompetitionPage> self(this);
        auto back = m_context.back;
        spawn(this, [self, modals, back, error = m_store.error(), id = m_store.requestId()]() -> QCoro::Task<void> {
            auto showing = MotivationDialogs::failure(*modals, error, id);
            co_await std::move(showing);
            // The guard stands before the step back on purpose: if the user has already left,
            // calling back would close whatever page is on top by then. While the page is still
            // there, closing the failure also closes the page, unlike on the product page.
            if (!self)
                co_return;
            self->m_showing = false;
            self->m_store.clearError();
            if (back)
                back();
        }, "MotivationCompetitionPage::error");
    }
    void showCompleted() {
        if (!m_task.hasJustSuccessfullyCompleted() || m_completing)
            return;
        m_completing = true;
        ZanthModals* modals = m_context.modals ? m_context.modals() : nullptr;
        QPointer<MotivationTaskState> task(&m_task);
        QPointer<CompetitionPage> self(this);
        KitContext* kit = m_context.kit;
        auto workspace = m_context.backToWorkspace;
        // Any sent files lead to the notice about their scan; a report without files gets the one
        // saying that the entry was accepted.
        const bool scanning = m_task.sentFiles();
        spawn(this, [self, task, kit, modals, workspace, scanning]() -> QCoro::Task<void> {
            if (modals) {
                auto showing = scanning ? MotivationDialogs::filesScanAlert(*kit, *modals)
                                        : MotivationDialogs::taskCompetitionAccepted(*kit, *modals);
                co_await std::move(showing);
            }
            if (self)
                self->m_completing = false;
            // As on the task page, the navigation comes before the store's flag is lowered, and
            // the store is reached through its guard because the page may be gone by then.
            if (workspace)
                workspace();
            if (task)
                task->setHasJustSuccessfullyCompleted(false);
        }, "MotivationCompetitionPage::completed");
    }
    void rebuild() {
        if (m_closing)
            return;
        KitContext& kit = *m_context.kit;
        clearColumn();
        // Either store can still be loading after the other has finished, so the content waits for
        // both.
        if (m_store.isLoading() || m_task.isLoading()) {
            showPreloader();
            return;
        }
        const std::optional<MotivationCampaign> campaign = m_store.campaign();
        if (!campaign) {
            setTitle(QString());
            m_column->addWidget(emptyView(kit, kLightHouse, QString(), content()));
            return;
        }
        const std::optional<MotivationTaskExecution>& execution = m_store.taskExecution();
        setTitle(execution ? executionStatusLabel(execution->status) : QStringLiteral("Соревнование"));
        // The two layouts share their parts but not their order. An ended competition opens with
        // the notice and the results and leaves out the chat, the prizes and the attached files.
        if (campaign->isExpired())
            expiredContent(kit, *campaign, execution);
        else
            actualContent(kit, *campaign, execution);
        m_column->addStretch();
        addBottom(kit, execution);
    }
    QWidget* title(KitContext& kit, const QString& text) {
        auto* label = motivationText(kit, text, TextRole::titleMedium, content(), {}, 16);
        label->setObjectName(QStringLiteral("MotivationCompetitionTitle"));
        return label;
    }
    void addBadge(KitContext& kit, const std::optional<MotivationTaskExecution>& execution) {
        if (execution)
            m_column->addWidget(statusBadge(kit, executionStatusLabel(execution->status),
                                            executionStatusBadge(execution->status), true, content()));
    }
    // A blank reason counts as none. This test decides between the refusal and the deadline
    // notice, and also whether the short deadline is added, so the places that use it must agree.
    static bool hasReason(const std::optional<MotivationTaskExecution>& execution) {
        return execution && execution->rejectionReason && !execution->rejectionReason->trimmed().isEmpty();
    }
    void addReason(KitContext& kit, const std::optional<MotivationTaskExecution>& execution) {
        // On this page a rejected report without a reason gets its status badge and no refusal
        // sentence, whereas the task page shows the sentence even without a reason.
        if (!hasReason(execution))
            return;
        if (QWidget* refusal = rejectionNotice(kit, execution, content()))
            m_column->addWidget(refusal);
    }
    void addShortDeadline(KitContext& kit, const MotivationCampaign& campaign) {
        if (const std::optional<QString> text = campaign.deadlineText())
            m_column->addWidget(motivationText(kit, *text, TextRole::bodyMedium, content(),
                                               [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); }));
    }
    void addResults(KitContext& kit, const MotivationCampaign& campaign) {
        ZanthRouter* router = m_context.router;
        // The campaign is copied into the handler and passed whole to the rating page, so the
        // rating doesn't depend on this page's store staying as it is.
        m_column->addWidget(linkRow(kit, QStringLiteral("Посмотреть результаты соревнования"),
                                    QStringLiteral("MotivationCompetitionResults"), [router, campaign] {
                                        if (router)
                                            goToMotivationRatingPage(*router, campaign);
                                    }, content()));
    }
    void addDescription(KitContext& kit, const MotivationCampaign& campaign) {
        if (campaign.description && !campaign.description->trimmed().isEmpty())
            m_column->addWidget(descriptionItem(kit, QStringLiteral("Описание"), *campaign.description, content()));
    }
    void actualContent(KitContext& kit, const MotivationCampaign& campaign,
                       const std::optional<MotivationTaskExecution>& execution) {
        m_column->addWidget(title(kit, campaign.title));
        addBadge(kit, execution);
        // The refusal takes the place of the deadline notice under the badge. The deadline isn't
        // lost: in that case it follows as a short grey line below the link to the results.
        if (hasReason(execution))
            addReason(kit, execution);
        else if (QWidget* deadline = deadlineNotice(kit, campaign, content()))
            m_column->addWidget(deadline);
        const std::optional<QString> room = campaign.linkAsRoomId();
        if (room && !room->isEmpty() && m_context.discussChat)
            if (QWidget* chat = m_context.discussChat(*room, content()))
                m_column->addWidget(chat);
        addResults(kit, campaign);
        if (hasReason(execution))
            addShortDeadline(kit, campaign);
        addDescription(kit, campaign);
        const QList<MotivationTask> tasks = m_store.tasks();
        if (!tasks.isEmpty()) {
            // Just the first task is shown, as a competition is expected to have one; further
            // tasks in the list would not appear. An empty list leaves out the criteria and the
            // prizes.
            const MotivationTask& task = tasks.first();
            const auto item = [&](const QString& caption, const std::optional<QString>& text) {
                if (text && !text->trimmed().isEmpty())
                    m_column->addWidget(descriptionItem(kit, caption, *text, content()));
            };
            item(QStringLiteral("Критерии выполнения"), task.terms);
            item(QStringLiteral("Дополнительная информация"), task.additionalInfo);
            const QList<MotivationTaskInfo> prizes = task.prizes();
            if (!prizes.isEmpty()) {
                m_column->addWidget(motivationText(kit, QStringLiteral("Призы"), TextRole::bodyLarge, content(),
                                                   [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); }));
                m_column->addWidget(prizesRow(m_context, prizes, content()));
            }
        }
        if (execution && execution->measurementValue)
            m_column->addWidget(descriptionItem(kit, QStringLiteral("Информация в рублях:"),
                                                QString::number(*execution->measurementValue), content()));
        if (execution && !execution->files.isEmpty()) {
            // The callback, the base address and the files are copied, because the grid's handler
            // runs long after this rebuild and the report may have been replaced in the store.
            auto open = m_context.attachHooks.openFiles;
            const QString base = storageOf(m_context);
            const QList<StorageFile> files = execution->files;
            auto* grid = AttachedFilesView::withStorageFiles(kit, files, base, [open, files, base](const AttachedFile& file) {
                if (!open)
                    return;
                // The viewer needs the whole list and a position, while the tap delivers a single
                // file, so the list is made again and the file is found by its path. A tap on the
                // third of four files opens index 2. If no path matches, the viewer opens at the
                // first file.
                QList<AttachedFile> all;
                int index = 0;
                for (const StorageFile& f : files) {
                    const AttachedFile a = f.asAttachedFile(base);
                    // The position is taken before the file is appended, so the current size is
                    // the index the file is about to get.
                    if (a.path == file.path)
                        index = int(all.size());
                    all.append(a);
                }
                open(all, index);
            });
            m_column->addWidget(section(kit, QStringLiteral("Прикреплённые файлы:"), grid, content()));
        }
    }
    void expiredContent(KitContext& kit, const MotivationCampaign& campaign,
                        const std::optional<MotivationTaskExecution>& execution) {
        addBadge(kit, execution);
        addReason(kit, execution);
        m_column->addWidget(orangeNotice(kit, QStringLiteral("Соревнование завершилось!"),
                                         QStringLiteral("MotivationCompetitionEnded"), content()));
        addResults(kit, campaign);
        m_column->addWidget(title(kit, campaign.title));
        if (hasReason(execution))
            addShortDeadline(kit, campaign);
        addDescription(kit, campaign);
        // The full deadline text closes the column in grey, in place of the blue notice shown
        // while the competition runs.
        if (const std::optional<QString> text = campaign.deadlineDateOrExpired())
            m_column->addWidget(motivationText(kit, *text, TextRole::bodyMedium, content(),
                                               [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); }));
    }
    // There are four outcomes. A report that can be edited opens the form to go on with it, and
    // one that can't leaves the page without a button. Without a report, a store that is ready
    // offers a new one, and otherwise the button just leads back. No case gives a disabled button,
    // unlike the task page.
    void addBottom(KitContext& kit, const std::optional<MotivationTaskExecution>& execution) {
        ZanthActionButton::Settings button;
        ZanthRouter* router = m_context.router;
        // The handlers take the module's store by pointer and not the page, so they go on working
        // with the same report that the form edits.
        MotivationTaskState* task = &m_task;
        if (execution) {
            if (!m_store.isShowCanEditButton())
                return;
            button.text = execution->status == MotivationTaskExecutionStatus::verificationFailed
                              ? QStringLiteral("Редактировать")
                              : QStringLiteral("Продолжить заполнение");
            button.onTap = [router, task] {
                if (router)
                    goToMotivationTaskCompletePage(*router, *task, false, true);
            };
        } else if (m_store.isReadyToComplete()) {
            button.text = QStringLiteral("Подтвердить");
            button.onTap = [router, task] {
                if (router)
                    goToMotivationTaskCompletePage(*router, *task, true, true);
            };
        } else {
            button.text = QStringLiteral("Хорошо");
            auto back = m_context.back;
            button.onTap = [back] {
                if (back)
                    back();
            };
        }
        button.semanticLabel = button.text;
        auto* action = new ZanthActionButton(kit, button, this);
        action->setObjectName(QStringLiteral("MotivationCompetitionAction"));
        m_bottom->addWidget(action);
    }

    // Belongs to the module, so this page doesn't destroy it. The store declared after it belongs
    // to the page and ends with it.
    MotivationTaskState& m_task;
    MotivationCompetitionState m_store;
    PullToRefresh* m_pull = nullptr;
    bool m_showing = false;
    bool m_completing = false;
};

// ---- a category's tasks ----

class TaskListPage : public QWidget {
public:
    // Not built on the column page: a category can be long and loads in parts, so a virtual list
    // makes widgets for rows as they are needed. The store gets the campaigns through a callback
    // and uses them for the title.
    TaskListPage(const MotivationPagesContext& context, std::int64_t campaignId, const QString& category, QWidget* parent)
        : QWidget(parent), m_context(context),
          m_store(context.services, campaignId, category, [state = context.state] { return state->campaignsState(); }) {
        setObjectName(QStringLiteral("MotivationTaskListPage"));
        KitContext& kit = *context.kit;
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
        // The task's id is the row's key, and the model follows the store's list, so the rows
        // change with the store and the page has no copy of the tasks to keep in step.
        m_model = new ListModel<MotivationTask, std::int64_t>([](const MotivationTask& t) { return t.id; }, this);
        m_model->setDisplay([](const MotivationTask& t) { return t.listTileTitle(); });
        m_model->follow(m_store.bindableTasks());
        m_list = new VirtualList(this);
        m_list->setObjectName(QStringLiteral("MotivationTaskListPage__items"));
        m_list->setAccessibleName(QStringLiteral("Задания"));
        m_list->setFrameShape(QFrame::NoFrame);
        m_list->setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
        m_list->viewport()->setAutoFillBackground(false);
        m_list->setKeyboardRows(true);
        // The 16 added to the tile's height are the holder's margins below, 8 above and 8 beneath.
        // Both numbers have to change together.
        m_list->setRowHeight(MotivationListTile::kHeight + 16);
        m_list->setModel(m_model);
        // The first function makes an empty holder and the second fills it for a row. They are
        // separate because a holder can be filled more than once, which is why the second one
        // starts by clearing it.
        m_list->setWidgetRows(
            [](QWidget* parent) {
                auto* holder = new QWidget(parent);
                auto* l = new QVBoxLayout(holder);
                l->setContentsMargins(24, 8, 24, 8);
                return holder;
            },
            [this](QWidget* widget, int row) {
                while (QLayoutItem* item = widget->layout()->takeAt(0)) {
                    delete item->widget();
                    delete item;
                }
                // The tile's handler gets a copy of the task, so it opens the task it shows even
                // if the rows have shifted since it was built.
                const MotivationTask task = m_model->item(row);
                const MotivationPagesContext* c = &m_context;
                widget->layout()->addWidget(taskTile(*c->kit, task, [c, task] { c->openTask(task); }, widget));
                // The next page once the last loaded task is built.
                if (row + 1 == m_model->rowCount())
                    QTimer::singleShot(0, this, [this] {
                        // With 20 rows loaded this runs after row 19 is built, on the next turn of
                        // the event loop, so the model doesn't grow while the list is still making
                        // widgets. Several calls may be waiting; once one has started the load,
                        // the rest find the store loading and stop.
                        if (!m_store.isLoading() && m_store.canLoadMore())
                            spawn(this, m_store.loadCampaignTasksByCategory(), "MotivationTaskListPage::loadMore");
                    });
            });
        // Activation through the list itself takes the same path as a tap on the tile. The row is
        // checked against the model as it is now.
        connect(m_list, &VirtualList::rowActivated, this, [this](int row) {
            if (row >= 0 && row < m_model->rowCount())
                m_context.openTask(m_model->item(row));
        });
        m_skeleton = loading(kit, 5, 82, this);
        m_skeleton->setObjectName(QStringLiteral("MotivationTaskListLoading"));
        showTitle();
        m_layout->addWidget(m_list, 1);
        m_layout->addWidget(m_skeleton);
        m_layout->addStretch(0);
        // The page can be opened before the campaigns are known. It then shows a general title,
        // and the binding puts in the campaign's own one when the list arrives.
        if (MotivationCampaignsState* campaigns = context.state->campaignsState())
            bind(this, campaigns->bindableCampaigns(), [this](const QList<MotivationCampaign>&) { showTitle(); });
        bind(this, m_store.bindableIsLoading(), [this](bool) { showState(); });
        bind(this, m_store.bindableTasks(), [this](const QList<MotivationTask>&) { showState(); });
        spawn(this, m_store.initialize(), "MotivationTaskListPage::initialize");
    }
    ~TaskListPage() override {
        // Lowering the loading flag below sets off the binding that calls showState, so the
        // closing flag has to be up by then.
        m_closing = true;
        m_store.setLoading(false);
    }

private:
    void showTitle() {
        if (m_closing)
            return;
        const std::optional<MotivationCampaign> campaign = m_store.campaign();
        const QString title = campaign ? campaign->title : QStringLiteral("Задания");
        // The campaigns can change without changing this title, and then the bar is left alone.
        // Without the m_bar test a first title equal to the empty m_title would leave the page
        // without a bar.
        if (m_bar && title == m_title)
            return;
        m_title = title;
        delete m_bar;
        m_bar = pageBar(m_context, title, this);
        // Put in at the top by index, since on later calls the list and the placeholders are
        // already in the layout and a plain add would place the bar under them.
        m_layout->insertWidget(0, m_bar);
    }
    void showState() {
        if (m_closing)
            return;
        m_skeleton->setVisible(m_store.isLoading());
        m_list->setVisible(m_model->rowCount() > 0);
        // The list takes the room it needs: the placeholders follow its last tile.
        m_layout->setStretchFactor(m_list, m_store.isLoading() ? 0 : 1);
        // During a load the list is held to the height of its rows, so three rows get three times
        // the tile's height plus 16, and the placeholders stand right below. With no rows the
        // height is zero. Afterwards the maximum is lifted so that the list fills the page again.
        m_list->setMaximumHeight(m_store.isLoading() ? std::max(0, m_model->rowCount()) * (MotivationListTile::kHeight + 16)
                                                     : QWIDGETSIZE_MAX);
    }

    // Declared first, so it outlives the members below it. The tiles keep a pointer to it.
    MotivationPagesContext m_context;
    MotivationTaskListState m_store;
    bool m_closing = false;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_bar = nullptr;
    QString m_title;
    ListModel<MotivationTask, std::int64_t>* m_model = nullptr;
    VirtualList* m_list = nullptr;
    QWidget* m_skeleton = nullptr;
};

// ---- orders ----

// A list of the user's records under a row of status chips, page by page: the orders and the
// reports. Store is the module's store of the list, kept between visits; Traits tells what it
// holds and how its records show.
template <class Store, class Traits>
class StatusListPage : public QWidget {
public:
    using Item = typename Traits::Item;
    using Status = typename Traits::Status;

    // The page draws a store it doesn't own: the store is taken by reference and must outlive the
    // page. The chips, the three views and the bindings are set up first and the load is started
    // last, so the first changes of the load already find everything in place.
    StatusListPage(const MotivationPagesContext& context, Store& store, QWidget* parent)
        : QWidget(parent), m_context(context), m_store(store) {
        setObjectName(Traits::pageName());
        KitContext& kit = *context.kit;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(pageBar(context, Traits::title(), this));
        auto* chipsHolder = new QWidget(this);
        auto* chipsLayout = new QVBoxLayout(chipsHolder);
        chipsLayout->setContentsMargins(24, 12, 24, 8);
        // A chip reports just its position, which is turned into a status through the store's
        // current list. The bounds check covers a list that has become shorter since the chips
        // were drawn.
        m_chips = new MotivationChipsFilter(kit, [&store](int i) {
            const QList<Status> statuses = store.statuses();
            if (i >= 0 && i < statuses.size())
                store.selectStatus(statuses[i]);
        }, chipsHolder);
        chipsLayout->addWidget(chipsRow(m_chips, chipsHolder));
        layout->addWidget(chipsHolder);
        m_skeleton = loading(kit, 10, 72, this);
        layout->addWidget(m_skeleton, 1);
        // The empty view scrolls so that it can be pulled down too.
        auto* emptyArea = new QScrollArea(this);
        emptyArea->setFrameShape(QFrame::NoFrame);
        emptyArea->setWidgetResizable(true);
        emptyArea->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        emptyArea->viewport()->setAutoFillBackground(false);
        QWidget* empty = emptyView(kit, kLightHouse, Traits::emptyText(), emptyArea);
        emptyArea->setWidget(empty);
        // setWidget above turns the automatic background on for the view, so it is switched off
        // after that call and not before it.
        empty->setAutoFillBackground(false);
        m_empty = emptyArea;
        layout->addWidget(m_empty, 1);
        m_model = new ListModel<Item, std::int64_t>([](const Item& o) { return o.id; }, this);
        m_model->setDisplay([](const Item& o) { return Traits::display(o); });
        // The traits name the property to follow. For orders it is the list itself; for reports it
        // is a separate property for the reports to be shown.
        m_model->follow(Traits::shown(store));
        m_list = new VirtualList(this);
        m_list->setObjectName(Traits::listName());
        m_list->setAccessibleName(Traits::title());
        m_list->setFrameShape(QFrame::NoFrame);
        m_list->setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
        m_list->viewport()->setAutoFillBackground(false);
        m_list->setKeyboardRows(true);
        m_list->setRowHeight(MotivationListTile::kHeight + 16);
        m_list->setModel(m_model);
        m_list->setWidgetRows(
            [](QWidget* parent) {
                auto* holder = new QWidget(parent);
                auto* l = new QVBoxLayout(holder);
                l->setContentsMargins(24, 8, 24, 8);
                return holder;
            },
            [this](QWidget* widget, int row) {
                while (QLayoutItem* item = widget->layout()->takeAt(0)) {
                    delete item->widget();
                    delete item;
                }
                const Item item = m_model->item(row);
                const MotivationPagesContext* c = &m_context;
                // A tap on the tile and the list's own activation further down both end in
                // Traits::open, so the two ways of opening a record can't drift apart. The closure
                // holds a copy of the record.
                widget->layout()->addWidget(Traits::tile(*c, item, [c, item] { Traits::open(*c, item); }, widget));
                // The next page once the last shown record is built.
                if (row + 1 == m_model->rowCount())
                    QTimer::singleShot(0, this, [this] {
                        // Tested when the timer fires and not when it is set, because another row
                        // may have started the load in between. The store also says whether there
                        // is anything left to load.
                        if (!m_store.isLoading() && m_store.canLoadMore())
                            spawn(this, Traits::loadMore(m_store), "StatusListPage::loadMore");
                    });
            });
        connect(m_list, &VirtualList::rowActivated, this, [this](int row) {
            if (row >= 0 && row < m_model->rowCount())
                Traits::open(m_context, m_model->item(row));
        });
        layout->addWidget(m_list, 1);
        const QColor spinner = qcolor(kMotivationStyle.green);
        // The list and the empty view take turns on the page, so each has a pull of its own that
        // refreshes the same store. They share one wheel gesture object.
        auto* pull = new PullToRefresh(m_list, [&store] { return store.refresh(); }, spinner);
        auto* emptyPull = new PullToRefresh(emptyArea, [&store] { return store.refresh(); }, spinner);
        auto gesture = std::make_shared<PullToRefresh::WheelGesture>();
        pull->shareWheelGesture(gesture);
        emptyPull->shareWheelGesture(gesture);
        // Both the available statuses and the chosen one redraw the chips, as the order in which
        // the store sets them isn't fixed here. In the same way the records and the loading flag
        // both lead to showState.
        bind(this, store.bindableStatuses(), [this](const QList<Status>&) { showChips(); });
        bind(this, store.bindableSelectedStatus(), [this](Status) { showChips(); });
        bind(this, Traits::shown(store), [this](const QList<Item>&) { showState(); });
        bind(this, store.bindableIsLoading(), [this](bool) { showState(); });
        spawn(this, [&store] { return store.initialize(); }, "StatusListPage::initialize");
    }
    ~StatusListPage() override {
        // Set before the store is disposed: the store outlives the page and may change its list
        // and flags in dispose, with the bindings still connected.
        m_closing = true;
        m_store.dispose();
    }

private:
    void showChips() {
        // What the store does while the page goes is no longer shown.
        if (m_closing)
            return;
        QStringList labels;
        // Stays at -1 when the chosen status isn't among the statuses. With three statuses and the
        // second one chosen it becomes 1.
        int selected = -1;
        const QList<Status> statuses = m_store.statuses();
        for (int i = 0; i < statuses.size(); ++i) {
            labels << Traits::statusLabel(statuses[i]);
            if (statuses[i] == m_store.selectedStatus())
                selected = i;
        }
        m_chips->setValues(labels, selected);
    }
    void showState() {
        // What the store does while the page goes is no longer shown.
        if (m_closing)
            return;
        // Exactly one of the three views is visible: the list as soon as there is a record, the
        // placeholders while an empty store loads, and the empty view otherwise. Records already
        // loaded stay on the page while more are fetched.
        const bool empty = m_model->rowCount() == 0;
        m_skeleton->setVisible(empty && m_store.isLoading());
        m_empty->setVisible(empty && !m_store.isLoading());
        m_list->setVisible(!empty);
    }

    MotivationPagesContext m_context;
    // The module's store, used by reference, so a later visit to the page works with the same
    // object.
    Store& m_store;
    bool m_closing = false;
    MotivationChipsFilter* m_chips = nullptr;
    QWidget* m_skeleton = nullptr;
    QWidget* m_empty = nullptr;
    ListModel<Item, std::int64_t>* m_model = nullptr;
    VirtualList* m_list = nullptr;
};

// Supplies what the list page can't know about orders. The page calls these functions by name, so
// a further kind of list needs the same set of types and static functions, and a missing one is a
// compile error.
struct OrdersTraits {
    using Item = MotivationOrder;
    using Status = MotivationOrderStatus;
    static QString pageName() { return QStringLiteral("MotivationOrdersPage"); }
    static QString listName() { return QStringLiteral("MotivationOrdersList"); }
    static QString title() { return QStringLiteral("Мои заказы"); }
    static QString emptyText() { return QStringLiteral("Заказов не найдено"); }
    static QString display(const Item& o) { return o.product.name; }
    static QString statusLabel(Status s) { return orderStatusLabel(s); }
    static QBindable<QList<Item>> shown(MotivationOrdersState& store) { return store.bindableOrders(); }
    static QCoro::Task<void> loadMore(MotivationOrdersState& store) { return store.loadOrders(); }
    static QWidget* tile(const MotivationPagesContext& c, const Item& o, std::function<void()> onTap, QWidget* parent) {
        return orderTile(*c.kit, o, storageOf(c), std::move(onTap), parent);
    }
    // Passes the id alone, and the order's page loads the rest. Reports differ here: theirs is
    // opened with the whole record.
    static void open(const MotivationPagesContext& c, const Item& o) { c.openOrder(o.id); }
};

// The same set of functions for reports, over the store of the user's reports.
struct ReportsTraits {
    using Item = MotivationTaskExecution;
    using Status = MotivationTaskExecutionStatus;
    static QString pageName() { return QStringLiteral("MotivationTaskExecutionsPage"); }
    static QString listName() { return QStringLiteral("MotivationTaskExecutionsList"); }
    static QString title() { return QStringLiteral("Мои задания"); }
    static QString emptyText() { return QStringLiteral("Заданий не найдено"); }
    // A report can come without its task; its row then has an empty name for the list while the
    // tile is still made.
    static QString display(const Item& e) { return e.task ? e.task->title : QString(); }
    static QString statusLabel(Status s) { return executionStatusLabel(s); }
    static QBindable<QList<Item>> shown(MotivationTaskExecutionsState& store) { return store.bindableShownTaskExecutions(); }
    static QCoro::Task<void> loadMore(MotivationTaskExecutionsState& store) { return store.loadTaskExecutions(); }
    static QWidget* tile(const MotivationPagesContext& c, const Item& e, std::function<void()> onTap, QWidget* parent) {
        MotivationListTile* tile = taskExecutionTile(*c.kit, e, std::move(onTap), parent);
        return tile;
    }
    // The whole report goes along, so that the page that opens can show its status, comment and
    // files.
    static void open(const MotivationPagesContext& c, const Item& e) { c.openTaskExecution(e); }
};

// The order's steps, oldest first, and the steps still to come in grey.
QWidget* historyTimeline(KitContext& kit, const MotivationOrder& order, QWidget* parent) {
    // Collects the steps into a list first and draws them afterwards, so that past and coming
    // steps go through the same drawing code and the rows are numbered from the top.
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("MotivationOrderHistory"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    struct Step {
        QString title;
        QString date;
        std::optional<QRgb> colour;
    };
    QList<Step> steps;
    // Walks the order's records backwards, since they are kept with the newest first and the
    // timeline runs from the oldest down.
    for (auto it = order.orderHistories.crbegin(); it != order.orderHistories.crend(); ++it) {
        const std::optional<MotivationBadge> badge = orderStatusBadge(it->status);
        steps.append({orderStatusLabel(it->status),
                      it->date ? ExtDateTime::ruDayMonthYearDotDelimeter(*it->date) + QLatin1Char(' ') +
                                     ExtDateTime::hoursAndMinutesFormat(*it->date)
                               : QString(),
                      badge ? std::optional<QRgb>(badge->color) : std::nullopt});
    }
    // Just two statuses have steps ahead: a created order still awaits delivery and its arrival,
    // one in delivery awaits its arrival. An order with a single "created" record thus shows three
    // rows, the last two grey and undated. Any other status, or none, adds nothing.
    if (const std::optional<MotivationOrderStatus> current = order.currentStatus()) {
        if (*current == MotivationOrderStatus::created)
            for (MotivationOrderStatus next : {MotivationOrderStatus::delivery, MotivationOrderStatus::delivered})
                steps.append({orderStatusLabel(next), QString(), kMotivationStyle.futureStep});
        else if (*current == MotivationOrderStatus::delivery)
            steps.append({orderStatusLabel(MotivationOrderStatus::delivered), QString(), kMotivationStyle.futureStep});
    }
    for (int i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        auto* row = new QWidget(box);
        row->setObjectName(QStringLiteral("MotivationOrderStep-%1").arg(i));
        // A dated step is read out as its title, a comma and the date; an undated one as its title
        // alone.
        row->setAccessibleName(step.title + (step.date.isEmpty() ? QString() : QStringLiteral(", ") + step.date));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(14);
        auto* date = motivationText(kit, step.date, TextRole::titleSmall, row, [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); });
        date->setFixedWidth(120);
        layout->addWidget(date);
        const QRgb colour = step.colour.value_or(kMotivationStyle.futureStep);
        auto* dot = new GlyphIcon(ZanthTheme::iconFamily(), 0xE85B, 10, qcolor(colour), row);
        layout->addWidget(dot);
        // The missing date is what makes the title grey. Coming steps have none, and a past step
        // recorded without a date looks the same in its title but keeps the colour of its dot.
        auto* title = motivationText(kit, step.title, TextRole::bodyLarge, row,
                                     step.date.isEmpty() ? ThemedArgb([](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); }) : ThemedArgb());
        layout->addWidget(title, 1);
        column->addWidget(row);
    }
    return box;
}

class OrderPage : public ColumnPage {
public:
    // The store is the page's own and gets the profile through a callback. The order, its pictures
    // and the loading flag are bound separately, since the pictures may arrive after the order.
    OrderPage(const MotivationPagesContext& context, std::int64_t id, QWidget* parent)
        : ColumnPage(context, QStringLiteral("MotivationOrderPage"), QStringLiteral("Подробнее"), parent),
          m_store(context.services, id, [state = context.state] { return state->profileState(); }) {
        bind(this, m_store.bindableOrder(), [this](const std::optional<MotivationOrder>&) { rebuild(); });
        bind(this, m_store.imageViewState().bindableImages(), [this](const QList<StorageFile>&) { rebuild(); });
        bind(this, m_store.bindableIsLoading(), [this](bool) { rebuild(); });
        showFailuresOf(m_store);
        spawn(this, [this] { return m_store.initialize(); }, "MotivationOrderPage::initialize");
    }
    ~OrderPage() override {
        m_closing = true;
        m_store.dispose();
    }

private:
    void rebuild() {
        // What the store does while the page goes is no longer shown.
        if (m_closing)
            return;
        KitContext& kit = *m_context.kit;
        clearColumn();
        // While the store loads, placeholder cards replace even an order that was already drawn.
        // The bar keeps its title, because this page never changes it.
        if (m_store.isLoading()) {
            m_column->addWidget(loading(kit, 3, 120, content()));
            return;
        }
        const std::optional<MotivationOrder> order = m_store.order();
        if (!order) {
            m_column->addWidget(emptyView(kit, kEmptyResults, QStringLiteral("По вашему запросу ничего не найдено"), content()));
            return;
        }
        if (const std::optional<MotivationOrderStatus> status = order->currentStatus())
            m_column->addWidget(statusBadge(kit, orderStatusLabel(*status), orderStatusBadge(*status), true, content()));
        auto* header = new QHBoxLayout();
        header->setSpacing(14);
        // Without pictures the strip is left out altogether, and the name and the price take the
        // full width. The binding on the pictures brings the strip in later.
        if (!m_store.imageViewState().images().isEmpty()) {
            header->addWidget(imageView(m_context, m_store.imageViewState(), 106, 106, false,
                                        order->product.isUnavailable, content()));
        }
        auto* names = new QVBoxLayout();
        names->addWidget(descriptionItem(kit, QStringLiteral("Наименование"), order->product.name, content()));
        names->addWidget(descriptionItem(kit, QStringLiteral("Стоимость"), QString(), content(),
                                         rewardBadge(kit, order->product.price, 16, true, nullptr)));
        header->addLayout(names, 1);
        // The header and the pair below it are layouts, so each is wrapped in a widget for
        // clearColumn to delete with its contents.
        auto* headerBox = new QWidget(content());
        headerBox->setLayout(header);
        m_column->addWidget(headerBox);
        auto* halves = new QHBoxLayout();
        halves->addWidget(descriptionItem(kit, QStringLiteral("Номер заказа"), QString::number(order->id), content()), 1);
        halves->addWidget(descriptionItem(kit, QStringLiteral("Дата заказа"),
                                          order->createDate ? ExtDateTime::ruDayMonthYearDotDelimeter(*order->createDate)
                                                            : QString(),
                                          content()),
                          1);
        auto* halvesBox = new QWidget(content());
        halvesBox->setLayout(halves);
        m_column->addWidget(halvesBox);
        m_column->addWidget(descriptionItem(kit, QStringLiteral("Описание"), order->product.description.value_or(QString()), content()));
        // The author refers into the local copy of the order, which lives to the end of this
        // function; the rows take their texts now and keep no reference to it. An order without an
        // author has no recipient block.
        if (const std::optional<ZanthUser>& author = order->author) {
            auto* rows = new QWidget();
            rows->setObjectName(QStringLiteral("MotivationOrderRecipient"));
            auto* lines = new QVBoxLayout(rows);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(8);
            const auto line = [&](const char* name, const QString& picture, const QString& text) {
                QWidget* row = pictureRow(kit, picture, text, rows);
                row->setObjectName(QLatin1String(name));
                lines->addWidget(row);
            };
            // The name is shown in any case, while the address and the phone each need a value. A
            // phone record without a number gives a row with an empty text.
            line("MotivationOrderRecipient__name", kUserPicture, author->shortName());
            if (author->email && !author->email->isEmpty())
                line("MotivationOrderRecipient__email", kMessagePicture, *author->email);
            if (author->phone)
                line("MotivationOrderRecipient__phone", kPhonePicture, author->phone->phone().value_or(QString()));
            m_column->addWidget(descriptionItem(kit, QStringLiteral("Получатель"), QString(), content(), rows));
        }
        m_column->addWidget(descriptionItem(kit, QStringLiteral("Условия получения"),
                                            order->product.termsOfReceipt.value_or(QString()), content()));
        m_column->addWidget(descriptionItem(kit, QStringLiteral("История заказа"), QString(), content(),
                                            historyTimeline(kit, *order, nullptr)));
        m_column->addStretch();
    }

    MotivationOrderState m_store;
};

// ---- the wallet's history ----

class WalletRow : public QWidget {
public:
    // One kind of widget serves both the day headings and the operations, because the list makes
    // its row widgets without knowing which row they will show. The constructor leaves the row
    // empty, and show fills it.
    WalletRow(KitContext& kit, std::function<void(const MotivationWalletTransaction&)> open, QWidget* parent)
        : QWidget(parent), m_kit(kit), m_open(std::move(open)) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(24, 2, 24, 2);
    }
    // Can be called again on the same widget for another row, so it first removes what it drew
    // before. The accessible name is set anew in both branches, or it would still describe the
    // former row.
    void show(const MotivationWalletTransaction& t, const QString& storageBase) {
        while (QLayoutItem* item = layout()->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (t.isHeader()) {
            const QDateTime day = t.date.value_or(QDateTime());
            // The first formatter returns an optional; when it has no wording for the day, the
            // full date with the month's name is used.
            const QString text = ExtDateTime::ruFormatPrefix(day).value_or(ExtDateTime::ruDayMonthNameYear(day));
            auto* header = motivationText(m_kit, text, TextRole::bodyLarge, this, {}, 16);
            header->setObjectName(QStringLiteral("MotivationWalletDay"));
            layout()->addWidget(header);
            setAccessibleName(text);
            return;
        }
        auto* tile = new InkSurface(this);
        tile->setObjectName(QStringLiteral("MotivationWalletOperation"));
        const MotivationWalletTransaction shown = t;
        // The callback is copied into the tile's handler together with the operation, so the tap
        // opens what the tile shows and doesn't depend on the row's later content.
        auto open = m_open;
        tile->setOnTap([open, shown] {
            if (open)
                open(shown);
        });
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(8);
        UIImageView::Settings s;
        // The picture is chosen in order: the file of the badge, then the image of the operation,
        // then the bundled user circle. A badge without a file falls through to the operation's
        // image.
        std::optional<QString> source;
        if (t.badge && t.badge->fileInfo)
            source = t.badge->fileInfo->url(storageBase).toString();
        else if (const std::optional<StorageFile> image = t.image())
            source = image->url(storageBase).toString();
        s.source = source.value_or(QStringLiteral("packages/zanth_common/assets/images/common/user_circle.png"));
        s.shape = UIImageView::Shape::circle;
        s.width = 52;
        s.height = 52;
        auto* picture = new UIImageView(m_kit, s, tile);
        picture->setFixedSize(52, 52);
        row->addWidget(picture);
        auto* middle = new QVBoxLayout();
        middle->addWidget(motivationText(m_kit, QStringLiteral("Наименование"), TextRole::bodyMedium, tile,
                                         [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); }));
        const QString title = t.badge ? t.badge->name() : t.title();
        auto* name = motivationText(m_kit, title, TextRole::bodyLarge, tile, {}, 15);
        name->setMaxLines(2);
        name->setEllipsis(true);
        middle->addWidget(name);
        row->addLayout(middle, 1);
        auto* right = new QVBoxLayout();
        right->addWidget(motivationText(m_kit, transactionTypeLabel(t.historyType), TextRole::bodyMedium, tile,
                                        [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.grey); }));
        // Stays empty for a badge, which has no amount. The same emptiness later keeps the amount
        // and its comma out of the accessible name, so a badge reads as its title and type, and
        // another operation as title, type and amount.
        QString amount;
        if (!t.badge) {
            amount = t.amountAsString();
            right->addWidget(transactionAmount(m_kit, t, 16, tile), 0, Qt::AlignRight);
        }
        row->addLayout(right);
        // Must come after the last child is added, because it covers the children that exist now.
        // With all of them letting the mouse through, a press anywhere on the tile reaches the
        // tile.
        for (QWidget* child : tile->findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout()->addWidget(tile);
        setAccessibleName(title + QStringLiteral(", ") + transactionTypeLabel(t.historyType) +
                          (amount.isEmpty() ? QString() : QStringLiteral(", ") + amount));
        tile->setAccessibleName(accessibleName());
    }

private:
    KitContext& m_kit;
    std::function<void(const MotivationWalletTransaction&)> m_open;
};

// The period's totals as one bar, a part of its type's colour each, as wide as its share.
class ProportionBar : public QWidget {
public:
    // Takes a copy of the totals, so it doesn't follow the store: showStats makes a new bar
    // whenever the totals change.
    ProportionBar(const MotivationWalletStats& stats, QWidget* parent) : QWidget(parent), m_stats(stats) {
        setObjectName(QStringLiteral("MotivationWalletBar"));
        setFixedHeight(12);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Amounts are summed by size without their sign, so that spent points take up room instead
        // of cancelling out earned ones. A total of zero returns before painting, which also keeps
        // the division below from dividing by zero.
        std::int64_t total = 0;
        for (const auto& [type, amount] : m_stats)
            total += amount < 0 ? -amount : amount;
        if (total == 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        // A radius of 6 on a height of 12 makes the ends half circles. The parts are plain
        // rectangles; the clip rounds the first and the last.
        clip.addRoundedRect(QRectF(rect()), 6, 6);
        p.setClipPath(clip);
        double x = 0;
        for (const auto& [type, amount] : m_stats) {
            // Amounts of 30 and -10 add up to 40, so on a bar 200 wide the parts are 150 and 50.
            // The widths stay fractional and x adds them up, so there is no rounding to leave a
            // gap at the end.
            const double w = width() * double(amount < 0 ? -amount : amount) / double(total);
            p.fillRect(QRectF(x, 0, w, height()), qcolor(transactionTypeColor(type)));
            x += w;
        }
    }

private:
    MotivationWalletStats m_stats;
};

class WalletPage : public QWidget {
public:
    WalletPage(const MotivationPagesContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
        setObjectName(QStringLiteral("MotivationWalletPage"));
        KitContext& kit = *context.kit;
        // Dereferenced at once, so the module has to be started before this page is made. The
        // methods below ask the state for the store again instead of keeping a pointer.
        MotivationWalletState& store = *context.state->walletState();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(pageBar(context, QStringLiteral("История операций"), this));
        // The page edits a text of its own, filled from the store's search text and then kept in
        // step with it. The store's controller is older than the page and outlives it, so a search
        // is still there on the next visit.
        m_searchText = new TextEditingController(store.searchController().text(), this);
        mirrorSearchText(this, *m_searchText, store.searchController());
        SearchInput::Settings search;
        search.hint = QStringLiteral("Поиск");
        search.semanticLabel = QStringLiteral("Поиск");
        search.onSearch = [this, &store] {
            // Takes the focus from the search field to the page before the search starts.
            setFocus();
            spawn(this, store.search(), "MotivationWalletPage::search");
        };
        search.onClear = [this, &store] { spawn(this, store.clearSearch(), "MotivationWalletPage::clearSearch"); };
        auto* searchHolder = new QWidget(this);
        auto* searchLayout = new QVBoxLayout(searchHolder);
        searchLayout->setContentsMargins(24, 16, 24, 0);
        auto* input = new SearchInput(kit, *m_searchText, search, searchHolder);
        input->setObjectName(QStringLiteral("MotivationWalletSearch"));
        searchLayout->addWidget(input);
        layout->addWidget(searchHolder);
        auto* stats = new QWidget(this);
        stats->setObjectName(QStringLiteral("MotivationWalletStats"));
        m_stats = new QVBoxLayout(stats);
        m_stats->setContentsMargins(24, 12, 24, 12);
        m_stats->setSpacing(8);
        layout->addWidget(stats);
        m_skeleton = loading(kit, 3, 60, this);
        layout->addWidget(m_skeleton, 1);
        m_empty = emptyView(kit, kLightHouse, QStringLiteral("Здесь будет отображаться список операций"), this);
        layout->addWidget(m_empty, 1);
        // Headings and operations share one list, and their ids could clash. Headings are
        // therefore mapped below zero: heading 0 becomes -1 and heading 5 becomes -6, while an
        // operation keeps its id. The extra 1 is what keeps heading 0 apart from operation 0.
        m_model = new ListModel<MotivationWalletTransaction, std::int64_t>(
            [](const MotivationWalletTransaction& t) { return t.isHeader() ? -t.id - 1 : t.id; }, this);
        m_model->follow(store.bindableTransactions());
        m_list = new VirtualList(this);
        m_list->setObjectName(QStringLiteral("MotivationWalletList"));
        m_list->setAccessibleName(QStringLiteral("История операций"));
        m_list->setFrameShape(QFrame::NoFrame);
        m_list->setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
        m_list->viewport()->setAutoFillBackground(false);
        m_list->setKeyboardRows(true);
        // The two kinds of row differ in height, so the height is asked for row by row: 40 for a
        // day's heading, 76 for an operation.
        m_list->setRowHeightFunction([this](int row, int) { return m_model->item(row).isHeader() ? 40 : 76; });
        m_list->setModel(m_model);
        const QString base = storageOf(context);
        m_list->setWidgetRows([this, &kit](QWidget* parent) {
                                  return new WalletRow(kit, [this](const MotivationWalletTransaction& t) { openTransaction(t); },
                                                       parent);
                              },
                              [this, base](QWidget* widget, int row) {
                                  // The cast is sound because the function just above makes all
                                  // the row widgets of this list, and it makes nothing else.
                                  // Whoever changes that function has to change this line too.
                                  static_cast<WalletRow*>(widget)->show(m_model->item(row), base);
                                  if (row + 1 == m_model->rowCount())
                                      QTimer::singleShot(0, this, [this] { loadMore(); });
                              });
        // A second way to ask for more, besides the last row being built: it answers when the user
        // scrolls to the very end again after that row already exists.
        connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            QScrollBar* bar = m_list->verticalScrollBar();
            if (bar->value() == bar->maximum())
                loadMore();
        });
        // Day headings are rows of the model as well, so they can be activated, but there is
        // nothing to open for them.
        connect(m_list, &VirtualList::rowActivated, this, [this](int row) {
            if (row >= 0 && row < m_model->rowCount() && !m_model->item(row).isHeader())
                openTransaction(m_model->item(row));
        });
        layout->addWidget(m_list, 1);
        // The heading, the chips and the bar are drawn together, so a change of the totals, of the
        // chosen type or of the period redraws them all.
        bind(this, store.bindableStats(), [this](const MotivationWalletStats&) { showStats(); });
        bind(this, store.bindableSelectedType(), [this](const std::optional<MotivationWalletTransactionType>&) { showStats(); });
        bind(this, store.bindablePeriod(), [this](const QString&) { showStats(); });
        bind(this, store.bindableTransactions(), [this](const QList<MotivationWalletTransaction>& list) {
            showState();
            // The bar shows once there are operations.
            if (list.isEmpty() != m_hadNone) {
                // The totals' block depends on whether there are operations, not on how many. It
                // is redrawn when the list goes from none to 20 and not when it grows from 20 to
                // 40, so loading more doesn't disturb the chips.
                m_hadNone = list.isEmpty();
                showStats();
            }
        });
        bind(this, store.bindableIsLoading(), [this](bool) { showState(); });
        spawn(this, [&store] { return store.initialize(); }, "MotivationWalletPage::initialize");
    }
    ~WalletPage() override {
        m_closing = true;
        // The store is looked up again and tested, since the module may have dropped it by the
        // time the page is destroyed.
        if (MotivationWalletState* store = m_context.state->walletState())
            store->dispose();
    }

private:
    void loadMore() {
        MotivationWalletState& store = *m_context.state->walletState();
        spawn(this, [&store] { return store.loadTransactions(); }, "MotivationWalletPage::loadTransactions");
    }
    void showState() {
        // What the store does while the page goes is no longer shown.
        if (m_closing)
            return;
        MotivationWalletState& store = *m_context.state->walletState();
        // Asks the store's list and not the model. As on the status lists, one view of the three
        // is visible, and loaded operations stay in place while more are fetched.
        const bool empty = store.transactions().isEmpty();
        m_skeleton->setVisible(empty && store.isLoading());
        m_empty->setVisible(empty && !store.isLoading());
        m_list->setVisible(!empty);
    }
    void showStats() {
        // What the store does while the page goes is no longer shown.
        if (m_closing)
            return;
        KitContext& kit = *m_context.kit;
        MotivationWalletState& store = *m_context.state->walletState();
        // Deletion is put off because this function can run inside a tap handler of one of these
        // widgets: the fold button calls it directly. Deleting the button there would destroy the
        // object whose handler is still running.
        while (QLayoutItem* item = m_stats->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                // Gone from now on, not at its deletion: no Tab stop nor frame of the old heading.
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        auto* heading = new QHBoxLayout();
        heading->setSpacing(6);
        QWidget* holder = m_stats->parentWidget();
        heading->addWidget(motivationText(kit, QStringLiteral("Операции за"), TextRole::bodyLarge, holder, {}, 16));
        QString period = store.period();
        // The first letter is made a capital, so "май" becomes "Май". The test matters because an
        // empty string has no first character to change.
        if (!period.isEmpty())
            period[0] = period[0].toUpper();
        auto* periodButton = new InkSurface(holder);
        periodButton->setObjectName(QStringLiteral("MotivationWalletPeriod"));
        periodButton->setAccessibleName(period);
        auto* periodLayout = new QHBoxLayout(periodButton);
        periodLayout->setContentsMargins(4, 2, 4, 2);
        auto* periodText = motivationText(kit, period, TextRole::bodyLarge, periodButton,
                                          [](const ZanthTheme& theme) { return theme.pick(kMotivationStyle.greenText); }, 16);
        periodText->setAttribute(Qt::WA_TransparentForMouseEvents);
        periodLayout->addWidget(periodText);
        periodButton->setOnTap([this] { pickMonth(); });
        heading->addWidget(periodButton);
        heading->addStretch();
        MotivationWalletState* expandable = &store;
        auto* toggle = new InkSurface(holder);
        toggle->setObjectName(QStringLiteral("MotivationWalletStatsToggle"));
        toggle->setAccessibleName(store.isStatsExpanded() ? QStringLiteral("Свернуть") : QStringLiteral("Развернуть"));
        auto* toggleLayout = new QHBoxLayout(toggle);
        toggleLayout->setContentsMargins(6, 2, 6, 2);
        auto* chevron = new GlyphIcon(ZanthTheme::iconFamily(), char32_t(59412), 16,
                                      qcolor(kMotivationStyle.green), toggle);
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        toggleLayout->addWidget(chevron);
        // The fold is not among the properties bound in the constructor, so the block is redrawn
        // by hand after it changes. The state is kept in the store and survives the page.
        toggle->setOnTap([this, expandable] {
            expandable->setStatsExpanded(!expandable->isStatsExpanded());
            showStats();
        });
        heading->addWidget(toggle);
        auto* headingBox = new QWidget(holder);
        headingBox->setLayout(heading);
        m_stats->addWidget(headingBox);
        // Made anew after the operations' list: Tab reads the period and the fold above it.
        keepTabOrderOfTree(headingBox);
        // The chips of the period's totals, wrapped in lines; the one selected stands alone.
        auto* chips = new QWidget(holder);
        chips->setObjectName(QStringLiteral("MotivationWalletChips"));
        auto* flow = new FlowLayout(chips, 12, 4);
        flow->setContentsMargins(0, 0, 0, 0);
        MotivationWalletState* s = &store;
        // A tap on a chip sets its type as the filter, and a tap on the chosen one clears it. The
        // handler just changes the store; the binding on the chosen type then redraws the chips.
        const auto addChip = [&](MotivationWalletTransactionType type, const QString& label, bool selected) {
            flow->addWidget(new MotivationWalletChip(
                kit, label, transactionTypeColor(type), selected,
                [s, type, selected] { s->setSelectedType(selected ? std::nullopt : std::optional(type)); }, chips));
        };
        // With a type chosen, its chip stands alone and without an amount, and tapping it brings
        // the others back. Otherwise each type with a total other than zero gets a chip such as a
        // label followed by ": 120".
        if (const std::optional<MotivationWalletTransactionType> type = store.selectedType()) {
            addChip(*type, transactionTypeLabel(*type), true);
        } else {
            for (const auto& [type, amount] : store.stats()) {
                if (amount == 0)
                    continue;
                addChip(type, transactionTypeLabel(type) + QStringLiteral(": ") + QString::number(amount), false);
            }
        }
        m_stats->addWidget(chips);
        // Made after the operations' list: Tab reaches the chips in their place, above it.
        keepTabOrderOfTree(chips);
        // Collapsed, the chips give way to the bar of the period's totals.
        chips->setVisible(store.isStatsExpanded() || store.selectedType());
        // The bar needs all three: the block is folded, no type is chosen, and there are
        // operations. A chosen type keeps its chip visible even when folded, since hiding it would
        // leave the user no way here to clear the filter.
        if (!store.isStatsExpanded() && !store.selectedType() && !store.transactions().isEmpty())
            m_stats->addWidget(new ProportionBar(store.stats(), holder));
    }
    void openTransaction(const MotivationWalletTransaction& transaction) {
        ZanthModals* modals = m_context.modals ? m_context.modals() : nullptr;
        if (modals)
            spawn(this, MotivationDialogs::showTransactionInfo(*m_context.kit, *modals, transaction, storageOf(m_context)),
                  "MotivationWalletPage::transaction");
    }
    // Builds the sheet by hand and hands it to the modals. Nothing is written to the store until
    // the button is pressed, so closing the sheet in another way keeps the month as it was.
    void pickMonth() {
        ZanthModals* modals = m_context.modals ? m_context.modals() : nullptr;
        if (!modals)
            return;
        KitContext& kit = *m_context.kit;
        MotivationWalletState* store = m_context.state->walletState();
        // Shared by the wheel, which writes it, and the button, which reads it. It starts with the
        // store's month, so confirming without touching the wheel sets the same month again.
        auto chosen = std::make_shared<QDateTime>(store->statsDate());
        auto* sheet = new QWidget();
        sheet->setObjectName(QStringLiteral("MotivationMonthPicker"));
        auto* column = new QVBoxLayout(sheet);
        column->setContentsMargins(16, 12, 16, 16);
        ExtWheelDatePicker::Settings picker;
        picker.mode = ExtWheelDatePickerMode::monthYear;
        picker.initialDateTime = store->statsDate();
        // Years after the current one can't be picked.
        picker.maximumYear = clock::now().date().year();
        picker.onDateTimeChanged = [chosen](const QDateTime& value) { *chosen = value; };
        auto* wheel = new ExtWheelDatePicker(kit, picker, sheet);
        wheel->setObjectName(QStringLiteral("_datePickerKey"));
        wheel->setFixedHeight(200);
        column->addWidget(wheel);
        QPointer<QWidget> sheetGuard(sheet);
        // The store is updated first and the sheet closed after it. The guard covers a sheet
        // already destroyed by then, in which case there is nothing left to close.
        auto* buttons = new DateTimePickerActionButtons(kit, [store, chosen, &kit, sheetGuard] {
            store->setStatsDate(*chosen);
            if (sheetGuard)
                modalPop(kit, sheetGuard);
        }, sheet);
        column->addWidget(buttons);
        auto showing = modals->showZanthBottomSheet(sheet);
        // The task is moved into the closure and awaited there, and its result isn't used: the
        // choice travels through the button's handler instead.
        spawn(this, [showing = std::move(showing)]() mutable -> QCoro::Task<void> { co_await std::move(showing); },
              "the wallet's month picker");
    }

    MotivationPagesContext m_context;
    bool m_closing = false;
    TextEditingController* m_searchText = nullptr;
    // Starts as true, matching a page that hasn't seen any operations yet, so the first list that
    // isn't empty counts as a change.
    bool m_hadNone = true;
    QVBoxLayout* m_stats = nullptr;
    QWidget* m_skeleton = nullptr;
    QWidget* m_empty = nullptr;
    ListModel<MotivationWalletTransaction, std::int64_t>* m_model = nullptr;
    VirtualList* m_list = nullptr;
};

} // namespace

// The factories return a plain widget, so callers can't depend on the page classes. With a null
// parent the caller takes over the page's ownership.
QWidget* makeInfoPage(const MotivationPagesContext& context, QWidget* parent) {
    return new InfoPage(context, parent);
}

QWidget* makeCampaignInfoPage(const MotivationPagesContext& context, const MotivationCampaign& campaign, QWidget* parent) {
    return new CampaignInfoPage(context, campaign, parent);
}

QWidget* makeCampaignPage(const MotivationPagesContext& context, std::int64_t campaignId,
                          const std::optional<MotivationCampaignRouteExtra>& extra, QWidget* parent) {
    return new CampaignPage(context, campaignId, extra, parent);
}

QWidget* makeProductPage(const MotivationPagesContext& context, std::int64_t productId, QWidget* parent) {
    return new ProductPage(context, productId, parent);
}

QWidget* makeOrdersPage(const MotivationPagesContext& context, QWidget* parent) {
    // The store comes from the module's profile, which is dereferenced here, so the context must
    // be that of a started module. The page refers to this store and doesn't copy it.
    return new StatusListPage<MotivationOrdersState, OrdersTraits>(context, context.state->profileState()->ordersState(),
                                                                   parent);
}

QWidget* makeTaskExecutionsPage(const MotivationPagesContext& context, QWidget* parent) {
    // The same page class with the other traits: the store and the traits have to match, since the
    // traits' functions take this type of store.
    return new StatusListPage<MotivationTaskExecutionsState, ReportsTraits>(
        context, context.state->profileState()->taskExecutionsState(), parent);
}

QWidget* makeTaskPage(const MotivationPagesContext& context, std::int64_t taskId,
                      const std::optional<MotivationTaskExecution>& taskExecution, QWidget* parent) {
    return new TaskPage(context, taskId, taskExecution, parent);
}

QWidget* makeCompetitionPage(const MotivationPagesContext& context, std::int64_t campaignId,
                             const std::optional<MotivationCampaignRouteExtra>& extra, QWidget* parent) {
    return new CompetitionPage(context, campaignId, extra, parent);
}

QWidget* makeTaskListPage(const MotivationPagesContext& context, std::int64_t campaignId, const QString& category,
                          QWidget* parent) {
    return new TaskListPage(context, campaignId, category, parent);
}

QWidget* makeOrderPage(const MotivationPagesContext& context, std::int64_t orderId, QWidget* parent) {
    return new OrderPage(context, orderId, parent);
}

QWidget* makeWalletPage(const MotivationPagesContext& context, QWidget* parent) {
    // Reads the module's wallet store in its constructor, so like the other list pages it needs a
    // started module.
    return new WalletPage(context, parent);
}

} // namespace zanth::motivation
