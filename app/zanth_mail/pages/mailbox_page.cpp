/*
 * Builds the mail folder screen and keeps it in step with the folder's state. The constructor lays
 * out the widgets, binds them to the state's bindable properties and then starts a load, whose
 * results come back through those bindings. A change in the messages or the loading flag runs
 * showState, which rewrites the row model and picks between the list and the empty view; bindRow
 * then fills a row's host with a tile or a skeleton. The header floats above both views outside
 * any layout, so placeHeader has to position it after scrolling and resizing. Opening a letter,
 * showing or closing the folders panel and reporting a failure are left to the page's hooks, each
 * tested before it is called.
 */
#include "mailbox_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/ui/components/mail/mail_message_tile.h"
#include "zanth_common/ui/components/swipe_panes.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/mail_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_mail/stores/dazez_mail_state.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::mail {

namespace {


// The tile behind a kind's picture.
Argb tileColour(MailboxLinkType type) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a type is added. The types without a tile of their own break out to otherTile.
    switch (type) {
    case MailboxLinkType::inbox:
        return kMailboxStyle.inboxTile;
    case MailboxLinkType::drafts:
        return kMailboxStyle.draftsTile;
    case MailboxLinkType::sent:
        return kMailboxStyle.sentTile;
    case MailboxLinkType::trash:
        return kMailboxStyle.trashTile;
    case MailboxLinkType::folders:
        return kMailboxStyle.customFolderTile;
    case MailboxLinkType::outbox:
        return kMailboxStyle.outboxTile;
    case MailboxLinkType::messages:
    case MailboxLinkType::unknown:
        break;
    }
    return kMailboxStyle.otherTile;
}

// A row of the list: a message, or a placeholder while a page loads.
struct MailRow {
    // The row's key in the model. It is a position and not something taken from the message, so
    // that placeholders have a key too.
    int index = 0;
    std::optional<MailboxMessage> message;
    // Both parts count: a placeholder at index 20 is unequal to the message that later takes index
    // 20, so the change of content can be told even though the key stays the same.
    bool operator==(const MailRow& other) const { return index == other.index && message == other.message; }
};

// What a row is called for accessibility: sender, subject and read state, with empty parts dropped
// so that no stray comma is left. "Support" with the subject "Invoice", unread, gives "Support,
// Invoice, не прочитано"; with neither name nor subject the read state stands alone. Sender and
// subject are cut to 512 UTF-16 units each, which bounds the text however long the letter's
// headers are.
QString spokenName(const MailboxMessage& message) {
    QString name = mailSenderName(message);
    QString subject = message.subject.left(512);
    QStringList parts;
    if (!name.isEmpty())
        parts << name.left(512);
    if (!subject.isEmpty())
        parts << subject;
    parts << (message.isRead ? QStringLiteral("прочитано") : QStringLiteral("не прочитано"));
    return parts.join(QStringLiteral(", "));
}

// Shared by the bottom bar and the folders panel, so that the two keep the same ground in every
// theme.
QColor barColour(const ZanthTheme& theme) {
    return qcolor(theme.pick(kMailboxStyle.bar));
}

// A glyph above a one-line label, pressable.
InkSurface* barButton(KitContext& kit, char32_t glyph, const QString& label, QWidget* parent, GlyphIcon** icon = nullptr) {
    // The button comes back without a tap handler; the caller sets one along with the object name.
    auto* surface = new InkSurface(parent);
    Decoration look;
    look.radii = CornerRadii::all(24);
    surface->setDecoration(look);
    surface->setFocusPolicy(Qt::StrongFocus);
    surface->setAccessibleName(label);
    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(16, 6, 16, 6);
    column->setSpacing(2);
    auto* g = new GlyphIcon(ZanthTheme::iconFamily(), glyph, 24, qcolor(kit.theme().colors().typographyGrey), surface);
    followThemeColour(kit, g, [](const ZanthTheme& theme) { return qcolor(theme.colors().typographyGrey); });
    column->addWidget(g, 0, Qt::AlignHCenter);
    auto* text = themedText(kit, label, [](const ZanthTheme& theme) { return theme.text(TextRole::labelSmall); }, surface);
    text->setMaxLines(1);
    column->addWidget(text, 0, Qt::AlignHCenter);
    // The glyph still belongs to the surface. The pointer is handed out for a caller that has to
    // follow the glyph's position, as the folders button does for its badge.
    if (icon)
        *icon = g;
    return surface;
}

} // namespace

