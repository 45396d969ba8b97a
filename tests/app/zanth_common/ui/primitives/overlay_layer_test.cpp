// The overlay layer: dialogs on a barrier, sheets that slide and are dragged away, Escape, pop and
// the awaited result.

#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/ui/primitives/backdrop_blur.h"
#include "zanth_common/ui/primitives/overlay_layer.h"

#include <QAnimationDriver>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

// Animations advance only when the test says so.
class ManualDriver : public QAnimationDriver {
public:
    qint64 elapsed() const override { return m_ms; }
    // Frames of 16 ms; animations register with the timer in a later turn of the event loop.
    void step(int ms) {
        for (int passed = 0; passed <= ms + 16; passed += 16) {
            QCoreApplication::processEvents();
            m_ms += 16;
            advance();
        }
    }

private:
    qint64 m_ms = 0;
};

QWidget* box(QSize size) {
    auto* widget = new QWidget;
    widget->setFixedSize(size);
    return widget;
}

void send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class OverlayLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver.install();
        window.resize(800, 600);
        page = new QPushButton("page", &window);
        page->setGeometry(0, 0, 800, 600);
        layer = new OverlayLayer(&window);
        window.show();
    }
    void TearDown() override { driver.uninstall(); }

    ManualDriver driver;
    QWidget window;
    QPushButton* page = nullptr;
    OverlayLayer* layer = nullptr;
};

} // namespace

