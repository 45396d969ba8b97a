/*
 * Builds the card sections of the home page: the shortcut board in its two flavours and the list
 * of popular channels. Each section's constructor walks a fixed table of entries, fills a card's
 * settings from the entry and its index, and gives the card a tap handler that holds its own copy
 * of the navigation callbacks. The cards go through card(), and the finished content is framed by
 * sectionFrame(). The order of a table is part of its meaning: the index picks the colours and,
 * depending on the section, the place, the size or the Tab order. Reordering entries therefore
 * changes more than the sequence.
 */
#include "home_cards.h"

#include "zanth_common/ui/components/content/masonry_grid.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/kit/zanth_dashboard_section.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcHomeCards, "lumo.workspace.home")

namespace zanth::workspace {

namespace {

using messenger::MessengerKnownChannel;

// Runs from the top left to the bottom right in unit coordinates, with `from` at stop 0 and `to`
// at stop 1. The callers pass a pair's light colour first and its dark one second.
Gradient diagonal(Argb from, Argb to) {
    Gradient g;
    g.start = QPointF(0, 0);
    g.end = QPointF(1, 1);
    g.stops = {{0.0, qcolor(from)}, {1.0, qcolor(to)}};
    return g;
}

// A card named by its title, a Tab stop with the focus ring where it leads somewhere. Its picture sits
// in the lower right corner at its own size, whatever the card's width, so a wide window neither
// enlarges nor crops it; a card of no colour of its own has its picture as its background.
ZanthDashboardCard* card(KitContext& kit, ZanthDashboardCard::Settings settings, const QString& picture,
                         QWidget* parent, bool pictureAsBackground = false) {
    // A picture not drawn yet leaves the card plain rather than sizing it from nothing.
    if (QFile::exists(QStringLiteral(":/") + picture)) {
        // The existence check adds the resource prefix ":/" itself; the card is handed the path
        // without it, so the tables must list paths with no prefix.
        ZanthDashboardCardOverflow overflow;
        overflow.picture = picture;
        overflow.background = pictureAsBackground;
        settings.overflow = overflow;
    }
    settings.themeSurfaceInDark = true;
    // Copied before the settings are moved into the card: after the move settings.title could no
    // longer be relied on, and the accessible name below still needs it.
    const QString title = settings.title;
    auto* made = new ZanthDashboardCard(kit, std::move(settings), parent);
    // A title may hold a line break that only serves its look on the card. The name for assistive
    // tools is one line: "Заявки\nи справки" becomes "Заявки и справки".
    made->surface()->setAccessibleName(QString(title).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return made;
}

// An unset callback makes the tap do nothing; calling an empty std::function would throw instead.
void push(const HomeNavigation& navigation, const QString& route) {
    if (navigation.push)
        navigation.push(route);
}

// Wraps a section's content in the titled frame, inside a holder that carries the outer margins.
// The boards pass an empty onAll and the default bottomGap of 0; the channels pass both.
QWidget* sectionFrame(KitContext& kit, const QString& title, QWidget* child, const QMargins& margins,
                      std::function<void()> onAll, QWidget* parent, int bottomGap = 0) {
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(margins);
    ZanthDashboardSection::Settings frame;
    frame.title = title;
    // The action's label and its handler are set together, so a section without a handler shows no
    // "Все" that leads nowhere. For the channels this means the label depends on whether
    // navigation.allChannels is set.
    if (onAll) {
        frame.actionText = QStringLiteral("Все");
        frame.onAction = std::move(onAll);
    }
    frame.child = child;
    frame.contentPadding = QMargins(0, 12, 0, 0);
    frame.bottomGap = bottomGap;
    layout->addWidget(new ZanthDashboardSection(kit, frame, holder));
    return holder;
}

// One tall card, one gap and one short card make a column of 140 + 16 + 120 = 276 px. The two
// columns stack them in opposite order and so end level.
constexpr int kGap = 16;
constexpr int kTall = 140;
constexpr int kShort = 120;

} // namespace

// The four cards are children of a bare grid widget with no layout. Their geometry is set by
// placeCards(), which the event filter calls when the grid is resized.
HomeDashboardSectionZanth::HomeDashboardSectionZanth(KitContext& kit, HomeNavigation navigation, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("HomeDashboardSectionZanth"));
    struct Entry {
        const char* title;
        const char* id;
        const char* picture;
        const char* route;
    };
    // placeCards() and the Tab order below address the cards by their index here, and the colours
    // are taken by the same index, so a new or moved entry needs changes in all three.
    const Entry entries[] = {
        {"Заявки\nи справки", "@idSelfServicesCard", "packages/zanth_common/assets/images/services/requests.png",
         "self_services_workspace"},
        {"Светлица", "@idBusinessIdeaCard", "packages/zanth_common/assets/images/services/your_ideas.png",
         "your_ideas_page"},
        {"Задачи", "@idTasksCard", "packages/zanth_common/assets/images/services/tasks.png", "tasks_page"},
        {"Плюшки", "@idMotivationCard", "packages/zanth_common/assets/images/services/motivation.png",
         "motivation_workspace"},
    };
    m_grid = new QWidget;
    // The cards are placed by hand and give the grid no size hint; without a fixed height the
    // section's layout would not know to reserve the 276 px they fill.
    m_grid->setFixedHeight(kTall + kGap + kShort);
    int i = 0;
    for (const Entry& e : entries) {
        ZanthDashboardCard::Settings s;
        s.title = QString::fromUtf8(e.title);
        s.semanticLabel = QString::fromUtf8(e.id);
        const ArgbPair colours = kHomeCardStyle.dashboard.at(std::size_t(i));
        s.gradient = diagonal(colours.light, colours.dark);
        s.cornerRadius = 16;
        const QString route = QString::fromUtf8(e.route);
        // The route is captured as a string of its own, because the entry table is gone once the
        // constructor returns.
        s.onTap = [navigation, route] { push(navigation, route); };
        m_cards << card(kit, std::move(s), QString::fromUtf8(e.picture), m_grid);
        ++i;
    }
    // Tab reads the board as it stands, row by row: the short card on the left comes before the
    // tall one on the right below the first row.
    m_grid->installEventFilter(this);
    // The cards are created as 0, 1, 2, 3, which would also be their Tab order. These two calls,
    // in this sequence, turn it into 0, 1, 3, 2.
    QWidget::setTabOrder(m_cards.at(1)->surface(), m_cards.at(3)->surface());
    QWidget::setTabOrder(m_cards.at(3)->surface(), m_cards.at(2)->surface());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sectionFrame(kit, QStringLiteral("Моя доска"), m_grid, QMargins(24, 16, 24, 0), {}, this));
}

