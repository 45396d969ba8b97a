/*
 * Shows a room's attachments in four tabs: a grid of photos painted by one widget, and columns of
 * music, links and voice messages. Both kinds work on the visible part alone: the grid asks for
 * pictures while it paints cells, and the columns build row widgets near the viewport and delete
 * those that leave it. More pages are fetched when the trailing placeholder cell is painted or the
 * trailing row built, once for each item count. The stores drive it all: their changes reset the
 * counts, the trailing state and the page each tab shows. Tab order is fixed as photos, audio,
 * links, voice, and several methods rely on those indexes.
 */
#include "room_attached_contents_view.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/services/network/network_image_loader.h"
#include "zanth_common/ui/kit/zanth_image_services.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/media_message_state.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/ui/player/zanth_player_follow.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/models/media_links.h"
#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/stores/room_attached/room_attached_contents_state.h"
#include "zanth_messenger/stores/room_attached/room_attached_kinds.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainterPath>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zanth::messenger {

namespace {

constexpr int kPhotoSpacing = 1;
// The skeleton or retry row that ends a link list while more may come.
constexpr int kLinkTrailingHeight = 64;
// A link row: the glyph's column, then the sender over the text.
constexpr int kLinkPadding = 16;
constexpr int kLinkVerticalPadding = 10;
constexpr int kLinkGlyph = 20;
constexpr int kLinkGap = 16;
constexpr int kLinkLineGap = 2;
constexpr char32_t kLinkGlyphCode = 0xE807;
const QString kLightHouse = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");

// A stack as tall as the page it shows: the details page scrolls as far as the chosen tab goes,
// not as far as the longest of them.
class CurrentPageStack : public QStackedWidget {
public:
    CurrentPageStack() {
        // The size hints depend on the current page, so a change of page has to tell the parent
        // layout to ask for them again.
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override { return shown(&QWidget::sizeHint); }
    QSize minimumSizeHint() const override { return shown(&QWidget::minimumSizeHint); }
    bool hasHeightForWidth() const override {
        const QWidget* page = currentWidget();
        return page && page->hasHeightForWidth();
    }
    int heightForWidth(int width) const override {
        const QWidget* page = currentWidget();
        return page ? page->heightForWidth(width) : 0;
    }

private:
    // Takes the hint to read as a pointer to member, so that both size hints share one rule. The
    // page's own minimum size is included because a widget's hint need not respect it. An empty
    // stack takes no room.
    QSize shown(QSize (QWidget::*hint)() const) const {
        const QWidget* page = currentWidget();
        if (!page)
            return QSize(0, 0);
        return (page->*hint)().expandedTo(page->minimumSize());
    }
};

// The scrolling column that holds a widget: a scroll area, or the details page's collapsing view.
QAbstractScrollArea* scrollingColumnOf(const QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up))
            return area;
    return nullptr;
}

// Scrolls the column until the part of the widget is in view, with half its height around it.
void bringIntoView(QAbstractScrollArea* area, const QWidget* widget, const QRect& part) {
    // ensureVisible works in the coordinates of the scrolled widget and takes a centre with
    // margins. Half the part's size as margin makes the whole part fit, so a cell 119 high asks
    // for 59 pixels on either side of its centre.
    if (auto* plain = qobject_cast<QScrollArea*>(area); plain && plain->widget()) {
        const QPoint centre = widget->mapTo(plain->widget(), part.center());
        plain->ensureVisible(centre.x(), centre.y(), part.width() / 2, part.height() / 2);
        return;
    }
    // Other scroll areas are moved through their vertical bar. With a part 120 high the margin is
    // 60: if its top lies at 30 in the viewport, 30 - 60 = -30 and the bar goes back by 30. The
    // top is tested first, so it wins when the part and its margins don't fit.
    QWidget* viewport = area->viewport();
    const QRect shown = QRect(widget->mapTo(viewport, part.topLeft()), part.size());
    const int margin = part.height() / 2;
    QScrollBar* bar = area->verticalScrollBar();
    if (shown.top() - margin < 0)
        bar->setValue(bar->value() + shown.top() - margin);
    else if (shown.bottom() + margin > viewport->height())
        bar->setValue(bar->value() + shown.bottom() + margin - viewport->height());
}

} // namespace

// The limits belong to the wider layout: 639 gives 3 columns, 640 and 766 give 4, and 767 gives 5.
// The width meant is the window's, not the grid's.
int attachedPhotoColumns(int windowWidth) {
    if (windowWidth < 640)
        return 3;
    if (windowWidth < 767)
        return 4;
    return 5;
}

