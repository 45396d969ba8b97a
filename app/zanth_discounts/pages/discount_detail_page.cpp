/*
 * Shows one discount: an info box, text sections, contacts, tags and a row of actions. Most state
 * changes go through schedule(), which folds those of one event-loop pass together and then
 * compares the discount with m_built, the one last drawn, to choose between a rebuild and a
 * refresh of the actions. rebuild() calls content(), which calls actions(), which ends in
 * refreshActions(), so both ways draw the favourite button and the view count with the same code.
 * The page starts its state in the constructor and disposes of it in the destructor.
 */
#include "discount_detail_page.h"

#include "zanth_discounts/ui/discount_row.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/content/like_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/property_with_icon.h"
#include "zanth_common/ui/kit/sliver_bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_chip.h"
#include "zanth_common/ui/kit/zanth_cms_contacts_section.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/text_utils.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace zanth::discounts {

namespace {

// These code points lie in Unicode's private use area, so they show as icons only in a font that
// defines them.
constexpr char32_t kAmountGlyph = 0xE949;
constexpr char32_t kValidityGlyph = 0xE825;
constexpr char32_t kPlaceGlyph = 0xE8A0;
constexpr char32_t kFavouriteGlyph = 0xE94A;
constexpr char32_t kShareGlyph = 0xE81E;
constexpr char32_t kViewsGlyph = 0xE8E6;


// The info box's frame: corners of 20 and a thin line in the theme's divider colour.
class InfoBox final : public QWidget {
public:
    InfoBox(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(qcolor(m_kit.theme().colors().divider), 1));
        p.setBrush(Qt::NoBrush);
        // A pen of width 1 is centred on its path. Moving the path in by 0.5 puts the line on
        // whole pixels inside the widget: a box 100 wide is drawn from 0.5 to 99.5, where an
        // unmoved path would lose half the line at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    }

private:
    KitContext& m_kit;
};

// Adding the child to the layout makes the box its parent, whatever parent it had before. The box
// itself has none until the caller places it.
QWidget* margined(QWidget* child, int side, int vertical = 0) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(side, vertical, side, vertical);
    l->addWidget(child);
    return box;
}

} // namespace

