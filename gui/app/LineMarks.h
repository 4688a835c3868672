#pragma once

#include <QList>
#include <QTextCharFormat>
#include <QTextEdit>

#include <cstddef>
#include <vector>

class QTextDocument;

namespace tesselmo {

// How a line that failed, or will fail, is marked in the list: a translucent red across
// the whole line, so it shows on light and dark palettes alike and the text stays legible.
QTextCharFormat FailedLineFormat();

// One mark in format per line of the list's document, lines counted as ListText splits them
// (see LinePositions); lines need not be sorted, and lines past the end are left out.
QList<QTextEdit::ExtraSelection> LineMarks(QTextDocument& document, std::vector<std::size_t> lines,
                                           const QTextCharFormat& format);

} // namespace tesselmo
