/*
 * Shows one event and keeps it in step with its store. The local page state holds the loading
 * flags and, once it is there, the ActivityState with the event itself. Changes to the flags, the
 * event, its like state or the theme lead to one rebuild in the next turn of the event loop, which
 * draws a skeleton, a failure message or the content. The favourite button and the view count
 * change more often and are refreshed in place, without a rebuild. Actions that leave the page go
 * through callbacks in the context.
 */
#include "activity_page.h"

#include "zanth_activities/ui/activity_row.h"
#include "zanth_common/models/content/user_actions.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/content/like_button.h"
#include "zanth_common/ui/components/content/like_state_local.h"
#include "zanth_common/ui/components/content/zanth_read_more.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_attachment_button.h"
#include "zanth_common/ui/kit/zanth_cms_contacts_section.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::activities {

namespace {

// These codes lie in Unicode's private use area and mean something just in the icon font, so they
// have to be drawn with ZanthTheme::iconFamily().
constexpr char32_t kClockGlyph = 0xE825;
constexpr char32_t kPinGlyph = 0xE8A0;
constexpr char32_t kFavoriteGlyph = 0xE94A;
constexpr char32_t kShareGlyph = 0xE81E;
constexpr char32_t kEyeGlyph = 0xE8E6;

// Made without a parent: the layout it is added to gives it one and with it an owner.
QWidget* gap(int height) {
    auto* space = new QWidget;
    space->setFixedHeight(height);
    return space;
}

// A glyph and a text of up to two lines beside it, 24 in from the sides.
QWidget* iconLine(KitContext& kit, char32_t glyphCode, const QString& text, const QString& name) {
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(24, 0, 24, 0);
    line->setSpacing(8);
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), glyphCode, 20, qcolor(kit.theme().colors().brandGreen));
    // Aligned to the top, so the icon stays beside the first line when the text wraps to a second.
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* label = themedText(kit, text, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, row);
    label->setMaxLines(2);
    label->setAccessibleName(text);
    line->addWidget(label, 1);
    return row;
}

} // namespace

