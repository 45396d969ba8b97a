/*
 * Photographs the news feed, the home page, single news items, their discussions and the news of a
 * tag. Five helpers bring the program to a page and wait for its content, and the shot lambdas
 * either grab at once or first scroll, open a popup or change a store. The stores come from the
 * shared service registry, so what a lambda changes there is visible to the page on screen, and
 * several lambdas undo their change after the grab. The waits in these helpers do not check their
 * result, so a condition that never comes true still leads to a picture.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_news/pages/news_by_tag_page.h"
#include "zanth_news/pages/news_item_comments_page.h"
#include "zanth_news/router/news_router.h"
#include "zanth_news/stores/news_by_tag_state_local.h"
#include "zanth_news/pages/news_item_detail.h"
#include "zanth_news/stores/news_comments_state.h"
#include "zanth_news/pages/news_page.h"
#include "zanth_news/stores/news_item_state.h"
#include "zanth_common/ui/components/content/stats_line.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_news/stores/news_state.h"
#include "zanth_news/ui/news_items.h"
#include "zanth_stories/stores/stories_state.h"
#include "zanth_stories/ui/list_of_stories.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QScrollBar>

namespace screens {

namespace {

using zanth::news::NewsState;

// Fetches the store from the registry at each call, which lets the wait lambdas use it without
// capturing anything.
NewsState& news() {
    return zanth::ServiceRegistry::instance().get<NewsState>();
}

// The feed of the first section, its first page and the stories loaded.
ProgramAtStand* feed(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    zanth::nav::goToAllNewsPage(program.router());
    program.reach(QStringLiteral("/services/news"));
    // Both halves are needed: the list is empty before loading starts, when the loading flag may
    // still be off, and items alone do not show that the load has ended.
    settleUntil([] { return !news().filteredNews().isEmpty() && !news().isLoading(); });
    // The stories have a store of their own, so the news being ready says nothing about them.
    settleUntil([] {
        auto& stories = zanth::ServiceRegistry::instance().get<zanth::stories::StoriesState>();
        return !stories.isLoading() && !stories.filteredStories().isEmpty();
    });
    // The stores being ready does not mean the widgets are drawn, so the page gets further time
    // before the picture.
    settle(500);
    return &program;
}

// The home page with its news, stories and banner.
ProgramAtStand* home(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    program.router().go(QStringLiteral("/home"));
    program.reach(QStringLiteral("/home"));
    // One news card is taken as the sign that the page has its content. The stories and the banner
    // are not tested here and have just the following settle() to appear.
    settleUntil([&program] { return program.find<zanth::news::NewsItemForHomePage>() != nullptr; });
    settle(800);
    return &program;
}

// The page of one item, by its id, once the page shows what it settled on.
ProgramAtStand* detail(ScreensEnv& env, QSize size, int id, zanth::news::NewsItemDetail::Shown expected) {
    // The expected state is passed in because items end differently: 1001 is awaited with a
    // picture header, 1005 with a fixed one and 987654 as empty. For 1005 the route becomes
    // /services/news/news-detail/1005.
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    zanth::nav::goToNewsItemDetailById(program.router(), id);
    program.reach(QStringLiteral("/services/news/news-detail/%1").arg(id));
    // Compares with the exact state rather than with "not loading", so a page that settles on
    // another header does not end the wait early.
    settleUntil([&program, expected] {
        auto* page = program.find<zanth::news::NewsItemDetail>();
        return page && page->shown() == expected;
    });
    settle(600);
    return &program;
}

// The discussion of one item, once its store is ready.
ProgramAtStand* discussion(ScreensEnv& env, QSize size, int id) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    zanth::nav::goToNewsItemComments(program.router(), id);
    program.reach(QStringLiteral("/services/news/news-detail/%1/news-item-comments").arg(id));
    // isHidden() asks whether the veil itself was hidden. Testing for not visible would also pass
    // while a parent of the veil is not yet shown.
    settleUntil([&program] {
        auto* page = program.find<zanth::news::NewsItemCommentsPage>();
        return page && page->state().isInitialized() && page->veil()->isHidden();
    });
    settle(600);
    return &program;
}

// The news of one tag once the first page has come.
ProgramAtStand* byTag(ScreensEnv& env, QSize size, const QString& tag) {
    // Unlike the other helpers this one calls no reach(); arrival is judged by the page being
    // found, its store being idle and at least one row being present.
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    zanth::news::goToNewsByTagsPage(program.router(), tag);
    settleUntil([&program] {
        auto* page = program.find<zanth::news::NewsByTagPage>();
        return page && !page->state().isLoading() && page->rows().rowCount() > 0;
    });
    settle(600);
    return &program;
}

} // namespace

// As the lambdas run later, each begins with its helper and so navigates again instead of relying
// on where the previous shot stopped.
void addNewsShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("news_feed"), QStringLiteral("Новости: истории, вкладки, закреплённые и важные"), kWide,
                  [&env](QSize size) { return feed(env, size)->grab(); }});
    shots.append({QStringLiteral("news_feed_narrow"), QStringLiteral("Новости в узком окне"), kNarrow,
                  [&env](QSize size) { return feed(env, size)->grab(); }});
    shots.append({QStringLiteral("news_feed_cards"), QStringLiteral("Новости: карточки ниже, прочитанные без рамки"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = feed(env, size);
                      auto* page = program->find<zanth::news::NewsPage>();
                      // Moves down by 900 from the current position. The scroll bar limits the
                      // value to its maximum, so a shorter feed simply ends at its bottom.
                      if (page)
                          page->list()->verticalScrollBar()->setValue(page->list()->verticalScrollBar()->value() + 900);
                      settle(500);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("news_feed_loading"), QStringLiteral("Новости: лента загружается"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = feed(env, size);
                      zanth::news::NewsState& store = news();
                      // The feed is loaded first and emptied afterwards, because feed() itself
                      // waits for items and for the loading flag to drop. Clearing before raising
                      // the flag leaves no items to show beside the loading state.
                      store.clear();
                      store.setLoading(true);
                      settle(400);
                      QImage shot = program->grab();
                      // The flag is lowered after the picture is held in shot. Left up in the
                      // shared store, it would keep the wait in feed() from being met.
                      store.setLoading(false);
                      return shot;
                  }});
    shots.append({QStringLiteral("news_feed_empty"), QStringLiteral("Новости: в разделе ничего нет"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = feed(env, size);
                      // Cleared without raising the loading flag, which is what separates this
                      // state from the loading shot above.
                      news().clear();
                      settle(400);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("news_feed_error"), QStringLiteral("Новости: лента не загрузилась"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = feed(env, size);
                      // The request id is stored before the error is raised, so it is already
                      // there for whatever reacts to the error.
                      news().setRequestId(QStringLiteral("7f3c-news-42"));
                      news().setError(QStringLiteral("Не удалось загрузить новости"));
                      settle(800);
                      // The picture must be taken before Escape is sent, as the key removes the
                      // very thing being shown.
                      QImage shot = program->grab();
                      // Closed as the user closes it, which clears the error.
                      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program->window(),
                                      Qt::Key_Escape);
                      // Waits until the store has dropped the error, so that it is not carried
                      // into the next shot; the limit of 3000 keeps a stuck error from blocking
                      // the run.
                      settleUntil([] { return !news().hasNetworkError(); }, 3000);
                      settle(300);
                      return shot;
                  }});
    shots.append({QStringLiteral("news_home"), QStringLiteral("Главная: истории, обращение, важные новости"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = home(env, size);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("news_home_cards"), QStringLiteral("Главная: карточки важных новостей"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = home(env, size);
                      if (auto* card = program->find<zanth::news::NewsItemForHomePage>()) {
                          // Climbs from the card to the nearest enclosing scroll area that has a
                          // content widget, so the shot does not depend on how deeply the card is
                          // nested. If none is found, the page is photographed unscrolled.
                          for (QWidget* up = card->parentWidget(); up; up = up->parentWidget())
                              if (auto* area = qobject_cast<QScrollArea*>(up); area && area->widget()) {
                                  // The card's top is measured in the coordinates of the scrolled
                                  // content, and 120 is taken off to leave some space above it. A
                                  // card at 700 gives 580; one at 50 gives -70, which the scroll
                                  // bar raises to its minimum.
                                  area->verticalScrollBar()->setValue(card->mapTo(area->widget(), QPoint()).y() - 120);
                                  break;
                              }
                      }
                      settle(500);
                      return program->grab();
                  }});
}

// The item ids select the cases, so each must go with the state named beside it. Changing an id to
// an item with another header means changing the expected value too.
void addNewsDetailShots(QList<Shot>& shots, ScreensEnv& env) {
    using Shown = zanth::news::NewsItemDetail::Shown;
    shots.append({QStringLiteral("news_detail"), QStringLiteral("Новость: картинка, важно, теги, файлы, счётчики"), kWide,
                  [&env](QSize size) { return detail(env, size, 1001, Shown::pictureHeader)->grab(); }});
    // Same item and same expected state as the wide shot, so the two pictures differ by window
    // width alone.
    shots.append({QStringLiteral("news_detail_narrow"), QStringLiteral("Новость в узком окне"), kNarrow,
                  [&env](QSize size) { return detail(env, size, 1001, Shown::pictureHeader)->grab(); }});
    shots.append({QStringLiteral("news_detail_fixed"), QStringLiteral("Новость без картинки: шапка закреплена"), kWide,
                  [&env](QSize size) { return detail(env, size, 1005, Shown::fixedHeader)->grab(); }});
    shots.append({QStringLiteral("news_detail_draft"), QStringLiteral("Черновик новости с отметкой"), kWide,
                  [&env](QSize size) { return detail(env, size, 1016, Shown::pictureHeader)->grab(); }});
    shots.append({QStringLiteral("news_detail_empty"), QStringLiteral("Новость не найдена"), kWide,
                  [&env](QSize size) { return detail(env, size, 987654, Shown::empty)->grab(); }});
    shots.append({QStringLiteral("news_detail_loading"), QStringLiteral("Новость загружается"), kWide,
                  [&env](QSize size) {
                      // Starts from a fully shown item, then raises the loading flag in its store,
                      // so the loading state does not depend on catching a real request in flight.
                      ProgramAtStand* program = detail(env, size, 1005, Shown::fixedHeader);
                      auto& item = zanth::ServiceRegistry::instance().get<zanth::news::NewsItemState>();
                      item.setLoading(true);
                      // The page follows the store with a delay, so the wait is on what the page
                      // shows and not on the flag just set.
                      settleUntil([program] {
                          auto* page = program->find<zanth::news::NewsItemDetail>();
                          return page && page->shown() == Shown::loading;
                      });
                      settle(300);
                      QImage shot = program->grab();
                      // Undone after the grab, and the wait below lets the page leave the loading
                      // state before the next shot begins.
                      item.setLoading(false);
                      settleUntil([program] {
                          auto* page = program->find<zanth::news::NewsItemDetail>();
                          return page && page->shown() != Shown::loading;
                      });
                      return shot;
                  }});
    shots.append({QStringLiteral("news_detail_share"), QStringLiteral("Новость: чем поделиться"), kWide,
                  [&env](QSize size) {
                      // The share button is reached through page, content and stats line, each
                      // checked for null. If one is absent nothing is triggered, and the wait for
                      // the popup runs to its limit of 5000.
                      ProgramAtStand* program = detail(env, size, 1005, Shown::fixedHeader);
                      auto* page = program->find<zanth::news::NewsItemDetail>();
                      if (page && page->content() && page->content()->statsLine() &&
                          page->content()->statsLine()->shareButton())
                          page->content()->statsLine()->shareButton()->surface()->trigger();
                      settleUntil([program] { return program->find<QWidget>(QStringLiteral("ActionsPopupEntry-1")); },
                                  5000);
                      settle(500);
                      QImage shot = program->grab();
                      // The key goes to the focused widget, or to the program's window when
                      // nothing has focus, because keyClick needs a widget to send to.
                      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program->window(),
                                      Qt::Key_Escape);
                      // The popup's entry must be gone before returning, otherwise the menu could
                      // still lie over the page of the next shot.
                      settleUntil([program] { return !program->find<QWidget>(QStringLiteral("ActionsPopupEntry-1")); },
                                  3000);
                      return shot;
                  }});
}

// The filled and the empty discussion differ by item id alone, since discussion() waits for a
// ready store and not for any comments.
void addNewsCommentsShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("news_comments"), QStringLiteral("Комментарии: новость и обсуждение"), kWide,
                  [&env](QSize size) { return discussion(env, size, 1001)->grab(); }});
    shots.append({QStringLiteral("news_comments_none"), QStringLiteral("Комментарии: пока нет ни одного"), kWide,
                  [&env](QSize size) { return discussion(env, size, 1004)->grab(); }});
    shots.append({QStringLiteral("news_comments_loading"), QStringLiteral("Комментарии: обсуждение загружается"), kWide,
                  [&env](QSize size) {
                      // Repeats the opening steps instead of calling discussion(), which waits for
                      // an initialized store and a hidden veil, the opposite of what is wanted
                      // here.
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      program.setWidth(size.width());
                      // The discussion's first page is held back; the page's veil shows meanwhile.
                      program.stand().control(
                          "POST", QStringLiteral("/_stand/script"),
                          QByteArray(R"({"method": "POST", "path": "/lumo-history-comments-backend/api/v1/history/search",)"
                                     R"( "delayMs": 4000, "json": {"success": true, "errors": [], "page": 0, "total": 0,)"
                                     R"( "limit": 50, "data": []}})"));
                      // Navigation comes after the script has been sent, so that the delayed reply
                      // is in place when the page asks for its comments.
                      zanth::nav::goToNewsItemComments(program.router(), 1001);
                      program.reach(QStringLiteral("/services/news/news-detail/1001/news-item-comments"));
                      // Requires the veil to be really on screen while the store is not
                      // initialized. This wait and the settle() after it have to fit within the
                      // 4000 delay, or the reply arrives before the picture.
                      settleUntil([&program] {
                          auto* page = program.find<zanth::news::NewsItemCommentsPage>();
                          return page && !page->state().isInitialized() && page->veil()->isVisible();
                      });
                      settle(400);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("news_comments_banner"), QStringLiteral("Комментарии: лента прокручена, плашка новости"),
                  kWide, [&env](QSize size) {
                      ProgramAtStand* program = discussion(env, size, 1001);
                      auto* page = program->find<zanth::news::NewsItemCommentsPage>();
                      if (page)
                          page->list()->verticalScrollBar()->setValue(900);
                      // The page pointer is captured by value; when it is null the condition stays
                      // false and the wait ends at 5000. The flag and the widget's visibility are
                      // both asked for, so the banner is photographed once it is actually on
                      // screen.
                      settleUntil([page] { return page && page->bannerShown() && page->banner()->isVisible(); }, 5000);
                      settle(600);
                      return program->grab();
                  }});
}

// The two shots differ by tag alone. For a tag that yields no rows the wait in byTag() runs out,
// and the page is grabbed as it then stands.
void addNewsByTagShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("news_by_tag"), QStringLiteral("Новости по тегу"), kWide,
                  [&env](QSize size) { return byTag(env, size, QStringLiteral("регионы"))->grab(); }});
    shots.append({QStringLiteral("news_by_tag_empty"), QStringLiteral("Новости по тегу: ни одной"), kWide,
                  [&env](QSize size) { return byTag(env, size, QStringLiteral("отпуск"))->grab(); }});
}

// The four areas below are separate objects, each with its own name and filling function, so a new
// group of shots needs both a function and an object like these.
const ShotsArea kNewsByTagShotsArea(QStringLiteral("news_by_tag"), addNewsByTagShots);

const ShotsArea kNewsCommentsShotsArea(QStringLiteral("news_comments"), addNewsCommentsShots);

const ShotsArea kNewsDetailShotsArea(QStringLiteral("news_detail"), addNewsDetailShots);

const ShotsArea kNewsShotsArea(QStringLiteral("news"), addNewsShots);

} // namespace screens