// Qt sends the resize event once the new geometry is set, so placeCards() can read the grid's
// width directly. The event is passed on, not swallowed.
bool HomeDashboardSectionZanth::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::Resize)
        placeCards();
    return QWidget::eventFilter(watched, event);
}

void HomeDashboardSectionZanth::placeCards() {
    // Each card goes to the shorter column: the left holds the first and the fourth, the right
    // the second and the third.
    const int w = m_grid->width();
    // The halves are rounded down and the right column is measured from the right edge, so an odd
    // pixel lands in the gap. At a width of 401 a column is 192 wide, the right one starts at 209
    // and the gap is 17; at 400 it is 192, 208 and 16.
    const int column = (w - kGap) / 2;
    const int right = w - column;
    m_cards.at(0)->setGeometry(0, 0, column, kTall);
    m_cards.at(1)->setGeometry(right, 0, column, kShort);
    m_cards.at(2)->setGeometry(right, kShort + kGap, column, kTall);
    m_cards.at(3)->setGeometry(0, kTall + kGap, column, kShort);
}

// An empty origin gives an empty address, not a bare path, and the card's tap handler takes that
// as "no address". The origin is joined as it stands, so it must not end in a slash. The referrer
// in the query is already percent-encoded and must not be encoded again.
QString HomeDashboardSectionVesk::certificatesUrl(const QString& studentPortal) {
    return studentPortal.isEmpty() ? QString()
                                   : studentPortal + QStringLiteral("/student/mfc?_referrer=%2Fstudent%2Findex");
}

