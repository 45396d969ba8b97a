#pragma once

#include "sync_reply.h"

#include "zanth_common/models/load_result.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {

class MatrixApiExt;

// The request side of the sync: the sync request itself and the filter upload. Mixed into the
// messenger repository; the call signalling's own poll uses it too. Nothing here throws.
class MessengerSyncMixin {
public:
    using SyncClientProvider = std::function<MatrixApiExt*()>;

    explicit MessengerSyncMixin(SyncClientProvider client);
    virtual ~MessengerSyncMixin() = default;

    // A short poll: GET _matrix/client/v3/sync with "filter" (when given), "since" (unless forceFull)
    // and "full_state", in that order, and never a "timeout". The result's relatedId is lastSyncId,
    // so the caller can tell a reply to an outdated token. A reply of the wrong shape is a failure.
    // Failures are not reported here: the caller reports once per run of failures. The reply is
    // decoded off the UI thread; M_LIMIT_EXCEEDED gives its retry_after_ms with the failure.
    virtual QCoro::Task<SyncLoadResult> fetchSync(std::optional<QString> filter, bool forceFull,
                                                         std::optional<QString> lastSyncId);
    // The same, the reply read as SyncReply::stream does: its room sections are read as they are
    // taken, and a reply that breaks off after whole sections comes as those sections.
    QCoro::Task<SyncLoadResult> fetchSyncSections(std::optional<QString> filter, bool forceFull,
                                                  std::optional<QString> lastSyncId);
    // POST _matrix/client/v3/user/{userId}/filter; the filter id.
    QCoro::Task<LoadResult<QString>> defineFilter(QString userId, boost::json::object filter);

private:
    QCoro::Task<SyncLoadResult> requestSync(std::optional<QString> filter, bool forceFull,
                                            std::optional<QString> lastSyncId, bool sections);

    SyncClientProvider m_syncClient;
};

} // namespace zanth
