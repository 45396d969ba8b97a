/*
 * Builds the square photo tiles of an ad's form and runs the picking of new photos.
 * billboardPhotoTile stacks a picture, the cover's label and an optional delete button as children
 * of one InkSurface, placed by hand rather than by a layout. BillboardAddPhotoTile is the square
 * that asks for more; its caller supplies the tap. pickBillboardPhotos starts a coroutine on an
 * owner: it awaits the picker, checks that the owner still lives, then awaits `add` with the paths
 * turned into PickedFile.
 */
#include "billboard_photo_tiles.h"

#include "zanth_common/ui/kit/bubble_box.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace zanth::billboards {

namespace {
constexpr char32_t kDeleteGlyph = 59397;
constexpr char32_t kAddGlyph = 59464;
} // namespace

InkSurface* billboardPhotoTile(KitContext& kit, const BillboardPhotoTileSettings& s, QWidget* parent) {
    auto* tile = new InkSurface(parent);
    tile->setObjectName(s.objectName);
    tile->setAccessibleName(s.isCover ? QStringLiteral("Обложка") : s.name);
    // The size is fixed before the children are made: the picture takes tile->rect() once, and the
    // label and the button are placed from s.size, so none of them follows a later resize.
    tile->setFixedSize(s.size, s.size);
    FocusRing::attach(tile);
    if (s.onTap)
        tile->setOnTap(s.onTap);
    UIImageView::Settings picture;
    picture.source = s.source;
    picture.userPickedFile = s.pickedFile;
    picture.width = s.size;
    picture.height = s.size;
    picture.fit = BoxFit::cover;
    picture.cornerRadius = CornerRadii::all(16);
    auto* image = new UIImageView(kit, picture, tile);
    // The picture covers the whole tile, so it lets the mouse through; otherwise it would take the
    // presses meant for the tile's onTap.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setGeometry(tile->rect());
    // The effect sits on the picture, not on the tile, so the delete button above it isn't dimmed.
    if (!s.isCover) {
        auto* dim = new QGraphicsOpacityEffect(image);
        dim->setOpacity(0.5);
        image->setGraphicsEffect(dim);
    } else {
        BubbleBox::Settings label;
        label.text = QStringLiteral("Обложка");
        auto* bubble = new BubbleBox(kit, label, tile);
        bubble->adjustSize();
        // adjustSize comes first because the place depends on the height: with size 150 and a
        // bubble 24 high, y is 150 - 8 - 24 = 118.
        bubble->move(8, s.size - 8 - bubble->height());
    }
    if (s.onDelete) {
        ZanthIconButton::Settings remove;
        remove.icon = kDeleteGlyph;
        remove.iconSize = 12;
        remove.size = 24;
        remove.tooltip = QStringLiteral("Удалить фото");
        remove.background = qcolor(kit.theme().colors().spinnerVeil);
        remove.iconColour = qcolor(kit.theme().colors().white);
        remove.onTap = s.onDelete;
        auto* button = new ZanthIconButton(kit, remove, tile);
        const QString spoken = QStringLiteral("Удалить ") + s.name;
        button->setAccessibleName(spoken);
        if (InkSurface* surface = button->surface())
            surface->setAccessibleName(spoken);
        button->adjustSize();
        // Pinned to the top right corner: a button 24 wide on a tile of 150 gets x = 150 - 4 - 24
        // = 122.
        button->move(s.size - 4 - button->width(), 4);
    }
    return tile;
}

void pickBillboardPhotos(QObject* owner, std::function<QCoro::Task<QStringList>()> pick,
                         std::function<QCoro::Task<void>(QList<PickedFile>)> add) {
    if (!pick || !add)
        return;
    QPointer<QObject> alive(owner);
    spawn(owner, [alive, pick = std::move(pick), add = std::move(add)]() -> QCoro::Task<void> {
        auto picking = pick();
        const QStringList paths = co_await std::move(picking);
        if (!alive)
            co_return;
        // An empty pick isn't filtered out: `add` then runs with an empty list.
        QList<PickedFile> files;
        for (const QString& path : paths)
            files << PickedFile::fromPath(path);
        auto adding = add(files);
        co_await std::move(adding);
    }, "the ad's photos picked");
}

BillboardAddPhotoTile::BillboardAddPhotoTile(KitContext& kit, int size, int radius, std::function<void()> tap,
                                             QWidget* parent)
    : InkSurface(parent), m_kit(kit), m_radius(radius) {
    setAccessibleName(QStringLiteral("добавить фото"));
    setFixedSize(size, size);
    setOnTap(std::move(tap));
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), kAddGlyph, 24, QColor(), this);
    followThemeColour(kit, icon, [](const ZanthTheme& t) { return qcolor(t.colors().accentText); });
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(themedText(kit, QStringLiteral("добавить фото"), [](const ZanthTheme& t) {
        return t.text(TextRole::bodySmall).withColour(qcolor(t.colors().typographyGrey));
    }, this), 0, Qt::AlignHCenter);
    column->addStretch();
    // paintEvent reads the outline colour anew, so a theme change needs a repaint and no stored
    // pen.
    followTheme(kit, this, [this](const ZanthTheme&) { update(); });
}

void BillboardAddPhotoTile::paintEvent(QPaintEvent* event) {
    InkSurface::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(qcolor(m_kit.theme().colors().controlOutline), 1.5, Qt::DashLine);
    p.setPen(pen);
    // The 1.5 px pen reaches 0.75 px to either side of its path; the inset of 1 px keeps the
    // stroke from being clipped at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_radius, m_radius);
}

} // namespace zanth::billboards
