#pragma once

#include <QString>

namespace plugins {

// Voice capture into WAV files, one recording at a time.
class RecordService {
public:
    static constexpr const char* serviceName = "record";

    virtual ~RecordService() = default;
    // Qt 6.4 has no permission API: granted when there is a microphone to record from.
    virtual bool hasPermission() = 0;
    // Starts writing PCM from the default input, in its own rate and channels, as a WAV file at
    // `path`. False with `errorText` when nothing could be started; no file is left then.
    virtual bool start(const QString& path, QString* errorText) = 0;
    // Ends the recording and completes the file's header. `path` gets the file, or stays empty
    // when nothing was recording. False with `errorText` when the file could not be completed.
    virtual bool stop(QString* path, QString* errorText) = 0;
    virtual bool isRecording() const = 0;
};

} // namespace plugins
