// Creating and editing a task over the stand, on 5 March 2025 in Moscow: the form's defaults and
// validity, what the save sends, the failures, the locked edit and a save after a lost connection.
#include "app/zanth_tasks/composed/tasks_pages_stand.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_common/utils/clock.h"
#include "zanth_tasks/pages/task_creation_detail.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace zanth;
using namespace zanth::tasks;
using namespace testing_support;

namespace {

// saves(), the scripted replies and dropAlways() all use this one path, so the requests a test
// counts are the same ones whose replies it bends.
const QString kSavePath = QStringLiteral("/x-matrix/rest-api/task-project/save");

// Fixture that pins the day and the time zone in the program and at the stand, so that dates
// typed, shown and sent can be compared with literals. The projects are loaded before a test opens
// a form, and the request log is emptied after that, so saves() sees nothing from the setup.
class TaskCreationStand : public TasksPagesStand {
protected:
    void SetUp() override {
        // The value and the fact that it was set are kept apart, because qgetenv gives an empty
        // array both for an unset variable and for an empty one. TearDown needs the difference to
        // choose between putting TZ back and removing it.
        m_oldTz = qgetenv("TZ");
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Moscow");
        // The C library reads TZ again only when told to, so this follows qputenv and comes before
        // the first local time is built.
        tzset();
        // The function builds its value on each call: 10:00 in Moscow, which is 07:00 UTC on the
        // same day. The form's "today" is therefore 5 March whenever the test runs.
        zanth::clock::setNow([] { return QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::LocalTime); });
        TasksPagesStand::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the lines below would go on to call a stand that may not have started.
        if (HasFatalFailure())
            return;
        // The stand keeps a clock of its own, so it is given the same day and zone as the
        // program's clock.
        stand.control("PUT", QStringLiteral("/_stand/clock"), R"({"today": "2025-03-05", "zone": "Europe/Moscow"})");
        // A new form is expected to hold project 1 as soon as it is open, so the list has to be in
        // the store before any test calls open().
        runSync(store<TaskProjectsState>().loadAllProjects());
        stand.clearRequests();
    }
    void TearDown() override {
        // The base goes down first, while the clock and the zone are still the fixed ones. Only
        // then are the two put back, so nothing that the base closes sees the time jump.
        TasksPagesStand::TearDown();
        zanth::clock::setNow({});
        if (m_hadTz)
            qputenv("TZ", m_oldTz);
        else
            qunsetenv("TZ");
        // Applies the restored TZ to the C library, so later tests in the same process do not
        // inherit Moscow time.
        tzset();
    }

    // Without an id the page creates a task; with one it edits that task. The wait ends on either
    // outcome, the form or the "not found" view, so a caller that needs the form checks
    // titleField() itself. The check here is EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    TaskCreationDetail* open(std::optional<ZanthUser> assignee = std::nullopt,
                             std::optional<QString> description = std::nullopt,
                             std::optional<std::int64_t> id = std::nullopt) {
        auto* page = show(new TaskCreationDetail(context(), std::move(assignee), std::move(description), id));
        EXPECT_TRUE(waitUntil([&] { return page->titleField() || page->emptyResult(); }, 10000));
        return page;
    }
    // Replaces the text of a field by typing.
    static void retype(ZanthTextField* field, const QString& text) {
        // The text arrives as key events in the editor, the way a user's input does. Select all
        // and Delete come first, since an edited task already has a title that the new text would
        // otherwise join.
        QWidget* editor = field->editor();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        typeInto(editor, text);
    }
    // Opens the date sheet from the field and turns the day wheel `days` on before "ВЫБРАТЬ".
    void pickDeadline(TaskCreationDetail* page, int days) {
        // The count is relative to the day the wheel opens on. On a new form that is the clock's
        // today, so 0 gives 5 March and 5 gives 10 March. A failed ASSERT in here leaves only this
        // helper, and the test that called it runs on.
        QTest::mouseClick(page->deadlineField()->lineEdit(), Qt::LeftButton);
        DatePicker* sheet = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (sheet = shown<DatePicker>()) != nullptr; }));
        EXPECT_EQ(sheet->objectName(), "TaskDatePicker");
        ZanthWheelColumn* day = sheet->wheel()->columns().at(0);
        for (int i = 0; i < days; ++i) {
            QTest::keyClick(day, Qt::Key_Down);
            // Each key press waits for the wheel to come to rest, so that every press moves on
            // from a settled row and the number of presses equals the number of days.
            ASSERT_TRUE(waitUntil([&] { return !day->isScrolling(); }));
        }
        testsupport::settle();
        testsupport::tap(sheet->buttons()->confirmButton());
        // The sheet must be gone before the helper returns, or the caller's next click could land
        // on it instead of on the page.
        ASSERT_TRUE(waitUntil([&] { return shown<DatePicker>() == nullptr; }));
    }
    // A page without a send button, such as the "not found" view, counts as not sendable, so
    // callers need no null check.
    static bool sendable(TaskCreationDetail* page) {
        return page->sendButton() && page->sendButton()->showsEnabled();
    }
    // Counts what reached the stand since the last clearRequests(), not what the page tried to
    // send. front() on the result needs a wait for a non-empty list first.
    std::vector<testsupport::RecordedRequest> saves() { return stand.requests(kSavePath); }
    // Text as people write it, words and lines, of this many characters.
    static QString prose(int length) {
        // Whole lines are added until the length is reached or passed, by less than one line, and
        // the surplus is cut off. The reserve covers that overshoot, so the string does not grow
        // again in the loop. Length is in UTF-16 units, and each character used here takes one.
        const QString line = QStringLiteral("Сверить акты с бухгалтерией и приложить сканы подписанных страниц.\n");
        QString text;
        text.reserve(length + line.size());
        while (text.size() < length)
            text += line;
        text.truncate(length);
        return text;
    }