// The page state is built from m_context.store, so m_context has to be initialized before m_state.
ActivityPage::ActivityPage(ActivityPageContext context, std::int64_t id, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)),
      m_state(std::make_unique<ActivityPageStateLocal>(m_context.store, id)) {
    setObjectName(QStringLiteral("ActivityPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bindings are in place before initialize starts, so no change made by the load is missed.
    bindAll(this, {m_state->bindableIsPreLoader(), m_state->bindableIsPreLoaderDescription()},
            [this] { scheduleRebuild(); });
    // The event's store can arrive later than the page. Its own properties can be bound from that
    // moment, which is what watchStore does.
    bind(this, m_state->bindableActivityState(), [this](ActivityState*) { watchStore(); });
    connect(m_context.kit, &KitContext::themeChanged, this, [this] { scheduleRebuild(); });
    // Draws the state as it is before the load, so the page has a body from the start.
    rebuild();
    spawn(m_state.get(), m_state->initialize(), "ActivityPageStateLocal::initialize");
}

// Disposes the state while it still exists; the member itself is freed after this body.
ActivityPage::~ActivityPage() { m_state->dispose(); }

// Accepts digits alone and gives 0 for anything else: "42" gives 42, while "-5", "+5", " 5" and
// "12a" give 0. The check comes first because toLongLong would accept a sign and spaces around the
// number.
std::int64_t ActivityPage::parseId(const QString& text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    bool ok = false;
    // Empty text passes the loop but fails here and gives 0. So does a number too large for 64
    // bits: 9223372036854775807 is kept, one more gives 0.
    const qlonglong id = text.toLongLong(&ok);
    return ok ? id : 0;
}

// With both dates the result is "start - end", with one of them that date alone, and with neither
// an empty string, for which the caller adds no line. A date that is present but invalid counts as
// missing.
QString ActivityPage::timeString(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) {
    const bool hasStart = start && start->isValid();
    const bool hasEnd = end && end->isValid();
    if (hasStart && hasEnd)
        return ExtDateTime::ruMonthDayTime(*start) + QStringLiteral(" - ") + ExtDateTime::ruMonthDayTime(*end);
    if (hasStart)
        return ExtDateTime::ruMonthDayTime(*start);
    if (hasEnd)
        return ExtDateTime::ruMonthDayTime(*end);
    return {};
}

void ActivityPage::watchStore() {
    ActivityState* store = m_state->activityState();
    // Does nothing until a store exists, and binds to the first one it meets. The flag stays set,
    // so further notifications do not add a second set of bindings, which would repeat every
    // refresh.
    if (!store || m_watchingStore)
        return;
    m_watchingStore = true;
    // The event and its like state decide which parts the content has, so they need a rebuild. The
    // busy flag touches the favourite button alone.
    bindAll(this, {store->bindableActivity(), store->bindableLikeState()}, [this] { scheduleRebuild(); });
    bind(this, store->bindableIsChanging(), [this](bool) { refreshFavorite(); });
    watchErrors(store);
    // The store may already hold the event when it is first seen, so the page is redrawn without
    // waiting for a change.
    scheduleRebuild();
}

void ActivityPage::watchErrors(ActivityState* store) {
    // One dialog for each error: shown once it appears, the error cleared when it closes, however
    // often the page is rebuilt meanwhile.
    bind(this, store->bindableError(), [this, store](const QString& error) {
        // An empty text means the error was cleared. This also stops the clearError call below
        // from opening another dialog through this same binding.
        if (error.isEmpty() || m_errorShowing || !m_context.showError)
            return;
        m_errorShowing = true;
        QPointer<ActivityPage> guard(this);
        // The dialog waits for the next turn, so it does not open in the middle of a property
        // notification. The text and the request id are read from the store at that time.
        QTimer::singleShot(0, this, [this, guard, store] {
            spawn(this, [this, guard, store]() -> QCoro::Task<void> {
                auto dialog = m_context.showError(store->error(), store->requestId());
                co_await std::move(dialog);
                // The page can be closed while the dialog is open, so the guard is tested before a
                // member is used again.
                if (!guard)
                    co_return;
                m_errorShowing = false;
                store->clearError();
            }, "ActivityPage: error");
        });
    });
}

// Gathers the changes of one turn. If both loading flags flip together, the first sets the timer,
// the second finds it pending, and the page is built once.
void ActivityPage::scheduleRebuild() {
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change that arrives during it can schedule another.
        m_rebuildPending = false;
        rebuild();
    });
}