AttachedPhotoGrid::AttachedPhotoGrid(KitContext& kit, std::function<void(int index)> onTap, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("attachedPhotoGrid"));
    setAccessibleName(QStringLiteral("Фотографии"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // At most about 64 MB of decoded pictures; a cell that lost its picture asks again when drawn.
    m_images.setMaxCost(64 * 1024 * 1024);
}

QString AttachedPhotoGrid::keyOf(const PhotoMessage& photo) const {
    // An album's photos share the album's id: the address tells them apart.
    return photo.id + QChar(0x1f) + photo.url;
}

// Replaces the photos but keeps the decoded pictures of those still in the list, so a new page
// doesn't make the old cells load again. The key has to be the one that request stores under.
void AttachedPhotoGrid::setPhotos(const QList<PhotoMessage>& photos) {
    m_photos = photos;
    QSet<QString> kept;
    kept.reserve(m_photos.size());
    for (const PhotoMessage& photo : m_photos)
        kept.insert(keyOf(photo));
    // keys() returns a list of its own, so entries can be removed from the cache during the loop.
    for (const QString& key : m_images.keys())
        if (!kept.contains(key))
            m_images.remove(key);
    // The current cell may have gone with a shorter list. With no cells at all this gives -1, the
    // value that means no current cell.
    if (m_current >= cellCount())
        m_current = cellCount() - 1;
    updateGeometry();
    update();
}

// While the count is above zero the placeholders replace the photos and the trailing cell
// completely: cellCount returns this number, and taps and actions are ignored.
void AttachedPhotoGrid::setPlaceholderCount(int count) {
    if (count == m_placeholders)
        return;
    m_placeholders = std::max(0, count);
    updateGeometry();
    update();
}

void AttachedPhotoGrid::setTrailing(Trailing trailing) {
    if (trailing == m_trailing)
        return;
    m_trailing = trailing;
    // A retry that brought nothing new may ask again once the placeholder is back.
    if (trailing != Trailing::placeholder)
        m_askedAtCount = -1;
    updateGeometry();
    update();
}

// Works with the column count, so a window resized within one range causes no new layout.
void AttachedPhotoGrid::setWindowWidth(int width) {
    const int columns = attachedPhotoColumns(width);
    if (columns == m_columns)
        return;
    m_columns = columns;
    updateGeometry();
    update();
}

// The trailing cell comes right after the photos: 7 photos with a placeholder or a retry make 8
// cells, and index 7 is the trailing one. Code that indexes m_photos must therefore check against
// its size, not against this count.
int AttachedPhotoGrid::cellCount() const {
    if (m_placeholders > 0)
        return m_placeholders;
    return int(m_photos.size()) + (m_trailing == Trailing::none ? 0 : 1);
}

// The spacing is taken off before the division and the rest is dropped: 360 wide with 3 columns
// gives (360 - 2) / 3 = 119, which leaves one pixel free at the right. The minimum of 1 keeps
// sizes positive in a grid not yet laid out.
int AttachedPhotoGrid::cellSize() const {
    return std::max(1, (width() - kPhotoSpacing * (m_columns - 1)) / m_columns);
}

// Row and column follow from the index. With 3 columns and cells of 119, index 4 is column 1 of
// row 1 and starts at (120, 120). An index out of range gives an empty rectangle.
QRect AttachedPhotoGrid::cellRect(int index) const {
    if (index < 0 || index >= cellCount())
        return {};
    const int cell = cellSize();
    return QRect((index % m_columns) * (cell + kPhotoSpacing), (index / m_columns) * (cell + kPhotoSpacing), cell,
                 cell);
}

// Returns -1 for a point that hits no cell, the spacing included: with cells of 119 the step is
// 120, so x = 119 divides to column 0 but lies outside that cell's 0 to 118.
int AttachedPhotoGrid::cellAt(const QPoint& point) const {
    const int step = cellSize() + kPhotoSpacing;
    if (point.x() < 0 || point.y() < 0)
        return -1;
    const int column = point.x() / step;
    const int index = (point.y() / step) * m_columns + column;
    if (column >= m_columns || index >= cellCount() || !cellRect(index).contains(point))
        return -1;
    return index;
}

// Repeats the arithmetic of cellSize for a width that is only proposed, so the two must change
// together. Seven cells in 3 columns at 360 wide need (7 + 2) / 3 = 3 rows, and 3 * 119 + 2 = 359
// pixels.
int AttachedPhotoGrid::heightForWidth(int width) const {
    const int count = cellCount();
    if (count == 0)
        return 0;
    const int cell = std::max(1, (width - kPhotoSpacing * (m_columns - 1)) / m_columns);
    const int rows = (count + m_columns - 1) / m_columns;
    return rows * cell + (rows - 1) * kPhotoSpacing;
}

QSize AttachedPhotoGrid::sizeHint() const {
    // Before the first layout there is no width to go by, so 360 is assumed.
    const int width = this->width() > 0 ? this->width() : 360;
    return QSize(width, heightForWidth(width));
}

// Starts loading one photo's picture, called from painting when the cache has none. A key in
// m_pending is not asked for twice, which matters because each repaint calls here again until the
// picture arrives. A failed load clears the mark without a repaint, so the next paint of the cell
// tries once more.
void AttachedPhotoGrid::request(int index) {
    const PhotoMessage& photo = m_photos.at(index);
    const QString key = keyOf(photo);
    if (m_pending.contains(key) || photo.url.isEmpty())
        return;
    m_pending.insert(key);
    ++m_requested;
    const qreal ratio = devicePixelRatioF();
    // The picture is asked for in device pixels: a cell of 119 on a screen with ratio 2 needs 238.
    const int side = int(cellSize() * ratio);
    const QSize pixels(side, side);
    QPointer<AttachedPhotoGrid> self(this);
    // A weak pointer to m_generation marks which requests still count: once that value is
    // released, a late answer is dropped, as it is when the grid itself is gone.
    const std::weak_ptr<int> generation = m_generation;
    auto done = [self, generation, key](QImage image) {
        if (!self || generation.expired())
            return;
        self->m_pending.remove(key);
        if (image.isNull())
            return;
        // The size is read before the image is moved into the cache. It is in bytes, the unit of
        // the maximum set in the constructor. The cache owns the new image and may delete it at
        // any later insert.
        const qsizetype cost = image.sizeInBytes();
        self->m_images.insert(key, new QImage(std::move(image)), cost);
        self->update();
    };
    // A source set on the grid takes the place of the network loader and gets the same callback,
    // so both paths end in the same bookkeeping.
    if (m_source) {
        m_source(photo, pixels, std::move(done));
        return;
    }
    ZanthImageServices* services = ZanthImageServices::of(m_kit);
    if (!services) {
        // Finishing with a null image clears the pending mark; otherwise this photo would never be
        // asked for again.
        done(QImage());
        return;
    }
    NetworkImageRequest ask;
    ask.url = getThumbnail(QUrl(photo.url), side, side).toString();
    ask.headers = services->headersFor(ask.url, {});
    ask.drawnSize = pixels;
    ask.mode = Qt::KeepAspectRatioByExpanding;
    NetworkImageLoader* loader = &services->loader();
    spawn(
        this,
        [loader, ask = std::move(ask), done = std::move(done)]() mutable -> QCoro::Task<void> {
            auto loading = loader->load(std::move(ask));
            const NetworkImageResult result = co_await std::move(loading);
            done(result.image);
        },
        "AttachedPhotoGrid: picture");
}

// Paints only the cells that meet the exposed area, and thereby decides what is loaded: a photo
// scrolled past without being painted is never requested.
void AttachedPhotoGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    const int count = cellCount();
    const int step = cellSize() + kPhotoSpacing;
    const QColor base = qcolor(m_kit.theme().colors().shimmerBase);
    m_lastPainted = 0;
    if (count == 0)
        return;
    // Rows are found by division: with a step of 120, an area from 250 to 500 covers rows 2 to 4.
    // The last row is also limited by the cell count, so the area below the cells costs nothing.
    const int firstRow = std::max(0, area.top() / step);
    const int lastRow = std::min((count - 1) / m_columns, area.bottom() / step);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const int index = row * m_columns + column;
            if (index >= count)
                break;
            const QRect rect = cellRect(index);
            if (!rect.intersects(area))
                continue;
            ++m_lastPainted;
            // Placeholders and the trailing cell are not photos and must not be used to index
            // m_photos.
            const bool photo = m_placeholders == 0 && index < m_photos.size();
            const QImage* image = photo ? m_images.object(keyOf(m_photos.at(index))) : nullptr;
            if (image) {
                // Filling the square: the middle of the picture, cropped to a square.
                const int side = std::min(image->width(), image->height());
                painter.drawImage(rect, *image,
                                  QRect((image->width() - side) / 2, (image->height() - side) / 2, side, side));
            } else {
                // The base colour fills the cell while there is no picture. The request follows
                // here, so a picture pushed out of the cache is loaded again when its cell comes
                // back into view.
                painter.fillRect(rect, base);
                if (photo)
                    request(index);
            }
            if (!photo && m_placeholders == 0 && m_trailing == Trailing::retry) {
                painter.setPen(qcolor(m_kit.theme().colors().icon));
                QFont glyph(ZanthTheme::iconFamily());
                glyph.setPixelSize(28);
                painter.setFont(glyph);
                painter.drawText(rect, Qt::AlignCenter, QString::fromUcs4(&ZanthRetryView::retryGlyph, 1));
            }
            // Painting the trailing placeholder means the user has reached the end. The count
            // remembered in m_askedAtCount lets repaints pass without a new request: with 30
            // photos it asks once, and again only when the number has changed or setTrailing has
            // reset the mark.
            if (!photo && m_placeholders == 0 && m_trailing == Trailing::placeholder &&
                m_askedAtCount != int(m_photos.size())) {
                m_askedAtCount = int(m_photos.size());
                // After the frame: the page asked for may change the grid.
                QPointer<AttachedPhotoGrid> self(this);
                QTimer::singleShot(0, this, [self] {
                    if (self && self->m_onNeedMore)
                        self->m_onNeedMore();
                });
            }
            if (index == m_current && hasFocus()) {
                // The inset keeps the 3 pixel pen inside the cell: in a cell of 119 the outline
                // runs from 1 to 117, so the stroke covers 0 to 118 and doesn't touch the
                // neighbours.
                painter.setPen(QPen(qcolor(m_kit.theme().colors().brandGreen), 3));
                painter.drawRect(rect.adjusted(1, 1, -2, -2));
            }
        }
    }
}

