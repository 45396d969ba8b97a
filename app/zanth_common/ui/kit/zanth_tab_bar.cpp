/*
 * Lays out a row of tab surfaces in a sideways scroll area and slides an underline between them. A
 * tap goes to the controller when there is one, and its change signal comes back through
 * setSelectedIndex; otherwise the tap calls setSelectedIndex itself. That method restyles the
 * titles and starts the move, which drives one fractional index; the strip's paint event turns
 * that index into a rectangle between two labels. The bar itself paints its background and a
 * one-pixel line at the bottom.
 */
#include "zanth_tab_bar.h"

#include "zanth_common/stores/base/tab_controller.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace zanth {

namespace {

constexpr QRgb tabCounterOrange = kNoticeStyle.tabCounter;

// Uses the semantic label both as object name and as accessible name; without one, both stay as
// they were.
void tabLabel(QWidget* widget, const std::optional<QString>& name) {
    if (!name)
        return;
    widget->setObjectName(*name);
    widget->setAccessibleName(*name);
}

// The orange pill of a tab's counter.
class TabCounterPill : public QWidget {
public:
    // Takes the text over as a child and fixes the pill's size once, from the text's size hint.
    // The width is the text's plus 8 but at least 24: a 10 px text gives 24, a 20 px text gives
    // 28.
    explicit TabCounterPill(TextView* text) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        text->setParent(this);
        text->setAlignment(Qt::AlignHCenter);
        const QSize t = text->sizeHint();
        const int w = std::max(24, t.width() + 8);
        setFixedSize(w, 18);
        text->setGeometry((w - t.width()) / 2, (18 - t.height()) / 2, t.width(), t.height());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Decoration pill;
        pill.fill = QColor::fromRgba(tabCounterOrange);
        pill.radii = CornerRadii::all(16);
        decoration::paint(p, QRectF(rect()), pill);
    }
};

} // namespace

// The row of tabs inside the scroll area; it paints the indicator over the tabs.
class ZanthTabStrip : public QWidget {
public:
    explicit ZanthTabStrip(ZanthTabBar* bar) : m_bar(bar) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        m_bar->paintIndicator(p);
    }

private:
    ZanthTabBar* m_bar;
};

ZanthTabBar::ZanthTabBar(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)), m_controller(m_settings.controller) {
    const ZanthTheme& theme = kit.theme();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);

    m_strip = new ZanthTabStrip(this);
    m_strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(m_strip);
    row->setContentsMargins(m_settings.padding);
    row->setSpacing(0);
    // The strip takes its layout's size hint, so it can be wider than the viewport; with
    // widgetResizable off the scroll area then scrolls it instead of squeezing the tabs.
    row->setSizeConstraint(QLayout::SetFixedSize);
    const TextStyle base = theme.text(TextRole::bodyLarge).withSize(16).withLineHeight(1.25);
    for (int i = 0; i < m_settings.titles.size(); ++i) {
        Tab tab;
        tab.surface = new InkSurface;
        tab.surface->setObjectName(QStringLiteral("tab%1").arg(i));
        auto* inner = new QHBoxLayout(tab.surface);
        inner->setContentsMargins(m_settings.tabPadding + QMargins(labelPadding, 0, labelPadding, 0));
        inner->setSpacing(0);
        TextStyle style = base;
        if (i != m_settings.selectedIndex)
            style.colour = qcolor(theme.colors().hintText);
        tab.title = new TextView(m_settings.titles[i], style);
        tab.title->setSoftWrap(false);
        tabLabel(tab.title, m_settings.titleSemanticLabel);
        inner->addWidget(tab.title, 0, Qt::AlignTop);
        // The counters may be fewer than the titles; tabs past the end of the list get no pill.
        if (i < m_settings.counters.size() && m_settings.counters[i] != QLatin1String("0")) {
            inner->addSpacing(8);
            TextStyle counterStyle = theme.text(TextRole::bodyLarge).withSize(12);
            counterStyle.colour = qcolor(theme.colors().white);
            tab.counter = new TextView(m_settings.counters[i], counterStyle);
            tab.counter->setSoftWrap(false);
            tabLabel(tab.counter, m_settings.counterSemanticLabel);
            inner->addWidget(new TabCounterPill(tab.counter), 0, Qt::AlignTop);
        }
        // The 2 px added below the tab height are where labelRect puts the indicator.
        tab.surface->setFixedHeight(m_settings.tabHeight + indicatorWeight);
        tab.surface->setOnTap([this, i] {
            // Without a controller the bar is the one that knows the choice: it moves its look itself.
            if (m_controller)
                m_controller->setIndex(i);
            else
                setSelectedIndex(i);
            if (m_settings.onTap)
                m_settings.onTap(i);
        });
        row->addWidget(tab.surface);
        m_tabs.push_back(tab);
    }
    m_scroll->setWidget(m_strip);
    m_strip->setAutoFillBackground(false); // setWidget turned it on

    m_indicatorIndex = m_controller ? m_controller->index() : m_settings.selectedIndex;
    m_indicatorAt = m_indicatorIndex;
    m_move.setDuration(moveMs);
    m_move.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_indicatorAt = v.toDouble();
        m_strip->update();
    });
    if (m_controller)
        connect(m_controller, &TabController::indexChanged, this, &ZanthTabBar::setSelectedIndex);
    // Titles and counters hold a copy of their style and must be given a new one; the colours of
    // the line and the indicator are looked up at each paint.
    connect(&kit, &KitContext::themeChanged, this, [this] {
        restyleTitles();
        update();
    });
}

