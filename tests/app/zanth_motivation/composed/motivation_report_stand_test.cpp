// A report on a points task over the stand: the form's validity, the send, the files' upload and
// check, the unfinished reports found again, and their deletion.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_motivation/composed/motivation_stand_support.h"
#include "app/zanth_media/media_test_files.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/utils/clock.h"
#include "zanth_motivation/services/motivation_repository.h"
#include "zanth_motivation/stores/motivation_state.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace zanth::motivation {
namespace {

using testing_support::runSync;

// Drives the points module through its repository and the file storage client against a test
// stand, then compares what the stores show with the requests the stand received. The fixture
// signs in, starts the module and empties the request log before a test body runs. openForm()
// loads a task and then its form, the test fills fields or files, and completeTask() sends the
// result. Control paths of the stand steer the outcome: a refused upload, the verdict of a check,
// a report's status. The request log keeps growing during a test, so it is cleared again right
// before a step whose traffic is counted.
const QString kReportBase = QStringLiteral("/lumo-nm/api/v1");

// Owns the clients, the scripted picker and the module, in that dependency order: the callbacks in
// services hand out raw pointers to objects held here, so the fixture has to outlive whatever
// calls them.
class ReportStand : public testing_support::SignedInStand {
public:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<MotivationRepository>(api(), userErrors());
        storage = std::make_unique<StorageRepository>(api(), *settings);
        // The callbacks capture this and read the member when called, so they give the current
        // object rather than one fixed at setup. After a reset() they would give null.
        services.repository = [this] { return repository.get(); };
        services.storage = [this] { return storage.get(); };
        services.picker = [this] { return &picker; };
        module = std::make_unique<MotivationState>(services);
        module->initialize();
        // initialize() starts the profile and campaign loads without waiting for them. Both must
        // be over before the log is cleared, or their late requests would be counted as the test's
        // own.
        settleUntil([&] { return !module->profileState()->isLoading() && !module->campaignsState()->isLoading(); });
        stand.clearRequests();
    }
    // The empty function drops any clock a test has pinned, so the next test doesn't inherit it.
    // The module goes first, because its services still point at the storage and the repository;
    // the base class takes down the session last.
    void TearDown() override {
        clock::setNow({});
        module.reset();
        storage.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    MotivationTaskState& task() { return *module->taskState(); }
    static void settleUntil(const std::function<bool()>& done) { standsupport::settleUntil(done); }
    static void settle(int ms = 150) { standsupport::settle(ms); }
    // The match is on the exact path, so bodies("/taskExecution") doesn't include a send to
    // "/taskExecution/update". The tests lean on this to tell a new report from a changed one.
    std::vector<boost::json::value> bodies(const QString& path) { return standsupport::bodies(stand, path); }
    // The "completedTask" uploads the storage was sent, by file name.
    QStringList uploads() {
        // An upload is a list of form fields in which the file name and the object type are
        // separate entries. Both are gathered over the whole list before deciding, so their order
        // doesn't matter.
        QStringList names;
        const auto all = boost::json::parse(stand.control("GET", QStringLiteral("/_stand/file-storage/uploads")).toStdString());
        for (const auto& u : all.as_array()) {
            QString name;
            bool report = false;
            for (const auto& f : u.at("fields").as_array()) {
                const auto& o = f.as_object();
                if (o.contains("filename"))
                    name = QString::fromStdString(std::string(o.at("filename").as_string()));
                else if (o.at("name") == "objType" && o.at("value") == "completedTask")
                    report = true;
            }
            if (report)
                names << name;
        }
        return names;
    }
    // Opens the task and its form as the pages do.
    void openForm(std::int64_t taskId, bool competition = false) {
        // The task has to be loaded before the form, and initForm() also looks for an unfinished
        // report of that task. A failed ASSERT leaves only this helper, not the test that called
        // it, which is also why the helper returns void.
        runSync(task().initialize(taskId));
        ASSERT_TRUE(task().task()) << taskId;
        runSync(task().initForm(competition));
        ASSERT_NE(task().attachState(), nullptr);
    }
    void type(ZanthTextFieldStateLocal* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        // The field keeps its value and the text of its controller apart, so typing has to set
        // both. The deletion test reads both back for the same reason.
        field->setText(text);
        field->setControllerText(text);
    }
    std::int64_t idOf(const boost::json::value& body) { return body.at("id").as_int64(); }

    std::unique_ptr<MotivationRepository> repository;
    std::unique_ptr<StorageRepository> storage;
    // Each inner list in answers is the reply to one opening of the picker, and requests records
    // what the form asked for, such as the allowed extensions.
    testsupport::ScriptedFilePicker picker;
    testsupport::MediaFiles files;
    MotivationServices services;
    std::unique_ptr<MotivationState> module;
};

TEST_F(ReportStand, AFileTheStorageRefusesIsSentAloneByTheNextConfirmationAsAnUpdate) {
    openForm(101);
    type(task().commentFieldState(), QStringLiteral("Пробежал у реки"));
    picker.answers = {{files.picture(QStringLiteral("a.png")), files.picture(QStringLiteral("b.png")),
                       files.sized(QStringLiteral("c.pdf"), 2048)}};
    runSync(task().attachState()->openAttachFile());
    ASSERT_EQ(task().attachState()->files().size(), 3);
    ASSERT_EQ(picker.requests.at(0).extensions, (QStringList{"jpg", "jpeg", "png", "pdf"}));
    // Arms the storage to refuse c.pdf by name, so the two pictures still go through in the same
    // confirmation.
    stand.control("PUT", QStringLiteral("/_stand/file-storage/fail-next"), R"({"filename": "c.pdf"})");

    runSync(task().completeTask());
    const auto created = bodies(QStringLiteral("/taskExecution"));
    ASSERT_EQ(created.size(), 1u);
    // The report is created before the outcome of the uploads is known to the service, so hasFiles
    // is true even though one of the three files then fails.
    EXPECT_TRUE(created[0].at("hasFiles").as_bool());
    EXPECT_EQ(created[0].at("sReport"), "Пробежал у реки");
    EXPECT_EQ(task().motivationDialogType(), MotivationAlertDialogType::errorFile);
    EXPECT_TRUE(task().isShowAlertDialog());
    // The trailing space belongs to the expected text: a name is followed by a space even when it
    // is the only one.
    EXPECT_EQ(task().attachState()->fileErrorNames(), QStringLiteral("c.pdf "));
    // The three picked files split into one still waiting and two stored. The next confirmation
    // uploads from files(), so a stored picture left there would be sent twice.
    ASSERT_EQ(task().attachState()->files().size(), 1);
    EXPECT_EQ(task().attachState()->storageFiles().size(), 2);
    EXPECT_FALSE(task().hasJustSuccessfullyCompleted());
    EXPECT_FALSE(task().confirmInProcess());
    // The check is asked for once all files are stored; with c.pdf missing it must not start.
    EXPECT_TRUE(bodies(QStringLiteral("/taskExecution/files-scan")).empty());
    ASSERT_TRUE(task().currentTaskExecution());
    // The id outlives the failed attempt. It is what turns the second confirmation into an update
    // of the same report instead of a duplicate.
    const std::int64_t id = task().currentTaskExecution()->id;

    task().setShowAlertDialog(false);
    stand.clearRequests();
    runSync(task().completeTask());
    EXPECT_TRUE(bodies(QStringLiteral("/taskExecution")).empty());
    const auto updated = bodies(QStringLiteral("/taskExecution/update"));
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(idOf(updated[0]), id);
    EXPECT_TRUE(updated[0].at("hasFiles").as_bool());
    // The stand's list of uploads isn't emptied by clearRequests(), so it covers both
    // confirmations. Each name appearing once shows that the second one sent c.pdf alone.
    EXPECT_EQ(uploads(), (QStringList{"a.png", "b.png", "c.pdf"}));
    const auto scans = bodies(QStringLiteral("/taskExecution/files-scan"));
    ASSERT_EQ(scans.size(), 1u);
    // The check takes the id as a JSON string, while the update above carries it as a number;
    // comparing the serialized text pins that difference.
    EXPECT_EQ(boost::json::serialize(scans[0]), R"({"taskExecutionId":")" + std::to_string(id) + R"("})");
    EXPECT_TRUE(task().hasJustSuccessfullyCompleted());
    EXPECT_EQ(task().motivationDialogType(), MotivationAlertDialogType::none);

    // The profile shows the report at once and keeps it first once the service's list is back.
    MotivationProfileState& profile = *module->profileState();
    ASSERT_FALSE(profile.taskExecutions().isEmpty());
    // Read before the event loop runs again, so this is the entry the store put in by itself and
    // not one from a reloaded list.
    EXPECT_EQ(profile.taskExecutions().first().id, id);
    EXPECT_EQ(profile.taskExecutions().first().status, MotivationTaskExecutionStatus::verification);
    settleUntil([&] { return !profile.isLoading() && profile.taskExecutions().size() == 2; });
    // settleUntil() gives up silently after ten seconds, so the size is asserted again before
    // first() is used.
    ASSERT_EQ(profile.taskExecutions().size(), 2);
    EXPECT_EQ(profile.taskExecutions().first().id, id);
    EXPECT_EQ(profile.taskExecutions().first().status, MotivationTaskExecutionStatus::verification);
    EXPECT_EQ(profile.taskExecutions().first().files.size(), 3);
}

TEST_F(ReportStand, TwoQuickConfirmationsSendOneReport) {
    openForm(102);
    type(task().linkFieldState(), QStringLiteral("https://example.test/yoga"));
    // Both sends are started without waiting, so the second begins while the first is still under
    // way, as with a double tap.
    spawn(module.get(), task().completeTask(), "first");
    spawn(module.get(), task().completeTask(), "second");
    settleUntil([&] { return task().hasJustSuccessfullyCompleted(); });
    // Success of the first send says nothing about the second. The extra wait gives a duplicate
    // request time to arrive; without it the count of one could pass too early.
    settle();
    const auto created = bodies(QStringLiteral("/taskExecution"));
    ASSERT_EQ(created.size(), 1u);
    EXPECT_FALSE(created[0].at("hasFiles").as_bool());
    EXPECT_TRUE(bodies(QStringLiteral("/taskExecution/files-scan")).empty());
    // With no files there is nothing to check, so the report goes straight to created, whereas one
    // with files stands at verification first.
    EXPECT_EQ(module->profileState()->taskExecutions().first().status, MotivationTaskExecutionStatus::created);
}

TEST_F(ReportStand, TheFormIsValidOnlyWithWhatItsKindNeeds) {
    // One row of the table: competition picks the kind of form, fill enters the data, and valid is
    // the expected answer of isFormValidated().
    struct Case {
        const char* name;
        bool competition;
        std::function<void(ReportStand&)> fill;
        bool valid;
    };
    // An ordinary task accepts a link or a new file alone, but not stored files alone. A
    // competition task needs a number above zero together with a file, and there a stored file is
    // enough.
    const std::vector<Case> cases{
        {"a link alone", false, [](ReportStand& t) { t.type(t.task().linkFieldState(), "https://example.test"); }, true},
        {"nothing", false, [](ReportStand&) {}, false},
        {"only stored files", false,
         [](ReportStand& t) { t.task().attachState()->storageFilesState().setStorageFiles({testsupport::storedPicture(1)}); },
         false},
        {"a new file", false, [](ReportStand& t) { t.task().attachState()->addFiles({t.files.picture("n.png")}); }, true},
        {"six files", false,
         [](ReportStand& t) {
             for (int i = 0; i < 6; ++i)
                 t.task().attachState()->addFiles({t.files.picture(QStringLiteral("s%1.png").arg(i))});
         },
         false},
        {"5 MB and a byte", false,
         [](ReportStand& t) {
             // The comment alone would make the form valid, so the file of 5 × 1,048,576 + 1 =
             // 5,242,881 bytes is the only thing that can fail it.
             t.type(t.task().commentFieldState(), "ok");
             t.task().attachState()->addFiles({t.files.sized("big.pdf", 5 * testsupport::kMebibyte + 1)});
         },
         false},
        {"0", true,
         [](ReportStand& t) {
             // The picture is in place, so the zero is what makes the form invalid.
             t.type(t.task().measurementFieldState(), "0");
             t.task().attachState()->addFiles({t.files.picture("z.png")});
         },
         false},
        {"00", true,
         [](ReportStand& t) {
             // "00" differs from "0" as text but has the same value, so a plain comparison with
             // "0" would let it through.
             t.type(t.task().measurementFieldState(), "00");
             t.task().attachState()->addFiles({t.files.picture("z.png")});
         },
         false},
        {"12 without a file", true, [](ReportStand& t) { t.type(t.task().measurementFieldState(), "12"); }, false},
        {"12 with a stored file", true,
         [](ReportStand& t) {
             t.type(t.task().measurementFieldState(), "12");
             t.task().attachState()->storageFilesState().setStorageFiles({testsupport::storedPicture(1)});
         },
         true},
    };
    for (const Case& c : cases) {
        // Opening the form again has to empty it: the row "nothing" comes right after one that
        // typed a link and would otherwise find that link still there.
        openForm(c.competition ? 401 : 103, c.competition);
        c.fill(*this);
        EXPECT_EQ(task().isFormValidated(), c.valid) << c.name;
        if (!c.valid) {
            stand.clearRequests();
            // An invalid form is also confirmed, to show that completeTask() checks for itself and
            // stops with an error before any request goes out.
            runSync(task().completeTask());
            EXPECT_EQ(task().error(), QStringLiteral("Заполните все обязательные поля")) << c.name;
            EXPECT_TRUE(bodies(QStringLiteral("/taskExecution")).empty()) << c.name;
        }
    }
}

TEST_F(ReportStand, ADraftIsFoundWithItsFileAndItsDeletionEmptiesTheForm) {
    openForm(601);
    EXPECT_EQ(task().motivationDialogType(), MotivationAlertDialogType::draft);
    EXPECT_TRUE(task().isShowAlertDialog());
    ASSERT_TRUE(task().currentTaskExecution());
    EXPECT_EQ(task().currentTaskExecution()->id, 707);
    // The text is read from the controller, which shows that the draft's comment reached the
    // editor and not only the stored value.
    EXPECT_EQ(task().commentFieldState()->controller()->text(), QStringLiteral("Отчёт о выполнении"));
    ASSERT_EQ(task().attachState()->storageFiles().size(), 1);
    EXPECT_EQ(task().attachState()->storageFiles()[0].filename, QStringLiteral("run_track.png"));
    // The profile's list uses the same path, so the last body is taken: it belongs to the search
    // that opening the form has just made.
    const auto search = bodies(QStringLiteral("/taskExecution/list")).back();
    EXPECT_EQ(boost::json::serialize(search.at("filter")),
              R"({"taskExecution":{"type":"MY","statuses":["VERIFICATION_FAILED","DRAFT"],"taskId":601}})");

    // A refused delete keeps everything.
    const std::string refusal =
        R"({"success": false, "errors": [{"code": "NMM-E0004", "message": "нельзя"}], "data": null})";
    testsupport::StandScript s;
    s.path = kReportBase + "/taskExecution/delete";
    s.json = refusal;
    // The scripted refusal answers one delete. The second deleteTaskExecution() below reaches the
    // stand itself and succeeds.
    stand.script(s);
    runSync(task().deleteTaskExecution());
    EXPECT_FALSE(task().error().isEmpty());
    EXPECT_TRUE(task().currentTaskExecution());
    EXPECT_EQ(task().attachState()->storageFiles().size(), 1);
    EXPECT_FALSE(task().isLoading());

    stand.clearRequests();
    runSync(task().deleteTaskExecution());
    ASSERT_EQ(bodies(QStringLiteral("/taskExecution/delete")).size(), 1u);
    EXPECT_EQ(boost::json::serialize(bodies(QStringLiteral("/taskExecution/delete"))[0]), R"({"id":707})");
    EXPECT_TRUE(task().error().isEmpty());
    // Dropping the current report matters beyond the display, since its id would send the next
    // confirmation to the update path.
    EXPECT_FALSE(task().currentTaskExecution());
    EXPECT_TRUE(task().commentFieldState()->text().isEmpty());
    EXPECT_TRUE(task().commentFieldState()->controller()->text().isEmpty());
    EXPECT_TRUE(task().attachState()->storageFiles().isEmpty());
    EXPECT_EQ(task().motivationDialogType(), MotivationAlertDialogType::none);

    // The next send makes a new report rather than changing the deleted one.
    type(task().commentFieldState(), QStringLiteral("Сделал репост"));
    runSync(task().completeTask());
    EXPECT_EQ(bodies(QStringLiteral("/taskExecution")).size(), 1u);
    EXPECT_TRUE(bodies(QStringLiteral("/taskExecution/update")).empty());
    // The stand no longer holds the deleted draft.
    stand.clearRequests();
    openForm(601);
    ASSERT_TRUE(task().currentTaskExecution());
    // The search still finds an unfinished report for this task, so only the id can show that the
    // deleted one is gone.
    EXPECT_NE(task().currentTaskExecution()->id, 707);
}

TEST_F(ReportStand, AStoredFileTheCheckRefusedStopsTheSend) {
    // The two refusals differ in the dialog alone: a rejected file is reported as infected, one
    // whose check ended in an error as a file error.
    for (const auto& [status, dialog] : {std::pair{FileStatus::rejected, MotivationAlertDialogType::virusFile},
                                         {FileStatus::error, MotivationAlertDialogType::errorFile}}) {
        openForm(601);
        // Works on a copy of the draft's own file with just the status changed, so nothing else
        // about it can explain the stop.
        StorageFile bad = task().attachState()->storageFiles().at(0);
        bad.fileStatus = status;
        task().attachState()->storageFilesState().setStorageFiles({bad});
        // A new file gives the send something to upload; without it the empty list of uploads at
        // the end would prove nothing.
        task().attachState()->addFiles({files.picture(QStringLiteral("x.png"))});
        // Opening a draft has already raised a dialog. It is closed here so that the one seen
        // afterwards can come only from the send.
        task().setShowAlertDialog(false);
        stand.clearRequests();
        runSync(task().completeTask());
        EXPECT_EQ(task().motivationDialogType(), dialog);
        EXPECT_TRUE(task().isShowAlertDialog());
        EXPECT_FALSE(task().confirmInProcess());
        EXPECT_TRUE(bodies(QStringLiteral("/taskExecution/update")).empty());
        EXPECT_TRUE(bodies(QStringLiteral("/taskExecution")).empty());
        EXPECT_TRUE(uploads().isEmpty());
    }
}

TEST_F(ReportStand, TheChecksOutcomeDecidesWhatTheNextOpeningFinds) {
    openForm(104);
    type(task().commentFieldState(), QStringLiteral("20 км"));
    task().attachState()->addFiles({files.picture(QStringLiteral("bike.png"))});
    runSync(task().completeTask());
    ASSERT_TRUE(task().hasJustSuccessfullyCompleted());
    const std::int64_t id = task().currentTaskExecution()->id;

    // Asks the service for the first report of task 104, past the stores. The lambda returns a
    // value, so it can't use ASSERT; an empty list is recorded as a failure and a default report
    // is returned.
    const auto statusOf = [&]() {
        auto list = runSync(repository->fetchTaskExecutions(0, 10, {}, 104));
        EXPECT_TRUE(list.items && !list.items->isEmpty());
        return list.items && !list.items->isEmpty() ? list.items->first() : MotivationTaskExecution();
    };
    EXPECT_EQ(statusOf().status, MotivationTaskExecutionStatus::verification);
    // The verdict comes after the send, while the report is waiting at verification, and moves it
    // to verificationFailed with its file rejected.
    stand.control("PUT", QStringLiteral("/_stand/motivation/scan"), R"({"outcome": "infected"})");
    const MotivationTaskExecution failed = statusOf();
    EXPECT_EQ(failed.id, id);
    EXPECT_EQ(failed.status, MotivationTaskExecutionStatus::verificationFailed);
    ASSERT_EQ(failed.files.size(), 1);
    EXPECT_EQ(failed.files[0].fileStatus, FileStatus::rejected);

    // Opened again, the form holds the failed report and refuses to send its infected file.
    openForm(104);
    EXPECT_EQ(task().motivationDialogType(), MotivationAlertDialogType::verificationFailed);
    EXPECT_EQ(task().currentTaskExecution()->id, id);
    // The form counts as valid although its file is infected: validity looks at what has been
    // filled in, and the state of stored files is examined only on sending.
    EXPECT_TRUE(task().isFormValidated());
    stand.clearRequests();
    runSync(task().completeTask());
    EXPECT_EQ(task().motivationDialogType(), MotivationAlertDialogType::virusFile);
    EXPECT_TRUE(bodies(QStringLiteral("/taskExecution/update")).empty());

    // A clean check lands as a new report; the control moves it on.
    openForm(105);
    type(task().commentFieldState(), QStringLiteral("фото"));
    task().attachState()->addFiles({files.picture(QStringLiteral("gym.png"))});
    // Here the verdict is set before the send, so the report has already passed the check when it
    // is first fetched and shows as created.
    stand.control("PUT", QStringLiteral("/_stand/motivation/scan"), R"({"outcome": "clean"})");
    runSync(task().completeTask());
    const std::int64_t clean = task().currentTaskExecution()->id;
    auto list = runSync(repository->fetchTaskExecutions(0, 1, {}, 105));
    ASSERT_TRUE(list.items && !list.items->isEmpty());
    EXPECT_EQ(list.items->first().id, clean);
    EXPECT_EQ(list.items->first().status, MotivationTaskExecutionStatus::created);
    stand.control("PUT", QStringLiteral("/_stand/motivation/users/ivan.petrov/executions/") + QString::number(clean),
                  R"({"status": "REJECT"})");
    list = runSync(repository->fetchTaskExecutions(0, 1, {}, 105));
    EXPECT_EQ(list.items->first().status, MotivationTaskExecutionStatus::rejected);
    // The control gave a status and no reason, and the reason must stay unset rather than become
    // an empty text.
    EXPECT_FALSE(list.items->first().rejectionReason);
}

TEST_F(ReportStand, OpeningAnotherTaskForgetsTheDraftOfTheFirst) {
    openForm(601);
    ASSERT_TRUE(task().currentTaskExecution());
    // The same task state is reused for another task, so whatever the search for 106 doesn't find
    // has to be cleared. A leftover id would make the send below change the report of task 601.
    openForm(106);
    EXPECT_FALSE(task().currentTaskExecution());
    EXPECT_EQ(task().motivationDialogType(), MotivationAlertDialogType::none);
    EXPECT_TRUE(task().commentFieldState()->text().isEmpty());
    type(task().commentFieldState(), QStringLiteral("Рецепт овсянки"));
    stand.clearRequests();
    runSync(task().completeTask());
    EXPECT_EQ(bodies(QStringLiteral("/taskExecution")).size(), 1u);
    EXPECT_TRUE(bodies(QStringLiteral("/taskExecution/update")).empty());
}

TEST_F(ReportStand, AnUnreadableSearchReplyIsShownAndLeavesTheFormEmpty) {
    // The task is loaded before the reply is scripted, because the search happens in initForm()
    // and must be the call that receives it.
    runSync(task().initialize(101));
    testsupport::StandScript s;
    s.path = kReportBase + "/taskExecution/list";
    // The reply claims success, but "LOST" is not a status the reader knows. One such entry fails
    // the whole reply instead of being skipped.
    s.json = R"({"success": true, "data": [{"id": 9, "status": "LOST"}], "total": 1})";
    stand.script(s);
    runSync(task().initForm(false));
    EXPECT_FALSE(task().error().isEmpty());
    EXPECT_FALSE(task().currentTaskExecution());
    EXPECT_FALSE(task().isUpdateTaskExecution());
    EXPECT_FALSE(task().isLoading());
}

TEST_F(ReportStand, TheDeadlineDayKeepsTheTaskOpenUntilItsLastMinute) {
    MotivationTask t;
    t.id = 1;
    t.campaignId = 1;
    // 09:00 UTC is still 5 March in zones from nine hours behind UTC to fourteen ahead. The times
    // below are local, and the task stays open past the deadline's hour until local midnight:
    // 23:59:59 is in, 00:00 on the 6th is out.
    t.deadlineDate = QDateTime(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);
    for (const auto& [now, ready] : {std::pair{QDateTime(QDate(2026, 3, 5), QTime(12, 0)), true},
                                     {QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)), true},
                                     {QDateTime(QDate(2026, 3, 6), QTime(0, 0)), false}}) {
        clock::setNow([now] { return now; });
        // The task is set again after the clock has moved, so the answer belongs to the new time.
        task().setTask(t);
        EXPECT_EQ(task().isReadyToComplete(), ready) << now.toString().toStdString();
    }
}

