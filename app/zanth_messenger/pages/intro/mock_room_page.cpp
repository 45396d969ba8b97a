/*
 * Builds a still picture of a chat page out of the kit's widgets, with the parts a tour points at
 * carrying its keys as object names. The page's constructor creates the widgets once, with the
 * flags choosing the optional ones, and leaves the geometry of the overlays to place(), which runs
 * at each resize and show. App bar, history and input stand in one frame; the snack bar and link
 * dialog float over the body, while the selected message is a sibling of the frame, so that
 * blurring the frame leaves it sharp. Picture rows lay themselves out by hand, since their height
 * follows their width.
 */
#include "mock_room_page.h"

#include "messenger_intro_mocks.h"

#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/decorated_box.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/messenger_intro_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/pages/room/bottom_actions/room_input_bar.h"
#include "zanth_messenger/ui/messages/message_view.h"

#include <QGraphicsBlurEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::messenger {

namespace mockroom {
namespace {

constexpr char32_t kSendGlyph = 0xE80B;
constexpr char32_t kFavoriteGlyph = 0xE808;
constexpr char32_t kForwardGlyph = 0xE85D;
// Counted into a picture row's height but not into the picture: a plain row with a side of 200 is
// 204 high.
constexpr int kPictureGap = 4;
// Taken off on both sides of a forwarded frame, so the picture and the two lines inside have 24
// less than the frame's width.
constexpr int kFramePadX = 12;
constexpr int kFramePadY = 8;
constexpr int kForwardLine = 20;
constexpr int kMenuItemHeight = 52;
constexpr int kMenuItemWidth = 250;
constexpr int kSelectedMenuMax = 244;


// Without arguments this gives the secondary text colour at the role's own weight, as the
// "forwarded" line uses it; the sender's line passes its own colour and weight 600.
TextStyle forwardTextStyle(const ZanthTheme& theme, std::optional<QColor> colour = {}, std::optional<int> weight = {}) {
    TextStyle style = theme.text(TextRole::titleLarge).withColour(colour.value_or(qcolor(theme.colors().secondaryText)));
    if (weight)
        style = style.withWeight(*weight);
    // The weight is touched only when one was given, so leaving it out keeps what the theme set.
    return style;
}

// The blur the design lays over a screen under a selected element: sigma 10, none in the
// optimized mode.
void blurWhole(KitContext& kit, QWidget* widget) {
    // In this mode no effect is installed at all, so the widget is left as it was drawn before.
    if (kit.optimizedGraphics())
        return;
    auto* blur = new QGraphicsBlurEffect(widget);
    blur->setBlurRadius(30);
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    // The widget takes ownership of the effect and keeps one at a time: a second call would delete
    // the first blur, not add to it.
    widget->setGraphicsEffect(blur);
}

// The menu of a selected element: items 250 wide and 52 high with lines between them.
QWidget* selectionMenu(KitContext& kit, const QList<std::pair<QString, QColor>>& items, int width, QWidget* parent) {
    const ZanthTheme& theme = kit.theme();
    auto* menu = new DecoratedBox(mockFill(qcolor(theme.colors().background), CornerRadii::all(16)), parent);
    menu->setObjectName(QStringLiteral("MockSelection__menu"));
    // The width comes from the caller's arithmetic; a negative one becomes 0, since Qt does not
    // accept negative sizes.
    menu->setFixedWidth(std::max(0, width));
    auto* column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QColor behind = qcolor(withOpacity(theme.colors().background, 0.3));
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A line goes before each item but the first, so none hangs at either end. Three items
        // give 3 * 52 + 2 * 1 = 158 in height; an empty list gives a menu with nothing in it.
        if (i > 0) {
            auto* line = new DecoratedBox(mockFill(qcolor(kMessengerIntroStyle.menuDivider)), menu);
            line->setFixedHeight(1);
            auto* lineBox = new QHBoxLayout;
            lineBox->setContentsMargins(24, 0, 24, 0);
            lineBox->addWidget(line);
            column->addLayout(lineBox);
        }
        // The first and the last keep to the menu's rounded corners.
        CornerRadii corners;
        if (i == 0)
            corners.topLeft = corners.topRight = 16;
        // Tested apart from the first, not as its else: a lone item is both first and last and
        // rounds all four corners.
        if (i == items.size() - 1)
            corners.bottomLeft = corners.bottomRight = 16;
        auto* item = new DecoratedBox(mockFill(behind, corners), menu);
        item->setObjectName(QStringLiteral("MockSelection__menuItem"));
        item->setFixedSize(kMenuItemWidth, kMenuItemHeight);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(24, 8, 24, 8);
        auto* text = new TextView(items[i].first, theme.text(TextRole::bodyLarge).withSize(16).withColour(items[i].second), item);
        text->setMaxLines(1);
        row->addWidget(text, 1, Qt::AlignVCenter | Qt::AlignLeft);
        item->setAccessibleName(items[i].first);
        column->addWidget(item);
    }
    return menu;
}

} // namespace
} // namespace mockroom

