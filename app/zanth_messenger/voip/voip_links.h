#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/models/notifications/notice_settings.h"
#include "zanth_messenger/models/user.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {
class MatrixApiExt;
}

namespace zanth::messenger::voip {

class CallPlatform;
class CallSession;
class WebRtcPlatform;

// What a call session asks of the app-wide call service.
class CallServiceLink {
public:
    virtual ~CallServiceLink() = default;
    virtual QCoro::Task<void> initialize() = 0;
    virtual QCoro::Task<void> dispose() = 0;
    virtual QCoro::Task<void> saveToCallsLog(CallLog entry) = 0;
    virtual QCoro::Task<void> switchWakelock(bool on) = 0;
    virtual void enableProximity() = 0;
    virtual std::optional<QString> currentUserId() = 0;
    // The messenger's "a call is in progress" flag.
    virtual void setVoipBusy(bool busy) = 0;
};

// What one user's call hub reaches of the program, each looked up at the moment of use, so that
// two users' hubs can run side by side.
struct VoipLinks {
    // The homeserver client with the user's token: sends and the TURN request.
    std::function<MatrixApiExt*()> client;
    // The silent push to a callee (PushRepositoryApi::send).
    std::function<QCoro::Task<LoadResult<bool>>(QString upn, boost::json::object data)> sendPush;
    // The members of a room. The open room's store answers when it holds the room's members; the
    // repository's members request otherwise.
    std::function<QCoro::Task<LoadResult<QList<User>>>(QString roomId)> roomMembers;
    std::function<QString()> appName;
    CallPlatform* platform = nullptr;
    WebRtcPlatform* webRtc = nullptr;
    CallServiceLink* service = nullptr;
    // The call screen; empty until it is built.
    std::function<void(CallSession&)> showCallScreen;
    std::function<void()> hideCallScreen;
};

} // namespace zanth::messenger::voip