private:
    QByteArray m_oldTz;
    bool m_hadTz = false;
};

TEST_F(TaskCreationStand, ANewFormWaitsForATitleAndADeadlineAndKeepsTheDayToItsLastMinute) {
    TaskCreationDetail* page = open();
    ASSERT_TRUE(page->titleField());
    EXPECT_EQ(page->title(), "Создать задачу");
    TaskCreationState& form = page->store().form();
    ASSERT_TRUE(form.task()->assignee());
    EXPECT_EQ(form.task()->assignee()->upn, std::optional<QString>("ivan.petrov@go.lumo.test"));
    EXPECT_FALSE(form.task()->deadline());
    ASSERT_TRUE(form.task()->project());
    EXPECT_EQ(form.task()->project()->id, std::optional<std::int64_t>(1));
    EXPECT_FALSE(sendable(page));

    // The spaces go in before the date, so once the deadline is set the blank title is the only
    // thing left that can hold the button back.
    retype(page->titleField(), QStringLiteral("   "));
    pickDeadline(page, 0);
    EXPECT_EQ(page->deadlineField()->lineEdit()->text(), "05.03.25");
    // The sheet picks a day only; the form stores it as 23:59 local time, so a task due today is
    // not overdue from the morning.
    EXPECT_EQ(form.task()->deadline(), QDateTime(QDate(2025, 3, 5), QTime(23, 59), Qt::LocalTime));
    EXPECT_FALSE(sendable(page)) << "a title of spaces is no title";
    retype(page->titleField(), QStringLiteral("Отчёт"));
    EXPECT_TRUE(waitUntil([&] { return sendable(page); }));
}

TEST_F(TaskCreationStand, AFilledFormSavesTheTaskAndClosesWithTheSnackBar) {
    // The location is set to a known route first, because the end of the test recognises the
    // closing by the router leaving it.
    router().go(QStringLiteral("/services/tasks"));
    ASSERT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/services/tasks"); }));
    TaskCreationDetail* page = open();
    retype(page->titleField(), QStringLiteral("Подготовить отчёт"));
    pickDeadline(page, 5);
    testsupport::tap(page->importantSwitch()->knob());
    testsupport::tap(page->delegationSwitch()->knob());
    ASSERT_TRUE(waitUntil([&] { return sendable(page); }));
    testsupport::tap(page->sendButton());
    ASSERT_TRUE(waitUntil([&] { return !saves().empty(); }));
    // The whole text is compared, so the order of the keys and the absence of others count too: an
    // empty description is not sent at all. Times go out in UTC, three hours behind Moscow: the
    // start, 5 March 00:00, becomes 4 March 21:00, and the end, 10 March 23:59, becomes 20:59 the
    // same day.
    EXPECT_EQ(boost::json::serialize(bodyOf(saves().front())),
              R"({"project":{"id":1,"type":"PROJECT","hasChildren":false},"task":{"name":"Подготовить отчёт",)"
              R"("type":"PROJECT_TASK","responsible":{"upn":"ivan.petrov@go.lumo.test"},"hasChildren":false,)"
              R"("importance":"HIGH","canDelegate":true,"executionPlan":{"start":"2025-03-04T21:00:00.000Z",)"
              R"("end":"2025-03-10T20:59:00.000Z"}}})");
    const QString snack = QStringLiteral("Задача создана.\nОтслеживать статус можно в разделе Задачи и на главном экране");
    EXPECT_TRUE(waitUntil([&] { return !testsupport::textsShowing(&window, snack).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return router().location() != QStringLiteral("/services/tasks"); }))
        << "every page above the first closes";
    // A second press while the first save ran sent nothing more.
    EXPECT_EQ(saves().size(), 1u);
}

