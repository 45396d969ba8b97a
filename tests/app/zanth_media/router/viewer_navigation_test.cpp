// The viewers' routines over a window with the kit's overlay layer: what they hand back, the
// attached files' hooks, and the content gallery's headers and broken pictures over the stand.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/network/image_cache.h"
#include "zanth_common/services/network/image_file_service.h"
#include "zanth_common/services/network/image_request_headers.h"
#include "zanth_common/services/network/network_image_loader.h"
#include "zanth_common/services/service_registry.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_image_services.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_snack_bar.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_media/viewers/photo_gallery_page.h"
#include "zanth_media/viewers/zanth_image_viewer.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace zanth;
using testsupport::settle;
using testsupport::tap;
using testing_support::runSync;

namespace {

// Opens the viewers over a window with a real overlay host, leaves them by key or button, and
// checks the value the opening coroutine ends with. The coroutine is kept in a local while the
// test works on the page, and runSync collects its result after the page was told to close. The
// services reach the routines through a registry that belongs to the fixture and holds its objects
// by pointers that delete nothing. The second fixture adds a local test server, settings with a
// token and an image loader, so that the requests made for the pictures can be examined.
template <typename T> std::shared_ptr<T> lent(T& object) {
    return std::shared_ptr<T>(&object, [](T*) {});
}

class ViewerNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit.setOptimizedGraphics(true);
        window.resize(800, 700);
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        registry.registerSingleton<KitContext>(lent(kit));
        registry.registerSingleton<ZanthModals>(lent(*modals));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // A test that stopped early may leave a viewer open. Its route is closed while the modals and
    // the kit still exist, and the modals then go before the host they were built on.
    void TearDown() override {
        for (const auto& route : host->routes())
            route->closeNow();
        modals.reset();
    }
    // Searches again on each try, as the page may be created only after the routine has started.
    // Gives null if no visible page turns up in time, so callers assert on it before use.
    template <typename Page> Page* shown() {
        Page* page = nullptr;
        const bool visible = QTest::qWaitFor([&] {
            page = window.findChild<Page*>();
            return page && page->isVisible();
        });
        return visible ? page : nullptr;
    }

    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    // An instance of its own, not the shared one, so nothing registered here reaches another test.
    ServiceRegistry registry;
};

TEST_F(ViewerNavigationTest, TheImageViewerAnswersTheIndexItWasLeftAtOrTheOneItOpenedWith) {
    const QList<QString> urls = {QStringLiteral("https://a.test/1.png"), QStringLiteral("https://a.test/2.png"),
                                 QStringLiteral("https://a.test/3.png"), QStringLiteral("https://a.test/4.png")};
    auto dismissed = goToImageViewer(registry, 3, std::nullopt, urls);
    ZanthImageViewer* viewer = shown<ZanthImageViewer>();
    ASSERT_NE(viewer, nullptr);
    // The index counts from zero and the title from one: index 3 is the fourth picture of four.
    EXPECT_EQ(viewer->title(), QStringLiteral("4 из 4"));
    EXPECT_EQ(viewer->size(), window.size()) << "the viewer takes the whole window";
    // Nothing was turned over, so the answer has to be the opening index, 3.
    QTest::keyClick(viewer->pager(), Qt::Key_Escape);
    EXPECT_EQ(runSync(std::move(dismissed)), 3);

    auto backed = goToImageViewer(registry, 0, std::nullopt, urls);
    viewer = shown<ZanthImageViewer>();
    ASSERT_NE(viewer, nullptr);
    // Two steps from index 0 lead to 2, and the back button hands that over just as Escape would.
    QTest::keyClick(viewer->pager(), Qt::Key_Right);
    QTest::keyClick(viewer->pager(), Qt::Key_Right);
    auto* back = viewer->appBar()->backButton();
    ASSERT_NE(back, nullptr);
    tap(back);
    EXPECT_EQ(runSync(std::move(backed)), 2);

    // Without the window's modals there is nothing to show: the opener stays where it was.
    ServiceRegistry bare;
    // 5 lies beyond the four addresses, which shows that the index comes back exactly as given.
    EXPECT_EQ(runSync(goToImageViewer(bare, 5, std::nullopt, urls)), 5);
}

TEST_F(ViewerNavigationTest, TheAttachedFilesHooksOpenAPictureInTheGalleryAndTellOfAFileTheyCannotShow) {
    ZanthRouter router(declareRouteTree());
    // Built from the fixture's registry, which is why the gallery turns up in the fixture's window
    // although the router has no view.
    const nav::AttachedFilesHooks hooks = attachedFilesHooks(registry);
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.png"));
    // The pixels are left unset, as only a file that decodes is needed.
    QImage(40, 30, QImage::Format_RGB32).save(photo);

    nav::goToOpenAttachedFiles(router, {AttachedFile(photo, 100, AttachedFileType::image)}, 0, hooks);
    PhotoGalleryPage* gallery = shown<PhotoGalleryPage>();
    ASSERT_NE(gallery, nullptr);
    // The path on disk has to become a file URL, because the gallery takes addresses only.
    EXPECT_EQ(gallery->state().params().urls, QList<QString>{QUrl::fromLocalFile(photo).toString()});
    EXPECT_EQ(gallery->strip(), nullptr);
    auto* picture = gallery->pager()->pictureAt(0);
    ASSERT_NE(picture, nullptr);
    // Waits for the end of loading, not for success, so a failed load shows at once in the next
    // check instead of running out the time.
    ASSERT_TRUE(QTest::qWaitFor([picture] { return picture->state() != UIImageView::State::loading; }));
    EXPECT_EQ(picture->state(), UIImageView::State::loaded) << "the user's own file loads";
    gallery->close();
    // The page may outlive close() for a while; waiting until it is gone keeps the last check of
    // this test from finding the old gallery.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window.findChild<PhotoGalleryPage*>(); }));

    // setup.exe is never created: its type alone leads to the message, before anything tries to
    // read the file.
    nav::goToOpenAttachedFiles(router, {AttachedFile(dir.filePath("setup.exe"), 100, AttachedFileType::unknown)}, 0,
                               hooks);
    ASSERT_NE(modals->currentSnackBar(), nullptr);
    EXPECT_EQ(modals->currentSnackBar()->settings().text,
              QStringLiteral("Данный файл нельзя просматривать на устройстве"));
    EXPECT_EQ(window.findChild<PhotoGalleryPage*>(), nullptr);
}

