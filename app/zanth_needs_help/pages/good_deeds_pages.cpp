/*
 * Builds four pages: a menu, the list of open help requests, the archive grid and a single
 * request. The menu and the single request are laid out once, in their constructors. The list and
 * the archive each own a store, bind to its loading flag, error and items, and on a change throw
 * their varying part away and build it anew from the store. Once something is shown, those
 * rebuilds go through one queued call, so a burst of changes costs one rebuild. Taps leave through
 * the context's callbacks, each tested first, so an unset one makes the tap do nothing.
 */
#include "good_deeds_pages.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/app_bar_central_notifications.h"
#include "zanth_common/ui/kit/decorated_box.h"
#include "zanth_common/ui/kit/for_homies_action_button.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_info_tip.h"
#include "zanth_common/ui/kit/zanth_link.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/needs_help_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/services/settings/texts_preinstalled.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_needs_help/ui/good_deeds_widgets.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace zanth::needs_help {

namespace {

// A code point of Unicode's private use area: it has a picture only in the font it was drawn for,
// so use it with ZanthTheme::iconFamily().
constexpr char32_t kArchiveGlyph = 59723;

// Puts the app bar first in a column without margins. The caller adds its body with stretch 1, so
// the bar keeps its height and the body takes the rest. Both pages that cast or extend this layout
// later rely on it being a QVBoxLayout.
QVBoxLayout* pageLayout(QWidget* page, KitContext& kit, const QString& title, bool notifications = true,
                        std::function<void()> onBack = {}) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = title;
    bar.onBack = std::move(onBack);
    if (notifications)
        bar.actions = {new AppBarCentralNotifications(kit)};
    layout->addWidget(new ZanthAppBar(kit, bar, page));
    return layout;
}

// The kit's controls take the focus on an inner surface, unnamed or named by a test id: the stop
// is named by the control's text, so a screen reader reads what the eye sees.
void nameStops(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    // The search goes through all levels of children, so call this after the control has built its
    // inner widgets. Only stops the Tab key reaches are touched, and a name that is neither empty
    // nor starts with '@' is kept.
    for (QWidget* stop : control->findChildren<QWidget*>())
        if ((stop->focusPolicy() & Qt::TabFocus) &&
            (stop->accessibleName().isEmpty() || stop->accessibleName().startsWith(QLatin1Char('@'))))
            stop->setAccessibleName(name);
}

// Rebuilds a page once per turn of the event loop however many of its observables changed.
void scheduleOnce(QObject* owner, bool& queued, std::function<void()> rebuild) {
    // The flag is held by reference, so it must live as long as the owner; both callers pass a
    // member of the owner itself. When loading, error and items change in one turn, the first call
    // queues the rebuild and the other two return here.
    if (queued)
        return;
    queued = true;
    // The owner is the timer's context, so a page deleted before the timer fires gets no call. The
    // delay also keeps the rebuild, which deletes widgets, out of the notification that asked for
    // it.
    QTimer::singleShot(0, owner, [&queued, rebuild = std::move(rebuild)] {
        // Cleared before the rebuild, so that a change reported while it runs queues another one
        // instead of being lost.
        queued = false;
        rebuild();
    });
}

ZanthMarkdownContent* markdown(const NeedsHelpPagesContext& c, const QString& text, QWidget* parent) {
    ZanthMarkdownContent::Settings s;
    s.text = text;
    s.imageHeight = 196;
    s.backendContent = true;
    // Copies the callback alone, since the context is only a reference here and the tap comes long
    // after this call. A tap that gives no start index opens the gallery at 0.
    s.onImageTap = [open = c.openGallery](QWidget*, const QStringList& urls, std::optional<int> start) {
        if (open)
            open(urls, start.value_or(0));
    };
    return new ZanthMarkdownContent(*c.kit, s, parent);
}

} // namespace