TEST_F(TaskCreationStand, AnAssigneeWithoutUpnOrARefusalShowsTheErrorAndKeepsTheForm) {
    // This user has an id and a name but no upn. The name is needed because the error text quotes
    // it.
    ZanthUser nobody(QStringLiteral("4a1b"));
    nobody.name = QStringLiteral("Пётр");
    nobody.surname = QStringLiteral("Безлогинов");
    TaskCreationDetail* page = open(nobody, QStringLiteral("Из чата"));
    retype(page->titleField(), QStringLiteral("Задача"));
    pickDeadline(page, 1);
    // The missing UPN does not disable the button. It is found only on sending, before any request
    // leaves, which is why saves() is still empty below.
    ASSERT_TRUE(waitUntil([&] { return sendable(page); }));
    testsupport::tap(page->sendButton());
    ASSERT_TRUE(waitUntil([&] { return page->isErrorDialogShowing() && shown<ZanthAlertDialog>(); }));
    const QString text = TaskCreationState::missingUpnText(false, nobody.fullName());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Не удалось создать задачу.\nУ исполнителя ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" отсутствует UPN. Пожалуйста сообщите о проблеме вашему руководителю.")));
    EXPECT_FALSE(testsupport::textsShowing(&window, text).isEmpty());
    EXPECT_TRUE(saves().empty());
    EXPECT_TRUE(press(QStringLiteral("Хорошо")));
    ASSERT_TRUE(waitUntil([&] { return !page->isErrorDialogShowing(); }));
    // Closing the dialog also clears the error in the form, so the next failure starts from a
    // clean state.
    EXPECT_TRUE(page->store().form().error().isEmpty());

    // The stand refuses: its failure with the request id, the form as it was.
    page->store().form().assigneePickerState()->setUsers({*settings->zanthUser()});
    testsupport::StandScript refusal;
    refusal.path = kSavePath;
    refusal.status = 500;
    refusal.json = R"({"success":false,"errors":[]})";
    stand.script(refusal);
    testsupport::tap(page->sendButton());
    ASSERT_TRUE(waitUntil([&] { return page->isErrorDialogShowing() && shown<ZanthAlertDialog>(); }, 10000));
    EXPECT_FALSE(testsupport::textsShowing(&window, QStringLiteral("Произошла ошибка")).isEmpty());
    // The id to copy is the one the program sent with the refused call.
    const auto sent = saves();
    ASSERT_EQ(sent.size(), 1u);
    QString sentId;
    // HTTP header names are case-insensitive, so the lookup must not depend on how the client or
    // the stand spells this one.
    for (const auto& [name, value] : sent.front().headers)
        if (name.compare(QStringLiteral("x-request-id"), Qt::CaseInsensitive) == 0)
            sentId = value;
    EXPECT_EQ(page->store().form().requestId(), sentId);
    EXPECT_TRUE(shown<CopyToClipboardButton>() != nullptr);
    EXPECT_TRUE(press(QStringLiteral("Хорошо")));
    ASSERT_TRUE(waitUntil([&] { return !page->isErrorDialogShowing(); }));
    // A refusal must cost the user nothing: title, date (one day on from the 5th) and description
    // are all still there, and the button is live again for another try.
    EXPECT_EQ(page->titleField()->shownText(), "Задача");
    EXPECT_EQ(page->deadlineField()->lineEdit()->text(), "06.03.25");
    EXPECT_EQ(page->store().form().task()->description(), "Из чата");
    EXPECT_TRUE(sendable(page));
}

