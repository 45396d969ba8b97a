/*
 * Builds still pictures of four messenger pages, the chat picker, room details, contact picker and
 * group form, from the real kit widgets with fixed data and handlers that do nothing. Each
 * constructor lays its page out once, with flags choosing the variant, and sets the names listed
 * by keys() on the widgets they stand for. Ordinary content sits in layouts; the forward dialog
 * and the selected card lie outside them and are placed by hand on resize. Helpers in mockpages
 * make the pieces that the pages share.
 */
#include "mock_forward_and_details_pages.h"

#include "messenger_intro_mocks.h"
#include "mock_room_page.h"

#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/components/zanth_input_field.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/decorated_box.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/messenger_intro_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/pages/attached/room_attached_contents_view.h"
#include "zanth_messenger/pages/details/room_details_header_section.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/headers/messenger_list_headers.h"
#include "zanth_messenger/ui/users/matrix_profile_list_tile.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::messenger {

namespace mockpages {
namespace {

// These code points lie in Unicode's private use area, so they show a picture only in a font that
// defines them.
constexpr char32_t kPagesLinkGlyph = 0xE807;
constexpr int kSelectedPictureMax = 240;
constexpr char32_t kPagesCloseGlyph = 0xE805;
constexpr char32_t kPagesDepartmentGlyph = 0xE84A;
constexpr char32_t kPagesRegionGlyph = 0xE8A0;
constexpr char32_t kPagesPositionGlyph = 0xE8FD;

// A page's ground in the theme's background.
void paintGround(KitContext& kit, QWidget* page) {
    // The palette colour is painted only with background filling on. The widgets above leave
    // theirs off where this ground should show through.
    page->setAutoFillBackground(true);
    QPalette ground = page->palette();
    ground.setColor(QPalette::Window, qcolor(kit.theme().colors().background));
    page->setPalette(ground);
}

QScrollArea* plainScroll(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both the viewport and the content would cover the page's ground. The content is switched off
    // last because setWidget() turns its filling on.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    return scroll;
}

// Sets zero margins and spacing unless told otherwise, in place of the style's defaults, so the
// gaps on these pages are the ones written in the code. A widget holds one layout, so this is
// called once for each owner.
QVBoxLayout* column(QWidget* owner, QMargins margins = {}, int spacing = 0) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

// The kit's bottom panel with its one main button, which does nothing.
QWidget* bottomAction(KitContext& kit, const QString& text, QWidget* parent) {
    ZanthActionButton::Settings button;
    button.text = text;
    button.height = 48;
    button.onTap = [] {};
    BottomActionWrapper::Settings panel;
    panel.child = new ZanthActionButton(kit, button);
    panel.roundedTop = true;
    auto* wrapper = new BottomActionWrapper(kit, panel, parent);
    wrapper->setObjectName(QStringLiteral("MockPage__bottomAction"));
    return wrapper;
}

// A dialog laid over a page: the key is on its full-width place, as a dialog stands across its
// screen.
QWidget* dialogPlace(KitContext& kit, ZanthAlertDialog::Settings settings, const QString& key, QWidget* parent) {
    // The caller gives the texts; the look and the handlers are overwritten here, so what it sets
    // for them is lost. Escape is switched off as well, since the dialog is part of the picture.
    settings.level = AlertLevel::attention;
    settings.format = AlertFormat::doubleButton;
    settings.onConfirm = [] {};
    settings.onCancel = [] {};
    settings.onClose = [] {};
    settings.closeOnEscape = false;
    // The place joins no layout of the parent: the page that asks for it must set its geometry.
    // Inside, the dialog keeps 24 from each side and stops at 440, so it is 342 wide on a place of
    // 390 and stands centred at its full 440 from 488 up.
    auto* place = new QWidget(parent);
    place->setObjectName(key);
    auto* dialog = new ZanthAlertDialog(kit, settings, place);
    dialog->setMaximumWidth(440);
    auto* row = new QHBoxLayout(place);
    row->setContentsMargins(24, 0, 24, 0);
    row->addWidget(dialog);
    return place;
}

TextStyle captionStyle(const ZanthTheme& theme) {
    // With a size of 12 the line height of 1.33 gives lines of about 16.
    return theme.text(TextRole::bodyLarge).withSize(12).withLineHeight(1.33).withColour(qcolor(theme.colors().mutedOrLight));
}

QWidget* caption(KitContext& kit, const QString& text, QMargins margins, QWidget* parent) {
    auto* holder = new QWidget(parent);
    column(holder, margins)->addWidget(new TextView(text, captionStyle(kit.theme()), holder));
    return holder;
}

ZanthListTile* iconRow(KitContext& kit, char32_t glyph, const QString& text, QWidget* parent) {
    ZanthListTile::Settings row;
    row.leading = new GlyphIcon(ZanthTheme::iconFamily(), glyph, 16, qcolor(kit.theme().colors().icon));
    row.indentLeading = 8;
    row.value = text;
    row.valueMaxLines = 2;
    row.padding = QMargins(24, 12, 24, 12);
    auto* tile = new ZanthListTile(kit, row, parent);
    tile->setAccessibleName(text);
    return tile;
}

// A chosen filter: green, rounded 8, its text and a white close mark.
QWidget* filterChip(KitContext& kit, const QString& text, QWidget* parent) {
    const ZanthTheme& theme = kit.theme();
    // The box starts without a parent and is handed to the ScaleTap below. The tap area is the
    // widget returned, so it carries the object name and the accessible name.
    auto* chip = new DecoratedBox(mockFill(qcolor(kMessengerIntroStyle.accent), CornerRadii::all(8)));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    auto* label = new TextView(text, theme.text(TextRole::bodyLarge).withWeight(400).withColour(qcolor(kMessengerIntroStyle.onAccent)), chip);
    label->setMaxLines(1);
    label->setEllipsis(true);
    // A longer text is cut with an ellipsis at 200, and the close mark stays beside it.
    label->setMaximumWidth(200);
    row->addWidget(label);
    ZanthIconButton::Settings close;
    close.icon = kPagesCloseGlyph;
    close.iconSize = 20;
    close.size = 20;
    close.padding = QMargins();
    close.centred = true;
    close.iconColour = qcolor(kMessengerIntroStyle.onAccent);
    close.onTap = [] {};
    row->addWidget(new ZanthIconButton(kit, close, chip));
    auto* press = new ScaleTap(chip, [] {}, {}, ScaleTapType::tap, parent);
    press->setObjectName(QStringLiteral("MockContactSelectionPage__filter"));
    press->setAccessibleName(text);
    return press;
}

// A chosen person's chip: the name and a delete mark, at most 180 wide.
QWidget* personChip(KitContext& kit, const MatrixProfile& profile, QWidget* parent) {
    const ZanthTheme& theme = kit.theme();
    auto* chip = new DecoratedBox(mockFill(qcolor(theme.colors().chipFill), CornerRadii::all(16)), parent);
    chip->setObjectName(QStringLiteral("MockContactSelectionPage__chip"));
    chip->setMaximumWidth(180);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(4);
    auto* label = new TextView(profile.displayName.value_or(QString()), theme.text(TextRole::bodyMedium), chip);
    label->setMaxLines(1);
    label->setEllipsis(true);
    // The label takes the width left by the mark, so within the chip's limit of 180 it is the name
    // that gets shortened.
    row->addWidget(label, 1);
    ZanthIconButton::Settings remove;
    remove.icon = kPagesCloseGlyph;
    remove.iconSize = 16;
    remove.size = 16;
    remove.padding = QMargins();
    remove.onTap = [] {};
    row->addWidget(new ZanthIconButton(kit, remove, chip));
    chip->setAccessibleName(label->text());
    return chip;
}

// Lines items up in a strip of fixed height that scrolls sideways with no visible bar. Items may
// come without a parent: once the strip gets its layout and its scroll area, they belong to it.
QWidget* sideScroller(const QList<QWidget*>& items, int height, QWidget* parent) {
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(8);
    for (QWidget* item : items)
        row->addWidget(item, 0, Qt::AlignVCenter);
    // Takes the spare width when the strip is wider than its items, which keeps them together at
    // the left.
    row->addStretch(1);
    auto* scroll = plainScroll(strip, parent);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(height);
    return scroll;
}

} // namespace
} // namespace mockpages