// m_state is built from m_c.stores, so the class must declare m_c ahead of m_state: members are
// initialised in the order of their declaration, not of this list.
DiscountDetailPage::DiscountDetailPage(Context context, std::int64_t id, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_state(m_c.stores, id) {
    setObjectName(QStringLiteral("DiscountDetailPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Has to come before the bindings, which dereference discountState() straight away.
    m_state.initialize();
    DiscountState& state = *m_state.discountState();
    // A like, a view or a favourite changes only the summary: the row of actions follows it in
    // place, so the page keeps its scroll and the keyboard stays on the button it used.
    bind(this, state.bindableDiscount(), [this](const std::optional<CmsDiscount>&) { schedule(false); });
    bind(this, state.bindableIsLoading(), [this](bool) { schedule(); });
    // A running change affects only the favourite button's ring, so this one skips the queue and
    // redraws the actions at once.
    bind(this, state.bindableIsChanging(), [this](bool) { refreshActions(); });
    bind(this, state.bindableLikeStateRevision(), [this](int) { schedule(); });
    followTheme(*m_c.kit, this, [this](const ZanthTheme&) { schedule(); });
    // The first build is direct, so the page has its body before the constructor returns.
    rebuild();
}

DiscountDetailPage::~DiscountDetailPage() {
    m_state.dispose();
}

void DiscountDetailPage::schedule(bool whole) {
    // A request for a whole rebuild sticks until the pass runs: schedule(false), schedule(true),
    // schedule(false) in a row give one pass, and it rebuilds.
    m_wholePending = m_wholePending || whole;
    if (std::exchange(m_queued, true))
        return;
    // The zero timer waits for the event loop, so a rebuild does not delete a button whose own
    // handler is still running. With the page as its context, the timer's call is dropped if the
    // page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work, so that a change arriving during the rebuild queues another
        // pass instead of being lost.
        m_queued = false;
        const bool whole = std::exchange(m_wholePending, false);
        const std::optional<CmsDiscount> now = m_state.discountState()->discount();
        const bool summaryOnly = now && m_built && now->id == m_built->id && now->summary == m_built->summary &&
                                 now->attributes == m_built->attributes && now->title == m_built->title;
        if (!whole && summaryOnly && m_favouriteHolder)
            refreshActions();
        else
            rebuild();
    });
}

void DiscountDetailPage::rebuild() {
    KitContext& kit = *m_c.kit;
    DiscountState& state = *m_state.discountState();
    // Deletes the whole old page content at once and takes it out of the layout, which leaves the
    // place free for the new body.
    delete m_body;
    const std::optional<CmsDiscount> discount = state.discount();
    m_built = discount;
    if (!discount) {
        SliverBottomSheetPageWrapper::Settings frame;
        // No discount means one of two things: still loading, which shows the frame's loading
        // form, or finished without a result, which shows the message. The object names set below
        // tell the two apart.
        if (!m_state.isPreLoader()) {
            ZanthEmptyResult::Settings empty;
            empty.title = QStringLiteral("Не удалось загрузить данные");
            empty.description = QStringLiteral("Возможно этот контент был удален");
            auto* view = new ZanthEmptyResult(kit, empty);
            view->setObjectName(QStringLiteral("DiscountDetailPage__empty"));
            frame.children << view;
        } else {
            frame.loading = true;
        }
        m_body = new SliverBottomSheetPageWrapper(kit, frame, this);
        m_body->setObjectName(m_state.isPreLoader() ? QStringLiteral("DiscountDetailPage__loading")
                                                    : QStringLiteral("DiscountDetailPage__missing"));
    } else {
        ZanthCmsContentPageWrapper::Settings frame;
        frame.title = discount->title;
        frame.titleMaxLines = 2;
        frame.background = qcolor(kit.theme().colors().background);
        frame.content = content(*discount);
        m_body = new ZanthCmsContentPageWrapper(kit, frame, this);
        m_body->setObjectName(QStringLiteral("DiscountDetailPage__content"));
    }
    // The stretch of 1 lets the body fill the page. On later rebuilds the page is already visible,
    // and a child added then starts out hidden, hence the show() that follows.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body, 1);
    m_body->show();
}

QWidget* DiscountDetailPage::content(const CmsDiscount& discount) {
    KitContext& kit = *m_c.kit;
    auto* column = new QWidget;
    auto* l = new QVBoxLayout(column);
    l->setContentsMargins(0, 24, 0, 24);
    l->setSpacing(20);
    // May be null. Each read below then falls back to an empty text, and empty entries are left
    // out, so a discount without attributes shows no text sections and at most its validity in the
    // info box.
    const std::shared_ptr<const CmsDiscountAttributes> a = discount.discountAttributes;

    auto* box = new InfoBox(kit, column);
    box->setObjectName(QStringLiteral("DiscountDetailPage__info"));
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(16, 16, 16, 16);
    lines->setSpacing(12);
    // Trimmed here because the loop below only tests for an empty text; a place made of spaces
    // would otherwise show as an icon with nothing beside it.
    const QString place = a ? a->space.trimmed() : QString();
    const struct {
        char32_t glyph;
        QString text;
    } properties[] = {{kAmountGlyph, a ? a->amountOfDiscount : QString()},
                      {kValidityGlyph, discount.expireDateString().value_or(QString())},
                      {kPlaceGlyph, place}};
    for (const auto& property : properties) {
        if (property.text.isEmpty())
            continue;
        PropertyWithIcon::Settings s;
        s.text = property.text;
        s.icon = property.glyph;
        s.iconSize = 20;
        s.fontSize = 14;
        s.colour = qcolor(kit.theme().colors().primaryText);
        lines->addWidget(new PropertyWithIcon(kit, s, box));
    }
    l->addWidget(margined(box, 24));

    const struct {
        const char* title;
        QString text;
    } sections[] = {{"Описание", a ? a->content : QString()},
                    {"О партнёре", a ? a->aboutPartner : QString()},
                    {"Как получить", a ? a->contentTakeDiscount : QString()},
                    {"Примечание", a ? a->note : QString()}};
    for (const auto& section : sections) {
        // Trimming serves only this test. The markdown view gets the text as it is, since leading
        // spaces can carry meaning there.
        if (section.text.trimmed().isEmpty())
            continue;
        auto* block = new QWidget(column);
        block->setObjectName(QStringLiteral("DiscountDetailPage__section"));
        block->setAccessibleName(QString::fromUtf8(section.title));
        auto* bl = new QVBoxLayout(block);
        bl->setContentsMargins(24, 0, 24, 0);
        bl->setSpacing(8);
        auto* heading = new TextView(QString::fromUtf8(section.title),
                                     kit.theme().text(TextRole::bodySmall).withColour(
                                         qcolor(kit.theme().colors().typographyGrey)),
                                     block);
        bl->addWidget(heading);
        ZanthMarkdownContent::Settings md;
        md.text = section.text;
        md.backendContent = true;
        if (m_c.openPictures)
            md.onImageTap = [open = m_c.openPictures](QWidget*, const QStringList& urls, std::optional<int> index) {
                open(urls, index.value_or(0));
            };
        bl->addWidget(new ZanthMarkdownContent(kit, md, block));
        l->addWidget(block);
    }

    if (discount.hasContacts()) {
        ZanthCmsContactsSection::Settings contacts;
        contacts.contactName = discount.coordinator();
        contacts.address = discount.address();
        contacts.workPhone = discount.workPhone();
        // The coordinator's own phone comes first; the attributes' mobilePhone stands in when
        // there is no coordinator record or it has no phone. Without attributes the field is left
        // unset.
        if (a && a->coordinatorDto && a->coordinatorDto->phone)
            contacts.mobilePhone = a->coordinatorDto->phone;
        else if (a)
            contacts.mobilePhone = a->mobilePhone;
        contacts.padding = QMargins(24, 24, 24, 24);
        auto* section = new ZanthCmsContactsSection(kit, contacts, column);
        section->setObjectName(QStringLiteral("DiscountDetailPage__contacts"));
        l->addWidget(section);
    }

    if (!discount.tags.isEmpty()) {
        auto* chips = new QWidget(column);
        chips->setObjectName(QStringLiteral("DiscountDetailPage__tags"));
        auto* flow = new QHBoxLayout(chips);
        flow->setContentsMargins(24, 0, 24, 0);
        flow->setSpacing(8);
        // The chip shows the normalised label, but a tap passes on the tag as the discount holds
        // it, so the search gets the stored form.
        for (const QString& tag : discount.tags) {
            ZanthChip::Settings s;
            s.label = text::normalizeTag(tag);
            s.accentLabel = true;
            s.onTap = [open = m_c.openTag, tag] {
                if (open)
                    open(tag);
            };
            auto* chip = new ZanthChip(kit, s, chips);
            chip->setObjectName(QStringLiteral("DiscountDetailPage__tag"));
            nameStops(chip, s.label);
            flow->addWidget(chip);
        }
        flow->addStretch(1);
        l->addWidget(chips);
    }

    l->addWidget(actions(discount));
    l->addSpacing(int(std::lround(layout::defaultBottomPadding(1280, false))));
    l->addStretch(1);
    return column;
}

// The two holders made here are what refreshActions() fills and later refills, so a change can
// swap the button or the count without moving anything else in the row. The like and share buttons
// are not refilled; they stay as they are until the next rebuild.
QWidget* DiscountDetailPage::actions(const CmsDiscount& discount) {
    KitContext& kit = *m_c.kit;
    DiscountState& state = *m_state.discountState();
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("DiscountDetailPage__actions"));
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(24, 12, 24, 12);
    l->setSpacing(12);
    // The button keeps working on this particular like state, which is why a new revision of it
    // goes through schedule() rather than straight to refreshActions(). With no like state there
    // is no button.
    if (LikeStateLocal* like = state.likeState()) {
        auto* button = new LikeButton(kit, *like, 20, {}, row);
        button->setObjectName(QStringLiteral("DiscountDetailPage__like"));
        nameStops(button, QStringLiteral("Нравится"));
        l->addWidget(button);
    }
    m_favouriteHolder = new QWidget(row);
    auto* holder = new QHBoxLayout(m_favouriteHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_favouriteHolder);
    ZanthIconButton::Settings share;
    share.icon = kShareGlyph;
    share.iconSize = 20;
    // The tap shares a copy of the discount as it was when this row was built.
    share.onTap = [open = m_c.share, discount] {
        if (open)
            open(discount);
    };
    auto* shareButton = new ZanthIconButton(kit, share, row);
    shareButton->setObjectName(QStringLiteral("DiscountDetailPage__share"));
    nameStops(shareButton, QStringLiteral("Поделиться акцией"));
    l->addWidget(shareButton);
    l->addStretch(1);
    m_viewsHolder = new QWidget(row);
    auto* views = new QHBoxLayout(m_viewsHolder);
    views->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_viewsHolder);
    // Must follow the creation of both holders: refreshActions() returns early while either is
    // null.
    refreshActions();
    return row;
}