TEST_F(TaskCreationStand, AChatMessagePresetsItsSenderAndText) {
    ZanthUser olga(QStringLiteral("5d1e0a77-8f3b-4c29-b6e0-9a4f2c3d7e02"));
    olga.upn = QStringLiteral("olga.smirnova@go.lumo.test");
    olga.name = QStringLiteral("Ольга");
    olga.surname = QStringLiteral("Смирнова");
    // The user and the text travel with the route as its extra data, not in the path, so the
    // location stays the plain create path.
    nav::goToTaskCreation(router(), olga, QStringLiteral("Проверьте договор"));
    ASSERT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/services/tasks/create"); }));
    const RouterPage top = router().pages(NavigatorKind::workspace).constLast();
    // Only the extra is carried into a fresh state, and the route's own builder makes the page
    // from it. This checks that the data put in by goToTaskCreation() is the data the builder
    // reads.
    RouterState state;
    state.extra = top.state.extra;
    const RouteTable& routes = router().routes();
    auto* page = show(qobject_cast<TaskCreationDetail*>(
        routes.at(routes.indexOf(QStringLiteral("task_create_detail"))).builder(state)));
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->titleField() != nullptr; }));
    testsupport::settle();
    const TaskPtr task = page->store().form().task();
    ASSERT_TRUE(task->assignee());
    EXPECT_EQ(task->assignee()->upn, olga.upn);
    EXPECT_EQ(task->description(), "Проверьте договор");
    EXPECT_EQ(page->descriptionField()->shownText(), "Проверьте договор");
    EXPECT_EQ(page->executorPicker()->lineEdit()->text(), olga.fullName());
}

TEST_F(TaskCreationStand, EditingKeepsTheTasksProjectAndAnUnknownIdShowsNotFound) {
    // 1015 lies in project 2; 1017 in none, and stays so (the stand's first project is 1).
    const struct {
        std::int64_t id;
        std::optional<std::int64_t> project;
        QString title;
    } edits[] = {
        {1015, 2, QStringLiteral("Проверить переводы всех экранов")},
        {1017, std::nullopt, QStringLiteral("Записать итоги встречи")},
    };
    for (const auto& edit : edits) {
        // Each round starts with no page and an empty log, so saves().front() is the save of this
        // task and not of the one before.
        pages.clear();
        stand.clearRequests();
        TaskCreationDetail* page = open(std::nullopt, std::nullopt, edit.id);
        ASSERT_TRUE(page->titleField()) << edit.id;
        EXPECT_EQ(page->title(), "Изменить задачу");
        // Reads the project from the store afresh on each call, since the value is checked once
        // after opening and again after the save. No project at all and a project without an id
        // both give nullopt.
        const auto projectOf = [&]() -> std::optional<std::int64_t> {
            const ProjectPtr p = page->store().form().task()->project();
            return p ? p->id : std::nullopt;
        };
        EXPECT_EQ(projectOf(), edit.project) << edit.id;
        // The stored task already fills what the form requires, so the button is live before
        // anything is retyped.
        ASSERT_TRUE(waitUntil([&] { return sendable(page); })) << edit.id;
        retype(page->titleField(), edit.title);
        testsupport::tap(page->sendButton());
        ASSERT_TRUE(waitUntil([&] { return !saves().empty(); })) << edit.id;
        // For a task without a project the key itself must be missing from the body; a null under
        // "project" would fail the check.
        const auto body = bodyOf(saves().front());
        if (edit.project)
            EXPECT_EQ(body.at("project").at("id").as_int64(), *edit.project);
        else
            EXPECT_FALSE(body.contains("project")) << boost::json::serialize(body);
        EXPECT_EQ(body.at("task").at("id").as_int64(), edit.id);
        EXPECT_EQ(QString::fromStdString(std::string(body.at("task").at("name").as_string())), edit.title);
        EXPECT_TRUE(waitUntil([&] {
            return !testsupport::textsShowing(
                        &window, QStringLiteral("Задача изменена.\nОтслеживать статус можно в разделе Задачи и на главном экране"))
                        .isEmpty();
        })) << edit.id;
        // The service keeps the task where it was.
        const auto stored = runSync(repository().loadTask(edit.id));
        // Two things are checked: that the call succeeded and that it brought a task, because the
        // lines below dereference it.
        ASSERT_TRUE(stored.isSuccess() && *stored.data) << edit.id;
        EXPECT_EQ((*stored.data)->title(), edit.title);
        const ProjectPtr kept = (*stored.data)->project();
        EXPECT_EQ(kept ? kept->id : std::nullopt, edit.project) << edit.id;
        EXPECT_EQ(projectOf(), edit.project) << edit.id << ": the projects' list came and took nothing";
    }
    pages.clear();
    // The route's id that is no number asks for task 0.
    RouterState state;
    state.pathParameters.insert(QStringLiteral("id"), QStringLiteral("abc"));
    const RouteTable& routes = router().routes();
    auto* page = show(qobject_cast<TaskCreationDetail*>(
        routes.at(routes.indexOf(QStringLiteral("task_edit_detail_edit"))).builder(state)));
    ASSERT_TRUE(page);
    // The builder still makes a page for such an id; it is the page that ends in the "not found"
    // view, with no form and no send button.
    ASSERT_TRUE(waitUntil([&] { return page->emptyResult() != nullptr; }, 10000));
    EXPECT_EQ(page->emptyResult()->titleView()->text(), "Задача не найдена");
    EXPECT_EQ(page->titleField(), nullptr);
    EXPECT_FALSE(sendable(page));
}

