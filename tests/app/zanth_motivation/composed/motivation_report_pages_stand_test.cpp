// The report flow's pages over the stand, driven by their own controls: the task page beneath the
// report form, the form's fields, files and button, and the dialogs they raise.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_media/media_test_files.h"
#include "app/zanth_motivation/composed/motivation_stand_support.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_media/ui/attach_files_node.h"
#include "zanth_motivation/pages/motivation_detail_pages.h"
#include "zanth_motivation/pages/motivation_task_complete_page.h"
#include "zanth_motivation/services/motivation_repository.h"
#include "zanth_motivation/stores/motivation_state.h"

#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace zanth::motivation {
namespace {

using testing_support::runSync;

// Drives the report pages as a user would, in one window over the stand, and checks the dialogs
// shown, the requests the stand recorded and the state left behind. A test opens the form with
// openForm, fills it through type and pick, presses through confirm, and reads or closes dialogs
// with dialogTexts and answer. Replies arrive asynchronously, so expectations that depend on them
// follow a settle on a visible sign of the outcome. The task page and the form share the module's
// one task state, which lasts through every openForm of a test. Clearing the stand's requests
// between phases makes the later counts describe one phase alone.
class ReportPagesStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<MotivationRepository>(api(), userErrors());
        storage = std::make_unique<StorageRepository>(api(), *settings);
        // The lambdas read the members when called and hand out raw pointers. Ownership stays with
        // the fixture, so these objects have to outlive the module that asks for them.
        services.repository = [this] { return repository.get(); };
        services.storage = [this] { return storage.get(); };
        services.picker = [this] { return &picker; };
        module = std::make_unique<MotivationState>(services);
        module->initialize();
        // Initializing starts the profile and campaign loads. Both must end before the requests
        // are cleared below, or their late traffic would fall into a test's own records.
        settle([&] { return !module->profileState()->isLoading() && !module->campaignsState()->isLoading(); });
        window.resize(900, 1300);
        // The window owns the host as its Qt child, which is why the fixture keeps only a raw
        // pointer and never deletes it.
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        context.kit = &kit;
        context.state = module.get();
        context.services = services;
        context.modals = [this] { return modals.get(); };
        // Navigation is only counted here. The pages stay open after it, so a test can go on
        // looking at them.
        context.back = [this] { ++backs; };
        context.backToWorkspace = [this] { ++workspaceReturns; };
        context.attachHooks.kit = &kit;
        // This copies the pointer, unlike the lambda above that looks it up on each call, so the
        // modals must already exist at this point.
        context.attachHooks.modals = modals.get();
        window.show();
        stand.clearRequests();
    }
    void TearDown() override {
        // Users go before what they use: the widgets first, then the modals and the state they
        // reach through the context, then the storage and repository behind the state. The base
        // comes last because both of those were built over its api().
        form.reset();
        taskPage.reset();
        modals.reset();
        module.reset();
        storage.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    static void settle(const std::function<bool()>& done) { standsupport::settleUntil(done); }
    std::vector<boost::json::value> bodies(const QString& path) { return standsupport::bodies(stand, path); }
    MotivationTaskState& task() { return *module->taskState(); }

    // The task page, then its form over it, as the task page's button opens it.
    void openForm(std::int64_t taskId, bool isNewReport, std::optional<MotivationTaskExecution> report = {}) {
        form.reset();
        taskPage.reset(makeTaskPage(context, taskId, report, &window));
        taskPage->setGeometry(window.rect());
        taskPage->show();
        // The page starts loading its task when it is made, so the form is prepared only once a
        // task is there and the loading has ended.
        settle([&] { return task().task() && !task().isLoading(); });
        // Run to its end before the form is constructed, so the form is built over prepared
        // fields.
        runSync(task().initForm(false));
        form.reset(new MotivationTaskCompletePage(context, isNewReport, &window));
        form->setGeometry(window.rect());
        form->show();
        form->raise();
        // A widget added or raised later lies above its siblings. The host must be raised after
        // the form, or the dialogs would appear beneath it.
        host->raise();
        QCoreApplication::processEvents();
    }
    ZanthAlertDialog* dialog() const {
        // A dialog that has closed may still be among the window's children, so only a visible one
        // counts.
        for (ZanthAlertDialog* d : window.findChildren<ZanthAlertDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Gives an empty list when no dialog is shown, so a contains check can be polled before the
    // dialog appears.
    QStringList dialogTexts() const {
        QStringList out;
        if (ZanthAlertDialog* d = dialog())
            for (TextView* t : d->findChildren<TextView*>())
                if (!t->text().isEmpty())
                    out << t->text();
        return out;
    }
    // Presses the shown dialog's button of that caption and waits for the dialog to go.
    bool answer(const QString& caption) {
        // The press may delete the dialog. The QPointer then turns null, and the wait below ends
        // on either a deleted or a hidden dialog. It watches this dialog and not dialog(), since
        // another one may follow at once.
        QPointer<ZanthAlertDialog> d = dialog();
        if (!d)
            return false;
        for (ZanthActionButton* b : d->findChildren<ZanthActionButton*>())
            if (b->caption() && b->caption()->text() == caption) {
                b->surface()->trigger();
                settle([&] { return !d || !d->isVisible(); });
                return true;
            }
        return false;
    }
    ZanthActionButton* confirmButton() const { return form->confirmButton(); }
    // Sends key events to the comment editor, adding to the text already there. A failed ASSERT in
    // this helper leaves only the helper, and the test itself goes on.
    void type(const QString& text) {
        auto* field = form->findChild<ZanthTextField_long*>(QStringLiteral("MotivationTaskCompleteComment"));
        ASSERT_TRUE(field);
        field->textEdit()->setFocus();
        QTest::keyClicks(field->textEdit(), text);
    }
    void pick(const QStringList& paths) {
        // The scripted answer has to be in place before the press, because the press is what asks
        // the picker. It replaces any earlier script.
        picker.answers = {paths};
        auto* node = form->findChild<AttachFilesNode*>();
        ASSERT_TRUE(node);
        if (node->addButton())
            node->addButton()->surface()->trigger();
        else
            node->add();
        // The count covers every file on the form, so this wait suits a form that held none
        // before: with three present and one picked, 3 >= 1 would end it at once.
        settle([&] { return task().attachState()->files().size() >= paths.size(); });
    }
    // The form's "Подтвердить", then the confirmation's.
    void confirm() {
        // Returns once the confirmation has been pressed and has closed, not when the report is
        // sent. Callers wait for the outcome themselves. No other dialog may be open on entry, as
        // the wait below would take it for the confirmation.
        ASSERT_TRUE(confirmButton()->isEnabled());
        confirmButton()->surface()->trigger();
        settle([&] { return dialog() != nullptr; });
        ASSERT_TRUE(dialogTexts().contains(QStringLiteral("Подтвердить выполнение")));
        ASSERT_TRUE(answer(QStringLiteral("Подтвердить")));
    }

    KitContext kit;
    std::unique_ptr<MotivationRepository> repository;
    std::unique_ptr<StorageRepository> storage;
    testsupport::ScriptedFilePicker picker;
    testsupport::MediaFiles files;
    MotivationServices services;
    std::unique_ptr<MotivationState> module;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    MotivationPagesContext context;
    // Declared after the window so that they are destroyed before it. A window that went first
    // would delete them as its children, and these pointers would then delete them a second time.
    std::unique_ptr<QWidget> taskPage;
    std::unique_ptr<MotivationTaskCompletePage> form;
    int backs = 0;
    int workspaceReturns = 0;
};

TEST_F(ReportPagesStand, AFailedFileIsSentAgainAloneAndTheTaskPageAnnouncesTheCheck) {
    openForm(101, true);
    EXPECT_FALSE(confirmButton()->isEnabled());
    type(QStringLiteral("Ran by the river"));
    EXPECT_TRUE(confirmButton()->isEnabled());
    pick({files.picture(QStringLiteral("a.png")), files.picture(QStringLiteral("b.png")),
          files.sized(QStringLiteral("c.pdf"), 2048)});
    // Set before the report is confirmed, so the first sending meets the failure and the second
    // one gets through.
    stand.control("PUT", QStringLiteral("/_stand/file-storage/fail-next"), R"({"filename": "c.pdf"})");

    confirm();
    settle([&] { return dialogTexts().contains(QStringLiteral("Файл c.pdf  не загружен!")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Файл c.pdf  не загружен!"))) << dialogTexts().join('|').toStdString();
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Загрузка прервана, попробуйте еще раз")));
    // The report was created although one of its files failed. Its id is kept to show that the
    // second sending continues the same report.
    ASSERT_EQ(bodies(QStringLiteral("/taskExecution")).size(), 1u);
    const std::int64_t id = task().currentTaskExecution()->id;
    ASSERT_TRUE(answer(QStringLiteral("Продолжить")));
    // Continuing after the failure neither leaves the form nor deletes the report.
    EXPECT_EQ(workspaceReturns, 0);
    EXPECT_TRUE(bodies(QStringLiteral("/taskExecution/delete")).empty());

    // From here the counts belong to the second sending: no creation, one update and one scan.
    stand.clearRequests();
    confirm();
    settle([&] { return dialogTexts().contains(QStringLiteral("Задание принято, идет проверка на вирусы.")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Задание принято, идет проверка на вирусы.")));
    EXPECT_TRUE(bodies(QStringLiteral("/taskExecution")).empty());
    const auto updated = bodies(QStringLiteral("/taskExecution/update"));
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0].at("id").as_int64(), id);
    EXPECT_TRUE(updated[0].at("hasFiles").as_bool());
    const auto scans = bodies(QStringLiteral("/taskExecution/files-scan"));
    ASSERT_EQ(scans.size(), 1u);
    // The scan request carries the id as a string, while the update above carries a number.
    // Comparing the serialized text checks that too: id 7 must give {"taskExecutionId":"7"}.
    EXPECT_EQ(boost::json::serialize(scans[0]), R"({"taskExecutionId":")" + std::to_string(id) + R"("})");
    ASSERT_TRUE(answer(QStringLiteral("Хорошо")));
    settle([&] { return workspaceReturns == 1; });
    EXPECT_EQ(workspaceReturns, 1);
    // Answering the dialog has also lowered the flag that announces a completed report.
    EXPECT_FALSE(task().hasJustSuccessfullyCompleted());
    EXPECT_EQ(module->profileState()->taskExecutions().first().id, id);
}

TEST_F(ReportPagesStand, TheCoverTakesTheSecondPressWhileTheFirstReportIsOnItsWay) {
    testsupport::StandScript slow;
    slow.path = standsupport::kServiceBase + QStringLiteral("/taskExecution");
    // Holding the reply for 1.5 seconds keeps the cover up long enough to press on it.
    slow.delayMs = 1500;
    slow.json = R"({"success": true, "data": {"id": 4242, "status": "NEW"}})";
    stand.script(slow);
    openForm(102, true);
    type(QStringLiteral("Done"));
    confirm();
    settle([&] { return form->progressCover()->isVisible(); });
    ASSERT_TRUE(form->progressCover()->isVisible());
    // A click and a key on the button under the cover reach nothing.
    const QPoint centre = confirmButton()->mapTo(&window, confirmButton()->rect().center());
    // childAt gives the topmost child at that point, the one a user's click would land on. It may
    // be the cover itself or something inside it.
    QWidget* under = window.childAt(centre);
    ASSERT_TRUE(under == form->progressCover() || form->progressCover()->isAncestorOf(under));
    // QTest delivers the click straight to the widget it is given, so the target is the one found
    // above, with the point mapped into its coordinates.
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&window, centre));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Return);
    // Another dialog is acceptable here. Only a second confirmation would mean that a press got
    // through.
    EXPECT_EQ(dialog() == nullptr || !dialogTexts().contains(QStringLiteral("Подтвердить выполнение")), true);
    settle([&] { return !task().confirmInProcess(); });
    EXPECT_FALSE(form->progressCover()->isVisible());
    // Counted after the sending has ended, so a second report started by the extra presses would
    // show up.
    EXPECT_EQ(bodies(QStringLiteral("/taskExecution")).size(), 1u);
    settle([&] { return dialogTexts().contains(QStringLiteral("Подтверждено!")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Подтверждено!")));
}

// Each dialog of a report shows its own picture, one the program holds: the confirmation and the
// thanks of a task the amber check, a competition's thanks the well-done picture.
TEST_F(ReportPagesStand, TheReportsDialogsShowTheirOwnPictures) {
    // Problems come back as text instead of a failed assertion, so the comparison at the call
    // prints what went wrong.
    const auto pictureOf = [&](const QString& title) -> QString {
        settle([&] { return dialogTexts().contains(title); });
        ZanthAlertDialog* d = dialog();
        if (!d || !dialogTexts().contains(title))
            return QStringLiteral("no dialog ") + title;
        UIImageView* picture = d->picture();
        if (!picture)
            return QStringLiteral("no picture");
        // The picture loads on its own time after the dialog appears, so its state is read only
        // once it has left loading.
        settle([&] { return picture->state() != UIImageView::State::loading; });
        if (picture->state() != UIImageView::State::loaded)
            return QStringLiteral("not loaded: ") + picture->settings().source.value_or(QString());
        // Only the part after the last slash is compared: "a/b/dialog_well_done.png" gives
        // "dialog_well_done.png".
        return picture->settings().source.value_or(QString()).section(QLatin1Char('/'), -1);
    };
    openForm(102, true);
    type(QStringLiteral("Done"));
    ASSERT_TRUE(confirmButton()->isEnabled());
    // Pressed directly and not through confirm(), which would answer the dialog before its picture
    // could be read.
    confirmButton()->surface()->trigger();
    EXPECT_EQ(pictureOf(QStringLiteral("Подтвердить выполнение")), QStringLiteral("dialog_success_alt.png"));
    ASSERT_TRUE(answer(QStringLiteral("Подтвердить")));
    EXPECT_EQ(pictureOf(QStringLiteral("Подтверждено!")), QStringLiteral("dialog_success_alt.png"));
    ASSERT_TRUE(answer(QStringLiteral("Хорошо")));
    // The flag must be down before the competition part raises it again by hand.
    settle([&] { return !task().hasJustSuccessfullyCompleted(); });

    // A competition's report accepted without files.
    form.reset();
    taskPage.reset(makeCompetitionPage(context, 2, std::nullopt, &window));
    taskPage->setGeometry(window.rect());
    taskPage->show();
    // The new page was added to the window after the host and would otherwise cover its dialogs.
    host->raise();
    settle([&] { return !task().isLoading(); });
    // Raising the flag by hand brings up the thanks without sending a report.
    task().setHasJustSuccessfullyCompleted(true);
    EXPECT_EQ(pictureOf(QStringLiteral("Спасибо за участие!")), QStringLiteral("dialog_well_done.png"));
}

TEST_F(ReportPagesStand, AnUnfinishedReportsDialogsAndWhatTheirButtonsDo) {
    // A draft met by a new report asks; "Отменить" deletes it and empties the form.
    openForm(601, true);
    settle([&] { return dialog() != nullptr; });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Обнаружен черновик")));
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Обнаружен черновик отчета, продолжить его заполнение?")));
    // Read before the answer, because cancelling empties the current report.
    const std::int64_t draft = task().currentTaskExecution()->id;
    ASSERT_TRUE(answer(QStringLiteral("Отменить")));
    settle([&] { return !task().isLoading() && !task().currentTaskExecution(); });
    const auto deleted = bodies(QStringLiteral("/taskExecution/delete"));
    ASSERT_EQ(deleted.size(), 1u);
    // The id is a plain number in this request: draft 7 gives {"id":7}.
    EXPECT_EQ(boost::json::serialize(deleted[0]), R"({"id":)" + std::to_string(draft) + "}");
    EXPECT_TRUE(task().commentFieldState()->text().isEmpty());
    EXPECT_TRUE(task().attachState()->storageFiles().isEmpty());
    EXPECT_FALSE(confirmButton()->isEnabled());

    // The next draft of the task, continued from the task page: no dialog, the draft's title.
    stand.clearRequests();
    openForm(601, false);
    settle([&] { return task().currentTaskExecution().has_value() && !task().isLoading(); });
    // Gives a dialog still waiting in the event queue the chance to appear before its absence is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog(), nullptr);
    bool titled = false;
    for (TextView* t : form->findChildren<TextView*>())
        titled = titled || t->text() == QStringLiteral("Редактировать черновик");
    EXPECT_TRUE(titled);
    EXPECT_FALSE(task().commentFieldState()->text().isEmpty());

    // A report whose files failed the check: its dialog stays through a tap outside.
    openForm(301, true);
    settle([&] { return dialog() != nullptr; });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Обнаружены вирусы")));
    // The click goes to the host near its corner, away from the dialog.
    QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Обнаружены вирусы")));
    ASSERT_TRUE(answer(QStringLiteral("Продолжить")));
    // Here "Продолжить" keeps the report, where "Отменить" on the draft above sent a deletion.
    EXPECT_TRUE(bodies(QStringLiteral("/taskExecution/delete")).empty());

    // A stored file the storage refused: named in its dialog, and nothing is sent.
    StorageFile bad;
    bad.id = 9250;
    bad.filename = QStringLiteral("x.png");
    bad.fileStatus = FileStatus::rejected;
    // The refused file is put straight into the state, so no upload takes place.
    task().attachState()->storageFilesState().setStorageFiles({bad});
    type(QStringLiteral("Again"));
    stand.clearRequests();
    confirm();
    settle([&] { return dialogTexts().contains(QStringLiteral("Файл x.png  не загружен!")); });
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Файл x.png  не загружен!"))) << dialogTexts().join('|').toStdString();
    EXPECT_TRUE(dialogTexts().contains(QStringLiteral("Обнаружены вирусы, замените подозрительные файлы.")));
    // Checked after the dialog has appeared, when the attempt has already been turned down.
    // Neither an update nor a new report went out.
    EXPECT_TRUE(bodies(QStringLiteral("/taskExecution/update")).empty());
    EXPECT_TRUE(bodies(QStringLiteral("/taskExecution")).empty());
}

TEST_F(ReportPagesStand, ALinkReadsAsOneOnlyWithItsSchemeAndALinkAloneMakesTheFormValid) {
    openForm(103, true);
    auto* field = form->findChild<ZanthTextField*>(QStringLiteral("MotivationTaskCompletePage__linkField"));
    ASSERT_TRUE(field);
    QWidget* editor = field->editor();
    ASSERT_TRUE(editor);
    for (const auto& [text, link] : {std::pair{"https://photos.example.test/run", true}, {"http://x.test", true},
                                     {"photos", false}, {"www.example.test", false}}) {
        editor->setFocus();
        // Selecting everything and deleting it starts each text from an empty field. Otherwise
        // "photos" would be appended to the address before it and still read as a link.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, QString::fromLatin1(text));
        QCoreApplication::processEvents();
        // The property and the underline are checked separately, so the recorded state and the
        // look must agree.
        EXPECT_EQ(editor->property("isLink").toBool(), link) << text;
        EXPECT_EQ(editor->font().underline(), link) << text;
        // Any text in the link field alone is enough to send.
        EXPECT_TRUE(confirmButton()->isEnabled()) << text;
    }
}

} // namespace
} // namespace zanth::motivation
