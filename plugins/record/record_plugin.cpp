/*
 * Records the default audio input into a WAV file. start() chooses a format, opens a WavFileWriter
 * and lets QAudioSource write its samples straight into it; stop() ends the source first and then
 * has the writer complete the header. A non-null m_source is the one sign that a recording runs,
 * and m_writer is set and cleared together with it.
 */
#include "record_plugin.h"

#include "record_service.h"
#include "wav_file_writer.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>

#include <memory>

namespace {

class RecordPlugin final : public engine::Plugin, public plugins::RecordService {
public:
    ~RecordPlugin() override {
        // A recording still running at shutdown is thrown away, its file included; only stop()
        // keeps one.
        if (m_source) {
            m_source->stop();
            m_writer->discard();
        }
    }

    bool hasPermission() override { return !QMediaDevices::defaultAudioInput().isNull(); }

    bool start(const QString& path, QString* errorText) override {
        if (m_source) {
            setText(errorText, QStringLiteral("a recording is already running"));
            return false;
        }
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) {
            setText(errorText, QStringLiteral("no audio input"));
            return false;
        }
        // The device's own rate and channels; 16-bit samples where the device offers them.
        QAudioFormat format = device.preferredFormat();
        QAudioFormat int16 = format;
        // Only the sample type changes. A device that prefers 48000 Hz stereo Float and supports
        // Int16 records 48000 Hz stereo Int16; otherwise Float stays, which the WAV header can
        // also describe.
        int16.setSampleFormat(QAudioFormat::Int16);
        if (device.isFormatSupported(int16))
            format = int16;

        auto writer = std::make_unique<WavFileWriter>();
        if (!writer->open(path, format)) {
            setText(errorText, QStringLiteral("cannot create the file ") + path);
            return false;
        }
        auto source = std::make_unique<QAudioSource>(device, format);
        // The source keeps a plain pointer to the writer, so the writer must outlive it.
        source->start(writer.get());
        if (source->error() != QAudio::NoError || source->state() == QAudio::StoppedState) {
            setText(errorText,
                    QStringLiteral("the audio input did not start (error %1)").arg(int(source->error())));
            // The source goes before the file it writes to is closed and deleted, but only after
            // the message above has read its error code.
            source.reset();
            writer->discard();
            return false;
        }
        // The members are set only after a successful start, so a failed one leaves isRecording()
        // false.
        m_writer = std::move(writer);
        m_source = std::move(source);
        return true;
    }

    bool stop(QString* path, QString* errorText) override {
        // Stopping while idle counts as success and leaves path untouched.
        if (!m_source)
            return true;
        m_source->stop();
        // No samples may arrive once finish() rewrites the header, so the source is gone by then.
        m_source.reset();
        const QString fileName = m_writer->fileName();
        const bool finished = m_writer->finish();
        m_writer.reset();
        if (!finished) {
            QFile::remove(fileName);
            setText(errorText, QStringLiteral("cannot complete the file ") + fileName);
            return false;
        }
        if (path)
            *path = fileName;
        return true;
    }

    bool isRecording() const override { return m_source != nullptr; }

private:
    // Callers may pass null when they do not want the text.
    static void setText(QString* target, const QString& text) {
        if (target)
            *target = text;
    }

    std::unique_ptr<WavFileWriter> m_writer;
    std::unique_ptr<QAudioSource> m_source; // declared last: stops before the writer goes
};

} // namespace

void RecordPluginRegisterWithRegistrar(EnginePluginRegistrarRef handle) {
    auto* registrar = engine::PluginRegistrar::fromHandle(handle);
    if (!registrar)
        return;
    auto plugin = std::make_unique<RecordPlugin>();
    registrar->publishService<plugins::RecordService>(plugin.get());
    registrar->addPlugin(std::move(plugin));
}
