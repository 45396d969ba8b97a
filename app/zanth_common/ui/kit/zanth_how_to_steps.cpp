/*
 * Builds a titled column with painted step numbers on the left and one list tile per step on the
 * right. The numbers are a single fixed-size widget that reads the theme at each paint, while the
 * tiles are laid out by Qt. After construction, and again on each resize, the window width is used
 * to measure every description and set the bottom padding of its tile. The measuring needs the
 * rows, descriptions, style and theme pointer, so the constructor fills these first.
 */
#include "zanth_how_to_steps.h"

#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/text_box.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_list_tile.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace zanth {

namespace {

constexpr int stepCircle = 24;
constexpr int stepLineHeight = 48;

// The numbered circles, each but the last followed by a connecting line.
class StepNumbers : public QWidget {
public:
    StepNumbers(KitContext& kit, int count) : m_kit(kit), m_count(count) {
        // Three steps take 3 * 24 + 2 * 48 = 168 pixels. Zero is handled apart because the formula
        // would give -48.
        setFixedSize(stepCircle, count > 0 ? count * stepCircle + (count - 1) * stepLineHeight : 0);
        setObjectName(QStringLiteral("howToNumbers"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ZanthTheme& theme = m_kit.theme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor outline = qcolor(theme.colors().outline);
        TextBox number;
        TextStyle style = theme.text(TextRole::titleLarge);
        style.colour = qcolor(theme.colors().hintText);
        number.setStyle(style);
        number.setAlignment(Qt::AlignHCenter);
        for (int i = 0; i < m_count; ++i) {
            const double top = i * (stepCircle + stepLineHeight);
            p.setPen(QPen(outline, 2));
            p.setBrush(Qt::NoBrush);
            // The 2 pixel pen is centred on the ellipse's edge, so the inset of 1 keeps the whole
            // ring inside its 24 pixel cell.
            p.drawEllipse(QRectF(1, top + 1, stepCircle - 2, stepCircle - 2));
            number.setText(QString::number(i + 1));
            const double h = number.sizeForWidth(stepCircle).height();
            number.paint(p, QRectF(0, top + (stepCircle - h) / 2, stepCircle, h));
            // The line is centred under the circle, at x 11 and 2 wide, and fills the gap down to
            // the next one. The widget's height ends at the last circle, so nothing follows it.
            if (i + 1 < m_count)
                p.fillRect(QRectF((stepCircle - 2) / 2.0, top + stepCircle, 2, stepLineHeight), outline);
        }
    }

private:
    KitContext& m_kit;
    int m_count;
};

} // namespace

bool ZanthHowToSteps::isOneLineHeader5Title(const ZanthTheme& theme, double screenWidth, const QString& text,
                                            std::optional<double> textIndent,
                                            std::optional<TextStyle> textStyle) {
    const TextStyle style = textStyle.value_or(theme.text(TextRole::headlineSmall));
    // An indent wider than the screen gives 0, not a negative width. With the indent of 84 used by
    // fitPadding(), a screen of 360 leaves 276.
    const double width = std::max(0.0, screenWidth - textIndent.value_or(100));
    TextBox one;
    one.setStyle(style);
    one.setText(text);
    one.setMaxLines(1);
    one.setSoftWrap(false);
    TextBox two = one;
    two.setMaxLines(2);
    two.setSoftWrap(true);
    // Text that fits measures the same both ways, so equal heights count as one line; a wrapped
    // second line makes the first measurement here taller.
    return two.sizeForWidth(width).height() <= one.sizeForWidth(width).height();
}

ZanthHowToSteps::ZanthHowToSteps(KitContext& kit, const QString& title,
                                 const QList<ZanthHowToStepsItem>& steps, QWidget* parent)
    : QWidget(parent) {
    const ZanthTheme& theme = kit.theme();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    m_title = new TextView(title, theme.text(TextRole::headlineSmall));
    column->addWidget(m_title);
    column->addSpacing(24);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_numbers = new StepNumbers(kit, static_cast<int>(steps.size()));
    row->addWidget(m_numbers, 0, Qt::AlignTop);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    for (const ZanthHowToStepsItem& step : steps) {
        ZanthListTile::Settings s;
        s.value = step.title;
        s.valueMaxLines = 2;
        s.subTitle = step.description;
        s.subTitleMaxLines = 4;
        s.padding = QMargins(12, 0, 24, 24);
        auto* tile = new ZanthListTile(kit, s);
        m_rows << tile;
        m_descriptions << step.description;
        rows->addWidget(tile);
    }
    row->addLayout(rows, 1);
    // The row and its inner column have no parent widget until this call, which makes the circles
    // and tiles children of this widget.
    column->addLayout(row);
    m_oneLineStyle = theme.text(TextRole::titleLarge).withSize(12);
    // Only the address is kept and it is read on later resizes, so the theme object must outlive
    // this widget.
    m_theme = &theme;
    fitPadding();
}

void ZanthHowToSteps::fitPadding() {
    // The screen is the window; before the steps are in one, the window is their own.
    const double screen = layout::windowWidth(this);
    // Changing margins triggers a new layout and possibly another resize, so a width already
    // fitted returns at once. The stored width starts at -1, which lets the first real width
    // through.
    if (std::isnan(screen) || screen == m_fittedWidth)
        return;
    m_fittedWidth = screen;
    for (int i = 0; i < m_rows.size(); ++i) {
        // Rows and descriptions are appended in the same loop of the constructor, so one index
        // serves both lists.
        const bool oneLine = isOneLineHeader5Title(*m_theme, screen, m_descriptions[i], 84, m_oneLineStyle);
        // Replaces the bottom padding of 24 the tile was built with: a description that wraps gets
        // 12 instead.
        m_rows[i]->layout()->setContentsMargins(12, 0, 24, oneLine ? 24 : 12);
    }
}

void ZanthHowToSteps::resizeEvent(QResizeEvent* event) {
    fitPadding();
    QWidget::resizeEvent(event);
}

} // namespace zanth
