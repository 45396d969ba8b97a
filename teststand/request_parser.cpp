/*
 * Parses HTTP/1.x requests from a byte stream that may be cut at any point. append adds bytes to
 * buffer_, and next resumes from state_ at pos_, the first byte not yet consumed. The head is read
 * line by line, then startBody chooses between a body of known length and a chunked one. A step
 * that lacks bytes returns NeedMore and keeps its place, so the next call carries on from there.
 * After Complete, takeRequest hands over the request and resets the parser, leaving bytes of a
 * following request in the buffer.
 */
#include "request_parser.h"

#include <algorithm>
#include <cctype>

namespace teststand {

namespace {

// Bounds a chunk size line together with any extension after the semicolon.
constexpr std::size_t kMaxChunkLineBytes = 4096;

// The cast to unsigned char matters: isalnum is undefined for negative values, which bytes above
// 0x7F can be in a plain char.
bool isTokenChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

std::string_view trimWhitespace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

// Growing buffer_ may move its storage, so no view from takeLine may be kept across this call. The
// parse methods copy what they keep into request_.
void RequestParser::append(std::string_view bytes) {
    buffer_.append(bytes);
}

// Records the error and returns Failed, so callers can write "return fail(...)". With state_ at
// Failed, next reports the failure again without reading on.
RequestParser::Status RequestParser::fail(int status, std::string message) {
    state_ = State::Failed;
    errorStatus_ = status;
    errorMessage_ = std::move(message);
    return Status::Failed;
}

// Accepts LF as well as CRLF. When no newline is buffered, pos_ stays put, so the partial line is
// read again from its start once more bytes arrive. The view points into buffer_.
bool RequestParser::takeLine(std::string_view& line) {
    const std::size_t newline = buffer_.find('\n', pos_);
    if (newline == std::string::npos)
        return false;
    line = std::string_view(buffer_).substr(pos_, newline - pos_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    pos_ = newline + 1;
    return true;
}

RequestParser::Status RequestParser::next() {
    switch (state_) {
    case State::Failed:
        return Status::Failed;
    case State::Done:
        return Status::Complete;
    case State::Head:
        return parseHead();
    case State::Body:
        // pos_ never passes the end of buffer_, so the subtraction cannot wrap. The body is copied
        // in one go once it is all there; a length of 0 completes at once.
        if (buffer_.size() - pos_ < bodyRemaining_)
            return Status::NeedMore;
        request_.body.assign(buffer_, pos_, bodyRemaining_);
        pos_ += bodyRemaining_;
        bodyRemaining_ = 0;
        state_ = State::Done;
        return Status::Complete;
    default:
        return parseChunked();
    }
}

// Here NeedMore from parseRequestLine or parseHeaderLine means that the line was accepted and the
// loop goes on. Only a missing newline makes this method itself wait.
RequestParser::Status RequestParser::parseHead() {
    std::string_view line;
    while (state_ == State::Head) {
        if (!takeLine(line)) {
            // With no newline left, the rest of the buffer belongs to the head, so an endless line
            // is stopped before it is complete.
            if (buffer_.size() - headStart_ > kMaxHeadBytes)
                return fail(431, "request head larger than 64 KiB");
            return Status::NeedMore;
        }
        // A long head can arrive whole in one append and never meet the check above. Blank lines
        // before the request line count too.
        if (pos_ - headStart_ > kMaxHeadBytes)
            return fail(431, "request head larger than 64 KiB");
        // takeLine has removed the one CR before the newline, so any CR found here lies inside the
        // line.
        if (line.find('\r') != std::string_view::npos || line.find('\0') != std::string_view::npos)
            return fail(400, "stray CR or NUL in the request head");
        if (!sawRequestLine_) {
            // An empty line before the request line is tolerated.
            if (line.empty())
                continue;
            const Status status = parseRequestLine(line);
            if (status == Status::Failed)
                return status;
            sawRequestLine_ = true;
            continue;
        }
        if (line.empty())
            return startBody();
        if (line.front() == ' ' || line.front() == '\t')
            return fail(400, "folded header lines are not accepted");
        const Status status = parseHeaderLine(line);
        if (status == Status::Failed)
            return status;
    }
    return next();
}

// Splits at the first and last space. Extra spaces end up in the target and fail the byte check:
// "GET /a b HTTP/1.1" gives the target "/a b" and a 400.
RequestParser::Status RequestParser::parseRequestLine(std::string_view line) {
    const std::size_t firstSpace = line.find(' ');
    const std::size_t lastSpace = line.rfind(' ');
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace)
        return fail(400, "malformed request line");
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = line.substr(lastSpace + 1);
    if (!isToken(method))
        return fail(400, "malformed method");
    if (target.empty() || target.front() != '/')
        return fail(400, "request target must be a path");
    for (const char c : target) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F)
            return fail(400, "request target holds a byte outside visible ASCII");
    }
    // The length test comes first so that the indexes 5 to 7 exist. A well-formed version with
    // another major number, such as "HTTP/2.0", passes here and gets the 505 below.
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/" ||
        !std::isdigit(static_cast<unsigned char>(version[5])) || version[6] != '.' ||
        !std::isdigit(static_cast<unsigned char>(version[7])))
        return fail(400, "malformed HTTP version");
    if (version[5] != '1')
        return fail(505, "only HTTP/1.x is served");
    request_.method = std::string(method);
    request_.target = std::string(target);
    request_.versionMinor = version[7] - '0';
    // Without a question mark, find gives npos and substr takes the whole target. "/x?a=1#top"
    // gives the path "/x" and the raw query "a=1"; neither is percent-decoded here.
    const std::size_t question = target.find('?');
    request_.path = std::string(target.substr(0, question));
    if (question != std::string_view::npos) {
        std::string_view query = target.substr(question + 1);
        query = query.substr(0, query.find('#'));
        request_.rawQuery = std::string(query);
        request_.query = parseFormItems(query);
    }
    return Status::NeedMore;
}