void ZanthTabBar::setSelectedIndex(int index) {
    if (index < 0 || index >= m_tabs.size())
        return;
    // Titles and indicator are compared separately, since with a controller they start from
    // different sources.
    if (index != m_settings.selectedIndex) {
        m_settings.selectedIndex = index;
        restyleTitles();
    }
    // The second test catches an indicator still on its way: a repeated call for the same tab
    // restarts the move from where it stands.
    if (index != m_indicatorIndex || m_indicatorAt != index)
        moveIndicatorTo(index);
}

void ZanthTabBar::restyleTitles() {
    const ZanthTheme& now = m_kit.theme();
    const TextStyle title = now.text(TextRole::bodyLarge).withSize(16).withLineHeight(1.25);
    for (int i = 0; i < m_tabs.size(); ++i) {
        const Tab& tab = m_tabs[i];
        tab.title->setStyle(i == m_settings.selectedIndex ? title : title.withColour(qcolor(now.colors().hintText)));
        if (tab.counter)
            tab.counter->setStyle(now.text(TextRole::bodyLarge).withSize(12).withColour(qcolor(now.colors().white)));
    }
}

InkSurface* ZanthTabBar::tab(int index) const {
    return index >= 0 && index < m_tabs.size() ? m_tabs[index].surface : nullptr;
}

TextView* ZanthTabBar::title(int index) const {
    return index >= 0 && index < m_tabs.size() ? m_tabs[index].title : nullptr;
}

TextView* ZanthTabBar::counter(int index) const {
    return index >= 0 && index < m_tabs.size() ? m_tabs[index].counter : nullptr;
}

// The underline of one tab, from the title's left edge to the right edge of the title or, with a
// counter, of the pill, which is the counter's parent. The index must be valid; indicatorRect
// clamps it before calling. QRect::bottom() is one less than top plus height, hence the + 1: a
// surface at 0 with height 34 gives a top of 32.
QRectF ZanthTabBar::labelRect(int index) const {
    const Tab& tab = m_tabs[index];
    const QWidget* last = tab.counter ? tab.counter->parentWidget() : tab.title;
    const QPoint left = tab.title->mapTo(m_strip, QPoint(0, 0));
    const QPoint right = last->mapTo(m_strip, QPoint(last->width(), 0));
    const QRect surface = tab.surface->geometry();
    return QRectF(left.x(), surface.bottom() + 1 - indicatorWeight, right.x() - left.x(), indicatorWeight);
}

// Blends the left edge and width of the two labels around the fractional index. At 1.25, with
// lefts 100 and 180 and widths 60 and 40, the result starts at 120 and is 55 wide. On the last tab
// low and high are the same, so nothing past the end is read.
QRectF ZanthTabBar::indicatorRect() const {
    if (m_tabs.isEmpty())
        return {};
    const int low =
        std::clamp(static_cast<int>(std::floor(m_indicatorAt)), 0, static_cast<int>(m_tabs.size()) - 1);
    const int high = std::min(low + 1, static_cast<int>(m_tabs.size()) - 1);
    const double t = m_indicatorAt - low;
    const QRectF a = labelRect(low);
    const QRectF b = labelRect(high);
    return QRectF(a.left() + (b.left() - a.left()) * t, a.top(), a.width() + (b.width() - a.width()) * t,
                  a.height());
}

void ZanthTabBar::moveIndicatorTo(int index) {
    if (index < 0 || index >= m_tabs.size())
        return;
    m_indicatorIndex = index;
    // The new move starts from the fractional index reached so far, so a change of tab midway
    // causes no jump.
    m_move.stop();
    if (m_kit.optimizedGraphics()) {
        m_indicatorAt = index;
        m_strip->update();
    } else {
        m_move.setStartValue(m_indicatorAt);
        m_move.setEndValue(static_cast<double>(index));
        m_move.start();
    }
    m_scroll->ensureWidgetVisible(m_tabs[index].surface, 0, 0);
}

void ZanthTabBar::paintIndicator(QPainter& painter) const {
    if (m_tabs.isEmpty())
        return;
    painter.fillRect(indicatorRect(), qcolor(m_kit.theme().app().colorScheme.primary));
}

// The extra pixel is for the bottom line, which resizeEvent keeps free of the scroll area.
QSize ZanthTabBar::sizeHint() const {
    const QSize strip = m_strip->sizeHint();
    return QSize(strip.width(), strip.height() + 1);
}

QSize ZanthTabBar::minimumSizeHint() const {
    return QSize(0, sizeHint().height());
}

void ZanthTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_settings.background)
        p.fillRect(rect(), *m_settings.background);
    p.fillRect(QRect(0, height() - 1, width(), 1), qcolor(m_kit.theme().colors().outline));
}

void ZanthTabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(0, 0, width(), height() - 1);
}

} // namespace zanth
