// The checkbox's painter: the outline alone, the green fill with its white check, the inset
// outline halfway through the animation, and the tap areas.

#include "common/qt_printers.h"
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

// The box's picture on white; (0, 0) is the 18 px square's corner.
QImage picture(ZanthCheckbox& box) {
    box.resize(box.sizeHint());
    QImage image(box.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    box.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor at(const QImage& image, const ZanthCheckbox& box, QPointF inSquare) {
    const QPointF origin = QRectF(box.rect()).center() - QPointF(9, 9);
    const QPointF p = origin + inSquare;
    return image.pixelColor(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

bool near(QColor a, QColor b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

ZanthCheckbox::Settings settings(bool value) {
    ZanthCheckbox::Settings s;
    s.value = value;
    s.onChanged = [](bool) {};
    s.tapTargetSize = CheckboxTapTarget::shrinkWrap;
    return s;
}

} // namespace

TEST(ZanthCheckbox, UncheckedIsOnlyTheGreyOutlineCheckedIsGreenWithAWhiteMark) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        KitContext kit(brightness);
        ZanthCheckbox unchecked(kit, settings(false));
        const QImage off = picture(unchecked);
        EXPECT_TRUE(near(at(off, unchecked, {0.5, 9}), QColor::fromRgba(ZanthCheckbox::outlineColour), 30));
        EXPECT_EQ(at(off, unchecked, {9, 9}), QColor(Qt::white)); // empty inside
        EXPECT_EQ(at(off, unchecked, {8.5, 11.7}), QColor(Qt::white));

        ZanthCheckbox checked(kit, settings(true));
        const QImage on = picture(checked);
        EXPECT_TRUE(near(at(on, checked, {3, 9}), QColor(0x42, 0xAB, 0x44), 10));
        EXPECT_TRUE(near(at(on, checked, {0.5, 9}), QColor(0x42, 0xAB, 0x44), 60)); // no grey outline over it
        EXPECT_TRUE(near(at(on, checked, {8.5, 11.7}), QColor(Qt::white), 60));
    }
}

// A blocked box (a task not the user's to do) is drawn ticked whatever its value: the half-grey
// fill with its mark greyed, never a plain grey square; enabled boxes keep green and white.
TEST(ZanthCheckbox, ABlockedBoxIsTickedAndGreyedWhateverItsValue) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        KitContext kit(brightness);
        for (const bool value : {false, true}) {
            for (const bool reacts : {false, true}) {
                ZanthCheckbox::Settings s = settings(value);
                s.isDisabled = true;
                if (!reacts)
                    s.onChanged = {};
                ZanthCheckbox box(kit, s);
                const std::string what = std::string(brightness == Brightness::dark ? "dark" : "light") +
                                         (value ? ", ticked" : ", unticked") + (reacts ? ", reacting" : "");
                EXPECT_TRUE(box.shownValue()) << what;
                const QImage image = picture(box);
                const QColor fill = at(image, box, {3, 9});
                // 0xFFBDBDBD at half opacity over the white it lies on.
                EXPECT_TRUE(near(fill, QColor(0xDE, 0xDE, 0xDE), 6)) << what << " " << fill.name().toStdString();
                const QColor mark = at(image, box, {8.5, 11.7});
                EXPECT_TRUE(near(mark, qcolor(kit.theme().colors().disabledCaption), 40))
                    << what << " " << mark.name().toStdString();
                EXPECT_FALSE(near(mark, fill, 20)) << what << ": the mark shows on the fill";
                EXPECT_FALSE(near(mark, QColor(0x42, 0xAB, 0x44), 40)) << what;
            }
        }
    }
}

TEST(ZanthCheckbox, HalfwayTheOutlineIsInsetByOne) {
    testsupport::ManualAnimationDriver clock;
    KitContext kit;
    ZanthCheckbox box(kit, settings(false));
    box.setValue(true);
    // Some frame around the middle shows the outline one pixel inside the square's edge, before
    // the fill takes over.
    bool insetSeen = false;
    bool filledSeen = false;
    for (int step = 0; step < ZanthCheckbox::toggleMs / 2 && box.isAnimating(); ++step) {
        clock.advanceBy(2ms, 2ms);
        const QImage frame = picture(box);
        const QColor edge = at(frame, box, {0.5, 9});
        const QColor inside = at(frame, box, {1.5, 9});
        if (near(edge, QColor(Qt::white), 16) &&
            near(inside, QColor::fromRgba(ZanthCheckbox::outlineColour), 40))
            insetSeen = true;
        if (near(at(frame, box, {4, 9}), QColor(0x42, 0xAB, 0x44), 20))
            filledSeen = true;
    }
    EXPECT_TRUE(insetSeen);
    EXPECT_TRUE(filledSeen);
    clock.advanceBy(std::chrono::milliseconds(ZanthCheckbox::toggleMs));
    EXPECT_FALSE(box.isAnimating());
}

TEST(ZanthCheckbox, OptimizedModeJumpsToTheEnd) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    ZanthCheckbox box(kit, settings(false));
    box.setValue(true);
    EXPECT_FALSE(box.isAnimating());
    const QImage on = picture(box);
    EXPECT_TRUE(near(at(on, box, {3, 9}), QColor(0x42, 0xAB, 0x44), 10));
}

TEST(ZanthCheckbox, TapAreasAndTheReport) {
    KitContext kit;
    ZanthCheckbox::Settings s = settings(false);
    EXPECT_EQ(ZanthCheckbox(kit, s).sizeHint(), QSize(20, 20));
    s.tapTargetSize = CheckboxTapTarget::padded;
    EXPECT_EQ(ZanthCheckbox(kit, s).sizeHint(), QSize(48, 48));

    QList<bool> reports;
    s.onChanged = [&](bool v) { reports << v; };
    ZanthCheckbox box(kit, s);
    box.resize(box.sizeHint());
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_EQ(reports, QList<bool>{true});
    EXPECT_FALSE(box.settings().value); // the owner sets the new value
}
