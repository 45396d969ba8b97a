/*
 * Lays out an album's photos as a collage of up to four tiles, with an optional caption below, and
 * reports which photo was tapped. The constructor derives a layout code from the photos and
 * creates the picture views, the overlay and the caption; the geometry comes later, when a resize
 * calls placeTiles(). That step computes the tiles which the overlay then reads for painting and
 * tileAt() for hit testing, so what is drawn and what is tapped agree. Pictures and overlay let
 * the mouse through, and the album handles the release itself.
 */
#include "message_album_view.h"

#include "message_paint.h"
#include "message_text_view.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace zanth::messenger {

namespace {

constexpr double kGap = 1;

// Splits a rectangle into parts by their shares along one axis, kGap between them.
QList<QRectF> split(const QRectF& r, const QList<double>& flex, bool horizontal) {
    double total = 0;
    for (double f : flex)
        total += f;
    // The gaps are taken off before sharing. A width of 300 with shares 65 and 35 leaves 299, so
    // the parts are 194.35 and 104.65, and the second starts at 195.35. The shares must not add up
    // to zero, as their sum is the divisor.
    const double length = (horizontal ? r.width() : r.height()) - kGap * double(flex.size() - 1);
    QList<QRectF> out;
    double at = horizontal ? r.left() : r.top();
    for (double f : flex) {
        // Before there is a real size the length can be negative, for example -1 for width 0 and
        // two parts; the parts are then empty instead of inverted.
        const double part = std::max(0.0, length * f / total);
        out.append(horizontal ? QRectF(at, r.top(), part, r.height()) : QRectF(r.left(), at, r.width(), part));
        at += part + kGap;
    }
    return out;
}

QList<QRectF> beside(const QRectF& r, const QList<double>& flex) {
    return split(r, flex, true);
}
QList<QRectF> over(const QRectF& r, const QList<double>& flex) {
    return split(r, flex, false);
}

// Drawn over the pictures: the veil and count of the "more" tile, the time on the picture.
class CollageOverlay : public QWidget {
public:
    // Holds a reference to the album and reads its tiles at each paint. This works because the
    // overlay is the album's child and so does not outlive it.
    CollageOverlay(KitContext& kit, const MessageAlbumView& album, QString time, QWidget* parent)
        : QWidget(parent), m_kit(kit), m_album(album), m_time(std::move(time)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Tile rectangles need no conversion, because the overlay is placed at the album's top
        // left corner.
        for (const CollageTile& tile : m_album.tiles()) {
            if (tile.moreCount <= 0)
                continue;
            QColor veil = qcolor(m_kit.theme().colors().background);
            veil.setAlphaF(0.5);
            p.fillRect(tile.rect, veil);
            QFont font = m_kit.theme().text(TextRole::headlineSmall).font();
            font.setWeight(QFont::Normal);
            p.setFont(font);
            p.setPen(qcolor(m_kit.theme().colors().bodyText));
            p.drawText(tile.rect, Qt::AlignCenter, QLatin1Char('+') + QString::number(tile.moreCount));
        }
        if (!m_time.isEmpty()) {
            const QFontMetricsF fm(metaFont());
            // The box leaves 6 at each side of the text and 2 above and below, and sits 6 from the
            // right and bottom edges. A radius of half its height makes the ends round.
            const QSizeF box(metaAdvance(m_time) + 12, fm.height() + 4);
            const QRectF r(width() - 6 - box.width(), height() - 6 - box.height(), box.width(), box.height());
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 110));
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
            p.setFont(metaFont());
            p.setPen(Qt::white);
            drawMeta(p, r, Qt::AlignCenter, m_time);
        }
    }

private:
    KitContext& m_kit;
    const MessageAlbumView& m_album;
    QString m_time;
};

} // namespace

int collageHeight(const QString& code) {
    static const QStringList low{QStringLiteral("H"),   QStringLiteral("VV"),  QStringLiteral("VH"),
                                 QStringLiteral("HV"),  QStringLiteral("HHH"), QStringLiteral("HHV"),
                                 QStringLiteral("HHHH")};
    // The height depends on the code alone, not on the width: "HV" gives 220, while "HH" and any
    // code not listed give 320.
    return low.contains(code) ? 220 : 320;
}

// Gives one tile for each visible place, in photo order, and none for a count of zero or less. A
// code not named in a branch falls to that branch's last layout, so an unexpected code still
// yields tiles.
QList<CollageTile> collageTiles(const QString& code, int count, const QSizeF& size) {
    const QRectF all(QPointF(0, 0), size);
    QList<QRectF> rects;
    if (count <= 0)
        return {};
    if (count == 1) {
        rects = {all};
    } else if (count == 2) {
        if (code == QLatin1String("HH"))
            rects = over(all, {1, 1});
        else if (code == QLatin1String("HV"))
            rects = beside(all, {6, 4});
        else if (code == QLatin1String("VH"))
            rects = beside(all, {4, 6});
        else
            rects = beside(all, {1, 1});
    } else if (count == 3) {
        if (code == QLatin1String("HHH") || code == QLatin1String("VVV")) {
            // One large tile on the left and two stacked at the right. The order in which
            // rectangles are added decides which photo goes where.
            const auto cols = beside(all, {65, 35});
            rects = {cols[0]};
            rects += over(cols[1], {1, 1});
        } else if (code == QLatin1String("HHV")) {
            const auto cols = beside(all, {65, 35});
            rects = over(cols[0], {1, 1});
            rects += cols[1];
        } else {
            const auto cols = beside(all, {1, 1});
            rects = {cols[0]};
            rects += over(cols[1], {65, 35});
        }
    } else {
        if (code == QLatin1String("HHHH")) {
            const auto rows = over(all, {1, 1});
            rects = beside(rows[0], {1, 1}) + beside(rows[1], {1, 1});
        } else if (code == QLatin1String("VVVV")) {
            const auto cols = beside(all, {65, 35});
            rects = {cols[0]};
            rects += over(cols[1], {1, 1, 1});
        } else {
            // For 300 by 320 the rows are 239.25 and 79.75 high; the upper one splits into 194.35
            // and 104.65, the lower one into two of 149.5.
            const auto rows = over(all, {75, 25});
            rects = beside(rows[0], {65, 35}) + beside(rows[1], {1, 1});
        }
    }
    QList<CollageTile> tiles;
    for (int i = 0; i < rects.size(); ++i) {
        CollageTile tile{rects[i], i, i >= count, 0};
        // The fourth tile stands for the photos that have no tile: with 7 photos it shows "+3",
        // with exactly 4 it shows no count.
        if (i == 3 && count > 4)
            tile.moreCount = count - 4;
        tiles.append(tile);
    }
    return tiles;
}