using namespace mockpages;

// ---- the chat picker

QStringList MockRoomSelectionPage::keys() {
    // These are object names set in the constructor. The dialog's one exists only on a page built
    // with showForwardDialog, so a search for it can come back empty.
    return {messengerIntroRoomSelectionKey, messengerIntroForwardMessageDialogKey};
}

MockRoomSelectionPage::MockRoomSelectionPage(KitContext& kit, bool showForwardDialog, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("MockRoomSelectionPage"));
    paintGround(kit, this);
    const ZanthTheme& theme = kit.theme();
    QVBoxLayout* page = column(this);

    ZanthAppBar::Settings bar;
    // The number is plain text and has to agree with the rooms listed below, both of which are
    // drawn as checked.
    bar.title = QStringLiteral("Выбрано: 2");
    bar.onBack = [] {};
    // The bar gives up its own shadow because the search strip under it casts one; the two then
    // look like a single header.
    bar.elevation = 0;
    bar.shadow = false;
    page->addWidget(new ZanthAppBar(kit, bar, this));

    Decoration headerLook;
    headerLook.fill = qcolor(theme.colors().background);
    headerLook.shadows = {BoxShadow{qcolor(theme.colors().appBarShadow), QPointF(0, 4), 8, 0}};
    auto* header = new DecoratedBox(headerLook, this);
    header->setObjectName(QStringLiteral("MockRoomSelectionPage__search"));
    // Of the 60, the margins take 4 above and 12 below, which leaves 44 for the search field.
    header->setFixedHeight(60);
    // The field borrows the controller by reference, so the page owns it as a child object and it
    // lives as long as the page.
    m_search = new TextEditingController(QString(), this);
    SearchInput::Settings search;
    search.hint = QStringLiteral("Найти чат, группу или канал");
    column(header, {24, 4, 24, 12})->addWidget(new SearchInput(kit, *m_search, search, header));
    page->addWidget(header);

    auto* body = new QWidget(this);
    QVBoxLayout* rows = column(body);
    // The key goes on a block that holds just the two rooms, not on the body, whose stretch would
    // add the empty space below them.
    auto* block = new QWidget(body);
    block->setObjectName(messengerIntroRoomSelectionKey);
    QVBoxLayout* blockRows = column(block);
    const struct {
        const char* id;
        QString name;
    } rooms[] = {{"3", QStringLiteral("#Аналитика ЛУМО")}, {"4", QStringLiteral("#Разработка ЛУМО")}};
    bool first = true;
    for (const auto& r : rooms) {
        // Lines go between rows, so the first row gets none above it.
        if (!first) {
            ZanthDivider::Settings line;
            // Starts the line where the room's name starts: 24 of padding, 40 of avatar and 12 of
            // gap make 76. Change one of these in the tile below and this has to follow.
            line.indent = 76;
            line.colour = qcolor(theme.colors().scaffoldBackground);
            blockRows->addWidget(new ZanthDivider(kit, line, block));
        }
        first = false;
        Room::Init init;
        init.id = QString::fromLatin1(r.id);
        init.name = r.name;
        const Room room(init);
        ListTileCheckboxOptions options;
        options.leading = new MessengerAvatar(kit, MessengerAvatar::forRoom(room, 40));
        options.indentLeading = 12;
        options.valueMaxLines = 1;
        options.shape = ZanthCheckboxShape::circle;
        // Always checked, and its handler ignores the new value, so the page keeps no selection.
        ZanthListTile* tile =
            ZanthListTile::checkbox(kit, true, [](bool) {}, {}, QMargins(24, 8, 12, 8), r.name, options, block);
        tile->setAccessibleName(r.name);
        blockRows->addWidget(tile);
    }
    rows->addWidget(block);
    rows->addStretch(1);
    page->addWidget(body, 1);
    page->addWidget(bottomAction(kit, QStringLiteral("Переслать"), this));

    if (showForwardDialog) {
        ZanthAlertDialog::Settings dialog;
        dialog.title = QStringLiteral("Переслать сообщение");
        dialog.description = QStringLiteral("Вы действительно хотите переслать сообщение??");
        dialog.confirmText = QStringLiteral("Переслать");
        dialog.cancelText = QStringLiteral("Отмена");
        // Created without a size; resizeEvent() gives it one.
        m_dialog = dialogPlace(kit, dialog, messengerIntroForwardMessageDialogKey, this);
    }
}

void MockRoomSelectionPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_dialog) {
        // Centres the dialog in the height that remains above the lowest kDialogBelow pixels. In a
        // window too short for both the result would be negative, and the dialog then starts at
        // the top edge.
        const int top = std::max(0, (height() - kDialogBelow - kDialogHeight) / 2);
        m_dialog->setGeometry(0, top, width(), kDialogHeight);
        // The dialog overlaps the page's other children, so it has to be on top of them.
        m_dialog->raise();
    }
}

// ---- the details page

MockRoomDetailsHeader::MockRoomDetailsHeader(KitContext& kit, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MockRoomDetailsHeader"));
    const ZanthTheme& theme = kit.theme();
    QVBoxLayout* rows = column(this, {0, 24, 0, 24}, 0);
    Room::Init init;
    init.id = QStringLiteral("1");
    init.name = QStringLiteral("#Дизайн ЛУМО");
    const Room room(init);
    rows->addWidget(new MessengerAvatar(kit, MessengerAvatar::forRoom(room, 80), this), 0, Qt::AlignHCenter);
    rows->addSpacing(4);
    auto* name = new TextView(QStringLiteral("#Дизайн ЛУМО"), theme.text(TextRole::headlineSmall), this);
    name->setObjectName(QStringLiteral("MockRoomDetailsHeader__name"));
    name->setAlignment(Qt::AlignHCenter);
    name->setMaxLines(2);
    name->setEllipsis(true);
    // The side insets belong to the name and the section title alone. The action row below is
    // added straight to the column and spans the full width.
    auto* nameBox = new QHBoxLayout;
    nameBox->setContentsMargins(24, 0, 24, 0);
    nameBox->addWidget(name);
    rows->addLayout(nameBox);
    // The description and the rules are empty here: the real header shows neither then.
    rows->addSpacing(24);
    auto* titleBox = new QHBoxLayout;
    titleBox->setContentsMargins(24, 0, 24, 0);
    titleBox->addWidget(detailsSectionTitle(kit, QStringLiteral("ссылка")));
    rows->addLayout(titleBox);
    rows->addSpacing(4);
    rows->addWidget(makeAccentActionRow(kit, kPagesLinkGlyph, QStringLiteral("Сгенерировать ссылку"), [] {}));
}