TEST_F(ReportStand, TheReportOfThePageDecidesTheEditButton) {
    runSync(task().initialize(601));
    EXPECT_FALSE(task().isShowCanEditButton());
    const auto executions = runSync(repository->fetchTaskExecutions(0, 30));
    ASSERT_TRUE(executions.items);
    // insert() replaces an earlier entry with the same key, so one report is kept per status: the
    // last in the list.
    QMap<MotivationTaskExecutionStatus, MotivationTaskExecution> byStatus;
    for (const MotivationTaskExecution& e : *executions.items)
        byStatus.insert(e.status, e);
    struct Case {
        MotivationTaskExecutionStatus status;
        // May be empty, which means the report is used as the stand gave it. Calling an empty
        // std::function throws, hence the test before the call.
        std::function<void(MotivationTaskExecution&)> change;
        bool shown;
    };
    // The button needs a draft or a failed check and also a campaign that is still running: the
    // same draft loses it when the campaign is absent or completed.
    const std::vector<Case> cases{
        {MotivationTaskExecutionStatus::draft, {}, true},
        {MotivationTaskExecutionStatus::verificationFailed, {}, true},
        {MotivationTaskExecutionStatus::rejected, {}, false},
        {MotivationTaskExecutionStatus::draft, [](MotivationTaskExecution& e) { e.campaign.reset(); }, false},
        {MotivationTaskExecutionStatus::draft,
         [](MotivationTaskExecution& e) { e.campaign->status = MotivationCampaignStatus::completed; }, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(byStatus.contains(c.status));
        // value() returns a copy, so a change made for one row doesn't leak into the next, which
        // starts from the same draft.
        MotivationTaskExecution e = byStatus.value(c.status);
        ASSERT_TRUE(e.campaign);
        if (c.change)
            c.change(e);
        runSync(task().initialize(e.task ? e.task->id : 0, e));
        EXPECT_EQ(task().isShowCanEditButton(), c.shown) << executionStatusCode(c.status).toStdString();
    }
}

TEST_F(ReportStand, TheMainButtonNamesWhatTheTaskLeadsTo) {
    runSync(task().initialize(101));
    EXPECT_EQ(task().actionButtonText(), QStringLiteral("Подтвердить выполнение"));
    // A copy is edited and handed back through setTask(), as changing it does nothing to the task
    // the state holds.
    MotivationTask quiz = *task().task();
    quiz.taskType = TaskType::quizTask;
    task().setTask(quiz);
    EXPECT_EQ(task().actionButtonText(), QStringLiteral("Перейти к опросу"));
    // A quiz task without quiz data is named as a survey; the test type changes the wording.
    quiz.quiz = QuizV2();
    quiz.quiz->type = QuizV2Type::test;
    task().setTask(quiz);
    EXPECT_EQ(task().actionButtonText(), QStringLiteral("Перейти к тестированию"));
}

} // namespace
} // namespace zanth::motivation