void ActivityPage::rebuild() {
    KitContext& kit = *m_context.kit;
    // The old body is hidden at once, which takes it out of the layout, but deleted later, so a
    // handler of one of its widgets that is still running can finish.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = nullptr;
    m_frame = nullptr;
    ActivityState* store = m_state->activityState();
    // This is a copy held for the length of the rebuild. What is built from it may run later, so
    // the lambdas below copy the values they need.
    const std::optional<BaseCmsActivity> activity = store ? store->activity() : std::nullopt;
    // Loading comes first, even if an event is already there. After it, a missing store and a
    // store without an event both count as a failed load.
    if (m_state->isPreLoader()) {
        ZanthCmsContentPageWrapper::Settings page;
        page.loading = true;
        page.title = QStringLiteral("Мероприятие");
        m_frame = new ZanthCmsContentPageWrapper(kit, std::move(page), this);
        m_frame->setObjectName(QStringLiteral("ActivityPage__preLoader"));
        m_body = m_frame;
    } else if (!activity) {
        auto* box = new QWidget(this);
        box->setObjectName(QStringLiteral("ActivityPage__failedLoadData"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        ZanthAppBar::Settings bar;
        bar.title = QStringLiteral("Упс...");
        column->addWidget(new ZanthAppBar(kit, bar, box));
        ZanthEmptyResult::Settings empty;
        empty.title = QStringLiteral("Не удалось загрузить данные");
        empty.description = QStringLiteral("Возможно это мероприятие было удалено");
        column->addWidget(new ZanthEmptyResult(kit, empty, box));
        column->addStretch(1);
        m_body = box;
    } else {
        ZanthCmsContentPageWrapper::Settings page;
        page.title = QStringLiteral("Мероприятие");
        page.titleMaxLines = 2;
        page.background = qcolor(kit.theme().colors().background);
        page.imageUrl = activity->imageUrl(m_context.storageBase);
        page.draft = activity->publishStatus == CmsPublishStatus::draft;
        // The header's tap brings no index, so the gallery opens at the first picture.
        page.onImageTap = [open = m_context.openGallery](QWidget*, const QStringList& urls) {
            if (open)
                open(urls, 0);
        };
        // While the description loads, the header with its picture is already shown and a skeleton
        // takes the place of the content.
        page.content = m_state->isPreLoaderDescription()
                           ? new ZanthSkeletonDescription(kit, ZanthSkeletonDescription::Settings{})
                           : buildContent(*activity);
        m_frame = new ZanthCmsContentPageWrapper(kit, std::move(page), this);
        m_frame->setObjectName(QStringLiteral("ActivityPage__frame"));
        m_body = m_frame;
    }
    layout()->addWidget(m_body);
    // A widget added to a parent that is already visible stays hidden until it is shown. In the
    // constructor this just marks the body to appear along with the page.
    m_body->show();
}

// Adds the sections from top to bottom and leaves out those without data. The sections bring their
// own margins or a gap before them, so a missing one leaves no hole. The caller receives a widget
// without a parent and has to place it.
QWidget* ActivityPage::buildContent(const BaseCmsActivity& activity) {
    KitContext& kit = *m_context.kit;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ActivityPage__content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* title = themedText(kit, activity.title, [](const ZanthTheme& t) {
        return t.text(TextRole::headlineSmall).withWeight(500);
    }, content);
    title->setObjectName(QStringLiteral("ActivityPage__title"));
    title->setMaxLines(3);
    title->setAccessibleName(activity.title);
    auto* titleBox = new QWidget(content);
    auto* titleMargin = new QVBoxLayout(titleBox);
    titleMargin->setContentsMargins(24, 24, 24, 24);
    titleMargin->addWidget(title);
    column->addWidget(titleBox);

    const std::optional<QDateTime> start = activity.startDateEvent();
    const std::optional<QDateTime> end = activity.endDateEvent();
    const QString time = timeString(start, end);
    if (!time.isEmpty())
        column->addWidget(iconLine(kit, kClockGlyph, time, QStringLiteral("ActivityPage__time")));

    // The tests run from left to right, so the date is used just when it exists. A rule that says
    // the event does not repeat adds no line.
    if (activity.eventDate && activity.eventDate->recurrenceRule() && !activity.eventDate->isRecurrenceNever()) {
        ZanthListTile::Settings tile;
        tile.value = activity.eventDate->humanFormat();
        tile.valueMaxLines = 3;
        // This style is fixed when the tile is built. A theme change still reaches it, because the
        // page rebuilds on themeChanged.
        TextStyle style = kit.theme().text(TextRole::bodyLarge);
        style.sizePx = 12;
        tile.valueTextStyle = style;
        auto* repeats = new ZanthListTile(kit, tile, content);
        repeats->setObjectName(QStringLiteral("ActivityPage__repeats"));
        repeats->setAccessibleName(*tile.value);
        column->addWidget(repeats);
    }

    // Attributes may be missing. The place and the description then stay empty and their sections
    // are skipped by the same tests that catch empty text.
    const CmsAttributes* attributes = activity.attributes.get();
    const QString place = attributes ? attributes->space.trimmed() : QString();
    // The place was trimmed, so one made of spaces counts as none.
    if (!place.isEmpty()) {
        // The gap separates the place from the lines about time; without dates the place follows
        // the title, whose box already has a bottom margin of 24.
        if (start || end)
            column->addWidget(gap(16));
        column->addWidget(iconLine(kit, kPinGlyph, place, QStringLiteral("ActivityPage__location")));
    }

    const QString description = attributes ? attributes->content : QString();
    if (!description.isEmpty()) {
        auto* box = new QWidget(content);
        box->setObjectName(QStringLiteral("ActivityPage__description"));
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(24, 24, 24, 0);
        lines->setSpacing(8);
        auto* label = themedText(kit, QStringLiteral("Описание"), [](const ZanthTheme& t) {
            TextStyle s = t.text(TextRole::bodySmall).withColour(qcolor(t.colors().secondaryText));
            s.sizePx = 12;
            return s;
        }, box);
        label->setAccessibleName(QStringLiteral("Описание"));
        lines->addWidget(label);
        ZanthMarkdownContent::Settings markdown;
        markdown.text = description;
        markdown.imageHeight = 196;
        markdown.backendContent = true;
        // A picture inside the text reports its position among the pictures; when it has none, the
        // gallery opens at 0.
        markdown.onImageTap = [open = m_context.openGallery](QWidget*, const QStringList& urls,
                                                             std::optional<int> index) {
            if (open)
                open(urls, index.value_or(0));
        };
        auto* text = new ZanthMarkdownContent(kit, markdown);
        // The read-more state belongs to the page state and not to this widget, so a rebuild goes
        // on with the same state object.
        lines->addWidget(new ZanthReadMore(kit, m_state->readMoreState(), text));
        column->addWidget(box);
    }

    const QList<StorageFile> files = activity.attachments();
    if (!files.isEmpty()) {
        column->addWidget(gap(12));
        auto* list = new QWidget(content);
        list->setObjectName(QStringLiteral("ActivityPage__attachmentList"));
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(24, 0, 24, 0);
        rows->setSpacing(8);
        for (const StorageFile& file : files) {
            // A file without a name is known by its download address.
            const QString name = file.filename && !file.filename->isEmpty()
                                     ? *file.filename
                                     : file.url(m_context.storageBase).toString();
            // A tap on a file shows the notice from the context and does not open the file. The
            // callback is copied into the button and may be empty, in which case the tap does
            // nothing.
            auto notice = m_context.showUnderConstruction;
            auto* button = new ZanthAttachmentButton(kit, name, [this, notice] {
                if (notice)
                    spawn(this, notice(), "ActivityPage: attachment");
            }, qcolor(kit.theme().colors().chipFill), list);
            button->setObjectName(QStringLiteral("ActivityPage__attachment"));
            nameStops(button, name);
            rows->addWidget(button);
        }
        column->addWidget(list);
    }

    if (!activity.tags.isEmpty()) {
        auto* tags = new QWidget(content);
        tags->setObjectName(QStringLiteral("ActivityPage__tags"));
        auto* flow = new FlowLayout(tags, 8, 8);
        flow->setContentsMargins(24, 24, 24, 0);
        for (const QString& tag : activity.tags) {
            // The sign is for display alone: a tag "sport" is shown as "#sport", but openTag
            // receives "sport".
            const QString text = QStringLiteral("#") + tag;
            auto* surface = new InkSurface(tags);
            surface->setObjectName(QStringLiteral("ActivityPage__tag"));
            surface->setAccessibleName(text);
            auto* inner = new QHBoxLayout(surface);
            inner->setContentsMargins(2, 2, 2, 2);
            auto* label = themedText(kit, text, [](const ZanthTheme& t) {
                return t.text(TextRole::bodyLarge).withColour(qcolor(t.colors().accentText));
            }, surface);
            label->setMaxLines(1);
            // Lets clicks through to the surface under the label, which handles the tap.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            inner->addWidget(label);
            surface->setOnTap([open = m_context.openTag, tag] {
                if (open)
                    open(tag);
            });
            // Lets the tag take the focus by the Tab key as well as by a click.
            surface->setFocusPolicy(Qt::StrongFocus);
            flow->addWidget(surface);
        }
        column->addWidget(tags);
    }

    // The space above the divider is 14 after a row of tags and 24 without one.
    QWidget* beforeDivider = gap(activity.tags.isEmpty() ? 24 : 14);
    beforeDivider->setObjectName(QStringLiteral("ActivityPage__dividerGap"));
    column->addWidget(beforeDivider);
    column->addWidget(new ZanthDivider(kit, content));

    if (activity.hasContacts()) {
        ZanthCmsContactsSection::Settings contacts;
        contacts.contactName = activity.coordinator();
        contacts.address = activity.address();
        contacts.workPhone = activity.workPhone();
        // The coordinator's own phone comes first. If it is missing, the mobile phone of the
        // attributes is used, and without attributes the field is left unset.
        if (attributes && attributes->coordinatorDto && attributes->coordinatorDto->phone)
            contacts.mobilePhone = attributes->coordinatorDto->phone;
        else if (attributes)
            contacts.mobilePhone = attributes->mobilePhone;
        contacts.padding = QMargins(24, 24, 24, 24);
        auto* section = new ZanthCmsContactsSection(kit, contacts, content);
        section->setObjectName(QStringLiteral("ActivityPage__contacts"));
        column->addWidget(section);
    }

    column->addWidget(buildActions(activity));
    // Leaves 48 free below the buttons, so the end of the page can be scrolled clear of the edge.
    column->addWidget(gap(32 + 16));
    return content;
}

// Builds the row of like, favourite, share and views. The holder and the view label are created
// first and then filled by the refresh methods, which also serve later changes, so the first
// drawing and the updates use the same code.
QWidget* ActivityPage::buildActions(const BaseCmsActivity& activity) {
    KitContext& kit = *m_context.kit;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("ActivityPage__actions"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(24, 12, 24, 32);
    line->setSpacing(8);
    ActivityState* store = m_state->activityState();
    // The like button appears once the like state exists. If that comes later, the binding in
    // watchStore rebuilds the page and the button is added then.
    if (store && store->likeState()) {
        auto* like = new LikeButton(kit, *store->likeState(), 20, {}, row);
        like->setObjectName(QStringLiteral("ActivityPage__like"));
        line->addWidget(like, 0, Qt::AlignVCenter);
    }
    // The holder keeps the place in the row while the button inside it is replaced.
    m_favoriteHolder = new QWidget(row);
    auto* holder = new QHBoxLayout(m_favoriteHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_favoriteHolder, 0, Qt::AlignVCenter);
    refreshFavorite();
    if (activity.summary) {
        // Tied to the holder and not to the page, so the binding goes with this body and rebuilds
        // do not pile up old ones.
        bind(m_favoriteHolder.data(), activity.summary->bindableIsFavourite(), [this](bool) { refreshFavorite(); });
    }

    ZanthIconButton::Settings share;
    share.icon = kShareGlyph;
    share.iconSize = 20;
    share.semanticLabel = QStringLiteral("Поделиться мероприятием");
    share.tooltip = *share.semanticLabel;
    share.onTap = [this] {
        // Takes the event from the store at the time of the tap, so what is shared is its current
        // state and not the copy the row was built from.
        ActivityState* s = m_state->activityState();
        if (s && s->activity() && m_context.share)
            m_context.share(*s->activity());
    };
    auto* shareButton = new ZanthIconButton(kit, share, row);
    shareButton->setObjectName(QStringLiteral("ActivityPage__share"));
    line->addWidget(shareButton, 0, Qt::AlignVCenter);
    // The stretch pushes the eye and its count to the far end of the row.
    line->addStretch(1);

    const QColor grey = qcolor(kit.theme().colors().secondaryText);
    // The eye and its count sit on the centre line of the buttons beside them, whatever the text size.
    auto* eye = new GlyphIcon(ZanthTheme::iconFamily(), kEyeGlyph, 20, grey, row);
    eye->setObjectName(QStringLiteral("ActivityPage__viewsIcon"));
    line->addWidget(eye, 0, Qt::AlignVCenter);
    // Created empty, as refreshViews writes the text and the accessible name together.
    m_views = themedText(kit, QString(), [](const ZanthTheme& t) {
        return t.text(TextRole::bodyLarge).withColour(qcolor(t.colors().secondaryText));
    }, row);
    m_views->setObjectName(QStringLiteral("ActivityPage__views"));
    line->addWidget(m_views, 0, Qt::AlignVCenter);
    refreshViews();
    if (activity.summary)
        bind(m_views.data(), activity.summary->bindableViewsCount(), [this](std::int64_t) { refreshViews(); });
    return row;
}

void ActivityPage::refreshFavorite() {
    // The busy flag can change while a skeleton or the failure message is shown, when there is no
    // holder to fill.
    if (!m_favoriteHolder)
        return;
    KitContext& kit = *m_context.kit;
    ActivityState* store = m_state->activityState();
    const std::optional<BaseCmsActivity> activity = store ? store->activity() : std::nullopt;
    // Counts as not favourite when the store, the event or its summary is missing.
    const bool favourite = activity && activity->summary && activity->summary->isFavourite();
    // The button is made anew for each state; a keyboard user keeps their place on it, and its ring.
    const FocusAcrossRebuild keyboard(m_favoriteHolder);
    // Deleted later because this can run inside the button's own tap: toggleFavorite may change
    // the busy flag, and its binding calls back here. Direct children are enough, since they take
    // their inner widgets with them.
    for (QWidget* old : m_favoriteHolder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    ZanthIconButton::Settings s;
    s.icon = kFavoriteGlyph;
    s.iconSize = 20;
    if (favourite)
        s.iconColour = qcolor(kit.theme().colors().brandGreen);
    // While a toggle is under way the new button shows as loading; the end of the change brings
    // another refresh.
    s.loading = store && store->isChanging();
    s.semanticLabel = favourite ? QStringLiteral("Убрать из избранного") : QStringLiteral("В избранное");
    s.tooltip = *s.semanticLabel;
    QPointer<ActivityPage> self(this);
    // The button holds a weak pointer to the page and asks it for the store at the tap, so it
    // keeps no store pointer of its own.
    s.onTap = [self] {
        if (!self)
            return;
        if (ActivityState* st = self->m_state->activityState())
            spawn(st, st->toggleFavorite(), "ActivityState::toggleFavorite");
    };
    auto* button = new ZanthIconButton(kit, s, m_favoriteHolder);
    button->setObjectName(QStringLiteral("ActivityPage__favorite"));
    button->setProperty("favourite", favourite);
    m_favoriteHolder->layout()->addWidget(button);
    // This works because the focus was noted before the old button was hidden: Qt moves the focus
    // away from a widget that is hidden.
    keyboard.restoreTo(button->surface());
}

void ActivityPage::refreshViews() {
    // The label goes with its body, so there may be none between two contents.
    if (!m_views)
        return;
    ActivityState* store = m_state->activityState();
    const std::optional<BaseCmsActivity> activity = store ? store->activity() : std::nullopt;
    // Shows 0 while there is no event.
    const QString count = QString::number(activity ? activity->viewsCount() : 0);
    m_views->setText(count);
    // A screen reader would otherwise read a bare number; with 15 views it gets "Просмотры: 15".
    m_views->setAccessibleName(QStringLiteral("Просмотры: ") + count);
}

} // namespace zanth::activities