MockRoomAttachedContentsVisual::MockRoomAttachedContentsVisual(KitContext& kit, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MockRoomAttachedContents__visual"));
    // The cells are plain children without a layout; resizeEvent() places them in the order of the
    // list.
    for (const QString& image : mockListImages()) {
        UIImageView::Settings picture;
        picture.source = image;
        picture.fit = BoxFit::cover;
        picture.alignment = Qt::AlignCenter;
        auto* cell = new UIImageView(kit, picture, this);
        cell->setAccessibleName(QStringLiteral("Изображение"));
        m_cells << cell;
    }
}

// Three square columns with gaps of 1. A width of 362 gives a side of (362 - 2) / 3 = 120; eight
// pictures need (8 + 2) / 3 = 3 rows, so the height is 3 * 120 + 2 = 362. With no pictures there
// are no rows and the height is 0.
int MockRoomAttachedContentsVisual::heightForWidth(int width) const {
    const int side = std::max(0, (width - 2) / 3);
    const int rows = int((m_cells.size() + 2) / 3);
    return rows * side + std::max(0, rows - 1);
}

void MockRoomAttachedContentsVisual::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Setting the height causes another resize. It ends there, because the wanted height depends
    // on the width alone and the second pass finds it already met.
    if (const int wanted = heightForWidth(width()); height() != wanted)
        setFixedHeight(wanted);
    const int side = std::max(0, (width() - 2) / 3);
    // Each step is a side plus the gap: with a side of 120, picture 4 stands in column 1 of row 1,
    // at 121, 121. The division rounds down, so a pixel or two may stay free at the right.
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setGeometry(int(i % 3) * (side + 1), int(i / 3) * (side + 1), side, side);
}

QStringList MockRoomDetailsPage::keys() {
    // The selected card's name is present only when the page was built with showSelectedCard.
    return {messengerIntroRoomDetailsTabBarKey, messengerIntroSelectedCardKey};
}

