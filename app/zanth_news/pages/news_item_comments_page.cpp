/*
 * Shows one news item with its published comments, a field for writing a new one and a banner that
 * appears once the item has been scrolled away. The page owns a comments store, while the item
 * itself is read from the shared open-item store. Until the comments store is initialized a veil
 * covers the body; then initialized() decides once whether to close the page, show an empty result
 * or build the field and bind the comments. From there changes in the store rebuild the rows or
 * the send button. List, banner, bar and veil overlap, and are placed by hand in placeLayers().
 */
#include "news_item_comments_page.h"

#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/news_styles.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/text_utils.h"
#include "zanth_news/stores/cms_comments_state.h"
#include "zanth_news/stores/news_comments_state.h"
#include "zanth_news/stores/news_item_state.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPointer>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::news {

namespace {

// The name under which bindRow() notes a row's kind on its content widget, so the kind can be read
// back from the widget.
constexpr const char* kCommentsKindProperty = "commentsRowKind";

// Serves the date, the headline, the authors and the times. It takes the theme as a parameter so
// that a themed text can work it out again for another theme.
TextStyle greySmall(const ZanthTheme& theme) {
    TextStyle style = theme.text(TextRole::bodySmall);
    style.sizePx = 12;
    style.colour = qcolor(theme.colors().secondaryText);
    return style;
}

// A plain widget painting a rounded fill of a theme's colour.
class RoundedBox final : public QWidget {
public:
    // The colour is kept as a function of the theme and worked out at each paint, so a theme
    // change needs no more than a repaint. qOverload<>() picks the update() without arguments
    // among its overloads.
    RoundedBox(KitContext& kit, ThemedColour colour, QWidget* parent) : QWidget(parent), m_kit(kit), m_colour(std::move(colour)) {
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour(m_kit.theme()));
        painter.drawRoundedRect(rect(), 16, 16);
    }

private:
    KitContext& m_kit;
    ThemedColour m_colour;
};

} // namespace

// One view takes the singular and other numbers the plural form: 1 gives "1 прочитал", 0 gives "0
// прочитали" and 5 gives "5 прочитали".
QString newsReadersText(std::int64_t views) {
    return QString::number(views) + (views == 1 ? QStringLiteral(" прочитал") : QStringLiteral(" прочитали"));
}

// Builds the rows from the store alone, without touching the page. Before the store is ready there
// is a single skeleton row; afterwards come the item, the headline, the published comments,
// perhaps a row that loads more, and the closing space.
QList<NewsCommentsRow> newsCommentsRows(const NewsCommentsState& state) {
    using Kind = NewsCommentsRow::Kind;
    if (!state.isInitialized() || !state.commentsState())
        return {{Kind::skeleton, QStringLiteral("skeleton"), std::nullopt}};
    const CmsCommentsState& comments = *state.commentsState();
    const QList<CmsComment> held = comments.comments();
    QList<NewsCommentsRow> rows{{Kind::news, QStringLiteral("news"), std::nullopt},
                                {Kind::headline, QStringLiteral("headline"), std::nullopt, !held.isEmpty()}};
    // The index counts the skipped comments too and goes into the key, which keeps keys distinct
    // even for comments without an id. Of ids 5, 6 and 7, where 6 is still under moderation, the
    // keys are comment-5-0 and comment-7-2.
    int index = 0;
    for (const CmsComment& comment : held) {
        // A comment under moderation or rejected takes no room.
        if (comment.status == CmsCommentStatus::published)
            rows.push_back({Kind::comment, QStringLiteral("comment-%1-%2").arg(comment.id ? QString::number(*comment.id) : QString()).arg(index),
                            comment});
        ++index;
    }
    // An empty list gets no such row even when the store could load more, so the headline is then
    // followed by the space alone.
    if (comments.canLoadMore() && !held.isEmpty())
        rows.push_back({Kind::more, QStringLiteral("more"), std::nullopt});
    rows.push_back({Kind::space, QStringLiteral("space"), std::nullopt});
    return rows;
}

