#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_style.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class InkSurface;
class TextView;
class UIImageView;

// The illustration of a dashboard tile: an asset placed in the tile, sized by fractions of it,
// or filling it as its background.
struct ZanthDashboardCardOverflow {
    QString picture;                    // an asset path
    std::optional<double> widthFactor;  // none: the picture's own width
    std::optional<double> heightFactor; // none: the picture's own height
    Qt::Alignment alignment = Qt::AlignBottom | Qt::AlignRight;
    bool background = false;
    double rightInset = 0;
    double bottomInset = 0;
};

// A pastel tile of the services and manager dashboards: its name over an illustration that
// overflows into it; tapping it opens what it names.
class ZanthDashboardCard : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString title;
        Qt::Alignment titleAlignment = Qt::AlignTop | Qt::AlignLeft;
        QColor titleColour = QColor::fromRgba(kContentCardStyle.dashboardTitle);
        std::optional<TextStyle> titleStyle; // none: the large body style at 16 px in the title colour
        QMargins padding{12, 12, 12, 12};
        QColor background;
        std::optional<Gradient> gradient;
        double cornerRadius = 16;
        std::optional<ZanthDashboardCardOverflow> overflow;
        std::function<void()> onTap;
        std::optional<QString> semanticLabel;
        // In the dark theme a pastel tile made for the dark title takes the theme's card colour and
        // the strong text; a caller with pastels of its own for the dark theme leaves this off.
        bool themeSurfaceInDark = false;
    };

    ZanthDashboardCard(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* titleView() const { return m_title; }
    // The background picture, or the overlaid one; null when absent.
    UIImageView* backgroundPicture() const { return m_background; }
    UIImageView* overflowPicture() const { return m_overflow; }
    InkSurface* surface() const { return m_surface; }
    // Where the overlaid picture goes in a tile of this size.
    QRect overflowRect(const QSize& tile) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // In the theme's card colour instead of the tile's own.
    bool onThemeSurface() const;

    KitContext& m_kit;
    Settings m_settings;
    QSize m_natural; // the overflow picture's own size
    InkSurface* m_surface = nullptr;
    TextView* m_title = nullptr;
    UIImageView* m_background = nullptr;
    UIImageView* m_overflow = nullptr;
};

} // namespace zanth