MockRoomDetailsPage::MockRoomDetailsPage(KitContext& kit, bool showSelectedCard, QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("MockRoomDetailsPage"));
    paintGround(kit, this);
    const ZanthTheme& theme = kit.theme();
    // The whole page is built inside this frame and not on the page itself, so that
    // mockBlurWhole() can be given the frame while the selected card, its sibling, stays out of
    // it.
    m_frame = new QWidget(this);
    QVBoxLayout* page = column(m_frame);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("#Дизайн ЛУМО");
    bar.onBack = [] {};
    bar.elevation = 8;
    auto* appBar = new ZanthAppBar(kit, bar, m_frame);
    appBar->setObjectName(QStringLiteral("MockRoomDetailsPage__appBar"));
    page->addWidget(appBar);

    auto* content = new QWidget;
    QVBoxLayout* rows = column(content);
    rows->addWidget(new MockRoomDetailsHeader(kit, content));
    ZanthTabBar::Settings tabs;
    // The titles come from the real attachments view, and the number of tab pages below follows
    // them, so a tab added there gets its page here.
    tabs.titles = RoomAttachedContentsView::tabTitles();
    tabs.selectedIndex = 0;
    tabs.tabHeight = kTabHeight;
    tabs.padding = QMargins(12, 0, 12, 0);
    tabs.background = qcolor(theme.colors().background);
    tabs.onTap = [](int) {};
    auto* tabBar = new ZanthTabBar(kit, tabs, content);
    tabBar->setObjectName(messengerIntroRoomDetailsTabBarKey);
    tabBar->setFixedHeight(kTabHeight);
    rows->addWidget(tabBar);
    auto* stack = new QStackedWidget(content);
    stack->setObjectName(QStringLiteral("MockRoomDetailsPage__tabPages"));
    m_pages << new MockRoomAttachedContentsVisual(kit, stack);
    // The first tab already has its page of pictures; each further title gets an empty one, so tab
    // and page numbers match.
    for (int i = 1; i < int(tabs.titles.size()); ++i) {
        auto* empty = new QWidget(stack);
        empty->setObjectName(QStringLiteral("MockRoomAttachedContents__empty"));
        m_pages << empty;
    }
    // Naming the stack as parent does not make a widget one of its pages; addWidget() does. The
    // pages remain its children, and showTab() relies on that to find the stack.
    for (QWidget* p : m_pages)
        stack->addWidget(p);
    rows->addWidget(stack);
    // However short the attachments, the page can stand 250 down.
    rows->addStretch(1);
    content->setMinimumHeight(0);
    m_scroll = plainScroll(content, m_frame);
    m_scroll->setObjectName(QStringLiteral("MockRoomDetailsPage__scroll"));
    page->addWidget(m_scroll, 1);

    if (showSelectedCard) {
        // Comes after the frame has its content and before the card is made beside it.
        mockBlurWhole(kit, m_frame);
        m_selected = new QWidget(this);
        m_selected->setObjectName(messengerIntroSelectedCardKey);
        QVBoxLayout* selected = column(m_selected, {}, 8);
        UIImageView::Settings picture;
        // The second picture of the list, the same one that the grid behind shows in the middle of
        // its top row. The list must keep at least two entries.
        picture.source = mockListImages().at(1);
        picture.fit = BoxFit::cover;
        picture.cornerRadius = CornerRadii::all(16);
        m_selectedPicture = new UIImageView(kit, picture, m_selected);
        selected->addWidget(m_selectedPicture, 0, Qt::AlignLeft);
        m_selectedMenu = mockSelectionMenu(kit,
                                           {{QStringLiteral("Перейти к сообщению"), qcolor(theme.colors().primaryText)},
                                            {QStringLiteral("Переслать"), qcolor(theme.colors().primaryText)}},
                                           0, m_selected);
        selected->addWidget(m_selectedMenu, 0, Qt::AlignLeft);
    }
}

void MockRoomDetailsPage::showTab(int index) {
    // No pointer to the stack is stored, so it is found as the parent of the first page. An index
    // outside the tabs goes to the nearest one: -1 opens the first, and one past the end opens the
    // last.
    if (auto* stack = qobject_cast<QStackedWidget*>(m_pages.value(0) ? m_pages.first()->parentWidget() : nullptr))
        stack->setCurrentIndex(std::clamp(index, 0, int(m_pages.size()) - 1));
}

void MockRoomDetailsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void MockRoomDetailsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Placed again on showing, which also brings the scroll back to its starting offset if the
    // page had been scrolled before it was hidden.
    place();
}

