// The media viewers and the payslips against the stand: the payslips' months, the chosen month's
// tile, no months and the load; the PDF viewer with the stand's payslip, while it downloads and
// when what came is no PDF; the camera page over the camera plug-in's test pattern, live and with
// the photo taken; the photo gallery over the stand's pictures (its title and strip, the
// bars hidden, zoomed, one picture) and the plain image viewer.

#include "program_at_stand.h"
#include "shots.h"

#include "plugins/camera/camera_plugin.h"
#include "plugins/camera/camera_service.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/platform/camera_capture.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/camera/camera_page.h"
#include "zanth_media/module/media_routes.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_media/viewers/pdf_view_page.h"
#include "zanth_media/viewers/photo_gallery_page.h"
#include "zanth_media/viewers/zanth_image_viewer.h"
#include "zanth_profile/payslips/pages/payslips_page.h"
#include "zanth_profile/payslips/stores/payslips_state_local.h"

using namespace zanth;
using namespace zanth::profile;

namespace screens {

namespace {

const QString kPayslipsAt = QStringLiteral("/home/profile/payslips");

// Tells the stand how to answer a request: the JSON names the method and path, then the reply as
// "json" or "body", with "delayMs" to hold it back. It has to be sent before the page makes that
// request.
void script(ProgramAtStand& program, const QByteArray& json) {
    program.stand().control("POST", QStringLiteral("/_stand/script"), json);
}

// The payslips page built anew, in the state asked for.
ProgramAtStand& atPayslips(ScreensEnv& env, int width, std::optional<PayslipsPage::Shows> shows,
                           const QByteArray& scripted = {}) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(width);
    // Leaving for the profile page first is what makes the payslips page new: the shot before may
    // have ended on the same route, with a month chosen or another reply loaded.
    program.router().go(QStringLiteral("/home/profile"));
    program.reach(QStringLiteral("/home/profile"));
    settle(200);
    // The script goes in between the two routes: after the old page is left, and before the new
    // one asks for its periods.
    if (!scripted.isEmpty())
        script(program, scripted);
    program.router().go(kPayslipsAt);
    program.reach(kPayslipsAt);
    auto* page = program.waitFor<PayslipsPage>();
    // Without a state asked for, the page is drawn as it stands after the short settle. With one,
    // a page that never came keeps the condition false, so the wait runs to its limit instead of
    // reading through null.
    if (shows)
        settleUntil([page, shows] { return page && page->shows() == *shows; }, 10000);
    settle(400);
    return program;
}

// The PDF viewer over the payslips with this attachment.
ProgramAtStand& atPdf(ScreensEnv& env, int width, const QString& query,
                      std::optional<PdfViewPage::Shows> shows, const QByteArray& scripted = {}) {
    // The payslips load with the stand's own reply here; the script for the viewer is sent only
    // afterwards, so it cannot disturb the page beneath.
    ProgramAtStand& program = atPayslips(env, width, PayslipsPage::Shows::periods);
    if (!scripted.isEmpty())
        script(program, scripted);
    ZanthRouter* router = &program.router();
    const QString base = ServiceRegistry::instance().get<ApiClient>().backendUrl();
    // The task may still be running when this function returns, so it takes the router's pointer
    // and copies of both strings instead of references to locals.
    spawn(
        router,
        [router, base, query]() -> QCoro::Task<void> {
            auto opening = nav::goToPdfViewPage(
                *router, Attachment{QStringLiteral("Октябрь 2023 г."),
                                    base + QStringLiteral("/lumo-user-auth/api/v1/rl/download?") + query});
            co_await std::move(opening);
        },
        "screens: the PDF viewer");
    auto* viewer = program.waitFor<PdfViewPage>();
    // The state is the viewer's own: "document" for a file it can show, "loading" while the
    // download is held back, "failure" for content that is no PDF.
    if (shows)
        settleUntil([viewer, shows] { return viewer && viewer->shows() == *shows; }, 10000);
    settle(600);
    return program;
}


// The signed-in program at its home page, where the viewers open over.
ProgramAtStand& atHome(ScreensEnv& env, int width) {
    // Each viewer shot starts by going to the home page, so what lies under the viewer does not
    // depend on the shot before.
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(width);
    program.router().go(QStringLiteral("/home"));
    program.reach(QStringLiteral("/home"));
    return program;
}

// The stand's pictures in a few colours, at the size of a photo.
QList<QString> standPictures(int count) {
    static const char* const colours[] = {"3E7BBF", "42AB44", "E8A33D", "9B59B6", "D9534F"};
    const QString base = ServiceRegistry::instance().get<ApiClient>().backendUrl();
    QList<QString> out;
    // The colours repeat after five: pictures 0 to 4 differ, and number 5 would be blue like
    // number 0. With a count of 0 the list is empty.
    for (int i = 0; i < count; ++i)
        out << base + QStringLiteral("/pictures/1600x1000.png?color=") + QLatin1String(colours[i % 5]);
    return out;
}

// Waits until the pictures of the viewer's pages near the current one came (or failed).
void settlePictures(PhotoPager* pager) {
    settleUntil(
        [pager] {
            // Only a picture in the loading state holds the wait up. A page without a picture view
            // is passed over, and a failed picture counts as finished, so one bad address does not
            // use up the whole wait.
            for (int i = 0; i < pager->pageCount(); ++i) {
                auto* view = qobject_cast<UIImageView*>(pager->pictureAt(i));
                if (view && view->state() == UIImageView::State::loading)
                    return false;
            }
            return true;
        },
        10000);
    settle(400);
}

// The content gallery over the home page, in the state the change leaves it in; the shot closes it.
QImage galleryShot(ScreensEnv& env, int width, int count, int index, std::optional<QString> title,
                   const std::function<void(PhotoGalleryPage&)>& change = {}) {
    ProgramAtStand& program = atHome(env, width);
    ServiceRegistry* registry = &ServiceRegistry::instance();
    const QList<QString> urls = standPictures(count);
    spawn(
        &program.router(),
        [registry, urls, index, title]() -> QCoro::Task<void> {
            // The index counts from 0: 2 with five pictures opens the third, the "3 из 5" of the
            // captions.
            auto opening = goToCMSPhotoGalleryPage(*registry, urls, index, title);
            co_await std::move(opening);
        },
        "screens: the gallery");
    auto* gallery = program.waitFor<PhotoGalleryPage>();
    // With no gallery there is nothing to change or close, so the shot shows whatever the program
    // has on screen.
    if (!gallery)
        return program.grab();
    settlePictures(gallery->pager());
    // The change comes after the pictures have settled, so that zooming, for one, works on a
    // loaded picture; the wait after it lets the result be drawn.
    if (change) {
        change(*gallery);
        settle(600);
    }
    // The picture has to be taken before the gallery is closed. The wait after closing keeps the
    // viewer from lingering into the next shot.
    QImage image = program.grab();
    gallery->close();
    settle(300);
    return image;
}

// Goes the way of the gallery shot, with the plain viewer and no change step: index 1 of four
// pictures is the second, as the caption says. The viewer is dismissed after the grab.
QImage viewerShot(ScreensEnv& env, int width) {
    ProgramAtStand& program = atHome(env, width);
    ServiceRegistry* registry = &ServiceRegistry::instance();
    const QList<QString> urls = standPictures(4);
    spawn(
        &program.router(),
        [registry, urls]() -> QCoro::Task<void> {
            auto opening = goToImageViewer(*registry, 1, std::nullopt, urls);
            co_await std::move(opening);
        },
        "screens: the image viewer");
    auto* viewer = program.waitFor<ZanthImageViewer>();
    if (!viewer)
        return program.grab();
    settlePictures(viewer->pager());
    QImage image = program.grab();
    viewer->dismiss();
    settle(300);
    return image;
}

// The camera page over the plug-in's test pattern (the deployment asks for it), as the program
// on a machine without a camera shows it; with the photo taken when asked.
ProgramAtStand& atCamera(ScreensEnv& env, int width, bool photoTaken) {
    ProgramAtStand& program = atHome(env, width);
    // The screens run without the host's engine: the plug-in's service is made here.
    static const std::unique_ptr<plugins::CameraService> service = plugins::createCameraService();
    // The capture gets a bare pointer, so the service must outlive it: being static, it is made on
    // the first call and kept until the program ends. The registration comes before the camera
    // page is opened, so the page can find it.
    ServiceRegistry::instance().registerSingleton<CameraCapture>(std::make_shared<PluginCameraCapture>(service.get()));
    ZanthRouter* router = &program.router();
    spawn(
        router,
        [router]() -> QCoro::Task<void> {
            auto opening = goToCameraPage(*router);
            co_await std::move(opening);
        },
        "screens: the camera");
    auto* page = program.waitFor<CameraPage>();
    // The live picture has to be there before the button is pressed, and it is also the state that
    // the shot without a photo shows.
    settleUntil([page] { return page && page->shows() == CameraPage::Shows::preview; }, 10000);
    if (page && photoTaken) {
        // The button's surface is triggered directly, with no mouse event; the page then has to
        // pass from the preview to the picture it took.
        page->cameraButton()->surface()->trigger();
        settleUntil([page] { return page && page->shows() == CameraPage::Shows::picture; }, 10000);
    }
    settle(400);
    return program;
}

} // namespace