NewsItemCommentsPage::NewsItemCommentsPage(NewsDetailServices services, std::int64_t newsId,
                                           std::optional<CmsNews> news, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_newsId(newsId),
      m_rows([](const NewsCommentsRow& row) { return row.key; }) {
    setObjectName(QStringLiteral("NewsItemCommentsPage"));
    KitContext& kit = *m_services.cards.kit;
    NewsCommentsState::Collaborators c;
    c.repository = m_services.commentsRepository;
    // Copied to a local so that the lambda holds the pointer to the shared store and not the page.
    NewsState* newsStore = m_services.news;
    c.news = [newsStore] { return newsStore; };
    m_state = std::make_unique<NewsCommentsState>(newsId, std::move(c));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Комментарии");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    m_appBar = new ZanthAppBar(kit, bar, this);
    layout->addWidget(m_appBar);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("NewsItemCommentsPage__body"));
    layout->addWidget(m_body, 1);

    m_list = newsListView(m_body, QStringLiteral("NewsCommentsList"), QStringLiteral("Комментарии"), 90);
    m_list->setModel(&m_rows);
    m_list->setWidgetRows([this](QWidget* parent) { return makeRow(parent); },
                          [this](QWidget* host, int row) { bindRow(host, row); });
    // The flag is set only when the offset crosses the limit, so ordinary scrolling does not write
    // to the store at every step. An offset equal to the limit still counts as the top.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int offset) {
        if (offset > kBannerOffset && !m_state->isScrollingDown())
            m_state->setScrollingDown(true);
        else if (offset <= kBannerOffset && m_state->isScrollingDown())
            m_state->setScrollingDown(false);
    });

    m_banner = new QWidget(m_body);
    m_banner->setObjectName(QStringLiteral("NewsCommentsBanner"));
    m_banner->setAutoFillBackground(true);
    m_bannerOpacity = new QGraphicsOpacityEffect(m_banner);
    m_bannerOpacity->setOpacity(0);
    m_banner->setGraphicsEffect(m_bannerOpacity);
    // Hidden as well as transparent: a widget at zero opacity would still lie over the list and
    // take its presses.
    m_banner->hide();
    m_bannerFade = new QPropertyAnimation(m_bannerOpacity, "opacity", this);
    m_bannerFade->setDuration(340);
    // The same animation serves both directions, so its end hides the banner only when the last
    // request was to hide it.
    connect(m_bannerFade, &QPropertyAnimation::finished, this, [this] {
        if (!m_bannerShown)
            m_banner->hide();
    });
    bind(this, m_state->bindableIsScrollingDown(), [this](bool down) { showBanner(down); });

    m_bottom = new QWidget(m_body);
    m_bottom->setObjectName(QStringLiteral("NewsItemCommentsPage__bottom"));
    m_bottom->setAutoFillBackground(true);
    auto* bottomRow = new QHBoxLayout(m_bottom);
    bottomRow->setContentsMargins(14, 8, 14, 8);
    bottomRow->setSpacing(8);
    // A fixed 44 by 44 place for the 40 wide button. The button is replaced whenever its state
    // changes, and the host keeps the bar from moving meanwhile. It joins the bar's layout in
    // initialized(), after the field.
    m_sendHost = new QWidget(m_bottom);
    m_sendHost->setFixedSize(44, 44);
    new QVBoxLayout(m_sendHost);
    m_sendHost->layout()->setContentsMargins(0, 0, 0, 0);

    m_veil = new QWidget(m_body);
    m_veil->setObjectName(QStringLiteral("NewsCommentsVeil"));
    auto* veilLayout = new QVBoxLayout(m_veil);
    ZanthCircularProgressIndicator::Settings spin;
    veilLayout->addWidget(new ZanthCircularProgressIndicator(kit, spin, m_veil), 0, Qt::AlignCenter);
    m_veil->setAutoFillBackground(true);

    // These three widgets fill themselves from their palettes, which do not follow the kit's theme
    // by themselves. The colours are therefore applied once now and again at each theme change.
    const auto applyColours = [this, &kit] {
        const ZanthTheme& theme = kit.theme();
        for (QWidget* w : {m_banner, m_bottom}) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Window, qcolor(theme.colors().background));
            w->setPalette(palette);
        }
        QPalette veil = m_veil->palette();
        veil.setColor(QPalette::Window, qcolor(theme.colors().spinnerVeil));
        m_veil->setPalette(veil);
    };
    applyColours();
    connect(&kit, &KitContext::themeChanged, this, applyColours);

    // The decision about the page comes before the rows are set, so the field and its bindings
    // exist when the rows first show the comments. The veil is lifted last.
    bindAll(this, {m_state->bindableIsInitialized()}, [this] {
        if (m_state->isInitialized())
            initialized();
        m_rows.setItems(newsCommentsRows(*m_state));
        m_veil->setVisible(!m_state->isInitialized());
    });
    // The item passed with the route, if there is one, is moved into the store. This runs after
    // the bindings are made, so they see the store become ready.
    spawn(m_state.get(), m_state->initialize(std::move(news)), "NewsCommentsState::initialize");
}