void MockRoomDetailsPage::place() {
    // The order counts: the frame's size decides the viewport's height, that decides the
    // content's, and only then does the scroll bar have the range it needs.
    m_frame->setGeometry(rect());
    if (QWidget* content = m_scroll->widget()) {
        // Tall enough to stand 250 down at any window size.
        content->setMinimumHeight(m_scroll->viewport()->height() + kStartScroll);
        content->adjustSize();
    }
    // A scroll bar cuts a value to its range, so the content must already be taller than the
    // viewport by kStartScroll. With a viewport of 600 and a start of 250 the content is at least
    // 850, and the bar can just reach 250.
    m_scroll->verticalScrollBar()->setValue(kStartScroll);
    if (m_selected) {
        // A third of a phone's width; on a desktop window the side stops short of pushing the
        // menu and the tour's bubble under it off the window.
        const int side = std::clamp(width() / 3, 0, kSelectedPictureMax);
        // A window 390 wide gives a picture of 130 and a menu of 390 / 2 + 20 = 215; from 720 up
        // the picture stays at 240 while the menu goes on growing.
        m_selectedPicture->setFixedSize(side, side);
        m_selectedMenu->setFixedWidth(std::max(0, width() / 2 + 20));
        // Read after both fixed sizes are set, since the hint is made from them.
        const QSize hint = m_selected->sizeHint();
        // The card begins at 44, so its width is cut to what is left up to the window's right
        // edge, and to 0 in a window narrower than that.
        const int w = std::min(hint.width(), std::max(0, width() - 44));
        m_selected->setGeometry(44, 120, w, hint.height());
        m_selected->raise();
    }
}

// ---- the contact picker

QStringList MockContactSelectionPage::keys() {
    // The found role is part of the grouped results, so its name is missing on a page built with
    // showFoundUsers.
    return {messengerIntroSearchAppBarKey, messengerIntroGlobalSearchKey, messengerIntroFoundRoleKey};
}

const QList<MatrixProfile>& MockContactSelectionPage::profiles() {
    // One list feeds the chips, the found users and the count in their heading, so the three agree
    // when a person is added or removed.
    static const QList<MatrixProfile> people{
        {QStringLiteral("1"), QStringLiteral("Волкова Мария Игоревна"), std::nullopt},
        {QStringLiteral("2"), QStringLiteral("Орлов Дмитрий Андреевич"), std::nullopt},
        {QStringLiteral("3"), QStringLiteral("Лебедева Ксения Павловна"), std::nullopt},
    };
    return people;
}

int MockContactSelectionPage::appBarBottomHeight() const {
    return m_bottom ? m_bottom->height() : 0;
}

