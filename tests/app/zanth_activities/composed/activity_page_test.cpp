// The event page over the stand's events, driven by its own controls: the time, repetition and
// place rows, the description cut after 360 characters, the gap above the divider, attachments
// and tags, the page of an event that is gone, one error dialog for each failed load, the
// favourite button keeping its focus ring through its save, and the share button's picker.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "support/ui/surface_taps.h"
#include "zanth_activities/pages/activity_page.h"
#include "zanth_activities/stores/activities_state.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/repositories/cms_events_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/components/content/zanth_read_more.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_attachment_button.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_messenger/router/messenger_pages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QTest>
#include <QVBoxLayout>

#include <boost/json.hpp>

namespace zanth::activities {
namespace event_page_test {

// Runs the event loop until the condition holds or the time is up. The condition is asked once
// more at the end, so it must bear repeated calls, and a change made in the last turn still
// counts. With a condition that is never true it serves as a pause of the given length, and the
// result is then ignored.
bool settleUntil(const std::function<bool()>& done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

QString textOf(QWidget* box) {
    QStringList texts;
    if (!box)
        return QStringLiteral("<none>");
    for (auto* view : box->findChildren<TextView*>())
        texts << view->text();
    return texts.join(QLatin1Char('|'));
}

// timeString is static, so no page and no stand are needed. The day is repeated on both sides even
// when start and end share it, and the year is left out.
TEST(ActivityPage, TheTimeRowJoinsStartAndEndOrShowsTheOneThereIs) {
    const QDateTime start(QDate(2026, 3, 5), QTime(18, 30));
    const QDateTime end(QDate(2026, 3, 5), QTime(20, 0));
    const struct {
        std::optional<QDateTime> start, end;
        const char* text;
    } cases[] = {{start, end, "5 марта 18:30 - 5 марта 20:00"},
                 {std::nullopt, end, "5 марта 20:00"},
                 {start, std::nullopt, "5 марта 18:30"},
                 {std::nullopt, std::nullopt, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ActivityPage::timeString(c.start, c.end), QString::fromUtf8(c.text)) << c.text;
}

// The whole text has to be a decimal number: "0042" is 42 and not octal, "7x" is not cut down to
// 7, and the long row of nines does not fit into 64 bits. Negative numbers are refused as well.
TEST(ActivityPage, TheRoutesIdIsDecimalElseZero) {
    const struct {
        const char* text;
        std::int64_t id;
    } cases[] = {{"7", 7}, {"0042", 42}, {"abc", 0}, {"", 0}, {"-3", 0}, {"7x", 0}, {"99999999999999999999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ActivityPage::parseId(QString::fromUtf8(c.text)), c.id) << c.text;
}

// Each test puts events on the stand, opens a page for one id and then waits, because the load
// runs through the event loop. The page's callbacks write into this fixture's members, so a page
// must be destroyed before the fixture is; as a local of the test body it is.
class EventPage : public testing_support::SignedInStand {
protected:
    // Has to be called before the page is opened, since the page loads its event from this list.
    void serve(const boost::json::array& list) {
        stand.control("PUT", "/_stand/content/events", QByteArray::fromStdString(boost::json::serialize(list)));
    }
    // Builds one event as the back end would send it. The dates switch also brings the repetition
    // rule and the attachments, so an event without dates has none of the three.
    static boost::json::object event(int id, const QString& description, bool dates, bool tags) {
        boost::json::object o{{"id", id},
                              {"title", QStringLiteral("Мероприятие %1").arg(id).toStdString()},
                              {"section", "Культура и досуг"},
                              {"type", "events"},
                              {"status", "publish"},
                              {"publishDate", "2024-05-10T10:00:00Z"}};
        boost::json::object attributes{{"space", "Переговорная «Волга»"},
                                       {"content", description.toStdString()}};
        if (dates) {
            // 18:30 to 20:00 on the machine's clock.
            const auto utc = [](int h, int m) {
                // The page shows local time. Converting the local 18:30 to UTC here lets it come
                // back as 18:30 in whatever time zone the test runs.
                return QDateTime(QDate(2026, 3, 5), QTime(h, m)).toUTC().toString(Qt::ISODate).toStdString();
            };
            o["eventDate"] = boost::json::object{{"startDateEvent", utc(18, 30)},
                                                 {"endDateEvent", utc(20, 0)},
                                                 {"recurrenceRule", "FREQ=WEEKLY;INTERVAL=1"}};
            // The second attachment has no filename, so its button must fall back to the file's
            // address.
            attributes["attachments"] = boost::json::array{
                boost::json::object{{"id", 9150}, {"filename", "Программа.pdf"}},
                boost::json::object{{"id", 9151}}};
        }
        if (tags)
            o["tags"] = boost::json::array{"спорт", "йога"};
        // This copies the attributes, so they have to be complete by now; a later change to the
        // local object would not reach the event.
        o["additionalAttributes"] = attributes;
        return o;
    }
    // Opens a page with a hand-made context: repository and state come from the registry, while
    // tags, notices and error dialogs end up in the fixture's members instead of in real windows.
    std::unique_ptr<ActivityPage> open(std::int64_t id) {
        auto& registry = ServiceRegistry::instance();
        ActivityPageContext c;
        c.kit = &registry.get<KitContext>();
        // These lambdas are called after open has returned. What they hold by reference is the
        // registry singleton, not a local object.
        c.store.repository = [&registry] { return &registry.get<CmsEventsRepository>(); };
        c.store.activities = [&registry] { return &registry.get<ActivitiesState>(); };
        c.storageBase = QStringLiteral("https://storage.test");
        c.openTag = [this](const QString& tag) { openedTags << tag; };
        c.showUnderConstruction = [this]() -> QCoro::Task<void> {
            ++notices;
            co_return;
        };
        // Stands in for the error dialog: it notes the text and then stays pending, as a dialog
        // does while it is on the screen. Setting closeDialog ends one wait and the flag is put
        // back, so the next dialog stays open again.
        c.showError = [this](QString error, QString requestId) -> QCoro::Task<void> {
            dialogs << error + QStringLiteral(" / ") + requestId;
            // Open until the test closes it.
            while (!closeDialog) {
                auto pause = QCoro::sleepFor(std::chrono::milliseconds(5));
                co_await std::move(pause);
            }
            closeDialog = false;
        };
        auto page = std::make_unique<ActivityPage>(std::move(c), id);
        // For Qt the page is shown and laid out, so visibility checks work, but no window appears
        // on the screen.
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(800, 1400);
        page->show();
        return page;
    }
    // Finds the first widget of that name at any depth which is not hidden within the page. Hidden
    // widgets are passed over, so nullptr means that the user would see no such part.
    QWidget* part(ActivityPage* page, const char* name) {
        for (auto* w : page->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (w->isVisibleTo(page))
                return w;
        return nullptr;
    }
    // A load may end in the event's content or in the failure view; either one counts.
    bool shown(ActivityPage* page) {
        return part(page, "ActivityPage__actions") || part(page, "ActivityPage__failedLoadData");
    }
    // The content's column: the widgets in order, skipping none.
    static QList<QWidget*> rows(QWidget* content) {
        QList<QWidget*> out;
        auto* column = static_cast<QVBoxLayout*>(content->layout());
        // Layout items that hold no widget are left out, so a gap appears in the list only when it
        // is a widget itself, as the 16 high one above the place is.
        for (int i = 0; i < column->count(); ++i)
            if (QWidget* w = column->itemAt(i)->widget())
                out << w;
        return out;
    }

    QStringList openedTags;
    int notices = 0;
    QStringList dialogs;
    // Set by a test to let the pending showError finish, which sets it back to false.
    bool closeDialog = false;
};

TEST_F(EventPage, AFullEventShowsItsRowsCutTextAttachmentsAndTags) {
    // 361 characters are one more than the page shows whole, so this is the shortest text that is
    // cut; the next test takes exactly 360.
    serve({event(7, QString(361, QLatin1Char('a')), true, true)});
    auto page = open(7);
    ASSERT_TRUE(settleUntil([&] { return part(page.get(), "ActivityPage__actions"); }));
    EXPECT_EQ(textOf(part(page.get(), "ActivityPage__time")), "5 марта 18:30 - 5 марта 20:00");
    auto* repeats = qobject_cast<ZanthListTile*>(part(page.get(), "ActivityPage__repeats"));
    ASSERT_TRUE(repeats);
    // Only the beginning is compared; the rule FREQ=WEEKLY;INTERVAL=1 has to read as "every week".
    EXPECT_TRUE(repeats->accessibleName().startsWith("Каждую неделю")) << repeats->accessibleName().toStdString();
    // With dates the place stands 16 below them.
    const QList<QWidget*> column = rows(part(page.get(), "ActivityPage__content"));
    const qsizetype at = column.indexOf(part(page.get(), "ActivityPage__location"));
    // indexOf gives -1 for a missing place, and position 0 has no widget before it, so the lookup
    // below needs an index above zero.
    ASSERT_GT(at, 0);
    EXPECT_EQ(column[at - 1]->height(), 16);
    auto* readMore = part(page.get(), "ActivityPage__description")->findChild<ZanthReadMore*>();
    ASSERT_TRUE(readMore);
    EXPECT_TRUE(readMore->isCut());
    // The gap depends on the cut: 14 below a cut text, 24 below one shown whole.
    EXPECT_EQ(part(page.get(), "ActivityPage__dividerGap")->height(), 14);

    QStringList labels;
    for (auto* button : page->findChildren<ZanthAttachmentButton*>())
        labels << button->name()->text();
    // The nameless file 9151 is labelled with the storage base followed by /getFile/ and its id.
    EXPECT_EQ(labels, QStringList({"Программа.pdf", "https://storage.test/getFile/9151"}));
    testsupport::tap(page->findChildren<ZanthAttachmentButton*>().first()->surface());
    // The notice is a coroutine started by the page, so the test waits for the count instead of
    // reading it straight after the tap.
    ASSERT_TRUE(settleUntil([&] { return notices == 1; }));

    QStringList tags;
    for (auto* tag : page->findChildren<InkSurface*>("ActivityPage__tag")) {
        tags << tag->accessibleName();
        // A tag must also be reachable with the Tab key, not only by a tap.
        EXPECT_TRUE(tag->focusPolicy() & Qt::TabFocus);
    }
    EXPECT_EQ(tags, QStringList({"#спорт", "#йога"}));
    testsupport::tap(page->findChildren<InkSurface*>("ActivityPage__tag").first());
    // The label carries a "#", but the callback gets the bare tag.
    EXPECT_EQ(openedTags, QStringList({"спорт"}));
}

TEST_F(EventPage, APlaceWithoutDatesHasNoGapAndAShortTextStaysWhole) {
    serve({event(8, QString(360, QLatin1Char('a')), false, false)});
    auto page = open(8);
    ASSERT_TRUE(settleUntil([&] { return part(page.get(), "ActivityPage__actions"); }));
    EXPECT_FALSE(part(page.get(), "ActivityPage__time"));
    EXPECT_FALSE(part(page.get(), "ActivityPage__repeats"));
    const QList<QWidget*> column = rows(part(page.get(), "ActivityPage__content"));
    ASSERT_GE(column.size(), 2);
    // Index 0 is the title; with no dates there is neither a time row nor a gap widget between it
    // and the place.
    EXPECT_EQ(column[1]->objectName(), "ActivityPage__location") << "straight under the title";
    auto* readMore = part(page.get(), "ActivityPage__description")->findChild<ZanthReadMore*>();
    ASSERT_TRUE(readMore);
    EXPECT_FALSE(readMore->isCut());
    EXPECT_EQ(part(page.get(), "ActivityPage__dividerGap")->height(), 24);
    EXPECT_FALSE(part(page.get(), "ActivityPage__attachmentList"));
    EXPECT_FALSE(part(page.get(), "ActivityPage__tags"));
}

TEST_F(EventPage, AnEventThatIsGoneShowsTheEmptyResult) {
    serve({event(7, "Текст", true, true)});
    // "abc" parses to 0, and the list holds only event 7, so the search itself succeeds and finds
    // nothing.
    auto page = open(ActivityPage::parseId("abc"));
    ASSERT_TRUE(settleUntil([&] { return shown(page.get()); }));
    QWidget* failed = part(page.get(), "ActivityPage__failedLoadData");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->findChild<ZanthAppBar*>()->titleView()->text(), "Упс...");
    const QString texts = textOf(failed);
    EXPECT_TRUE(texts.contains("Не удалось загрузить данные")) << texts.toStdString();
    EXPECT_TRUE(texts.contains("Возможно это мероприятие было удалено")) << texts.toStdString();
    // A missing event is told on the page itself and is not reported as an error.
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(EventPage, AFailedLoadShowsOneDialogHoweverOftenThePageIsBuilt) {
    serve({event(7, "Текст", true, true)});
    testsupport::StandScript refuse;
    refuse.method = "POST";
    refuse.path = "/lumo-cms/api/v1/content/search";
    refuse.status = 500;
    refuse.json = R"({"success":false})";
    // The refusal has to be in place before the page opens, because opening starts the load.
    stand.script(refuse);
    auto page = open(7);
    ASSERT_TRUE(settleUntil([&] { return !dialogs.isEmpty() && shown(page.get()); }));
    // Rebuilds under the open dialog (a theme switch builds the page again) stack nothing.
    auto& kit = ServiceRegistry::instance().get<KitContext>();
    emit kit.themeChanged();
    emit kit.themeChanged();
    // Gives a second dialog 200 ms to turn up; checking at once would miss one that comes late.
    settleUntil([] { return false; }, 200);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.first().startsWith("Не удалось загрузить мероприятие")) << dialogs.first().toStdString();
    ActivityState* store = page->state().activityState();
    ASSERT_TRUE(store);
    // The error is still in the store while its dialog is open, so the dialog's text can be
    // compared with it.
    EXPECT_EQ(dialogs.first(), store->error() + " / " + store->requestId());
    EXPECT_FALSE(store->error().isEmpty());
    closeDialog = true;
    // Closing the dialog clears the error. A build after that finds nothing to report, which the
    // last count confirms.
    ASSERT_TRUE(settleUntil([&] { return store->error().isEmpty(); }));
    emit kit.themeChanged();
    settleUntil([] { return false; }, 100);
    EXPECT_EQ(dialogs.size(), 1);
}

TEST_F(EventPage, AHugeEventIsShownCutAndAnUnreadableRuleFailsOnce) {
    boost::json::object huge = event(9, QString(1024 * 1024, QLatin1Char('a')), true, false);
    boost::json::array tags;
    for (int i = 0; i < 500; ++i)
        tags.push_back(boost::json::value(QStringLiteral("тег%1").arg(i).toStdString()));
    huge["tags"] = tags;
    boost::json::array files;
    // The ids repeat after 50 files, so files 0 and 50 both have id 9150; each of the 200 must
    // still get its own button.
    for (int i = 0; i < 200; ++i)
        files.push_back(boost::json::object{{"id", 9150 + i % 50}, {"filename", "Файл " + std::to_string(i)}});
    huge["additionalAttributes"].as_object()["attachments"] = files;
    boost::json::object garbage = event(10, "Текст", true, false);
    // Broken separators and a word in place of a date, so the rule cannot be read.
    garbage["eventDate"].as_object()["recurrenceRule"] = "FREQ=;;==UNTIL=вчера";
    serve({huge, garbage});

    auto page = open(9);
    ASSERT_TRUE(settleUntil([&] { return part(page.get(), "ActivityPage__actions"); }));
    EXPECT_TRUE(part(page.get(), "ActivityPage__description")->findChild<ZanthReadMore*>()->isCut());
    EXPECT_EQ(page->findChildren<InkSurface*>("ActivityPage__tag").size(), 500);
    EXPECT_EQ(page->findChildren<ZanthAttachmentButton*>().size(), 200);

    auto broken = open(10);
    // Either outcome is accepted for the broken rule; what matters is that the page settles and at
    // most one dialog appears.
    ASSERT_TRUE(settleUntil([&] { return shown(broken.get()); }));
    settleUntil([] { return false; }, 200);
    EXPECT_LE(dialogs.size(), 1) << "an unreadable reply is one failure, not a dialog a build";
}

TEST_F(EventPage, TheFavouriteButtonSpinsWhileItSavesTurnsGreenAndKeepsTheKeyboardsRing) {
    constexpr const char* kSave = "/lumo-history-comments-backend/api/v1/events/save";
    serve({event(7, QStringLiteral("Текст"), true, true)});
    auto page = open(7);
    ASSERT_TRUE(settleUntil([&] { return part(page.get(), "ActivityPage__actions"); }));
    // The page's own view goes first; the favourite's save is held a little so that its spinner shows.
    ASSERT_TRUE(settleUntil([&] { return stand.requests(QString::fromLatin1(kSave)).size() == 1; }));
    // The page's view went to the same path as the save. Dropping it here makes the single request
    // counted at the end the favourite's own.
    stand.clearRequests();
    testsupport::StandScript held;
    held.method = "PUT";
    held.path = kSave;
    held.delayMs = 300;
    held.json = R"({"success": true, "errors": [], "done": true})";
    stand.script(held);
    // Looked up anew on each use, because the button is replaced while it saves and a kept pointer
    // would be left dangling.
    const auto favourite = [&] { return qobject_cast<ZanthIconButton*>(part(page.get(), "ActivityPage__favorite")); };
    // A replaced button goes by deleteLater, which the program's event loop runs and a test's
    // processEvents alone does not: run it, so that the focus meets what the user meets.
    const auto until = [](const std::function<bool()>& done) {
        return settleUntil([&done] {
            // The null receiver covers the deferred deletions of all objects. They run before the
            // condition is asked, so it sees the page with the old button already gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return done();
        });
    };
    ASSERT_TRUE(favourite());
    EXPECT_FALSE(favourite()->property("favourite").toBool());
    EXPECT_EQ(favourite()->surface()->accessibleName(), QStringLiteral("В избранное"));

    // A widget gets the keyboard focus only in the active window, and the Tab reason below makes
    // the focus count as the keyboard's, so the ring shows.
    QApplication::setActiveWindow(page.get());
    favourite()->surface()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(FocusRing::shows(favourite()->surface()));
    QTest::keyClick(favourite()->surface(), Qt::Key_Space);
    ASSERT_TRUE(until([&] { return favourite() && favourite()->spinner(); })) << "a spinner while it saves";
    EXPECT_TRUE(favourite()->surface()->hasFocus()) << "the focus stays on the button while it saves";
    // Waits for all three at once: a button is there, its spinner has gone and it is marked as
    // favourite. The spinner alone would also be absent before the save.
    ASSERT_TRUE(until([&] { return favourite() && !favourite()->spinner() && favourite()->property("favourite").toBool(); }));
    EXPECT_EQ(favourite()->shownIconColour(), qcolor(ServiceRegistry::instance().get<KitContext>().theme().colors().brandGreen));
    EXPECT_EQ(favourite()->surface()->accessibleName(), QStringLiteral("Убрать из избранного"));
    EXPECT_TRUE(favourite()->surface()->hasFocus()) << "the focus stays on the button after its save";
    EXPECT_TRUE(FocusRing::shows(favourite()->surface())) << "and so does the keyboard's ring";

    const auto saves = stand.requests(QString::fromLatin1(kSave));
    ASSERT_EQ(saves.size(), 1u);
    // Both sides are parsed, so key order and spacing do not matter, but types do: the event's id
    // is sent as the text "7".
    EXPECT_EQ(boost::json::parse(saves[0].body.toStdString()),
              boost::json::parse(R"({"systemCode":"lumo-cms","objId":"7","objType":"events","type":"favourites","subtype":"favourites"})"));
}

TEST_F(EventPage, TheShareButtonOpensThePickerWithTheEvent) {
    serve({event(7, QStringLiteral("Текст"), true, true)});
    std::optional<messenger::RoutelessPage> opened;
    auto& pages = messenger::MessengerPages::instance();
    // Takes the place of the real picker: it keeps the page it is asked to open and answers at
    // once with an empty value.
    pages.setRouteless(messenger::routeless::roomSelection,
                       [&opened](ZanthRouter&, const messenger::RoutelessPage& page) -> QCoro::Task<QVariant> {
                           opened = page;
                           co_return QVariant();
                       });
    // The page as the program builds it, with its own share action.
    RouteTable& routes = ServiceRegistry::instance().get<ZanthRouter>().routes();
    const int index = routes.indexOf(QStringLiteral("activity_page"));
    ASSERT_GE(index, 0);
    RouterState state;
    state.pathParameters.insert(QStringLiteral("id"), QStringLiteral("7"));
    // The builder returns a bare pointer, and the test takes ownership of it.
    std::unique_ptr<QWidget> built(routes.at(index).builder(state));
    auto* page = qobject_cast<ActivityPage*>(built.get());
    ASSERT_TRUE(page);
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->resize(800, 1400);
    page->show();
    ASSERT_TRUE(settleUntil([&] { return part(page, "ActivityPage__share"); }));
    auto* share = qobject_cast<ZanthIconButton*>(part(page, "ActivityPage__share"));
    ASSERT_TRUE(share);
    EXPECT_EQ(share->surface()->accessibleName(), QStringLiteral("Поделиться мероприятием"));
    testsupport::tap(share->surface());
    // The result is kept and asserted only after the handler is removed. A failing ASSERT returns
    // at once and would leave the singleton with a handler that refers to this test's local
    // variable.
    const bool shown = settleUntil([&] { return opened.has_value(); });
    // The program's own opener is not needed after this test.
    pages.setRouteless(messenger::routeless::roomSelection, nullptr);
    ASSERT_TRUE(shown);
    EXPECT_EQ(opened->title, QStringLiteral("Поделиться мероприятием"));
    // The type is checked first, because QVariant::value gives a default-made object when the
    // stored type does not convert.
    ASSERT_EQ(opened->activity.metaType(), QMetaType::fromType<BaseCmsActivity>());
    EXPECT_EQ(opened->activity.value<BaseCmsActivity>().id, 7);
    EXPECT_EQ(opened->activity.value<BaseCmsActivity>().title, QStringLiteral("Мероприятие 7"));
}

} // namespace event_page_test
} // namespace zanth::activities