ForHomiesGoodDeedsMain::ForHomiesGoodDeedsMain(NeedsHelpPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("ForHomiesGoodDeedsMain"));
    KitContext& kit = *m_c.kit;
    QVBoxLayout* layout = pageLayout(this, kit, QStringLiteral("Добрые дела"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, m_c.bottomPadding);
    column->setSpacing(16);
    // The texts are UTF-8 literals and are decoded with fromUtf8 below. The picture is a bare file
    // name: "volunteer.png" becomes "packages/zanth_common/assets/images/menu/volunteer.png".
    const struct {
        const char* title;
        const char* picture;
        std::function<void()> tap;
    } rows[] = {
        {"Волонтерство", "volunteer.png", m_c.openVolunteering},
        {"Добрые дела", "goodDeeds.png", m_c.openGoodDeeds},
    };
    for (const auto& row : rows) {
        ZanthMenuListTile::Settings s;
        s.title = QString::fromUtf8(row.title);
        s.picture = QStringLiteral("packages/zanth_common/assets/images/menu/") + QString::fromUtf8(row.picture);
        // The callback is copied because the table is a local of the constructor and is gone by
        // the time of a tap.
        s.onTap = [tap = row.tap] {
            if (tap)
                tap();
        };
        auto* tile = new ZanthMenuListTile(kit, std::move(s), content);
        tile->setObjectName(QStringLiteral("ForHomiesGoodDeedsMain__row"));
        nameStops(tile, tile->titleView()->text());
        m_rows << tile;
        column->addWidget(tile);
    }
    // Takes the spare height, so the tiles stay at the top of a tall page.
    column->addStretch(1);
    // The local variable does not hide the namespace of the same name: before "::" the compiler
    // looks only for namespaces and types.
    layout->addWidget(layout::transparentScrollArea(content, this), 1);
}

