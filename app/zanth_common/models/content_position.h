#pragma once

namespace zanth {

// Where a story's content sits; in index order ("bottonLeft" is spelled so on the wire).
enum class ContentPosition {
    topLeft,
    topCenter,
    topRight,
    centerLeft,
    center,
    centerRight,
    bottonLeft,
    bottomCenter,
    bottomRight,
    bottomLeft,
};

} // namespace zanth