// The store must outlive the page, because its disposal is asynchronous. It is released from the
// unique_ptr and captured by pointer, without the page, and deletes itself through deleteLater()
// once dispose() has finished.
NewsItemCommentsPage::~NewsItemCommentsPage() {
    NewsCommentsState* state = m_state.release();
    spawn(state, [state]() -> QCoro::Task<void> {
        auto disposing = state->dispose();
        co_await std::move(disposing);
        state->deleteLater();
    }, "NewsCommentsState::dispose");
}

// Ends in one of three ways: the item does not allow comments and the page closes; the open item
// is missing or is another one, and an empty result replaces the list; or the field, its bindings
// and the banner are built. For page 7, an open item 7 that allows comments leads to the third way
// and an open item 9 to the second.
void NewsItemCommentsPage::initialized() {
    if (m_decided)
        return;
    // Set before anything is built, so a further notification of the same flag cannot add a second
    // field or a second set of bindings.
    m_decided = true;
    // Judged on this page's own item once it is loaded: a direct link waits for its fetch.
    NewsItemState* item = m_services.item;
    const std::optional<CmsNews> current = item ? item->currentNews() : std::nullopt;
    if (current && current->id == m_newsId && !current->canHaveComments) {
        // Closing waits for the next turn of the event loop, since this code can run inside a
        // binding's update that must finish first. The page is the timer's context, so nothing
        // happens if it is already gone.
        QTimer::singleShot(0, this, [this] {
            if (m_services.close)
                m_services.close(this);
        });
        return;
    }
    if (!current || current->id != m_newsId) {
        ZanthEmptyResult::Settings empty;
        empty.title = QStringLiteral("Не удалось загрузить данные");
        empty.description = QStringLiteral("Возможно эта новость была удалена");
        m_empty = new ZanthEmptyResult(*m_services.cards.kit, std::move(empty), m_body);
        m_empty->setObjectName(QStringLiteral("NewsCommentsEmpty"));
        m_empty->setAutoFillBackground(true);
        m_list->hide();
        m_bottom->hide();
        m_empty->show();
        // The new widget has no layout, so without this call it would have no proper size until
        // the next resize.
        placeLayers();
        return;
    }
    CmsCommentsState* comments = m_state->commentsState();
    ZanthTextField_long::Settings field;
    field.hint = QStringLiteral("Комментарий");
    field.minLines = 1;
    field.maxLines = 5;
    field.maxLength = 2000;
    field.filled = true;
    field.fillColor = qcolor(m_services.cards.kit->theme().colors().background);
    field.borderRadius = 24;
    // The field works on the store's own text state, so what is typed and whether it is valid live
    // in the store and not in the widget.
    m_field = new ZanthTextField_long(*m_services.cards.kit, comments->field(), field, m_bottom);
    m_field->setObjectName(QStringLiteral("NewsCommentField"));
    m_field->setAccessibleName(QStringLiteral("Комментарий"));
    // The order of adding is the order on screen: the field first, taking the free width, then the
    // send button. The button is aligned to the bottom, so it stays beside the last line as the
    // field grows to five lines.
    static_cast<QHBoxLayout*>(m_bottom->layout())->addWidget(m_field, 1);
    static_cast<QHBoxLayout*>(m_bottom->layout())->addWidget(m_sendHost, 0, Qt::AlignBottom);
    // A press on the send button while it is off reaches the button's host, which hands the focus
    // to the field rather than let the page around take it: what is typed next goes on there.
    m_sendHost->setFocusPolicy(Qt::ClickFocus);
    m_sendHost->setFocusProxy(m_field);
    // Validity decides whether the button works, and loading decides whether it shows progress; a
    // change in either builds it anew.
    bindAll(this, {comments->bindableIsFormValidated(), comments->bindableIsLoading()}, [this] { rebuildSend(); });
    bindAll(this, {comments->bindableComments(), comments->bindableCanLoadMore()}, [this] {
        // A changed list or a changed end of the list allows the last row to ask again, so the
        // flag is lowered before the rows are set.
        m_moreAsked = false;
        m_rows.setItems(newsCommentsRows(*m_state));
    });
    bind(this, comments->bindableError(), [this](const QString& error) {
        // A failure during sending is left to send(), which shows it itself; without this test the
        // same error could be shown twice. Other errors are shown from the event loop, after the
        // store's update has finished.
        if (!error.isEmpty() && !m_sending)
            QTimer::singleShot(0, this, [this] { showLoadError(); });
    });
    rebuildBanner();
    placeLayers();
}

