#include "download_attachment.h"

#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/version/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

namespace zanth {

QString attachmentsFolder() {
    return private_folder::baseFolder() + QStringLiteral("/attachments");
}

namespace {

// Characters that change how a name reads without being seen: a right-to-left override turns
// "report\u202Efdp.exe" into what looks like "reportexe.pdf".
bool isInvisibleInFileName(QChar c) {
    // Format characters are the bidi controls, the zero-width ones and their kin.
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

bool isWindowsDeviceName(const QString& name) {
    // The device names count with any extension: "aux.txt" opens the device too.
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList devices = {QStringLiteral("CON"),    QStringLiteral("PRN"),
                                        QStringLiteral("AUX"),    QStringLiteral("NUL"),
                                        QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (devices.contains(stem))
        return true;
    return stem.size() == 4 &&
           (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
           (stem.at(3).isDigit() || stem.at(3) == QChar(0x00B9) || stem.at(3) == QChar(0x00B2) ||
            stem.at(3) == QChar(0x00B3));
}

// The text cut to at most maxBytes of UTF-8, never inside a character.
QString cutToUtf8Bytes(const QString& text, int maxBytes) {
    QString out;
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        const int size = static_cast<int>(character.toUtf8().size());
        if (bytes + size > maxBytes)
            break;
        out += character;
        bytes += size;
        if (pair)
            ++i;
    }
    return out;
}

// Too long for the file system: the start of the name and its whole extension, which says what
// opens it.
QString shortenedFileName(const QString& name) {
    if (name.toUtf8().size() <= kMaxSavedNameBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString extension = dot > 0 ? name.mid(dot) : QString();
    if (extension.toUtf8().size() > 32)
        extension.clear();
    const QString stem = extension.isEmpty() ? name : name.left(dot);
    return cutToUtf8Bytes(stem, kMaxSavedNameBytes - static_cast<int>(extension.toUtf8().size())).trimmed() +
           extension;
}

} // namespace

QString attachmentFileName(const QString& contentDisposition, FileNameRules rules) {
    const QStringList pieces = contentDisposition.split(QLatin1Char('"'));
    if (pieces.size() < 3)
        return {};
    return cleanFileName(pieces.at(1), rules);
}

QString cleanFileName(QString name, FileNameRules rules) {
    // Only the last path component counts, whichever separator the server used.
    name = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    name.removeIf(isInvisibleInFileName);
    if (rules == FileNameRules::Windows) {
        for (QChar& c : name) {
            if (QStringView(u"<>:\"|?*").contains(c))
                c = QLatin1Char('_');
        }
        // Windows drops trailing dots and blanks itself, and "a.pdf." would lose what it is.
        while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
            name.chop(1);
    }
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    if (rules == FileNameRules::Windows && isWindowsDeviceName(name))
        name.prepend(QLatin1Char('_'));
    return shortenedFileName(name);
}

namespace {

// a.pdf, then "a (1).pdf", "a (2).pdf" and so on: an existing file is never replaced.
QString freePath(const QDir& folder, const QString& name) {
    QString candidate = folder.filePath(name);
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int i = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++i)
        candidate = folder.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(i).arg(suffix));
    return candidate;
}

} // namespace

QString fallbackFileName(const QString& url, const QString& givenName, FileNameRules rules) {
    const QString given = cleanFileName(givenName, rules);
    // The URL's path, decoded: "/storage/getFile/910" or "/files/%D0%9F.pdf".
    const QString segment = cleanFileName(QUrl(url).path(QUrl::FullyDecoded).section(QLatin1Char('/'), -1), rules);
    auto hasExtension = [](const QString& name) { return !QFileInfo(name).suffix().isEmpty(); };
    // A name with an extension says what opens the file; the page's name is what the user read.
    if (hasExtension(given))
        return given;
    if (hasExtension(segment))
        return segment;
    return given.isEmpty() ? segment : given;
}

QCoro::Task<LoadResult<QString>> downloadAttachment(ApiClient& api, QString url, QString givenName) {
    std::optional<QString> requestId;
    QString message;
    // What a failed download wrote (an error page's body, a cut reply) is nobody's file.
    QString written;
    try {
        if (const auto why = private_folder::ensure(attachmentsFolder()))
            throw std::runtime_error(why->toStdString());
        const QDir dir(attachmentsFolder());
        QString path =
            dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".dat"));
        written = path;

        RequestOptions options;
        const auto cmsHeaders = Settings::cmsImageHeaders();
        for (auto it = cmsHeaders.cbegin(); it != cmsHeaders.cend(); ++it)
            options.headers.append({it.key(), it.value()});
        auto downloading = api.download(url, path, {}, options);
        const HttpReply reply = co_await std::move(downloading);
        requestId = headers::find(reply.request.headers, QStringLiteral("x-request-id"));

        QString name;
        if (const auto disposition = headers::find(reply.headers, QStringLiteral("content-disposition")))
            name = attachmentFileName(*disposition);
        if (name.isEmpty())
            name = fallbackFileName(url, givenName);
        if (!name.isEmpty()) {
            const QString target = freePath(dir, name);
            if (!QFile::rename(path, target)) {
                // Nobody would ever find the file under its number: it goes with the failure.
                QFile::remove(path);
                throw std::runtime_error("the downloaded file cannot be renamed");
            }
            path = target;
        }
        auto result = LoadResult<QString>::success(path);
        result.requestId = requestId;
        co_return result;
    } catch (const HttpClientException& e) {
        message = e.failure().toString();
        requestId = headers::find(e.failure().request.headers, QStringLiteral("x-request-id"));
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    }
    if (!written.isEmpty())
        QFile::remove(written);
    CrashReporter::instance().captureException(message);
    co_return LoadResult<QString>::failure(message, requestId);
}

} // namespace zanth
