#pragma once

#include "kit_context.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace zanth {

class InkSurface;
class TabController;
class TextView;

// The underlined tab strip under bars and headers. It scrolls sideways when the tabs do not fit;
// the indicator (as wide as the label) and the titles' selected look follow the controller, or
// without one the tapped tab and setSelectedIndex.
class ZanthTabBar : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QStringList titles;
        int selectedIndex = 0;
        TabController* controller = nullptr; // not owned; none: the indicator follows selectedIndex
        std::function<void(int)> onTap;
        QStringList counters; // a pill after the title, except for "0"
        int tabHeight = 32;
        QMargins padding;
        QMargins tabPadding;
        std::optional<QColor> background;
        std::optional<QString> titleSemanticLabel;
        std::optional<QString> counterSemanticLabel;
    };

    ZanthTabBar(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    int tabCount() const { return static_cast<int>(m_tabs.size()); }
    InkSurface* tab(int index) const;
    TextView* title(int index) const;
    // Null when the tab shows no counter.
    TextView* counter(int index) const;
    // Where the indicator stands now, in the strip's coordinates.
    QRectF indicatorRect() const;
    QWidget* strip() const { return m_strip; }
    int selectedIndex() const { return m_settings.selectedIndex; }
    // Moves the indicator and the selected look to the tab, as a choice made elsewhere does.
    void setSelectedIndex(int index);

    static constexpr int indicatorWeight = 2;
    static constexpr int labelPadding = 16;
    static constexpr int moveMs = 300;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ZanthTabStrip;
    struct Tab {
        InkSurface* surface = nullptr;
        TextView* title = nullptr;
        TextView* counter = nullptr;
    };
    QRectF labelRect(int index) const;
    void moveIndicatorTo(int index);
    void restyleTitles();
    void paintIndicator(QPainter& painter) const;

    KitContext& m_kit;
    Settings m_settings;
    QList<Tab> m_tabs;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_strip = nullptr;
    QPointer<TabController> m_controller;
    int m_indicatorIndex = 0;
    double m_indicatorFrom = 0; // index the running move started at
    double m_indicatorAt = 0;   // fractional index of the indicator
    QVariantAnimation m_move;
};

} // namespace zanth
