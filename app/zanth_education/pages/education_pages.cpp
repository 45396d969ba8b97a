/*
 * Builds the four education screens: the main page, the contacts, a collection of trainings and a
 * single training. The main page owns its state object and replaces everything under the app bar
 * when that state or the theme changes. The collection page instead keeps its widgets and follows
 * a training store that outlives it, so it must tell whose trainings the store holds. The contacts
 * and detail pages are built once from the values they are given. All of them leave through the
 * context's callbacks, which are tested before use because they may be unset.
 */
#include "education_pages.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/ui/kit/app_bar_central_notifications.h"
#include "zanth_common/ui/kit/for_homies_action_button.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/property_with_icon.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_cms_contacts_section.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_link.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/kit/zanth_paged_list.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/information_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/services/settings/texts_preinstalled.h"
#include "zanth_common/utils/async/spawn.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace zanth::education {

namespace {

// Installs the layout on the page and puts the app bar in first, so callers only append their body
// with stretch 1. A widget holds one layout, so call this once per page and before anything else
// sets one.
QVBoxLayout* pageLayout(QWidget* page, KitContext& kit, const QString& title) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = title;
    bar.actions = {new AppBarCentralNotifications(kit)};
    layout->addWidget(new ZanthAppBar(kit, bar, page));
    return layout;
}

// A scroll area keeps its stop, so the keys scroll a long text, and shows it like the others.
void ringScroll(QScrollArea* scroll, const QString& title) {
    scroll->setAccessibleName(title);
    // The viewport is a child that covers the scroll area's own surface, so the ring has to be
    // drawn above the children to be seen.
    FocusRing::attachOverOwnChildren(scroll, [](const QRectF& rect) {
        QPainterPath path;
        path.addRect(rect);
        return path;
    });
}

// The scroll area takes ownership of body, so callers create it without a parent and must not
// delete it. Body should have its layout by then, since the scroll area sizes it from that.
QScrollArea* scrolled(QWidget* body, QWidget* parent, const QString& name, const QString& title) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    // Body follows the viewport's width, so long texts wrap instead of running out to the side,
    // where no scroll bar would reach them.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    // QScrollArea::setWidget switches the background fill on, so it is switched off after that
    // call; done earlier, it would be undone. Body and viewport both stay unfilled to let the
    // page's background show through.
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    ringScroll(scroll, title);
    return scroll;
}

int bottomSpace() { return int(std::lround(layout::defaultBottomPadding(1280, false))); }

ZanthMarkdownContent* markdown(const EducationPagesContext& c, const QString& text, bool greyHeadings,
                               QWidget* parent) {
    ZanthMarkdownContent::Settings s;
    s.text = text;
    s.imageMode = MarkdownImageMode::standart;
    s.backendContent = true;
    MarkdownStyleSheet sheet = MarkdownStyleSheet::forTheme(c.kit->theme());
    sheet.paragraph = c.kit->theme().text(TextRole::bodyLarge);
    // All heading levels get one and the same style, so a first-level heading looks like a
    // third-level one. With greyHeadings they are body text in the muted colour, otherwise small
    // headlines at size 16.
    for (TextStyle& heading : sheet.headings) {
        if (greyHeadings)
            heading = c.kit->theme().text(TextRole::bodyLarge).withColour(qcolor(c.kit->theme().colors().mutedOrLight));
        else
            heading = c.kit->theme().text(TextRole::headlineSmall).withSize(16);
    }
    // The sheet is the page's own: rebuilt with the page when the theme switches.
    s.styleSheet = sheet;
    // The opener is copied into the handler, since c may be a constructor's parameter that is gone
    // by the time a picture is tapped. A tap that brings no index opens the gallery at the first
    // picture, index 0.
    s.onImageTap = [open = c.openGallery](QWidget*, const QStringList& urls, std::optional<int> start) {
        if (open)
            open(urls, start.value_or(0));
    };
    return new ZanthMarkdownContent(*c.kit, s, parent);
}