TEST_F(OverlayLayerTest, ADialogSitsCentredOnTheBarrierAndATapOnTheBarrierDismissesIt) {
    OverlayRoute::Options options;
    options.barrier = QColor(0, 0, 0, 0x8A);
    auto* content = box({300, 200});
    const auto route = layer->show(content, options);
    EXPECT_EQ(content->geometry(), QRect(250, 200, 300, 200));
    EXPECT_EQ(layer->geometry(), window.rect());

    const QImage shown = window.grab().toImage();
    const QColor dimmed = shown.pixelColor(10, 10);
    EXPECT_LT(dimmed.red(), page->palette().button().color().red()) << "the barrier darkens the page";

    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(route->isOpen()) << "a click inside the dialog is no barrier tap";
    QTest::mouseClick(layer->routes().front()->content()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(route->isOpen());
    EXPECT_EQ(layer->count(), 0);
    auto waiting = route->result();
    EXPECT_FALSE(runSync(std::move(waiting)).isValid()) << "dismissed: no value";
    EXPECT_TRUE(layer->isHidden());

    // The window grows: the dialog stays centred.
    options.dismissOnBarrier = false;
    auto* second = box({300, 200});
    const auto kept = layer->show(second, options);
    window.resize(1000, 800);
    EXPECT_EQ(second->geometry(), QRect(350, 300, 300, 200));
    QTest::mouseClick(second->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(kept->isOpen());
}

TEST_F(OverlayLayerTest, PopClosesTheTopLayerHoldingTheWidgetWithItsResultElseAsksTheNavigator) {
    std::vector<std::pair<QWidget*, QVariant>> navigator;
    layer->setNavigatorPop(
        [&](QWidget* from, const QVariant& result) { navigator.emplace_back(from, result); });
    auto* lowerContent = box({200, 100});
    auto* lowerButton = new QPushButton("ok", lowerContent);
    const auto lower = layer->show(lowerContent, {});
    auto* upperContent = box({100, 50});
    const auto upper = layer->show(upperContent, {});

    auto lowerResult = lower->result();
    EXPECT_TRUE(layer->pop(lowerButton, 42));
    EXPECT_FALSE(lower->isOpen());
    EXPECT_TRUE(upper->isOpen()) << "only the layer holding the widget closes";
    EXPECT_EQ(runSync(std::move(lowerResult)).toInt(), 42);

    EXPECT_FALSE(layer->pop(page, QStringLiteral("back")));
    ASSERT_EQ(navigator.size(), 1u);
    EXPECT_EQ(navigator[0].first, page);
    EXPECT_EQ(navigator[0].second.toString(), "back");
    EXPECT_TRUE(upper->isOpen());

    // Closed twice: the first result holds, and awaiting after the close still resumes.
    upper->close(1);
    upper->close(2);
    auto upperResult = upper->result();
    EXPECT_EQ(runSync(std::move(upperResult)).toInt(), 1);
}

// Shut: a dialog, a sheet and a notice that were open go at once; what is shown afterwards never
// appears and ends dismissed, the page under the layer taking the clicks; opened again, the layer
// shows as before.
TEST_F(OverlayLayerTest, AShutLayerClosesWhatIsOpenAndShowsNothingUntilOpenedAgain) {
    OverlayRoute::Options sheet;
    sheet.kind = OverlayRoute::Kind::sheet;
    OverlayRoute::Options notice;
    notice.kind = OverlayRoute::Kind::free;
    notice.modal = false;
    notice.fadeMs = 200;
    notice.placement = Qt::AlignBottom;
    std::vector<std::shared_ptr<OverlayRoute>> open = {layer->show(box({300, 200}), {}),
                                                       layer->show(box({300, 200}), sheet),
                                                       layer->show(box({300, 40}), notice)};
    driver.step(400);
    for (const auto& route : open)
        ASSERT_TRUE(route->isOpen());

    layer->setShut(true);
    EXPECT_EQ(layer->count(), 0);
    EXPECT_TRUE(layer->isHidden());
    for (const auto& route : open) {
        EXPECT_FALSE(route->isOpen());
        auto result = route->result();
        EXPECT_FALSE(runSync(std::move(result)).isValid());
    }

    for (const auto& options : {OverlayRoute::Options{}, sheet, notice}) {
        auto* content = box({300, 200});
        const auto later = layer->show(content, options);
        EXPECT_FALSE(later->isOpen());
        EXPECT_FALSE(content->isVisible());
        EXPECT_TRUE(layer->isHidden());
        auto result = later->result();
        EXPECT_FALSE(runSync(std::move(result)).isValid());
    }
    EXPECT_EQ(window.childAt(400, 300), page) << "the page under a shut layer takes the clicks";

    layer->setShut(false);
    const auto again = layer->show(box({300, 200}), {});
    EXPECT_TRUE(again->isOpen());
    EXPECT_TRUE(layer->isVisible());
}

TEST_F(OverlayLayerTest, EscapeRunsTheHandlerOrDismissesOnlyWhenAsked) {
    int escapes = 0;
    OverlayRoute::Options handled;
    handled.onEscape = [&] { ++escapes; };
    auto* content = box({200, 100});
    const auto route = layer->show(content, handled);
    QTest::keyClick(content, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(route->isOpen()) << "the handler decides";
    route->close();

    const auto deaf = layer->show(box({200, 100}), {});
    QTest::keyClick(deaf->content(), Qt::Key_Escape);
    EXPECT_TRUE(deaf->isOpen()) << "without a handler Escape does nothing";
    deaf->close();

    OverlayRoute::Options dismissable;
    dismissable.dismissOnEscape = true;
    const auto sheet = layer->show(box({200, 100}), dismissable);
    QTest::keyClick(sheet->content(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isOpen());
}

TEST_F(OverlayLayerTest, ASheetSlidesUpAndADragPastAThirdDismissesIt) {
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::sheet;
    auto* content = new QWidget;
    content->setMinimumHeight(300);
    content->setMaximumHeight(300);
    const auto route = layer->show(content, options);
    EXPECT_EQ(content->geometry().top(), 600) << "starts below the window";
    driver.step(400);
    EXPECT_EQ(content->geometry(), QRect(0, 300, 800, 300));

    // A short drag springs back.
    QWidget* frame = content->parentWidget();
    send(content, QEvent::MouseButtonPress, {400, 20}, Qt::LeftButton);
    send(content, QEvent::MouseMove, {400, 60}, Qt::LeftButton);
    EXPECT_EQ(content->geometry().top(), 340) << "follows the pointer";
    send(content, QEvent::MouseButtonRelease, {400, 60}, Qt::NoButton);
    driver.step(400);
    EXPECT_EQ(content->geometry().top(), 300);
    EXPECT_TRUE(route->isOpen());

    send(content, QEvent::MouseButtonPress, {400, 20}, Qt::LeftButton);
    send(content, QEvent::MouseMove, {400, 140}, Qt::LeftButton);
    send(content, QEvent::MouseButtonRelease, {400, 140}, Qt::NoButton);
    EXPECT_FALSE(route->isOpen());
    driver.step(400);
    EXPECT_EQ(layer->count(), 0);
    EXPECT_TRUE(frame->isHidden());
}

// What the user does right after closing a sheet is meant for the page: while the sheet slides
// away, a click lands on the page and the keys go to the field that had the focus before it opened.
TEST_F(OverlayLayerTest, ASheetOnItsWayOutTakesNoInput) {
    auto* field = new QLineEdit(&window);
    field->setGeometry(10, 10, 200, 30);
    field->show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    int pageClicks = 0;
    QObject::connect(page, &QPushButton::clicked, [&] { ++pageClicks; });

    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::sheet;
    auto* content = new QLineEdit;
    content->setMinimumHeight(300);
    content->setMaximumHeight(300);
    const auto route = layer->show(content, options);
    driver.step(400);
    content->setFocus();
    ASSERT_TRUE(content->hasFocus());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(400, 100));
    EXPECT_EQ(pageClicks, 0) << "an open sheet's barrier covers the page";

    route->close();
    ASSERT_EQ(layer->count(), 1) << "still sliding away";
    EXPECT_EQ(QApplication::focusWidget(), field);
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_C})
        QTest::keyClick(window.windowHandle(), key);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(400, 100));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(400, 500));
    EXPECT_EQ(pageClicks, 2) << "over the barrier and over the sheet itself";
    EXPECT_EQ(field->text(), "abc");
    EXPECT_TRUE(content->text().isEmpty());
    driver.step(400);
    EXPECT_EQ(layer->count(), 0);

    // The next sheet takes input again.
    auto* next = box({800, 300});
    const auto again = layer->show(next, options);
    driver.step(400);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(400, 100));
    EXPECT_EQ(pageClicks, 2);
    EXPECT_FALSE(again->isOpen()) << "the barrier tap reached the new sheet";
}

