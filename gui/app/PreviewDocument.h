#pragma once

#include "lang/Messages.h"
#include "naming/NameList.h"

#include <QFont>
#include <QString>
#include <QTextOption>

#include <atomic>
#include <cstddef>
#include <memory>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

class QPlainTextEdit;
class QTextDocument;
class QThread;

namespace tesselmo {

// The settings of the list's own document that a new document must share, so the list
// looks and behaves as before once it holds the new one.
struct DocumentLook {
    explicit DocumentLook(const QTextDocument& document);

    QFont font;
    QTextOption option;
    qreal margin;
    bool designMetrics;
    bool undoRedo;
};

// An empty document for the list, with the list's look, made on the calling thread.
std::unique_ptr<QTextDocument> NewListDocument(const DocumentLook& look);

// True for a character that ends a paragraph when text is put into a document: a line end,
// the paragraph separator, or the mark of a frame's start or end.
inline bool EndsParagraphWhenInserted(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 ||
           c.unicode() == 0xFDD1;
}

// How many lines of the list share one paragraph of its document, joined by line separators.
// A paragraph costs the document a few hundred bytes and some microseconds whatever its
// length, so a million one-line paragraphs would cost half a gigabyte and seconds; the lines
// read, wrap, edit and count alike either way.
inline constexpr std::size_t LinesPerParagraph = 32;

// How far a preview's build has got, for another thread to show: names put into the
// document out of all; the total is 0 until the names are there.
struct PreviewProgress {
    std::atomic<std::size_t> done{0};
    std::atomic<std::size_t> total{0};
};

// A preview as the worker builds it: what BuildNameList decided and, for a list of names,
// the list's whole document, ready to be shown; or, when it was stopped, how far it got
// and no document.
struct PreviewBuild {
    NameListResult::Kind kind = NameListResult::Kind::Names;
    MessageDef message;
    std::string error;
    std::unique_ptr<QTextDocument> document;
    bool stopped = false;
    std::size_t done = 0;
    std::size_t total = 0;
};

// For any thread: the names, their text and a document that holds it, handed over to the
// target thread (the window's) when done. A stop asked for through stop ends it between two
// steps of the filling, with no document; progress follows the filling as it goes.
PreviewBuild BuildPreview(const std::string& prefix, const std::string& postfix, const std::string& count,
                          const std::string& start, bool padZeros, const DocumentLook& look, QThread* target,
                          std::stop_token stop, PreviewProgress& progress);

// A paste as the worker builds it: the list's whole document with the pasted text in place,
// ready to be shown, and where the caret goes; when it was stopped, no document.
struct PasteBuild {
    std::unique_ptr<QTextDocument> document;
    int caret = 0;
    bool stopped = false;
};

// For any thread: a document that holds rawText (the list's text as
// QTextDocument::toRawText gives it) with the characters from from to just before to
// replaced by pasted, its lines ended where a paste into the list ends them (a line feed, a
// CR, CR LF, a paragraph separator), handed over to the target thread when done; the caret
// goes just past the pasted text. A stop asked for through stop ends it with no document;
// progress counts the pasted lines put in.
PasteBuild BuildPaste(QString rawText, int from, int to, const QString& pasted, const DocumentLook& look,
                      QThread* target, std::stop_token stop, PreviewProgress& progress);

// The list counts a paragraph it has not laid out yet as one line, so its scroll bar would
// grow as the user scrolls a long preview, and stand where the lines are not. A built
// preview notes in each paragraph the lines its names take unwrapped; this gives every
// paragraph not laid out that many lines, and the scroll bar its whole range. A paragraph
// that wraps further gets its real count when it is laid out, as before. From then on the
// list's document gives such counts to the paragraphs every edit, undo or redo brings in.
void ApplyNotedLineCounts(QPlainTextEdit& list);

// The list forgets those counts whenever it lays its whole document out again: when it
// takes a document (call ApplyNotedLineCounts after setDocument) and when its width changes,
// after which this applies them again.
void KeepNotedLineCounts(QPlainTextEdit& list);

// The list's text with every character the user sees, one line break between lines;
// no-break spaces stay as they are.
std::string ListText(const QPlainTextEdit& list);

// The same from the document's raw text (QTextDocument::toRawText), for any thread: the raw
// text is all the window's thread has to take, and the rest is done where it is needed.
std::string ListTextOf(QString rawText);

// Where the given lines of the list stand in its document, as character positions from
// the line's first character to just past its last. Lines are counted as ListText's text
// splits into lines (a paragraph end, a line separator, CR, or CR before either, ends a
// line), so they match the lines Create and Undo worked on even where lines share a
// paragraph. lines must be ascending; lines past the end are left out.
std::vector<std::pair<int, int>> LinePositions(const QTextDocument& document,
                                               const std::vector<std::size_t>& lines);

} // namespace tesselmo