// Runs from a timer, so the conditions are checked again: the error may have been cleared, a
// dialog may have opened or a sending may have begun since it was scheduled.
void NewsItemCommentsPage::showLoadError() {
    CmsCommentsState* comments = m_state->commentsState();
    if (!comments || comments->error().isEmpty() || m_errorShowing || m_sending || !m_services.showError)
        return;
    m_errorShowing = true;
    // The dialog can stay open longer than the page. The guard becomes null when the page is
    // destroyed, and the code after the wait must test it before touching any member.
    QPointer<NewsItemCommentsPage> guard(this);
    spawn(this, [this, guard, comments]() -> QCoro::Task<void> {
        auto dialog = m_services.showError(comments->error(), QString());
        co_await std::move(dialog);
        if (!guard)
            co_return;
        m_errorShowing = false;
        // Cleared after the dialog closes, so the same failure happening again counts as a new
        // change. The binding ignores the empty text.
        comments->clearError();
    }, "NewsItemCommentsPage: the comments' error");
}

// Does nothing while the text is not valid or an earlier sending is still going on, so repeated
// presses send the comment once.
void NewsItemCommentsPage::send() {
    CmsCommentsState* comments = m_state->commentsState();
    if (!comments || !comments->isFormValidated() || m_sending)
        return;
    // Raised before the store is touched: from here the error binding keeps quiet and this
    // coroutine reports the outcome.
    m_sending = true;
    // An earlier failure is past once the user sends again.
    comments->clearError();
    QPointer<NewsItemCommentsPage> guard(this);
    spawn(this, [this, guard, comments]() -> QCoro::Task<void> {
        auto adding = comments->addComment();
        co_await std::move(adding);
        if (!guard)
            co_return;
        // Lowered only after the store has finished, and after the guard has shown that the page
        // still exists.
        m_sending = false;
        if (!comments->error().isEmpty()) {
            if (m_services.showError && !m_errorShowing) {
                // Marks the dialog as open, so a loading error that arrives meanwhile does not put
                // a second one over it.
                m_errorShowing = true;
                auto dialog = m_services.showError(comments->error(), QString());
                co_await std::move(dialog);
                if (!guard)
                    co_return;
                m_errorShowing = false;
            }
            comments->clearError();
        } else if (comments->hasJustSuccessfullyCompleted()) {
            if (m_services.successSnack)
                m_services.successSnack(QStringLiteral("Комментарий на модерации"));
            // The flag is taken down after the message, so one success is announced once.
            comments->setHasJustSuccessfullyCompleted(false);
        }
    }, "NewsItemCommentsPage::send");
}

