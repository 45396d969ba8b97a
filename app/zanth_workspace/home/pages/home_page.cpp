/*
 * Builds the whole home tab in the constructor: an app bar with an optional pinned player, then a
 * scrolling column of sections, all set over the animated background. Which sections exist is
 * settled there, from the sources present, the Vesk flag and the context. Afterwards the code here
 * changes only the visibility of some sections and of the player, and the bar's height, through
 * bindings. Sections are added in display order, so the order of the calls is the order on screen.
 * Pulling the list down runs HomePageState::fetchDatas().
 */
#include "home_page.h"

#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/app_bar_central_notifications.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/ui/player/zanth_pinned_media_player.h"
#include "zanth_workspace/home/stores/home_page_state.h"
#include "zanth_workspace/home/stores/home_tabs_state.h"
#include "zanth_workspace/home/ui/dynamic_background.h"
#include "zanth_workspace/home/ui/home_ceo_banner_section.h"
#include "zanth_workspace/home/ui/home_news_section.h"
#include "zanth_workspace/home/ui/home_tabs_section.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::workspace {

namespace {

// A section that shows while `shown` holds, following the properties it reads.
void showWhile(QWidget* section, std::initializer_list<QUntypedBindable> reads, std::function<bool()> shown) {
    // `shown` is evaluated again on a change of the listed properties, so `reads` must name each
    // property it depends on; one left out could change without the section following.
    bindAll(section, reads, [section, shown = std::move(shown)] { section->setVisible(shown()); });
}

} // namespace

QString HomePage::title(bool isVesk) {
    return isVesk ? QStringLiteral("Вескполис") : QStringLiteral("Брайтдеск");
}

// Adds the section to the layout and to m_sections, the list that shownSections() walks. The
// column must already have its layout and stretch, as the index is counted from the end: with two
// sections and the stretch count() is 3, so the next section goes in at index 2.
QWidget* HomePage::addSection(QWidget* section) {
    auto* column = static_cast<QVBoxLayout*>(m_column->layout());
    // Before the stretch that closes the column.
    column->insertWidget(column->count() - 1, section);
    m_sections << section;
    return section;
}

QStringList HomePage::shownSections() const {
    QStringList names;
    // isHidden() looks at the section's own state and not at its ancestors', so a shown section
    // still counts while the page itself is off screen.
    for (QWidget* section : m_sections)
        if (!section->isHidden())
            names << section->objectName();
    return names;
}