using namespace mockroom;

// Opens the builder above to other files; the builder itself sits in an unnamed namespace and
// cannot be linked from outside.
QWidget* mockSelectionMenu(KitContext& kit, const QList<std::pair<QString, QColor>>& items, int width, QWidget* parent) {
    return selectionMenu(kit, items, width, parent);
}

// The same kind of doorway for the blur, so a caller gets the optimized mode's exception too.
void mockBlurWhole(KitContext& kit, QWidget* widget) {
    blurWhole(kit, widget);
}

// The children get no layout: resizeEvent() places them by hand from the same measures that
// heightForWidth() and contentRectFor() use. The two forward widgets are created only for a
// forwarded picture, so code that touches them has to check m_isForwarded first.
MockMessageImageView::MockMessageImageView(KitContext& kit, const QString& key, const QString& image, bool isMine,
                                           bool isHighlighted, bool isForwarded, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_isMine(isMine), m_isHighlighted(isHighlighted), m_isForwarded(isForwarded) {
    setObjectName(key);
    // The vertical policy is fixed because the row sets its own height in resizeEvent(); a
    // surrounding layout must not stretch it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const ZanthTheme& theme = kit.theme();
    UIImageView::Settings picture;
    picture.source = image;
    picture.fit = BoxFit::cover;
    picture.alignment = Qt::AlignCenter;
    picture.cornerRadius = CornerRadii::all(16);
    m_picture = new UIImageView(kit, picture, this);
    m_picture->setObjectName(QStringLiteral("MockMessageImageView__picture"));
    if (isForwarded) {
        auto* title = new QWidget(this);
        auto* titleRow = new QHBoxLayout(title);
        titleRow->setContentsMargins(0, 0, 0, 0);
        titleRow->setSpacing(4);
        titleRow->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), kForwardGlyph, 14,
                                          qcolor(theme.colors().secondaryText), title));
        auto* label = new TextView(QStringLiteral("Пересланное сообщение"), forwardTextStyle(theme), title);
        label->setMaxLines(1);
        label->setEllipsis(true);
        titleRow->addWidget(label, 1);
        m_forwardTitle = title;
        auto* from = new TextView(QStringLiteral("От: ") + kForwarderName,
                                  forwardTextStyle(theme, qcolor(theme.pick(kMessengerIntroStyle.forwarderName)), 600), this);
        from->setObjectName(QStringLiteral("MockMessageImageView__from"));
        from->setMaxLines(1);
        from->setEllipsis(true);
        m_forwardFrom = from;
    }
    setAccessibleName(isForwarded ? QStringLiteral("Пересланное сообщение: изображение") : QStringLiteral("Изображение"));
}

// Works out the square's side as the smallest of half the row plus 20, the two upper limits and
// the room left in the row. A row 360 wide asks for 360 / 2 + 20 = 200 and gets it unless a limit
// is lower.
int MockMessageImageView::pictureSide(int width) const {
    // The room between the insets once the free strip on one side is taken off; 0 when the row is
    // narrower than those together, which makes the picture vanish instead of turning negative.
    const int area = std::max(0, width - 2 * kInset - kFreeSide);
    int side = std::min({width / 2 + 20, kMaxContent, kMaxPicture, area});
    // Inside a frame the padding counts too: a frame 220 wide leaves 220 - 24 = 196, so a side of
    // 200 shrinks to 196.
    if (m_isForwarded)
        side = std::min(side, std::max(0, std::min(kMaxContent, area) - 2 * kFramePadX));
    return std::max(0, side);
}