TEST_F(TaskCreationStand, AnAssigneeWhoIsNotTheAuthorMayOnlyMoveTheDate) {
    TaskCreationDetail* page = open(std::nullopt, std::nullopt, 1002);
    // The right to edit is known only once the task has loaded, so the wait covers both the flag
    // and the field before any lock is checked.
    ASSERT_TRUE(waitUntil([&] { return page->store().canEditAsAssigneeOnly() && page->titleField(); }));
    EXPECT_TRUE(page->titleField()->settings().readOnly);
    EXPECT_TRUE(page->descriptionField()->settings().readOnly);
    EXPECT_FALSE(page->importantSwitch()->knob()->isEnabled());
    EXPECT_FALSE(page->delegationSwitch()->knob()->isEnabled());
    // The value is read before the tap and not assumed, so the check holds whichever way the stand
    // has the task marked.
    const bool important = page->store().form().task()->isImportant();
    testsupport::tap(page->importantSwitch()->knob());
    EXPECT_EQ(page->store().form().task()->isImportant(), important);
    EXPECT_FALSE(sendable(page));
    // The date stays open to change.
    pickDeadline(page, 2);
    EXPECT_EQ(page->deadlineField()->lineEdit()->text(), "07.03.25");
    EXPECT_FALSE(sendable(page));
}

TEST_F(TaskCreationStand, ASaveAfterALostConnectionKeepsThePageUntilTheRetryGoesThrough) {
    // The bus hands over the callback that repeats the failed call. The handler stores it here by
    // reference, so this variable has to outlive the subscription and is declared before it.
    std::function<void()> retry;
    auto listening = EventBus::instance().subscribe<NoInternetConnectionException>(
        nullptr, [&](const NoInternetConnectionException& e) { retry = e.callback; });
    TaskCreationDetail* page = open();
    retype(page->titleField(), QStringLiteral("Без сети"));
    pickDeadline(page, 1);
    ASSERT_TRUE(waitUntil([&] { return sendable(page); }));
    // The returned id is what lets the test lift exactly this script later and bring the
    // connection back.
    const std::int64_t dropping = dropAlways(kSavePath);
    testsupport::tap(page->sendButton());
    ASSERT_TRUE(waitUntil([&] { return bool(retry); }, 10000));
    // Must come before retry(), or the repeated save would be dropped as well.
    stand.removeScript(dropping);
    const QString snack = QStringLiteral("Задача создана.\nОтслеживать статус можно в разделе Задачи и на главном экране");
    testsupport::settle();
    // A lost connection is neither a success nor an error of the form: no snack bar, no dialog,
    // and the typed title stays until the retry decides.
    EXPECT_TRUE(testsupport::textsShowing(&window, snack).isEmpty());
    EXPECT_FALSE(page->isErrorDialogShowing());
    EXPECT_EQ(page->titleField()->shownText(), "Без сети");
    // Attempts that were dropped may be in the log already. Emptying it makes the final count
    // cover the retry alone.
    stand.clearRequests();
    retry();
    EXPECT_TRUE(waitUntil([&] { return !testsupport::textsShowing(&window, snack).isEmpty(); }, 10000));
    EXPECT_EQ(saves().size(), 1u);
}

