/*
 * Builds one file's tile from child widgets laid over each other by hand. The constructor decides
 * by type, size, callbacks and status which children exist; the rest stay null, and resizeEvent
 * tests each before placing it. The tile paints the grey ground itself for a file that is not an
 * image, and leaves a picture to the image view. Taps are handled by the tile, so its children let
 * the mouse through, except the remove button, which takes its own clicks.
 */
#include "zanth_file_wrapper.h"

#include "zanth_common/stores/cache_size_state.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace zanth {

namespace {

constexpr Argb kFwDocColour = kFileTileStyle.docIcon;
constexpr Argb kFwPdfColour = kFileTileStyle.pdfIcon;

// Shared by the picture's corners and the outline above it, so that the line follows the picture's
// edge.
constexpr int kFwRadius = 12;
// Serves as the inset of the grey ground from the tile's edge; the ground's own corner radius is
// written out where it is drawn.
constexpr int kFwCorner = 8;

// The white round remove button with its cross.
class fwRemoveButton final : public QWidget {
public:
    fwRemoveButton(const QString& fileName, std::function<void()> onPress, QWidget* parent)
        : QWidget(parent), m_onPress(std::move(onPress)) {
        setObjectName(QStringLiteral("removeFile"));
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Удалить ") + fileName);
        accessible::setRole(this, QAccessible::Button);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colour comes from the light theme whatever theme is in use, as the button's white
        // and black are fixed too.
        painter.setPen(QPen(qcolor(ZanthTheme::light().colors().controlOutline), 2));
        painter.setBrush(Qt::white);
        // The pen is 2 wide and centred on the ellipse, so an inset of 1 keeps its outer half
        // inside the widget.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        glyph::paint(painter, QRectF(rect()), ZanthFileWrapper::removeGlyph, 10, Qt::black,
                     ZanthTheme::iconFamily());
    }
    // The event stays accepted, so a click on the button does not go on to the tile and open the
    // file as well.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onPress)
            m_onPress();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
            m_onPress) {
            m_onPress();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_onPress;
};

// The size badge: white text on black at half opacity.
class fwBadge final : public QWidget {
public:
    fwBadge(QString text, TextStyle style, QWidget* parent)
        : QWidget(parent), m_text(std::move(text)), m_style(std::move(style)) {
        setObjectName(QStringLiteral("fileSize"));
        setAccessibleName(m_text);
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override {
        const QFontMetricsF metrics(m_style.font());
        // Leaves 6 on each side of the text and 2 above and below: a font of 12 px gives
        // ceil(16.8) + 4 = 21 high. Rounding up keeps the last fraction of a pixel from being cut
        // off. The 1.4 is the line height the tile sets on the badge's style.
        return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 12,
                     int(std::ceil(m_style.sizePx * 1.4)) + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(decoration::shape(QRectF(rect()), CornerRadii::all(6)), QColor(0, 0, 0, 128));
        painter.setFont(m_style.font());
        painter.setPen(m_style.colour);
        painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    TextStyle m_style;
};

// The status outline, over the picture.
class fwOutline final : public QWidget {
public:
    fwOutline(QColor colour, QWidget* parent) : QWidget(parent), m_colour(colour) {
        // The outline covers the whole tile, so the mouse has to reach what lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_colour, 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel in, the middle of the 1 px line runs through pixel centres, which keeps
        // straight edges sharp and the whole line inside the widget.
        painter.drawPath(
            decoration::shape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), CornerRadii::all(kFwRadius)));
    }

private:
    QColor m_colour;
};