// The context has been moved from by the time the store is made, so the store reads its repository
// from m_c. This needs m_c to be declared before m_state in the class.
ForHomiesGoodDeedsPage::ForHomiesGoodDeedsPage(NeedsHelpPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_state(std::make_unique<NeedsHelpState>(m_c.repository)) {
    setObjectName(QStringLiteral("ForHomiesGoodDeedsPage"));
    pageLayout(this, *m_c.kit, QStringLiteral("Добрые дела"));
    NeedsHelpState* state = m_state.get();
    // Without a frame the rebuild runs at once, so the page need not wait a turn for its first
    // content. From then on every change goes through the queue. The lambda is copied into the
    // bindings and holds nothing but the page.
    const auto schedule = [this] {
        if (!m_frame)
            return rebuild();
        scheduleOnce(this, m_rebuildQueued, [this] { rebuild(); });
    };
    // Started first, so the first look is the loading one rather than an empty page.
    spawn(this, state->initialize(), "ForHomiesGoodDeedsPage::initialize");
    bindAll(this, {state->bindableIsLoading(), state->bindableError()}, schedule);
    // The new list is ignored: rebuild() reads everything from the store, so it makes no
    // difference which of the observables fired.
    bind(this, state->bindableItems(), [schedule](const QList<CmsNeedsHelpInfo>&) { schedule(); });
}

// The store is disposed here, then freed with the members. The child widgets go after that, in
// QWidget's destructor, so their own teardown must not touch the store.
ForHomiesGoodDeedsPage::~ForHomiesGoodDeedsPage() { m_state->dispose(); }

// Replaces the whole frame rather than patching it. Pointers taken earlier from frame(),
// archiveButton(), cards() or contacts() are stale after this, which is why the members are
// cleared together with the frame.
void ForHomiesGoodDeedsPage::rebuild() {
    KitContext& kit = *m_c.kit;
    delete m_frame;
    m_frame = nullptr;
    m_archive = nullptr;
    m_cards.clear();
    m_contacts.clear();
    NeedsHelpState* state = m_state.get();

    // Has no parent yet: it is filled first and handed to the frame through its settings at the
    // end.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, m_c.bottomPadding);
    column->setSpacing(24);
    ZanthInfoTip::Settings tip;
    tip.text = QString::fromUtf8(kTip);
    tip.background = QColor::fromRgba(kNeedsHelpStyle.tip);
    tip.textColour = QColor::fromRgba(kNeedsHelpStyle.onTip);
    auto* tipView = new ZanthInfoTip(kit, tip, content);
    tipView->setObjectName(QStringLiteral("ForHomiesGoodDeedsPage__tip"));
    column->addWidget(tipView);

    // Without accomplished requests there is nothing to open, so the button is left out and
    // archiveButton() gives null.
    if (!state->achievedItems().isEmpty()) {
        ForHomiesActionButton::Settings b;
        b.title = QStringLiteral("Архив добрых дел");
        b.icon = new GlyphIcon(ZanthTheme::iconFamily(), kArchiveGlyph, 20, QColor::fromRgba(kNeedsHelpStyle.onTip));
        b.iconTileColour = QColor::fromRgba(kNeedsHelpStyle.tip);
        b.onTap = [open = m_c.openArchive] {
            if (open)
                open();
        };
        m_archive = new ForHomiesActionButton(kit, b, content);
        m_archive->setObjectName(QStringLiteral("ForHomiesGoodDeedsPage__archive"));
        nameStops(m_archive, b.title);
        column->addWidget(m_archive);
    }

    const QList<CmsNeedsHelpInfo> actual = state->actualItems();
    // An empty list adds no widget at all; an empty one would still cost the column a second gap
    // of 24.
    if (!actual.isEmpty()) {
        auto* list = new QWidget(content);
        list->setObjectName(QStringLiteral("ForHomiesGoodDeedsPage__items"));
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(12);
        for (const CmsNeedsHelpInfo& item : actual) {
            ZanthShadowedListItem::Settings s;
            s.title = item.title;
            s.picture = item.imageUrl(m_c.storageBase);
            s.height = 88;
            // The item is copied into the tap, since the loop variable refers to a local list that
            // ends with this method.
            s.onTap = [open = m_c.openDetail, item] {
                if (open)
                    open(item);
            };
            auto* card = new ZanthShadowedListItem(kit, std::move(s), list);
            card->setObjectName(QStringLiteral("ForHomiesGoodDeedsPage__item"));
            nameStops(card, item.title);
            m_cards << card;
            rows->addWidget(card);
        }
        column->addWidget(list);
    }

    // Built on every pass, whatever the store holds. With no HR contacts in the context the
    // heading and the department's name still show.
    auto* contacts = new QWidget(content);
    contacts->setObjectName(QStringLiteral("GoodDeedsPage__contacts"));
    auto* block = new QVBoxLayout(contacts);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(8);
    auto* heading = new TextView(QStringLiteral("КОНТАКТЫ"),
                                 kit.theme().text(TextRole::labelLarge).withColour(qcolor(kit.theme().colors().secondaryText)),
                                 contacts);
    block->addWidget(heading);
    block->addWidget(new TextView(QStringLiteral("Департамент по работе с персоналом"),
                                  kit.theme().text(TextRole::bodyLarge), contacts));
    for (const HrContact& person : m_c.hrContacts) {
        ZanthLink::Settings l;
        l.text = person.name;
        // Login and suffix are joined with nothing between them, so the suffix has to bring its
        // own "@" and the login must come without a domain.
        l.onTap = [open = m_c.openUser, upn = person.login + m_c.loginSuffix] {
            if (open)
                open(upn);
        };
        auto* link = new ZanthLink(kit, l, contacts);
        link->setObjectName(QStringLiteral("GoodDeedsPage__contact"));
        nameStops(link, person.name);
        m_contacts << link;
        // The alignment keeps the link at its own width; without it the link would be stretched
        // across the column.
        block->addWidget(link, 0, Qt::AlignLeft);
    }
    column->addWidget(contacts);
    column->addStretch(1);

    ForHomiesContentWrapper::Settings s;
    s.loading = state->isLoading();
    // The text is set only for a real error, so the wrapper can tell "no error" from an error with
    // a text.
    if (!state->error().isEmpty())
        s.errorText = state->error();
    // The refresh is tied to the store, not to the frame: a rebuild while it runs deletes the
    // frame, and the work must not hang on that.
    s.onRefresh = [state] { spawn(state, state->refresh(), "NeedsHelpState::refresh"); };
    s.content = content;
    m_frame = new ForHomiesContentWrapper(kit, std::move(s), this);
    m_frame->setObjectName(QStringLiteral("ForHomiesGoodDeedsPage__frame"));
    // The cast holds because pageLayout() installed a QVBoxLayout. The old frame has left the
    // layout with its deletion, so the new one lands right below the app bar.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_frame, 1);
    // A child made under an already visible parent starts hidden, as happens on each rebuild after
    // the page is on screen.
    m_frame->show();
}

GoodDeedsAchievePage::GoodDeedsAchievePage(NeedsHelpPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_store(std::make_unique<GoodDeedsAchievePageStateLocal>(m_c.repository)) {
    setObjectName(QStringLiteral("GoodDeedsAchievePage"));
    KitContext& kit = *m_c.kit;
    QVBoxLayout* layout = pageLayout(this, kit, QStringLiteral("Архив добрых дел"), false);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 24, 0, m_c.bottomPadding);
    column->setSpacing(0);
    // This holder and the scroll area around it stay for the life of the page; rebuild() swaps
    // only what is inside. So the pull-to-refresh below is attached once and survives every
    // rebuild.
    m_content = new QWidget(body);
    m_content->setObjectName(QStringLiteral("GoodDeedsAchievePage__content"));
    auto* inner = new QVBoxLayout(m_content);
    inner->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_content);
    column->addStretch(1);
    QScrollArea* scroll = layout::transparentScrollArea(body, this);
    scroll->setObjectName(QStringLiteral("GoodDeedsAchievePage__body"));
    layout->addWidget(scroll, 1);
    NeedsHelpState* state = &m_store->needsHelpState();
    // What a lambda captures lives in the lambda, not in the coroutine. The pointer is read before
    // the first suspension and nothing captured is used after it; keep it so when adding steps
    // here.
    new PullToRefresh(scroll, [state]() -> QCoro::Task<void> {
        auto refreshing = state->refresh();
        co_await std::move(refreshing);
    }, qcolor(kit.theme().colors().progress));

    // Each rebuild leaves exactly one of the three set, so all three null means that nothing has
    // been built yet, and the first build runs at once.
    const auto schedule = [this] {
        if (!m_grid && !m_skeleton && !m_empty)
            return rebuild();
        scheduleOnce(this, m_rebuildQueued, [this] { rebuild(); });
    };
    m_store->initialize();
    bindAll(this, {state->bindableIsLoading(), state->bindableError()}, schedule);
    bind(this, state->bindableItems(), [schedule](const QList<CmsNeedsHelpInfo>&) { schedule(); });
}

