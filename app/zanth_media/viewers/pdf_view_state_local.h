#pragma once

#include "zanth_common/models/content/cms_base.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {

// The PDF viewer's own store: downloads the attachment into the attachments folder, reads it and
// checks by its first bytes that it is a PDF. The downloaded file goes with the store: dispose()
// deletes it, and a download that ends after the page closed deletes what it wrote.
class PdfViewStateLocal : public NetworkState {
    Q_OBJECT
public:
    // Downloads the address into a local file and gives its path (downloadAttachment); name is
    // the one the page shows, for a reply that gives none.
    using Download = std::function<QCoro::Task<LoadResult<QString>>(QString url, QString name)>;

    explicit PdfViewStateLocal(Download download, QObject* parent = nullptr);
    ~PdfViewStateLocal() override;

    std::optional<QByteArray> pdfData() const { return m_pdfData; }
    QBindable<std::optional<QByteArray>> bindablePdfData() { return &m_pdfData; }
    std::optional<QString> pdfPath() const { return m_pdfPath; }

    QCoro::Task<void> loadAttachment(Attachment attachment);
    // Deletes the downloaded file, once.
    QCoro::Task<void> dispose();

Q_SIGNALS:
    void pdfDataChanged();

private:
    Download m_download;
    Lifetime m_lifetime;
    std::optional<QString> m_pdfPath;
    Q_OBJECT_BINDABLE_PROPERTY(PdfViewStateLocal, std::optional<QByteArray>, m_pdfData,
                               &PdfViewStateLocal::pdfDataChanged)
};

} // namespace zanth
