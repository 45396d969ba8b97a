/*
 * Builds a still picture of the messenger's main page: an app bar with a create button and a
 * search field, a scrolling list with an invitations banner and two titled chat tiles, and, when
 * asked, a menu laid over them. Everything is assembled once in the page's constructor from fixed
 * texts, with the menu built last. The menu stands outside the page's layout, so the resize
 * handler gives it its place. Dates are the exception to the fixed content: each tile works its
 * date out from the clock whenever the date is painted. Parts carry object names, some of them the
 * keys that the page also returns as a list.
 */
#include "mock_messenger_page.h"

#include "mock_room_page.h"

#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/decorated_box.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_info_banner.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_common/ui/theme/messenger_intro_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/headers/messenger_list_headers.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace mockmain {
namespace {

// These are code points of the Unicode Private Use Area, so they have a picture only in the icon
// font they are drawn with. A change of that font means checking each of them again.
constexpr char32_t kCreateGlyph = 0xE85C;
constexpr char32_t kSavedMarkGlyph = 0xE89D;
constexpr char32_t kMutedGlyph = 0xE860;
constexpr char32_t kChannelGlyph = 0xE863;
constexpr char32_t kFolderGlyph = 0xE8E5;
constexpr char32_t kGroupGlyph = 0xE8B1;
constexpr char32_t kMessageGlyph = 0xE8E4;
// The archive's glyph of the real menu: the icon set the design names is not shipped.
constexpr char32_t kArchiveGlyph = 0xE8FD;


// The date under the tile's title: read from the clock each time it is painted.
class MockTileDate : public QWidget {
public:
    // The text comes as a function, not a string, so that it is evaluated in paintEvent. Nothing
    // here asks for a repaint when the day changes: a date left on the screen over midnight stays
    // until something else repaints the widget.
    MockTileDate(KitContext& kit, std::function<QString()> text, QWidget* parent)
        : QWidget(parent), m_kit(kit), m_text(std::move(text)) {
        setObjectName(QStringLiteral("MockMessengerRoomListTile__date"));
        setFixedSize(56, 14);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Theme and text style are looked up at each paint, unlike the tile's other texts and
        // colours, which are settled in its constructor.
        const ZanthTheme& theme = m_kit.theme();
        const TextStyle style = theme.text(TextRole::bodyLarge).withSize(12).withLetterSpacing(0.2);
        painter.setFont(style.font());
        painter.setPen(qcolor(theme.colors().hintText));
        painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, m_text());
    }

private:
    KitContext& m_kit;
    std::function<QString()> m_text;
};

// The round green mark with the number of unread messages.
class MockUnreadBubble : public QWidget {
public:
    // The number is painted, not held in a label, so it is given again as the accessible name. The
    // two literals have to be changed together.
    explicit MockUnreadBubble(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
        setObjectName(QStringLiteral("MockMessengerRoomListTile__unread"));
        setFixedSize(16, 16);
        setAccessibleName(QStringLiteral("2"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(kMessengerIntroStyle.accent));
        painter.drawEllipse(rect());
        // The pen was switched off to draw the disc without an outline. Text is drawn with the
        // pen, so without this line the number would not appear.
        painter.setPen(qcolor(kMessengerIntroStyle.onAccent));
        painter.setFont(m_kit.theme().text(TextRole::bodyLarge).withSize(11).font());
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("2"));
    }

private:
    KitContext& m_kit;
};

} // namespace
} // namespace mockmain

using namespace mockmain;

