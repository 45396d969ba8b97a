// The desktop installer download into the user's private "windows_updates" folder.

#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/version/private_folder.h"
#include "zanth_common/services/version/update_windows_repository.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::TestStand;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class UpdateDownload : public testing_support::SignedInStandWithReports {
protected:
    void SetUp() override {
        SignedInStandWithReports::SetUp();
        repository.emplace(api(), dir.filePath("cache"));
    }
    QString fileUrl(const QString& id) { return stand.url("/storage/api/v1/getFile/" + id).toString(); }

    std::optional<UpdateWindowsRepository> repository;
};

} // namespace

TEST_F(UpdateDownload, DownloadsWithProgressIntoThePrivateFolder) {
    std::vector<int> progress;
    const auto result = runSync(
        repository->downloadUpdate(fileUrl("1"), "4.3.0", [&](int percent) { progress.push_back(percent); }));
    ASSERT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
    const QString target = dir.filePath("cache/windows_updates/4.3.0.msi");
    EXPECT_EQ(*result.data, target);
    EXPECT_EQ(readAll(target), QByteArray("%PDF-1.4 stand sample"));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(QFileInfo(repository->updatesFolder()).permissions().toInt() & 0x0077, 0)
        << "only the owner may enter";
    EXPECT_TRUE(reports.isEmpty());

    // A second download of the same version replaces the file.
    writeFile(target, "old and longer than the new one, by far");
    ASSERT_TRUE(runSync(repository->downloadUpdate(fileUrl("1"), "4.3.0")).isSuccess());
    EXPECT_EQ(readAll(target), QByteArray("%PDF-1.4 stand sample"));

    repository->clearUpdatesFolder();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(repository->updatesFolder()).isDir()) << "the folder itself stays";
}

TEST_F(UpdateDownload, FailuresAreReportedAndLeaveNoFile) {
    const auto missing = runSync(repository->downloadUpdate(fileUrl("404"), "4.3.0"));
    EXPECT_FALSE(missing.isSuccess());
    EXPECT_TRUE(missing.errorMessage().contains("404")) << missing.errorMessage().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("cache/windows_updates/4.3.0.msi")));
    EXPECT_EQ(reports, QStringList({missing.errorMessage()}));

    // A version that would lead the file out of the folder is refused before any request.
    for (const char* name : {"../../evil", "", "..", "a/b", "a\\b"}) {
        const auto refused = runSync(repository->downloadUpdate(fileUrl("1"), name));
        EXPECT_TRUE(refused.errorMessage().startsWith("the version cannot name a file")) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("evil.msi")));
}

TEST_F(UpdateDownload, ACutOrAlteredInstallerIsNoDownload) {
    // Qt now and then misses the close of a chunked reply; the pause limit then ends it.
    auto deployment = testing_support::standDeployment(stand);
    deployment["network"] = boost::json::object{{"transferTimeoutMs", "1500"}};
    testing_support::useDeployment(deployment);
    const QString target = dir.filePath("cache/windows_updates/4.3.0.msi");
    for (const bool chunked : {false, true}) {
        testsupport::StandScript cut;
        cut.path = "/files/installer.msi";
        cut.body = "0123456789";
        cut.repeat = 10000;
        cut.fault = testsupport::StandFault::Partial;
        cut.sendBytes = 40000;
        cut.chunked = chunked;
        stand.script(cut);
        const auto result =
            runSync(repository->downloadUpdate(stand.url("/files/installer.msi").toString(), "4.3.0"));
        EXPECT_FALSE(result.isSuccess()) << chunked;
        EXPECT_FALSE(QFileInfo::exists(target)) << chunked;
    }

    const QByteArray sample = "%PDF-1.4 stand sample";
    const QString right = QCryptographicHash::hash(sample, QCryptographicHash::Sha256).toHex().toUpper();
    const auto checked = runSync(repository->downloadUpdate(fileUrl("1"), "4.3.0", {}, right));
    ASSERT_TRUE(checked.isSuccess()) << checked.errorMessage().toStdString();
    EXPECT_EQ(readAll(target), sample);
    const QString wrong = QString(64, QLatin1Char('0'));
    const auto altered = runSync(repository->downloadUpdate(fileUrl("1"), "4.3.0", {}, wrong));
    EXPECT_EQ(altered.errorMessage(), "the update file does not match its SHA-256");
    EXPECT_FALSE(QFileInfo::exists(target));

    // Whole but in chunks: without a length only the hash can vouch for it.
    testsupport::StandScript chunks;
    chunks.path = "/files/chunked.msi";
    chunks.body = QString::fromLatin1(sample);
    chunks.chunked = true;
    chunks.times = 2;
    stand.script(chunks);
    const QString chunkedUrl = stand.url("/files/chunked.msi").toString();
    const auto unchecked = runSync(repository->downloadUpdate(chunkedUrl, "4.3.0"));
    EXPECT_TRUE(unchecked.errorMessage().startsWith("the update file cannot be checked"))
        << unchecked.errorMessage().toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    const auto vouched = runSync(repository->downloadUpdate(chunkedUrl, "4.3.0", {}, right));
    ASSERT_TRUE(vouched.isSuccess()) << vouched.errorMessage().toStdString();
    EXPECT_EQ(readAll(target), sample);
    EXPECT_EQ(reports.size(), 4);
    testing_support::useDeployment(testing_support::standDeployment(stand));
}