// The free strip lies to the left of the user's own messages and to the right of others', so only
// the left edge depends on m_isMine. A plain picture's rectangle is its square without the gap
// below; a forwarded one's spans the row's whole height.
QRect MockMessageImageView::contentRectFor(int width) const {
    const int areaLeft = kInset + (m_isMine ? kFreeSide : 0);
    const int area = std::max(0, width - 2 * kInset - kFreeSide);
    const int side = pictureSide(width);
    if (!m_isForwarded)
        return {areaLeft, 0, side, side};
    // The frame takes all the room it may, not just the picture's width, so that the text lines
    // can be longer than the picture is wide.
    const int frame = std::min(kMaxContent, area);
    return {areaLeft, 0, frame, heightForWidth(width)};
}

// Has to add up the same steps that resizeEvent() walks down. Forwarded with a side of 200: 8 + 20
// + 8 + 20 + 8 + 200 + 4 + 8 = 276, with the picture starting at 64.
int MockMessageImageView::heightForWidth(int width) const {
    const int side = pictureSide(width);
    if (!m_isForwarded)
        return side + kPictureGap;
    return kFramePadY + kForwardLine + 8 + kForwardLine + 8 + side + kPictureGap + kFramePadY;
}

// Transparent stands for "no frame"; paintEvent() asks for the colour only when the picture is
// forwarded.
QColor MockMessageImageView::frameColour() const {
    if (!m_isForwarded)
        return Qt::transparent;
    const ZanthTheme& theme = m_kit.theme();
    return m_isMine ? qcolor(theme.pick(kMessengerIntroStyle.ownForwardFrame)) : qcolor(theme.colors().background);
}

void MockMessageImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The picture is square to the row's width: the row's height follows it.
    if (const int wanted = heightForWidth(width()); height() != wanted)
        setFixedHeight(wanted);
    // Reached after the height is settled. Changing the height brings a further resize, but the
    // wanted height depends on the width alone, so the next pass finds it equal and the recursion
    // ends there.
    const QRect content = contentRect();
    const int side = pictureSide(width());
    // A plain picture has no forward lines, so it must return before they are placed.
    if (!m_isForwarded) {
        m_picture->setGeometry(content.left(), 0, side, side);
        return;
    }
    // Width for the two text lines; held at 0 for a frame narrower than its own padding.
    const int inner = std::max(0, content.width() - 2 * kFramePadX);
    int y = kFramePadY;
    m_forwardTitle->setGeometry(content.left() + kFramePadX, y, inner, kForwardLine);
    y += kForwardLine + 8;
    m_forwardFrom->setGeometry(content.left() + kFramePadX, y, inner, kForwardLine);
    y += kForwardLine + 8;
    m_picture->setGeometry(content.left() + kFramePadX, y, side, side);
}

// Paints only what lies behind the children, which Qt draws afterwards: first the highlight across
// the whole row, then the frame over it.
void MockMessageImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_isHighlighted)
        painter.fillRect(rect(), qcolor(m_kit.theme().pick(kMessengerIntroStyle.highlightedRow)));
    if (m_isForwarded) {
        // Without this the painter's default pen would draw an outline around the frame.
        painter.setPen(Qt::NoPen);
        painter.setBrush(frameColour());
        painter.drawRoundedRect(QRectF(contentRect()), 16, 16);
    }
}

// Being listed here does not mean a widget is on the page: the snack bar, the dialog, the link
// message, the highlighted message and the selected message exist only when their flags are set,
// so a lookup by name can come back empty.
QStringList MockRoomPage::keys() {
    return {messengerIntroChatKey,           messengerIntroChatAppBarKey,       messengerIntroFavoriteSnackBarKey,
            messengerIntroFollowingALinkDialogKey, messengerIntroFollowingALinkKey, messengerIntroHighlightMessageKey,
            messengerIntroForwardMessageKey, messengerIntroSelectedMessageKey};
}

