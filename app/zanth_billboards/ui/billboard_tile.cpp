/*
 * Draws an own ad as a row with a cover, a title and a date, and the placeholder shown in its
 * stead while it waits. The constructor builds the fixed frame once, with empty texts and an empty
 * cover box. showAd then fills it from m_ad, and replaces the cover widget unless the picture is
 * the same. The cover's address comes from billboardTileCoverUrl, whose absence leads to the empty
 * picture.
 */
#include "billboard_tile.h"

#include "zanth_billboards/ui/billboard_card.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth::billboards {

std::optional<QString> billboardTileCoverUrl(const Billboard& ad, const QString& storageBase) {
    const std::optional<StorageFile> cover = ad.coverPhoto();
    if (!cover)
        return std::nullopt;
    // The suffix is joined as plain text after the address is made, so the "/" and the query land
    // at its very end.
    return cover->url(storageBase).toString() + QStringLiteral("/?preview=true");
}

QWidget* billboardTileSkeleton(KitContext& kit, QWidget* parent) {
    // No width is asked for here; the height alone is fixed, to match the tile that takes its
    // place.
    auto* skeleton = new BoxSkeleton(kit, 0, BillboardTile::kHeight, 20, parent);
    skeleton->setObjectName(QStringLiteral("BillboardTileSkeleton"));
    skeleton->setAccessibleName(QStringLiteral("Загрузка"));
    skeleton->setFixedHeight(BillboardTile::kHeight);
    return skeleton;
}

BillboardTile::BillboardTile(KitContext& kit, QString storageBase, QWidget* parent)
    : BillboardCell(kit, std::move(storageBase), QStringLiteral("BillboardTile"), kHeight, parent) {
    InkSurface* surface = m_surface;
    followTheme(kit, surface, [surface](const ZanthTheme& t) {
        Decoration d;
        d.fill = qcolor(t.colors().background);
        d.radii = CornerRadii::all(20);
        d.shadows = {BoxShadow{qcolor(t.colors().appBarShadow), QPointF(0, 2), 8, 0}};
        surface->setDecoration(d);
    });
    auto* row = new QHBoxLayout(m_surface);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(12);
    m_coverBox = new QWidget(m_surface);
    // The cover side and the margins make up the row: 72 + 8 + 8 = 88, which is kHeight. Changing
    // one of them means changing the others.
    m_coverBox->setFixedSize(kCoverSide, kCoverSide);
    // Presses on the cover pass through to the surface below, so the whole card reacts as one.
    m_coverBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* coverLayout = new QVBoxLayout(m_coverBox);
    coverLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_coverBox);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = themedText(kit, QString(), [](const ZanthTheme& t) {
        return t.text(TextRole::bodyLarge).withColour(qcolor(t.colors().primaryText));
    }, m_surface);
    m_title->setObjectName(QStringLiteral("BillboardTileTitle"));
    m_title->setMaxLines(2);
    m_title->setEllipsis(true);
    texts->addWidget(m_title);
    texts->addStretch();
    m_date = themedText(kit, QString(), [](const ZanthTheme& t) {
        return t.text(TextRole::bodySmall).withColour(qcolor(t.colors().typographyGrey));
    }, m_surface);
    m_date->setMaxLines(1);
    m_date->setEllipsis(true);
    texts->addWidget(m_date);
    row->addLayout(texts, 1);
    setSkeleton(billboardTileSkeleton(kit, this));
}

// Needs m_ad to be set, as it is dereferenced at once. The texts are refreshed even when the
// picture stays.
void BillboardTile::showAd(bool samePicture) {
    m_title->setText(m_ad->title());
    m_date->setText(billboardCardDate(m_ad->created()));
    // Keeping the widget spares a reload of the image. On the first call m_cover is still null, so
    // a cover is built whatever samePicture says.
    if (samePicture && m_cover)
        return;
    // Deleting the widget also takes it out of the box's layout, so the layout holds one cover at
    // a time.
    delete m_cover;
    m_cover = nullptr;
    m_source = billboardTileCoverUrl(*m_ad, m_storageBase).value_or(QString());
    if (m_source.isEmpty()) {
        m_cover = emptyBillboardCardImage(m_kit, 20, kCoverSide, m_coverBox);
    } else {
        UIImageView::Settings settings;
        settings.source = m_source;
        settings.width = kCoverSide;
        settings.height = kCoverSide;
        settings.cornerRadius = CornerRadii::all(14);
        settings.fit = BoxFit::cover;
        m_cover = new UIImageView(m_kit, settings, m_coverBox);
    }
    m_cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_coverBox->layout()->addWidget(m_cover);
}

} // namespace zanth::billboards