// On the pastel squares, which keep their colours in the dark theme, the glyph stays dark.
QWidget* iconGlyph(char32_t glyph) {
    return new GlyphIcon(ZanthTheme::iconFamily(), glyph, 20, qcolor(kInformationStyle.cardTitle));
}

// The kit's controls take the focus on an inner surface, unnamed or named by a test id: the stop
// is named by the control's text, so a screen reader reads what the eye sees.
void nameStops(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    // The search goes through all depths but finds only children that exist now, so call this once
    // the control is fully built. Only stops reachable with Tab are touched. For a control called
    // "Контакты", an inner stop named "@link" or unnamed becomes "Контакты", while one already
    // named "Загрузить" keeps its name.
    for (QWidget* stop : control->findChildren<QWidget*>())
        if ((stop->focusPolicy() & Qt::TabFocus) &&
            (stop->accessibleName().isEmpty() || stop->accessibleName().startsWith(QLatin1Char('@'))))
            stop->setAccessibleName(name);
}

ZanthEmptyResult* makeEmptyView(KitContext& kit, std::optional<QString> title, const QString& name) {
    ZanthEmptyResult::Settings s;
    s.title = std::move(title);
    auto* view = new ZanthEmptyResult(kit, s);
    view->setObjectName(name);
    return view;
}

} // namespace

ForHomiesEducationPage::ForHomiesEducationPage(EducationPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("ForHomiesEducationPage"));
    pageLayout(this, *m_c.kit, QStringLiteral("Обучение"));
    // Created before the bindings and the first rebuild, as both read it.
    m_state = std::make_unique<EducationPageState>(m_c.repository);
    // The rebuild waits for the next turn of the event loop. It deletes the whole frame, and the
    // change may have been set off from a widget inside that frame which is still running its
    // handler. With this as the timer's context, a page closed in the meantime gets no call. Two
    // changes in one turn cause two rebuilds, the second drawing the same state again.
    const auto schedule = [this] { QTimer::singleShot(0, this, [this] { rebuild(); }); };
    // Only the loading flag and the content are followed. The error has no binding here: rebuild
    // reads it afresh whenever one of these two changes.
    bind(this, m_state->bindableIsLoading(), [schedule](bool) { schedule(); });
    bind(this, m_state->bindableEducationPageContent(), [schedule](const std::optional<CmsEducation>&) { schedule(); });
    // Draws a first frame at once, so there is something under the app bar before the load is
    // started.
    rebuild();
    spawn(this, m_state->loadContent(), "EducationPageState::loadContent");
    // The column copies some theme colours into settings when it is built, such as the border of
    // the webinars row, so a theme switch needs new widgets and not just a repaint.
    followTheme(*m_c.kit, this, [this](const ZanthTheme&) { rebuild(); });
}

ForHomiesEducationPage::~ForHomiesEducationPage() = default;

void ForHomiesEducationPage::rebuild() {
    // Deleting a widget also takes it out of its layout, so the new frame takes the same place
    // under the app bar and two frames are not stacked.
    delete m_frame;
    ForHomiesContentWrapper::Settings s;
    s.loading = m_state->isLoading();
    if (!m_state->error().isEmpty())
        s.errorText = m_state->error();
    s.onRefresh = [this] { spawn(this, m_state->refresh(), "EducationPageState::refresh"); };
    // Content is built only when the load is over and left no error, so column() does not have to
    // deal with either state. It can still meet an empty item and must cope with that.
    if (!s.loading && !s.errorText)
        s.content = column();
    m_frame = new ForHomiesContentWrapper(*m_c.kit, s, this);
    m_frame->setObjectName(QStringLiteral("ForHomiesEducationPage__frame"));
    // The scroll areas are made inside the wrapper, so they can be reached only after it is built,
    // and again for each new frame.
    for (QScrollArea* scroll : m_frame->findChildren<QScrollArea*>())
        ringScroll(scroll, QStringLiteral("Обучение"));
    static_cast<QVBoxLayout*>(layout())->addWidget(m_frame, 1);
    // A child created after its parent became visible starts hidden, which is the case for each
    // rebuild of an open page.
    m_frame->show();
}