GoodDeedsAchievePage::~GoodDeedsAchievePage() { m_store->dispose(); }

void GoodDeedsAchievePage::rebuild() {
    KitContext& kit = *m_c.kit;
    // Deleting null does nothing, so the first pass needs no check. All three are reset because
    // the code below sets just one, and the accessors must give null for the others.
    delete m_grid;
    delete m_skeleton;
    delete m_empty;
    m_grid = nullptr;
    m_skeleton = nullptr;
    m_empty = nullptr;
    NeedsHelpState& state = m_store->needsHelpState();
    auto* inner = static_cast<QVBoxLayout*>(m_content->layout());
    const QList<CmsNeedsHelpInfo> achieved = state.achievedItems();
    // Loading comes first, so a refresh shows the skeleton even when items are at hand. An error
    // comes next and hides the items: with five accomplished requests and an error, the grid's
    // test fails on its second half and the empty result shows, titled with the error. With
    // neither items nor error the title keeps its default.
    if (state.isLoading()) {
        m_skeleton = new GoodDeedsGrid(m_content);
        m_skeleton->setObjectName(QStringLiteral("GoodDeedsAchievePage__skeleton"));
        // Four placeholders, whatever the number of requests to come.
        for (int i = 0; i < 4; ++i)
            m_skeleton->addTile(new NeedHelpPersonSkeleton(kit));
        inner->addWidget(m_skeleton);
    } else if (!achieved.isEmpty() && state.error().isEmpty()) {
        m_grid = new GoodDeedsGrid(m_content);
        for (const CmsNeedsHelpInfo& item : achieved) {
            // The detail page is made only once there is a callback to take it, as it has no
            // parent that would delete it. The page is captured by pointer, which holds because
            // the tile sits inside it; the item is copied, since the list is local.
            auto open = [this, item] {
                if (m_c.showSheet)
                    m_c.showSheet(new NeedsHelpDetailPage(m_c, item, true));
            };
            m_grid->addTile(new GoodDeedsAvatar(kit, item, m_c.storageBase, open, true));
        }
        inner->addWidget(m_grid);
    } else {
        ZanthEmptyResult::Settings e;
        if (!state.error().isEmpty())
            e.title = state.error();
        e.description = QStringLiteral("По вашему запросу ничего не найдено");
        m_empty = new ZanthEmptyResult(kit, e, m_content);
        inner->addWidget(m_empty);
    }
}

