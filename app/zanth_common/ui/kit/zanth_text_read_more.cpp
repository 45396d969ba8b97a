/*
 * Chooses between a cut text with a band and the whole text, by measuring the text in a separate
 * TextBox. The layout's height query and the placing of the children both go through
 * isCollapsedAt, so they follow the same rule.
 */
#include "zanth_text_read_more.h"

#include "kit_metrics.h"
#include "zanth_common/ui/primitives/text_box.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_read_more_button_text.h"

#include <cmath>

namespace zanth {

namespace {
constexpr int readMoreSidePadding = 24;
constexpr int readMoreMeasureLines = 100;
} // namespace

ZanthTextReadMore::ZanthTextReadMore(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Shown in the given style, else the toolkit's default text style.
    m_text = new TextView(m_settings.text,
                          m_settings.textStyle.value_or(kit.theme().text(TextRole::bodyMedium)), this);
    m_text->setObjectName(QStringLiteral("ZanthTextReadMoreText"));
    m_band = new ZanthReadMoreButtonText(kit, m_settings.onReadMore, std::nullopt, this);
    place();
}

// Inside another window the window's width counts, not the widget's own: in a 400 px window the
// text is measured at 352 even if this widget is only 300 wide.
double ZanthTextReadMore::windowWidthFor(int ownWidth) const {
    const QWidget* w = window();
    return w && w != this ? w->width() : ownWidth;
}

double ZanthTextReadMore::measuredTextHeightAt(int ownWidth) const {
    TextBox box;
    box.setText(m_settings.text);
    box.setStyle(m_settings.textStyle.value_or(m_kit.theme().text(TextRole::bodyLarge)));
    box.setMaxLines(readMoreMeasureLines);
    return box.sizeForWidth(std::max(0.0, windowWidthFor(ownWidth) - 2 * readMoreSidePadding)).height();
}

// An expanded text is not measured at all. A text exactly as high as the limit still counts as
// fitting.
bool ZanthTextReadMore::isCollapsedAt(int ownWidth) const {
    return !m_settings.expanded && measuredTextHeightAt(ownWidth) > m_settings.collapsedHeight;
}

int ZanthTextReadMore::heightForWidth(int width) const {
    if (isCollapsedAt(width))
        return kitPx(m_settings.collapsedHeight);
    return m_text->heightForWidth(std::max(0, width - 2 * readMoreSidePadding));
}

QSize ZanthTextReadMore::sizeHint() const {
    const int w = 360;
    return QSize(w, heightForWidth(w));
}

// The text gets its full height even when collapsed; the widget's own bounds cut it off. The band
// sits on the bottom edge and is raised so that it covers the text there.
void ZanthTextReadMore::place() {
    const int inner = std::max(0, width() - 2 * readMoreSidePadding);
    m_text->setGeometry(readMoreSidePadding, 0, inner, m_text->heightForWidth(inner));
    const bool collapsed = isCollapsed();
    m_band->setVisible(collapsed);
    if (collapsed) {
        const int h = m_band->height();
        m_band->setGeometry(0, height() - h, width(), h);
        m_band->raise();
    }
}

void ZanthTextReadMore::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void ZanthTextReadMore::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The decision reads the window's width, known only now.
    updateGeometry();
    place();
}

} // namespace zanth