MockContactSelectionPage::MockContactSelectionPage(KitContext& kit, Flags flags, QWidget* parent)
    : QWidget(parent), m_flags(std::move(flags)) {
    setObjectName(QStringLiteral("MockContactSelectionPage"));
    paintGround(kit, this);
    const ZanthTheme& theme = kit.theme();
    QVBoxLayout* page = column(this);

    // The sum of the parts below: 8 above, 44 for the search field, then either 8 and the strip of
    // 56, or a gap of 24. That makes 116 with the chips and 76 without; a change to a part must be
    // made here too.
    const int bottomHeight = m_flags.showSelectedUsers ? 52 + 64 : 52 + 24;
    m_bottom = new QWidget;
    m_bottom->setObjectName(QStringLiteral("MockContactSelectionPage__appBarBottom"));
    m_bottom->setFixedHeight(bottomHeight);
    QVBoxLayout* bottom = column(m_bottom);
    bottom->addSpacing(8);
    m_search = new TextEditingController(m_flags.searchText, this);
    SearchInput::Settings search;
    search.hint = QStringLiteral("Поиск по ФИО");
    search.textCapitalization = TextCapitalization::words;
    // Typing changes the field and nothing else: the results come from the flags, not from the
    // text.
    search.onChanged = [](const QString&) {};
    auto* searchBox = new QWidget(m_bottom);
    column(searchBox, {24, 0, 24, 0})->addWidget(new SearchInput(kit, *m_search, search, searchBox));
    bottom->addWidget(searchBox);
    if (m_flags.showSelectedUsers) {
        bottom->addSpacing(8);
        QList<QWidget*> chips;
        for (const MatrixProfile& profile : profiles())
            chips << personChip(kit, profile, nullptr);
        bottom->addWidget(sideScroller(chips, 56, m_bottom));
    } else {
        bottom->addSpacing(24);
    }
    // Takes any height the parts leave over, so they stay at the top.
    bottom->addStretch(1);

    ZanthIconButton::Settings close;
    close.icon = kPagesCloseGlyph;
    close.iconSize = 14;
    close.padding = QMargins(12, 12, 12, 12);
    close.iconColour = qcolor(theme.pick(kMessengerIntroStyle.closeMark));
    close.tooltip = QStringLiteral("Закрыть");
    // Under the tour's overlay no tap reaches it; a picture closes nothing.
    close.onTap = [] {};
    // The wrapper adds 12 at the right, outside the button's own padding, to hold the mark off the
    // bar's edge.
    auto* closeBox = new QWidget;
    auto* closeRow = new QHBoxLayout(closeBox);
    closeRow->setContentsMargins(0, 0, 12, 0);
    closeRow->addWidget(new ZanthIconButton(kit, close, closeBox));

    ZanthAppBar::Settings bar;
    bar.title = m_flags.title;
    // Both settings are there to keep the left side empty; the close mark in the actions is the
    // way out that the picture shows.
    bar.hideBackButton = true;
    bar.implyLeading = false;
    bar.elevation = 8;
    bar.actions = {closeBox};
    // Goes to the bar as its lower part. The pointer is kept as well, for appBarBottomHeight() to
    // read its fixed height.
    bar.bottom = m_bottom;
    auto* appBar = new ZanthAppBar(kit, bar, this);
    appBar->setObjectName(messengerIntroSearchAppBarKey);
    page->addWidget(appBar);

    auto* results = new QWidget(this);
    results->setObjectName(messengerIntroGlobalSearchKey);
    QVBoxLayout* rows = column(results);
    // The filter chips do not depend on the results: they can stand above the found users or above
    // the grouped results.
    if (m_flags.showFilterChips) {
        rows->addSpacing(20);
        rows->addWidget(sideScroller({filterChip(kit, QStringLiteral("Алтайский РФ"), nullptr),
                                      filterChip(kit, QStringLiteral("Старший кассир"), nullptr)},
                                     36, results));
    }
    // Exactly one kind of result is drawn: the people, all of them checked, or the groups made by
    // buildFound().
    if (m_flags.showFoundUsers) {
        rows->addWidget(caption(kit, QStringLiteral("Пользователи (%1)").arg(profiles().size()), {24, 12, 24, 12}, results));
        auto* clear = new TextView(QStringLiteral("Снять выделение"),
                                   theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().accentText)));
        clear->setObjectName(QStringLiteral("MockContactSelectionPage__clear"));
        auto* clearTap = new ScaleTap(clear, [] {}, {}, ScaleTapType::tap, results);
        clearTap->setAccessibleName(clear->text());
        auto* clearBox = new QHBoxLayout;
        clearBox->setContentsMargins(24, 0, 24, 0);
        clearBox->addWidget(clearTap, 0, Qt::AlignLeft);
        rows->addLayout(clearBox);
        for (const MatrixProfile& profile : profiles()) {
            ZanthListTile* row = makeMatrixProfileWithCheckboxListTile(kit, profile, true, {});
            // The tile is made without a parent, so it is given one before it is named and added.
            row->setParent(results);
            row->setObjectName(QStringLiteral("MockContactSelectionPage__user"));
            rows->addWidget(row);
        }
    } else {
        rows->addWidget(buildFound(kit, results));
    }
    rows->addStretch(1);
    auto* body = new QWidget(this);
    // The margin of 8 is on the outer widget, so the keyed results area ends above it and does not
    // include it.
    QVBoxLayout* bodyRows = column(body, {0, 0, 0, 8});
    bodyRows->addWidget(results, 1);
    page->addWidget(body, 1);
}

QWidget* MockContactSelectionPage::buildFound(KitContext& kit, QWidget* parent) {
    const ZanthTheme& theme = kit.theme();
    auto* found = new QWidget(parent);
    found->setObjectName(QStringLiteral("MockContactSelectionPage__found"));
    QVBoxLayout* rows = column(found);
    rows->addSpacing(24);
    // Adds a heading, its rows and a gap of 14 to the same column, so the groups appear in the
    // order of the calls. The rows are built beforehand by the caller, with the found widget as
    // their parent.
    const auto group = [&](const QString& title, const QList<QWidget*>& items) {
        rows->addWidget(caption(kit, title, {24, 0, 24, 0}, found));
        for (QWidget* item : items)
            rows->addWidget(item);
        rows->addSpacing(14);
    };
    group(QStringLiteral("Департаменты (2)"),
          {iconRow(kit, kPagesDepartmentGlyph, QStringLiteral("Отдел информационного обеспечения"), found),
           iconRow(kit, kPagesDepartmentGlyph, QStringLiteral("Отдел кассовых операций"), found)});
    group(QStringLiteral("Регионы (1)"), {iconRow(kit, kPagesRegionGlyph, QStringLiteral("Саратовский РФ"), found)});

    // Built by hand with the measures of iconRow(), that is insets of 24 and 12, a glyph of 16 and
    // a gap of 8, so it lines up with the rows around it. The key is on the whole row, not just
    // its text.
    auto* role = new QWidget(found);
    role->setObjectName(messengerIntroFoundRoleKey);
    auto* roleRow = new QHBoxLayout(role);
    roleRow->setContentsMargins(24, 12, 24, 12);
    roleRow->setSpacing(8);
    roleRow->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), kPagesPositionGlyph, 16, qcolor(theme.colors().icon), role),
                       0, Qt::AlignVCenter);
    auto* roleText = new TextView(QStringLiteral("Старший кассир"), theme.text(TextRole::bodyLarge).withSize(16), role);
    roleText->setMaxLines(2);
    roleText->setEllipsis(true);
    roleRow->addWidget(roleText, 1);
    role->setAccessibleName(roleText->text());
    group(QStringLiteral("Должности (4)"),
          {role, iconRow(kit, kPagesPositionGlyph, QStringLiteral("Старший клиентский менеджер"), found)});
    return found;
}