// A pop-up page's layer is suspended while a page it opened covers it; a dialog that page opens
// then comes up over a layer that is already shown, and its clicks must still reach it.
TEST_F(OverlayLayerTest, ADialogOverASuspendedLayerTakesTheClicksMeantForIt) {
    int pageClicks = 0;
    QObject::connect(page, &QPushButton::clicked, [&] { ++pageClicks; });
    const auto popup = layer->show(box({800, 600}), {});
    popup->setSuspended(true);
    ASSERT_EQ(layer->count(), 1);

    auto* content = box({300, 200});
    auto* confirm = new QPushButton("Удалить", content);
    confirm->setGeometry(0, 0, 300, 200);
    int confirmed = 0;
    QObject::connect(confirm, &QPushButton::clicked, [&] { ++confirmed; });
    OverlayRoute::Options options;
    options.barrier = QColor(0, 0, 0, 0x8A);
    options.blurSigma = 4;
    options.dismissOnBarrier = false;
    const auto dialog = layer->show(content, options);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(confirmed, 1) << "the click on the dialog went to " << QApplication::widgetAt(window.mapToGlobal(QPoint(400, 300)));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(pageClicks, 0) << "the dialog's barrier covers the page";
    EXPECT_TRUE(dialog->isOpen());
}

// A dialog's "Подтвердить" closes it on its click and brings up the notice of the outcome at the
// same place; a second press that would make a double click with that click reaches neither the
// page the first uncovered nor the notice, while one later or farther away is a click of its own.
TEST_F(OverlayLayerTest, APressThatWouldMakeADoubleClickWithTheClosingClickReachesNothing) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    const int far = hints->mouseDoubleClickDistance() + 20;
    struct Row {
        const char* what;
        int laterMs;
        int dx;
        bool notice;
        bool reaches;
    };
    const Row rows[] = {
        {"the second click of a double click, over the page", 0, 0, false, false},
        {"a press late in the interval", interval - 20, 0, false, false},
        {"the second click over the notice the first brought up", 0, 0, true, false},
        {"a press after the interval", interval + 20, 0, false, true},
        {"a press farther away than a double click's", 0, far, false, true},
        {"a press on the notice after the interval", interval + 20, 0, true, true},
    };
    int pageClicks = 0;
    QObject::connect(page, &QPushButton::clicked, [&] { ++pageClicks; });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OverlayRoute::Options options;
        options.barrier = QColor(0, 0, 0, 0x8A);
        auto* confirm = new QPushButton(QStringLiteral("Подтвердить"));
        confirm->setFixedSize(200, 60);
        const std::shared_ptr<OverlayRoute> dialog = layer->show(confirm, options);
        std::weak_ptr<OverlayRoute> closing = dialog;
        std::shared_ptr<OverlayRoute> notice;
        int noticeClicks = 0;
        QObject::connect(confirm, &QPushButton::clicked, [&, closing] {
            if (const auto open = closing.lock())
                open->close();
            if (!row.notice)
                return;
            auto* ok = new QPushButton(QStringLiteral("Хорошо"));
            ok->setFixedSize(200, 60);
            QObject::connect(ok, &QPushButton::clicked, [&noticeClicks] { ++noticeClicks; });
            notice = layer->show(ok, options);
        });
        const QPoint at = confirm->mapTo(&window, confirm->rect().center());
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        ASSERT_FALSE(dialog->isOpen());
        ASSERT_EQ(notice != nullptr, row.notice);

        // The next press comes laterMs after the closing release (the click moved the test's
        // clock on by a double-click interval of its own).
        QTest::lastMouseTimestamp += row.laterMs - QTest::mouseDoubleClickInterval;
        const int pageBefore = pageClicks;
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at + QPoint(row.dx, 0));
        if (row.notice) {
            EXPECT_EQ(pageClicks, pageBefore) << "the notice covers the page";
            EXPECT_EQ(noticeClicks, row.reaches ? 1 : 0);
            notice->closeNow();
        } else {
            EXPECT_EQ(pageClicks - pageBefore, row.reaches ? 1 : 0);
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(layer->count(), 0);
    }
}