// Splits at the first colon, so "Host: a:80" keeps "a:80" as its value. A space before the colon
// fails the token test. Repeated names are stored as separate entries in arrival order.
RequestParser::Status RequestParser::parseHeaderLine(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return fail(400, "header line without a colon");
    const std::string_view name = line.substr(0, colon);
    if (!isToken(name))
        return fail(400, "malformed header name");
    const std::string_view value = trimWhitespace(line.substr(colon + 1));
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F)
            return fail(400, "control character in a header value");
    }
    request_.headers.push_back({std::string(name), std::string(value)});
    return Status::NeedMore;
}

// Runs once the blank line has ended the head, because the body's framing depends on the full set
// of headers. It then parses on at once, since body bytes may already be buffered.
RequestParser::Status RequestParser::startBody() {
    std::string transferCodings;
    std::optional<std::string> contentLength;
    bool expectContinue = false;
    for (const Header& header : request_.headers) {
        if (equalsIgnoreCase(header.name, "Transfer-Encoding")) {
            // Repeated headers form one list, so their values are joined with commas before the
            // split below.
            if (!transferCodings.empty())
                transferCodings += ',';
            transferCodings += header.value;
        } else if (equalsIgnoreCase(header.name, "Content-Length")) {
            if (header.value.empty() || !std::all_of(header.value.begin(), header.value.end(),
                                                     [](unsigned char c) { return std::isdigit(c) != 0; }))
                return fail(400, "malformed Content-Length");
            // Compared as text: "5" sent twice passes, "5" with "05" does not.
            if (contentLength && *contentLength != header.value)
                return fail(400, "conflicting Content-Length headers");
            contentLength = header.value;
        } else if (equalsIgnoreCase(header.name, "Expect")) {
            expectContinue = equalsIgnoreCase(header.value, "100-continue");
        }
    }

    if (!transferCodings.empty()) {
        // The two headers would give the body two different ends, so neither is preferred.
        if (contentLength)
            return fail(400, "both Transfer-Encoding and Content-Length");
        std::vector<std::string> codings;
        std::size_t start = 0;
        // Empty items are skipped, so "chunked," still counts as one coding, while "gzip, chunked"
        // yields two and gets a 501. After the last item start becomes size + 1, which ends the
        // loop.
        while (start <= transferCodings.size()) {
            std::size_t end = transferCodings.find(',', start);
            if (end == std::string::npos)
                end = transferCodings.size();
            const std::string coding =
                lowered(trimWhitespace(std::string_view(transferCodings).substr(start, end - start)));
            if (!coding.empty())
                codings.push_back(coding);
            start = end + 1;
        }
        if (codings.size() != 1 || codings.front() != "chunked")
            return fail(501, "only the chunked transfer coding is served");
        state_ = State::ChunkSize;
        continueDue_ = expectContinue;
        return parseChunked();
    }

    std::size_t length = 0;
    if (contentLength) {
        // Leading zeros must not count towards the digit limit: "0042" becomes "42". For "000"
        // find_first_not_of gives npos, min turns that into the size, and the empty rest means 0.
        const std::string_view digits =
            std::string_view(*contentLength)
                .substr(std::min(contentLength->find_first_not_of('0'), contentLength->size()));
        // Nine digits fit even a 32-bit unsigned long, so stoul below cannot go out of range. The
        // limit itself, 67108864, has eight.
        if (digits.size() > 9)
            return fail(413, "body larger than 64 MiB");
        length = digits.empty() ? 0 : std::stoul(std::string(digits));
        if (length > kMaxBodyBytes)
            return fail(413, "body larger than 64 MiB");
    }
    bodyRemaining_ = length;
    state_ = State::Body;
    // With no body to wait for, there is nothing for the client to continue with.
    continueDue_ = expectContinue && length > 0;
    return next();
}

