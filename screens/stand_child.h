#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace screens {

// The teststand program on a free loopback port for the length of one screens run.
class StandChild {
public:
    // Throws std::runtime_error when the stand does not come up within 10 s.
    StandChild();
    ~StandChild();
    StandChild(const StandChild&) = delete;
    StandChild& operator=(const StandChild&) = delete;

    QUrl origin() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }
    // One call of the stand's control routes (/_stand/...); throws when it does not answer 2xx.
    QByteArray control(const QByteArray& verb, const QString& path, const QByteArray& json = {});

    // Every running stand sends the replies it still holds back by a delay at once: a shot of a
    // loading state delays its reply far beyond the shot, and once the shot is drawn, neither it
    // nor the next one waits the delay out. Throws as control() does.
    static void releaseDelayedReplies();

private:
    QProcess m_process;
    quint16 m_port = 0;
    QNetworkAccessManager m_network;
};

} // namespace screens
