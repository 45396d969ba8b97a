// The PDF viewer over the stand's payslips: a PDF shows its page and its file goes with the page;
// what is no PDF, no file or no reply shows "Не удалось отобразить файл" and leaves nothing behind.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_common/stores/people_stand.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/files/download_attachment.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_media/viewers/pdf_view_page.h"
#include "zanth_media/viewers/pdf_view_state_local.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfView>

#include <memory>

using namespace zanth;
using namespace testing_support;
using testsupport::StandFault;
using testsupport::StandScript;

namespace {

constexpr const char* kDownload = "/lumo-user-auth/api/v1/rl/download";

class PdfViewStand : public SignedInStandWithReports {
protected:
    // The attachments folder lives under the cache: a temporary one of this test's own, as tests
    // run side by side.
    void SetUp() override {
        savedCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        SignedInStandWithReports::SetUp();
    }
    void TearDown() override {
        page.reset();
        drainEvents();
        SignedInStandWithReports::TearDown();
        if (savedCache.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", savedCache);
    }

    QString payslip(const QString& begin, const QString& end = {}) {
        QString url = api().backendUrl() + kDownload + "?periodBeginDate=" + begin;
        if (!end.isEmpty())
            url += "&periodEndDate=" + end;
        return url;
    }
    PdfViewPage* open(Attachment attachment) {
        ApiClient* client = &api();
        auto* store =
            new PdfViewStateLocal([client](QString url, QString name) { return downloadAttachment(*client, url, name); });
        page = std::make_unique<PdfViewPage>(ServiceRegistry::instance().get<KitContext>(),
                                             std::move(attachment), store);
        page->resize(800, 900);
        page->show();
        return page.get();
    }
    bool settled() {
        return waitUntil([this] { return page->shows() != PdfViewPage::Shows::loading; }, 10000);
    }
    QStringList files() const { return QDir(attachmentsFolder()).entryList(QDir::Files | QDir::Hidden); }
    // What lies beside the attachments folder, where a name that climbed out would land.
    QStringList besideTheFolder() const {
        QStringList found;
        QDir root(QFileInfo(attachmentsFolder()).absolutePath());
        for (const QFileInfo& info : root.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            found << info.fileName();
        return found;
    }

    QTemporaryDir cache;
    QByteArray savedCache;
    std::unique_ptr<PdfViewPage> page;
};

TEST_F(PdfViewStand, ThePayslipShowsItsPageAndItsFileGoesWithThePage) {
    PdfViewPage* viewer = open(Attachment{std::nullopt, payslip("2023-10-01", "2023-10-31")});
    EXPECT_EQ(viewer->title(), "Просмотр PDF документа");
    ASSERT_TRUE(settled());
    ASSERT_EQ(viewer->shows(), PdfViewPage::Shows::document);
    EXPECT_EQ(viewer->document()->pageCount(), 1);
    EXPECT_EQ(viewer->view()->pageMode(), QPdfView::PageMode::MultiPage);
    ASSERT_EQ(stand.requests(kDownload).size(), 1u);
    EXPECT_EQ(files(), QStringList{"payslip-2023-10.pdf"});
    const QString path = viewer->state().pdfPath().value_or(QString());
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(attachmentsFolder()).absolutePath());

    // A zoom step grows the page; the limit holds.
    const double before = viewer->zoomFactor();
    EXPECT_TRUE(viewer->zoomBy(2.0));
    EXPECT_GT(viewer->zoomFactor(), before);
    for (int i = 0; i < 20; ++i)
        viewer->zoomBy(2.0);
    EXPECT_DOUBLE_EQ(viewer->zoomFactor(), PdfViewPage::kMaxZoom);

    page.reset();
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(path); }));
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(PdfViewStand, WhatCannotBeShownSaysSoAndLeavesNoFile) {
    struct Case {
        const char* what;
        std::optional<StandScript> script;
        QString begin;
        // What goes to the bus: that text, or (empty) the download's own error; none for a
        // document that arrived and cannot be opened, which goes to the crash reports.
        std::optional<QString> posted;
    };
    // What is no PDF by its bytes is refused whatever its name says.
    StandScript noName{.method = "GET", .path = kDownload, .body = "<html>Сервис недоступен</html>"};
    StandScript pageNamedPdf{.method = "GET",
                             .path = kDownload,
                             .headers = {{"Content-Disposition", R"(attachment; filename="payslip.pdf")"}},
                             .body = "<html>Сервис недоступен</html>"};
    StandScript empty{.method = "GET",
                      .path = kDownload,
                      .headers = {{"Content-Disposition", R"(attachment; filename="empty.pdf")"}},
                      .body = ""};
    StandScript dropped{.method = "GET", .path = kDownload, .fault = StandFault::Drop, .times = 0};
    const std::vector<Case> cases = {
        {"no name and no PDF", noName, "2023-10-01", "Этот формат файла не поддерживается"},
        {"a page named .pdf", pageNamedPdf, "2023-10-01", "Этот формат файла не поддерживается"},
        {"a PDF of 0 bytes", empty, "2023-10-01", std::nullopt},
        {"a dropped connection", dropped, "2023-10-01", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList posted;
        const Subscription listening =
            EventBus::instance().subscribe<AppException>(nullptr, [&posted](const AppException& e) {
                EXPECT_FALSE(e.show);
                posted << e.toString();
            });
        std::optional<std::int64_t> scripted;
        // A script for ever (the drop) is taken away after its case; the others answer once.
        if (c.script)
            scripted = stand.script(*c.script);
        PdfViewPage* viewer = open(Attachment{QStringLiteral("Октябрь 2023 г."), payslip(c.begin)});
        EXPECT_EQ(viewer->title(), "Октябрь 2023 г.");
        ASSERT_TRUE(settled());
        EXPECT_EQ(viewer->shows(), PdfViewPage::Shows::failure);
        const auto failure = viewer->findChild<TextView*>("PdfViewFailure");
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->text(), "Не удалось отобразить файл");
        EXPECT_TRUE(failure->isVisible());
        drainEvents();
        if (!c.posted)
            EXPECT_TRUE(posted.isEmpty());
        else if (!c.posted->isEmpty())
            EXPECT_EQ(posted, QStringList{*c.posted});
        else
            EXPECT_EQ(posted.size(), 1);
        page.reset();
        if (scripted && c.script->times == 0)
            stand.removeScript(*scripted);
        EXPECT_TRUE(waitUntil([&] { return files().isEmpty(); })) << files().join(", ").toStdString();
    }
}

