#pragma once

#include "http_message.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace teststand {

// Incremental HTTP/1.x request parser: feed bytes as they arrive, take requests one by one.
class RequestParser {
public:
    static constexpr std::size_t kMaxHeadBytes = 64 * 1024;
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024 * 1024;

    enum class Status { NeedMore, Complete, Failed };

    void append(std::string_view bytes);
    // Parses as far as the buffer allows; after Complete, takeRequest() before calling again.
    Status next();
    Request takeRequest();
    // True once per request whose head asked for "Expect: 100-continue" while its body is still due.
    bool takeContinueRequest();

    int errorStatus() const { return errorStatus_; }
    const std::string& errorMessage() const { return errorMessage_; }
    std::size_t bufferedBytes() const { return buffer_.size() - pos_; }

private:
    enum class State { Head, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailers, Done, Failed };

    Status fail(int status, std::string message);
    Status parseHead();
    Status parseRequestLine(std::string_view line);
    Status parseHeaderLine(std::string_view line);
    Status startBody();
    Status parseChunked();
    // Next line without its line ending; false when the buffer holds no full line yet.
    bool takeLine(std::string_view& line);

    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t headStart_ = 0;
    State state_ = State::Head;
    bool sawRequestLine_ = false;
    bool continueDue_ = false;
    std::size_t bodyRemaining_ = 0;
    std::size_t trailerBytes_ = 0;
    Request request_;
    int errorStatus_ = 0;
    std::string errorMessage_;
};

} // namespace teststand
