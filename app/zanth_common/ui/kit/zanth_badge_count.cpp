/*
 * Turns a count into a short label and paints it on a rounded badge, or paints a bare dot. The
 * constructor settles the text, style and size once; painting only reads them. An empty badge
 * keeps the size 0 x 0 and is hidden.
 */
#include "zanth_badge_count.h"

#include "zanth_common/ui/primitives/text_box.h"

#include <QPainter>

#include <cmath>

namespace zanth {

// Rounding to one decimal comes first, so 1.96 gives "2.0" and then "2", while 1.54 gives "1,5".
QString formatFixedNumber(double x) {
    const QString fixed = QString::number(x, 'f', 1);
    if (fixed.size() > 2 && fixed.endsWith(QLatin1String(".0")))
        return QString::number(static_cast<long long>(std::round(x))); // halves away from zero
    return QString(fixed).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The tests run from the special case upwards: with aboveThousands 150 stays "150", and 1234 is
// divided to 1.234 and shown as "1,2K".
QString formatCountCompact(long long count, bool aboveThousands) {
    if (count >= 100 && count <= 999 && !aboveThousands)
        return QStringLiteral("99+");
    if (count < 1000)
        return QString::number(count);
    if (count >= 1000000)
        return formatFixedNumber(count / 1000000.0) + QLatin1Char('M');
    return formatFixedNumber(count / 1000.0) + QLatin1Char('K');
}

ZanthBadgeCount::ZanthBadgeCount(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    if (m_settings.semanticLabel && !m_settings.semanticLabel->isEmpty()) {
        setObjectName(*m_settings.semanticLabel);
        setAccessibleName(*m_settings.semanticLabel);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_style = m_settings.textStyle.value_or(
        kit.theme().text(TextRole::titleSmall).withSize(11).withLineHeight(1.1).withColour(Qt::white));
    // The dot wins over a count: the text stays empty even when both are set.
    if (m_settings.dot) {
        m_dot = true;
        m_size = QSize(12, 12);
    } else if (m_settings.count && (*m_settings.count > 0 || (m_settings.showZero && *m_settings.count == 0))) {
        const long long count = *m_settings.count;
        m_text = formatCountCompact(count) + m_settings.suffix;
        // A fixed width: the setting, else 16 below 10; a suffix always lets the badge fit its text.
        double fixedWidth = m_settings.width.value_or(count < 10 ? 16.0 : 0.0);
        if (!m_settings.suffix.isEmpty())
            fixedWidth = 0;
        const QMargins padding = m_settings.padding.value_or(count > 9 ? QMargins(5, 0, 5, 0) : QMargins());
        TextBox box;
        box.setText(m_text);
        box.setStyle(m_style);
        // Rounded up, so that a fractional text width does not lose its last pixel.
        const int textWidth = static_cast<int>(std::ceil(box.sizeForWidth().width()));
        const int h = static_cast<int>(std::lround(m_settings.height.value_or(16)));
        // A fixedWidth of 0 means fit the text, but never narrower than high. A count of 12 whose
        // text is 13 wide gives 13 + 5 + 5 = 23 at height 16.
        const int w = fixedWidth > 0 ? static_cast<int>(std::lround(fixedWidth))
                                     : std::max(h, textWidth + padding.left() + padding.right());
        m_size = QSize(w, h);
    }
    setFixedSize(m_size);
    if (isEmpty())
        hide();
}

QSize ZanthBadgeCount::sizeHint() const {
    return m_size;
}

void ZanthBadgeCount::paintEvent(QPaintEvent*) {
    if (isEmpty())
        return;
    QPainter p(this);
    Decoration d;
    d.fill = m_settings.colour.value_or(qcolor(m_kit.theme().colors().brandGreen));
    d.radii = CornerRadii::all(60);
    if (m_settings.outlined) {
        d.border = Border{Qt::white, 1};
        d.shadows = {BoxShadow{QColor(0, 0, 0, 41), QPointF(1, 1), 4, 0}};
    }
    decoration::paint(p, QRectF(rect()), d);
    // The dot has no text and ends here, with its background painted.
    if (m_text.isEmpty())
        return;
    TextBox box;
    box.setText(m_text);
    box.setStyle(m_style);
    box.setAlignment(Qt::AlignHCenter);
    box.setMaxLines(1);
    // The text is measured at the badge's width, then centred vertically by its own height.
    const double h = box.sizeForWidth(width()).height();
    box.paint(p, QRectF(0, (height() - h) / 2, width(), h));
}

} // namespace zanth