// The list's model, keyed by row index. Its display text matches the accessible names bindRow
// gives the widgets: the spoken name for a message, "Загрузка" for a placeholder.
class MailboxPage::Rows : public ListModel<MailRow, int> {
public:
    explicit Rows(QObject* parent) : ListModel<MailRow, int>([](const MailRow& row) { return row.index; }, parent) {
        setDisplay([](const MailRow& row) -> QVariant {
            return row.message ? spokenName(*row.message) : QStringLiteral("Загрузка");
        });
    }
};

// The order matters: widgets first, then the bindings whose handlers use those widgets without
// null checks, and the first load last, so that the changes it makes find the page already
// listening.
MailboxPage::MailboxPage(KitContext& kit, DazezMailState& mail, MailboxPageHooks hooks, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_mail(mail), m_folder(mail.mailboxState()), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("MailboxPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Почта");
    layout->addWidget(new ZanthAppBar(kit, bar, this));

    // The list or the empty view, with the header floating over their top.
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("MailboxPage__body"));
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    layout->addWidget(m_body, 1);

    // The header: the folder's name and, for the inbox, how fresh the list is.
    auto* header = new QWidget(m_body);
    m_header = header;
    // Opaque, because the list's rows pass beneath the header while it slides.
    header->setAutoFillBackground(true);
    followTheme(kit, header, [header](const ZanthTheme& theme) {
        QPalette palette = header->palette();
        palette.setColor(QPalette::Window, qcolor(theme.colors().background));
        header->setPalette(palette);
    });
    header->setObjectName(QStringLiteral("MailboxPage__header"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 8, 16, 8);
    m_title = themedText(kit, {}, [](const ZanthTheme& theme) { return theme.text(TextRole::titleMedium); }, header);
    m_title->setObjectName(QStringLiteral("MailboxFolderTitle"));
    m_title->setMaxLines(1);
    m_title->setEllipsis(true);
    headerRow->addWidget(m_title, 1);
    m_fresh = new InkSurface(header);
    m_fresh->setObjectName(QStringLiteral("MailboxFreshness"));
    m_fresh->setFocusPolicy(Qt::StrongFocus);
    m_fresh->setOnTap([this] { refresh(); });
    auto* freshRow = new QHBoxLayout(m_fresh);
    freshRow->setContentsMargins(6, 4, 6, 4);
    freshRow->setSpacing(4);
    m_freshGlyph = new GlyphIcon(ZanthTheme::iconFamily(), kRefreshGlyph, 14, qcolor(kit.theme().pick(kMailboxStyle.fresh)), m_fresh);
    freshRow->addWidget(m_freshGlyph);
    m_freshText = new TextView({}, kit.theme().text(TextRole::labelSmall), m_fresh);
    m_freshText->setObjectName(QStringLiteral("MailboxFreshnessText"));
    freshRow->addWidget(m_freshText);
    headerRow->addWidget(m_fresh);

    m_rows = new Rows(this);
    m_list = new VirtualList(m_body);
    m_list->setObjectName(QStringLiteral("MailboxPage__messages"));
    m_list->setAccessibleName(QStringLiteral("Письма"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setRowHeight(kTileHeight);
    m_list->setKeyboardRows(true);
    // The first callback makes an empty host with the row's margins, the second fills it for a
    // given row. A host can be bound again for another row, which is why bindRow clears it before
    // adding anything.
    m_list->setWidgetRows(
        [](QWidget* parent) {
            auto* host = new QWidget(parent);
            auto* hostLayout = new QVBoxLayout(host);
            hostLayout->setContentsMargins(8, 2, 8, 2);
            return host;
        },
        [this](QWidget* host, int row) { bindRow(host, row); });
    m_list->setModel(m_rows);
    // An activated row may be a placeholder, which has no message, and a letter without an href
    // has nothing to open; both are ignored.
    connect(m_list, &VirtualList::rowActivated, this, [this](int row) {
        if (row >= 0 && row < m_rows->rowCount() && m_rows->item(row).message && m_hooks.openMessage &&
            !m_rows->item(row).message->href.isEmpty())
            m_hooks.openMessage(m_rows->item(row).message->href);
    });
    // Lets eventFilter see the sideways arrows before the list handles them.
    m_list->installEventFilter(this);
    bodyLayout->addWidget(m_list, 1);

    ZanthEmptyResult::Settings empty;
    empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
    empty.title = QStringLiteral("Писем нет");
    auto* emptyView = new ZanthEmptyResult(kit, empty, this);
    emptyView->setAccessibleName(QStringLiteral("Писем нет"));
    // Scrolls only so that the pull to refresh works on it too.
    m_emptyArea = new QScrollArea(m_body);
    m_emptyArea->setObjectName(QStringLiteral("MailboxEmpty"));
    m_emptyArea->setFrameShape(QFrame::NoFrame);
    m_emptyArea->setWidgetResizable(true);
    m_emptyArea->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_emptyArea->viewport()->setAutoFillBackground(false);
    emptyView->setAutoFillBackground(false);
    // Created without a parent: setWidget below takes ownership of the holder, and its layout
    // takes emptyView over from the page.
    auto* emptyHolder = new QWidget;
    auto* emptyColumn = new QVBoxLayout(emptyHolder);
    emptyColumn->addWidget(emptyView);
    // setWidget turns on the background fill of the widget it is given, so the holder's fill has
    // to be switched off after this call; done earlier, it would be undone here.
    m_emptyArea->setWidget(emptyHolder);
    // The area paints what it holds; the page's ground shows through.
    emptyHolder->setAutoFillBackground(false);
    bodyLayout->addWidget(m_emptyArea, 1);
    // The header takes its room at the top of either; it scrolls away with the list and slides
    // back in as soon as the list scrolls up.
    const int headerHeight = header->sizeHint().height();
    // The height is read once, after the header's row has its widgets, and the same figure goes to
    // the list's inset and the empty view's margin, so both start at the same place below a fully
    // shown header.
    m_list->setTopInset(headerHeight);
    emptyColumn->setContentsMargins(0, headerHeight, 0, 0);
    // The header is in no layout, so a new width of the body reaches it only through this filter.
    m_body->installEventFilter(this);
    // Moves the header by the distance scrolled and keeps it between fully shown (0) and fully
    // hidden (minus its height). With a height of 40, scrolling from 0 to 30 gives -30 and on to
    // 100 gives -40; going back by just 10, to 90, gives -30 and shows a strip of it again, far
    // from the top of the list.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const int delta = value - m_lastScroll;
        m_lastScroll = value;
        m_headerOffset = std::clamp(m_headerOffset - delta, -m_header->height(), 0);
        placeHeader();
    });
    // The list and the empty area were created after the header and so are stacked above it until
    // this call.
    header->raise();

    const QColor spinner = qcolor(kit.theme().app().colorScheme.primary);
    // The pulls capture the folder's state and not the page, since the work they start concerns
    // the state alone.
    MailboxState* folder = &m_folder;
    auto* pull = new PullToRefresh(m_list, [folder] { return folder->refresh(); }, spinner);
    auto* emptyPull = new PullToRefresh(m_emptyArea, [folder] { return folder->refresh(); }, spinner);
    // One gesture object serves both pulls, because showState can swap the two views in the same
    // spot while a wheel movement is still going on.
    auto gesture = std::make_shared<PullToRefresh::WheelGesture>();
    pull->shareWheelGesture(gesture);
    emptyPull->shareWheelGesture(gesture);

    // The bottom bar: the folders with the unread badge at one end, the refresh at the other.
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("MailboxPage__bottomBar"));
    bottom->setAutoFillBackground(true);
    followTheme(kit, bottom, [bottom](const ZanthTheme& theme) {
        QPalette palette = bottom->palette();
        palette.setColor(QPalette::Window, barColour(theme));
        bottom->setPalette(palette);
    });
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(16, 4, 16, 8);
    GlyphIcon* foldersGlyph = nullptr;
    m_foldersButton = barButton(kit, kFoldersGlyph, QStringLiteral("Папки"), bottom, &foldersGlyph);
    m_foldersButton->setObjectName(QStringLiteral("MailboxFoldersButton"));
    // The panel is built anew at each tap, so it lists the folders as they are at that moment.
    // Without the hook nothing is built, as there would be nobody to take the panel.
    m_foldersButton->setOnTap([this] {
        if (m_hooks.showFolders)
            m_hooks.showFolders(makeFoldersPanel());
    });
    bottomRow->addWidget(m_foldersButton);
    bottomRow->addStretch(1);
    m_refreshButton = barButton(kit, kRefreshGlyph, QStringLiteral("Обновить"), bottom);
    m_refreshButton->setObjectName(QStringLiteral("MailboxRefreshButton"));
    m_refreshButton->setOnTap([this] { refresh(); });
    bottomRow->addWidget(m_refreshButton);
    layout->addWidget(bottom);

    m_foldersGlyph = foldersGlyph;
    // The glyph moves as the bar lays out: the badge follows it.
    m_foldersGlyph->installEventFilter(this);
    // The button is watched as well as the glyph: the glyph's position is relative to the button,
    // so when the whole button moves within the bar, the glyph itself gets no move event.
    m_foldersButton->installEventFilter(this);
    // Rebuilds the badge from scratch instead of updating it, since its count and suffix are given
    // at construction. It runs when the folder kind, the unread count or the recent messages
    // change, and all three must call it because each one feeds the result.
    const auto placeBadge = [this, bottom] {
        delete m_badge;
        m_badge = nullptr;
        const int unread = m_folder.inboxUnreadCount();
        // No badge outside the inbox or with nothing unread. The old one is already deleted and
        // the pointer cleared, so placeBadgeOnGlyph then does nothing.
        if (!m_folder.isCurrentFolderInbox() || unread <= 0)
            return;
        ZanthBadgeCount::Settings badge;
        badge.count = unread;
        // With 3 unread and 20 recent messages the suffix is "/20" and the accessible name becomes
        // "3/20".
        badge.suffix = QStringLiteral("/") + QString::number(m_folder.inboxMostRecentMessages().size());
        // On the bar, not the button: the badge reaches out past the button's edge.
        m_badge = new ZanthBadgeCount(m_kit, badge, bottom);
        m_badge->setObjectName(QStringLiteral("MailUnreadCounter"));
        // The badge overlaps the folders button, so without this it would take the clicks meant
        // for the button beneath it.
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_badge->setAccessibleName(QString::number(unread) + badge.suffix);
        // The size must be settled before placing, because the position is worked out from the
        // badge's width and height.
        m_badge->adjustSize();
        placeBadgeOnGlyph();
        m_badge->show();
        m_badge->raise();
    };

    // The messages and the loading flag are bound separately, yet both run showState, which reads
    // the two afresh and so does not depend on which of them changed first.
    bind(this, m_folder.bindableMessages(), [this](const QList<MailboxMessage>&) { showState(); });
    bind(this, m_folder.bindableIsLoading(), [this](bool) { showState(); });
    bind(this, m_folder.bindableCurrentFolderTitle(), [this](const QString& title) { m_title->setText(title); });
    // How fresh the list is and the unread badge are both shown for the inbox alone, so changing
    // folders updates them together.
    bind(this, m_folder.bindableIsCurrentFolderInbox(), [this, placeBadge](bool inbox) {
        m_fresh->setVisible(inbox);
        placeBadge();
    });
    bind(this, m_folder.bindableInboxUnreadCount(), [placeBadge](int) { placeBadge(); });
    bind(this, m_folder.bindableInboxMostRecentMessages(), [placeBadge](const QList<MailboxMessage>&) { placeBadge(); });
    bind(this, m_folder.bindableLastSuccessUpdateHumanize(), [this](const QString& text) {
        m_freshText->setText(text);
        m_fresh->setAccessibleName(text);
    });
    bind(this, m_folder.bindableIsUpdateLast10Minutes(), [this](bool fresh) {
        const QColor colour = qcolor(m_kit.theme().pick(fresh ? kMailboxStyle.fresh : kMailboxStyle.stale));
        m_freshGlyph->setColour(colour);
        TextStyle style = m_freshText->style();
        // The glyph and the text take one colour, so the rest of the text's current style is kept
        // and the colour alone replaced.
        style.colour = colour;
        m_freshText->setStyle(style);
    });
    bind(this, m_folder.bindableShowMarkAsReadError(), [this](bool failed) {
        if (!failed)
            return;
        // The flag is lowered at once, so that the next failure is a change from false to true and
        // is reported again. Lowering it may bring this handler back with false, which the check
        // above ends.
        m_folder.setShowMarkAsReadError(false);
        QPointer<MailboxPage> self(this);
        // The hook is called from the event loop and not from inside the property's change
        // notification. With the page as the timer's context, the call is dropped if the page is
        // destroyed first.
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_hooks.showSnackBar)
                self->m_hooks.showSnackBar(QStringLiteral("Не удалось отметить письмо как прочтенное"), kErrorGlyph);
        });
    });

    // Each opening reloads the open folder; with no mailbox yet (the home page has not loaded the
    // mail), the mail itself loads and opens the inbox.
    if (!m_mail.currentMailbox())
        spawn(&m_mail, [mailState = &m_mail] { return mailState->refresh(); }, "_DazezMailState.refresh");
    else
        spawn(&m_folder, [folder] { return folder->refresh(); }, "_MailboxState.refresh");
}