// Puts a server in the place of the back end. The token is meant for this address only, so a
// second server in the test can play the foreign host.
class ContentGalleryOnStand : public ViewerNavigationTest {
protected:
    void SetUp() override {
        ViewerNavigationTest::SetUp();
        // The preferences go to the temporary folder and the secrets stay in memory, so the user's
        // own settings are not touched.
        settings =
            testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
        // Makes this stand the back end that the header routine compares each picture's address
        // with.
        settings->setBackendUri(stand.baseUrl());
        settings->setAccessToken("token-of-now");
        registry.registerSingleton<Settings>(settings);
        // The headers are worked out for each request from the settings as they are then, so a
        // changed token would be used from the next picture on.
        new ZanthImageServices(kit, loader, [this](const QString& url, const QMap<QString, QString>& extra) {
            return networkImageHeaders(*settings, url, extra);
        });
    }
    // True once loading has ended either way, so the caller still has to check for loaded or
    // failed. A null view gives false.
    static bool settled(UIImageView* view) {
        return view && QTest::qWaitFor([view] { return view->state() != UIImageView::State::loading; }, 90000);
    }

    QTemporaryDir dir;
    testsupport::TestStand stand;
    std::shared_ptr<Settings> settings;
    ImageCacheManager cache;
    ImageFileService files;
    // Declared after the cache and the file service it refers to, so it is built last and
    // destroyed first.
    NetworkImageLoader loader{cache, files};
};

TEST_F(ContentGalleryOnStand, TheTokenGoesOnlyToTheBackEndsPicturesAndABrokenOneLeavesTheOthersUsable) {
    // Has a base address different from the stand's, which makes its pictures foreign ones.
    testsupport::TestStand other;
    const QList<QString> urls = {stand.url("/pictures/640x480.png").toString(),
                                 other.url("/pictures/320x240.png").toString(),
                                 stand.url("/pictures/30000x30000.png").toString()};
    auto opening = goToCMSPhotoGalleryPage(registry, urls, 0, QStringLiteral("Новости"));
    PhotoGalleryPage* gallery = shown<PhotoGalleryPage>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->titleText(), QStringLiteral("1 из 3"));
    ASSERT_TRUE(settled(gallery->pager()->pictureAt(0)));
    EXPECT_EQ(gallery->pager()->pictureAt(0)->state(), UIImageView::State::loaded);
    QTest::keyClick(gallery->pager(), Qt::Key_Right);
    ASSERT_TRUE(settled(gallery->pager()->pictureAt(1)));
    EXPECT_EQ(gallery->pager()->pictureAt(1)->state(), UIImageView::State::loaded);
    // The 30000 x 30000 picture is refused by the decoder: the error box, and the gallery goes on.
    QTest::keyClick(gallery->pager(), Qt::Key_Right);
    ASSERT_TRUE(settled(gallery->pager()->pictureAt(2)));
    EXPECT_EQ(gallery->pager()->pictureAt(2)->state(), UIImageView::State::failed);
    // Turning back from the broken picture shows that the gallery still moves and that the picture
    // before it is still on view.
    QTest::keyClick(gallery->pager(), Qt::Key_Left);
    EXPECT_EQ(gallery->titleText(), QStringLiteral("2 из 3"));
    EXPECT_TRUE(gallery->pager()->pictureAt(1)->isVisible());

    const auto own = stand.requests("/pictures/640x480.png");
    ASSERT_FALSE(own.empty());
    // Only the first request is checked here; the loop below goes through the rest for the
    // preview.
    EXPECT_EQ(own.front().header(u"authorization"), "Bearer token-of-now");
    // The thumbnails ask the back end for its preview, with the token too; the other host never
    // gets it.
    bool previewAsked = false;
    for (const auto& request : stand.requests("/pictures/640x480.png"))
        previewAsked = previewAsked || request.query.contains("preview=true");
    EXPECT_TRUE(previewAsked);
    const auto foreign = other.requests("/pictures/");
    // Without this the loop below would also pass if the other server had never been asked.
    ASSERT_FALSE(foreign.empty());
    for (const auto& request : foreign)
        EXPECT_TRUE(request.header(u"authorization").isNull()) << request.path.toStdString();

    QTest::keyClick(gallery->pager(), Qt::Key_Escape);
    // This gallery has no index to hand back, so its wait ends with an invalid value.
    EXPECT_FALSE(runSync(std::move(opening)).isValid());
}

} // namespace