// The order of building matters. The snack bar and the dialog are made as children of m_body, so
// the body comes first, and buildSelectedMessage() blurs m_frame, which therefore has to exist by
// then.
MockRoomPage::MockRoomPage(KitContext& kit, Flags flags, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_flags(flags) {
    setObjectName(QStringLiteral("MockRoomPage"));
    // A plain QWidget does not paint its palette's window colour as a child unless told to; the
    // scaffold colour set below depends on this.
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, qcolor(kit.theme().colors().scaffoldBackground));
    setPalette(ground);

    // Holds everything that gets blurred under a selected message. Anything that must stay sharp
    // belongs to the page itself, not to this frame.
    m_frame = new QWidget(this);
    m_frame->setObjectName(messengerIntroChatKey);
    auto* frame = new QVBoxLayout(m_frame);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(buildAppBar());
    m_body = buildBody();
    frame->addWidget(m_body, 1);
    // Neither this nor the dialog goes into the body's layout; they float over the history, and
    // place() gives them their geometry.
    if (flags.showFavoriteSnackBar)
        m_snackBar = buildSnackBar();
    if (flags.showLinkDialog)
        m_linkDialog = buildLinkDialog();
    if (flags.showSelectedMessage)
        m_selected = buildSelectedMessage();
}

QWidget* MockRoomPage::buildAppBar() {
    const ZanthTheme& theme = m_kit.theme();
    // The bar centres its own title; this one stands after the back button, so the leading place
    // holds both.
    auto* leading = new QWidget;
    leading->setObjectName(QStringLiteral("MockRoomPage__appBarLeading"));
    auto* line = new QHBoxLayout(leading);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    // The badge overlaps the arrow, which a layout would not allow, so both are set by hand in
    // this fixed place.
    auto* backPlace = new QWidget(leading);
    backPlace->setFixedSize(56, kAppBarHeight);
    AppBarBack::Settings back;
    back.onTap = [] {};
    auto* arrow = new AppBarBack(m_kit, back, backPlace);
    arrow->setGeometry(0, 0, 56, kAppBarHeight);
    ZanthBadgeCount::Settings badge;
    badge.count = 5;
    badge.colour = qcolor(kMessengerIntroStyle.accent);
    auto* count = new ZanthBadgeCount(m_kit, badge, backPlace);
    count->setObjectName(QStringLiteral("MockRoomPage__unread"));
    const QSize countSize = count->sizeHint();
    // Puts the badge's right edge on the place's right edge whatever its width: a hint of 18 gives
    // x = 38. It is created after the arrow and so lies on top of it.
    count->setGeometry(56 - countSize.width(), 8, countSize.width(), countSize.height());
    line->addWidget(backPlace);

    auto* titleRow = new QWidget;
    auto* row = new QHBoxLayout(titleRow);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(8);
    UIImageView::Settings picture;
    picture.source = QStringLiteral("packages/zanth_common/assets/images/messenger/channel_avatar.png");
    picture.width = 32;
    picture.height = 32;
    picture.shape = UIImageView::Shape::circle;
    picture.backgroundColour = qcolor(kMessengerIntroStyle.channelAvatar);
    picture.fit = BoxFit::cover;
    auto* avatar = new UIImageView(m_kit, picture, titleRow);
    avatar->setFixedSize(32, 32);
    row->addWidget(avatar, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(0);
    auto* name = new TextView(QStringLiteral("#Дизайн ЛУМО"), theme.text(TextRole::headlineSmall), titleRow);
    name->setObjectName(QStringLiteral("MockRoomPage__title"));
    name->setMaxLines(1);
    name->setEllipsis(true);
    names->addWidget(name);
    auto* members = new TextView(QStringLiteral("100 участников"),
                                 theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().mutedOrLight)),
                                 titleRow);
    members->setMaxLines(1);
    names->addWidget(members);
    row->addLayout(names, 1);
    auto* pressable = new ScaleTap(titleRow, [] {}, {});
    pressable->setObjectName(QStringLiteral("MockRoomPage__titleTap"));
    line->addWidget(pressable, 0, Qt::AlignVCenter);
    // Takes up the spare width, so the title stays next to the back button.
    line->addStretch(1);

    ZanthAppBar::Settings bar;
    bar.leading = leading;
    // The leading part carries the avatar and both text lines besides the 56 wide back button, so
    // it is given far more width than a button needs.
    bar.leadingWidth = 4096;
    bar.elevation = 8;
    bar.toolbarHeight = kAppBarHeight;
    auto* appBar = new ZanthAppBar(m_kit, bar);
    appBar->setObjectName(messengerIntroChatAppBarKey);
    appBar->setFixedHeight(kAppBarHeight);
    return appBar;
}

