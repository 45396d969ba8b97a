/*
 * Runs the idea wizard's state without widgets against the stand, from filling the form to the
 * requests it sends, and checks order, number and bodies of those requests. The stand keeps a
 * stored draft, idea 1, which initialize() would reopen, so tests that need a new idea delete it
 * before calling fillNewIdea(). confirm() then saves the idea, uploads its files and hands the
 * idea over, and tests make one of these steps fail to see what a second confirm() repeats. The
 * wizard reaches the repository, the storage and the lists through callbacks, so these outlive it.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/stores/storage_files_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/idea_create_or_edit_state.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_media/stores/attach_files_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <boost/json.hpp>

namespace zanth::ideas {
namespace {

using testing_support::runSync;
namespace bj = boost::json;

// Paths in the ideas service are this prefix plus a tail; storage paths lie outside it and go to
// sent() in full.
const QString kWizardBase = QStringLiteral("/idea-kvarzel/api/v1");

class IdeaWizardStand : public testing_support::SignedInStand {
protected:
    // api(), userErrors() and settings belong to the base fixture, so its SetUp() has to run
    // before anything here is built. The wizard comes last because its callbacks return the three
    // objects made above it.
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<IdeasRepository>(api(), userErrors());
        storage = std::make_unique<StorageRepository>(api(), *settings);
        lists = std::make_unique<YourIdeasState>(YourIdeasState::Collaborators{[this] { return repository.get(); }, [] {
            return IdeaViewer{QStringLiteral("ivan.petrov@go.lumo.test"), QStringLiteral("Ivan.Petrov@go.lumo.test")};
        }});
        IdeaCreateOrEditState::Collaborators c;
        c.repository = [this] { return repository.get(); };
        c.storage = [this] { return storage.get(); };
        c.ideasState = [this] { return lists.get(); };
        wizard = std::make_unique<IdeaCreateOrEditState>(std::move(c));
    }
    // dispose() is run to its end while the repository, storage and lists still exist, since the
    // wizard may call them through its callbacks. The null check covers a wizard that was never
    // built.
    void TearDown() override {
        if (wizard)
            runSync(wizard->dispose());
        wizard.reset();
        lists.reset();
        storage.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    // Returns without a word after 10 seconds, so a caller has to check the awaited condition
    // itself.
    void waitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The requests of exactly this method and path under the ideas service.
    std::vector<testsupport::RecordedRequest> sent(const QString& method, const QString& tail) {
        // Compares the whole path for equality, so a search for the create path does not count the
        // edit or status requests that begin with it. Records are copied, so a result stays valid
        // after clearRequests().
        std::vector<testsupport::RecordedRequest> found;
        for (const auto& r : stand.requests())
            if (r.method == method && r.path == tail)
                found.push_back(r);
        return found;
    }
    std::vector<testsupport::RecordedRequest> ideasSent(const QString& method, const QString& tail) {
        return sent(method, kWizardBase + tail);
    }
    // Writes a real file into the fixture's directory, because uploads read from disk. The QFile
    // closes when the function returns, so the content is complete by the time the path is used.
    QString file(const QString& name, const QByteArray& bytes = QByteArrayLiteral("%PDF-1.4 stand")) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Sets the text on the field's state directly, as no input widget exists in these tests.
    void type(ZanthTextFieldStateLocal& field, const QString& text) { field.setControllerText(text); }
    // A new idea's form filled to valid: the whole organisation, a leaf, a title, a text, the time part.
    void fillNewIdea() {
        // Expects no stored draft: with one present, initialize() enters draft mode and the steps
        // below would edit that draft instead of a new idea.
        runSync(wizard->initialize(std::nullopt));
        wizard->setType(IdeaType::globalIdea);
        // Choosing the type starts loading the categories, and none can be picked until they are
        // there.
        waitUntil([this] { return !wizard->categories().isEmpty(); });
        ASSERT_FALSE(wizard->categories().isEmpty());
        for (const IdeaCategory& c : wizard->categories())
            if (c.name == QStringLiteral("Парковка"))
                wizard->setCategory(c);
        // A category without children leads straight to the form; one with children would keep the
        // wizard on the categories page.
        ASSERT_TRUE(wizard->isFormPage());
        type(wizard->titleState(), QStringLiteral("Зарядки для самокатов"));
        type(wizard->descriptionState(), QStringLiteral("Поставить зарядные станции у парковки"));
        IdeaCreateOrEditEffectState& effect = wizard->effectState();
        // The economy option and its time part are switched on before the two numbers are typed.
        // The form counts as valid once these and the fields above are filled.
        effect.setEffectOption(effect.optionOf(IdeaEffectType::economy));
        effect.setTimeEconomyEffect(true);
        type(effect.operationsPerDayState(), QStringLiteral("10"));
        type(effect.timePerOperationState(), QStringLiteral("3"));
        ASSERT_TRUE(wizard->isFormValidated());
    }
    bj::object body(const testsupport::RecordedRequest& r) { return bj::parse(r.body.toStdString()).as_object(); }
    // A parsed Boost.JSON object iterates in the order the keys were read, so this gives the order
    // in which they were sent.
    std::vector<std::string> keys(const bj::object& o) {
        std::vector<std::string> k;
        for (const auto& [key, value] : o)
            k.emplace_back(key);
        return k;
    }

    std::unique_ptr<IdeasRepository> repository;
    std::unique_ptr<StorageRepository> storage;
    std::unique_ptr<YourIdeasState> lists;
    std::unique_ptr<IdeaCreateOrEditState> wizard;
};

TEST_F(IdeaWizardStand, ANewIdeaWithoutFilesGoesOutOnceWithItsKeysInOrder) {
    // Removes the stored draft, so that initialize() starts with an empty form.
    runSync(repository->deleteIdeaById(1));
    fillNewIdea();
    runSync(wizard->confirm());
    ASSERT_FALSE(wizard->network().hasNetworkError()) << wizard->network().error().toStdString();
    EXPECT_TRUE(wizard->hasJustSuccessfullyCompleted());
    // No files were attached, so the finished wizard reports no payload; the test with uploads
    // expects the opposite.
    EXPECT_FALSE(wizard->hasPayload());
    ASSERT_TRUE(wizard->createdIdea());
    const auto posts = ideasSent("POST", "/idea");
    ASSERT_EQ(posts.size(), 1u);
    const bj::object sentBody = body(posts[0]);
    EXPECT_EQ(keys(sentBody), (std::vector<std::string>{"sName", "sDescription", "category", "isMyRegion", "effectType",
                                                         "economicEffect", "hasFiles", "status"}));
    // Compared as serialized text, which pins key order and number format as well as values: 10
    // operations at 3 each give 2408250 in both sums.
    EXPECT_EQ(bj::serialize(sentBody.at("economicEffect")),
              R"({"operationPerDay":10,"timePerOperation":3,"calculatedEconomy":2408250,"totalEconomy":2408250})");
    EXPECT_EQ(sentBody.at("status"), "NEW");
    EXPECT_EQ(sentBody.at("hasFiles"), false);
    // The user's own list takes it in.
    const auto mine = runSync(repository->fetchIdeas(YourIdeaFilter::preset(TypeFilter::myIdeas)));
    ASSERT_TRUE(mine.items);
    bool listed = false;
    for (const IdeaPtr& idea : *mine.items)
        listed = listed || idea->id == wizard->createdIdea()->id;
    EXPECT_TRUE(listed);
}

TEST_F(IdeaWizardStand, AStoredDraftIsOfferedOnTheFormAndItsDeletionStartsOver) {
    // Idea 1 is left in place here, so this call finds it and opens the form at step 2 with its
    // title and category filled in.
    runSync(wizard->initialize(std::nullopt));
    EXPECT_TRUE(wizard->isDraftMode());
    EXPECT_EQ(wizard->currentStep(), 2);
    EXPECT_EQ(wizard->pageTitle().toStdString(), "Черновик идеи");
    EXPECT_EQ(wizard->ideaDialogType(), IdeaAlertDialogType::draft);
    EXPECT_TRUE(wizard->isShowAlertDialog());
    EXPECT_EQ(wizard->title().toStdString(), "Велопарковка у главного входа");
    ASSERT_TRUE(wizard->category());
    EXPECT_EQ(wizard->category()->name.toStdString(), "Батарейки");
    const auto drafts = ideasSent("POST", "/idea/list");
    ASSERT_EQ(drafts.size(), 1u);
    // The draft is found by a single list request, narrowed to the user's own ideas in draft
    // status.
    EXPECT_EQ(bj::serialize(body(drafts[0]).at("filter")), R"({"ideasType":"MY","status":"DRAFT"})");

    // Deletes the draft on the service and also resets the wizard: back to step 0 in creation
    // mode, with neither title nor saved idea.
    runSync(wizard->deleteIdea());
    EXPECT_EQ(ideasSent("DELETE", "/idea/1").size(), 1u);
    EXPECT_TRUE(wizard->isCreationMode());
    EXPECT_EQ(wizard->currentStep(), 0);
    EXPECT_TRUE(wizard->title().isEmpty());
    EXPECT_FALSE(wizard->savedIdea());
}

TEST_F(IdeaWizardStand, ADraftSavedAgainIsAnEditOfTheSameIdea) {
    runSync(wizard->initialize(std::nullopt));
    ASSERT_TRUE(wizard->isDraftMode());
    type(wizard->titleState(), QStringLiteral("Велопарковка у западного входа"));
    runSync(wizard->saveDraft());
    ASSERT_TRUE(wizard->hasJustSuccessfullyCompleted()) << wizard->network().error().toStdString();
    // The draft already has an id, so saving must go to the edit path; a request to the create
    // path would make a second idea.
    EXPECT_TRUE(ideasSent("POST", "/idea").empty());
    const auto edits = ideasSent("POST", "/idea/edit");
    ASSERT_EQ(edits.size(), 1u);
    const bj::object sentBody = body(edits[0]);
    EXPECT_EQ(sentBody.at("id"), 1);
    EXPECT_EQ(sentBody.at("status"), "DRAFT");
    // This test never types the field, so its value has to come from the stored draft and survive
    // the save.
    EXPECT_EQ(sentBody.at("sExpected"), "Сотрудники и клиенты тратят меньше времени");
    EXPECT_FALSE(sentBody.contains("economicEffect"));
}

TEST_F(IdeaWizardStand, TwoFilesAreUploadedAndHandedOverAndAFailedOneIsTheOnlyOneSentAgain) {
    runSync(repository->deleteIdeaById(1));
    fillNewIdea();
    // addFiles() returns how many files it took, so 2 means neither was turned down.
    ASSERT_EQ(wizard->attachFilesState().addFiles({file(QStringLiteral("a.png"), QByteArrayLiteral("png")),
                                                   file(QStringLiteral("b.pdf"))}),
              2);
    // Set before confirm() and bound to one file name, so a.png goes through whichever file is
    // sent first.
    stand.control("PUT", "/_stand/file-storage/fail-next", R"({"filename":"b.pdf"})");
    runSync(wizard->confirm());
    EXPECT_EQ(wizard->ideaDialogType(), IdeaAlertDialogType::errorFile);
    EXPECT_TRUE(wizard->isShowAlertDialog());
    EXPECT_FALSE(wizard->hasJustSuccessfullyCompleted());
    // Each name is followed by a space, the last one too.
    EXPECT_EQ(wizard->attachFilesState().fileErrorNames().toStdString(), "b.pdf ");
    // The file that got through is kept as a stored file, which is why the second attempt need not
    // send it again.
    ASSERT_EQ(wizard->attachFilesState().storageFilesState().storageFiles().size(), 1);
    ASSERT_TRUE(wizard->savedIdea());
    // The idea was saved before the uploads, so it has an id even though confirm() did not
    // complete.
    const std::int64_t id = wizard->savedIdea()->id;
    // The handover waits until no file is missing.
    EXPECT_TRUE(ideasSent("POST", "/idea/status").empty());

    // From here the counts cover the second attempt alone.
    stand.clearRequests();
    wizard->setShowAlertDialog(false);
    runSync(wizard->confirm());
    ASSERT_TRUE(wizard->hasJustSuccessfullyCompleted()) << wizard->network().error().toStdString();
    EXPECT_TRUE(wizard->hasPayload());
    EXPECT_TRUE(ideasSent("POST", "/idea").empty());
    const auto edits = ideasSent("POST", "/idea/edit");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(body(edits[0]).at("id"), id);
    EXPECT_EQ(body(edits[0]).at("hasFiles"), true);
    const auto uploads = sent("POST", QStringLiteral("/storage/api/v1/uploadFile"));
    // Just b.pdf goes out again; sending a.png a second time would make this 2.
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(uploads[0].body.contains("filename=\"b.pdf\""));
    EXPECT_TRUE(uploads[0].body.contains("idea"));
    const auto handed = ideasSent("POST", "/idea/status");
    ASSERT_EQ(handed.size(), 1u);
    // The id travels as a string here, unlike the number in the edit body: for id 24 the text is
    // {"ideaId":"24","status":"NEW","hasFiles":true}.
    EXPECT_EQ(handed[0].body.toStdString(), R"({"ideaId":")" + std::to_string(id) + R"(","status":"NEW","hasFiles":true})");
}

TEST_F(IdeaWizardStand, AnUploadAnsweredWithAPageKeepsTheFileAndTheRetryMakesNoSecondIdea) {
    runSync(repository->deleteIdeaById(1));
    fillNewIdea();
    ASSERT_EQ(wizard->attachFilesState().addFiles({file(QStringLiteral("a.pdf"))}), 1);
    // Answers one upload with an HTML page in place of JSON. The retry below reaches the stand's
    // normal handling without the script being removed.
    stand.script({.method = QStringLiteral("POST"), .path = QStringLiteral("/storage/api/v1/uploadFile"),
                  .headers = {{QStringLiteral("Content-Type"), QStringLiteral("text/html")}},
                  .body = QStringLiteral("<html><body>502 Bad Gateway</body></html>")});
    runSync(wizard->confirm());
    EXPECT_EQ(wizard->ideaDialogType(), IdeaAlertDialogType::errorFile);
    EXPECT_FALSE(wizard->hasJustSuccessfullyCompleted());
    EXPECT_EQ(wizard->attachFilesState().fileErrorNames().toStdString(), "a.pdf ");
    // The page must not be taken for a stored file, or the retry would skip a.pdf.
    EXPECT_TRUE(wizard->attachFilesState().storageFilesState().storageFiles().isEmpty());
    EXPECT_TRUE(ideasSent("POST", "/idea/status").empty());
    ASSERT_TRUE(wizard->savedIdea());

    wizard->setShowAlertDialog(false);
    runSync(wizard->confirm());
    ASSERT_TRUE(wizard->hasJustSuccessfullyCompleted()) << wizard->network().error().toStdString();
    // The requests were not cleared, so these counts span both attempts: one create, then one edit
    // by the retry, two uploads of the same file and a single handover.
    EXPECT_EQ(ideasSent("POST", "/idea").size(), 1u);
    EXPECT_EQ(ideasSent("POST", "/idea/edit").size(), 1u);
    EXPECT_EQ(sent("POST", QStringLiteral("/storage/api/v1/uploadFile")).size(), 2u);
    EXPECT_EQ(ideasSent("POST", "/idea/status").size(), 1u);
}

TEST_F(IdeaWizardStand, AnInfectedIdeaReopensOnItsFilesAndItsRejectedFileBlocksTheResend) {
    runSync(repository->deleteIdeaById(1));
    fillNewIdea();
    wizard->attachFilesState().addFiles({file(QStringLiteral("a.png"), QByteArrayLiteral("png"))});
    // Set before the idea is sent, so that its file gets this scan result.
    stand.control("PUT", "/_stand/ideas/scan", R"({"result":"infected"})");
    runSync(wizard->confirm());
    // Sending succeeds all the same; the rejection shows up when the idea is read again.
    ASSERT_TRUE(wizard->hasJustSuccessfullyCompleted());
    const std::int64_t id = wizard->savedIdea()->id;
    const auto reread = runSync(repository->fetchIdeaById(id));
    // Checks the outer value and then the pointer inside it, since both are dereferenced to copy
    // the idea.
    ASSERT_TRUE(reread.data && *reread.data);
    const Idea failed = **reread.data;
    ASSERT_TRUE(failed.isVerificationFailed());

    // The old wizard is disposed and replaced by a fresh one, so what follows can come just from
    // the idea read back and not from leftover form state.
    runSync(wizard->dispose());
    IdeaCreateOrEditState::Collaborators c;
    c.repository = [this] { return repository.get(); };
    c.storage = [this] { return storage.get(); };
    c.ideasState = [this] { return lists.get(); };
    wizard = std::make_unique<IdeaCreateOrEditState>(std::move(c));
    runSync(wizard->initialize(failed));
    EXPECT_TRUE(wizard->isVerificationFailedMode());
    // Opens at step 3, the files, where a draft opens at step 2, the form.
    EXPECT_EQ(wizard->currentStep(), 3);
    EXPECT_EQ(wizard->confirmButtonText().toStdString(), "Отправить");
    EXPECT_EQ(wizard->ideaDialogType(), IdeaAlertDialogType::verificationFailed);
    EXPECT_EQ(wizard->attachFilesState().storageFilesState().fileRejectedNames().toStdString(), "a.png ");

    stand.clearRequests();
    // Cleared first, so that the alert seen after confirm() was raised by that call.
    wizard->setShowAlertDialog(false);
    runSync(wizard->confirm());
    EXPECT_EQ(wizard->ideaDialogType(), IdeaAlertDialogType::virusFile);
    EXPECT_TRUE(wizard->isShowAlertDialog());
    // The rejected file stops the resend before any request: neither an edit nor a create goes
    // out.
    EXPECT_TRUE(ideasSent("POST", "/idea/edit").empty());
    EXPECT_TRUE(ideasSent("POST", "/idea").empty());
}

TEST_F(IdeaWizardStand, AFailedCreateKeepsTheFormAndItsRetryMakesOneIdea) {
    runSync(repository->deleteIdeaById(1));
    fillNewIdea();
    // Makes one save fail, so the first confirm() meets an error and the second a working service.
    stand.control("PUT", "/_stand/ideas/save-fail", R"({"count":1,"noData":true})");
    runSync(wizard->confirm());
    EXPECT_TRUE(wizard->network().hasNetworkError());
    EXPECT_TRUE(wizard->network().error().contains(QStringLiteral("Не удалось создать идею")))
        << wizard->network().error().toStdString();
    EXPECT_FALSE(wizard->hasJustSuccessfullyCompleted());
    // The typed values survive the error, so confirm() can be repeated without filling the form
    // again.
    EXPECT_TRUE(wizard->isFormValidated());
    runSync(wizard->confirm());
    EXPECT_TRUE(wizard->hasJustSuccessfullyCompleted()) << wizard->network().error().toStdString();
    // Nothing was saved the first time, so there is no id to edit and the retry uses the create
    // path again.
    EXPECT_EQ(ideasSent("POST", "/idea").size(), 2u);
    // Two create requests were sent, so the stand's own state is asked how many ideas with this
    // title exist.
    const auto state = bj::parse(stand.control("GET", "/_stand/ideas/state").toStdString()).as_object();
    int named = 0;
    for (const auto& idea : state.at("ideas").as_array())
        named += idea.as_object().at("sName") == "Зарядки для самокатов" ? 1 : 0;
    EXPECT_EQ(named, 1);
}

TEST_F(IdeaWizardStand, TheStandRefusesAnUnknownKeyAnAlienIdAndAnUnknownCategory) {
    // The client throws on a refusal: its text names the status.
    const auto post = [this](const QString& tail, bj::object o) -> std::string {
        // Turns both outcomes into one string: a plain status code such as "200" on success, the
        // exception's text on refusal. It posts through api() directly, so bodies the wizard would
        // not build can be sent.
        try {
            return std::to_string(runSync(api().post(repository->baseUrl() + tail, bj::value(std::move(o)))).statusCode);
        } catch (const std::exception& e) {
            return e.what();
        }
    };
    // A body the stand accepts. Each variant copies it and changes one key, and the last check
    // posts it unchanged, which shows that the refusals come from that one key.
    const bj::object base{{"sName", "Идея"}, {"sDescription", "Текст"}, {"category", bj::object{{"id", 8}}},
                          {"isMyRegion", false}, {"effectType", "QUALITY"}, {"hasFiles", false}, {"status", "NEW"}};
    bj::object unknown = base;
    unknown["comment"] = "нет такого ключа";
    bj::object alien = base;
    alien["id"] = 19;
    bj::object category = base;
    category["category"] = bj::object{{"id", 999}};
    for (const auto& [tail, o] : std::vector<std::pair<QString, bj::object>>{
             {QStringLiteral("/idea"), unknown}, {QStringLiteral("/idea/edit"), alien}, {QStringLiteral("/idea"), category}}) {
        const auto reply = post(tail, o);
        // Matches any status from 400 to 499, so the three refusals need not share a code.
        EXPECT_NE(reply.find("HTTP status 4"), std::string::npos) << bj::serialize(o) << reply;
    }
    EXPECT_EQ(post(QStringLiteral("/idea"), base), "200");
}

TEST_F(IdeaWizardStand, TheCategoryTreeWalksBackByParentAndALeafBackToTheTopGrid) {
    runSync(wizard->initialize(std::nullopt));
    // Drops the stored draft through the wizard itself, which also returns it to the first step.
    runSync(wizard->deleteIdea());
    wizard->setType(IdeaType::regionIdea);
    waitUntil([this] { return !wizard->categories().isEmpty(); });
    // Returns a copy, so the category does not depend on the list it was found in. An unknown name
    // is recorded as a failure and gives an empty category, and the test goes on.
    const auto named = [this](const QString& name) {
        for (const IdeaCategory& c : wizard->categories())
            if (c.name == name)
                return c;
        ADD_FAILURE() << name.toStdString();
        return IdeaCategory{};
    };
    // This category has children, so the wizard stays on the categories page and shows the next
    // button.
    wizard->setCategory(named(QStringLiteral("Офис и рабочие места")));
    EXPECT_TRUE(wizard->isCategoriesPage());
    EXPECT_TRUE(wizard->isShowNextButton());
    wizard->setCategory(named(QStringLiteral("Кухонные зоны")));
    EXPECT_TRUE(wizard->isCategoriesPage());
    ASSERT_EQ(wizard->categoryChildren()->size(), 2);
    // Steps up by parent: from the inner category to the one above it, and with the next call to
    // no category at all.
    wizard->backToPreviousCategory();
    EXPECT_EQ(wizard->category()->name.toStdString(), "Офис и рабочие места");
    wizard->backToPreviousCategory();
    EXPECT_FALSE(wizard->category());
    wizard->setCategory(named(QStringLiteral("Кофемашины")));
    EXPECT_TRUE(wizard->isFormPage());
    // From a leaf the step back goes from the form right to the top grid with nothing chosen, not
    // to the leaf's parent.
    wizard->backToPreviousCategory();
    EXPECT_TRUE(wizard->isCategoriesPage());
    EXPECT_FALSE(wizard->category());
}

} // namespace
} // namespace zanth::ideas
