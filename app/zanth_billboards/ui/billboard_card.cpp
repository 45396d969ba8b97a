/*
 * Builds the cells that show an ad, along with a few widget helpers for the pages around them. A
 * cell holds two siblings, the press surface and the skeleton, and setBillboard() decides which of
 * them is visible. For a real ad it then calls the subclass's showAd(), which fills in the texts
 * and replaces the picture only when it has to. A subclass constructor fills the surface first and
 * hands over its skeleton last.
 */
#include "billboard_card.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/ui/theme/theme_palette.h"

#include <QLocale>
#include <QVBoxLayout>

namespace zanth::billboards {

namespace {
constexpr char32_t kPictureGlyph = 59464;
} // namespace

// The moment is turned into local time before its parts are read, so the day can differ from the
// stored one: 29 February 2024 21:30 UTC reads "1 марта, 2024 00:30" at UTC+3. monthName() gives
// the form used inside a date ("марта"); standaloneMonthName() would give "март".
QString billboardCardDate(const std::optional<QDateTime>& created) {
    if (!created)
        return QString();
    const QDateTime local = created->toLocalTime();
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    return QString::number(local.date().day()) + QLatin1Char(' ') + ru.monthName(local.date().month(), QLocale::LongFormat) +
           QStringLiteral(", ") + local.toString(QStringLiteral("yyyy HH:mm"));
}

QWidget* emptyBillboardCardImage(KitContext& kit, int iconSize, int height, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("EmptyBillboardCardImage"));
    box->setFixedHeight(height);
    box->setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), kPictureGlyph, iconSize, QColor(), box);
    followThemeColour(kit, icon, [](const ZanthTheme& t) { return qcolor(t.colors().mutedGrey); });
    layout->addWidget(icon, 0, Qt::AlignCenter);
    followTheme(kit, box, [box](const ZanthTheme& t) {
        // The selector is the object name set above, so the two must change together. It also
        // keeps the background and radius from spreading to the icon inside the box.
        box->setStyleSheet(QStringLiteral("#EmptyBillboardCardImage { background: %1; border-radius: 20px; }")
                               .arg(qcolor(greyPanelFill(t)).name(QColor::HexArgb)));
    });
    return box;
}