TEST_F(OverlayLayerTest, ReducedMotionShowsASheetAtItsPlaceAtOnce) {
    layer->setReducedMotion([] { return true; });
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::sheet;
    options.maxWidth = 400;
    auto* content = box({400, 200});
    const auto route = layer->show(content, options);
    EXPECT_EQ(content->geometry(), QRect(200, 400, 400, 200));
    route->close();
    EXPECT_EQ(layer->count(), 0) << "no slide out either";
}

TEST_F(OverlayLayerTest, AGrowingLayerGrowsFromItsCentreAndLeavesAtOnce) {
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::free;
    options.dismissOnEscape = true;
    options.growMs = 200;
    auto* content = box({800, 600});
    const auto route = layer->show(content, options);
    EXPECT_DOUBLE_EQ(route->scale(), 0.0);
    driver.step(80);
    EXPECT_GT(route->scale(), 0.0);
    EXPECT_LT(route->scale(), 1.0);
    EXPECT_TRUE(content->parentWidget()->graphicsEffect()) << "drawn scaled while it grows";
    driver.step(200);
    EXPECT_DOUBLE_EQ(route->scale(), 1.0);
    EXPECT_FALSE(content->parentWidget()->graphicsEffect()) << "drawn live at its size";
    route->close();
    EXPECT_EQ(layer->count(), 0) << "no way out";

    // Escape while it grows closes it at once; reduced motion shows it at its size.
    const auto growing = layer->show(box({800, 600}), options);
    driver.step(40);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(growing->isOpen());
    EXPECT_EQ(layer->count(), 0);
    layer->setReducedMotion([] { return true; });
    const auto still = layer->show(box({800, 600}), options);
    EXPECT_DOUBLE_EQ(still->scale(), 1.0);
}

TEST_F(OverlayLayerTest, AFreeLayerWithoutBarrierTakesOnlyItsOwnArea) {
    OverlayRoute::Options snack;
    snack.kind = OverlayRoute::Kind::free;
    snack.modal = false;
    snack.placement = Qt::AlignBottom | Qt::AlignHCenter;
    snack.margin = 16;
    auto* content = box({300, 48});
    const auto route = layer->show(content, snack);
    EXPECT_EQ(content->mapTo(&window, QPoint(0, 0)), QPoint(250, 536));
    EXPECT_TRUE(layer->mask().contains(QPoint(300, 550)));
    EXPECT_FALSE(layer->mask().contains(QPoint(10, 10))) << "the page keeps its clicks";

    // A page added to the window later stays under the layer.
    auto* later = new QWidget(&window);
    later->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.children().last(), layer);
}

TEST(OverlayLayer, AWindowThatGoesEndsItsLayersWithoutAValue) {
    auto window = std::make_unique<QWidget>();
    auto* layer = new OverlayLayer(window.get());
    auto* content = new QWidget;
    const auto route = layer->show(content, {});
    auto waiting = route->result();
    window.reset();
    EXPECT_FALSE(route->isOpen());
    EXPECT_FALSE(runSync(std::move(waiting)).isValid());
    route->close(1); // a late close changes nothing
}