// These shots have no area of their own: addMediaShots calls this function, so they belong to
// "media" and come first in it. The lambdas hold env by reference, so it must live until the last
// shot is drawn.
void addCameraShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("camera"), QStringLiteral("Камера: тестовая картинка"), kWide,
                  [&env](QSize size) { return atCamera(env, size.width(), false).grab(); }});
    shots.append({QStringLiteral("camera_photo"), QStringLiteral("Камера: снимок сделан"), kWide,
                  [&env](QSize size) { return atCamera(env, size.width(), true).grab(); }});
}

void addGalleryShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("photo_gallery"), QStringLiteral("Фотогалерея: 3 из 5"), kWide,
                  [&env](QSize size) { return galleryShot(env, size.width(), 5, 2, std::nullopt); }});
    shots.append({QStringLiteral("photo_gallery_hidden"), QStringLiteral("Фотогалерея: панели скрыты"), kWide,
                  [&env](QSize size) {
                      // This is a toggle, so it hides the bars only because the gallery has just
                      // been opened with them shown.
                      return galleryShot(env, size.width(), 5, 2, std::nullopt,
                                         [](PhotoGalleryPage& page) { page.state().toggleInfoHidden(); });
                  }});
    shots.append({QStringLiteral("photo_gallery_zoomed"), QStringLiteral("Фотогалерея: увеличено"), kWide,
                  [&env](QSize size) {
                      return galleryShot(env, size.width(), 5, 2, std::nullopt, [](PhotoGalleryPage& page) {
                          // Zooms 2.5 times about a point left of and above the middle: on a page
                          // of 1280 x 720 that is (384, 288).
                          page.pager()->zoomBy(2.5, QPointF(page.width() * 0.3, page.height() * 0.4));
                      });
                  }});
    shots.append({QStringLiteral("photo_gallery_single"), QStringLiteral("Фотогалерея: одно фото"), kNarrow,
                  [&env](QSize size) {
                      // The one gallery shot that passes a title; with a single picture, 0 is the
                      // only valid index.
                      return galleryShot(env, size.width(), 1, 0, QStringLiteral("Жизнь офиса"));
                  }});
    shots.append({QStringLiteral("image_viewer"), QStringLiteral("Просмотр изображений: 2 из 4"), kWide,
                  [&env](QSize size) { return viewerShot(env, size.width()); }});
}

