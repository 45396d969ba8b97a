#pragma once

#include <QStringView>
#include <QTextOption>

namespace zanth {

// Qt's word-boundary wrapping looks back over the whole word for every line it breaks inside
// one, so a word of many thousand letters (a pasted key, a megabyte without a space) lays out in
// time that grows with the square of its length: a megabyte froze the window for minutes. A run
// this long has no word to keep whole, and breaking anywhere lays it out in linear time.
inline constexpr qsizetype kLongestWrappedRun = 2048;

// Whether the text holds a run of at least `longest` characters with no white space between.
bool hasUnbrokenRun(QStringView text, qsizetype longest = kLongestWrappedRun);

// The soft-wrap mode for the text: at word boundaries, or anywhere once a run is that long.
QTextOption::WrapMode softWrapModeFor(QStringView text);

} // namespace zanth