// The focus comes back to what opened a layer, whichever way the layer went and whatever
// happened to the opener meanwhile.
TEST(OverlayLayerFocus, ClosingGivesTheFocusBackToTheOpenerOrItsNearestLivingNeighbour) {
    QWidget window;
    window.resize(600, 400);
    auto* column = new QWidget(&window);
    column->setGeometry(0, 0, 200, 400);
    auto* first = new QPushButton("first", column);
    first->setGeometry(0, 0, 200, 40);
    auto* opener = new QPushButton("opener", column);
    opener->setGeometry(0, 200, 200, 40);
    auto* near = new QPushButton("near", column);
    near->setGeometry(0, 260, 200, 40);
    auto* layer = new OverlayLayer(&window);
    layer->setReducedMotion([] { return true; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto dialog = [&] {
        auto* content = new QWidget;
        content->setFixedSize(200, 100);
        (new QPushButton("ok", content))->setGeometry(0, 0, 100, 40);
        return layer->show(content, {});
    };

    // The opener let the focus go before the layer opened, as a long-press menu does.
    opener->setFocus();
    opener->clearFocus();
    auto route = dialog();
    ASSERT_NE(QApplication::focusWidget(), opener);
    route->close();
    EXPECT_EQ(QApplication::focusWidget(), opener) << "after the opener let the focus go";

    // A menu that opened a dialog and closed under it: the dialog gives it back to the menu's opener.
    opener->setFocus();
    auto menu = dialog();
    QWidget* item = menu->content()->findChild<QPushButton*>();
    item->setFocus();
    auto inner = dialog();
    menu->close();
    EXPECT_NE(QApplication::focusWidget(), opener) << "the dialog above keeps the focus";
    inner->close();
    EXPECT_EQ(QApplication::focusWidget(), opener) << "through a menu closed meanwhile";

    // The opener went while the dialog showed: its nearest neighbour takes the focus.
    opener->setFocus();
    route = dialog();
    delete opener;
    route->close();
    EXPECT_EQ(QApplication::focusWidget(), near) << "after the opener was deleted";

    // Its whole column went too: the focus stays in the window, not nowhere.
    near->setFocus();
    route = dialog();
    delete column;
    route->close();
    EXPECT_NE(QApplication::focusWidget(), nullptr);
}

// A dialog opened over a layer on its way out (a menu's row that asks before it acts) blurs the
// page without that layer once it has gone, not the picture it took while the layer still showed.
TEST_F(OverlayLayerTest, ADialogOverALayerThatGoesBlursWhatStandsBeneathWithoutIt) {
    OverlayRoute::Options free;
    free.kind = OverlayRoute::Kind::free;
    auto* menu = box({200, 200});
    menu->setAutoFillBackground(true);
    QPalette red = menu->palette();
    red.setColor(QPalette::Window, Qt::red);
    menu->setPalette(red);
    const auto menuRoute = layer->show(menu, free);
    driver.step(300);
    const QPoint inMenu = menu->mapTo(&window, menu->rect().center()) + QPoint(0, 70);

    OverlayRoute::Options options;
    options.barrier = QColor(0, 0, 0, 0);
    options.blurSigma = 4;
    options.dismissOnBarrier = false;
    auto* content = box({100, 60});
    const auto dialog = layer->show(content, options);
    driver.step(300);
    auto* blur = content->parentWidget()->findChild<BackdropBlur*>();
    ASSERT_NE(blur, nullptr);
    ASSERT_TRUE(menuRoute->isOpen());
    const QPoint middle = blur->mapFrom(&window, inMenu);
    blur->grab();
    const auto redAt = [&] {
        const QImage seen = blur->lastBackdrop();
        const QColor c = seen.pixelColor(middle * seen.devicePixelRatio());
        return c.red() > 200 && c.green() < 80 && c.blue() < 80;
    };
    ASSERT_TRUE(redAt()) << "the menu stood beneath as the dialog opened";

    menuRoute->close();
    driver.step(400);
    ASSERT_FALSE(menuRoute->isOpen());
    blur->grab();
    EXPECT_FALSE(redAt()) << "the dialog still blurs the menu that has gone";
    EXPECT_TRUE(dialog->isOpen());
}