TEST_F(UpdateDownload, NeverWritesThroughALink) {
    ASSERT_FALSE(private_folder::ensure(repository->updatesFolder()));
    const QString outside = dir.filePath("outside.txt");
    writeFile(outside, "keep me");
    const QString target = QDir(repository->updatesFolder()).filePath("4.3.0.msi");
    ASSERT_TRUE(QFile::link(outside, target));

    ASSERT_TRUE(runSync(repository->downloadUpdate(fileUrl("1"), "4.3.0")).isSuccess());
    EXPECT_EQ(readAll(outside), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(target).isSymLink());

    // A linked "windows_updates" folder is refused.
    const QString linkedBase = dir.filePath("linked");
    ASSERT_TRUE(QDir().mkpath(linkedBase));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), linkedBase + "/windows_updates"));
    UpdateWindowsRepository linked(api(), linkedBase);
    EXPECT_TRUE(runSync(linked.downloadUpdate(fileUrl("1"), "4.3.0")).errorMessage().contains("is a link"));
    EXPECT_TRUE(QDir(dir.filePath("elsewhere")).isEmpty());
}

TEST(PrivateFolder, ClearingRemovesOnlyRegularFiles) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("windows_updates");
    ASSERT_FALSE(private_folder::ensure(folder));
    writeFile(folder + "/a.msi", "a");
    writeFile(folder + "/.hidden.msi", "h");
    const QString outside = dir.filePath("outside.txt");
    writeFile(outside, "keep");
    ASSERT_TRUE(QFile::link(outside, folder + "/link.msi"));
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    writeFile(folder + "/sub/inner.msi", "inner");

    EXPECT_EQ(private_folder::removeRegularFiles(folder), 2);
    EXPECT_EQ(readAll(outside), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo(folder + "/link.msi").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(folder + "/sub/inner.msi"));
    ASSERT_TRUE(QFile::remove(folder + "/link.msi"));
    ASSERT_TRUE(QDir(folder + "/sub").removeRecursively());
    EXPECT_EQ(private_folder::removeRegularFiles(folder), 0);
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "an emptied folder stays";
    EXPECT_EQ(private_folder::removeRegularFiles(dir.filePath("missing")), 0);

    // A folder reached through a link is not cleared.
    ASSERT_TRUE(QFile::link(folder, dir.filePath("via")));
    EXPECT_EQ(private_folder::removeRegularFiles(dir.filePath("via")), 0);
    EXPECT_TRUE(private_folder::ensure(dir.filePath("via")).has_value());
    EXPECT_TRUE(private_folder::ensure(outside).has_value()) << "a file is no folder";
}

TEST(UpdateDownloadProgress, WholePercentagesOfAKnownTotal) {
    const std::vector<std::tuple<qint64, qint64, std::optional<int>>> table = {
        {0, 200, 0},          {1, 200, 0}, {199, 200, 99},
        {200, 200, 100},      {1, 3, 33},  {50, -1, std::nullopt},
        {0, 0, std::nullopt},
    };
    for (const auto& [received, total, percent] : table)
        EXPECT_EQ(downloadPercent(received, total), percent) << received << "/" << total;
}