MessageAlbumView::MessageAlbumView(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("messageAlbum"));
    // A temporary album, needed only to work out the layout code from the photos.
    AlbumMessage album;
    album.photos = m_settings.photos;
    m_code = album.code();
    const int count = int(m_settings.photos.size());
    // Four is also the largest number of tiles, so further photos get no view and count only in
    // the "more" number.
    for (int i = 0; i < std::min(count, 4); ++i) {
        const PhotoMessage& photo = m_settings.photos.at(i);
        UIImageView::Settings image;
        const QString address = photo.getAttachmentUrl(true).toString();
        // An empty address keeps the grey placeholder instead of a picture.
        if (!address.isEmpty())
            image.source = address;
        image.fit = BoxFit::cover;
        image.blurHash = photo.blurhash;
        if (photo.computedBlurBytes)
            image.blurHashPixels = *photo.computedBlurBytes;
        image.backgroundColour = qcolor(kit.theme().colors().background);
        image.cacheKey = photo.url;
        auto* view = new UIImageView(kit, std::move(image), this);
        // Lets the release reach the album, which finds the tile by position.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pictures.append(view);
    }
    const bool captioned = !m_settings.caption.trimmed().isEmpty();
    // The time is shown in one place only: on the picture without a caption, in the caption's text
    // with one. A caption of nothing but spaces counts as none.
    m_overlay = new CollageOverlay(kit, *this, captioned ? QString() : m_settings.time, this);
    if (captioned) {
        MessageTextView::Settings caption;
        caption.text = m_settings.caption;
        caption.time = m_settings.time;
        caption.spacer = QString(8, QChar(0x00A0));
        caption.identifier = QStringLiteral("@idMSGText");
        m_caption = new MessageTextView(kit, std::move(caption), this);
    }
    setAccessibleName(QStringLiteral("@idMSGPhoto"));
    setCursor(Qt::PointingHandCursor);
}

QSize MessageAlbumView::sizeHint() const {
    // Before the first layout the width may be 0, so 300 stands in for it.
    const int w = width() > 0 ? width() : 300;
    return {w, heightForWidth(w)};
}

int MessageAlbumView::heightForWidth(int width) const {
    int h = m_settings.photos.isEmpty() ? 320 : collageHeight(m_code);
    // The caption is measured at the same width that placeTiles() gives it. At 300 the text gets
    // 280, and the height is the collage plus 8, the text and 8 more. Change both places together,
    // or the text is cut or leaves a gap.
    if (m_caption)
        h += 8 + m_caption->heightForWidth(std::max(1, width - 20)) + 8;
    return h;
}

void MessageAlbumView::resizeEvent(QResizeEvent*) {
    placeTiles();
}

// The tiles exist only after this has run; until then tileAt() finds nothing.
void MessageAlbumView::placeTiles() {
    const int collageH = m_settings.photos.isEmpty() ? 320 : collageHeight(m_code);
    m_tiles = collageTiles(m_code, int(m_settings.photos.size()), QSizeF(width(), collageH));
    for (int i = 0; i < m_pictures.size() && i < m_tiles.size(); ++i)
        m_pictures[i]->setGeometry(m_tiles[i].rect.toRect());
    m_overlay->setGeometry(0, 0, width(), collageH);
    // Keeps the veil, count and time above the pictures.
    m_overlay->raise();
    if (m_caption) {
        const int w = std::max(1, width() - 20);
        // Starting at 12 with a width of 20 less than the album leaves 8 free at the right.
        m_caption->setGeometry(12, collageH + 8, w, m_caption->heightForWidth(w));
    }
}

int MessageAlbumView::tileAt(const QPointF& point) const {
    for (const CollageTile& tile : m_tiles) {
        // A point in the gap between tiles, or below the collage, belongs to no tile and gives -1.
        if (!tile.empty && tile.rect.contains(point))
            return tile.index;
    }
    return -1;
}

void MessageAlbumView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_settings.photos.isEmpty()) {
        // No photo to show (a broken album): the placeholder block.
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(m_kit.theme().colors().shimmerBase));
        // Cuts the block to the collage height of 320: at a height of 400 the bottom edge moves up
        // by 80, which leaves the caption's area unpainted.
        p.drawRect(rect().adjusted(0, 0, 0, -(height() - 320)));
        return;
    }
}

void MessageAlbumView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const int index = tileAt(event->position());
    // The whole photo list goes along with the index. Tiles show the first photos in order, so the
    // index fits that list, and the "more" tile opens at the fourth photo.
    if (index >= 0 && m_settings.onOpen)
        m_settings.onOpen(m_settings.photos, index, m_settings.caption);
}

} // namespace zanth::messenger