namespace {

// The cell's picture as the lifted copy shows it: rounded by 16.
class LiftedPhoto : public QWidget {
public:
    explicit LiftedPhoto(QWidget* parent = nullptr) : QWidget(parent) {}
    void setImage(QImage image) {
        m_image = std::move(image);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 16, 16);
        painter.setClipPath(path);
        if (m_image.isNull()) {
            painter.fillRect(rect(), palette().color(QPalette::Mid));
            return;
        }
        // Cuts the same middle square as the grid's cell, so the lifted copy matches the picture
        // beneath it.
        const int side = std::min(m_image.width(), m_image.height());
        painter.drawImage(rect(), m_image,
                          QRect((m_image.width() - side) / 2, (m_image.height() - side) / 2, side, side));
    }

private:
    QImage m_image;
};

} // namespace

// Opens the quick actions over one photo and tells whether it did, so the context menu handler can
// pass the event on when there is nothing to open. Placeholders, the trailing cell and photos
// without actions give false.
bool AttachedPhotoGrid::openActions(int index) {
    if (!m_actionsFor || index < 0 || index >= m_photos.size() || m_placeholders > 0)
        return false;
    const QList<ZanthQuickActionData> actions = m_actionsFor(index);
    if (actions.isEmpty())
        return false;
    const QImage* image = m_images.object(keyOf(m_photos.at(index)));
    // The cells are painted and have no widgets of their own, so one wrap serves them all: it is
    // made at the first use, then given new actions and a new picture and moved over the cell in
    // question.
    if (!m_wrap) {
        auto* cell = new LiftedPhoto;
        ZanthQuickActionsWrap::Settings wrap;
        wrap.actions = actions;
        m_wrap = new ZanthQuickActionsWrap(m_kit, cell, wrap, {}, this);
        m_wrap->setObjectName(QStringLiteral("attachedPhotoActions"));
        m_wrapCell = cell;
    } else {
        m_wrap->setActions(actions);
    }
    // The picture may not be loaded yet or may have left the cache. The copy then gets a null
    // image and paints a plain rounded square.
    if (auto* cell = static_cast<LiftedPhoto*>(m_wrapCell.data()))
        cell->setImage(image ? *image : QImage());
    m_wrap->setGeometry(cellRect(index));
    m_wrap->show();
    m_wrap->raise();
    // The wrap opens on the Menu key as on a right click: it lifts the copy of this cell.
    QKeyEvent menu(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
    // sendEvent delivers at once and doesn't take ownership, so the event can live on the stack.
    // The wrap has to have its actions, picture and place by now.
    QCoreApplication::sendEvent(m_wrap, &menu);
    return true;
}

void AttachedPhotoGrid::contextMenuEvent(QContextMenuEvent* event) {
    // A menu asked for by keyboard has no useful mouse position, so it applies to the current
    // cell.
    const int index = event->reason() == QContextMenuEvent::Keyboard ? m_current : cellAt(event->pos());
    if (openActions(index))
        event->accept();
    else
        QWidget::contextMenuEvent(event);
}

void AttachedPhotoGrid::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A long press opens the photo's actions, as on the rows of the lists.
    m_pressed = cellAt(event->position().toPoint());
    if (!m_longPress) {
        m_longPress = new QTimer(this);
        m_longPress->setSingleShot(true);
        m_longPress->setInterval(320);
        connect(m_longPress, &QTimer::timeout, this, [this] {
            // Leaves -1 behind as a sign to mouseReleaseEvent that the timer has used this press.
            const int index = std::exchange(m_pressed, -1);
            openActions(index);
        });
    }
    // A press on the spacing has no cell, so no long press starts from it.
    if (m_pressed >= 0)
        m_longPress->start();
}

// Carries out a tap or an Enter. An index past the photos is the trailing cell, which reacts only
// as a retry; tapping the loading placeholder does nothing.
void AttachedPhotoGrid::activate(int index) {
    if (index < 0 || m_placeholders > 0)
        return;
    if (index < m_photos.size()) {
        if (m_onTap)
            m_onTap(index);
    } else if (m_trailing == Trailing::retry && m_onRetry) {
        m_onRetry();
    }
}

void AttachedPhotoGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const int index = cellAt(event->position().toPoint());
    // The long press timer sets m_pressed to -1, so a negative value here can mean that the press
    // was held. That alone doesn't cancel the tap: if the photo had no actions and no overlay is
    // open, a long hold still ends as a tap.
    const bool held = m_pressed < 0;
    m_pressed = -1;
    if (m_longPress)
        m_longPress->stop();
    // The press that opened the actions is no tap.
    if (index < 0 || (held && m_wrap && m_wrap->overlay()))
        return;
    m_current = index;
    activate(index);
}

void AttachedPhotoGrid::moveCurrent(int to) {
    const int count = cellCount();
    if (count == 0)
        return;
    // A step past the end stops at the last cell: with 8 cells in 3 columns, Down from index 6
    // asks for 9 and lands on 7.
    m_current = std::clamp(to, 0, count - 1);
    // The cell the keyboard reached scrolls into view in the scrolling column that holds the grid.
    if (QAbstractScrollArea* area = scrollingColumnOf(this))
        bringIntoView(area, this, cellRect(m_current));
    update();
}