// Replaces the button instead of changing it, as its colours, progress and tap handler are fixed
// by the settings it is built from.
void NewsItemCommentsPage::rebuildSend() {
    CmsCommentsState* comments = m_state->commentsState();
    // Must be read before the old button is deleted, since deletion loses the focus. With no
    // focused widget at all the answer is false.
    const bool hadFocus = m_send && m_send->isAncestorOf(QApplication::focusWidget());
    delete m_send;
    KitContext& kit = *m_services.cards.kit;
    const bool canSend = comments && comments->isFormValidated();
    ZanthIconButton::Settings s;
    s.icon = kSendGlyph;
    s.iconSize = 20;
    s.iconColour = qcolor(kit.theme().colors().white);
    // Without a comment to send it shows the kit's disabled look: its grey fill and a greyed icon.
    s.background = qcolor(canSend ? kit.theme().colors().brandGreen : kit.theme().colors().disabledFill);
    // The 20 wide icon and the padding of 10 on each side add up to this 40.
    s.size = 40;
    s.padding = QMargins(10, 10, 10, 10);
    s.loading = comments && comments->isLoading();
    s.semanticLabel = QStringLiteral("Отправить");
    if (canSend)
        s.onTap = [this] { send(); };
    m_send = new ZanthIconButton(kit, s, m_sendHost);
    m_send->setObjectName(QStringLiteral("NewsCommentSend"));
    m_send->setEnabled(canSend);
    m_sendHost->layout()->addWidget(m_send);
    m_send->show();
    // Gives the new button the focus its predecessor had, so keyboard users keep their place.
    if (hadFocus)
        m_send->surface()->setFocus();
    // The tab order belongs to the widgets themselves, so it has to be set again for each new
    // button: the field first, then the button.
    if (m_field)
        setTabOrder(m_field->textEdit(), m_send->surface());
}

void NewsItemCommentsPage::rebuildBanner() {
    NewsItemState* item = m_services.item;
    const std::optional<CmsNews> news = item ? item->currentNews() : std::nullopt;
    // The old layout goes first, because a widget accepts a new layout only when it has none.
    // Deleting a layout leaves the widgets it arranged, which is why they are deleted separately
    // on the next step.
    delete m_banner->layout();
    // Direct children only: deleting a child deletes its own children too, and a recursive list
    // would then hold pointers to widgets already gone.
    qDeleteAll(m_banner->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    // With no open item the banner stays empty and keeps no trace of an earlier one.
    if (!news)
        return;
    KitContext& kit = *m_services.cards.kit;
    auto* row = new QHBoxLayout(m_banner);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(8);
    auto* picture = newsHeaderPicture(m_services, *news, 36, 36, m_banner);
    row->addWidget(picture);
    auto* title = themedText(kit, news->title, [](const ZanthTheme& t) {
        TextStyle style = t.text(TextRole::bodyLarge);
        style.colour = qcolor(t.colors().primaryText);
        return style;
    }, m_banner);
    title->setMaxLines(2);
    title->setEllipsis(true);
    title->setSoftWrap(true);
    row->addWidget(title, 1);
    m_banner->setAccessibleName(news->title);
}

// Starts from the opacity of the moment and not from an end value, so a turn halfway has no jump:
// a banner at 0.4 on its way in fades from 0.4 to 0. Calls that change nothing return early and
// leave a running fade alone.
void NewsItemCommentsPage::showBanner(bool shown) {
    if (m_bannerShown == shown)
        return;
    m_bannerShown = shown;
    m_bannerFade->stop();
    m_bannerFade->setStartValue(m_bannerOpacity->opacity());
    m_bannerFade->setEndValue(shown ? 1.0 : 0.0);
    if (shown) {
        // Shown before the fade starts, otherwise the fade would run unseen. Hiding is the other
        // way round and waits for the fade's end.
        m_banner->show();
        m_banner->raise();
    }
    m_bannerFade->start();
}

void NewsItemCommentsPage::mousePressEvent(QMouseEvent* event) {
    // A tap beside the field puts the keyboard away. The send button's bar is no tap beside it: a
    // press on the button while it is off comes here, and what is typed next stays in the field.
    const bool onBar = m_bottom->isVisible() && m_bottom->geometry().contains(m_body->mapFrom(this, event->position().toPoint()));
    if (QWidget* focused = QApplication::focusWidget(); focused && m_field && m_field->isAncestorOf(focused) && !onBar)
        focused->clearFocus();
    // A press on the banner takes the reader back to the item at the top of the list.
    if (m_banner->isVisible() && m_banner->geometry().contains(m_body->mapFrom(this, event->position().toPoint())))
        m_list->verticalScrollBar()->setValue(0);
    QWidget::mousePressEvent(event);
}

// The overlapping widgets are in no layout, so each resize has to place them again.
void NewsItemCommentsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeLayers();
}