// `held` is a reference to the caller's pointer, so the caller sees the new widget at once; null
// is fine on the first call. The old widget dies immediately with all its children, so pointers to
// them must not be used afterwards. The new one is not added to the parent's layout here.
QVBoxLayout* renewColumn(QWidget*& held, QWidget* parent, int spacing) {
    delete held;
    held = new QWidget(parent);
    auto* column = new QVBoxLayout(held);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QWidget* billboardsEmptyResult(KitContext& kit, const std::optional<QString>& title, const std::optional<QString>& text,
                               QWidget* parent) {
    ZanthEmptyResult::Settings settings;
    settings.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
    // A blank title or text counts as none, so that the view's setting stays unset.
    if (title && !title->trimmed().isEmpty())
        settings.title = title;
    if (text && !text->trimmed().isEmpty())
        settings.description = text;
    // The reader hears the text; the title stands in only when no text was given.
    settings.semanticLabel = text.value_or(title.value_or(QString()));
    auto* view = new ZanthEmptyResult(kit, settings, parent);
    view->setObjectName(QStringLiteral("BillboardsEmptyResult"));
    return view;
}

// The surface starts hidden, and setSkeleton() hides the skeleton too, so the cell looks empty
// until the first setBillboard(), although it already counts as a placeholder.
BillboardCell::BillboardCell(KitContext& kit, QString storageBase, const QString& name, int height, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_storageBase(std::move(storageBase)) {
    setObjectName(name);
    setFixedHeight(height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_surface = new InkSurface(this);
    m_surface->setObjectName(name + QStringLiteral("Surface"));
    m_surface->setOnTap([this] {
        if (m_ad && !m_placeholder && m_onTap) {
            // The handler receives a reference. A local copy keeps its ad the same even if the
            // handler calls setBillboard() on this cell.
            const BillboardPtr ad = m_ad;
            m_onTap(ad);
        }
    });
    layout->addWidget(m_surface);
    m_surface->hide();
}

void BillboardCell::setSkeleton(QWidget* skeleton) {
    m_skeleton = skeleton;
    layout()->addWidget(skeleton);
    skeleton->hide();
}

void BillboardCell::setBillboard(BillboardPtr ad, bool placeholder) {
    // Compared before m_ad is overwritten. The picture stays only for the same pointer shown as a
    // real ad both before and now: going from an ad to its placeholder and back builds the picture
    // again.
    const bool samePicture = ad == m_ad && !m_placeholder && !placeholder;
    m_ad = std::move(ad);
    // A null ad always means placeholder, so past the return below m_ad can be used without a
    // check.
    m_placeholder = placeholder || !m_ad;
    if (m_skeleton)
        m_skeleton->setVisible(m_placeholder);
    m_surface->setVisible(!m_placeholder);
    if (m_placeholder)
        return;
    m_surface->setAccessibleName(m_ad->title());
    showAd(samePicture);
}

// The heights have to fit into kHeight: 158 less the picture's 112 and the gaps of 12 and 4 leaves
// 30 for the two lines of text. The skeleton's 112 + 8 + 16 + 4 + 16 comes to 156, and its stretch
// takes the other 2.
BillboardCard::BillboardCard(KitContext& kit, QString storageBase, QWidget* parent)
    : BillboardCell(kit, std::move(storageBase), QStringLiteral("BillboardCard"), kHeight, parent) {
    auto* column = new QVBoxLayout(m_surface);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_pictureBox = new QWidget(m_surface);
    m_pictureBox->setFixedHeight(kPictureHeight);
    // Lets presses on the picture fall through to the surface, which holds the tap.
    m_pictureBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* pictureLayout = new QVBoxLayout(m_pictureBox);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pictureBox);
    column->addSpacing(12);
    m_title = themedText(kit, QString(), [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge).withColour(qcolor(t.colors().primaryText)); }, m_surface);
    m_title->setMaxLines(1);
    m_title->setEllipsis(true);
    column->addWidget(m_title);
    column->addSpacing(4);
    m_date = themedText(kit, QString(), [](const ZanthTheme& t) { return t.text(TextRole::bodySmall).withColour(qcolor(t.colors().typographyGrey)); }, m_surface);
    m_date->setMaxLines(1);
    m_date->setEllipsis(true);
    column->addWidget(m_date);
    column->addStretch();
    auto* skeleton = new QWidget(this);
    auto* skeletonColumn = new QVBoxLayout(skeleton);
    skeletonColumn->setContentsMargins(0, 0, 0, 0);
    skeletonColumn->setSpacing(0);
    skeletonColumn->addWidget(new BoxSkeleton(kit, 0, kPictureHeight, 20, skeleton));
    skeletonColumn->addSpacing(8);
    skeletonColumn->addWidget(new BoxSkeleton(kit, 0, 16, 4, skeleton));
    skeletonColumn->addSpacing(4);
    auto* shortBar = new BoxSkeleton(kit, 0, 16, 4, skeleton);
    skeletonColumn->addWidget(shortBar);
    skeletonColumn->addStretch();
    skeleton->setAccessibleName(QStringLiteral("Загрузка"));
    setSkeleton(skeleton);
}

// The texts are set even when the ad is the same object, since that costs little; the picture is
// rebuilt only for another ad or when there is none yet.
void BillboardCard::showAd(bool samePicture) {
    m_title->setText(m_ad->title());
    m_date->setText(billboardCardDate(m_ad->created()));
    if (samePicture && m_picture)
        return;
    // Deleting the widget also takes it out of the box's layout, so the new picture is the only
    // item there.
    delete m_picture;
    m_picture = nullptr;
    const std::optional<StorageFile> cover = m_ad ? m_ad->coverPhoto() : std::nullopt;
    if (!cover) {
        // pictureSource() reports this value, so it must not keep the address of the ad shown
        // before.
        m_source.clear();
        m_picture = emptyBillboardCardImage(m_kit, 30, kPictureHeight, m_pictureBox);
    } else {
        m_source = cover->url(m_storageBase).toString() + QStringLiteral("/?preview=true");
        UIImageView::Settings settings;
        settings.source = m_source;
        settings.height = kPictureHeight;
        settings.cornerRadius = CornerRadii::all(20);
        settings.backgroundColour = qcolor(m_kit.theme().colors().white);
        if (cover->blurhash && !cover->blurhash->isEmpty())
            settings.blurHash = cover->blurhash;
        m_picture = new UIImageView(m_kit, settings, m_pictureBox);
    }
    m_pictureBox->layout()->addWidget(m_picture);
}

} // namespace zanth::billboards
