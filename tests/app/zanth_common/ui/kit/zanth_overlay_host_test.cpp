// The overlay host as the overlay store sees it, and the kit's dialog look.

#include "common/qt_printers.h"
#include "zanth_common/stores/zanth_overlay_state.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// Black stripes 5 px wide, one every 10 px: x 0 to 4 is black, 5 to 9 shows the window's
// background, and so on. The pattern is fine enough for a blur to even out.
class Checker : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (int x = 0; x < width(); x += 10)
            p.fillRect(x, 0, 5, height(), Qt::black);
    }
};

} // namespace

TEST(ZanthOverlayHost, TheOverlayStoreShowsAndRemovesItsEntriesThroughIt) {
    KitContext kit;
    QWidget window;
    window.resize(640, 480);
    auto* host = new ZanthOverlayHost(kit, &window);
    window.show();
    // The store does not hold the host itself but asks for it through this function.
    ZanthOverlayState state([host]() -> OverlayHost* { return host; });

    // A QPointer turns null when its button is destroyed, so it cannot dangle after the overlay is
    // gone.
    QPointer<QPushButton> shown;
    // The entry holds a builder, not a widget; the button exists only once the builder has run.
    auto first = std::make_shared<WidgetOverlayEntry>([&shown] {
        shown = new QPushButton("menu");
        return shown.data();
    });
    int removed = 0;
    state.showOverlay(first, [&removed] { ++removed; });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(first->isShown());
    EXPECT_EQ(shown->geometry(), window.rect()) << "an entry fills the window";
    EXPECT_TRUE(state.isOverlayOpen());

    // A second layer replaces the first.
    auto second = std::make_shared<WidgetOverlayEntry>([] { return new QLabel("reactions"); });
    state.showOverlay(second);
    // Replacing a layer runs the callback given with the first one, exactly once.
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(first->isShown());
    EXPECT_EQ(host->count(), 1);
    state.removeOverlay();
    EXPECT_EQ(host->count(), 0);
    EXPECT_FALSE(state.isOverlayOpen());

    // pop: the layer holding the widget, else the navigator.
    QWidget* popped = nullptr;
    // Stands in for the navigator and records which widget a pop was passed on for.
    host->setNavigatorPop([&popped](QWidget* from, const QVariant&) { popped = from; });
    auto* inside = new QPushButton("ok");
    const auto route = host->show(inside, host->dialogOptions());
    EXPECT_TRUE(host->pop(inside, true));
    EXPECT_FALSE(route->isOpen());
    // The window lies in no layer, so the pop goes to the navigator, and false reports that no
    // layer was closed.
    EXPECT_FALSE(host->pop(&window));
    EXPECT_EQ(popped, &window);
}

TEST(ZanthOverlayHost, DialogsSitOnTheThemesBarrierOverABlurThatTheOptimizedModeDrops) {
    for (const bool optimized : {false, true}) {
        KitContext kit;
        // The mode is set before the host and the dialog exist, so both are made under it.
        kit.setOptimizedGraphics(optimized);
        QWidget window;
        window.resize(400, 300);
        auto* page = new Checker;
        page->setParent(&window);
        page->setGeometry(window.rect());
        auto* host = new ZanthOverlayHost(kit, &window);
        window.show();
        const OverlayRoute::Options options = host->dialogOptions();
        // Alpha 0x8A is 138 of 255, a black at about 54 %.
        EXPECT_EQ(options.barrier, QColor::fromRgba(0x8A000000));
        auto* dialog = new QWidget;
        dialog->setFixedSize(100, 50);
        host->show(dialog, options);
        const QImage shown = window.grab().toImage();
        // Across a black and a white stripe: blurred they meet in the middle, sharp they do not.
        const int black = qRed(shown.pixel(2, 10));
        const int white = qRed(shown.pixel(7, 10));
        if (optimized)
            EXPECT_GT(white - black, 40) << "no blur in the optimized mode";
        else
            EXPECT_LT(std::abs(white - black), 12) << "sigma 10 evens out stripes 5 px wide";
        // Even pure white under the barrier comes to 255 * (1 - 138 / 255) = 117, whereas a page
        // without the barrier would stay far brighter.
        EXPECT_LT(white, 140) << "the barrier darkens the page";
    }
}