// Returned without a parent; the frame's layout adopts it when the constructor adds it.
QWidget* MockRoomPage::buildBody() {
    const ZanthTheme& theme = m_kit.theme();
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("MockRoomPage__body"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The history alone has a stretch factor, so it takes the height the input panel leaves.
    column->addWidget(buildView(), 1);

    Decoration panelLook;
    panelLook.fill = qcolor(theme.colors().background);
    panelLook.shadows = {BoxShadow{qcolor(kMessengerIntroStyle.inputShadow), QPointF(0, 4), 15, 10}};
    auto* panel = new DecoratedBox(panelLook, body);
    panel->setObjectName(QStringLiteral("MockRoomPage__input"));
    panel->setMinimumHeight(50);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(10);
    auto* field = new GrowingTextEdit(panel);
    field->setObjectName(QStringLiteral("MockRoomPage__inputField"));
    field->setLineLimits(1, 8);
    field->setPlaceholderText(QStringLiteral("Сообщение"));
    field->setAccessibleName(QStringLiteral("Сообщение"));
    field->setFont(theme.text(TextRole::bodyLarge).font());
    // No click or Tab can put the caret here, and the read-only mode below refuses typing as well.
    field->setFocusPolicy(Qt::NoFocus);
    field->setReadOnly(true);
    dressMessageField(*field, m_kit);
    // Copied after dressMessageField(), so whatever palette the field has by then is kept and only
    // the placeholder colour changes.
    QPalette hint = field->palette();
    hint.setColor(QPalette::PlaceholderText, qcolor(theme.colors().hintText));
    field->setPalette(hint);
    // The viewport is a widget of its own, so it is handed the same palette to keep the two alike.
    field->viewport()->setPalette(hint);
    row->addWidget(field, 1);
    ZanthIconButton::Settings send;
    send.icon = kSendGlyph;
    send.iconSize = 16;
    send.size = 36;
    // The padding and the icon fill the button exactly: 10 + 16 + 10 = 36.
    send.padding = QMargins(10, 10, 10, 10);
    send.iconColour = qcolor(theme.colors().white);
    send.background = qcolor(kMessengerIntroStyle.accent);
    send.tooltip = QStringLiteral("Отправить");
    send.onTap = [] {};
    // Stays level with the field's lower edge if the field is the taller of the two.
    row->addWidget(new ZanthIconButton(m_kit, send, panel), 0, Qt::AlignBottom);
    column->addWidget(panel);
    return body;
}

QWidget* MockRoomPage::buildView() {
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("MockRoomPage__view"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Makes the content follow the viewport's width, from which the picture rows derive their
    // height, and fill its height, without which the stretch above a short history would have
    // nothing to push with.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(m_scroll);
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 8, 0, 0);
    rows->setSpacing(0);
    // Pushes the history down to the input, as a reversed list stands.
    rows->addStretch(1);
    const QList<Event>& messages = mockMessages();
    // The second of the list's images, used by both picture rows; the list must hold at least two.
    const QString picture = mockListImages().at(1);
    // The list is newest first; the oldest is drawn at the top.
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        const Event& event = messages.at(i);
        const QString id = event.eventId();
        QWidget* row = nullptr;
        // The ids of the sample events decide how they are shown. This one keeps the tour's
        // forward key in either state; the flag turns it from someone else's plain picture into
        // the user's own framed one.
        if (id == QLatin1String("8")) {
            row = new MockMessageImageView(m_kit, messengerIntroForwardMessageKey, picture, m_flags.forwardedMessage,
                                           false, m_flags.forwardedMessage, content);
        } else if (id == QLatin1String("7")) {
            // Skipping here also passes over the spacing and m_rows below, so a hidden message
            // leaves no double gap.
            if (!m_flags.highlightMessage)
                continue;
            row = new MockMessageImageView(m_kit, messengerIntroHighlightMessageKey, picture, false, true, false,
                                           content);
        } else if (id == QLatin1String("6")) {
            if (!m_flags.showLinkMessage)
                continue;
            row = buildMessage(event, content);
            // Replaces the general name buildMessage() gave the row, so the tour can tell this one
            // from the others.
            row->setObjectName(messengerIntroFollowingALinkKey);
        } else {
            row = buildMessage(event, content);
        }
        rows->addWidget(row);
        // Follows the newest row as well, which keeps it 8 clear of the input panel.
        rows->addSpacing(8);
        // Filled in drawing order, oldest first, the reverse of the order in mockMessages().
        m_rows << row;
    }
    m_scroll->setWidget(content);
    // Has to come after setWidget(), which switches this property on for the widget it takes; set
    // earlier, it would be undone and the content would cover the page's background.
    content->setAutoFillBackground(false);
    return m_scroll;
}