NeedsHelpDetailPage::NeedsHelpDetailPage(NeedsHelpPagesContext context, CmsNeedsHelpInfo item, bool inSheet,
                                         QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_item(std::move(item)) {
    setObjectName(QStringLiteral("NeedsHelpDetailPage"));
    KitContext& kit = *m_c.kit;
    std::function<void()> back;
    // Outside a sheet the handler stays empty. In a sheet the page passes itself, so that the
    // program knows which sheet to close.
    if (inSheet)
        back = [close = m_c.closeSheet, this] {
            if (close)
                close(this);
        };
    QVBoxLayout* layout = pageLayout(this, kit, QStringLiteral("Добрые дела"), true, std::move(back));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    // Unlike the other pages, this one takes its bottom margin from the layout helper and not from
    // the context. Margins are whole pixels, hence the rounding.
    column->setContentsMargins(24, 24, 24, int(std::lround(layout::defaultBottomPadding(1280, false))));
    Decoration cardLook;
    cardLook.fill = qcolor(kit.theme().colors().background);
    cardLook.radii = CornerRadii::all(12);
    auto* card = new DecoratedBox(cardLook, body);
    card->setObjectName(QStringLiteral("NeedsHelpDetailPage__card"));
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(16, 16, 16, 16);
    inside->setSpacing(16);
    auto* title = new TextView(m_item.title, kit.theme().text(TextRole::headlineSmall).withWeight(QFont::Medium), card);
    title->setAccessibleName(m_item.title);
    inside->addWidget(title);

    auto* header = new QWidget(card);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* avatar = new GoodDeedsAvatar(kit, m_item, m_c.storageBase, {}, false, header);
    // Width divided by the grid's ratio gives the height, so the picture keeps the shape of a grid
    // tile. A ratio of 0.5, for example, would make it 268 high.
    avatar->setFixedSize(134, int(std::lround(134 / GoodDeedsGrid::kRatio)));
    row->addWidget(avatar, 0, Qt::AlignTop);
    auto* tiles = new QWidget(header);
    auto* tileColumn = new QVBoxLayout(tiles);
    tileColumn->setContentsMargins(0, 0, 0, 0);
    tileColumn->setSpacing(12);
    // The date's tile is always there, the next two depend on the request. The order of these
    // calls is also the order of tileLabels().
    tileColumn->addWidget(infoTile(QStringLiteral("Дата публикации"), m_item.formatedCreatedDate(),
                                   QStringLiteral("packages/zanth_common/assets/images/calendar/date_calendar.png"), {},
                                   tiles));
    const auto attributes = m_item.additionalAttributes;
    // A recipient that is missing and one that is empty are treated alike: no tile.
    if (attributes && attributes->recipient && !attributes->recipient->isEmpty())
        tileColumn->addWidget(infoTile(QStringLiteral("Получатель"), attributes->recipient, {}, {}, tiles));
    if (attributes && attributes->bankCardNumber) {
        const QString number = *attributes->bankCardNumber;
        // The one tile with a tap, which copies the number. The tap holds its own copy of the
        // text, as the attributes are local here.
        tileColumn->addWidget(infoTile(TextsPreinstalled::cardNumber(), number, {}, [copy = m_c.copy, number] {
            if (copy)
                copy(number);
        }, tiles));
    }
    tileColumn->addStretch(1);
    row->addWidget(tiles, 1);
    inside->addWidget(header);

    inside->addWidget(new TextView(QStringLiteral("Описание"), kit.theme().text(TextRole::titleMedium), card));
    Decoration boxLook;
    boxLook.radii = CornerRadii::all(8);
    boxLook.border = Border{qcolor(kit.theme().colors().outline), 1};
    auto* box = new DecoratedBox(boxLook, card);
    box->setObjectName(QStringLiteral("NeedsHelpDetailPage__description"));
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(12, 12, 12, 12);
    // A request without attributes gets an empty text; the heading and the box stay.
    boxColumn->addWidget(markdown(m_c, attributes ? attributes->content : QString(), box));
    inside->addWidget(box);
    column->addWidget(card);
    column->addStretch(1);
    layout->addWidget(layout::transparentScrollArea(body, this), 1);
}

// Builds a label over a value and returns the widget to put in the layout: the tile itself, or a
// clickable around it when there is a tap. It also records the label, so call it once for each
// tile shown.
QWidget* NeedsHelpDetailPage::infoTile(const QString& label, const std::optional<QString>& value,
                                       const QString& picture, std::function<void()> onTap, QWidget* parent) {
    KitContext& kit = *m_c.kit;
    m_labels << label;
    // Made without a parent, because who takes it is settled only at the end: the given parent or
    // the clickable.
    auto* tile = new QWidget;
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new TextView(label, kit.theme().text(TextRole::bodySmall).withColour(
                                              qcolor(kit.theme().colors().secondaryText)), tile));
    auto* line = new QWidget(tile);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (!picture.isEmpty()) {
        UIImageView::Settings p;
        p.source = picture;
        p.height = 12;
        p.width = 12;
        p.fit = BoxFit::contain;
        auto* icon = new UIImageView(kit, p, line);
        icon->setFixedSize(12, 12);
        row->addWidget(icon, 0, Qt::AlignVCenter);
    }
    // A missing value shows as an empty line under its label; leaving the tile out is up to the
    // caller.
    auto* text = new TextView(value.value_or(QString()), kit.theme().text(TextRole::bodyLarge), line);
    text->setMaxLines(3);
    text->setObjectName(QStringLiteral("NeedsHelpDetailPage__value"));
    row->addWidget(text, 1);
    column->addWidget(line);
    if (!onTap) {
        tile->setParent(parent);
        return tile;
    }
    ZanthClickable::Settings c;
    c.onTap = std::move(onTap);
    // Any tile with a tap lands in this member, so no more than one per page may have one: a
    // second would replace the card number's tile in cardNumberTile().
    m_cardTile = new ZanthClickable(kit, tile, c, parent);
    m_cardTile->setObjectName(QStringLiteral("NeedsHelpDetailPage__cardNumber"));
    // The stop is named by the label, so the screen reader tells what the number is.
    nameStops(m_cardTile, label);
    return m_cardTile;
}

} // namespace zanth::needs_help
