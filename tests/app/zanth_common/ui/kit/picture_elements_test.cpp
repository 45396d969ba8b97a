// The elements on pictures: the frosted label, the draft mark and the picture button.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/image_cache.h"
#include "zanth_common/services/network/image_file_service.h"
#include "zanth_common/services/network/image_request_headers.h"
#include "zanth_common/services/network/network_image_loader.h"
#include "zanth_common/ui/kit/bubble_box.h"
#include "zanth_common/ui/kit/imaged_button.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_draft.h"
#include "zanth_common/ui/kit/zanth_image_services.h"
#include "zanth_common/ui/primitives/backdrop_blur.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// Checks the label, the draft mark and the button that sit on pictures by reading back their
// geometry, text and grabbed pixels. The striped widget gives the blur something to smooth: 2
// black columns in every 4, with the page's own background between them. The button tests share a
// fixture that connects the kit to an image loader before a tile is made, keeps the settings in a
// temporary directory, and has a test stand that serves the picture and records the requests for
// it.
class Stripes : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (int x = 0; x < width(); x += 4)
            p.fillRect(x, 0, 2, height(), Qt::black);
    }
};

} // namespace

TEST(BubbleBox, CutsALongTextOnOneLineAndBlursAlsoInTheOptimizedMode) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    Stripes page;
    page.resize(300, 100);
    auto* bubble =
        new BubbleBox(kit, {QStringLiteral("Обложка новости с очень длинным названием"), {}, {}}, &page);
    // The width of 120 is what forces the cut. The height follows the hint, which is the label's
    // own plus 8.
    bubble->setGeometry(10, 10, 120, bubble->sizeHint().height());
    page.show();
    EXPECT_EQ(bubble->sizeHint().height(), bubble->label()->sizeHint().height() + 8);
    // Grabbing paints the page and its children at once, so the backdrop checked below comes from
    // a finished paint and no event loop has to run.
    page.grab();
    EXPECT_TRUE(bubble->label()->isTruncated());
    EXPECT_TRUE(bubble->label()->shownText().endsWith(QStringLiteral("…")));
    EXPECT_EQ(bubble->label()->box().lineCount(bubble->label()->width()), 1);
    ASSERT_FALSE(bubble->backdrop()->lastBackdrop().isNull()) << "sigma 5 holds in the optimized mode";
    const QImage backdrop = bubble->backdrop()->lastBackdrop();
    const QColor middle = backdrop.pixelColor(backdrop.width() / 2, backdrop.height() / 2);
    // Without a blur a black column would read 0. The two bounds admit only a mix of the stripe
    // and the ground beside it.
    EXPECT_GT(middle.red(), 40);
    EXPECT_LT(middle.red(), 215) << "black and white stripes blur into grey";
}

TEST(ZanthDraft, ItsThreeLooks) {
    KitContext kit;
    ZanthDraft full(kit, DraftViewMode::full);
    ZanthDraft icon(kit, DraftViewMode::icon);
    ZanthDraft plain(kit, DraftViewMode::withoutBackground);
    EXPECT_EQ(full.text(), "ЧЕРНОВИК");
    EXPECT_EQ(plain.text(), "Черновик");
    EXPECT_EQ(icon.text(), QString());
    EXPECT_EQ(icon.sizeHint(), QSize(28, 28));
    EXPECT_GT(full.sizeHint().width(), icon.sizeHint().width());
    // The mark is never shown, so it needs a size before it can be grabbed. The pixel is at half
    // the height, 28 / 2 = 14, and near the left edge, away from whatever is drawn in the middle.
    icon.resize(icon.sizeHint());
    EXPECT_EQ(icon.grab().toImage().pixelColor(2, 14), QColor(0x42, 0xAB, 0x44));
}