void NewsItemCommentsPage::placeLayers() {
    // Before the first layout the body has no size, and the area is worked out from the page with
    // 56 kept for the bar above. A page of 400 by 700 gives an area of 400 by 644; a page lower
    // than 56 gives a height of 0 and not a negative one.
    const QRect area = m_body->rect().isEmpty() ? QRect(0, 0, width(), std::max(0, height() - 56)) : m_body->rect();
    m_list->setGeometry(area);
    m_banner->setGeometry(0, 0, area.width(), 52);
    // The bar follows the height of its field but is at least 50 high. In an area 644 high, a bar
    // that wants 60 starts at 584, and one that wants 40 gets 50 and starts at 594.
    const int bottomHeight = std::max(50, m_bottom->sizeHint().height());
    m_bottom->setGeometry(0, area.height() - bottomHeight, area.width(), bottomHeight);
    m_veil->setGeometry(area);
    if (m_empty)
        m_empty->setGeometry(area);
    // The raises set the stacking: the bar and the banner lie over the list, and the veil comes
    // last so that it covers them all until the store is ready.
    m_bottom->raise();
    m_banner->raise();
    m_veil->raise();
}

// Makes an empty host with a layout. bindRow() relies on that layout being a QVBoxLayout, to which
// it casts without a check.
QWidget* NewsItemCommentsPage::makeRow(QWidget* parent) {
    auto* host = new QWidget(parent);
    host->setObjectName(QStringLiteral("NewsCommentsRow"));
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(14, 0, 14, 8);
    layout->setSpacing(0);
    return host;
}