TEST_F(TaskCreationStand, TheKeyboardWalksTheFormInReadingOrderAndEscapeClosesSheetAndPage) {
    // The list route lies beneath the create route, so closing the page by Escape has a visible
    // result: the location falls back from the second to the first.
    router().go(QStringLiteral("/services/tasks"));
    ASSERT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/services/tasks"); }));
    router().push(QStringLiteral("/services/tasks/create"));
    ASSERT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/services/tasks/create"); }));
    TaskCreationDetail* page = open();
    ASSERT_TRUE(page->titleField() && page->executorPicker());
    testsupport::settle();
    // The fields' editors and the switches come in reading order among the Tab stops (a picker's
    // own buttons may stand between them); the button is no stop while it is disabled.
    const QList<QWidget*> order{page->titleField()->editor(), page->descriptionField()->editor(),
                                page->deadlineField()->lineEdit(), page->executorPicker()->lineEdit(),
                                page->importantSwitch()->knob(), page->delegationSwitch()->knob()};
    order.front()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> walked{QApplication::focusWidget()};
    // The limit keeps a focus loop that never meets the last switch from running for ever. Six
    // stops need five presses, so twelve leave room for seven others in between.
    for (int i = 0; i < 12 && walked.constLast() != order.constLast(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget();
    }
    // Looks for the expected stops as a subsequence: the index moves on only when the next one is
    // met, and other stops are passed over. If the walk went title, date, description, executor,
    // it would end at 2, because the date came too early to count.
    qsizetype at = 0;
    for (QWidget* stop : walked)
        if (at < order.size() && stop == order[at])
            ++at;
    // Used only in the failure message, where a step that left no widget focused shows up as
    // "nothing".
    QStringList names;
    for (QWidget* stop : walked)
        names << (stop ? stop->objectName() : QStringLiteral("nothing"));
    EXPECT_EQ(at, order.size()) << "the walk went " << names.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(page->store().form().task()->description().isEmpty()) << "Tab typed into the description";

    // Space toggles the focused switch.
    page->importantSwitch()->knob()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->importantSwitch()->knob(), Qt::Key_Space);
    EXPECT_TRUE(page->store().form().task()->isImportant());

    // Space on the date opens its sheet, Escape closes the sheet only, and then the page.
    page->deadlineField()->lineEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->deadlineField()->lineEdit(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return shown<DatePicker>() != nullptr; }));
    // The key goes to whatever has the focus, which is inside the sheet while it is open. The
    // unchanged location then shows that the same press did not close the page as well.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shown<DatePicker>() == nullptr; }));
    EXPECT_EQ(router().location(), QStringLiteral("/services/tasks/create"));
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/services/tasks"); }));
}

