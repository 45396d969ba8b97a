#pragma once

#include <QCoroTask>

namespace zanth::messenger::voip {

// The ringtone player; this host plays no sound.
class VoipMediaManager {
public:
    static VoipMediaManager& instance();
    QCoro::Task<void> playSound();
};

} // namespace zanth::messenger::voip