// The flag chooses between two fixed looks. A favourite gets a gradient avatar with an icon and
// one small mark by its title; the other gets an avatar made from the contact's name, a different
// mark and the unread bubble. The last message is the same text in both.
MockMessengerRoomListTile::MockMessengerRoomListTile(KitContext& kit, bool isFavorite, QWidget* parent)
    : QWidget(parent), m_isFavorite(isFavorite) {
    setObjectName(QStringLiteral("MockMessengerRoomListTile"));
    const ZanthTheme& theme = kit.theme();
    auto* panel = new DecoratedBox(mockFill(qcolor(theme.colors().readingBoxFill), CornerRadii::all(16)), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    MessengerAvatar::Settings avatar;
    avatar.size = 40;
    if (isFavorite) {
        const MessengerColors& colors = messengerColors();
        avatar.gradient = std::make_pair(qcolor(colors.savedRoomStart), qcolor(colors.savedRoomEnd));
        avatar.showInitials = false;
        avatar.icon = MessengerAvatar::kSavedRoomGlyph;
    } else {
        avatar.name = kContactName;
    }
    row->addWidget(new MessengerAvatar(kit, avatar, panel), 0, Qt::AlignVCenter);

    const QColor grey = qcolor(theme.colors().hintText);
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(12);
    // From here on the local variable hides the method of the same name, which is why the method
    // is called through this, here and for the accessible name at the end.
    auto* title = new TextView(this->title(), theme.text(TextRole::bodyLarge).withSize(16).withLineHeight(1.25), panel);
    title->setObjectName(QStringLiteral("MockMessengerRoomListTile__title"));
    title->setMaxLines(1);
    title->setEllipsis(true);
    // The stretch gives the title all the width that the marks leave, so they stay at the right
    // edge and a long title is cut with an ellipsis instead of pushing them out.
    titleLine->addWidget(title, 1);
    if (isFavorite) {
        titleLine->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), kSavedMarkGlyph, 14, grey, panel));
    } else {
        titleLine->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), kMutedGlyph, 16, grey, panel));
        titleLine->addWidget(new MockUnreadBubble(kit, panel));
    }
    lines->addLayout(titleLine);
    auto* subtitleLine = new QHBoxLayout;
    subtitleLine->setSpacing(12);
    auto* subtitle = new TextView(
        kLastMessage,
        theme.text(TextRole::bodyLarge).withSize(12).withLineHeight(1.0).withLetterSpacing(0.2).withColour(grey), panel);
    subtitle->setObjectName(QStringLiteral("MockMessengerRoomListTile__subtitle"));
    subtitle->setMaxLines(1);
    subtitle->setEllipsis(true);
    subtitleLine->addWidget(subtitle, 1);
    // The function captures the tile itself. That holds because the date widget sits in the panel,
    // which is the tile's child, and so goes away with the tile.
    subtitleLine->addWidget(new MockTileDate(kit, [this] { return dateText(); }, panel));
    lines->addLayout(subtitleLine);
    row->addLayout(lines, 1);
    setAccessibleName(this->title());
}

QString MockMessengerRoomListTile::title() const {
    return m_isFavorite ? QStringLiteral("Избранное") : kContactName;
}

// The favourite's message is placed a day and two hours back, the other's one hour back. At 12:00
// on 12 March they fall on 11 March and 12 March. Soon after midnight both slip a day further: at
// 00:30 on 12 March the times are 22:30 on 10 March and 23:30 on 11 March.
QString MockMessengerRoomListTile::dateText() const {
    const QDateTime now = clock::now();
    const QDateTime at = m_isFavorite ? now.addDays(-1).addSecs(-2 * 3600) : now.addSecs(-3600);
    return ExtDateTime::ruMonthDayABBR(at);
}

// These are object names to find widgets by. The expanded, channel and group keys belong to menu
// rows, so a page built without the menu has no widget for those three.
QStringList MockMessengerPage::keys() {
    return {messengerIntroIconCreateKey, messengerIntroIconCreateExpandedKey, messengerIntroCreateChannelKey,
            messengerIntroCreateGroupKey, messengerIntroFieldSearchKey,       messengerIntroInvitationsKey,
            messengerIntroRoomKey,        messengerIntroFavoriteRoomKey};
}