// Builds the whole content from the state as it is now and returns it without a parent, for the
// wrapper to take in. The webinars row, the text and the training block appear even when no item
// was loaded; the contacts link and the discussion depend on its data.
QWidget* ForHomiesEducationPage::column() {
    KitContext& kit = *m_c.kit;
    // A reference into the state, which a later load may overwrite. Use it while building, but
    // copy out whatever a handler needs later.
    const std::optional<CmsEducation>& item = m_state->educationPageContent();
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("ForHomiesEducationPage__column"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, bottomSpace());
    column->setSpacing(20);

    ZanthMenuListTile::Settings webinars;
    webinars.title = QStringLiteral("Вебинары");
    webinars.picture = QStringLiteral("packages/zanth_common/assets/images/information/webinars.png");
    webinars.borderColour = qcolor(kit.theme().colors().divider);
    webinars.borderWidth = 1;
    webinars.semanticLabel = webinars.title;
    webinars.onTap = [open = m_c.openWebinars] {
        if (open)
            open();
    };
    auto* webinarsRow = new ZanthMenuListTile(kit, webinars, body);
    webinarsRow->setObjectName(QStringLiteral("ForHomiesEducationPage__webinars"));
    nameStops(webinarsRow, webinars.title);
    column->addWidget(webinarsRow);

    // Without an item or attributes the Markdown view gets an empty text but still takes its place
    // in the column.
    const QString text = item && item->attributes ? item->attributes->content : QString();
    column->addWidget(markdown(m_c, text, false, body));

    const QList<ZanthUser> contacts = item ? item->contacts() : QList<ZanthUser>();
    if (!contacts.isEmpty()) {
        ZanthLink::Settings link;
        link.text = QStringLiteral("Контакты");
        // The list is captured by value: the link can still be on screen when the state has
        // already replaced the item it came from.
        link.onTap = [open = m_c.openContacts, contacts] {
            if (open)
                open(contacts);
        };
        auto* view = new ZanthLink(kit, link, body);
        view->setObjectName(QStringLiteral("ForHomiesEducationPage__contacts"));
        nameStops(view, link.text);
        column->addWidget(view, 0, Qt::AlignLeft);
    }

    // The training block: its heading, the two collections and the university's app.
    auto* tiles = new QWidget(body);
    tiles->setObjectName(QStringLiteral("ForHomiesEducationPage_tiles"));
    auto* tilesColumn = new QVBoxLayout(tiles);
    tilesColumn->setContentsMargins(0, 0, 0, 0);
    tilesColumn->setSpacing(12);
    auto* heading = themedText(kit, QStringLiteral("Университет реализует внутреннее и\nвнешнее обучение "),
                               [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge).withSize(16).withWeight(500); },
                               tiles);
    tilesColumn->addWidget(heading);
    // Captures this method's locals by reference, so it must not be kept beyond the method. The
    // tap handler inside does outlive it and therefore copies the opener and the type.
    const auto actionButton = [&](const QString& title, char32_t glyph, Argb tile, CmsContentType type) {
        ForHomiesActionButton::Settings b;
        b.title = title;
        b.icon = iconGlyph(glyph);
        b.iconTileColour = qcolor(tile);
        b.onTap = [open = m_c.openCollection, type] {
            if (open)
                open(type);
        };
        auto* button = new ForHomiesActionButton(kit, b, tiles);
        // The type's name ends the object name, which keeps the two buttons apart for lookups.
        button->setObjectName(QStringLiteral("ForHomiesEducationPage__") + cmsContentTypeName(type));
        nameStops(button, title);
        return button;
    };
    tilesColumn->addWidget(actionButton(QStringLiteral("Внешнее обучение"), 0xE893, kInformationStyle.externalTrainingTile,
                                        CmsContentType::externalTraining));
    tilesColumn->addWidget(actionButton(QStringLiteral("Внутреннее обучение"), 0xE894, kInformationStyle.internalTrainingTile,
                                        CmsContentType::internalTraining));
    // The block is hidden only when the callback is set and returns true; with no callback it is
    // shown. The answer is read while building, so a change appears with the next rebuild.
    if (!(m_c.isMarketPlaceUser && m_c.isMarketPlaceUser())) {
        auto* university = new QWidget(tiles);
        university->setObjectName(QStringLiteral("UniversityAppLink"));
        auto* universityColumn = new QVBoxLayout(university);
        universityColumn->setContentsMargins(0, 8, 0, 0);
        universityColumn->setSpacing(12);
        auto* about = themedText(
            kit,
            QStringLiteral("Скачайте на ваше мобильное устройство приложение ") + TextsPreinstalled::universityAppName() +
                QStringLiteral(", чтобы проходить дистанционное обучение и тестирование, а также регистрироваться на "
                               "вебинары в удобное для вас время"),
            [](const ZanthTheme& t) {
                return t.text(TextRole::bodyLarge).withSize(14).withColour(qcolor(t.colors().mutedOrLight));
            },
            university);
        about->setMaxLines(0);
        universityColumn->addWidget(about);
        ZanthListTile::Settings app;
        app.value = QStringLiteral("ТАРНВИК – Университет");
        app.subTitle = QStringLiteral("Мобильное обучение ТАРНВИК");
        UIImageView::Settings picture;
        picture.source = QStringLiteral("packages/zanth_common/assets/images/icons/university.png");
        auto* leading = new UIImageView(kit, picture);
        leading->setFixedSize(44, 44);
        app.leading = leading;
        // The kit's pill: its own fill under its own caption colour.
        ZanthActionButton::Settings download;
        download.text = QStringLiteral("Загрузить");
        download.semanticLabel = download.text;
        download.height = 28;
        download.verticalPadding = 0;
        download.contentPadding = 14;
        download.minWidth = 0;
        download.fillColour = QColor::fromRgba(kInformationStyle.downloadPill);
        download.textStyle =
            kit.theme().text(TextRole::bodyLarge).withSize(14).withColour(QColor::fromRgba(kInformationStyle.downloadPillText));
        download.onTap = [] {};
        auto* pill = new ZanthActionButton(kit, std::move(download));
        pill->setObjectName(QStringLiteral("UniversityAppLink__download"));
        app.trailing = pill;
        // The store's page is not part of this program: the tile and its button do nothing.
        app.onTap = [] {};
        auto* appTile = new ZanthListTile(kit, app, university);
        // The pill is a child of the tile by now, so this call reaches it too. Stops that already
        // carry the pill's caption keep it, as only unnamed ones and those with a test id are
        // renamed.
        nameStops(appTile, *app.value);
        universityColumn->addWidget(appTile);
        tilesColumn->addWidget(university);
    }
    column->addWidget(tiles);

    // An id made of blanks trims to nothing and counts as no room, so neither the divider nor the
    // discussion is added. Otherwise the chat is given the trimmed id.
    const QString room = item && item->messengerChannelId ? item->messengerChannelId->trimmed() : QString();
    if (!room.isEmpty() && m_c.discussChat) {
        column->addWidget(new ZanthDivider(kit, body));
        if (QWidget* discuss = m_c.discussChat(room, body)) {
            discuss->setObjectName(QStringLiteral("ForHomiesEducationPage__discuss"));
            column->addWidget(discuss);
        }
    }
    // The stretch takes the spare height, so on a tall window the rows stay together at the top
    // instead of spreading out.
    column->addStretch();
    return body;
}

