/*
 * Shows real claims pages in an off-screen window, backed by real repositories that talk to the
 * test stand, so a test can check both sides of an action. A test builds a page from context(),
 * hands it to show() and waits with waitFor() until the answer has arrived. Callbacks that would
 * leave the page append to the fixture's lists instead, while received() and uploadedUnder() ask
 * the stand what reached it. Animations advance when settle() pushes their driver, so waiting goes
 * through it too.
 */
#pragma once

// The claims pages over the stand in a window with its overlay: the pages' context filled with
// recorders of where they lead, and what the claims service and the storage were sent.

#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_claims/comments/pages/claim_comment_creation_page.h"
#include "zanth_claims/comments/services/claim_comments_repository.h"
#include "zanth_claims/comments/ui/zanth_steppers_claim_comment.h"
#include "zanth_claims/pages/detail/claim_detail_page.h"
#include "zanth_claims/pages/detail/claim_detail_page_state_local.h"
#include "zanth_claims/pages/return_to_work/claim_return_to_work_page.h"
#include "zanth_claims/services/claims_repository.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claim_creation_page_dropdown.h"
#include "zanth_claims/ui/claim_creation_page_wrapper.h"
#include "zanth_claims/ui/claim_submit_handler.h"
#include "zanth_claims/ui/claims_dialogs.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_media/stores/attach_files_state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace zanth::claims::stand {

using testing_support::runSync;
using namespace testsupport;

// A small photo, or a file the stand's check finds infected, written (again) in the folder.
inline QString writeClaimPicture(const QTemporaryDir& dir, const char* name, bool infected = false) {
    // Truncate lets a test reuse a name: a second call replaces the first content. The file is
    // closed when the function returns, so its bytes are written out before a caller opens the
    // path.
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    if (infected) {
        file.write("X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*");
    } else {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        EXPECT_TRUE(image.save(&file, "PNG"));
    }
    return path;
}

class ClaimsPagesStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        auto& registry = ServiceRegistry::instance();
        kit = &registry.get<KitContext>();
        repository = std::make_unique<ClaimsRepository>(api(), userErrors());
        comments = std::make_unique<ClaimCommentsRepository>(api(), userErrors());
        storage = std::make_unique<StorageRepository>(api(), *settings);
        repository->setStorage(storage.get());
        window.resize(800, 1200);
        host = new ZanthOverlayHost(*kit, &window);
        modals = std::make_unique<ZanthModals>(*kit, *host);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // Must be set before show(): the widgets then count as visible and get laid out, but no
        // window appears on the screen.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
    }
    void TearDown() override {
        // The page goes first, while the modals and repositories it was given still exist, and
        // settle() then handles events it left behind. A null page is fine, but a test that
        // deletes its page itself must null the pointer, or it would be deleted twice.
        delete page;
        settle();
        modals.reset();
        SignedInStand::TearDown();
    }
    static ClaimsState& state() { return ServiceRegistry::instance().get<ClaimsState>(); }

    // The callbacks capture the fixture and read its members when called, so a test may change
    // unit or unitName after the page is built; the page must not outlive the fixture.
    ClaimsPagesContext context() {
        ClaimsPagesContext c;
        c.kit = kit;
        c.state = &state();
        c.modals = modals.get();
        c.repository = [this] { return repository.get(); };
        c.commentsRepository = [this] { return comments.get(); };
        c.storage = [this] { return storage.get(); };
        c.storageBase = [this] { return storage->baseUrl(); };
        c.openFiles = [this](QList<AttachedFile> files, int) { opened << files; };
        c.showError = failureDialogAction(modals.get(), QStringLiteral("Хорошо"));
        c.popUntilRoute = [this](QString name) { poppedTo << name; };
        c.popUntilAnyRoute = [this](QStringList names) { poppedTo << names.join(QLatin1Char('|')); };
        c.back = [this] { ++wentBack; };
        c.showSuccess = [this](QString text) { snacks << text; };
        c.unitGuid = [this] { return unit; };
        c.unitName = [this] { return unitName; };
        c.goNamed = [this](QString name) { wentTo << name; };
        // Claim 7 is recorded as "7", or as "7/8888" when desk is true.
        c.openReturnToWork = [this](ClaimPtr claim, bool desk) { returned << QString::number(claim->id) + (desk ? "/8888" : ""); };
        // Id 101 without a comment is recorded as "101", and with comment 5 as "101/5", so a test
        // can tell the two ways of opening apart.
        c.openComment = [this](std::int64_t id, QString, std::optional<ClaimComment> comment) {
            commentsOpened << QString::number(id) + (comment ? QStringLiteral("/") + QString::number(comment->id) : QString());
        };
        return c;
    }
    // Remembers just the last page: the window's layout takes each new one, and an earlier page
    // stays beside it until the test deletes it. The argument is returned with its type, so
    // building and showing fit in one expression.
    template <typename Page> Page* show(Page* built) {
        page = built;
        window.layout()->addWidget(built);
        settle();
        return built;
    }
    // Each turn moves the animations on by 100 ms and then handles pending events for up to 10 ms,
    // so the default of six covers 600 ms of animation in usually far less real time.
    void settle(int turns = 6) {
        for (int i = 0; i < turns; ++i) {
            animations.advanceBy(std::chrono::milliseconds(100));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    // The limit is ten seconds of real time, not of animation time. The condition runs once more
    // for the result, so it has to bear being repeated, and a timeout returns its last answer.
    bool waitFor(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            settle(1);
        return done();
    }
    bool showing(const QString& text) { return !textsShowing(&window, text).isEmpty(); }
    QWidget* named(const char* objectName) {
        // Hidden widgets of the same name are passed over, so one that is built but not yet
        // revealed gives nullptr, like a missing one.
        for (QWidget* w : window.findChildren<QWidget*>(QString::fromLatin1(objectName)))
            if (w->isVisibleTo(&window))
                return w;
        return nullptr;
    }
    // The bodies the claims service got on a route ("status", "comment", "status/comment").
    std::vector<std::string> received(const char* route) {
        std::vector<std::string> bodies;
        const auto all = boost::json::parse(stand.control("GET", QStringLiteral("/_stand/claims/received")).toStdString());
        for (const auto& entry : all.at("received").as_array())
            if (entry.at("route").as_string() == route)
                bodies.push_back(boost::json::serialize(entry.at("body")));
        return bodies;
    }
    // The object ids of the uploads the storage took.
    std::vector<std::string> uploadedUnder() {
        std::vector<std::string> ids;
        const auto all = boost::json::parse(stand.control("GET", QStringLiteral("/_stand/file-storage/uploads")).toStdString());
        for (const auto& upload : all.as_array()) {
            // An upload with a null id is left out, as one the storage did not take. Each objId
            // field adds an entry, so repeated ids stay repeated.
            if (upload.at("id").is_null())
                continue;
            for (const auto& field : upload.at("fields").as_array())
                if (field.at("name").as_string() == "objId")
                    ids.emplace_back(field.at("value").as_string());
        }
        return ids;
    }
    QString picture(const char* name, bool infected = false) { return writeClaimPicture(dir, name, infected); }
    void setStatus(int id, const char* status) {
        stand.control("PUT", QStringLiteral("/_stand/claims/claims/%1/status").arg(id),
                      QByteArray("{\"status\": \"") + status + "\"}");
    }
    // Latin keys only: the test library types no other letters.
    void typeInto(QWidget* field, const QString& text) {
        auto* edit = field->findChild<GrowingTextEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClicks(edit, text);
        settle(2);
    }

    ManualAnimationDriver animations;
    KitContext* kit = nullptr;
    // Declared before window, so these outlive it and the widgets still inside it when the fixture
    // is destroyed.
    std::unique_ptr<ClaimsRepository> repository;
    std::unique_ptr<ClaimCommentsRepository> comments;
    std::unique_ptr<StorageRepository> storage;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    QWidget* page = nullptr;
    std::optional<QString> unit = QStringLiteral("4f1c2a9e-7b3d-4e21-9a55-0c6d8e1f2b30");
    std::optional<QString> unitName = QStringLiteral("Дополнительный офис 8622/0100");
    QStringList wentTo;
    QStringList poppedTo;
    QStringList snacks;
    QStringList returned;
    QStringList commentsOpened;
    QList<AttachedFile> opened;
    int wentBack = 0;
};

} // namespace zanth::claims::stand