// Follows the same rule as certificatesUrl(): empty in, empty out, and an origin without a closing
// slash.
QString HomeDashboardSectionVesk::internshipsUrl(const QString& recruiting) {
    return recruiting.isEmpty() ? QString() : recruiting + QStringLiteral("/looking-for-internship");
}

HomeDashboardSectionVesk::HomeDashboardSectionVesk(KitContext& kit, HomeNavigation navigation, Links links,
                                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("HomeDashboardSectionVesk"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    auto* row = new QHBoxLayout;
    row->setSpacing(kGap);
    // Makes a tap handler for one address. The address is tested at the tap, not here, so a card
    // without one is still shown and pressing it only leaves a warning in the log.
    const auto open = [navigation](const QString& url) {
        return [navigation, url] {
            if (url.isEmpty()) {
                qCWarning(lcHomeCards) << "the deployment gives no address for the card";
                return;
            }
            if (navigation.openUrl)
                navigation.openUrl(url);
        };
    };
    struct Entry {
        const char* title;
        const char* picture;
        std::function<void()> tap;
        int height;
    };
    // The addresses are worked out once, while the section is built; other links need a new
    // section.
    const Entry entries[] = {
        {"Популярные материалы", "packages/zanth_common/assets/images/services/vesk/vesk_popular_materials.png",
         [navigation] { push(navigation, QStringLiteral("popular_materials")); }, 150},
        {"Заказ справок", "packages/zanth_common/assets/images/services/vesk/vesk_certificates.png",
         open(certificatesUrl(links.studentPortal)), 150},
        {"Стажировки и вакансии", "packages/zanth_common/assets/images/services/vesk/vesk_vacancies.png",
         open(internshipsUrl(links.recruiting)), 100},
    };
    int i = 0;
    for (const Entry& e : entries) {
        ZanthDashboardCard::Settings s;
        s.title = QString::fromUtf8(e.title);
        const ArgbPair colours = kHomeCardStyle.dashboard.at(std::size_t(i));
        s.gradient = diagonal(colours.light, colours.dark);
        s.cornerRadius = 20;
        s.onTap = e.tap;
        // The third card is the wide one below the row: it is lower than the others, so its title
        // is centred vertically.
        if (i == 2)
            s.titleAlignment = Qt::AlignVCenter | Qt::AlignLeft;
        ZanthDashboardCard* made = card(kit, std::move(s), QString::fromUtf8(e.picture), content);
        made->setFixedHeight(e.height);
        m_cards << made;
        // Equal stretch gives the first two cards the same width. The third is left out of the row
        // and joins the column after it, which makes the content 150 + 20 + 100 = 270 px high.
        if (i < 2)
            row->addWidget(made, 1);
        ++i;
    }
    column->addLayout(row);
    column->addWidget(m_cards.at(2));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sectionFrame(kit, QStringLiteral("Моя доска"), content, QMargins(24, 16, 24, 0), {}, this));
}

