#pragma once

// WAV files built in memory for the voice store's tests.

#include <QByteArray>
#include <QtEndian>

namespace testing_support {

inline QByteArray wavHeader(quint16 channels, quint32 sampleRate, quint32 dataSizeBytes) {
    QByteArray header("RIFF");
    char word[4] = {};
    const auto u32 = [&](quint32 v) {
        qToLittleEndian(v, word);
        header.append(word, 4);
    };
    const auto u16 = [&](quint16 v) {
        qToLittleEndian(v, word);
        header.append(word, 2);
    };
    u32(36 + dataSizeBytes);
    header.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(channels);
    u32(sampleRate);
    u32(sampleRate * channels * 2);
    u16(quint16(channels * 2));
    u16(16);
    header.append("data");
    u32(dataSizeBytes);
    return header;
}

// A header followed by `data`.
inline QByteArray wavFile(quint16 channels, quint32 sampleRate, const QByteArray& data) {
    return wavHeader(channels, sampleRate, quint32(data.size())) + data;
}

// Windows of `windowSize` bytes, each filled with one of the values.
inline QByteArray windowsOf(int windowSize, std::initializer_list<int> values) {
    QByteArray data;
    for (const int v : values)
        data.append(QByteArray(windowSize, char(v)));
    return data;
}

} // namespace testing_support
