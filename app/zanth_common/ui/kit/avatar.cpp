/*
 * Paints a gradient circle, then centred initials, then an optional band with a label across the
 * lower part. The two factories turn a name or a user into Settings, and everything drawn is
 * worked out from those Settings at paint time. The initials' font size also sets the band's
 * corner radius and label size, so a change to it reshapes the badge as well.
 */
#include "avatar.h"

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/services/settings/login_domain.h"
#include "zanth_common/ui/primitives/text_box.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/text_utils.h"

#include <QPainter>

#include <cmath>

namespace zanth {

Avatar::Avatar(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A fractional size is rounded up so the circle is not cut: 24.5 takes a 25 px widget, with
    // the circle centred in it.
    const int side = static_cast<int>(std::ceil(m_settings.size));
    setMinimumSize(side, side);
    if (m_settings.initials && !m_settings.initials->isEmpty())
        setAccessibleName(QStringLiteral("@idIconText"));
}

Avatar* Avatar::fromName(KitContext& kit, const QString& name, double size, QWidget* parent) {
    Settings s;
    s.initials = helpers::initialsFromString(name);
    s.size = size;
    // The gradient is keyed by the full name rather than the initials, so people who share
    // initials need not share colours.
    s.colourKey = name;
    return new Avatar(kit, s, parent);
}

Avatar* Avatar::user(KitContext& kit, const ZanthUser& user, double size, std::optional<double> fontSize,
                     QWidget* parent) {
    Settings s;
    s.initials = user.initials();
    s.size = size;
    s.fontSize = fontSize;
    s.colourKey = user.fullName();
    // This applies only to a user known by email alone, with both name and surname empty. Other
    // users keep the theme's line height.
    if (user.email && !user.email->isEmpty() && user.name.isEmpty() && user.surname.isEmpty())
        s.lineHeight = 1.1;
    s.subsidiaryBadge = isCorvaneUpn(user.upn);
    return new Avatar(kit, s, parent);
}

QString Avatar::subsidiaryName() {
    return QStringLiteral("Корвейн");
}

double Avatar::initialsFontSize() const {
    if (m_settings.fontSize)
        return *m_settings.fontSize;
    if (m_settings.size >= 40)
        return 20;
    // The comparison is strict, so the default size of 24 gets 10 and the 14 begins just above it.
    return m_settings.size > 24 ? 14 : 10;
}

QColor Avatar::gradientStart() const {
    // A missing key is treated as an empty string, so there is still a gradient to paint.
    return QColor::fromRgba(text::gradientStartColor(m_settings.colourKey.value_or(QString())));
}

QColor Avatar::gradientEnd() const {
    return QColor::fromRgba(text::gradientEndColor(m_settings.colourKey.value_or(QString())));
}

QSize Avatar::sizeHint() const {
    const int side = static_cast<int>(std::ceil(m_settings.size));
    return QSize(side, side);
}

QRectF Avatar::circleRect() const {
    const double s = m_settings.size;
    // Centred in the actual widget, so the circle keeps its size and stays in the middle if a
    // layout makes the widget larger.
    return QRectF((width() - s) / 2, (height() - s) / 2, s, s);
}

QRectF Avatar::bandRect() const {
    if (!m_settings.subsidiaryBadge)
        return {};
    const QRectF circle = circleRect();
    // At size 40 the band is 12 high and ends level with the circle's bottom. It spans the full
    // diameter, so its ends stick out past the curve there.
    const double h = 0.3 * m_settings.size;
    return QRectF(circle.left(), circle.bottom() - h, circle.width(), h);
}

void Avatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = circleRect();
    Decoration d;
    d.circle = true;
    d.gradient = Gradient::vertical(gradientStart(), gradientEnd());
    decoration::paint(p, circle, d);

    const double f = initialsFontSize();
    if (m_settings.initials && !m_settings.initials->isEmpty()) {
        TextStyle style = m_kit.theme().text(TextRole::bodyLarge).withSize(f).withColour(Qt::white);
        if (m_settings.lineHeight)
            style.lineHeight = *m_settings.lineHeight;
        TextBox box;
        box.setText(*m_settings.initials);
        box.setStyle(style);
        box.setAlignment(Qt::AlignHCenter);
        box.setMaxLines(1);
        // The text is measured first and then centred by its real height: 24 px of text in a
        // circle of 40 starts 8 px below its top.
        const double h = box.sizeForWidth(circle.width()).height();
        box.paint(p, QRectF(circle.left(), circle.center().y() - h / 2, circle.width(), h));
    }
    if (m_settings.subsidiaryBadge) {
        const QRectF band = bandRect();
        const QColor end = gradientEnd();
        Decoration bandLook;
        bandLook.fill = QColor(255, 255, 255, qRound(0.95 * 255));
        // With initials at 20 the corners get a radius of 6, and the label below is set at 0.6 *
        // 20 = 12.
        bandLook.radii = CornerRadii::all(0.3 * f);
        decoration::paint(p, band, bandLook);
        // The gradient's end colour is laid over the nearly opaque white as a light tint, stronger
        // at the centre stop than at the outer one. The label uses the same colour at full
        // strength.
        QColor inner = end, outer = end;
        inner.setAlphaF(0.45);
        outer.setAlphaF(0.25);
        Decoration glow;
        glow.radii = bandLook.radii;
        glow.gradient =
            Gradient{Gradient::Kind::radial, {}, {}, {0.5, 0.5}, 3 * band.height(), {{0, inner}, {1, outer}}};
        decoration::paint(p, band, glow);
        TextBox label;
        label.setText(subsidiaryName());
        label.setStyle(
            m_kit.theme().text(TextRole::bodyLarge).withSize(0.6 * f).withLineHeight(0).withColour(end));
        label.setAlignment(Qt::AlignHCenter);
        label.setMaxLines(1);
        const double h = label.sizeForWidth(band.width()).height();
        label.paint(p, QRectF(band.left(), band.center().y() - h / 2, band.width(), h));
    }
}

} // namespace zanth
