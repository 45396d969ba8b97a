// The chat's media rules as tables: the audio file's size limit, the recorder's alert colour, the
// thread line's words.

#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/pages/room/room_media_actions.h"
#include "zanth_messenger/ui/messages/message_view_threads.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zanth::messenger;

// The limit is 20 * 1024 * 1024 = 20971520 bytes, and the limit itself is already refused.
TEST(RoomMediaRules, AnAudioFileOf20MiBIsRefusedUnreadOneByteLessIsTaken) {
    // The cast chooses the overload that takes a size; the one used further down takes a path and
    // measures the file itself. An empty result means that the file is accepted.
    EXPECT_FALSE(audioFileRefusal(std::int64_t(20971519)));
    const std::optional<AudioFileRefusal> refused = audioFileRefusal(std::int64_t(20971520));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->title, "Не удалось загрузить файл");
    EXPECT_EQ(refused->text,
              "Аудиосообщение слишком большое. Доступный размер аудиофаййла - не более 20 МБ.");

    // Measured on disk: a sparse file of the size is enough, nothing of it is read.
    QTemporaryDir dir;
    for (const auto& [size, taken] : {std::pair<qint64, bool>{20971519, true}, {20971520, false}}) {
        const QString path = dir.filePath(QStringLiteral("song-%1.mp3").arg(size));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sets the length without writing 20 MiB of data, which keeps the test quick.
        ASSERT_TRUE(file.resize(size));
        file.close();
        EXPECT_EQ(!audioFileRefusal(path).has_value(), taken) << size;
    }
    // A file that cannot be measured is refused rather than treated as having a size of 0, which
    // would pass the limit.
    EXPECT_TRUE(audioFileRefusal(dir.filePath(QStringLiteral("missing.mp3"))));
}

TEST(RoomMediaRules, TheTimerTurnsRedAfterOneMinuteFifty) {
    EXPECT_FALSE(voiceTimerAlerts(0));
    // 110000 ms is exactly 1:50 and still calm; the alert starts above it, so the comparison is
    // strict.
    EXPECT_FALSE(voiceTimerAlerts(110000));
    EXPECT_TRUE(voiceTimerAlerts(110010));
    EXPECT_TRUE(voiceTimerAlerts(120000));
}

TEST(RoomMediaRules, ThreadLineWords) {
    // No thread information and a thread with a count of 0 are different cases: the first invites
    // a comment, the second gives an empty line.
    EXPECT_EQ(threadLineText(std::nullopt), "Комментировать");
    // The Russian form follows the last digit: 1 takes the singular, 2 to 4 the second form, the
    // rest the third. The numbers 11 and 12 are exceptions and take the third, while 21 and 22 go
    // back to the digit's rule.
    const std::pair<std::int64_t, const char*> cases[] = {{0, ""},
                                                          {1, "1 комментарий"},
                                                          {2, "2 комментария"},
                                                          {5, "5 комментариев"},
                                                          {11, "11 комментариев"},
                                                          {12, "12 комментариев"},
                                                          {21, "21 комментарий"},
                                                          {22, "22 комментария"},
                                                          {25, "25 комментариев"}};
    for (const auto& [count, text] : cases) {
        MessageThreadInfo info;
        info.count = count;
        EXPECT_EQ(threadLineText(info), QString::fromUtf8(text)) << count;
    }
}