// Wraps a real message view with its actions disabled, both for the history and for the selected
// copy. The row gets a general name that a caller may replace.
QWidget* MockRoomPage::buildMessage(const Event& event, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("MockRoomPage__message"));
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(14, 0, 14, 0);
    MessageViewInputs inputs;
    inputs.event = event;
    inputs.room = std::make_shared<Room>(QString());
    inputs.scale = MessengerScale::regular;
    inputs.allActionsDisabled = true;
    auto* view = new MessageView(m_kit, std::move(inputs), row);
    box->addWidget(view);
    return row;
}

// The minimum height here and the one in place() are both 48 and should change together; longer
// text makes the bar higher through heightForWidth().
QWidget* MockRoomPage::buildSnackBar() {
    const ZanthTheme& theme = m_kit.theme();
    auto* snack = new DecoratedBox(mockFill(qcolor(theme.colors().snackBackground), CornerRadii::all(20)), m_body);
    snack->setObjectName(messengerIntroFavoriteSnackBarKey);
    snack->setMinimumHeight(48);
    auto* row = new QHBoxLayout(snack);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(20);
    row->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), kFavoriteGlyph, 24, qcolor(theme.colors().white), snack), 0,
                   Qt::AlignVCenter);
    auto* text = new TextView(QStringLiteral("Сообщение добавлено в избранные"),
                              theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().white)), snack);
    text->setMaxLines(15);
    row->addWidget(text, 1, Qt::AlignVCenter | Qt::AlignLeft);
    snack->setAccessibleName(QStringLiteral("Сообщение добавлено в избранные"));
    return snack;
}

QWidget* MockRoomPage::buildLinkDialog() {
    ZanthAlertDialog::Settings settings;
    settings.level = AlertLevel::attention;
    settings.format = AlertFormat::doubleButton;
    settings.title = QStringLiteral("Внимание!");
    settings.description = QStringLiteral("Вы уверенны, что хотите выполнить переход на внешний ресурс «") +
                           kMockDesignToolName + QStringLiteral("»?");
    settings.confirmText = QStringLiteral("Перейти");
    settings.cancelText = QStringLiteral("Отмена");
    // With empty handlers and Escape switched off, neither button, nor closing, runs any code of
    // this page, so the dialog stays in the picture.
    settings.onConfirm = [] {};
    settings.onCancel = [] {};
    settings.onClose = [] {};
    settings.closeOnEscape = false;
    // The key is on the dialog's full-width place, as a dialog stands across its screen.
    auto* place = new QWidget(m_body);
    place->setObjectName(messengerIntroFollowingALinkDialogKey);
    auto* dialog = new ZanthAlertDialog(m_kit, settings, place);
    dialog->setObjectName(QStringLiteral("MockRoomPage__linkDialog"));
    auto* row = new QHBoxLayout(place);
    row->setContentsMargins(24, 0, 24, 0);
    row->addWidget(dialog);
    // Wide bodies stop at this limit: 360 leaves 360 - 48 = 312 for the dialog, while 600 would
    // leave 552 and is held to 440.
    dialog->setMaximumWidth(440);
    return place;
}

// Blurs the frame and lays a sharp copy of the link message over it, whether or not the history
// shows that message. The menu is still absent here, since its width depends on the page's;
// place() adds it.
QWidget* MockRoomPage::buildSelectedMessage() {
    blurWhole(m_kit, m_frame);
    auto* layer = new QWidget(this);
    layer->setObjectName(QStringLiteral("MockRoomPage__selectedMessage"));
    m_selectedColumn = new QWidget(layer);
    m_selectedColumn->setObjectName(messengerIntroSelectedMessageKey);
    auto* column = new QVBoxLayout(m_selectedColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(buildMessage(mockLinkMessage(), m_selectedColumn));
    return layer;
}

void MockRoomPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// Places again although a resize has done so: place() reads the body's size, which comes from the
// frame's layout and may not be settled while the page is hidden. The queued scroll is tied to the
// page and is dropped if the page is destroyed first.
void MockRoomPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    place();
    // The newest message stands at the bottom, as the chat opens.
    QTimer::singleShot(0, this, [this] { scrollToNewest(); });
    // Scrolls at once too, so the page need not wait for the queued call, which runs later to
    // catch row heights that have changed meanwhile.
    scrollToNewest();
}