TEST_F(TaskCreationStand, OutsizedInputAndOddRepliesKeepTheFormAndSendOnce) {
    // One row of the table: what goes into the form, what the stand answers, and whether the save
    // should count as done. The last field picks the branch of checks below.
    struct Case {
        const char* what;
        int titleLength;
        int descriptionLength;
        QDate deadline;
        std::string reply; // empty: the stand's own
        bool saved;
    };
    // The title is ASCII, so its 10,240 characters are as many bytes. The description has
    // 1,048,576 characters and takes more bytes than that in UTF-8, where Cyrillic letters need
    // two each. The last reply claims success but carries an array as its data, and must still end
    // as a failure.
    const std::vector<Case> cases{
        {"a title of 10 kB", 10 * 1024, 0, QDate(2025, 3, 6), {}, true},
        {"a description of 1 MB", 10, 1024 * 1024, QDate(2025, 3, 6), {}, true},
        {"a deadline far ahead", 10, 0, QDate(2999, 12, 31), {}, true},
        {"a reply of the wrong shape", 10, 0, QDate(2025, 3, 6), R"({"success":true,"errors":[],"data":[1,2]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stand.clearRequests();
        TaskCreationDetail* page = open();
        TaskCreationState& form = page->store().form();
        const QString title = QString(c.titleLength, QLatin1Char('t'));
        // Long texts are set through the field's controller; retype() would send them as separate
        // key events, a million of them for the description.
        form.titleState()->controller()->setText(title);
        if (c.descriptionLength > 0)
            form.descriptionState()->controller()->setText(prose(c.descriptionLength));

        // Midnight is passed on purpose: the form moves it to 23:59 of that day, and the check of
        // the sent end time relies on it.
        form.setDeadline(QDateTime(c.deadline, QTime(0, 0), Qt::LocalTime));
        ASSERT_TRUE(waitUntil([&] { return sendable(page); }));
        testsupport::StandScript script;
        script.path = kSavePath;
        script.delayMs = 300;
        if (!c.reply.empty())
            script.json = c.reply;
        // The stand's own reply, or the odd one, late.
        if (!c.reply.empty())
            stand.script(script);
        // Pressed twice while the call runs: one request.
        testsupport::tap(page->sendButton());
        testsupport::tap(page->sendButton());
        // This call does not go through the button, so a disabled button alone would not be enough
        // to keep the count at one.
        page->sendRequest();
        // First a request has to arrive, then the loading has to end. Waiting for the loading
        // alone could pass before the save had begun.
        ASSERT_TRUE(waitUntil([&] { return !saves().empty(); }, 10000));
        ASSERT_TRUE(waitUntil([&] { return !form.isLoading(); }, 10000));
        if (c.saved) {
            ASSERT_TRUE(form.error().isEmpty()) << form.error().toStdString();
            EXPECT_TRUE(waitUntil([&] {
                return !testsupport::textsShowing(&window, QStringLiteral("Задача создана.") + QStringLiteral(
                    "\nОтслеживать статус можно в разделе Задачи и на главном экране")).isEmpty();
            }, 10000));
            const auto body = bodyOf(saves().front());
            // The JSON string holds UTF-8, so its size is compared with the title's length in
            // bytes.
            EXPECT_EQ(body.at("task").at("name").as_string().size(), title.toUtf8().size());
            EXPECT_EQ(QString::fromStdString(std::string(body.at("task").at("executionPlan").at("end").as_string())),
                      QDateTime(c.deadline, QTime(23, 59), Qt::LocalTime).toUTC().toString(Qt::ISODateWithMs));
        } else {
            ASSERT_TRUE(waitUntil([&] { return page->isErrorDialogShowing(); }, 10000));
            EXPECT_FALSE(testsupport::textsShowing(&window, QStringLiteral("Произошла ошибка")).isEmpty());
            EXPECT_TRUE(press(QStringLiteral("Хорошо")));
            ASSERT_TRUE(waitUntil([&] { return !page->isErrorDialogShowing(); }));
            EXPECT_EQ(page->titleField()->shownText(), title) << "the form is kept";
            EXPECT_TRUE(sendable(page));
        }
        // Time for a surplus request to arrive; a count taken at once could miss it and pass.
        testsupport::settle();
        EXPECT_EQ(saves().size(), 1u);
        pages.clear();
        testsupport::settle();
    }
}

TEST_F(TaskCreationStand, WithoutProjectsAtTheStandTheFormCannotBeSent) {
    testsupport::StandScript none;
    none.path = QStringLiteral("/x-matrix/rest-api/project/search");
    none.json = R"({"success":true,"errors":[],"data":[],"page":0,"total":0,"limit":100})";
    none.times = 0;
    stand.script(none);
    // Loads the list again, now empty, in place of the one from SetUp, so the form finds no
    // project to start with.
    runSync(store<TaskProjectsState>().loadAllProjects());
    TaskCreationDetail* page = open();
    ASSERT_TRUE(page->titleField());
    EXPECT_FALSE(page->store().form().task()->project());
    retype(page->titleField(), QStringLiteral("Без проекта"));
    pickDeadline(page, 1);
    // Title and deadline are both filled now, so the missing project is all that holds the button
    // back. A state that should not change cannot be waited for, so the page is left to settle
    // before the check.
    testsupport::settle();
    EXPECT_FALSE(sendable(page));
    // Pressing the disabled button must neither send anything nor disturb the typed title.
    testsupport::tap(page->sendButton());
    testsupport::settle();
    EXPECT_TRUE(saves().empty());
    EXPECT_EQ(page->titleField()->shownText(), "Без проекта");
}

} // namespace
