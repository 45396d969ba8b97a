#include "voip_media_manager.h"

#include "voip_logs.h"

namespace zanth::messenger::voip {

VoipMediaManager& VoipMediaManager::instance() {
    static VoipMediaManager manager;
    return manager;
}

QCoro::Task<void> VoipMediaManager::playSound() {
    voipLog().w(QStringLiteral("Playing sound not implemented for this platform!"));
    co_return;
}

} // namespace zanth::messenger::voip