// Starts the reload and returns without waiting; the freshness label, the bottom button and F5 all
// come here. The coroutine holds the folder's state and not the page, so a page closed in the
// middle of a load is not touched by this lambda.
void MailboxPage::refresh() {
    MailboxState* folder = &m_folder;
    spawn(folder, [folder] { return folder->refresh(); }, "_MailboxState.refresh");
}

// Keys other than F5 go on to QWidget, which ignores them so that they can travel up to the
// parent.
void MailboxPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        refresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MailboxPage::placeHeader() {
    // While the empty view is up, the list's scroll bar no longer drives the offset. A header left
    // half hidden by the list would then stay that way, so it is brought back in full.
    if (!m_list->isVisible())
        m_headerOffset = 0;
    // The height comes from the size hint because no layout manages the header; the width follows
    // the body.
    m_header->setGeometry(0, m_headerOffset, m_body->width(), m_header->sizeHint().height());
    m_header->raise();
}

// Called after each rebuild of the badge and whenever the glyph or its button moves or is resized.
// The badge's parent must be an ancestor of the glyph, as mapTo requires; the bottom bar is.
void MailboxPage::placeBadgeOnGlyph() {
    if (!m_badge)
        return;
    // Over the glyph's upper right corner.
    const QPoint corner = m_foldersGlyph->mapTo(m_badge->parentWidget(), m_foldersGlyph->rect().topRight());
    // A third of the badge lies left of the corner and half of it above. With the corner at (60,
    // 10) and a badge of 30 by 16, it goes to (50, 2). Negative results are raised to 0, or the
    // bar would clip the badge.
    m_badge->move(std::max(0, corner.x() - m_badge->width() / 3), std::max(0, corner.y() - m_badge->height() / 2));
}

