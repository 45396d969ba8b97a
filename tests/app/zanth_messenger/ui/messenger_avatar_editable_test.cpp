// The editable picture of a channel or group: the entries its sheet offers, what a pick hands
// over, a cancelled pick, and a picture that may not be changed.

#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::messenger;

namespace {

// Tests here run the editable avatar against a real modals object and overlay host inside a shown
// window, while animations move only when the test advances them. The fixture builds that stage
// and offers two helpers: one lets an opened or closing sheet finish its animation, the other
// finds the tiles on screen. Test bodies hand the widget callbacks that append to local lists,
// trigger an entry by mouse or through its action, call run(), and then compare the lists. Those
// locals are captured by reference, so changing one between two taps changes what the next pick
// answers.
QStringList titlesOf(const QList<ActionData>& actions) {
    QStringList titles;
    for (const ActionData& action : actions)
        titles << action.title;
    return titles;
}

class AvatarEditable : public ::testing::Test {
protected:
    void SetUp() override {
        // An animation started after all others stopped would jump to its end: one idle one runs.
        idle.setDuration(1'000'000'000);
        // The duration is about eleven days in milliseconds and run() advances 400 ms at a time,
        // so this animation cannot finish during a test.
        idle.setStartValue(0.0);
        idle.setEndValue(1.0);
        idle.start();
        window.resize(400, 600);
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        window.show();
    }
    // The modals were built on the host, which is a child of the window, so they go first, while
    // the host still exists.
    void TearDown() override { modals.reset(); }
    void run() {
        animations.advanceBy(std::chrono::milliseconds(400));
        testsupport::settle();
    }
    // The search covers the whole tree below the window, hidden tiles included, hence the
    // visibility filter. Call it after run(), when the sheet has finished opening.
    QList<ZanthListTile*> sheetEntries() {
        QList<ZanthListTile*> shown;
        for (ZanthListTile* tile : window.findChildren<ZanthListTile*>())
            if (tile->isVisibleTo(&window))
                shown << tile;
        return shown;
    }

    // Members are destroyed in reverse order: the driver outlives the idle animation, and the kit
    // outlives the window with the widgets built on it.
    testsupport::ManualAnimationDriver animations;
    QVariantAnimation idle;
    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
};

TEST_F(AvatarEditable, TheSheetOffersTheTwoPicksAndTheRemovalOnlyWithAPickedFile) {
    QStringList picked;
    QList<bool> asked;
    QString answer = QStringLiteral("/tmp/picked.png");
    MessengerAvatarEditable::Settings s;
    s.name = QStringLiteral("Проект");
    s.onSelected = [&](const QString& file) { picked << file; };
    // Empty for now, so the first camera request counts as cancelled; assigning a path later makes
    // the same callback deliver a photo.
    std::optional<QString> shot;
    s.cropImage = [&](bool fromCamera) -> QCoro::Task<std::optional<QString>> {
        asked << fromCamera;
        co_return fromCamera ? std::optional<QString>(shot) : std::optional<QString>(answer);
    };
    auto* editable = new MessengerAvatarEditable(kit, modals.get(), s, &window);
    editable->show();
    EXPECT_EQ(titlesOf(editable->menuActions()), (QStringList{"Выбрать фотографию", "Сделать снимок"}));

    // A tap opens the sheet; the chosen entry asks for the picture once the sheet is gone.
    QTest::mouseClick(editable, Qt::LeftButton, {}, QPoint(40, 40));
    run();
    QList<ZanthListTile*> entries = sheetEntries();
    // Stops the test before at(0) could index into an empty list.
    ASSERT_GE(entries.size(), 2);
    testsupport::tap(entries.at(0));
    run();
    EXPECT_EQ(asked, QList<bool>{false});
    EXPECT_EQ(picked, QStringList{answer});

    // The camera entry asks for a shot; a cancelled one hands nothing over, a taken one the photo.
    editable->menuActions().at(1).onTap();
    run();
    // The list is cumulative: false from the gallery entry tapped in the sheet, true from the
    // camera entry.
    EXPECT_EQ(asked, (QList<bool>{false, true}));
    EXPECT_EQ(picked, QStringList{"/tmp/picked.png"}) << "a cancelled shot changes nothing";
    shot = QStringLiteral("/tmp/photo.jpg");
    editable->menuActions().at(1).onTap();
    run();
    EXPECT_EQ(picked, (QStringList{"/tmp/picked.png", "/tmp/photo.jpg"}));

    int removed = 0;
    // Starts from a copy of the current settings, so the callbacks set earlier stay in place.
    MessengerAvatarEditable::Settings withFile = editable->settings();
    withFile.file = QStringLiteral("/tmp/picked.png");
    withFile.onRemove = [&] { ++removed; };
    editable->setSettings(withFile);
    const QList<ActionData> three = editable->menuActions();
    EXPECT_EQ(titlesOf(three), (QStringList{"Выбрать фотографию", "Сделать снимок", "Удалить выбранный"}));
    // The colour is optional and is dereferenced on the next line, so an absent one has to end the
    // test here.
    ASSERT_TRUE(three.at(2).color);
    EXPECT_EQ(three.at(2).color->rgba(), ZanthModals::kCriticalColour);
    // No run() follows, so the removal has to reach the callback within the tap itself.
    three.at(2).onTap();
    EXPECT_EQ(removed, 1);
}

TEST_F(AvatarEditable, APictureThatMayNotBeChangedShowsNoLayerAndOpensNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString file = dir.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(file));

    MessengerAvatarEditable::Settings s;
    s.file = file;
    s.isEditable = false;
    // The callback is supplied so that a wrong pick is reported. ADD_FAILURE suits a coroutine,
    // because the fatal gtest macros contain a plain return.
    s.cropImage = [](bool) -> QCoro::Task<std::optional<QString>> {
        ADD_FAILURE() << "nothing may be picked";
        co_return std::nullopt;
    };
    auto* fixed = new MessengerAvatarEditable(kit, modals.get(), s, &window);
    fixed->show();
    EXPECT_TRUE(fixed->avatar()->showsPicture()) << "the picked file is shown";
    // A sample of the rendered widget shows pure red, so nothing is painted over the picture at
    // that point.
    const QRgb plain = fixed->grab().toImage().pixel(40, 40);
    EXPECT_EQ(QColor(plain), QColor(Qt::red));
    QTest::mouseClick(fixed, Qt::LeftButton, {}, QPoint(40, 40));
    run();
    EXPECT_EQ(host->count(), 0);

    // The same picture while it may be changed lies under the dark layer.
    s.isEditable = true;
    fixed->setSettings(s);
    const QColor darkened(fixed->grab().toImage().pixel(20, 40));
    // Undimmed, the red channel would be 255 as in the sample above; a value under 200 proves the
    // layer is drawn.
    EXPECT_LT(darkened.red(), 200);
}

} // namespace
