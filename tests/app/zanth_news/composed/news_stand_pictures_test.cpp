/*
 * Checks the content the stand holds by itself, with no scripted replies: stored pictures can be
 * fetched in full and as previews, and the read and liked marks depend on who is signed in.
 * everyNews() and everyStory() gather the items through the repositories, while download() fetches
 * pictures directly over HTTP. The marks test changes the login halfway, so everything about the
 * first user has to be read before that point.
 */
#include "news_stand.h"

#include "zanth_common/services/network/auth_repository.h"
#include "zanth_stories/repository/cms_stories_repository.h"

#include <QEventLoop>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

#include <gtest/gtest.h>

namespace zanth::news::testing {
namespace {

using testing_support::runSync;

using NewsStandPictures = NewsStand;

// Blocks in a local event loop until the reply finishes. An error gives an empty array, which
// QImage::fromData() turns into a null image, so callers check isNull() and need no separate error
// path.
QByteArray download(const QUrl& url) {
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return body;
}

// Takes up to 100 items from the first page of each section, then adds item 101 by its id. A
// failed section is recorded as a test failure, but the remaining sections still load.
QList<CmsNews> everyNews() {
    QList<CmsNews> all;
    auto& repository = ServiceRegistry::instance().get<CmsNewsRepository>();
    for (const char* section : {"ГО", "РФ", "От первого лица"}) {
        const auto page = runSync(repository.loadNews(newsSectionFilter(QString::fromUtf8(section)), 0, 100));
        EXPECT_TRUE(page.isSuccess()) << section;
        if (page.isSuccess() && page.items)
            all += *page.items;
    }
    // A lookup can succeed and still bring no item, so both levels of data are tested before the
    // double dereference.
    if (const auto office = runSync(repository.fetchNewsById(101)); office.isSuccess() && office.data && *office.data)
        all.push_back(**office.data);
    return all;
}

// Reads pages from 0 until one fails, has no list or comes back empty, and stops after five pages
// at the latest.
QList<CmsStory> everyStory() {
    QList<CmsStory> all;
    auto& repository = ServiceRegistry::instance().get<stories::CmsStoriesRepository>();
    for (std::int64_t page = 0; page < 5; ++page) {
        const auto loaded = runSync(repository.loadStories(cmsStoriesFilter(), page));
        if (!loaded.isSuccess() || !loaded.items || loaded.items->isEmpty())
            break;
        all += *loaded.items;
    }
    return all;
}

// The cards, tiles and slides would show grey boxes for any picture the stand cannot answer.
TEST_F(NewsStandPictures, EveryStoredPictureOfTheNewsAndStoriesIsServedWithItsPreview) {
    const QString storage = stand.url(QStringLiteral("/storage/api/v1")).toString();
    const QString backend = stand.baseUrl().toString(QUrl::StripTrailingSlash);
    // A set, so a picture used by several items is fetched only once.
    QSet<QString> addresses;
    for (const CmsNews& item : everyNews()) {
        // Header pictures and attachments are resolved against the storage address, the pictures
        // in the text against the stand's base address.
        if (const auto header = item.imageUrl(storage))
            addresses << *header;
        for (const QString& picture : item.attachedImages(backend))
            addresses << picture;
        for (const StorageFile& file : item.attachments())
            if (file.type() == AttachedFileType::image)
                addresses << file.url(storage).toString();
    }
    for (const CmsStory& story : everyStory()) {
        if (const auto tile = story.imageUrl(storage))
            addresses << *tile;
        if (story.storyAttributes)
            for (const CmsStoryItem& slide : story.storyAttributes->items)
                if (const auto background = slide.imageUrl(storage))
                    addresses << *background;
    }
    // Counts only the addresses on the stand. The minimum checked at the end keeps the test from
    // passing when the loop had nothing to fetch.
    int served = 0;
    for (const QString& address : addresses) {
        if (!address.startsWith(backend))
            continue; // the old format's pictures live on hosts of their own
        SCOPED_TRACE(address.toStdString());
        ++served;
        const QImage full = QImage::fromData(download(QUrl(address)));
        ASSERT_FALSE(full.isNull());
        // Both forms of the storage's preview address: the kit's and the file model's.
        for (const QString& preview : {address + QStringLiteral("?preview=true"), address + QStringLiteral("/?preview=true")}) {
            const QImage reduced = QImage::fromData(download(QUrl(preview)));
            ASSERT_FALSE(reduced.isNull()) << preview.toStdString();
            // The longer side decides. A 1200 by 800 picture needs a preview of at most 600 on
            // either side and narrower than 1200; a 500 by 300 one must come back as 500 by 300.
            // Exactly 600 counts as small.
            EXPECT_LE(std::max(reduced.width(), reduced.height()), 600);
            if (std::max(full.width(), full.height()) > 600)
                EXPECT_LT(reduced.width(), full.width()) << "a big picture's preview is reduced";
            else
                EXPECT_EQ(reduced.size(), full.size()) << "a small picture is its own preview";
        }
    }
    EXPECT_GE(served, 12) << "the headers, the pictures in the texts, the tiles and the slides";
}

// ivan.petrov has read and liked some news and stories; any other login starts with nothing read.
TEST_F(NewsStandPictures, TheFixturesMarksAreIvanPetrovsAlone) {
    // Adds the flags up as 0 or 1 and returns the liked count first, then the viewed count. It
    // reads summary without a check, so it relies on every item having one.
    const auto marks = [](const QList<CmsNews>& news) {
        int liked = 0, viewed = 0;
        for (const CmsNews& item : news) {
            liked += item.summary->isLiked();
            viewed += item.summary->isViewed();
        }
        return std::pair{liked, viewed};
    };
    const auto [ivanLiked, ivanViewed] = marks(everyNews());
    EXPECT_GE(ivanLiked, 3);
    EXPECT_GE(ivanViewed, 8);
    int ivanStoriesViewed = 0;
    for (const CmsStory& story : everyStory())
        ivanStoriesViewed += story.summary->isViewed();
    EXPECT_GE(ivanStoriesViewed, 3);

    auto& auth = ServiceRegistry::instance().get<AuthRepository>();
    // Turned off before the sign-in, so that the single login() call below is enough.
    stand.control("PATCH", QStringLiteral("/_stand/auth/users/anna.sokolova@go.lumo.test"), R"({"secondFactor": false})");
    ASSERT_TRUE(runSync(auth.login("anna.sokolova@go.lumo.test", "Sokol#77spring")).isSuccess());
    const QList<CmsNews> seenByAnna = everyNews();
    // An empty list would also count as {0, 0}, so the size is checked before the marks.
    ASSERT_GE(seenByAnna.size(), 30);
    EXPECT_EQ(marks(seenByAnna), (std::pair{0, 0}));
    for (const CmsStory& story : everyStory())
        EXPECT_FALSE(story.summary->isViewed()) << story.id;
}

} // namespace
} // namespace zanth::news::testing