void MockRoomPage::scrollToNewest() {
    if (!m_scroll)
        return;
    // The content takes its full height first, because the bar's maximum read below is derived
    // from it.
    if (QWidget* content = m_scroll->widget())
        content->adjustSize();
    m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
}

// Runs many times in a page's life, so it may only set geometry and stacking; the one widget it
// creates is guarded by a check.
void MockRoomPage::place() {
    const int w = width();
    const int h = height();
    m_frame->setGeometry(rect());
    if (m_snackBar) {
        const int inner = std::max(0, m_body->width() - 48);
        // The floor also covers a heightForWidth() of -1, Qt's answer for a widget whose height
        // does not depend on its width.
        const int snackHeight = std::max(48, m_snackBar->heightForWidth(inner));
        // Stands 24 from both sides and above the bottom padding; in a body too low for that its
        // top stops at 0.
        m_snackBar->setGeometry(24, std::max(0, m_body->height() - int(layout::defaultBottomPadding(w, false)) - snackHeight), inner,
                                snackHeight);
        m_snackBar->raise();
    }
    if (m_linkDialog) {
        // Centres the dialog in the body less a strip at the bottom, so it sits half that strip
        // above the true middle; a low body pins it to the top.
        const int top = std::max(0, (m_body->height() - kLinkDialogBelow - kLinkDialogHeight) / 2);
        m_linkDialog->setGeometry(0, top, m_body->width(), kLinkDialogHeight);
        m_linkDialog->raise();
    }
    if (m_selected) {
        m_selected->setGeometry(rect());
        m_selected->raise();
        // Half a phone's width and 20; the tour's hole around it is 244 wide, which a desktop
        // window's half would overrun.
        const int menuWidth = std::clamp(w / 2 + 20, 0, kSelectedMenuMax);
        // Built at the first placing, when a width is known; later calls only adjust that width. A
        // page 360 wide gives 200, and from 448 on the limit of 244 holds.
        if (!m_selectedMenu) {
            const ZanthTheme& theme = m_kit.theme();
            m_selectedMenu = selectionMenu(m_kit,
                                           {{QStringLiteral("Добавить в избранное"), qcolor(theme.colors().strongText)},
                                            {QStringLiteral("Переслать"), qcolor(theme.colors().strongText)},
                                            {QStringLiteral("Назад..."), qcolor(theme.colors().mutedOrLight)}},
                                           menuWidth, m_selectedColumn);
            auto* menuRow = new QHBoxLayout;
            // The same 14 that buildMessage() leaves at the side, so the menu's right edge lines
            // up with the message's box.
            menuRow->setContentsMargins(0, 0, 14, 0);
            menuRow->addStretch(1);
            menuRow->addWidget(m_selectedMenu);
            // The cast relies on buildSelectedMessage() having given the column a QVBoxLayout;
            // another kind of layout there would break it.
            static_cast<QVBoxLayout*>(m_selectedColumn->layout())->addLayout(menuRow);
        } else {
            m_selectedMenu->setFixedWidth(menuWidth);
        }
        // A layout whose height does not depend on its width answers -1, and then the size hint's
        // height is used.
        const QSize want(w, m_selectedColumn->layout()->heightForWidth(w) > 0
                                ? m_selectedColumn->layout()->heightForWidth(w)
                                : m_selectedColumn->sizeHint().height());
        const int columnHeight = std::min(h, want.height());
        // Centres the column: 300 high on a page of 800 starts at 250. A column higher than the
        // page was cut to the page's height above and starts at 0.
        m_selectedColumn->setGeometry(0, std::max(0, (h - columnHeight) / 2), w, columnHeight);
    }
}

} // namespace zanth::messenger