// showMenu both builds the menu and colours the create button with the accent. showCreateFolder
// has an effect only together with showMenu, as it is read while the menu's rows are made.
MockMessengerPage::MockMessengerPage(KitContext& kit, bool showMenu, bool showCreateFolder, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_showMenu(showMenu), m_showCreateFolder(showCreateFolder) {
    setObjectName(QStringLiteral("MockMessengerPage"));
    const ZanthTheme& theme = kit.theme();
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, qcolor(theme.colors().background));
    setPalette(ground);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ZanthIconButton::Settings create;
    create.icon = kCreateGlyph;
    create.iconSize = 20;
    create.size = 20;
    create.padding = QMargins(8, 8, 8, 8);
    create.iconColour = showMenu ? qcolor(kMessengerIntroStyle.accent) : qcolor(theme.colors().bodyText);
    create.tooltip = QStringLiteral("Меню");
    // A tap does not open or close the menu, which is settled at construction; it only takes the
    // focus from the page's focused child, such as the search field. focusWidget() is null when no
    // child has had the focus, hence the check.
    create.onTap = [this] {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
    };
    auto* createButton = new ZanthIconButton(kit, create);
    createButton->setObjectName(messengerIntroIconCreateKey);
    auto* createBox = new QWidget;
    auto* createRow = new QHBoxLayout(createBox);
    createRow->setContentsMargins(0, 0, 16, 0);
    createRow->addWidget(createButton, 0, Qt::AlignVCenter);

    auto* searchBar = new QWidget;
    // Of the 72, the margins take 4 above and 24 below, which leaves 44 for the search field.
    searchBar->setFixedHeight(72);
    auto* searchRow = new QVBoxLayout(searchBar);
    searchRow->setContentsMargins(24, 4, 24, 24);
    m_searchText = new TextEditingController(QString(), this);
    SearchInput::Settings search;
    search.hint = QStringLiteral("Найти чат, группу или канал");
    auto* searchInput = new SearchInput(kit, *m_searchText, search, searchBar);
    searchInput->setObjectName(messengerIntroFieldSearchKey);
    searchRow->addWidget(searchInput);

    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Мессенджер");
    bar.titleStyle = theme.text(TextRole::headlineSmall);
    bar.hideBackButton = true;
    bar.implyLeading = false;
    bar.elevation = 8;
    bar.actions = {createBox};
    bar.bottom = searchBar;
    auto* appBar = new ZanthAppBar(kit, bar, this);
    appBar->setObjectName(QStringLiteral("MockMessengerPage__appBar"));
    // The title view may be absent, so it is checked before its text is centred.
    if (appBar->titleView())
        appBar->titleView()->setAlignment(Qt::AlignCenter);
    layout->addWidget(appBar);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("MockMessengerPage__list"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The column follows the viewport's width and is stretched to at least its height. The stretch
    // added after the last section takes up the spare height, so the rows stay together at the
    // top.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QWidget(scroll);
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    ZanthInfoBanner::Settings invitations;
    invitations.message = QStringLiteral("У вас есть новые приглашения в каналы и чаты");
    invitations.actionLabel = QStringLiteral("Просмотреть приглашения (3)");
    invitations.messageColour = qcolor(theme.colors().bodyText);
    invitations.textColour = qcolor(theme.pick(kMessengerIntroStyle.invitations));
    invitations.axis = Qt::Vertical;
    auto* banner = new ZanthInfoBanner(kit, invitations, column);
    banner->setObjectName(messengerIntroInvitationsKey);
    auto* bannerBox = new QVBoxLayout;
    bannerBox->setContentsMargins(24, 24, 24, 0);
    bannerBox->addWidget(banner);
    rows->addLayout(bannerBox);

    // Adds a header and one tile beneath it, with 16 above the header. It captures the
    // constructor's locals by reference, so it must not be kept or called after the constructor
    // ends. The header gets an empty callback, so it triggers nothing here.
    const auto section = [&](const QString& title, bool favorite, const QString& key) {
        rows->addSpacing(16);
        auto* header = new SectionHeader(kit, title, std::nullopt, [] {}, false, column);
        header->setObjectName(QStringLiteral("MockMessengerPage__section"));
        rows->addWidget(header);
        auto* tile = new MockMessengerRoomListTile(kit, favorite, column);
        // Replaces the object name that the tile set for itself in its constructor, so a tile on
        // this page is found by its key and not by its class name.
        tile->setObjectName(key);
        auto* tileBox = new QVBoxLayout;
        tileBox->setContentsMargins(12, 8, 12, 0);
        tileBox->addWidget(tile);
        rows->addLayout(tileBox);
    };
    section(QStringLiteral("Каналы"), false, messengerIntroRoomKey);
    section(QStringLiteral("Чаты и группы"), true, messengerIntroFavoriteRoomKey);
    rows->addStretch(1);
    scroll->setWidget(column);
    // Has to come after setWidget(), because QScrollArea turns the background filling on for the
    // widget it is given. Done earlier, it would be undone and the column would paint over the
    // page's ground.
    column->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    if (showMenu)
        m_menu = buildMenu();
}

// Makes the menu as a direct child of the page and returns it without a position. It reads the kit
// and the folder flag, which the constructor's initialiser list has already set. It also appends
// to m_menuTitles without clearing it, so a second call would list the titles twice.
QWidget* MockMessengerPage::buildMenu() {
    const ZanthTheme& theme = m_kit.theme();
    auto* menu = new DecoratedBox(mockFill(qcolor(theme.colors().background), CornerRadii{0, 0, 16, 16}), this);
    menu->setObjectName(QStringLiteral("MockMessengerPage__menu"));
    auto* scroll = new QScrollArea(menu);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars hidden, rows that do not fit the menu's fixed height give no visible
    // sign that there is more to scroll to.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(menu);
    outer->setContentsMargins(0, 0, 0, 16);
    outer->addWidget(scroll);
    auto* column = new QWidget(scroll);
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);

    struct Item {
        QString title;
        char32_t icon;
        QString key;
        bool shown;
        bool dimmed;
    };
    // The order here is the order on the screen. The folder row is the one that can be left out,
    // and when it is shown it is always dimmed: five rows with the flag, four without.
    const Item list[] = {
        {QStringLiteral("Создать канал"), kChannelGlyph, messengerIntroCreateChannelKey, true, false},
        {QStringLiteral("Создать папку"), kFolderGlyph, QStringLiteral("MockMessengerPage__createFolder"),
         m_showCreateFolder, true},
        {QStringLiteral("Создать группу"), kGroupGlyph, messengerIntroCreateGroupKey, true, false},
        {QStringLiteral("Отправить сообщение"), kMessageGlyph, QStringLiteral("MockMessengerPage__sendMessage"), true,
         false},
        {QStringLiteral("Архив"), kArchiveGlyph, messengerIntroIconCreateExpandedKey, true, false},
    };
    const TextStyle style = theme.text(TextRole::headlineSmall).withSize(16).withLineHeight(1.25).withWeight(400);
    for (const Item& item : list) {
        if (!item.shown)
            continue;
        ListTileLinkOptions options;
        options.title = item.title;
        options.titleTextStyle = style;
        options.leadingIconSize = 16;
        options.padding = QMargins(24, 12, 24, 12);
        options.bgColor = qcolor(theme.colors().background);
        ZanthListTile* tile = ZanthListTile::linkWithIconAndArrow(m_kit, item.icon, {}, options, column);
        tile->setObjectName(item.key);
        tile->setAccessibleName(item.title);
        tile->setFixedHeight(kMenuItemHeight);
        // The effect fades the whole tile, background included. As the tile and the menu have the
        // same background colour, only the icon and text look paler. The tile takes ownership of
        // the effect, and a widget holds one effect at a time.
        if (item.dimmed) {
            auto* dim = new QGraphicsOpacityEffect(tile);
            dim->setOpacity(0.15);
            tile->setGraphicsEffect(dim);
        }
        items->addWidget(tile);
        // Reached only by rows that were not skipped, so menuTitles() gives what is really shown,
        // from top to bottom.
        m_menuTitles << item.title;
    }
    items->addStretch(1);
    scroll->setWidget(column);
    column->setAutoFillBackground(false);
    menu->raise();
    return menu;
}

QStringList MockMessengerPage::menuTitles() const {
    return m_menuTitles;
}

// The menu spans the page's width at a fixed top and height, covering what lies beneath without
// moving it. Qt delivers a resize event before a widget is first shown, so the menu has its place
// by then. Without showMenu there is no menu and only the base handling runs.
void MockMessengerPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_menu) {
        m_menu->setGeometry(0, kMenuTop, width(), kMenuHeight);
        m_menu->raise();
    }
}

} // namespace zanth::messenger
