/*
 * Shows who has read a message: a scrolling column of member rows, each with its reading time,
 * under a header with a back button. The popup lays out its two children by hand in resizeEvent,
 * with the header drawn over the list. Rows are built once in the constructor, so a changed list
 * of readers needs a new popup. A tap on a row passes the member's id to onOpen.
 */
#include "read_users_popup.h"

#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/bottom_sheet_swiper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_messenger/ui/users/messenger_user_tile.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::messenger {

namespace {
constexpr int kHeaderRadius = 16;
constexpr int kHeaderTitleInsets = 96;
// Equals the header layout's vertical margins, 12 above and 8 below; change them together, or the
// title no longer fits the computed height.
constexpr int kHeaderTitleExtra = 20;
constexpr int kHeaderSwiperTop = 8;
constexpr int kHeaderRightGap = 48;
} // namespace

ReadUsersPopupHeader::ReadUsersPopupHeader(KitContext& kit, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("UsersAvatarPreview__popupAppBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 8);
    row->setSpacing(0);
    AppBarBack::Settings back;
    back.onTap = std::move(onBack);
    back.semanticLabel = QStringLiteral("Назад");
    row->addWidget(new AppBarBack(kit, back), 0, Qt::AlignVCenter);
    m_title = new TextView(QStringLiteral("Сообщение прочли:"),
                           kit.theme().text(TextRole::headlineSmall).withLineHeight(1.2));
    m_title->setMaxLines(2);
    m_title->setEllipsis(true);
    m_title->setAlignment(Qt::AlignHCenter);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    row->addSpacing(kHeaderRightGap);
    // Kept out of the layout, so it takes no room from the title; resizeEvent places it.
    m_swiper = new BottomSheetSwiper(kit, this);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 24));
    setGraphicsEffect(shadow);
}

// A 360 wide screen measures the title at 360 - 96 = 264. Below 97 the width is held at 1, so the
// text is never asked for a zero or negative width.
int ReadUsersPopupHeader::heightForScreenWidth(int screenWidth) const {
    const int title = m_title->heightForWidth(std::max(1, screenWidth - kHeaderTitleInsets));
    return std::max(kMinHeight, title + kHeaderTitleExtra);
}

void ReadUsersPopupHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    const QRectF area = rect();
    box.moveTo(area.bottomLeft());
    box.lineTo(area.left(), area.top() + kHeaderRadius);
    // Qt counts angles anticlockwise from three o'clock, so 180 with a sweep of -90 runs clockwise
    // from the left edge to the top. With radius 16 it goes from (0, 16) to (16, 0); the second
    // arc mirrors it on the right, and the bottom corners stay square.
    box.arcTo(QRectF(area.left(), area.top(), 2 * kHeaderRadius, 2 * kHeaderRadius), 180, -90);
    box.lineTo(area.right() - kHeaderRadius, area.top());
    box.arcTo(QRectF(area.right() - 2 * kHeaderRadius, area.top(), 2 * kHeaderRadius, 2 * kHeaderRadius), 90, -90);
    box.lineTo(area.bottomRight());
    box.closeSubpath();
    painter.fillPath(box, qcolor(m_kit.theme().colors().background));
}

void ReadUsersPopupHeader::resizeEvent(QResizeEvent*) {
    // In a header 360 wide, a swiper 40 wide lands at x = 160.
    m_swiper->move((width() - m_swiper->width()) / 2, kHeaderSwiperTop);
    m_swiper->raise();
}

ReadUsersPopup::ReadUsersPopup(KitContext& kit, const SeenByList& readers,
                               std::function<void(const QString& userId)> onOpen, std::function<void()> onBack,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ReadUsersPopup"));
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, so rows fit without the horizontal bar that is
    // switched off below.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, kFirstRowExtra, 0, 16);
    column->setSpacing(0);
    const TextStyle timeStyle = kit.theme().text(TextRole::bodyMedium).withColour(qcolor(kit.theme().colors().mutedOrLight));
    for (const MessageSeenByUser& reader : readers) {
        auto* time = new TextView(ExtDateTime::humanize(reader.seenAt), timeStyle);
        time->setObjectName(QStringLiteral("ReadUsersPopup__time"));
        // One line whatever the row leaves it: a wrapped time would make the row as high as its letters.
        time->setMaxLines(1);
        time->setSoftWrap(false);
        const QString userId = userCardId(reader.user);
        // The lambda keeps its own copies of the callback and the id, as taps come long after the
        // constructor's arguments are gone. Calling an empty std::function would throw, hence the
        // check inside.
        column->addWidget(makeMessengerUserTile(kit, reader.user, time, [onOpen, userId] {
            if (onOpen)
                onOpen(userId);
        }));
    }
    // Takes the height left under a short list, so the rows stay together at the top.
    column->addStretch();
    m_scroll->setWidget(body);
    // Has to follow setWidget, which turns the body's background filling on.
    body->setAutoFillBackground(false);
    m_header = new ReadUsersPopupHeader(kit, std::move(onBack), this);
    m_header->raise();
}

void ReadUsersPopup::resizeEvent(QResizeEvent*) {
    // The list starts at a fixed height whatever the header needs: a header taller than kListTop
    // covers the first rows' top instead of pushing them down. A popup lower than kListTop gives
    // the list height 0.
    m_scroll->setGeometry(0, kListTop, width(), std::max(0, height() - kListTop));
    m_header->setGeometry(0, 0, width(), m_header->heightForScreenWidth(window() ? window()->width() : width()));
}

} // namespace zanth::messenger