void addMediaShots(QList<Shot>& shots, ScreensEnv& env) {
    addCameraShots(shots, env);
    shots.append(
        {QStringLiteral("payslips"), QStringLiteral("Расчетный лист: месяц не выбран"), kWide,
         [&env](QSize size) { return atPayslips(env, size.width(), PayslipsPage::Shows::periods).grab(); }});
    shots.append({QStringLiteral("payslips_tile"), QStringLiteral("Расчетный лист: плитка месяца"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atPayslips(env, size.width(), PayslipsPage::Shows::periods);
                      // Chooses the first month by calling the dropdown's own handler, without
                      // opening its list. The items are copied first, so the chosen one stays
                      // valid even if the handler changes the settings. With no items or no
                      // handler, the page is drawn with no month chosen.
                      if (auto* page = program.find<PayslipsPage>(); page && page->dropdown()) {
                          const auto items = page->dropdown()->settings().items;
                          if (!items.isEmpty() && page->dropdown()->settings().onChanged)
                              page->dropdown()->settings().onChanged(items.first());
                      }
                      settle(400);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("payslips_empty"), QStringLiteral("Расчетный лист: нет листов"), kWide,
                  [&env](QSize size) {
                      // A successful reply with an empty list, which the page shows as "empty" and
                      // not as an error.
                      return atPayslips(env, size.width(), PayslipsPage::Shows::empty,
                                        QByteArrayLiteral(
                                            R"({"method":"GET","path":"/lumo-user-auth/api/v1/rl/periods",)"
                                            R"("json":{"success":true,"errors":[],"data":{"rlList":[]}}})"))
                          .grab();
                  }});
    shots.append(
        {QStringLiteral("payslips_loading"), QStringLiteral("Расчетный лист: загрузка"), kWide,
         [&env](QSize size) {
             // The reply is held for 3000 ms. The wait ends as soon as the page shows its loading
             // state, and the grab follows about 400 ms later, well before the reply. The main
             // loop then releases what is still held, so the next shot does not wait for it.
             return atPayslips(
                        env, size.width(), PayslipsPage::Shows::loading,
                        QByteArrayLiteral(
                            R"({"method":"GET","path":"/lumo-user-auth/api/v1/rl/periods",)"
                            R"("delayMs":3000,"json":{"success":true,"errors":[],"data":{"rlList":[]}}})"))
                 .grab();
         }});
    shots.append(
        {QStringLiteral("payslips_narrow"), QStringLiteral("Расчетный лист: узкое окно"), kNarrow,
         [&env](QSize size) { return atPayslips(env, size.width(), PayslipsPage::Shows::periods).grab(); }});
    shots.append({QStringLiteral("pdf_view"), QStringLiteral("Просмотр PDF: расчетный лист"), kWide,
                  [&env](QSize size) {
                      return atPdf(env, size.width(),
                                   QStringLiteral("periodBeginDate=2023-10-01&periodEndDate=2023-10-31"),
                                   PdfViewPage::Shows::document)
                          .grab();
                  }});
    shots.append(
        {QStringLiteral("pdf_view_loading"), QStringLiteral("Просмотр PDF: загрузка"), kWide,
         [&env](QSize size) {
             // Held back like the periods above, but on the download path, so the payslips page
             // beneath loads normally. The viewer settles for 600 ms of the 3000, so the body, a
             // bare PDF header, has not arrived when the picture is taken.
             return atPdf(env, size.width(),
                          QStringLiteral("periodBeginDate=2023-11-01&periodEndDate=2023-11-30"),
                          PdfViewPage::Shows::loading,
                          QByteArrayLiteral(R"({"method":"GET","path":"/lumo-user-auth/api/v1/rl/download",)"
                                            R"("delayMs":3000,"body":"%PDF-1.4"})"))
                 .grab();
         }});
    shots.append({QStringLiteral("pdf_view_failure"), QStringLiteral("Просмотр PDF: не удалось отобразить"),
                  kWide, [&env](QSize size) {
                      // Nothing is scripted here: the failure comes from the stand's own answer
                      // for these months.
                      return atPdf(env, size.width(),
                                   QStringLiteral("periodBeginDate=2024-02-01&periodEndDate=2024-02-29"),
                                   PdfViewPage::Shows::failure)
                          .grab();
                  }});
}

// Two areas come from this file, so the galleries can be registered apart from the payslips, PDF
// and camera shots. Both objects are built during static initialization, before main asks for the
// registered shots.
const ShotsArea kMediaShotsArea(QStringLiteral("media"), addMediaShots);
const ShotsArea kGalleryShotsArea(QStringLiteral("gallery"), addGalleryShots);

} // namespace screens
