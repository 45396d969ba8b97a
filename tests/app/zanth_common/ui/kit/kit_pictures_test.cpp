/*
 * Checks that every picture in one table can be read from the program's resources at its expected
 * size and that an image view accepts the same path. The fixed paths are joined by those the alert
 * dialog gives for its four levels, so a renamed picture fails here too.
 */
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"

#include <QByteArray>
#include <QImage>
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using namespace zanth;

namespace {

// The illustrations the screens name by path come with the program, at their own sizes.
TEST(KitPictures, EveryNamedIllustrationLoadsFromTheResources) {
    struct Case {
        // Not owned: it points at a literal or into levelPaths, which therefore has to live as
        // long as the table.
        const char* path;
        QSize size;
    };
    const Case cases[] = {
        {"packages/zanth_common/assets/images/dialogs/empty_results.png", {182, 203}},
        {"packages/zanth_common/assets/images/common/light_house.png", {182, 203}},
        {"packages/zanth_common/assets/images/information/doc1.png", {96, 96}},
        {"packages/zanth_common/assets/images/information/doc2.png", {96, 96}},
        {"packages/zanth_common/assets/images/information/doc3.png", {96, 96}},
        {"packages/zanth_common/assets/images/billboards/billboard_delete_attention.png", {100, 100}},
        {"packages/zanth_common/assets/images/information/ib-info.png", {120, 120}},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Each alert level's picture, as the dialog names it.
    std::vector<QByteArray> levelPaths;
    for (AlertLevel level : {AlertLevel::error, AlertLevel::attention, AlertLevel::success, AlertLevel::info})
        levelPaths.push_back(ZanthAlertDialog::levelPicture(level).toLatin1());
    for (const QByteArray& path : levelPaths)
        all.push_back({path.constData(), {100, 100}});
    KitContext kit;
    for (const Case& c : all) {
        // The prefix ":/" makes it a Qt resource path. A missing or unreadable picture gives a
        // null image of size 0 x 0, which fails the size check.
        const QImage image(QStringLiteral(":/") + QLatin1String(c.path));
        EXPECT_EQ(image.size(), c.size) << c.path;
        UIImageView::Settings settings;
        settings.source = QString::fromLatin1(c.path);
        UIImageView view(kit, settings);
        EXPECT_EQ(view.source(), UIImageView::Source::asset) << c.path;
        // Read right after construction with no events processed, so the view has to load an asset
        // synchronously.
        EXPECT_EQ(view.state(), UIImageView::State::loaded) << c.path;
    }
}

} // namespace