// Tiles are 200 by 150, and the edges expected in the tests are worked out from those two numbers.
class ImagedButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The content service's id is read once per run, at the first picture that needs it.
        zanth::Settings::setCmsAppIdProvider([] { return QStringLiteral("portal"); });
        settings =
            testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
        // The callback reads settings through the fixture when it is called, so settings is filled
        // before this and stays as long as the fixture.
        new ZanthImageServices(kit, loader, [this](const QString& url, const QMap<QString, QString>& extra) {
            return networkImageHeaders(*settings, url, extra);
        });
    }
    // Takes the settings by value, so a test can go on changing its own set and make another tile
    // from it.
    std::unique_ptr<ImagedButton> tile(ImagedButton::Settings s) {
        auto made = std::make_unique<ImagedButton>(kit, std::move(s));
        made->resize(200, 150);
        made->show();
        return made;
    }

    QTemporaryDir dir;
    std::shared_ptr<zanth::Settings> settings;
    testsupport::TestStand stand;
    KitContext kit;
    ImageCacheManager cache;
    ImageFileService files;
    // Initialised from cache and files and therefore declared after them: members are built in the
    // order of declaration and destroyed in reverse.
    NetworkImageLoader loader{cache, files};
};

TEST_F(ImagedButtonTest, TheBottomTextSitsOnTheBottomEdgeAndTheDraftMarkKeepsItsRoom) {
    ImagedButton::Settings s;
    s.bottomText = QStringLiteral("История");
    auto plain = tile(s);
    EXPECT_EQ(plain->topPart(), nullptr);
    // QRect::bottom() is the last row inside the rectangle, so a margin of 12 gives 150 - 12 - 1 =
    // 137. The checks that add 1 to right() or bottom() undo the same offset.
    EXPECT_EQ(plain->bottomText()->geometry().bottom(), 150 - 12 - 1);
    EXPECT_EQ(plain->bottomText()->text(), "История");

    s.topText = QStringLiteral("Очень длинный верхний текст, который не помещается");
    s.draft = true;
    s.draftPosition = DraftPosition::topRight;
    auto drafted = tile(s);
    ASSERT_NE(drafted->topPart(), nullptr);
    EXPECT_EQ(drafted->topPart()->geometry().right() + 1, 200 - 12 - ImagedButton::kDraftRoom);
    EXPECT_EQ(drafted->bottomText()->geometry().right() + 1, 200 - 12) << "only the top part keeps the room";
    const QRect mark = drafted->draftMark()->geometry();
    EXPECT_EQ(mark.top(), 4);
    EXPECT_EQ(mark.right() + 1, 200 - 4);

    // The reserved room follows the mark: now the bottom text gives it up. The mark itself stands
    // 8 from the bottom edge, though only 4 from the top one.
    s.draftPosition = DraftPosition::bottomRight;
    auto bottomDraft = tile(s);
    EXPECT_EQ(bottomDraft->bottomText()->geometry().right() + 1, 200 - 12 - ImagedButton::kDraftRoom);
    EXPECT_EQ(bottomDraft->draftMark()->geometry().bottom() + 1, 150 - 8);
}

TEST_F(ImagedButtonTest, ATapRunsTheCallbackAndTheDarkeningDimsThePicture) {
    int taps = 0;
    ImagedButton::Settings s;
    s.imageUrl = stand.url("/pictures/200x150.png").toString();
    s.bottomText = QStringLiteral("Скидка");
    s.onTap = [&] { ++taps; };
    // Alpha 0x4D is 77 of 255, about 30 %, which leaves about 70 % of the picture's colour.
    s.darkeningColour = QColor::fromRgba(0x4D000000);
    s.inBubble = true;
    s.topText = QStringLiteral("Обложка");
    auto button = tile(s);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return button->image()->state() != UIImageView::State::loading; }, 10000));
    // The wait ends on any state but loading, a failure included, so success needs its own check.
    EXPECT_EQ(button->image()->state(), UIImageView::State::loaded);
    const QColor dimmed = button->grab().toImage().pixelColor(100, 80);
    // Darkened by black at 30 %: about two thirds of each channel.
    EXPECT_NEAR(dimmed.red(), 0x42 * 0.68, 5);
    // Exact blending gives 171 * 0.698, about 119, against 116 here; the tolerance of 5 covers
    // that difference.
    EXPECT_NEAR(dimmed.green(), 0xAB * 0.68, 5);
    EXPECT_NE(qobject_cast<BubbleBox*>(button->topPart()), nullptr);

    // The click goes to the inner surface, since an event sent by the test reaches just the widget
    // it names.
    QTest::mouseClick(button->surface(), Qt::LeftButton, {}, QPoint(100, 80));
    EXPECT_EQ(taps, 1);
    const auto recorded = stand.requests("/pictures/200x150.png");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].header(u"App-Id"), "portal") << "the content-image headers go along";
}
