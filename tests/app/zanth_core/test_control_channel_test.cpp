// The end-to-end tests' control socket: where it may be made, its mode, and answers to bad input.
#include "zanth_common/services/service_registry.h"
#include "zanth_core/test_control_channel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using zanth::ServiceRegistry;
using zanth::TestControlChannel;

// Points XDG_RUNTIME_DIR at a temporary folder with the given mode. The destructor's body runs
// before the members end, so the old value is back before the folder is removed.
class RuntimeFolder {
public:
    explicit RuntimeFolder(mode_t mode) : m_old(qgetenv("XDG_RUNTIME_DIR")) {
        ::chmod(QFile::encodeName(m_dir.path()).constData(), mode);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", m_old); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

TEST(TestControlChannelPlace, OnlyAPlainNameInTheUsersOwnClosedRuntimeFolder) {
    QString why;
    {
        RuntimeFolder folder(0700);
        EXPECT_EQ(TestControlChannel::socketPath("control", &why), QDir(folder.path()).filePath("control"));
        // No name may lead out of the folder or stand for a folder itself: empty, with a slash, or
        // made of dots.
        for (const char* bad : {"", "../control", "a/b", "..", "."}) {
            EXPECT_TRUE(TestControlChannel::socketPath(QString::fromLatin1(bad), &why).isEmpty()) << bad;
            EXPECT_FALSE(why.isEmpty());
        }
    }
    // Each mode gives group or others at least one bit; 0701 shows that even the right to pass
    // through is too much.
    for (mode_t open : {mode_t(0755), mode_t(0770), mode_t(0701)}) {
        RuntimeFolder folder(open);
        EXPECT_TRUE(TestControlChannel::socketPath("control", &why).isEmpty()) << std::oct << open;
    }
}

TEST(TestControlChannelPlace, NothingOpensWithoutTheVariable) {
    ServiceRegistry registry;
    RuntimeFolder folder(0700);
    // The folder itself is acceptable, so the missing variable is the only reason for the null
    // below.
    qunsetenv(TestControlChannel::kVariable);
    EXPECT_EQ(TestControlChannel::openFromEnvironment(registry, {}, nullptr), nullptr);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(TestControlChannelPlace, TheSocketIsTheUsersAloneAndAnswersBadInputWithAReason) {
    ServiceRegistry registry;
    RuntimeFolder folder(0700);
    qputenv(TestControlChannel::kVariable, "control");
    std::unique_ptr<TestControlChannel> channel(TestControlChannel::openFromEnvironment(registry, {}, nullptr));
    // Needed only while the channel opens; removed at once so that later tests do not see it.
    qunsetenv(TestControlChannel::kVariable);
    ASSERT_TRUE(channel);
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(channel->path()).constData(), &made), 0);
    // The mask strips the file type bits and leaves the permissions: reading and writing for the
    // owner alone.
    EXPECT_EQ(made.st_mode & 0777, 0600u);

    for (const char* bad : {"not json", "[1,2]", R"({"command": 3})", R"({"command": "reboot"})",
                            R"({"command": "call"})", R"({"command": "press"})", R"({"command": "push", "data": 1})",
                            R"({"command": "network"})"}) {
        // answer() is called directly, without a client on the socket. The inputs run from text
        // that is no JSON, through a command of the wrong type or name, to known commands with
        // missing or wrong arguments.
        const QByteArray answer = channel->answer(bad);
        EXPECT_TRUE(answer.startsWith(R"({"ok":false,"error":)")) << bad << " -> " << answer.toStdString();
        EXPECT_TRUE(answer.endsWith('\n'));
    }
    // Without a call service there is no call to report.
    EXPECT_EQ(channel->answer(R"({"command": "state"})"), QByteArray(R"({"ok":true,"screen":false,"call":null})") + '\n');
}

} // namespace