// Builds all cards at once, in the order of the list, and an empty list leaves an empty scroll
// area under the bar. The context is a parameter that ends with the constructor, so handlers copy
// the callbacks they need.
ForHomiesEducationContactsPage::ForHomiesEducationContactsPage(EducationPagesContext c, QList<ZanthUser> contacts,
                                                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ForHomiesEducationContactsPage"));
    KitContext& kit = *c.kit;
    QVBoxLayout* layout = pageLayout(this, kit, QStringLiteral("Контакты"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, bottomSpace());
    column->setSpacing(12);
    for (const ZanthUser& person : contacts) {
        // The caption stands above the card and not in it. A missing or blank contact name leaves
        // it out, and the card follows directly.
        if (person.contactName && !person.contactName->trimmed().isEmpty()) {
            auto* role = themedText(kit, *person.contactName, [](const ZanthTheme& t) {
                return t.text(TextRole::bodyLarge).withSize(14).withColour(qcolor(t.colors().mutedOrLight));
            }, body);
            role->setMaxLines(3);
            column->addWidget(role);
        }
        auto* card = new QWidget(body);
        // The style sheet below selects the card by this object name, so the two must change
        // together or the card loses its fill and round corners.
        card->setObjectName(QStringLiteral("EducationContactCard"));
        card->setAccessibleName(person.fullName());
        card->setAttribute(Qt::WA_StyledBackground);
        // A stop of its own, so a card without a mail link is still read out from the keyboard.
        card->setFocusPolicy(Qt::StrongFocus);
        FocusRing::attachOverOwnChildren(card, [](const QRectF& rect) {
            QPainterPath path;
            // The radius of 16 equals the border-radius in the style sheet, so the ring runs along
            // the card's visible edge.
            path.addRoundedRect(rect, 16, 16);
            return path;
        });
        auto* lines = new QVBoxLayout(card);
        lines->setContentsMargins(16, 12, 16, 12);
        lines->setSpacing(8);
        followTheme(kit, card, [card](const ZanthTheme& t) {
            card->setStyleSheet(QStringLiteral("#EducationContactCard { background: %1; border-radius: 16px; }")
                                    .arg(qcolor(t.colors().background).name()));
        });
        lines->addWidget(themedText(kit, person.fullName(), [](const ZanthTheme& t) {
            return t.text(TextRole::bodyLarge).withSize(16).withWeight(500);
        }, card));
        // Missing and blank numbers are treated alike: the line is left out instead of showing an
        // icon with no text. The mail below follows the same rule.
        const QString phone = person.workPhone ? person.workPhone->trimmed() : QString();
        if (!phone.isEmpty()) {
            PropertyWithIcon::Settings line;
            line.text = phone;
            line.icon = 0xE8C2;
            line.fontSize = 14;
            line.iconSize = 16;
            line.colour = qcolor(kit.theme().colors().strongText);
            lines->addWidget(new PropertyWithIcon(kit, line, card));
        }
        const QString mail = person.email ? person.email->trimmed() : QString();
        if (!mail.isEmpty()) {
            ZanthLink::Settings link;
            link.text = mail;
            link.leading = new GlyphIcon(ZanthTheme::iconFamily(), 0xE96C, 16, qcolor(kit.theme().colors().strongText));
            // The handler keeps its own copies of the launcher and the trimmed address, the same
            // text that the link shows.
            link.onTap = [launch = c.launchUrl, mail] {
                if (launch)
                    launch(QStringLiteral("mailto:") + mail);
            };
            auto* view = new ZanthLink(kit, link, card);
            view->setObjectName(QStringLiteral("EducationContactMail"));
            nameStops(view, mail);
            lines->addWidget(view, 0, Qt::AlignLeft);
        }
        column->addWidget(card);
    }
    column->addStretch();
    layout->addWidget(scrolled(body, this, QStringLiteral("ForHomiesEducationContactsPage__scroll"), QStringLiteral("Контакты")), 1);
}

QString TrainingCollectionPage::title(CmsContentType type) {
    // There is no default case, so a compiler that checks switches over enums can point at a newly
    // added type without a title. The return after the switch serves values outside the
    // enumeration, such as one cast from a number.
    switch (type) {
    case CmsContentType::news: return QStringLiteral("Новости");
    case CmsContentType::stories: return QStringLiteral("Истории");
    case CmsContentType::banner: return QStringLiteral("Баннеры");
    case CmsContentType::simpleInstruction: return QStringLiteral("Инструкции");
    case CmsContentType::sport: return QStringLiteral("Спорт");
    case CmsContentType::events: return QStringLiteral("Афиша");
    case CmsContentType::volunteering: return QStringLiteral("Волонтёрство");
    case CmsContentType::retirementPlan: return QStringLiteral("Пенсионная программа");
    case CmsContentType::unknown: return QString();
    case CmsContentType::moneyedAssistance: return QStringLiteral("Материальная помощь");
    case CmsContentType::promotionalRates: return QStringLiteral("Предложения банка");
    case CmsContentType::discounts: return QStringLiteral("Скидки и льготы");
    case CmsContentType::needHelp: return QStringLiteral("Добрые дела");
    case CmsContentType::externalTraining: return QStringLiteral("Внешнее обучение");
    case CmsContentType::internalTraining: return QStringLiteral("Внутреннее обучение");
    case CmsContentType::health: return QStringLiteral("Здоровье");
    case CmsContentType::education: return QStringLiteral("Образование");
    }
    return QString();
}

using TrainingsModel = ListModel<CmsTraining, qint64>;

// Puts the list together first, then connects it to the shared store and only at the end starts
// the page's own state. The store belongs to the registry and not to the page, so it may still
// hold another collection's trainings when this page opens.
TrainingCollectionPage::TrainingCollectionPage(EducationPagesContext context, CmsContentType type, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_type(type) {
    setObjectName(QStringLiteral("TrainingCollectionPage"));
    KitContext& kit = *m_c.kit;
    TrainingState& state = *m_c.trainings;
    QVBoxLayout* layout = pageLayout(this, kit, title(type));

    ZanthSkeletonCards::Settings skeletons;
    skeletons.count = 3;
    skeletons.cardHeight = 88;
    skeletons.radius = 20;
    auto* placeholders = new ZanthSkeletonCards(kit, skeletons);
    placeholders->setContentsMargins(24, 20, 24, 0);
    placeholders->setAccessibleName(QStringLiteral("Загрузка"));
    m_placeholders = placeholders;
    m_empty = makeEmptyView(kit, QStringLiteral("Предложений не найдено"), QStringLiteral("TrainingCollectionPage__empty"));
    auto* more = new QWidget;
    more->setObjectName(QStringLiteral("TrainingCollectionPage__more"));
    more->setAccessibleName(QStringLiteral("Загрузка"));
    auto* moreLayout = new QVBoxLayout(more);
    moreLayout->setContentsMargins(24, 0, 24, 12);
    moreLayout->addWidget(new InfoCardSkeleton(kit, 88, 20, 0, more));
    ZanthPagedList::Settings paging;
    paging.placeholders = m_placeholders;
    paging.empty = m_empty;
    paging.loadingRow = more;
    // The height has to match what the row contains: a skeleton of 88 and the layout's bottom
    // margin of 12, 100 in all. Change either part together with this sum.
    paging.loadingRowHeight = 88 + 12;
    paging.loadMore = [this] { askForMore(); };
    // Retry calls the store directly and skips the checks of askForMore, which would refuse while
    // the store reports that no more can be loaded.
    paging.retry = [this] {
        TrainingState& now = *m_c.trainings;
        // The first page again from the start, a further one where the list stands.
        if (now.trainings().isEmpty())
            spawn(this, now.refresh(m_type), "TrainingState::refresh");
        else
            spawn(this, now.fetchCourses(m_type), "TrainingState::fetchCourses");
    };
    m_paged = new ZanthPagedList(kit, paging, this);
    m_paged->setObjectName(QStringLiteral("TrainingCollectionPage__paged"));
    layout->addWidget(m_paged, 1);

    // The page owns the model, so the raw pointer held by the row and activation handlers stays
    // valid as long as the page does.
    auto* model = new TrainingsModel([](const CmsTraining& t) { return qint64(t.id); }, this);
    m_list = m_paged->list();
    m_list->setObjectName(QStringLiteral("TrainingCollectionPage__list"));
    m_list->setAccessibleName(title(type));
    m_list->setTopInset(20);
    // A row is the card of 88 plus the holder's bottom margin of 16, so 104 in all. That margin is
    // the gap between cards, so the two numbers must agree or the cards get squeezed or stretched.
    m_list->setRowHeight(88 + 16);
    m_list->setModel(model);
    // The first function makes an empty holder and the second fills it for a given row. A holder
    // may be filled again for another row, so the second one must clear what it finds and rely on
    // nothing from before.
    m_list->setWidgetRows(
        [](QWidget* parent) {
            auto* holder = new QWidget(parent);
            auto* inner = new QVBoxLayout(holder);
            inner->setContentsMargins(24, 0, 24, 16);
            return holder;
        },
        [this, model, &kit](QWidget* widget, int row) {
            // A row at or past the model's end has no item to read, so the holder is left as it
            // is.
            if (row >= model->rowCount())
                return;
            // A copy, because the tap handler keeps the training while the model may change under
            // the card.
            const CmsTraining training = model->item(row);
            // A new holder has no card yet, in which case findChild returns null and the delete
            // does nothing. A reused one loses its old card here, so each holder ends up with one.
            delete widget->findChild<ZanthShadowedListItem*>();
            ZanthShadowedListItem::Settings s;
            s.title = training.title;
            s.picture = training.imageUrl(m_c.storageBase);
            s.onTap = [open = m_c.openTraining, training] {
                if (open)
                    open(training);
            };
            auto* card = new ZanthShadowedListItem(kit, s, widget);
            card->setObjectName(QStringLiteral("TrainingCollectionPage__training"));
            card->setAccessibleName(training.title);
            static_cast<QVBoxLayout*>(widget->layout())->addWidget(card);
            card->show();
        });
    m_list->setKeyboardRows(true);
    connect(m_list, &VirtualList::rowActivated, this, [this, model](int row) {
        // The activated row is checked against the model as it is now, because item() is
        // meaningful only for an existing row. The keys then open the same page as a tap on the
        // card.
        if (row >= 0 && row < model->rowCount() && m_c.openTraining)
            m_c.openTraining(model->item(row));
    });
    m_body = m_list;
    // The refresh is returned as a task and not spawned here, so the pull-to-refresh control can
    // wait for its end.
    m_paged->addPullToRefresh([this] { return m_c.trainings->refresh(m_type); }, qcolor(kit.theme().colors().accentText));
    model->follow(state.bindableTrainings());
    // Whichever of the three changes, the handler reads all of them from the store again, so the
    // list gets one complete status and not a mix of old and new parts. The trainings themselves
    // arrive through the model.
    bindAll(this, {state.bindableIsLoading(), state.bindableCanLoadMore(), state.bindableError()}, [this] {
        TrainingState& now = *m_c.trainings;
        m_paged->setStatus({now.isLoading(), now.canLoadMore(), now.error()});
    });
    // Comes last on purpose: the model and the bindings already follow the store, so whatever
    // initialize changes in it reaches the widgets.
    m_local = new TrainingCollectionPageStateLocal(state, this);
    m_local->initialize(type);
}

// The store lives on after the page, so the page's part in it is ended here by hand. At this point
// the child objects still exist; Qt deletes them later, in the base class destructor.
TrainingCollectionPage::~TrainingCollectionPage() {
    if (m_local)
        m_local->dispose();
}

void TrainingCollectionPage::askForMore() {
    TrainingState& state = *m_c.trainings;
    // The list may ask repeatedly while its end is in view, so a request is dropped when nothing
    // is left or one is already running. The type check covers a store that has moved on: if this
    // page shows internal trainings and the store now holds external ones, scrolling here must not
    // extend that other list.
    if (!state.canLoadMore() || state.isLoading() || state.currentType() != m_type)
        return;
    spawn(this, state.fetchCourses(m_type), "TrainingState::fetchCourses");
}

// Shows the training it was handed and follows no store, so the page keeps these values until it
// is closed.
TrainingDetailPage::TrainingDetailPage(EducationPagesContext c, std::optional<CmsTraining> training, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TrainingDetailPage"));
    KitContext& kit = *c.kit;
    QVBoxLayout* layout = pageLayout(this, kit, QStringLiteral("Обучение"));
    // The app bar is already in place, so an opening without a training still gives a titled page,
    // with the empty view as its only body.
    if (!training) {
        layout->addWidget(makeEmptyView(kit, std::nullopt, QStringLiteral("TrainingDetailPage__empty")), 1);
        return;
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, bottomSpace());
    column->setSpacing(12);
    // Only externalTraining gets the external heading and any other type reads as internal. For
    // example, an item whose JSON has no type is given unknown by fromJson and is headed
    // "Внутреннее обучение".
    const QString kind = training->contentType == CmsContentType::externalTraining ? QStringLiteral("Внешнее обучение")
                                                                                   : QStringLiteral("Внутреннее обучение");
    auto* kindView = themedText(kit, kind, [](const ZanthTheme& t) { return t.text(TextRole::headlineSmall); }, body);
    kindView->setObjectName(QStringLiteral("TrainingDetailPage__kind"));
    column->addWidget(kindView);
    auto* titleView = themedText(kit, training->title, [](const ZanthTheme& t) {
        return t.text(TextRole::bodyLarge).withColour(qcolor(t.colors().mutedOrLight));
    }, body);
    titleView->setMaxLines(0);
    column->addWidget(titleView);
    auto* dates = new QWidget(body);
    dates->setObjectName(QStringLiteral("TrainingDetailPage__headerBottom"));
    auto* datesColumn = new QVBoxLayout(dates);
    datesColumn->setContentsMargins(0, 0, 0, 0);
    datesColumn->setSpacing(6);
    // A date that is missing adds no row. An offer with only an expiration date shows the second
    // line alone, and one with neither leaves the holder empty. The lambda uses the constructor's
    // locals by reference and is called only within it.
    const auto dateLine = [&](const std::optional<QString>& text, char32_t icon) {
        if (!text)
            return;
        PropertyWithIcon::Settings line;
        line.text = *text;
        line.icon = icon;
        line.fontSize = 14;
        line.iconSize = 16;
        line.colour = qcolor(kit.theme().colors().mutedOrLight);
        datesColumn->addWidget(new PropertyWithIcon(kit, line, dates));
    };
    dateLine(training->createdAtString(), 0xE946);
    dateLine(training->expiredDateString(), 0xE825);
    column->addWidget(dates);
    // Here the headings are the muted kind, unlike on the main page. Missing attributes give an
    // empty text.
    column->addWidget(markdown(c, training->attributes ? training->attributes->content : QString(), true, body));
    // The divider belongs to the section, so both appear together or not at all. Each of the four
    // values is optional by itself, and the mobile number is the coordinator's own when there is
    // one.
    if (training->hasContacts()) {
        column->addWidget(new ZanthDivider(kit, body));
        ZanthCmsContactsSection::Settings contacts;
        contacts.contactName = training->coordinator();
        contacts.address = training->address();
        contacts.workPhone = training->workPhone();
        contacts.mobilePhone = training->mobilePhone();
        auto* section = new ZanthCmsContactsSection(kit, contacts, body);
        section->setObjectName(QStringLiteral("TrainingDetailPage__contacts"));
        column->addWidget(section);
    }
    column->addStretch();
    // The scroll area is announced by the kind of training, which tells more than the page title
    // "Обучение" already read from the bar.
    layout->addWidget(scrolled(body, this, QStringLiteral("TrainingDetailPage__scroll"), kind), 1);
}

} // namespace zanth::education