// Steps through size line, data and line ending for each chunk, then the trailers, until bytes run
// out, the message ends or a check fails. state_ and bodyRemaining_ carry the position between
// calls.
RequestParser::Status RequestParser::parseChunked() {
    std::string_view line;
    for (;;) {
        switch (state_) {
        case State::ChunkSize: {
            if (!takeLine(line)) {
                if (buffer_.size() - pos_ > kMaxChunkLineBytes)
                    return fail(400, "chunk size line too long");
                return Status::NeedMore;
            }
            if (line.size() > kMaxChunkLineBytes)
                return fail(400, "chunk size line too long");
            // Extensions after the semicolon are dropped: "1A;x=y" gives "1A", which is 26 bytes.
            std::string_view sizeText = line.substr(0, line.find(';'));
            sizeText = trimWhitespace(sizeText);
            if (sizeText.empty() || !std::all_of(sizeText.begin(), sizeText.end(),
                                                 [](unsigned char c) { return std::isxdigit(c) != 0; }))
                return fail(400, "malformed chunk size");
            sizeText.remove_prefix(std::min(sizeText.find_first_not_of('0'), sizeText.size()));
            // Eight hex digits are at most 4294967295, which fits a 32-bit unsigned long.
            if (sizeText.size() > 8)
                return fail(413, "body larger than 64 MiB");
            const std::size_t size = sizeText.empty() ? 0 : std::stoul(std::string(sizeText), nullptr, 16);
            // Checked before the chunk's data is taken, so the body never exceeds the limit and
            // the subtraction cannot wrap. With 60 MiB collected, a 5 MiB chunk exceeds the 4 MiB
            // left and fails.
            if (size > kMaxBodyBytes - request_.body.size())
                return fail(413, "body larger than 64 MiB");
            if (size == 0) {
                state_ = State::Trailers;
                trailerBytes_ = 0;
            } else {
                bodyRemaining_ = size;
                state_ = State::ChunkData;
            }
            break;
        }
        case State::ChunkData: {
            // Takes whatever part of the chunk has arrived, so a chunk may span many calls.
            const std::size_t available = std::min(bodyRemaining_, buffer_.size() - pos_);
            request_.body.append(buffer_, pos_, available);
            pos_ += available;
            bodyRemaining_ -= available;
            if (bodyRemaining_ > 0)
                return Status::NeedMore;
            state_ = State::ChunkDataEnd;
            break;
        }
        case State::ChunkDataEnd: {
            const std::size_t available = buffer_.size() - pos_;
            if (available == 0)
                return Status::NeedMore;
            if (buffer_[pos_] == '\n') {
                pos_ += 1;
            } else if (buffer_[pos_] == '\r') {
                // A CR at the end of the buffer decides nothing yet; pos_ stays on it until the
                // next byte is there.
                if (available < 2)
                    return Status::NeedMore;
                if (buffer_[pos_ + 1] != '\n')
                    return fail(400, "chunk data not followed by CRLF");
                pos_ += 2;
            } else {
                return fail(400, "chunk data not followed by CRLF");
            }
            state_ = State::ChunkSize;
            break;
        }
        case State::Trailers: {
            const std::size_t before = pos_;
            if (!takeLine(line)) {
                if (trailerBytes_ + (buffer_.size() - pos_) > kMaxHeadBytes)
                    return fail(431, "trailer section larger than 64 KiB");
                return Status::NeedMore;
            }
            // Counts line endings too, and adds up across calls, so many short trailer lines meet
            // the same limit as one long line.
            trailerBytes_ += pos_ - before;
            if (trailerBytes_ > kMaxHeadBytes)
                return fail(431, "trailer section larger than 64 KiB");
            if (line.empty()) {
                state_ = State::Done;
                return Status::Complete;
            }
            // Trailer lines are checked for a colon and then dropped; they do not join
            // request_.headers.
            if (line.find(':') == std::string_view::npos)
                return fail(400, "malformed trailer line");
            break;
        }
        default:
            return next();
        }
    }
}

// Erases just the consumed bytes. If two requests arrived together, the second now starts at index
// 0, and next can parse it without another append. trailerBytes_ needs no reset here because it is
// zeroed on entering Trailers.
Request RequestParser::takeRequest() {
    Request request = std::move(request_);
    request_ = Request();
    buffer_.erase(0, pos_);
    pos_ = 0;
    headStart_ = 0;
    state_ = State::Head;
    sawRequestLine_ = false;
    continueDue_ = false;
    bodyRemaining_ = 0;
    return request;
}

bool RequestParser::takeContinueRequest() {
    // Once the body has fully arrived or parsing has failed, an interim reply would serve no
    // purpose, even if continueDue_ is still set.
    if (!continueDue_ || state_ == State::Done || state_ == State::Failed)
        return false;
    continueDue_ = false;
    return true;
}

} // namespace teststand