// ---- the group form

QStringList MockGroupCreateAndUpdatePage::keys() {
    return {messengerIntroInputGroupNameKey, messengerIntroInputGroupDescrKey};
}

MockGroupCreateAndUpdatePage::MockGroupCreateAndUpdatePage(KitContext& kit, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MockGroupCreateAndUpdatePage"));
    paintGround(kit, this);
    const ZanthTheme& theme = kit.theme();
    QVBoxLayout* page = column(this);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Создать группу");
    bar.titleMaxLines = 2;
    bar.onBack = [] {};
    bar.elevation = 8;
    page->addWidget(new ZanthAppBar(kit, bar, this));

    auto* content = new QWidget;
    // Leaves 88 empty under the note at the end of the scrolled form.
    QVBoxLayout* rows = column(content, {0, 0, 0, 88});
    auto* top = new QWidget(content);
    QVBoxLayout* topRows = column(top, {24, 24, 24, 24});
    MessengerAvatarEditable::Settings avatar;
    // A fixed avatar with no picture chosen; the modals are passed as null here, where the working
    // form hands over its own.
    avatar.isEditable = false;
    topRows->addWidget(new MessengerAvatarEditable(kit, nullptr, avatar, top), 0, Qt::AlignLeft);
    topRows->addSpacing(24);
    // Both controllers are children of the page, because the fields hold them by reference. This
    // name has 25 characters, within the limit set below.
    m_name = new TextEditingController(QStringLiteral("Кассиры. Алтайский филиал"), this);
    ZanthInputField::Settings name;
    name.label = QStringLiteral("Название группы");
    // The working form has the same limit in a constant private to its own source, so the two have
    // to be changed together.
    name.maxLength = 42;
    auto* nameField = new ZanthInputField(kit, *m_name, name, top);
    nameField->setObjectName(messengerIntroInputGroupNameKey);
    topRows->addSpacing(12);
    topRows->addWidget(nameField);
    rows->addWidget(top);

    auto* description = new QWidget(content);
    // The key covers the thick line, the field and the note together, whereas the name's key is on
    // its field alone.
    description->setObjectName(messengerIntroInputGroupDescrKey);
    QVBoxLayout* descrRows = column(description);
    ZanthDivider::Settings thick;
    thick.height = 4;
    thick.thickness = 4;
    descrRows->addWidget(new ZanthDivider(kit, thick, description));
    auto* inner = new QWidget(description);
    QVBoxLayout* innerRows = column(inner, {24, 24, 24, 24});
    m_description = new TextEditingController(QString(), this);
    ZanthInputField::Settings descr;
    descr.label = QStringLiteral("Описание (необязательно)");
    innerRows->addWidget(new ZanthInputField(kit, *m_description, descr, inner));
    innerRows->addSpacing(12);
    auto* note = new TextView(QStringLiteral("Можете указать дополнительное описание группы"),
                              theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().secondaryText)), inner);
    innerRows->addWidget(note);
    descrRows->addWidget(inner);
    rows->addWidget(description);
    // Takes the spare height when the form is shorter than the window, so the blocks keep to the
    // top.
    rows->addStretch(1);
    auto* scroll = plainScroll(content, this);
    page->addWidget(scroll, 1);
    // Added to the page and not to the scrolled content, so the button stays in view while the
    // form moves.
    page->addWidget(bottomAction(kit, QStringLiteral("Готово"), this));
}

} // namespace zanth::messenger
