#include "rating.h"

#include "kit_metrics.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QHBoxLayout>

#include <algorithm>

namespace zanth {

RatingStar::RatingStar(Settings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)) {
    const int side = kitPx(m_settings.size);
    setFixedSize(side, side);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_surface = new InkSurface;
    Decoration d;
    d.circle = true;
    m_surface->setDecoration(d);
    if (m_settings.onPress)
        m_surface->setOnTap(m_settings.onPress);
    outer->addWidget(m_surface);
    auto* inner = new QHBoxLayout(m_surface);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(new StandardIcon(m_settings.shape, m_settings.size, colour()), 0, Qt::AlignCenter);
}

Rating::Rating(KitContext& kit, int value, OnChanged onChanged, bool readOnly, QWidget* parent)
    : QWidget(parent) {
    const int shown = std::clamp(value, 0, starCount);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const ThemeColors& c = kit.theme().colors();
    for (int i = 0; i < starCount; ++i) {
        RatingStar::Settings s;
        s.filled = i < shown;
        if (!readOnly && onChanged)
            s.onPress = [onChanged, i] { onChanged(i + 1); };
        s.filledColour = qcolor(c.ratingStar);
        s.emptyColour = qcolor(c.disabledControl);
        auto* star = new RatingStar(s);
        star->setObjectName(QStringLiteral("RatingStar%1").arg(i));
        // A reader names each star by its place: "3 из 5".
        const QString name = QStringLiteral("%1 из %2").arg(i + 1).arg(starCount);
        star->setAccessibleName(name);
        star->surface()->setAccessibleName(name);
        if (i > 0)
            row->addStretch(1);
        row->addWidget(star);
        m_stars << star;
    }
}

int Rating::filledCount() const {
    return static_cast<int>(
        std::count_if(m_stars.begin(), m_stars.end(), [](RatingStar* s) { return s->isFilled(); }));
}

} // namespace zanth
