/*
 * Paints a rounded tile in its own colours or the theme's, with a picture and a title over it. The
 * picture takes one of two paths: as a background it fills the tile under the ink surface,
 * otherwise it lies on the surface where overflowRect puts it. onThemeSurface decides for both the
 * fill in paintEvent and the title colour in the theme callback, so the two change together.
 * Geometry is set by hand in resizeEvent, which relies on the natural picture size read in the
 * constructor.
 */
#include "zanth_dashboard_card.h"

#include "theme_follow.h"
#include "ui_image_view.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/theme_palette.h"

#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace zanth {

ZanthDashboardCard::ZanthDashboardCard(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    if (m_settings.semanticLabel) {
        setObjectName(*m_settings.semanticLabel);
        setAccessibleName(*m_settings.semanticLabel);
    }
    const CornerRadii radii = CornerRadii::all(m_settings.cornerRadius);
    const auto& overflow = m_settings.overflow;
    if (overflow && overflow->background) {
        UIImageView::Settings s;
        s.source = overflow->picture;
        s.fit = BoxFit::cover;
        s.cornerRadius = radii;
        // A child of the tile made before the surface, so it covers the painted fill but stays
        // under the ink and the title.
        m_background = new UIImageView(kit, s, this);
    }
    m_surface = new InkSurface(this);
    Decoration ink;
    ink.radii = radii;
    m_surface->setDecoration(ink);
    if (m_settings.onTap)
        m_surface->setOnTap(m_settings.onTap);
    if (overflow && !overflow->background) {
        // Read from the resources for overflowRect, which falls back on it for a side that has no
        // factor.
        m_natural = QImageReader(QStringLiteral(":/") + overflow->picture).size();
        // The tile is clipped to its corners: a corner of the picture on one of them is rounded too.
        const bool full = overflow->widthFactor && *overflow->widthFactor >= 1;
        const bool tall = overflow->heightFactor && *overflow->heightFactor >= 1;
        const bool left = full || (overflow->alignment & Qt::AlignLeft);
        // An inset moves the picture off that edge, so its corners there stay square. Example:
        // with the default alignment, no factors and no insets only the bottom right corner is
        // rounded; a right inset of 8 leaves none.
        const bool right = (full || (overflow->alignment & Qt::AlignRight)) && overflow->rightInset <= 0;
        const bool top = tall || (overflow->alignment & Qt::AlignTop);
        const bool bottom = (tall || (overflow->alignment & Qt::AlignBottom)) && overflow->bottomInset <= 0;
        const double r = m_settings.cornerRadius;
        UIImageView::Settings s;
        s.source = overflow->picture;
        s.fit = BoxFit::cover;
        s.cornerRadius = CornerRadii{left && top ? r : 0, right && top ? r : 0, right && bottom ? r : 0,
                                     left && bottom ? r : 0};
        m_overflow = new UIImageView(kit, s, m_surface);
        // Lets taps on the illustration through to the surface that holds it.
        m_overflow->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_title = new TextView(m_settings.title, TextStyle{}, m_surface);
    m_title->setMaxLines(3);
    m_title->setAlignment(m_settings.titleAlignment & Qt::AlignHorizontal_Mask);
    // The title gets its style only here, so whatever depends on the theme has to be worked out
    // inside the callback and not captured from outside.
    followTheme(kit, this, [this](const ZanthTheme& theme) {
        if (m_settings.titleStyle) {
            m_title->setStyle(*m_settings.titleStyle);
        } else {
            QColor colour = onThemeSurface() ? qcolor(theme.colors().strongText) : m_settings.titleColour;
            // A tile's colours come from the configuration and may be any: on a tile of plain
            // colours the title is moved towards black or white until it reads on each of them (a
            // purple stop under the near-black title read 4.33:1). A picture ground keeps it.
            if (!onThemeSurface() && !(m_settings.overflow && m_settings.overflow->background)) {
                QList<QColor> grounds;
                if (m_settings.gradient) {
                    for (const QGradientStop& stop : m_settings.gradient->stops)
                        grounds << stop.second;
                } else if (m_settings.background.isValid()) {
                    grounds << m_settings.background;
                }
                for (const QColor& ground : std::as_const(grounds)) {
                    // Translucent colours are passed over: what shows through them is not known
                    // here, so the ink cannot be matched to them.
                    if (ground.alpha() == 255)
                        colour = QColor::fromRgba(readableInk(colour.rgba(), ground.rgba()));
                }
            }
            m_title->setStyle(
                theme.text(TextRole::bodyLarge).withSize(16).withLineHeight(1.25).withWeight(400).withColour(colour));
        }
        // The fill depends on the theme as well, so the tile itself has to be repainted along with
        // the title.
        update();
    });
}

bool ZanthDashboardCard::onThemeSurface() const {
    // A pastel tile made for the dark title glares on the dark page: there it takes the theme's
    // card colour and the strong text. A tile of its own darker colours, or a picture, keeps them.
    return m_settings.themeSurfaceInDark && m_kit.theme().isDark() && m_settings.titleColour == QColor::fromRgba(kContentCardStyle.dashboardTitle) &&
           !(m_settings.overflow && m_settings.overflow->background);
}

QRect ZanthDashboardCard::overflowRect(const QSize& tile) const {
    if (!m_settings.overflow)
        return {};
    const ZanthDashboardCardOverflow& o = *m_settings.overflow;
    // The insets shrink the area first, and factors and alignment then refer to what is left: a
    // tile 160 wide with a right inset of 10 and a width factor of 0.5 gives a picture 75 wide,
    // from 75 to 150.
    const QRectF layer(0, 0, tile.width() - o.rightInset, tile.height() - o.bottomInset);
    const double w = o.widthFactor ? layer.width() * *o.widthFactor : m_natural.width();
    const double h = o.heightFactor ? layer.height() * *o.heightFactor : m_natural.height();
    double x = layer.left();
    double y = layer.top();
    // With neither flag the picture stays at the left, and likewise at the top below.
    if (o.alignment & Qt::AlignRight)
        x = layer.right() - w;
    else if (o.alignment & Qt::AlignHCenter)
        x = layer.center().x() - w / 2;
    if (o.alignment & Qt::AlignBottom)
        y = layer.bottom() - h;
    else if (o.alignment & Qt::AlignVCenter)
        y = layer.center().y() - h / 2;
    // Rounds outwards, so a fractional edge does not lose a pixel row.
    return QRectF(x, y, w, h).toAlignedRect();
}

void ZanthDashboardCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Decoration d;
    // The gradient stays unset here, so the theme's plain colour replaces it too.
    if (onThemeSurface()) {
        d.fill = qcolor(m_kit.theme().colors().background);
    } else {
        d.fill = m_settings.background;
        d.gradient = m_settings.gradient;
    }
    d.radii = CornerRadii::all(m_settings.cornerRadius);
    decoration::paint(p, QRectF(rect()), d);
}

void ZanthDashboardCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_background)
        m_background->setGeometry(rect());
    m_surface->setGeometry(rect());
    if (m_overflow) {
        // A picture larger than the tile is cut to it, so the corners rounded in the constructor
        // lie on the tile's own.
        m_overflow->setGeometry(overflowRect(size()).intersected(rect()));
    }
    const QRect inner = rect().marginsRemoved(m_settings.padding);
    // A title too long for the tile is held to the padded height.
    const int h = std::min(inner.height(), m_title->heightForWidth(inner.width()));
    int y = inner.top();
    // QRect::bottom() is the last row inside, hence the + 1. In a tile 100 high with padding 12 it
    // is 87, so a title 40 high starts at 48 and ends at the padding.
    if (m_settings.titleAlignment & Qt::AlignBottom)
        y = inner.bottom() + 1 - h;
    else if (m_settings.titleAlignment & Qt::AlignVCenter)
        y = inner.top() + (inner.height() - h) / 2;
    m_title->setGeometry(inner.left(), y, inner.width(), h);
    m_title->raise();
}

} // namespace zanth