// The viewer goes by the file's bytes: a PDF the server named ".docx", or served without any name
// (a news item's "Положение.pdf" from the file storage), opens, the nameless one under the name the
// page gave it.
TEST_F(PdfViewStand, APdfOpensWhateverItsNameOrWithoutOne) {
    PdfViewPage* viewer = open(Attachment{QStringLiteral("Февраль 2024 г."), payslip("2024-02-01")});
    ASSERT_TRUE(settled());
    EXPECT_EQ(viewer->shows(), PdfViewPage::Shows::document);
    EXPECT_EQ(files(), QStringList{"payslip-2024-02.docx"});
    page.reset();
    ASSERT_TRUE(waitUntil([&] { return files().isEmpty(); }));

    // The file storage serves its files without a content-disposition.
    viewer = open(Attachment{QStringLiteral("Положение.pdf"), api().backendUrl() + "/storage/api/v1/getFile/910"});
    ASSERT_TRUE(settled());
    EXPECT_EQ(viewer->shows(), PdfViewPage::Shows::document);
    EXPECT_EQ(files(), QStringList{"Положение.pdf"});
}

TEST_F(PdfViewStand, ANameThatClimbsOutStaysInsideTheAttachmentsFolder) {
    PdfViewPage* viewer = open(Attachment{std::nullopt, payslip("2024-03-01", "2024-03-31")});
    ASSERT_TRUE(settled());
    EXPECT_EQ(viewer->shows(), PdfViewPage::Shows::document);
    EXPECT_EQ(files(), QStringList{"evil.pdf"});
    EXPECT_FALSE(besideTheFolder().contains("evil.pdf"));
    EXPECT_FALSE(QFileInfo::exists(QDir(attachmentsFolder()).filePath("../evil.pdf")));
}

TEST_F(PdfViewStand, APeriodTheUserHasNotIsAFailure) {
    PdfViewPage* viewer = open(Attachment{std::nullopt, payslip("2019-01-01", "2019-01-31")});
    ASSERT_TRUE(settled());
    EXPECT_EQ(viewer->shows(), PdfViewPage::Shows::failure);
    EXPECT_TRUE(files().isEmpty());
}

} // namespace