HomePage::HomePage(HomePagesContext context, QWidget* parent) : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("HomePage"));
    // Both pointers are dereferenced unchecked, so the context must carry a kit and a state.
    // `tabs` is dereferenced only where a tabs section is built.
    KitContext& kit = *m_context.kit;
    HomePageState& state = *m_context.state;
    const bool vesk = state.isVesk();
    const FeatureSources& sources = state.sources();

    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const HomeNavigation& nav = m_context.navigation;
    ZanthAppBar::Settings bar;
    // Inside the window's own bar the page drops what that bar already shows.
    const bool titleShown = title(vesk) != m_context.windowTitle;
    bar.title = titleShown ? title(vesk) : QString();
    // The green that reads on either theme's bar, as the shell's own title.
    const auto titleStyle = [](const ZanthTheme& theme) {
        return theme.text(TextRole::headlineSmall).withColour(qcolor(theme.colors().accentText));
    };
    bar.titleStyle = titleStyle(kit.theme());
    bar.hideBackButton = true;
    // The buttons are made without a parent and reach the bar through its settings. The lambda
    // holds kit by reference, which is enough because it is called only inside this constructor;
    // the tap handlers are copied from the navigation.
    const auto iconButton = [&kit](char32_t glyph, const QString& label, const QString& tooltip,
                                   std::function<void()> tap) {
        ZanthIconButton::Settings b;
        b.icon = glyph;
        b.iconSize = 20;
        b.size = 20;
        b.centred = true;
        b.semanticLabel = label;
        b.tooltip = tooltip;
        b.onTap = std::move(tap);
        return new ZanthIconButton(kit, b);
    };
    if (!m_context.windowHasProfile) {
        bar.leading = iconButton(kProfileGlyph, QStringLiteral("@idAppBarActionsLkBtn"),
                                 QStringLiteral("Профиль"), nav.profile);
        bar.leadingWidth = 56;
    }
    if (m_context.searchHasPage)
        bar.actions << iconButton(kSearchGlyph, QStringLiteral("@idAppBarHomePageFullTextSearchBtn"),
                                  QStringLiteral("Поиск"), nav.search);
    if (m_context.notificationsHavePage) {
        auto* bell = new AppBarCentralNotifications(kit);
        bell->setObjectName(QStringLiteral("@idAppBarActionsNotificationBtn"));
        bar.actions << bell;
    }
    // The toolbar row gives up its height only when title, leading button and actions are all
    // absent. With the bell alone it still takes the full 56.
    const int toolbar = titleShown || bar.leading || !bar.actions.isEmpty() ? kAppBarHeight : 0;
    bar.toolbarHeight = toolbar;
    messenger::ZanthPinnedMediaPlayer* player = nullptr;
    if (m_context.medias) {
        player = new messenger::ZanthPinnedMediaPlayer(kit, *m_context.medias);
        player->setObjectName(QStringLiteral("ZanthPinnedMediaPlayer"));
        player->setFixedHeight(messenger::ZanthPinnedMediaPlayer::kHeight);
        bar.bottom = player;
    }
    m_appBar = new ZanthAppBar(kit, bar, frame);
    m_appBar->setObjectName(QStringLiteral("HomePageAppBar"));
    // The bar's settings hold the style's value for the theme at construction; here the function
    // itself is handed over, so that the style can be worked out for another theme.
    followThemeStyle(kit, m_appBar->titleView(), titleStyle);
    layout->addWidget(m_appBar);
    if (player) {
        messenger::MessengerMediasState* medias = m_context.medias;
        // The playing id serves only as the trigger; the answer comes from somethingIsPlaying().
        // The height is the toolbar plus the player: 56 + kHeight while something plays under a
        // title, 56 when it stops. With an empty toolbar and nothing playing it is 0, and the bar
        // is hidden altogether.
        bind(m_appBar, medias->bindablePlayingId(),
             [this, player, medias, toolbar](const std::optional<QString>&) {
                 const bool playing = medias->somethingIsPlaying();
                 player->setVisible(playing);
                 const int height = toolbar + (playing ? messenger::ZanthPinnedMediaPlayer::kHeight : 0);
                 m_appBar->setFixedHeight(height);
                 m_appBar->setVisible(height > 0);
             });
    } else {
        // Without a player nothing changes the height later, so it is set once.
        m_appBar->setFixedHeight(toolbar);
        m_appBar->setVisible(toolbar > 0);
    }

    m_scroll = new QScrollArea(frame);
    m_scroll->setObjectName(QStringLiteral("HomePageSections"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area and the column inside its viewport are both transparent, or they would cover the
    // moving background behind the page.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_column = new QWidget(m_scroll);
    m_column->setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 24, 0, 16);
    column->setSpacing(0);
    // Takes up the spare height, so a short list stays at the top. It must be in place before the
    // first addSection().
    column->addStretch();
    m_scroll->setWidget(m_column);
    // Must come after setWidget(), which switches the widget's auto-fill on; the column would then
    // be painted with the palette's colour.
    m_column->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
    HomePageState* refreshing = &state;
    // Runs fetchDatas() with isInitialLoad left false, so a pull takes the lighter path that skips
    // the first-time loads. The task is returned to PullToRefresh, which can tell from it when the
    // reload has ended.
    m_refresh = new PullToRefresh(m_scroll, [refreshing] { return refreshing->fetchDatas(); },
                                  qcolor(kit.theme().colors().brandGreen));

    if (sources.stories) {
        // makeRow() may return null; then no section is added and nothing is bound.
        if (QWidget* row = sources.stories->makeRow(m_column)) {
            row->setObjectName(QStringLiteral("HomePage__stories"));
            addSection(row);
            HomeStoriesSource* stories = sources.stories.get();
            // Loading alone keeps the row shown: with 0 stories it is visible while they load and
            // hides once loading ends with the count still 0.
            showWhile(row, {stories->bindableCount(), stories->bindableLoading()},
                      [stories] { return stories->bindableCount().value() > 0 || stories->bindableLoading().value(); });
        }
    }
    if (!vesk && sources.score) {
        if (QWidget* score = sources.score->makeSection(m_column)) {
            score->setObjectName(QStringLiteral("HomeScoreMotivationSection"));
            addSection(score);
            HomeScoreSource* source = sources.score.get();
            // The section is hidden and not removed, so it comes back in the same place when the
            // property turns true.
            showWhile(score, {source->bindableHaveScoreCurrentQuarter()},
                      [source] { return source->bindableHaveScoreCurrentQuarter().value(); });
        }
    }
    if (!vesk && !m_context.marketPlaceUser && sources.appeals)
        addSection(new HomeCeoBannerSection(
            kit, *sources.appeals, nav,
            m_context.bannerPath.isEmpty() ? QString::fromLatin1(kAppealsBannerAsset) : m_context.bannerPath,
            m_column));
    // The calendar is the tabs' first and chosen tab: without it they would open on an empty one
    // (the news keep their own section below).
    if (!vesk && sources.calendar) {
        addSection(new HomeTabsSection(kit, state, *m_context.tabs, nav, m_column));
    } else if (!vesk && sources.dazezNotes) {
        // Without the calendar's block the section is only the Dazez Notes card, while the password
        // must be entered.
        auto* section = new HomeTabsSection(kit, state, *m_context.tabs, nav, m_column);
        addSection(section);
        HomeDazezNotesSource* notes = sources.dazezNotes.get();
        // Only this variant is hidden when no password is due; the section built with a calendar
        // has no such condition.
        showWhile(section, {notes->bindablePassEntryRequired()},
                  [notes] { return notes->bindablePassEntryRequired().value(); });
    }
    // The preference is read once, here. A later change does not add or remove the board on a page
    // already built.
    if (!vesk && state.isMyBoardEnabled())
        addSection(new HomeDashboardSectionZanth(kit, nav, m_column));
    if (vesk)
        addSection(new HomeDashboardSectionVesk(kit, nav, m_context.links, m_column));
    if (sources.news)
        addSection(new HomeNewsSection(kit, state, nav, true, kHomeNewsLimit, m_column));
    if (!vesk && sources.eventsSwiper) {
        if (QWidget* events = sources.eventsSwiper->makeSection(m_column)) {
            events->setObjectName(QStringLiteral("HomeActivitiesSection"));
            addSection(events);
        }
    }
    // The news and the events sections end 12 below themselves; without either the channels keep
    // that distance from the board.
    if (!sources.news && (vesk || !sources.eventsSwiper)) {
        // The spacer goes straight into the layout, past addSection(), so shownSections() does not
        // list it. For Vesk the events source does not matter, as that section is not built there:
        // lacking news is enough to get the gap.
        auto* gap = new QWidget(m_column);
        gap->setObjectName(QStringLiteral("HomeChannelsGap"));
        gap->setFixedHeight(12);
        auto* column = static_cast<QVBoxLayout*>(m_column->layout());
        column->insertWidget(column->count() - 1, gap);
    }
    HomeChannelsSection::Settings channels;
    channels.vesk = vesk;
    channels.marketPlaceUser = m_context.marketPlaceUser;
    channels.roomId = m_context.channelRoomId;
    // The channels are added whatever the sources are, so the column has at least this section,
    // and it comes last.
    addSection(new HomeChannelsSection(kit, nav, channels, m_column));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The container is given the bindable and not its present value, so it can follow the setting
    // when it is switched while the page is open.
    outer->addWidget(new DynamicBackgroundContainer(kit, state.bindableDynamicBackground(), frame, this));
}

} // namespace zanth::workspace
