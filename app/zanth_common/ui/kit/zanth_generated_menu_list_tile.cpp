/*
 * Makes a menu tile whose picture and pastel colour follow from an index. The constructor only
 * turns its options into the base class's settings; generatedSettings() runs before the base is
 * constructed and creates the picture widget for it. Colours repeat every 6 indices and pictures
 * every 3.
 */
#include "zanth_generated_menu_list_tile.h"

#include "ui_image_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QPainter>
#include <QVBoxLayout>

#include <array>

namespace zanth {

namespace {

constexpr auto generatedLightPalette = kMenuTileStyle.generatedLight;
constexpr auto generatedDarkPalette = kMenuTileStyle.generatedDark;
constexpr int generatedSide = 44;

// The remainder in C++ takes the sign of the dividend: -1 % 6 is -1, and (-1 + 6) % 6 gives 5. The
// size must be above zero.
int wrapped(int index, int size) {
    return ((index % size) + size) % size;
}

// The rounded pastel square with the picture at three quarters of its size.
class GeneratedPicture : public QWidget {
public:
    GeneratedPicture(KitContext& kit, const QColor& colour, const QString& picture) : m_colour(colour) {
        setFixedSize(generatedSide, generatedSide);
        UIImageView::Settings s;
        s.source = picture;
        s.fit = BoxFit::contain;
        s.width = generatedSide * 0.75;
        s.height = generatedSide * 0.75;
        auto* image = new UIImageView(kit, s, this);
        // 44 * 0.75 is 33, and (44 - 33) / 2 is 5 in whole numbers, so 5 stays free at the left
        // and top and 6 at the right and bottom.
        const int inner = static_cast<int>(generatedSide * 0.75);
        image->setGeometry((generatedSide - inner) / 2, (generatedSide - inner) / 2, inner, inner);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Decoration box;
        box.fill = m_colour;
        box.radii = CornerRadii::all(12);
        decoration::paint(p, QRectF(rect()), box);
    }

private:
    QColor m_colour;
};

ZanthMenuListTile::Settings generatedSettings(KitContext& kit, ZanthGeneratedMenuListTile::Options& o) {
    ZanthMenuListTile::Settings s;
    s.title = o.title.value_or(QString());
    // The callback is moved out, which is why the options come by non-const reference; o.onTap
    // must not be relied on afterwards.
    s.onTap = std::move(o.onTap);
    s.leading = new GeneratedPicture(kit, ZanthGeneratedMenuListTile::paletteColour(kit.theme(), o.index),
                                     ZanthGeneratedMenuListTile::picturePath(o.index));
    s.leading->setObjectName(QStringLiteral("generatedPicture"));
    if (o.outlined) {
        s.borderColour = qcolor(kit.theme().colors().controlOutline);
        s.borderWidth = 1;
    }
    return s;
}

} // namespace

QColor ZanthGeneratedMenuListTile::paletteColour(const ZanthTheme& theme, int index) {
    const auto& palette = theme.isDark() ? generatedDarkPalette : generatedLightPalette;
    return QColor::fromRgba(palette[static_cast<std::size_t>(wrapped(index, 6))]);
}

QString ZanthGeneratedMenuListTile::picturePath(int index) {
    // Indices 0, 1 and 2 give doc1, doc2 and doc3, and 3 starts again at doc1.
    return QStringLiteral("packages/zanth_common/assets/images/information/doc%1.png")
        .arg(wrapped(index, 3) + 1);
}

ZanthGeneratedMenuListTile::ZanthGeneratedMenuListTile(KitContext& kit, Options options, QWidget* parent)
    : ZanthMenuListTile(kit, generatedSettings(kit, options), parent) {}

} // namespace zanth