bool MailboxPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_body && event->type() == QEvent::Resize)
        placeHeader();
    if ((watched == m_foldersGlyph || watched == m_foldersButton) && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeBadgeOnGlyph();
    // The list keeps the focus on its rows: an arrow sideways uncovers the current row's pane.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = m_list->currentRow();
        // Arrows with a modifier are left to the list, as are all arrows when there is no current
        // row.
        if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && key->modifiers() == Qt::NoModifier && row >= 0) {
            // The row may have no widget at the moment, and a placeholder's host may hold no
            // panes. In those cases, or when focusPane refuses, the event goes on as usual.
            QWidget* host = m_list->widgetForRow(row);
            auto* panes = host ? host->findChild<SwipePanes*>() : nullptr;
            // Left asks for the pane at the end side, Right for the one at the start. The key is
            // swallowed only if a pane took the focus.
            if (panes && panes->focusPane(key->key() == Qt::Key_Left ? SwipePanes::Side::end : SwipePanes::Side::start))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Rewrites the rows from the state and chooses the view. The loaded messages come first and,
// during a load, the placeholders follow them, so a first load shows skeletons alone and a later
// page adds them at the bottom. Everything is read from the state at each call, so repeated calls
// do no harm to the result.
void MailboxPage::showState() {
    const QList<MailboxMessage>& messages = m_folder.messages();
    const bool loading = m_folder.isLoading();
    QList<MailRow> rows;
    rows.reserve(messages.size() + (loading ? kPlaceholders : 0));
    for (int i = 0; i < messages.size(); ++i)
        rows.append(MailRow{i, messages.at(i)});
    if (loading)
        for (int i = 0; i < kPlaceholders; ++i)
            rows.append(MailRow{int(messages.size()) + i, std::nullopt});
    m_rows->setItems(std::move(rows));
    // The empty view needs both no messages and no load under way; otherwise "Писем нет" would
    // flash up before the first answer.
    const bool showList = !messages.isEmpty() || loading;
    m_list->setVisible(showList);
    m_emptyArea->setVisible(!showList);
    // Called after the visibility is set, because placeHeader looks at whether the list is
    // visible.
    placeHeader();
}

// Fills a row's host with a tile or a skeleton. It also drives the paging: binding the last loaded
// message is the sign that the user has come near the end.
void MailboxPage::bindRow(QWidget* host, int row) {
    QLayout* hostLayout = host->layout();
    // takeAt hands over the layout item but not its widget, so both have to be deleted; otherwise
    // a reused host would pile up old tiles.
    while (QLayoutItem* item = hostLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const MailRow& data = m_rows->item(row);
    const int loaded = int(m_folder.messages().size());
    // Reaching the last loaded message asks for the next page, once, after this frame.
    if (data.message && row == loaded - 1 && !m_folder.isLoading() && m_folder.canLoadMore()) {
        MailboxState* folder = &m_folder;
        // The load is put off because a change in the loading flag runs showState, which replaces
        // the model's items, and the references taken from them here are still in use. The
        // conditions are tested again since the state may have changed by the time the timer
        // fires, for instance through an earlier request for the same row.
        QTimer::singleShot(0, this, [folder] {
            if (!folder->isLoading() && folder->canLoadMore())
                spawn(folder, [folder] { return folder->loadMessages(); }, "_MailboxState.loadMessages");
        });
    }
    if (!data.message) {
        auto* skeleton = new InfoCardSkeleton(m_kit, kTileHeight - 8, 12, 0, host);
        skeleton->setAccessibleName(QStringLiteral("Загрузка"));
        hostLayout->addWidget(skeleton);
        return;
    }
    const MailboxMessage& message = *data.message;
    MailMessageTile::Settings settings;
    settings.onOpen = [this](const QString& href) {
        if (m_hooks.openMessage)
            m_hooks.openMessage(href);
    };
    // The action is set for unread letters alone; a read one gets a tile without it.
    if (!message.isRead) {
        MailboxState* folder = &m_folder;
        // The href is copied into the handler, since the model's row may be replaced long before
        // the user acts on the tile.
        settings.onMarkAsRead = [folder, href = message.href] {
            spawn(folder, [folder, href] { return folder->markMessageAsRead(href); }, "_MailboxState.markMessageAsRead");
        };
    }
    auto* tile = new MailMessageTile(m_kit, message, std::move(settings), host);
    tile->surface()->setAccessibleName(spokenName(message));
    tile->setAccessibleName(spokenName(message));
    hostLayout->addWidget(tile);
}

// Builds the folders panel as a snapshot: the owner, the standard folders in display order, then
// the custom ones under a heading that folds. Apart from the theme nothing in it is bound, so
// folders that change while it is open appear at the next opening.
QWidget* MailboxPage::makeFoldersPanel(QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("MailboxPage__folders"));
    panel->setAutoFillBackground(true);
    followTheme(m_kit, panel, [panel](const ZanthTheme& theme) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, barColour(theme));
        panel->setPalette(palette);
    });
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(0);
    column->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), kPanelGlyph, 20, qcolor(m_kit.theme().colors().typographyGrey), panel), 0,
                      Qt::AlignHCenter);
    // Without a mailbox, or with one that has no owner, the name line is left out.
    if (const auto& mailbox = m_mail.currentMailbox(); mailbox && mailbox->owner) {
        auto* owner = themedText(m_kit, mailbox->owner->displayName.left(512),
                                 [](const ZanthTheme& theme) {
                                     TextStyle style = theme.text(TextRole::bodySmall);
                                     style.colour = qcolor(theme.colors().typographyGrey);
                                     return style;
                                 },
                                 panel);
        owner->setMaxLines(1);
        owner->setEllipsis(true);
        column->addWidget(owner);
    }
    const std::optional<MailboxFolder>& current = m_folder.currentFolder();
    // Adds one row and returns it so that the caller can adjust or fold it. A row that is not
    // tappable gets neither a tap handler nor keyboard focus; the custom folders' heading uses
    // this and sets its own.
    const auto addRow = [&](const MailboxFolder& folder, const QString& image, Argb tile, bool indented, bool tappable) {
        auto* row = new InkSurface(panel);
        row->setObjectName(QStringLiteral("MailboxFolderRow"));
        row->setFixedHeight(50);
        const QString title = folderName(folder).left(512);
        row->setAccessibleName(title);
        auto* line = new QHBoxLayout(row);
        // The indent sets custom folders off from the rest: a title starts at 36 + 12 = 48 in a
        // plain row and at 32 + 36 + 12 = 80 in an indented one.
        line->setContentsMargins(indented ? 32 : 0, 4, 0, 4);
        line->setSpacing(12);
        auto* picture = new QWidget(row);
        picture->setObjectName(image.isEmpty() ? QStringLiteral("MailboxFolderNoPicture") : image);
        // The size is fixed even when there is no image, so that titles line up whether or not a
        // row has a picture.
        picture->setFixedSize(36, 36);
        if (!image.isEmpty()) {
            picture->setAutoFillBackground(true);
            QPalette palette = picture->palette();
            palette.setColor(QPalette::Window, qcolor(tile));
            picture->setPalette(palette);
            auto* centre = new QVBoxLayout(picture);
            // Margins of 6 on each side of the 36 pixel tile leave exactly the 24 that the mark
            // needs.
            centre->setContentsMargins(6, 6, 6, 6);
            UIImageView::Settings mark;
            mark.source = image;
            mark.fit = BoxFit::contain;
            mark.width = 24;
            mark.height = 24;
            centre->addWidget(new UIImageView(m_kit, mark, picture));
        }
        line->addWidget(picture);
        // Compared once, as the row is built; with no current folder no row is marked.
        const bool chosen = current && *current == folder;
        auto* text = themedText(m_kit, title,
                                [chosen](const ZanthTheme& theme) { return theme.text(TextRole::bodyLarge).withWeight(chosen ? 500 : 400); },
                                row);
        text->setMaxLines(1);
        text->setEllipsis(true);
        line->addWidget(text, 1, Qt::AlignVCenter);
        if (tappable) {
            row->setFocusPolicy(Qt::StrongFocus);
            // The folder is captured by copy because the standard links sit in a list local to
            // this function, gone by the time of a tap. Closing comes last: a hook that destroys
            // the panel destroys this row and its handler too.
            row->setOnTap([this, folder, panel] {
                m_folder.selectFolder(folder);
                if (m_hooks.closeSheet)
                    m_hooks.closeSheet(panel);
            });
        }
        column->addWidget(row);
        return row;
    };
    QList<MailboxLink> standard;
    std::optional<MailboxLink> foldersLink;
    for (const MailboxLink& link : m_mail.folders()) {
        // If several links have this type, the first one becomes the heading.
        if (link.rel == MailboxLinkType::folders && !foldersLink)
            foldersLink = link;
        // A link whose type has no display order is left out of the standard rows. The sort below
        // relies on this filter, as it dereferences the order without a check.
        if (mailbox_link_type::displayOrder(link.rel))
            standard.append(link);
    }
    // Stable, so links with equal order stay as the mail state listed them.
    std::stable_sort(standard.begin(), standard.end(), [](const MailboxLink& a, const MailboxLink& b) {
        return *mailbox_link_type::displayOrder(a.rel) < *mailbox_link_type::displayOrder(b.rel);
    });
    for (const MailboxLink& link : standard)
        addRow(link, mailbox_link_type::image(link.rel), tileColour(link.rel), false, true);
    // The custom folders hang on this link: without it neither the heading nor any of them is
    // shown.
    if (foldersLink) {
        InkSurface* heading = addRow(*foldersLink, mailbox_link_type::image(MailboxLinkType::folders),
                                     tileColour(MailboxLinkType::folders), false, false);
        heading->setObjectName(QStringLiteral("MailboxCustomFoldersHeading"));
        // The group starts expanded; its heading folds it.
        auto* arrow = new GlyphIcon(ZanthTheme::iconFamily(), kPanelGlyph, 16, qcolor(m_kit.theme().colors().typographyGrey), heading);
        heading->layout()->addWidget(arrow);
        QList<QWidget*> children;
        for (const MailboxCustomFolder& custom : m_mail.customFolders())
            children << addRow(custom, QStringLiteral("packages/zanth_common/assets/images/mail/folder.png"), kMailboxStyle.customFolderTile, true, true);
        heading->setFocusPolicy(Qt::StrongFocus);
        // The rows are siblings of the heading, so folding hides them one by one, and the first
        // stands for the whole group. isHidden asks whether a row was hidden explicitly, which
        // does not depend on the panel being on screen. From the expanded start, the first tap
        // gives expand = false, hides the rows and turns the arrow by half. With no custom folders
        // expand is always true and the arrow stays at 0.
        heading->setOnTap([children, arrow] {
            const bool expand = children.isEmpty() || children.first()->isHidden();
            for (QWidget* child : children)
                child->setVisible(expand);
            arrow->setTurns(expand ? 0 : 0.5);
        });
    }
    // Takes up the spare height, so the rows stay together at the top, also after the group is
    // folded.
    column->addStretch(1);
    return panel;
}

} // namespace zanth::mail
