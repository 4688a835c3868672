#pragma once

class QPlainTextEdit;
class QString;

namespace tesselmo {

// From the first paragraph of the list's document that is longer than any name could be
// (a pasted line of a million characters, say) the document wraps lines anywhere rather
// than at word ends first. Qt finds where a wrapped line may end at a word by reading on to
// the next break opportunity, so a line with none costs it the rest of the paragraph for
// every wrapped line it shows: minutes for a million characters, against a fraction of a
// second. The change comes before the list lays the long paragraph out. Call again for
// every document the list takes.
void WrapLongLinesAnywhere(QPlainTextEdit& list);

// For a list WrapLongLinesAnywhere watches: wraps anywhere now if text would make a paragraph
// that long. Inserting many paragraphs, Qt's layout first hears of them during the change,
// and a switch then has the list lay out the last of them, only to lay it out again once
// the change is in: for a million characters that is a third of a second spent twice.
void WrapAnywhereBeforeInserting(QPlainTextEdit& list, const QString& text);

} // namespace tesselmo
