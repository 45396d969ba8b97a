/*
 * Lays out and paints a page's top bar without a layout manager of its own: the constructor
 * creates or adopts the parts, and place() positions them by hand at each resize. The toolbar
 * strip holds the leading element, the title column and the actions; the bottom part sits below it
 * and adds to the preferred height, which both size hints report. Colours come from the settings
 * or, failing that, from the theme, and a theme change refreshes the title style, the shadow and
 * the background.
 */
#include "zanth_app_bar.h"

#include "app_bar_back.h"
#include "zanth_common/ui/primitives/box_shadow_effect.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zanth {

namespace {

constexpr int appBarMiddleSpacing = 16;
constexpr int appBarLeadingWidth = 56;
constexpr int appBarActionsGap = 8;

// A widget without a size hint of its own reports -1, so the 0 in the list keeps the height from
// going negative. preferredHeight() and place() both use this function and therefore agree on the
// bottom part's size.
int appBarBottomHeight(const QWidget* bottom) {
    if (!bottom)
        return 0;
    return std::max({bottom->sizeHint().height(), bottom->minimumHeight(), 0});
}

// The toolkit's elevation 8 as three shadows, in the shadow colour at their own strength.
QList<BoxShadow> appBarElevationShadows(double elevation, const QColor& colour) {
    if (elevation <= 0 || colour.alpha() == 0)
        return {};
    // Everything but the opacity scales with the elevation: at 4 the factor is 0.5, and the first
    // shadow gets offset 2.5, blur 2.5 and spread -1.5. Opacities multiply instead, so a colour at
    // 70 % gives that shadow 14 %.
    const double k = elevation / 8.0;
    auto shadow = [&](double dy, double blur, double spread, double alpha) {
        BoxShadow s;
        QColor c = colour;
        c.setAlphaF(static_cast<float>(colour.alphaF() * alpha));
        s.colour = c;
        s.offset = QPointF(0, dy * k);
        s.blurRadius = blur * k;
        s.spreadRadius = spread * k;
        return s;
    };
    return {shadow(5, 5, -3, 0.2), shadow(8, 10, 1, 0.14), shadow(3, 14, 2, 0.12)};
}

} // namespace

ZanthAppBar::ZanthAppBar(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    const ZanthTheme& theme = kit.theme();
    // The fixed vertical policy makes layouts keep the bar at its hinted height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // A caller's leading element wins even with hideBackButton set, and m_back then stays null.
    if (m_settings.leading) {
        m_leading = m_settings.leading;
    } else if (!m_settings.hideBackButton) {
        AppBarBack::Settings back;
        back.background = QColor(Qt::transparent);
        back.arrowColour = m_settings.foreground;
        back.onTap = m_settings.onBack;
        back.leftInset = 12;
        back.semanticLabel = QStringLiteral("@idBackBtn");
        back.key = m_settings.backButtonKey;
        m_back = new AppBarBack(kit, back);
        m_leading = m_back;
    }
    if (m_leading)
        m_leading->setParent(this);

    m_titleColumn = new QWidget(this);
    m_titleColumn->setObjectName(QStringLiteral("@idTitleText"));
    m_titleColumn->setAccessibleName(QStringLiteral("@idTitleText"));
    auto* column = new QVBoxLayout(m_titleColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    TextStyle style = m_settings.titleStyle.value_or(theme.text(TextRole::headlineSmall));
    // The foreground colours the title only when the caller gave no style; a given titleStyle
    // keeps its own colour.
    if (!m_settings.titleStyle && m_settings.foreground)
        style.colour = *m_settings.foreground;
    m_title = new TextView(m_settings.title, style);
    m_title->setObjectName(QStringLiteral("@idTitleText"));
    m_title->setAccessibleName(QStringLiteral("@idTitleText"));
    m_title->setAlignment(Qt::AlignHCenter);
    // A second line limits the title to one line whatever titleMaxLines says; otherwise 0 or a
    // negative count is raised to 1.
    m_title->setMaxLines(m_settings.secondTitleLine ? 1 : std::max(1, m_settings.titleMaxLines));
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    if (m_settings.secondTitleLine)
        column->addWidget(m_settings.secondTitleLine, 0, Qt::AlignHCenter);

    // Without actions m_actions stays null, and place() reserves no width on the right.
    if (!m_settings.actions.isEmpty()) {
        m_actions = new QWidget(this);
        m_actions->setObjectName(QStringLiteral("appBarActions"));
        auto* row = new QHBoxLayout(m_actions);
        row->setContentsMargins(0, 0, appBarActionsGap, 0);
        row->setSpacing(0);
        for (QWidget* action : std::as_const(m_settings.actions)) {
            // An action the page made before its bar already stands in the window's Tab order,
            // ahead of the back arrow made here; Qt's setTabOrder leaves such a pair as it is.
            // Taken out of the window and put back, it joins the order after the arrow.
            if (action->parentWidget() && action->window() == window())
                action->setParent(nullptr);
            row->addWidget(action, 0, Qt::AlignVCenter);
        }
    }
    if (m_settings.bottom)
        m_settings.bottom->setParent(this);

    applyShadow();
    // The theme's title style, page colour and shadow follow its switches; a style or foreground
    // of the caller's stays the caller's.
    connect(&kit, &KitContext::themeChanged, this, [this] {
        if (!m_settings.titleStyle && !m_settings.foreground)
            m_title->setStyle(m_kit.theme().text(TextRole::headlineSmall));
        applyShadow();
        update();
    });
}

void ZanthAppBar::applyShadow() {
    const QColor shadow = shadowColour();
    // Replacing the effect deletes the one before.
    if (m_settings.shadow && shadow.alpha() > 0)
        setGraphicsEffect(new BoxShadowEffect(appBarElevationShadows(m_settings.elevation, shadow)));
    else
        setGraphicsEffect(nullptr);
}

int ZanthAppBar::preferredHeight() const {
    return m_settings.toolbarHeight + appBarBottomHeight(m_settings.bottom);
}

// An empty result means that this theme sets no colour of its own, not that the shadow is off;
// shadowColour() turns it into black.
std::optional<QColor> ZanthAppBar::calculateShadowColor(const ZanthTheme& theme) {
    if (theme.isDark())
        return std::nullopt;
    return QColor::fromRgba(kAppBarStyle.translucentForeground);
}

QColor ZanthAppBar::shadowColour() const {
    if (!m_settings.shadow)
        return QColor(Qt::transparent);
    return calculateShadowColor(m_kit.theme()).value_or(QColor(Qt::black));
}

// Needs no bar, so a page can work out the height before building one. The title is wrapped at the
// screen width less the side padding, or less 8 px without one: at 360 that is 352, and with a
// padding of 16 it is 328. The text's height plus 32 is the result, so a title 24 px high gives
// 56.
double ZanthAppBar::calculateToolbarHeight(const ZanthTheme& theme, double screenWidth, const QString& title,
                                           int maxLines, std::optional<double> horizontalPadding,
                                           std::optional<TextStyle> titleStyle) {
    const TextStyle style = titleStyle.value_or(theme.text(TextRole::headlineSmall));
    const double taken = horizontalPadding ? 2 * *horizontalPadding : 8;
    TextBox box;
    box.setStyle(style);
    box.setText(title);
    box.setMaxLines(std::max(1, maxLines));
    return box.sizeForWidth(std::max(0.0, screenWidth - taken)).height() + 32;
}

// Width 0 states no preference, so the bar takes the width its holder gives it.
QSize ZanthAppBar::sizeHint() const {
    return QSize(0, preferredHeight());
}

QSize ZanthAppBar::minimumSizeHint() const {
    return QSize(0, preferredHeight());
}

// Fills the strip behind the bottom part too. The colour is looked up at each paint, so update()
// is enough after a theme change.
void ZanthAppBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_settings.background.value_or(qcolor(m_kit.theme().colors().background)));
}

void ZanthAppBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// Called from resizeEvent alone, so the parts keep their places until the bar's size changes.
void ZanthAppBar::place() {
    const int w = width();
    const int bar = m_settings.toolbarHeight;
    int leadingWidth = 0;
    if (m_leading) {
        // The full slot is reserved even if the element is narrower, which keeps the title's start
        // steady. The element stands at the slot's left edge and is cut to the slot's width if
        // wider.
        leadingWidth = m_settings.leadingWidth.value_or(appBarLeadingWidth);
        const QSize hint = m_leading->sizeHint();
        // A hint without a height gives the element the whole toolbar height; a hint of 40 in a
        // bar of 56 is centred at y 8.
        const int h = std::min(bar, hint.height() > 0 ? hint.height() : bar);
        m_leading->setGeometry(0, (bar - h) / 2, std::min(leadingWidth, std::max(hint.width(), 0)), h);
    }
    int actionsWidth = 0;
    if (m_actions) {
        const QSize hint = m_actions->sizeHint();
        actionsWidth = hint.width();
        m_actions->setGeometry(w - actionsWidth, 0, actionsWidth, bar);
    }
    // Centred on the whole bar when it fits, else pushed clear of the sides.
    const int start = leadingWidth + appBarMiddleSpacing;
    const int end = w - actionsWidth - appBarMiddleSpacing;
    const int room = std::max(0, end - start);
    const int natural = m_titleColumn->sizeHint().width();
    const int titleWidth = std::min(room, natural);
    // heightForWidth returns -1 when the height does not depend on the width, and the size hint is
    // used instead. Either way the title is limited to the toolbar's height.
    const int titleHeight = std::min(bar, m_titleColumn->heightForWidth(titleWidth) > 0
                                              ? m_titleColumn->heightForWidth(titleWidth)
                                              : m_titleColumn->sizeHint().height());
    // With w 400, a leading slot of 56 and actions of 100, the title may span 72 to 284. A title
    // 100 wide is centred at x 150; one 200 wide would start at 100 but is pushed left to 84 to
    // clear the actions. The inner max keeps the upper bound from falling below start in a very
    // narrow bar, as std::clamp requires.
    const int x = std::clamp((w - titleWidth) / 2, start, std::max(start, end - titleWidth));
    m_titleColumn->setGeometry(x, (bar - titleHeight) / 2, titleWidth, titleHeight);
    if (m_settings.bottom)
        m_settings.bottom->setGeometry(0, bar, w, appBarBottomHeight(m_settings.bottom));
}

} // namespace zanth