void DiscountDetailPage::refreshActions() {
    DiscountState& state = *m_state.discountState();
    const std::optional<CmsDiscount> discount = state.discount();
    // A change can be reported before any content is built, while the page shows its loading or
    // missing form; there is nothing to refresh then.
    if (!discount || !m_favouriteHolder || !m_viewsHolder)
        return;
    // Records what is on screen now, so the next scheduled pass compares with this version.
    m_built = discount;
    KitContext& kit = *m_c.kit;
    const bool marked = discount->summary->isFavourite();
    ZanthIconButton::Settings favourite;
    favourite.icon = kFavouriteGlyph;
    favourite.iconSize = 20;
    favourite.iconColour = marked ? qcolor(kit.theme().colors().brandGreen) : qcolor(kit.theme().colors().icon);
    // The ring turns over the icon while a change runs; a second tap still sends its request.
    favourite.loading = state.isChanging();
    favourite.onTap = [&state] { spawn(&state, state.toggleFavorite(), "DiscountState::toggleFavorite"); };
    // Looked up before the new button is created; afterwards both would be direct children of the
    // holder and the search could return the wrong one.
    auto* old = m_favouriteHolder->findChild<ZanthIconButton*>(QString(), Qt::FindDirectChildrenOnly);
    auto* button = new ZanthIconButton(kit, favourite, m_favouriteHolder);
    button->setObjectName(QStringLiteral("DiscountDetailPage__favourite"));
    button->setProperty("favourite", marked);
    nameStops(button, marked ? QStringLiteral("Убрать из избранного") : QStringLiteral("В избранное"));
    m_favouriteHolder->layout()->addWidget(button);
    if (old) {
        // The new button takes the focus the old one had, and its ring when the keyboard brought it.
        const QWidget* focused = QApplication::focusWidget();
        // Checked while the old button is still visible, because hiding a focused widget takes its
        // focus away. The focus may also sit on a child of the button, hence the ancestor test.
        if (focused && (focused == old || old->isAncestorOf(focused)))
            button->surface()->setFocus(FocusRing::shows(old->surface()) ? Qt::TabFocusReason : Qt::OtherFocusReason);
        old->hide();
        // This may run inside the old button's own tap, so it is deleted later and not here.
        // Detaching it now takes it out of the holder, so the next refresh finds only the new
        // button.
        old->setParent(nullptr);
        old->deleteLater();
    }

    // The views line has no tap callback that could be running, so it can be deleted at once,
    // unlike the button.
    for (QWidget* shown : m_viewsHolder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete shown;
    PropertyWithIcon::Settings views;
    views.text = QString::number(discount->viewsCount());
    views.icon = kViewsGlyph;
    views.iconSize = 16;
    views.fontSize = 14;
    views.colour = qcolor(kit.theme().colors().secondaryText);
    auto* viewsLine = new PropertyWithIcon(kit, views, m_viewsHolder);
    viewsLine->setObjectName(QStringLiteral("DiscountDetailPage__views"));
    m_viewsHolder->layout()->addWidget(viewsLine);
}

} // namespace zanth::discounts
