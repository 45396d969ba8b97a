// The Gaussian blur's sigma is a standard deviation, and the backdrop is what lies under the widget.

#include "zanth_common/ui/primitives/backdrop_blur.h"
#include "zanth_common/ui/primitives/box_shadow_effect.h"
#include "zanth_common/ui/primitives/gaussian_blur.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace zanth;

namespace {

class Fill : public QWidget {
public:
    Fill(QColor colour, QWidget* parent) : QWidget(parent), m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// Spread of the red channel along row y: its mean and variance.
std::pair<double, double> spread(const QImage& image, int y) {
    double sum = 0, first = 0, second = 0;
    for (int x = 0; x < image.width(); ++x) {
        const double v = qRed(image.pixel(x, y));
        sum += v;
        first += v * x;
        second += v * x * x;
    }
    const double mean = first / sum;
    return {mean, second / sum - mean * mean};
}

} // namespace

TEST(GaussianBlur, TheSpreadOfALineIsSigma) {
    struct Case {
        double sigma;
        double tolerance; // relative, of the variance
    };
    for (const Case c :
         {Case{2, 0.05}, Case{4, 0.03}, Case{5, 0.06}, Case{8, 0.06}, Case{10, 0.06}, Case{15, 0.06}}) {
        // A white band 21 wide: bright enough that the tails survive 8-bit rounding; its own
        // variance is (21² - 1) / 12.
        QImage band(401, 31, QImage::Format_ARGB32_Premultiplied);
        band.fill(Qt::black);
        for (int y = 0; y < band.height(); ++y) {
            for (int x = 190; x <= 210; ++x)
                band.setPixel(x, y, qRgb(255, 255, 255));
        }
        const QImage blurred = gaussianBlur(band, c.sigma);
        ASSERT_EQ(blurred.size(), band.size());
        const auto [mean, variance] = spread(blurred, 15);
        EXPECT_NEAR(mean, 200, 0.6) << "sigma " << c.sigma;
        EXPECT_NEAR(variance - (21.0 * 21.0 - 1) / 12, c.sigma * c.sigma, c.tolerance * c.sigma * c.sigma)
            << "sigma " << c.sigma;
    }
}

TEST(GaussianBlur, AFlatPictureStaysFlatAndSigmaZeroChangesNothing) {
    QImage flat(120, 80, QImage::Format_ARGB32_Premultiplied);
    flat.fill(QColor(10, 120, 200));
    for (double sigma : {3.0, 10.0}) {
        const QImage blurred = gaussianBlur(flat, sigma);
        for (const QPoint at : {QPoint(0, 0), QPoint(119, 79), QPoint(60, 40)})
            EXPECT_EQ(blurred.pixel(at), flat.pixel(at)) << "edges are clamped, sigma " << sigma;
    }
    QImage sharp = flat;
    sharp.setPixel(5, 5, qRgb(255, 0, 0));
    EXPECT_EQ(gaussianBlur(sharp, 0), sharp);
}

TEST(BackdropBlur, BlursWhatIsBelowAndNothingAbove) {
    QWidget window;
    window.resize(200, 100);
    auto* left = new Fill(Qt::red, &window);
    left->setGeometry(0, 0, 100, 100);
    auto* right = new Fill(Qt::blue, &window);
    right->setGeometry(100, 0, 100, 100);
    auto* blur = new BackdropBlur(5, &window);
    blur->setGeometry(50, 20, 100, 60);
    auto* above = new Fill(Qt::green, &window);
    above->setGeometry(0, 0, 200, 10);

    const QImage below = grabBelow(blur, blur->rect().adjusted(0, -20, 0, 0));
    EXPECT_EQ(below.pixelColor(10, 5), QColor(Qt::red)) << "a sibling above is left out";
    EXPECT_EQ(below.pixelColor(90, 30), QColor(Qt::blue));

    const QImage shown = window.grab().toImage();
    const QColor edge = shown.pixelColor(100, 50);
    EXPECT_GT(edge.red(), 60);
    EXPECT_GT(edge.blue(), 60) << "the border between red and blue is mixed";
    EXPECT_EQ(shown.pixelColor(55, 50).red(), 255) << "far from the border it stays red";
    EXPECT_FALSE(blur->lastBackdrop().isNull());

    // The optimized mode: no blur, the page shows as it is, under the tint.
    blur->setEffectsOff([] { return true; });
    blur->setTint(QColor(255, 255, 255, 0));
    const QImage plain = window.grab().toImage();
    EXPECT_EQ(plain.pixelColor(99, 50), QColor(Qt::red));
    EXPECT_EQ(plain.pixelColor(100, 50), QColor(Qt::blue));
    EXPECT_TRUE(blur->lastBackdrop().isNull());
}

TEST(BackdropBlur, AWideBlurDrawnFromASmallerGrabStillSpreadsBySigma) {
    QWidget window;
    window.resize(400, 120);
    auto* left = new Fill(Qt::red, &window);
    left->setGeometry(0, 0, 200, 120);
    auto* right = new Fill(Qt::blue, &window);
    right->setGeometry(200, 0, 200, 120);
    auto* blur = new BackdropBlur(10, &window);
    blur->setCapture(BackdropBlur::Capture::snapshot);
    blur->setGeometry(window.rect());
    const QImage shown = window.grab().toImage();
    ASSERT_EQ(blur->lastBackdrop().size(), blur->size()) << "drawn back at the full size";
    auto redShare = [&](int x) {
        const QColor c = shown.pixelColor(x, 60);
        return double(c.red()) / std::max(1, c.red() + c.blue());
    };
    // One sigma before the border a Gaussian edge keeps about 84 % of its side, three sigmas
    // nearly all; the border itself is half and half.
    EXPECT_NEAR(redShare(190), 0.84, 0.07);
    EXPECT_NEAR(redShare(200), 0.5, 0.08);
    EXPECT_GT(redShare(165), 0.97);
    EXPECT_LT(redShare(235), 0.03);
}

// The page's widgets that draw through an effect (an app bar's shadow, a raised button's) are
// captured where they are, whatever the capture's scale: the backdrop is the page in place.
TEST(BackdropBlur, ASmallerGrabKeepsEveryWidgetInItsPlace) {
    QWidget window;
    window.resize(400, 300);
    auto* page = new Fill(Qt::white, &window);
    page->setGeometry(window.rect());
    // A bar drawn through an effect, as the app bar's shadow is.
    auto* bar = new Fill(Qt::blue, page);
    bar->setGeometry(0, 40, 400, 60);
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    bar->setGraphicsEffect(shadow);
    // A picture lower down, in a child of a child, with a shadow of its own (a button's).
    auto* holder = new QWidget(page);
    holder->setGeometry(50, 150, 300, 120);
    auto* picture = new Fill(Qt::red, holder);
    picture->setGeometry(20, 20, 100, 60);
    auto* raised = new QGraphicsDropShadowEffect;
    raised->setBlurRadius(6);
    raised->setOffset(0, 1);
    picture->setGraphicsEffect(raised);
    auto* over = new QWidget(&window);
    over->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Probe {
        QPoint at; // in the window
        QColor colour;
    };
    const Probe probes[] = {
        {{200, 20}, Qt::white}, {{200, 70}, Qt::blue}, {{200, 130}, Qt::white},
        {{120, 200}, Qt::red},  {{300, 200}, Qt::white}, {{60, 160}, Qt::white},
    };
    for (const double scale : {1.0, 0.5, 0.25}) {
        SCOPED_TRACE(scale);
        const QImage grabbed = grabBelow(over, over->rect(), scale);
        const double perPoint = double(grabbed.width()) / over->width();
        for (const Probe& probe : probes) {
            const QColor seen = grabbed.pixelColor(QPointF(QPointF(probe.at) * perPoint).toPoint());
            const auto near = [](int a, int b) { return std::abs(a - b) <= 40; };
            EXPECT_TRUE(near(seen.red(), probe.colour.red()) && near(seen.green(), probe.colour.green()) &&
                        near(seen.blue(), probe.colour.blue()))
                << "at " << probe.at.x() << "," << probe.at.y() << ": " << seen.name().toStdString() << " for "
                << probe.colour.name().toStdString();
        }
    }
}

// A bar drawn through an effect inside a page that stands away from its parent's corner (a page
// beside the rail and the messenger column): in its place, not once more by the page's offset.
TEST(BackdropBlur, AnEffectsWidgetInAnOffsetPageStaysInItsPlace) {
    QWidget window;
    window.resize(500, 400);
    auto* shell = new Fill(Qt::white, &window);
    shell->setGeometry(window.rect());
    auto* page = new Fill(Qt::white, shell);
    page->setGeometry(150, 50, 340, 340);
    auto* bar = new Fill(Qt::blue, page);
    bar->setGeometry(0, 0, 340, 40);
    // The kit's own shadow, as the app bar has it.
    BoxShadow shadow;
    shadow.colour = QColor(0, 0, 0, 60);
    shadow.blurRadius = 6;
    shadow.offset = QPointF(0, 2);
    bar->setGraphicsEffect(new BoxShadowEffect({shadow}));
    auto* over = new QWidget(&window);
    over->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QImage grabbed = grabBelow(over, over->rect(), 1.0);
    const double perPoint = double(grabbed.width()) / over->width();
    const auto at = [&](int x, int y) { return grabbed.pixelColor(QPointF(QPointF(x, y) * perPoint).toPoint()); };
    EXPECT_EQ(at(320, 70).name(), QColor(Qt::blue).name()) << "the bar in its place";
    EXPECT_EQ(at(460, 120).name(), QColor(Qt::white).name()) << "no bar where the page's offset once more puts it";
    EXPECT_EQ(at(100, 70).name(), QColor(Qt::white).name());
}