void AttachedPhotoGrid::keyPressEvent(QKeyEvent* event) {
    // With no current cell, the first Right or Down goes to cell 0 without skipping it. Left and
    // Up reach it as well, because moveCurrent raises the negative result to 0.
    const int at = std::max(0, m_current);
    switch (event->key()) {
    case Qt::Key_Right:
        moveCurrent(m_current < 0 ? 0 : at + 1);
        return;
    case Qt::Key_Left:
        moveCurrent(at - 1);
        return;
    case Qt::Key_Down:
        moveCurrent(m_current < 0 ? 0 : at + m_columns);
        return;
    case Qt::Key_Up:
        moveCurrent(at - m_columns);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate(m_current < 0 ? 0 : m_current);
        return;
    case Qt::Key_Menu:
        openActions(m_current < 0 ? 0 : m_current);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void AttachedPhotoGrid::focusInEvent(QFocusEvent* event) {
    // Focus that arrives by keyboard needs a cell to start from; one chosen earlier is kept.
    if (m_current < 0 && cellCount() > 0)
        m_current = 0;
    update();
    QWidget::focusInEvent(event);
}

void AttachedPhotoGrid::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

// Builds the four tabs in their fixed order and binds each to its store. Handlers keep references
// and pointers to the kit and the contents, so both must outlive the view. The tab controller is
// connected last, when there is a page for each index.
RoomAttachedContentsView::RoomAttachedContentsView(KitContext& kit, RoomAttachedContentsState& contents, Hooks hooks,
                                                   QWidget* parent)
    : QWidget(parent), m_kit(kit), m_contents(contents), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("RoomAttachedContents"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new CurrentPageStack;
    column->addWidget(m_stack);

    RoomAttachedVisualsState& visuals = contents.visualsState();
    m_grid = new AttachedPhotoGrid(kit, [this](int index) {
        if (m_hooks.openGallery)
            m_hooks.openGallery(m_contents.visualsState().photos(), index);
    });
    RoomAttachedVisualsState* shown = &visuals;
    bindAll(m_grid,
            {visuals.bindablePhotos(), visuals.bindableCanLoadMore(), visuals.bindableShowFirstLoading(),
             visuals.bindableError()},
            [this, shown] {
                m_grid->setPhotos(shown->photos());
                // The first load shows a square of placeholders, 9 for 3 columns. A count of 0
                // afterwards brings the photos back.
                m_grid->setPlaceholderCount(shown->showFirstLoading() ? m_grid->columns() * m_grid->columns() : 0);
                // The end of the list is tested first, so an error left in the store shows no
                // retry when there is nothing more to load.
                if (!shown->canLoadMore())
                    m_grid->setTrailing(AttachedPhotoGrid::Trailing::none);
                else if (!shown->error().isEmpty())
                    m_grid->setTrailing(AttachedPhotoGrid::Trailing::retry);
                else
                    m_grid->setTrailing(AttachedPhotoGrid::Trailing::placeholder);
            });
    m_grid->setOnNeedMore([shown] {
        // The request arrives through a zero timer after painting, and by then a load may have
        // started or the list may have ended, so both are checked again.
        if (!shown->isLoading() && shown->canLoadMore())
            spawn(shown, shown->fetchMessages(), "RoomAttachedContents: next photos");
    });
    m_grid->setOnRetry([shown] { spawn(shown, shown->refresh(), "RoomAttachedContents: photos again"); });
    m_grid->setActionsFor([this](int index) { return photoActions(index); });
    m_stack->addWidget(makeTab(0, visuals, m_grid));

    RoomAttachedAudiosState& audios = contents.audiosState();
    m_audios = makeList(audios, 64, [&audios] { return int(audios.audios().size()); }, [this, &audios](int index) {
        // The row is built twice by the same function: once for the list and once for the lifted
        // copy, since one widget can't be in both places.
        const auto make = [this, &audios, index]() -> QWidget* {
        return musicRow(audios.audios().at(index), audios.audios());
        };
        return withActions(1, index, make(), make);
    });
    m_stack->addWidget(makeTab(1, audios, m_audios));

    RoomAttachedLinksState& links = contents.linksState();
    m_links = makeList(links, kLinkTrailingHeight, [&links] { return int(links.links().size()); },
                       [this, &links](int index) {
                           // The event is taken by value, so the copy shows the same message as
                           // the row whatever happens to the list.
                           const Event event = links.links().at(index);
                           return withActions(2, index, linkRow(event), [this, event] { return linkRow(event); });
                       });
    // Link texts wrap, so their rows have no common height and are measured one by one. The index
    // after the last link belongs to the trailing row, which has a fixed height.
    m_links->setMeasure([this, &links](int index, int width) {
        const QList<Event> items = links.links();
        if (index >= items.size())
            return kLinkTrailingHeight;
        return linkRowHeight(items.at(index), width);
    });
    m_stack->addWidget(makeTab(2, links, m_links));

    RoomAttachedVoicesState& voices = contents.voicesState();
    m_voices = makeList(voices, 64, [&voices] { return int(voices.voices().size()); }, [this, &voices](int index) {
        const auto make = [this, &voices, index]() -> QWidget* {
        return voiceRow(voices.voices().at(index), voices.voices());
        };
        return withActions(3, index, make(), make);
    });
    m_stack->addWidget(makeTab(3, voices, m_voices));

    TabController* controller = contents.createTabController();
    const auto show = [this](int index) {
        m_stack->setCurrentIndex(index);
        // This order has to match that of the pages in the stack. The clamp keeps an unexpected
        // index inside the array.
        RoomAttachedMediaState* kinds[] = {&m_contents.visualsState(), &m_contents.audiosState(),
                                           &m_contents.linksState(), &m_contents.voicesState()};
        RoomAttachedMediaState* media = kinds[std::clamp(index, 0, 3)];
        // A tab seen for the first time asks for its first page.
        if (media->messages().isEmpty() && media->canLoadMore() && !media->isLoading())
            spawn(media, media->fetchMessages(), "RoomAttachedContents: first page");
    };
    connect(controller, &TabController::indexChanged, this, show);
    // Connecting reports later changes only, so the starting tab is shown, and its first page
    // asked for, by a direct call.
    show(controller->index());
}

QStringList RoomAttachedContentsView::tabTitles() {
    return {QStringLiteral("Медиа"), QStringLiteral("Аудио"), QStringLiteral("Ссылки"), QStringLiteral("Голос")};
}

int RoomAttachedContentsView::currentIndex() const {
    return m_stack->currentIndex();
}

// The mode is read from a property that makeTab sets on each page of a tab: loading, error, empty
// or items. An unknown tab gives an empty string.
QString RoomAttachedContentsView::tabMode(int index) const {
    if (index < 0 || index >= m_tabs.size())
        return QString();
    return m_tabs.at(index)->currentWidget()->property("attachedMode").toString();
}

// The width is also kept, because makeTab needs it for the loading grid. That grid's placeholder
// count is the square of its columns, so it is set again after the columns may have changed: from
// 3 to 4 columns it goes from 9 to 16 cells.
void RoomAttachedContentsView::setWindowWidth(int width) {
    m_windowWidth = width;
    m_grid->setWindowWidth(width);
    if (m_loadingGrid) {
        m_loadingGrid->setWindowWidth(width);
        m_loadingGrid->setPlaceholderCount(m_loadingGrid->columns() * m_loadingGrid->columns());
    }
}

// Wraps the items of one tab in a stack with pages for loading, error and empty, and lets the
// store's flags choose between them. Tabs are appended to m_tabs, so this must be called in tab
// order for the index to fit.
QWidget* RoomAttachedContentsView::makeTab(int index, RoomAttachedMediaState& media, QWidget* items) {
    auto* tab = new CurrentPageStack;
    tab->setObjectName(QStringLiteral("attachedTab%1").arg(index));
    auto* loading = new QWidget;
    loading->setProperty("attachedMode", QStringLiteral("loading"));
    auto* loadingColumn = new QVBoxLayout(loading);
    if (index == 0) {
        // The photos' first page: a square of placeholder cells, a row for each column.
        loadingColumn->setContentsMargins(0, 0, 0, 0);
        m_loadingGrid = new AttachedPhotoGrid(m_kit, {});
        m_loadingGrid->setObjectName(QStringLiteral("attachedPhotoGrid__loading"));
        // The loading grid has nothing to choose or open, so the keyboard passes it by.
        m_loadingGrid->setFocusPolicy(Qt::NoFocus);
        m_loadingGrid->setWindowWidth(m_windowWidth);
        m_loadingGrid->setPlaceholderCount(m_loadingGrid->columns() * m_loadingGrid->columns());
        loadingColumn->addWidget(m_loadingGrid);
    } else {
        for (int i = 0; i < 5; ++i)
            loadingColumn->addWidget(new MediaSkeleton(m_kit));
    }
    loadingColumn->addStretch();
    tab->addWidget(loading);

    auto* error = new QWidget;
    error->setProperty("attachedMode", QStringLiteral("error"));
    auto* errorColumn = new QVBoxLayout(error);
    ZanthRetryView::Settings retry;
    retry.errorText = media.errorMessage().value_or(QStringLiteral("Произошла ошибка"));
    RoomAttachedMediaState* target = &media;
    retry.onRetry = [target] { spawn(target, target->refresh(), "RoomAttachedContents: retry"); };
    errorColumn->addWidget(new ZanthRetryView(m_kit, retry));
    errorColumn->addStretch();
    tab->addWidget(error);

    auto* empty = new QWidget;
    empty->setProperty("attachedMode", QStringLiteral("empty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    ZanthEmptyResult::Settings nothing;
    nothing.picture = kLightHouse;
    nothing.description = QStringLiteral("По Вашему запросу ничего не найдено");
    emptyColumn->addWidget(new ZanthEmptyResult(m_kit, nothing));
    emptyColumn->addStretch();
    tab->addWidget(empty);

    items->setProperty("attachedMode", QStringLiteral("items"));
    tab->addWidget(items);
    m_tabs.append(tab);

    // The flags are tested in a fixed order, so loading hides an error and an error hides the
    // empty notice. The items are shown when none of the three holds.
    bindAll(tab, {media.bindableShowFirstLoading(), media.bindableShowFirstLoadingError(), media.bindableShowEmpty()},
            [tab, loading, error, empty, items, target] {
                if (target->showFirstLoading())
                    tab->setCurrentWidget(loading);
                else if (target->showFirstLoadingError())
                    tab->setCurrentWidget(error);
                else if (target->showEmpty())
                    tab->setCurrentWidget(empty);
                else
                    tab->setCurrentWidget(items);
            });
    return tab;
}

QList<ZanthQuickActionData> RoomAttachedContentsView::photoActions(int index) const {
    // The list is read again here because it may have changed since the grid was painted; an index
    // that no longer fits gives no actions.
    const QList<PhotoMessage> photos = m_contents.visualsState().photos();
    if (index < 0 || index >= photos.size())
        return {};
    const PhotoMessage photo = photos.at(index);
    // An album's photos carry the album's id: the message found is the album.
    const std::optional<Event> event = m_contents.visualsState().getMessageById(photo.id);
    if (!event)
        return {};
    // Forwarding shares the one photo chosen, even when the event found is a whole album.
    return eventActions(*event, [share = m_hooks.sharePhotos, photo] {
        if (share)
            share({photo});
    });
}

// Builds the menu shared by photos and rows. Going to the message needs a room id, so it is left
// out without one; forwarding is always there, and the source is added when canShowSource agrees
// at this moment. The handlers copy the hooks they use and test them when tapped, so an unset hook
// makes the entry do nothing.
QList<ZanthQuickActionData> RoomAttachedContentsView::eventActions(const Event& event,
                                                                   std::function<void()> forward) const {
    QList<ZanthQuickActionData> actions;
    const Hooks& hooks = m_hooks;
    if (const std::optional<QString> roomId = event.roomId(); roomId && !roomId->isEmpty()) {
        ZanthQuickActionData go;
        go.title = QStringLiteral("Перейти к сообщению");
        go.onTap = [go = hooks.goToMessage, room = *roomId, id = event.eventId()] {
            if (go)
                go(room, id);
        };
        actions.append(go);
    }
    ZanthQuickActionData share;
    share.title = QStringLiteral("Переслать");
    share.onTap = std::move(forward);
    actions.append(share);
    if (hooks.canShowSource && hooks.canShowSource()) {
        ZanthQuickActionData source;
        source.title = QStringLiteral("Исходный код");
        source.onTap = [show = hooks.showSource, found = event] {
            if (show)
                show(found);
        };
        actions.append(source);
    }
    return actions;
}

// Finds the event behind a row of tabs 1 to 3 and returns its actions. Another tab, an index out
// of range or a message the store no longer has gives an empty list, and withActions then leaves
// the row bare.
QList<ZanthQuickActionData> RoomAttachedContentsView::rowActions(int tab, int index) const {
    RoomAttachedMediaState* media = nullptr;
    std::optional<QString> id;
    if (tab == 1) {
        const QList<AudioMessage> audios = m_contents.audiosState().audios();
        if (index >= 0 && index < audios.size())
            id = audios.at(index).id;
        media = &m_contents.audiosState();
    } else if (tab == 2) {
        const QList<Event> links = m_contents.linksState().links();
        if (index >= 0 && index < links.size())
            id = links.at(index).eventId();
        media = &m_contents.linksState();
    } else if (tab == 3) {
        const QList<VoiceMessage> voices = m_contents.voicesState().voices();
        if (index >= 0 && index < voices.size())
            id = voices.at(index).id;
        media = &m_contents.voicesState();
    }
    if (!media || !id)
        return {};
    // The event as stored: a forwarded voice message goes on as the forward it came in.
    const std::optional<Event> event = media->getMessageById(id);
    if (!event)
        return {};
    return eventActions(*event, [forward = m_hooks.forwardEvent, found = *event] {
        if (forward)
            forward(found);
    });
}

namespace {

// The lifted copy of a row: on a card of the page's colour, rounded by 16.
class LiftedRow : public QWidget {
public:
    LiftedRow(QColor colour, QWidget* row) : m_colour(colour) {
        // Adding the row to the layout makes it a child of the card, so it is deleted together
        // with it.
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(row);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
    }

private:
    QColor m_colour;
};

} // namespace

// Wraps a row with its quick actions. The actions are settled now, when the row is built, and a
// row without any is returned as it is, before a second copy is made for nothing.
QWidget* RoomAttachedContentsView::withActions(int tab, int index, QWidget* row,
                                               const std::function<QWidget*()>& copy) {
    const QList<ZanthQuickActionData> actions = rowActions(tab, index);
    if (actions.isEmpty())
        return row;
    ZanthQuickActionsWrap::Settings wrap;
    wrap.actions = actions;
    wrap.activatorReplacement = new LiftedRow(qcolor(m_kit.theme().colors().scaffoldBackground), copy());
    auto* wrapped = new ZanthQuickActionsWrap(m_kit, row, wrap, {});
    wrapped->setObjectName(QStringLiteral("attachedRowActions"));
    return wrapped;
}

namespace {

constexpr char32_t kPlayGlyph = 0xE898;
constexpr char32_t kPauseGlyph = 0xE897;
constexpr char32_t kPlayerErrorGlyph = 0xE801;

// The music row's cover button: the cover's picture under a light veil when there is one, and in
// the middle the play or pause glyph, or a ring while the file is being fetched.
class MusicCover : public QAbstractButton {
public:
    MusicCover(KitContext& kit, QWidget* parent = nullptr) : QAbstractButton(parent), m_kit(kit) {
        setObjectName(QStringLiteral("attachedMusicCover"));
        setFixedSize(45, 45);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // The ring has to exist before show, which sets its visibility without a null check.
        makeRing();
        show(false, false);
    }
    void setCover(QImage image) {
        m_cover = std::move(image);
        // The ring turns white over the picture as the glyph does.
        makeRing();
        update();
    }
    bool hasCover() const { return !m_cover.isNull(); }
    void show(bool loading, bool playing) {
        m_loading = loading;
        m_playing = playing;
        // The button is disabled while the file is loading, so further clicks don't start playing
        // again. The accessible name tells what a click would do, not what is going on.
        setEnabled(!loading);
        m_ring->setVisible(loading);
        setAccessibleName(playing ? QStringLiteral("Пауза") : QStringLiteral("Воспроизвести"));
        update();
    }
    bool playing() const { return m_playing; }
    bool loading() const { return m_loading; }

protected:
    // Without a cover the theme's icon colour, which is black on the light page and stays legible
    // on the dark one.
    QColor glyphColour() const {
        return qcolor(hasCover() ? m_kit.theme().colors().white : m_kit.theme().colors().icon);
    }
    // The ring's colour is fixed when it is made, so a change of cover means a new ring. The old
    // one's visibility is carried over, and at the first call, with no ring yet, the new one
    // starts hidden.
    void makeRing() {
        const bool shown = m_ring && m_ring->isVisible();
        delete m_ring;
        ZanthCircularProgressIndicator::Settings ring;
        ring.background = Qt::transparent;
        ring.size = 16;
        ring.strokeWidth = 2;
        ring.colour = glyphColour();
        m_ring = new ZanthCircularProgressIndicator(m_kit, ring, this);
        m_ring->setObjectName(QStringLiteral("attachedMusicLoading"));
        m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A ring of 16 in a button of 45 starts at (45 - 16) / 2 = 14 from the left and the top.
        m_ring->setGeometry((45 - 16) / 2, (45 - 16) / 2, 16, 16);
        m_ring->setVisible(shown);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        painter.setClipPath(path);
        if (hasCover()) {
            // Takes the largest middle square, so the cover isn't stretched: one of 300 by 200
            // gives a side of 200, starting at x = 50 and y = 0.
            const int side = std::min(m_cover.width(), m_cover.height());
            painter.drawImage(rect(), m_cover,
                              QRect((m_cover.width() - side) / 2, (m_cover.height() - side) / 2, side, side));
            QColor veil = qcolor(m_kit.theme().colors().black);
            veil.setAlphaF(0.2);
            painter.fillRect(rect(), veil);
        } else {
            painter.fillRect(rect(), qcolor(m_kit.theme().colors().shimmerBase));
        }
        if (hasFocus()) {
            painter.setPen(QPen(qcolor(m_kit.theme().colors().brandGreen), 2));
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        }
        // While loading, the ring takes the middle and no glyph is drawn under it.
        if (m_loading)
            return;
        QFont glyph(ZanthTheme::iconFamily());
        glyph.setPixelSize(16);
        painter.setFont(glyph);
        painter.setPen(glyphColour());
        const char32_t code = m_playing ? kPauseGlyph : kPlayGlyph;
        painter.drawText(rect(), Qt::AlignCenter, QString::fromUcs4(&code, 1));
    }

private:
    KitContext& m_kit;
    QPointer<ZanthCircularProgressIndicator> m_ring;
    QImage m_cover;
    bool m_loading = false;
    bool m_playing = false;
};

} // namespace

// Builds one music row: the cover button, the name if there is one, and a line with the remaining
// time and the date. One refresh function brings the button and that line up to date and is called
// on player changes. Playing and the cover's picture are asynchronous, and the row may be scrolled
// away and deleted before they finish.
QWidget* RoomAttachedContentsView::musicRow(const AudioMessage& audio, const QList<AudioMessage>& audios) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("attachedMusicRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 8, 16, 8);
    line->setSpacing(12);
    auto* cover = new MusicCover(m_kit);
    line->addWidget(cover, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    line->addLayout(column, 1);
    const ZanthTheme& theme = m_kit.theme();
    if (!audio.name.isEmpty()) {
        auto* name = new TextView(audio.name, theme.text(TextRole::bodyLarge));
        name->setObjectName(QStringLiteral("attachedMusicName"));
        name->setMaxLines(1);
        name->setEllipsis(true);
        column->addWidget(name);
    }
    auto* details = new TextView(QString(), theme.text(TextRole::bodySmall).withColour(qcolor(theme.colors().hintText)));
    details->setObjectName(QStringLiteral("attachedMusicDetails"));
    details->setMaxLines(1);
    details->setEllipsis(true);
    column->addWidget(details);
    column->addStretch();
    row->setAccessibleName(audio.name);

    MessengerMediasState* medias = m_hooks.medias ? m_hooks.medias() : nullptr;
    const PlayableMedia media = PlayableMedia::music(audio);
    // Without the medias store there is no state; the row then shows the date and a play button
    // that does nothing.
    QPointer<MediaMessageState> state(medias ? medias->getMediaState(media) : nullptr);
    const QString date = ExtDateTime::ruDayMonthNameYearTime(audio.dateTime.toLocalTime());
    // Captures the cover and the details as plain pointers. Both are children of the row, so
    // whatever calls this must not outlive the row; that is why the follower and the binding below
    // are made with it.
    const auto refresh = [cover, details, state, date] {
        const bool loading = state && state->isLoading();
        cover->show(loading, state && state->isPlaying());
        QStringList parts;
        // A remaining time that is missing or empty is left out, so the line never begins with a
        // bare separator.
        if (state)
            if (const std::optional<QString> left = state->completedRemainingTime(); left && !left->isEmpty())
                parts << *left;
        parts << date;
        details->setText(parts.join(QStringLiteral("; ")));
    };
    refresh();
    if (medias) {
        auto* follow = new PlayerFollow(*medias, refresh, row);
        if (state)
            bindAll(row, {state->bindableIsLoading()}, [follow, refresh] {
                // The player is made with the first play: follow it from then on.
                follow->refollow();
                refresh();
            });
    }
    // The whole list goes along as the playlist, as it was when the row was built, so the player
    // gets this item's neighbours too.
    QList<PlayableMedia> playlist;
    playlist.reserve(audios.size());
    for (const AudioMessage& item : audios)
        playlist.append(PlayableMedia::music(item));
    QPointer<MessengerMediasState> player(medias);
    QObject::connect(cover, &QAbstractButton::clicked, cover, [player, media, playlist] {
        if (player)
            spawn(player.data(), player->play(media, playlist), "RoomAttachedContents: play music");
    });
    if (audio.cover && !audio.cover->url.isEmpty()) {
        if (ZanthImageServices* services = ZanthImageServices::of(m_kit)) {
            NetworkImageRequest ask;
            // In device pixels, as for the grid: 45 at ratio 2 asks for 90, and 45 at ratio 1.5
            // for 67, since the fraction is dropped.
            const int side = int(45 * devicePixelRatioF());
            ask.url = getThumbnail(QUrl(audio.cover->url), side, side).toString();
            ask.headers = services->headersFor(ask.url, {});
            ask.drawnSize = QSize(side, side);
            ask.mode = Qt::KeepAspectRatioByExpanding;
            NetworkImageLoader* loader = &services->loader();
            // Scrolling can delete the row while its picture is loading, so the button is checked
            // again after the wait. A failed load leaves the cover as it is, with the plain
            // background.
            QPointer<MusicCover> shown(cover);
            spawn(
                cover,
                [loader, ask = std::move(ask), shown]() mutable -> QCoro::Task<void> {
                    auto loading = loader->load(std::move(ask));
                    const NetworkImageResult result = co_await std::move(loading);
                    if (shown && !result.image.isNull())
                        shown->setCover(result.image);
                },
                "RoomAttachedContents: music cover");
        }
    }
    return row;
}

// Builds one voice row from a list tile, with the play button inside a holder of fixed size. The
// holder lets refresh swap the button without moving the rest of the row. As in the music row, one
// function updates both button and text, but here a playback error is shown too.
QWidget* RoomAttachedContentsView::voiceRow(const VoiceMessage& voice, const QList<VoiceMessage>& voices) {
    const ZanthTheme& theme = m_kit.theme();
    // The round button is made anew as the player's state changes: its look is fixed when made.
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("attachedVoiceButton"));
    holder->setFixedSize(36, 36);
    auto* holderLine = new QHBoxLayout(holder);
    holderLine->setContentsMargins(0, 0, 0, 0);
    auto* details = new TextView(QString(), theme.text(TextRole::bodySmall).withColour(qcolor(theme.colors().hintText)));
    details->setObjectName(QStringLiteral("attachedVoiceDetails"));
    details->setMaxLines(1);
    details->setEllipsis(true);
    // A message without its own room id is taken to belong to the room of this tab. If that room
    // yields no name for the sender, the raw sender id is shown.
    const QString room = voice.roomId.value_or(m_contents.voicesState().roomId());
    const QString sender = roomSenderName(room, voice.senderId, false, false).value_or(voice.senderId);
    ZanthListTile::Settings tile;
    tile.value = sender;
    tile.valueMaxLines = 1;
    tile.leading = holder;
    tile.subTitleWidget = details;
    auto* row = new ZanthListTile(m_kit, tile);
    row->setObjectName(QStringLiteral("attachedVoiceRow"));
    row->setAccessibleName(sender);

    MessengerMediasState* medias = m_hooks.medias ? m_hooks.medias() : nullptr;
    const PlayableMedia media = PlayableMedia::voice(voice);
    QPointer<MediaMessageState> state(medias ? medias->getMediaState(media) : nullptr);
    QList<PlayableMedia> playlist;
    playlist.reserve(voices.size());
    for (const VoiceMessage& item : voices)
        playlist.append(PlayableMedia::voice(item));
    QPointer<MessengerMediasState> player(medias);
    const QString date = ExtDateTime::ruDayMonthNameYearTime(voice.dateTime.toLocalTime());
    KitContext* kit = &m_kit;
    const auto refresh = [kit, holder, holderLine, details, state, date, player, media, playlist] {
        const bool failed = state && !state->error().isEmpty();
        const bool playing = state && state->isPlaying();
        ZanthIconButton::Settings button;
        // A failure wins over playing, and playing over the play glyph; the label below follows
        // the same order.
        button.icon = failed ? kPlayerErrorGlyph : (playing ? kPauseGlyph : kPlayGlyph);
        button.iconSize = 16;
        button.iconColour = qcolor(kit->theme().colors().white);
        button.background = qcolor(kit->theme().colors().brandGreen);
        button.size = 36;
        // The padding fills the button exactly: 10 + 16 + 10 = 36.
        button.padding = QMargins(10, 10, 10, 10);
        button.loading = state && state->isLoading();
        button.semanticLabel = failed ? QStringLiteral("Не удалось воспроизвести")
                                      : (playing ? QStringLiteral("Пауза") : QStringLiteral("Воспроизвести"));
        // A button in the failed state, or without a state, gets no tap handler.
        if (state && !failed) {
            button.onTap = [player, media, playlist] {
                if (player)
                    spawn(player.data(), player->play(media, playlist), "RoomAttachedContents: play voice");
            };
        }
        // Later: the old button may be the one whose tap got here.
        for (ZanthIconButton* old : holder->findChildren<ZanthIconButton*>(Qt::FindDirectChildrenOnly)) {
            old->hide();
            // The old button lives on until the event loop deletes it. Without its name, a search
            // by object name finds just the new one.
            old->setObjectName(QString());
            holderLine->removeWidget(old);
            old->deleteLater();
        }
        auto* made = new ZanthIconButton(*kit, button, holder);
        made->setObjectName(QStringLiteral("attachedVoicePlay"));
        holderLine->addWidget(made);
        QStringList parts;
        if (state)
            if (const std::optional<QString> left = state->completedRemainingTime(); left && !left->isEmpty())
                parts << *left;
        parts << date;
        details->setText(parts.join(QStringLiteral(", ")));
    };
    refresh();
    if (medias) {
        auto* follow = new PlayerFollow(*medias, refresh, row);
        // The error is bound as well, unlike in the music row, because the glyph and the tap
        // handler depend on it.
        if (state)
            bindAll(row, {state->bindableIsLoading(), state->bindableError()}, [follow, refresh] {
                follow->refollow();
                refresh();
            });
    }
    return row;
}

namespace {

// A link row: the link glyph, and beside it the sender over the whole message text, whose links,
// mentions and code spans act on a tap as in the chat. The row itself takes no tap.
class LinkRow : public QWidget {
public:
    // Takes the text view over as a child. A missing sender makes no label at all, so the text
    // then starts at the top of the row.
    LinkRow(KitContext& kit, const std::optional<QString>& sender, MessageTextView* text) : m_kit(kit), m_text(text) {
        setObjectName(QStringLiteral("attachedLinkRow"));
        if (sender) {
            m_sender = new TextView(*sender, senderStyle(kit), this);
            m_sender->setObjectName(QStringLiteral("attachedLinkSender"));
            m_sender->setMaxLines(1);
            m_sender->setEllipsis(true);
        }
        text->setParent(this);
        setAccessibleName(sender ? *sender : QString());
    }

    static TextStyle senderStyle(KitContext& kit) { return kit.theme().text(TextRole::titleSmall); }
    // The room left for the text: 360 - 2 * 16 - 20 - 16 = 292. linkRowHeight measures with the
    // same function, so lines wrap there as they do in the row.
    static int textWidth(int rowWidth) {
        return std::max(1, rowWidth - 2 * kLinkPadding - kLinkGlyph - kLinkGap);
    }

protected:
    // Places the children by hand. The text starts at 16 + 20 + 16 = 52 from the left, and the top
    // moves down by the sender's line and its gap when there is a sender. linkRowHeight adds up
    // the same parts, so a change here has to be made there too.
    void resizeEvent(QResizeEvent*) override {
        const int left = kLinkPadding + kLinkGlyph + kLinkGap;
        const int width = textWidth(this->width());
        int top = kLinkVerticalPadding;
        if (m_sender) {
            const int line = m_sender->sizeHint().height();
            m_sender->setGeometry(left, top, width, line);
            top += line + kLinkLineGap;
        }
        m_text->setGeometry(left, top, width, m_text->heightForWidth(width));
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QFont glyph(ZanthTheme::iconFamily());
        glyph.setPixelSize(kLinkGlyph);
        painter.setFont(glyph);
        painter.setPen(qcolor(m_kit.theme().colors().hintText));
        const char32_t code = kLinkGlyphCode;
        painter.drawText(QRect(kLinkPadding, kLinkVerticalPadding, kLinkGlyph, kLinkGlyph), Qt::AlignCenter,
                         QString::fromUcs4(&code, 1));
    }

private:
    KitContext& m_kit;
    TextView* m_sender = nullptr;
    MessageTextView* m_text;
};

// A name of nothing but spaces counts as none, so no blank line appears above the text.
std::optional<QString> linkSender(const Event& event) {
    std::optional<QString> name = event.senderName();
    if (name && name->trimmed().isEmpty())
        name.reset();
    return name;
}

} // namespace

QWidget* RoomAttachedContentsView::linkRow(const Event& event) {
    MessageTextView::Settings text;
    text.text = event.body();
    text.serverId = messengerRoot().serverId();
    text.scale = MessengerScale::regular;
    text.actions = m_hooks.textActions;
    text.identifier = QStringLiteral("attachedLinkText");
    return new LinkRow(m_kit, linkSender(event), new MessageTextView(m_kit, std::move(text)));
}

// Computes a link row's height without building the row, so that the column can place many rows
// while few exist. Laying out text is costly, so results are remembered by event, presence of a
// sender and body. An edited body or a name that arrives later makes a new key and is measured
// again.
int RoomAttachedContentsView::linkRowHeight(const Event& event, int width) {
    const bool named = linkSender(event).has_value();
    const QString key = event.eventId() + QChar(0x1f) + (named ? u'1' : u'0') + event.body();
    // One height is kept per key, together with its width. A different width is measured anew and
    // replaces it.
    if (const auto found = m_linkHeights.constFind(key); found != m_linkHeights.cend() && found->first == width)
        return found->second;
    TextRunsStyle style;
    style.dark = m_kit.theme().isDark();
    MessageTextLayout layout(prepareTextRuns(event.body(), messengerRoot().serverId()), style);
    layout.layout(LinkRow::textWidth(width));
    int height = 2 * kLinkVerticalPadding + int(std::ceil(layout.size().height()));
    if (named) {
        // The sender is always a single line, so its height is measured once from a sample and
        // kept; a negative value means it has not been measured yet.
        if (m_senderLine < 0)
            m_senderLine = TextView(QStringLiteral("Ag"), LinkRow::senderStyle(m_kit)).sizeHint().height();
        height += m_senderLine + kLinkLineGap;
    }
    // The glyph's line is the least a row holds.
    height = std::max(height, 2 * kLinkVerticalPadding + kLinkGlyph);
    m_linkHeights.insert(key, {width, height});
    return height;
}

// The photos of tab 0 are a grid and not a column, so that index gives null like an unknown one.
AttachedListColumn* RoomAttachedContentsView::list(int index) const {
    switch (index) {
    case 1:
        return m_audios;
    case 2:
        return m_links;
    case 3:
        return m_voices;
    default:
        return nullptr;
    }
}

// Makes the row after the last item: a retry when the store has an error, otherwise a skeleton
// that also asks for the next page. Building the row is the sign that the end is near, and the
// item count in m_askedAt keeps a rebuild of the same row from asking again.
QWidget* RoomAttachedContentsView::trailingRow(RoomAttachedMediaState& media, int count) {
    RoomAttachedMediaState* target = &media;
    if (!media.error().isEmpty()) {
        ZanthRetryView::Settings retry;
        retry.errorText = media.errorMessage().value_or(media.error());
        retry.onRetry = [target] { spawn(target, target->fetchMessages(), "RoomAttachedContents: page again"); };
        return new ZanthRetryView(m_kit, retry);
    }
    if (m_askedAt.value(target, -1) != count) {
        m_askedAt.insert(target, count);
        // After the frame that drew the placeholder: the page may change the list under it.
        QTimer::singleShot(0, target, [target] {
            if (target->canLoadMore() && !target->isLoading())
                spawn(target, target->fetchMessages(), "RoomAttachedContents: next page");
        });
    }
    return new MediaSkeleton(m_kit);
}

// Joins a store to a column. The column knows just a count and a builder: while more can be loaded
// the count is one higher than the items, and the builder turns that extra index into the trailing
// row. The count is read anew on each build because the list may have changed.
AttachedListColumn* RoomAttachedContentsView::makeList(RoomAttachedMediaState& media, int rowHeight,
                                                       std::function<int()> itemCount,
                                                       std::function<QWidget*(int index)> buildItem) {
    RoomAttachedMediaState* target = &media;
    auto* column = new AttachedListColumn(rowHeight, [this, target, itemCount, buildItem](int index) -> QWidget* {
        const int count = itemCount();
        if (index >= count)
            return trailingRow(*target, count);
        return buildItem(index);
    });
    bindAll(column,
            {media.bindableItemCount(), media.bindableMessages(), media.bindableCanLoadMore(), media.bindableIsLoading(),
             media.bindableError(), media.bindableHasNetworkError()},
            [column, target, itemCount] {
                const int count = itemCount();
                // Runs on each bound change, even with an equal count, because setCount also
                // throws away the built rows, and their contents may be out of date.
                column->setCount(count + (target->canLoadMore() ? 1 : 0));
                // A page that held none of the kind (a voice page of texts) shows nothing to scroll
                // to: the next one is asked for at once. A failed page waits for its retry.
                if (count == 0 && !target->messages().isEmpty() && target->canLoadMore() &&
                    !target->hasNetworkError() && target->error().isEmpty() && !target->isLoading())
                    spawn(target, target->fetchMessages(), "RoomAttachedContents: page without items");
            });
    return column;
}

AttachedListColumn::AttachedListColumn(int rowHeight, Build build, QWidget* parent)
    : QWidget(parent), m_rowHeight(rowHeight), m_build(std::move(build)) {
    setObjectName(QStringLiteral("attachedList"));
    // The height is set to the total of all rows, also those not built, so the scroll bar is right
    // from the start.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Heights of the old kind are void, so the column is set up again with the count it has.
void AttachedListColumn::setMeasure(Measure measure) {
    m_measure = std::move(measure);
    m_measuredWidth = -1;
    setCount(m_count);
}

// Drops all row widgets and builds the visible ones again. Pointers to rows must therefore not be
// kept across a change of the list.
void AttachedListColumn::setCount(int count) {
    m_count = std::max(0, count);
    for (QWidget* row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    // Must come before the height is asked for: with the old mark, measure would return early and
    // m_tops would still have the length of the former count, too short for a longer list.
    m_measuredWidth = -1;
    setFixedHeight(total());
    updateGeometry();
    relayout();
}

void AttachedListColumn::measure(int width) const {
    if (!m_measure || width == m_measuredWidth)
        return;
    m_measuredWidth = width;
    // Holds the running sum of the heights with one entry more than there are rows: heights of 40,
    // 64 and 50 give 0, 40, 104 and 154, the last being the total. Each row counts at least 1, so
    // the tops keep rising and rowAt finds a single row.
    m_tops.assign(std::size_t(m_count) + 1, 0);
    for (int index = 0; index < m_count; ++index)
        m_tops[std::size_t(index) + 1] = m_tops[std::size_t(index)] + std::max(1, m_measure(index, width));
}

// The index may equal the count, which gives the bottom edge of the last row.
int AttachedListColumn::rowTop(int index) const {
    index = std::clamp(index, 0, m_count);
    if (!m_measure)
        return index * m_rowHeight;
    // Before the first layout the column is measured at the width it asks for.
    measure(width() > 0 ? width() : sizeHint().width());
    return m_tops[std::size_t(index)];
}

// Finds the row that holds y by searching for the first top beyond it. With tops 0, 40, 104 and
// 154, y = 50 stops at 104 and gives row 1. At or below the end the result is past the last row,
// so callers have to clamp it.
int AttachedListColumn::rowAt(int y) const {
    if (!m_measure)
        return m_rowHeight > 0 ? y / m_rowHeight : 0;
    measure(width() > 0 ? width() : sizeHint().width());
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return int(after - m_tops.begin()) - 1;
}

QSize AttachedListColumn::sizeHint() const {
    constexpr int kWidth = 360;
    if (!m_measure)
        return QSize(kWidth, m_count * m_rowHeight);
    // Uses the same width as rowTop and rowAt, so these calls share one measurement and don't undo
    // each other's.
    measure(width() > 0 ? width() : kWidth);
    return QSize(kWidth, m_tops.empty() ? 0 : m_tops.back());
}

// Connects to the scrolling ancestor once. The column may be built before it is placed in one, so
// relayout calls this each time until an ancestor is found.
void AttachedListColumn::follow() {
    if (m_area)
        return;
    // The details page scrolls its tabs in its collapsing view, a test in a plain scroll area.
    if (QAbstractScrollArea* area = scrollingColumnOf(this)) {
        m_area = area;
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &AttachedListColumn::relayout);
    }
}

// The viewport's rectangle in the column's own coordinates: scrolled down by 500 in a viewport 600
// high, it covers 500 to 1099. Without a scrolling ancestor the whole column counts as shown, and
// then each row is built.
QRect AttachedListColumn::shownPart() const {
    if (!m_area)
        return rect();
    QWidget* viewport = m_area->viewport();
    return QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size()).intersected(rect());
}

void AttachedListColumn::relayout() {
    // Building, placing and showing rows can set off events that lead back here; such a call
    // returns at once so that m_rows isn't changed in the middle of the loops.
    if (m_laying)
        return;
    m_laying = true;
    follow();
    constexpr int kOverscan = 200;
    const QRect shown = shownPart();
    // An empty range to begin with: if nothing is shown, the first loop deletes the built rows and
    // the second builds none.
    int first = 0;
    int last = -1;
    if (m_count > 0 && (m_measure || m_rowHeight > 0) && !shown.isEmpty()) {
        // The 200 pixels beyond each edge give rows ready before they scroll in. With rows of 64
        // and 500 to 1099 shown, this runs from 300 / 64 = 4 to 1299 / 64 = 20, so 17 rows exist
        // however long the list is.
        first = std::clamp(rowAt(std::max(0, shown.top() - kOverscan)), 0, m_count - 1);
        last = std::clamp(rowAt(shown.bottom() + kOverscan), 0, m_count - 1);
    }
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it.key() < first || it.key() > last) {
            delete it.value();
            // erase returns the next entry, which is why the iterator is moved on in the other
            // branch only.
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        QWidget* row = m_rows.value(index);
        if (!row) {
            row = m_build(index);
            row->setParent(this);
            m_rows.insert(index, row);
        }
        // Rows that were kept are placed again too, since the width or the rows above may have
        // changed.
        row->setGeometry(0, rowTop(index), width(), rowHeightAt(index));
        row->show();
    }
    m_laying = false;
}

void AttachedListColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rows of their own heights take another height at another width.
    if (m_measure && event->size().width() != event->oldSize().width() && height() != total())
        setFixedHeight(total());
    relayout();
}

void AttachedListColumn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first chance to lay out with the final parents, which lets follow find the scrolling
    // ancestor if it was missing before.
    relayout();
}

void AttachedListColumn::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A move changes which part lies in the viewport even when the scroll bar's value stays the
    // same, for example when something above the column grows.
    relayout();
}

} // namespace zanth::messenger