// A document's icon, drawn here since the design supplies none: a page with a folded corner and
// the type's name on a band of its colour (blue for a text document, red for a PDF).
class fwDocIcon final : public QWidget {
public:
    fwDocIcon(QString label, QColor band, QWidget* parent)
        : QWidget(parent), m_label(std::move(label)), m_band(band) {
        setObjectName(QStringLiteral("ZanthFileWrapperDocIcon"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // At the 40 by 40 the tile gives the icon, 6 go off each side and 1 off top and bottom,
        // leaving a page of 28 by 38 and a fold of 8.4.
        const QRectF page = QRectF(rect()).adjusted(width() * 0.15, 1, -width() * 0.15, -1);
        const double fold = page.width() * 0.3;
        QPainterPath outline;
        outline.moveTo(page.topLeft());
        // The path stops short of the top right corner and cuts across it, which leaves room for
        // the fold.
        outline.lineTo(page.right() - fold, page.top());
        outline.lineTo(page.right(), page.top() + fold);
        outline.lineTo(page.bottomRight());
        outline.lineTo(page.bottomLeft());
        outline.closeSubpath();
        p.setPen(QPen(qcolor(ZanthTheme::light().colors().controlOutline), 1));
        p.setBrush(Qt::white);
        p.drawPath(outline);
        // Just two sides of the fold are drawn: the slanted edge of the page already makes the
        // third.
        QPainterPath corner;
        corner.moveTo(page.right() - fold, page.top());
        corner.lineTo(page.right() - fold, page.top() + fold);
        corner.lineTo(page.right(), page.top() + fold);
        p.drawPath(corner);
        // The band is measured from the widget, not the page, so it sticks out on both sides: 38
        // wide over a page of 28. It starts halfway down the page, at 20, and is 11.4 high.
        const QRectF band(rect().left() + 1, page.top() + page.height() * 0.5, width() - 2,
                          page.height() * 0.3);
        p.setPen(Qt::NoPen);
        p.setBrush(m_band);
        p.drawRoundedRect(band, 2, 2);
        QFont font = p.font();
        // A band of 11.4 gives int(8.55) = 8 px; small icons stop at 6 px, so the size never
        // reaches 0, which Qt does not accept.
        font.setPixelSize(std::max(6, int(band.height() * 0.75)));
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(band, Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
    QColor m_band;
};

// A picture that cannot be shown: the tile's grey ground with a broken-picture sign and the file's
// name. One fetched from the storage also says it could not be loaded; a file picked on this
// computer that cannot be drawn (an empty or damaged one) says nothing of the kind, since nothing
// was loaded or sent yet: whether it goes out is the upload's to tell.
class fwErrorTile final : public QWidget {
public:
    fwErrorTile(const QString& name, const TextStyle& style, bool fetched, QWidget* parent = nullptr)
        : QWidget(parent) {
        setObjectName(QStringLiteral("ZanthFileWrapperError"));
        setAccessibleName(fetched ? name + QStringLiteral(": не удалось загрузить") : name);
        m_name = new TextView(name, style, this);
        m_name->setAlignment(Qt::AlignHCenter);
        m_name->setMaxLines(2);
        m_name->setEllipsis(true);
        // For a picked file m_note stays null, and resizeEvent then centres the sign and the name
        // alone.
        if (fetched) {
            m_note = new TextView(QStringLiteral("Не удалось загрузить"),
                                  style.withColour(qcolor(ZanthTheme::light().colors().errorRed)), this);
            m_note->setAlignment(Qt::AlignHCenter);
            m_note->setMaxLines(1);
            m_note->setEllipsis(true);
        }
    }

protected:
    // Stacks sign, name and note as one centred column. The sign is not a widget: its place is
    // kept in m_sign for paintEvent, so the two have to agree on the ground's inset.
    void resizeEvent(QResizeEvent*) override {
        const QRect ground = rect().adjusted(kFwCorner, kFwCorner, -kFwCorner, -kFwCorner);
        const int width = std::max(0, ground.width() - 8);
        const int nameHeight = m_name->heightForWidth(width);
        // Includes the gap of 4 above the note, which is why the note's own height below is this
        // less 4.
        const int noteHeight = m_note ? 4 + m_note->heightForWidth(width) : 0;
        const int column = 32 + 8 + nameHeight + noteHeight;
        // On a tile of 104 the ground is 88 high; a name of 40 without a note makes a column of
        // 80, so it starts at 8 + 4 = 12. A column too high for the ground starts at the ground's
        // top and runs over at the bottom, so the sign stays in view.
        const int top = ground.top() + std::max(0, (ground.height() - column) / 2);
        m_sign = QRectF(ground.center().x() - 16, top, 32, 32);
        m_name->setGeometry(ground.left() + 4, top + 40, width, nameHeight);
        if (m_note)
            m_note->setGeometry(ground.left() + 4, top + 44 + nameHeight, width, noteHeight - 4);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(kFwCorner, kFwCorner, -kFwCorner, -kFwCorner);
        p.fillPath(decoration::shape(box, CornerRadii::all(8)), qcolor(kFileTileStyle.progressTrack));
        const QColor sign = qcolor(ZanthTheme::light().colors().mutedGrey);
        p.setPen(QPen(sign, 2));
        p.setBrush(Qt::NoBrush);
        const QRectF frame = m_sign.adjusted(3, 5, -3, -5);
        p.drawRoundedRect(frame, 3, 3);
        // A stroke from the lower left to the middle hints at a picture, and the diagonal across
        // the whole sign strikes it out.
        p.drawLine(frame.bottomLeft() + QPointF(4, -4), frame.center() + QPointF(0, 2));
        p.drawLine(m_sign.topLeft() + QPointF(2, 2), m_sign.bottomRight() - QPointF(2, 2));
    }

private:
    TextView* m_name = nullptr;
    TextView* m_note = nullptr;
    QRectF m_sign;
};

} // namespace

ZanthFileWrapper::ZanthFileWrapper(KitContext& kit, AttachedFile file, int index, OnTap onTap,
                                   OnRemove onRemove, bool isError, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_file(std::move(file)), m_index(index), m_onTap(std::move(onTap)),
      m_onRemove(std::move(onRemove)), m_isError(isError) {
    const TextStyle nameStyle =
        kit.theme().text(TextRole::bodyLarge).withLineHeight(1.0).withColour(qcolor(ZanthTheme::light().colors().secondaryText));
    if (m_file.type == AttachedFileType::image) {
        UIImageView::Settings picture;
        // A file without a storage id is one the user picked on this computer: its picture is
        // read from its path.
        const bool picked = !m_file.id.has_value();
        // A url wins over the path, even for a file without an id; the path is turned into a file
        // URL so that both reach the view in one form.
        picture.source = m_file.url ? m_file.url->toString() : QUrl::fromLocalFile(m_file.path).toString();
        picture.userPickedFile = picked;
        picture.fit = BoxFit::cover;
        picture.cornerRadius = CornerRadii::all(kFwRadius);
        picture.backgroundColour = Qt::white;
        picture.blurHash = m_file.blurhash;
        const QString name = m_file.name();
        // Name, style and flag are captured by value, so the function does not depend on this
        // constructor's locals and can run after it returns.
        picture.errorElement = [name, nameStyle, picked]() -> QWidget* {
            return new fwErrorTile(name, nameStyle, !picked);
        };
        auto* view = new UIImageView(kit, picture, this);
        if (m_isError) {
            // The effect sits on the picture alone; outline, badge and button are its siblings and
            // keep their full strength. The view takes ownership of the effect.
            auto* fade = new QGraphicsOpacityEffect(view);
            fade->setOpacity(0.4);
            view->setGraphicsEffect(fade);
        }
        m_preview = view;
    } else {
        // A file that is neither image, doc nor pdf gets no icon and no name, just the grey ground
        // with whatever badge, button and outline apply.
        if (m_file.type == AttachedFileType::doc || m_file.type == AttachedFileType::pdf) {
            const bool pdf = m_file.type == AttachedFileType::pdf;
            m_icon = new fwDocIcon(pdf ? QStringLiteral("PDF") : QStringLiteral("DOC"),
                                   qcolor(pdf ? kFwPdfColour : kFwDocColour), this);
            m_icon->setFixedSize(40, 40);
            m_name = new TextView(m_file.name(), nameStyle, this);
            m_name->setAlignment(Qt::AlignHCenter);
            m_name->setMaxLines(2);
            m_name->setEllipsis(true);
        }
    }
    if (m_onRemove)
        m_remove = new fwRemoveButton(
            m_file.name(), [this] {
                // File and index are copied as well, since the references handed to the callback
                // must outlive a tile deleted inside it.
                const AttachedFile copy = m_file;
                const int at = m_index;
                const OnRemove remove = m_onRemove; // the callback may delete this tile
                remove(copy, at);
            },
            this);
    if (const auto colour = borderColour())
        m_outline = new fwOutline(*colour, this);
    // Tests that a size is known, not that it is above zero: an empty file still gets its badge.
    if (m_file.size)
        m_badge = new fwBadge(
            sizeText(), kit.theme().text(TextRole::titleSmall).withLineHeight(1.4).withColour(Qt::white),
            this);
    // Later siblings lie above earlier ones, so the outline and the badge would cover the button;
    // raising it keeps it on top for painting and clicks.
    if (m_remove)
        m_remove->raise();
    // A Tab stop named by its file where it opens.
    setAccessibleName(m_file.name());
    accessible::setRole(this, m_onTap ? QAccessible::Button : QAccessible::Graphic);
    // Without a tap callback the tile is no Tab stop, as its keys would have nothing to run.
    if (m_onTap)
        setFocusPolicy(Qt::StrongFocus);
    // The remove button is left out because it needs its clicks, and the outline sets the
    // attribute itself. The cast gives the list a single element type, without which the loop
    // would not compile.
    for (QWidget* part : {m_preview, m_icon, static_cast<QWidget*>(m_name), m_badge})
        if (part)
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor ZanthFileWrapper::statusColour(FileStatus status) {
    switch (status) {
    case FileStatus::done:
    case FileStatus::clean:
        return qcolor(ZanthTheme::light().colors().brandGreen);
    case FileStatus::error:
    case FileStatus::rejected:
        return qcolor(ZanthTheme::light().colors().errorRed);
    case FileStatus::create:
    case FileStatus::antivirus:
        return qcolor(ZanthTheme::light().colors().ratingStar);
    case FileStatus::temp:
        // Ends at the transparent colour below, as does a value outside the enum. borderColour
        // returns before asking for this status.
        break;
    }
    return Qt::transparent;
}

std::optional<QColor> ZanthFileWrapper::borderColour() const {
    // Tested before the error flag, so a file with this status has no outline even when the flag
    // is set.
    if (m_file.fileStatus == FileStatus::temp)
        return std::nullopt;
    // The flag beats the status: a file marked as failed is outlined in grey even if its status
    // would give green.
    return m_isError ? qcolor(ZanthTheme::light().colors().mutedGrey) : statusColour(m_file.fileStatus);
}

QString ZanthFileWrapper::sizeText() const {
    // A negative size is shown as 0.
    return m_file.size ? humanizeBytes(double(std::max<std::int64_t>(0, *m_file.size)), 1) : QString();
}

void ZanthFileWrapper::resizeEvent(QResizeEvent*) {
    const QRect box = rect();
    if (m_preview)
        m_preview->setGeometry(box);
    if (m_icon) {
        const QRect ground = box.adjusted(kFwCorner, kFwCorner, -kFwCorner, -kFwCorner);
        // The name keeps clear of the size badge in the corner: as narrow on both sides, so it
        // stays centred.
        const int badgeRoom = m_badge ? m_badge->sizeHint().width() + 4 : 0;
        // On a tile of 120 with a badge of 30, the room is 34 and the ground 104, so the name gets
        // 104 - 8 - 68 = 28. It starts at 8 + 4 + 34 = 46 and ends 46 short of the right edge. A
        // wide badge on a small tile would make this negative, hence the floor of 0.
        const int nameWidth = std::max(0, ground.width() - 8 - 2 * badgeRoom);
        const int nameHeight = m_name ? m_name->heightForWidth(nameWidth) : 0;
        // Icon, gap and name: a name of 40 makes 88, which on a ground of 104 starts at 8 + 8 =
        // 16, with the name 48 further down at 64.
        const int column = 40 + 8 + nameHeight;
        const int top = ground.top() + std::max(0, (ground.height() - column) / 2);
        m_icon->setGeometry(ground.center().x() - 20, top, 40, 40);
        if (m_name)
            m_name->setGeometry(ground.left() + 4 + badgeRoom, top + 48, nameWidth, nameHeight);
    }
    // The button has a fixed size, so it is just moved to sit 8 in from the top right corner.
    if (m_remove)
        m_remove->move(width() - 8 - m_remove->width(), 8);
    if (m_badge) {
        const QSize s = m_badge->sizeHint();
        // Anchored by its lower right corner, so a longer text grows the badge to the left.
        m_badge->setGeometry(width() - 8 - s.width(), height() - 8 - s.height(), s.width(), s.height());
    }
    if (m_outline)
        m_outline->setGeometry(box);
}

void ZanthFileWrapper::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    // Uses the same inset as resizeEvent, so the icon and the name are centred on the ground
    // painted here.
    if (m_file.type != AttachedFileType::image)
        painter.fillPath(decoration::shape(box.adjusted(kFwCorner, kFwCorner, -kFwCorner, -kFwCorner),
                                           CornerRadii::all(8)),
                         qcolor(kFileTileStyle.progressTrack));
}

void ZanthFileWrapper::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the tile calls the tap off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap(m_file);
}

void ZanthFileWrapper::keyPressEvent(QKeyEvent* event) {
    // Gives keyboard users the same action as a click; keys not used here go to the base class,
    // which leaves them for the parent.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && m_onTap) {
        m_onTap(m_file);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zanth
