// The PDF store's file: a download that ends after its page closed deletes what it wrote.
#include "common/run_sync.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/completer.h"
#include "zanth_media/viewers/pdf_view_state_local.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace zanth;
using testing_support::runSync;

namespace {

// A download that writes its file when the test lets it end.
struct HeldDownload {
    Completer done;
    QString path;
    int calls = 0;
    bool written = false;

    PdfViewStateLocal::Download routine() {
        return [this](QString, QString) -> QCoro::Task<LoadResult<QString>> {
            ++calls;
            auto waiting = done.wait();
            co_await std::move(waiting);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("%PDF-1.4\n");
            file.close();
            written = true;
            co_return LoadResult<QString>::success(path);
        };
    }
};

TEST(PdfViewStateLocal, ADownloadThatEndsAfterThePageClosedDeletesItsFile) {
    QTemporaryDir dir;
    HeldDownload download;
    download.path = dir.filePath("payslip-2023-10.pdf");
    auto* store = new PdfViewStateLocal(download.routine());
    spawn(store, store->loadAttachment(Attachment{std::nullopt, "https://stand/rl/download"}), "test: load");
    EXPECT_TRUE(store->isLoading());
    runSync(store->dispose());
    delete store;
    download.done.complete();
    // The download did write it, and the store that was gone took it away.
    EXPECT_TRUE(QTest::qWaitFor([&] { return download.written && !QFileInfo::exists(download.path); }, 5000));
    EXPECT_EQ(download.calls, 1);
}

TEST(PdfViewStateLocal, DisposeDeletesTheReadFileOnce) {
    QTemporaryDir dir;
    HeldDownload download;
    download.path = dir.filePath("a.pdf");
    download.done.complete();
    PdfViewStateLocal store(download.routine());
    runSync(store.loadAttachment(Attachment{std::nullopt, "https://stand/a"}));
    ASSERT_TRUE(store.pdfData());
    EXPECT_EQ(*store.pdfData(), "%PDF-1.4\n");
    EXPECT_FALSE(store.isLoading());
    ASSERT_TRUE(QFileInfo::exists(download.path));
    runSync(store.dispose());
    EXPECT_FALSE(QFileInfo::exists(download.path));
    EXPECT_FALSE(store.pdfPath());
}

} // namespace
