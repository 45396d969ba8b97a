#include "pdf_view_state_local.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace zanth {

namespace {

// The viewer holds the whole document in memory; a bigger file is refused rather than read.
constexpr qint64 kMaxPdfBytes = 256LL * 1024 * 1024;

void removeFile(const QString& path) {
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path))
        return;
    if (!QFile::remove(path))
        CrashReporter::instance().captureException(QStringLiteral("The downloaded PDF cannot be deleted: ") +
                                                   path);
}

std::optional<QByteArray> readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPdfBytes)
        return std::nullopt;
    return file.readAll();
}

void postHidden(const QString& message) {
    AppException failure;
    failure.message = message;
    failure.show = false;
    EventBus::instance().post(failure);
}

} // namespace

PdfViewStateLocal::PdfViewStateLocal(Download download, QObject* parent)
    : NetworkState(parent), m_download(std::move(download)) {
    reserveBindingStorage(this, m_pdfData);
}

PdfViewStateLocal::~PdfViewStateLocal() {
    // A store dropped without dispose() still takes its file along.
    if (m_pdfPath)
        removeFile(*m_pdfPath);
}

QCoro::Task<void> PdfViewStateLocal::loadAttachment(Attachment attachment) {
    const auto guard = m_lifetime.guard();
    setLoading(true);
    auto downloading = m_download(attachment.url, attachment.title.value_or(QString()));
    const LoadResult<QString> result = co_await std::move(downloading);
    if (!guard.alive()) {
        // Nobody shows it any more, and nobody would delete it later.
        if (result.isSuccess() && result.data)
            removeFile(*result.data);
        co_return;
    }
    if (!result.isSuccess()) {
        postHidden(result.errorMessage());
        setLoading(false);
        co_return;
    }
    const QString path = result.data.value_or(QString());
    if (path.trimmed().isEmpty()) {
        postHidden(QStringLiteral("Этот формат файла не поддерживается"));
        setLoading(false);
        co_return;
    }
    m_pdfPath = path;
    auto reading = QtConcurrent::run([path] { return readWhole(path); });
    std::optional<QByteArray> bytes = co_await std::move(reading);
    if (!guard.alive())
        co_return;
    // The file's own first bytes say what it is: a server may name a PDF "download" or
    // "<number>.dat", and a ".pdf" name may hold an error page.
    if (bytes && !bytes->isEmpty() && !bytes->startsWith("%PDF-")) {
        m_pdfPath.reset();
        removeFile(path);
        postHidden(QStringLiteral("Этот формат файла не поддерживается"));
        setLoading(false);
        co_return;
    }
    if (bytes)
        m_pdfData = std::move(*bytes);
    setLoading(false);
}

QCoro::Task<void> PdfViewStateLocal::dispose() {
    m_lifetime.end();
    if (const std::optional<QString> path = std::exchange(m_pdfPath, std::nullopt))
        removeFile(*path);
    co_return;
}

} // namespace zanth
