/*
 * Draws the sport page in four states: with the content the stand serves, scrolled to its end,
 * with an empty data list, and with a draft. Each shot borrows the shared ProgramAtStand from the
 * env, brings it to its signed-in state, scripts the next search reply if it needs one, and only
 * then opens the page. A wait polls the visible page until its text and pictures or its empty
 * result are there, and the window is grabbed.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_sport/pages/for_homies_sport_page.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>

namespace screens {

namespace {

using zanth::sport::ForHomiesSportPage;

ForHomiesSportPage* shownSportPage() {
    // Hidden instances are passed over, so a page that still exists but is not on show is never
    // returned.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* page : top->findChildren<ForHomiesSportPage*>())
            if (page->isVisible())
                return page;
    return nullptr;
}

// The next content search answers with this reply.
void scriptSearch(ProgramAtStand& program, const QByteArray& reply) {
    // The reply is a bare JSON member such as "json": {...}, without outer braces: it is spliced
    // in after the path, and the closing brace is added here.
    program.stand().control("POST", QStringLiteral("/_stand/script"),
                            QByteArray(R"({"method": "POST", "path": "/lumo-cms/api/v1/content/search", )") + reply + "}");
}

// The sport page once its text shows (with its picture) or its failure.
QImage sportShot(ScreensEnv& env, QSize size, const QByteArray& scripted = {}) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    // Has to come before the navigation, because the script holds for the next search only.
    if (!scripted.isEmpty())
        scriptSearch(program, scripted);
    zanth::nav::goToForHomiesSportPage(program.router());
    program.reach(QStringLiteral("/services/for-homies-sport-page"));
    // One picture still null keeps the wait going, for at most settleUntil()'s default 15 s; the
    // grab follows either way.
    settleUntil([] {
        auto* page = shownSportPage();
        if (!page || page->state().isLoading() || !page->frame() || page->frame()->skeleton())
            return false;
        if (page->frame()->emptyResult())
            return true;
        auto* text = page->findChild<zanth::ZanthMarkdownContent*>(QStringLiteral("ForHomiesSportPage__text"));
        if (!text || !page->titleView())
            return false;
        for (zanth::UIImageView* picture : text->pictures())
            if (picture->loadedImage().isNull())
                return false;
        return true;
    });
    return program.grab();
}

} // namespace

void addSportShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("sport_content"), QStringLiteral("Спорт: новый текст, мероприятия и чат"), kWide,
                  [&env](QSize size) { return sportShot(env, size); }});
    shots.append({QStringLiteral("sport_chat_link"), QStringLiteral("Спорт: конец текста со ссылкой на чат"), kWide,
                  [&env](QSize size) {
                      // The first picture is thrown away: the call is made for the loaded page it
                      // leaves on show, which is then scrolled and grabbed again.
                      sportShot(env, size);
                      if (auto* page = shownSportPage())
                          for (QAbstractScrollArea* area : page->findChildren<QAbstractScrollArea*>())
                              if (area->isVisible())
                                  area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                      settle(200);
                      return env.use<ProgramAtStand>().grab();
                  }});
    shots.append({QStringLiteral("sport_error"), QStringLiteral("Спорт: сервер не прислал ни одного текста"), kWide,
                  [&env](QSize size) { return sportShot(env, size, R"("json": {"success": true, "data": []})"); }});
    shots.append({QStringLiteral("sport_draft"), QStringLiteral("Спорт: черновик с отметкой"), kWide, [&env](QSize size) {
                      return sportShot(env, size, R"("json": {"success": true, "data": [{"id": 8100, "title": "Черновик: летняя спартакиада", "type": "sport", "status": "DRAFT", "additionalAttributes": {"content": "Программа спартакиады ещё согласуется: волейбол, эстафета и перетягивание каната."}}]})");
                  }});
}

// Runs during static initialisation and has no env yet, so it can only register the function, not
// build the shots.
const ShotsArea kSportShotsArea(QStringLiteral("sport"), addSportShots);

} // namespace screens