HomeChannelsSection::HomeChannelsSection(KitContext& kit, HomeNavigation navigation, Settings settings,
                                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("HomeChannelsSection"));
    struct Entry {
        const char* title;
        const char* picture;
        MessengerKnownChannel channel;
    };
    // The look follows the index: the first three cards take a pastel background, the fourth has
    // no colour and uses its picture as the background, and the fifth is the wide one.
    const QList<Entry> office = {
        {"Новости агротеха", "packages/zanth_common/assets/images/channels/agrotech_news.png",
         MessengerKnownChannel::agrotechNews},
        {"На спорте", "packages/zanth_common/assets/images/services/sport.png", MessengerKnownChannel::sport},
        {"Норвель Родное", "packages/zanth_common/assets/images/channels/norvel_rodnoe.png",
         MessengerKnownChannel::norvelRodnoe},
        {"Норвель\nЗа городом", "packages/zanth_common/assets/images/channels/za_gorodom.png",
         MessengerKnownChannel::norvelZaGorodom},
        {"Мы в цифре", "packages/zanth_common/assets/images/channels/we_are_digital.png",
         MessengerKnownChannel::weAreDigital},
    };
    // These cards take their gradients from the same palette as the boards, by index, and none of
    // them is wide.
    const QList<Entry> vesk = {
        {"Работаем у лучших", "packages/zanth_common/assets/images/services/vesk/vesk_best_employers.png",
         MessengerKnownChannel::veskBestEmployers},
        {"Лучшие стажировки", "packages/zanth_common/assets/images/services/vesk/vesk_best_interships.png",
         MessengerKnownChannel::veskBestInterships},
        {"Конкурсы\nс призами", "packages/zanth_common/assets/images/services/vesk/vesk_competitions.png",
         MessengerKnownChannel::veskCompetitions},
        {"Студия креативных проектов",
         "packages/zanth_common/assets/images/services/vesk/vesk_creative_projects.png",
         MessengerKnownChannel::veskCreativeProjects},
    };
    auto* content = new QWidget;
    QList<QWidget*> cards;
    QWidget* wide = nullptr;
    // Refers to one of the two local lists without copying it. Nothing from the list is captured
    // by reference, so the tap handlers do not depend on it later.
    const QList<Entry>& entries = settings.vesk ? vesk : office;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& e = entries.at(i);
        const bool isWide = !settings.vesk && i == 4;
        ZanthDashboardCard::Settings s;
        s.title = QString::fromUtf8(e.title);
        s.cornerRadius = settings.vesk ? 20 : 12;
        if (settings.vesk) {
            const ArgbPair colours = kHomeCardStyle.dashboard.at(std::size_t(i));
            s.gradient = diagonal(colours.light, colours.dark);
        } else if (isWide) {
            Gradient g;
            g.start = QPointF(0, 0.5);
            g.end = QPointF(1, 0.5);
            g.stops = {{0.0, qcolor(kHomeCardStyle.channelWide.light)},
                       {1.0, qcolor(kHomeCardStyle.channelWide.dark)}};
            s.gradient = g;
            s.titleColour = qcolor(kHomeCardStyle.wideTitle);
        } else if (i < 3) {
            s.background = qcolor(kHomeCardStyle.channelPastel.at(std::size_t(i)));
        }
        // The marketplace user's cards keep their own titles and pictures; only the channel behind
        // them changes. In the Vesk flavour the setting has no effect.
        const MessengerKnownChannel channel =
            settings.marketPlaceUser && !settings.vesk ? MessengerKnownChannel::marketPlaceChannel : e.channel;
        // The room is looked up at each tap, so a lookup whose answer changes after the section
        // was built is followed. An unset lookup counts as a missing room.
        s.onTap = [navigation, roomId = settings.roomId, channel] {
            const QString id = roomId ? roomId(channel) : QString();
            // The deployment lacks the room: nothing to open (the lookup logged it).
            if (id.isEmpty() || !navigation.openRoom)
                return;
            qCInfo(lcHomeCards).noquote() << "a channel's card opens its room" << id;
            navigation.openRoom(id);
        };
        // Must be worked out before the settings are moved into card(). It holds for the fourth
        // office card alone, as the others have been given a gradient or a valid background by
        // now.
        const bool plain = !s.gradient && !s.background.isValid();
        ZanthDashboardCard* made = card(kit, std::move(s), QString::fromUtf8(e.picture), content, plain);
        made->setObjectName(QStringLiteral("@idHomeChannelCard"));
        // m_cards keeps every card in table order, the wide one included, while the local list
        // holds just those the grid arranges in columns.
        m_cards << made;
        if (isWide)
            wide = made;
        else
            cards << made;
    }
    const double tall = settings.vesk ? 1.0 : 35.0 / 33.0;
    const double shortRatio = settings.vesk ? 0.8 : 25.0 / 33.0;
    // The wide card is passed apart from the others and is null in the Vesk flavour.
    auto* grid = new MasonryGrid(tall, shortRatio, cards, wide, 16, content);
    auto* gridLayout = new QVBoxLayout(content);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(grid);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sectionFrame(kit, QStringLiteral("Популярные каналы"), content, QMargins(24, 0, 24, 0),
                                   navigation.allChannels, this, 16));
}

} // namespace zanth::workspace