// Fills a host for a row and can be called again with the same host for another one, so old
// contents go first and the usual margins are restored before a kind sets its own.
void NewsItemCommentsPage::bindRow(QWidget* host, int row) {
    if (row < 0 || row >= m_rows.rowCount())
        return;
    using Kind = NewsCommentsRow::Kind;
    const NewsCommentsRow& item = m_rows.item(row);
    auto* layout = static_cast<QVBoxLayout*>(host->layout());
    while (QLayoutItem* old = layout->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    KitContext& kit = *m_services.cards.kit;
    NewsItemState* itemStore = m_services.item;
    // Read from the shared store at each binding, so the row shows the item as it is now.
    const std::optional<CmsNews> news = itemStore ? itemStore->currentNews() : std::nullopt;
    QWidget* current = nullptr;
    layout->setContentsMargins(14, 0, 14, 8);
    switch (item.kind) {
    case Kind::skeleton:
        current = new NewsSkeleton(kit, true, 0, host);
        break;
    case Kind::news:
        layout->setContentsMargins(14, 8, 14, 16);
        // Without an open item an empty widget stands in, as the code after the switch needs a
        // widget from each kind.
        current = news ? makeNewsCard(*news, host) : new QWidget(host);
        break;
    case Kind::headline: {
        const bool any = item.discussion;
        // The wording depends on the flag set when the rows were built, not on the store at this
        // moment.
        auto* text = themedText(kit, any ? QStringLiteral("Начало обсуждения") : QStringLiteral("Комментариев пока нет"),
                                greySmall, host);
        text->setObjectName(QStringLiteral("NewsCommentsHeadline"));
        text->setAlignment(Qt::AlignCenter);
        text->setMaxLines(1);
        layout->setContentsMargins(14, 0, 14, 16);
        current = text;
        break;
    }
    case Kind::comment:
        // newsCommentsRows() puts a comment into rows of this kind, so it is read without a check.
        current = makeBubble(*item.comment, host);
        break;
    case Kind::more: {
        current = new NewsSkeleton(kit, false, 0, host);
        current->setObjectName(QStringLiteral("NewsCommentsMore"));
        current->setFixedHeight(80);
        if (!m_moreAsked) {
            // Raised before the timer is started, so binding this row again does not queue another
            // load.
            m_moreAsked = true;
            CmsCommentsState* comments = m_state->commentsState();
            QTimer::singleShot(0, this, [this, comments] {
                // By the time the timer fires the store may hold another comments state; the load
                // runs only if it is still the one that the row was built from.
                if (comments && m_state->commentsState() == comments)
                    spawn(this, comments->loadComments(), "CmsCommentsState::loadComments");
            });
        }
        break;
    }
    case Kind::space:
        current = new QWidget(host);
        // The bar lies over the end of the list, and this room lets the last comment be scrolled
        // up clear of it.
        current->setFixedHeight(160);
        break;
    }
    current->setProperty(kCommentsKindProperty, int(item.kind));
    layout->addWidget(current);
    current->show();
}

// Builds the item's card from top to bottom: date and readers, picture, title, text. The card is a
// child of the given parent, and parts the item does not have are left out, so they leave no gap.
QWidget* NewsItemCommentsPage::makeNewsCard(const CmsNews& news, QWidget* parent) {
    KitContext& kit = *m_services.cards.kit;
    auto* card = new RoundedBox(kit, [](const ZanthTheme& t) { return qcolor(t.colors().background); }, parent);
    card->setObjectName(QStringLiteral("NewsItemCommentsPage__sectionNews"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(12);
    // The publishing time is turned into local time before the date is written, as the day can
    // differ from the stored one near midnight.
    const QString date = (news.publishedAt.isValid() ? ExtDateTime::ruDayMonthNameYear(news.publishedAt.toLocalTime())
                                                     : QString()) +
                         QStringLiteral(" • ") + newsReadersText(news.summary->viewsCount());
    auto* dateLine = themedText(kit, date, greySmall, card);
    dateLine->setObjectName(QStringLiteral("NewsCommentsDate"));
    dateLine->setMaxLines(1);
    column->addWidget(dateLine);
    // Asked first so that an item without a picture does not get an empty band 164 high.
    if (newsHeaderImageUrl(m_services, news)) {
        auto* picture = newsHeaderPicture(m_services, news, std::nullopt, 164, card);
        picture->setFixedHeight(164);
        column->addWidget(picture);
    }
    if (!news.title.isEmpty()) {
        auto* title = themedText(kit, news.title, newsDetailTitleStyle, card);
        title->setAlignment(Qt::AlignHCenter);
        title->setSoftWrap(true);
        column->addWidget(title);
    }
    // A null result means there is no text to show, and the card then ends with the title.
    if (ZanthMarkdownContent* body = newsMarkdownContent(m_services, news, card))
        column->addWidget(body);
    return card;
}

// Builds one comment: the author, the text and the time in a rounded box. The reader's own
// comments differ by colour, by object name and by the side on which 20 is left free.
QWidget* NewsItemCommentsPage::makeBubble(const CmsComment& comment, QWidget* parent) {
    KitContext& kit = *m_services.cards.kit;
    // Without the callback both values are empty, and isMine() decides with nothing to compare.
    const auto viewer = m_services.viewer ? m_services.viewer() : std::pair<std::optional<QString>, std::optional<QString>>{};
    const bool mine = comment.isMine(viewer.first, viewer.second);
    auto* row = new QWidget(parent);
    row->setObjectName(mine ? QStringLiteral("NewsOwnComment") : QStringLiteral("NewsComment"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(mine ? 20 : 0, 0, mine ? 0 : 20, 0);
    line->setSpacing(0);
    auto* bubble = new RoundedBox(kit, [mine](const ZanthTheme& t) {
        // Worked out from the theme at each paint, so the bubble follows a theme change without
        // being rebuilt.
        return mine ? qcolor(t.pick(kNewsStyle.ownComment.light, kNewsStyle.ownComment.dark)) : qcolor(t.colors().background);
    }, row);
    bubble->setObjectName(QStringLiteral("NewsItemCommentsPage__comment"));
    bubble->setMaximumWidth(480);
    bubble->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(bubble);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    if (comment.userDto) {
        const ZanthUser user = *comment.userDto;
        const QString upn = user.upn.value_or(QString());
        // The tint comes from the upn and not from the shown name, so two comments with the same
        // upn get the same tint.
        const QRgb tint = text::getColorFromString(upn);
        // The name's own hue, as deep or as light as it must be to read on the bubble of each theme.
        auto* name = themedText(kit, user.safeFullName(), [tint, mine](const ZanthTheme& t) {
            // The bubble's own colour is worked out again here because the ink has to be readable
            // on exactly that background in the current theme.
            const Argb bubble = mine ? t.pick(kNewsStyle.ownComment.light, kNewsStyle.ownComment.dark) : t.colors().background;
            return greySmall(t).withColour(QColor::fromRgba(readableInk(tint, bubble)));
        }, nullptr);
        name->setObjectName(QStringLiteral("NewsCommentAuthor"));
        // The reader's own name, and a name without a upn, is plain text and opens no profile. The
        // label was made without a parent, so it gets one here; in the other case it is handed to
        // the clickable widget.
        if (mine || upn.isEmpty()) {
            name->setParent(bubble);
            column->addWidget(name);
        } else {
            ZanthClickable::Settings press;
            // The callback and the upn are copied, so a press depends neither on the comment nor
            // on the row it came from.
            press.onTap = [open = m_services.openProfile, upn] {
                if (open)
                    open(upn);
            };
            auto* button = new ZanthClickable(kit, name, std::move(press), bubble);
            button->inkSurface()->setAccessibleName(user.safeFullName());
            column->addWidget(button, 0, Qt::AlignLeft);
        }
    }
    // The text as typed: never markup.
    auto* text = themedText(kit, comment.text, [](const ZanthTheme& t) {
        TextStyle style = t.text(TextRole::bodyLarge);
        style.colour = qcolor(t.colors().primaryText);
        return style;
    }, bubble);
    text->setObjectName(QStringLiteral("NewsCommentText"));
    text->setSoftWrap(true);
    // Assistive tools are given the first 500 characters, so a comment of 2000 is not handed over
    // whole.
    text->setAccessibleName(comment.text.left(500));
    column->addWidget(text);
    // A comment without a time gets an empty label, which leaves the bubble's structure the same.
    auto* time = themedText(kit, comment.created ? ExtDateTime::timeWithoutZeroPrefix(comment.created->toLocalTime()) : QString(),
                            greySmall, bubble);
    time->setAlignment(Qt::AlignRight);
    column->addWidget(time);
    // The bubble takes the row up to its widest, from the row's start.
    line->addWidget(bubble, 1);
    // Takes what the bubble leaves once it has reached its 480. In a row 700 wide with 20 kept
    // free, 680 remain: 480 for the bubble and 200 for this stretch.
    line->addStretch();
    return row;
}

} // namespace zanth::news
