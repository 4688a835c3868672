#include "app/LongLineWrap.h"

#include "app/LineMarks.h"
#include "app/PreviewDocument.h"

#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>

namespace tesselmo {

namespace {

const char* const WatchedProperty = "tesselmoLongLinesWatched";

bool WrapsAtWords(const QTextDocument& document) {
    return document.defaultTextOption().wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// True when a paragraph from first to last (both included) is too long to wrap at words.
bool HoldsLongParagraph(QTextBlock block, const QTextBlock& last) {
    for (; block.isValid(); block = block.next()) {
        if (block.length() > LineMarks::LongParagraph)
            return true;
        if (block == last)
            break;
    }
    return false;
}

void WrapAnywhere(QTextDocument& document) {
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    document.setDefaultTextOption(option);
}

// True when text, put in as it stands, makes a paragraph too long to wrap at words: a piece of
// it between the characters that end a paragraph as it goes in (line ends, the paragraph
// separator, and the marks of a frame's start and end) is at least that long. Where
// it joins the paragraphs around the caret it may make one without that; the document's
// change tells of those.
bool MakesLongParagraph(const QString& text) {
    qsizetype run = 0;
    for (const QChar c : text) {
        if (EndsParagraphWhenInserted(c)) {
            run = 0;
        } else if (++run >= LineMarks::LongParagraph) {
            return true;
        }
    }
    return false;
}

} // namespace

void WrapAnywhereBeforeInserting(QPlainTextEdit& list, const QString& text) {
    QTextDocument& document = *list.document();
    if (document.property(WatchedProperty).toBool() && WrapsAtWords(document) && MakesLongParagraph(text))
        WrapAnywhere(document);
}

void WrapLongLinesAnywhere(QPlainTextEdit& list) {
    QTextDocument& document = *list.document();
    if (WrapsAtWords(document) && HoldsLongParagraph(document.firstBlock(), document.lastBlock()))
        WrapAnywhere(document);
    if (document.property(WatchedProperty).toBool())
        return;
    document.setProperty(WatchedProperty, true);
    // The document tells of a change before its layout takes it.
    QObject::connect(&document, &QTextDocument::contentsChange, &document,
                     [&document](int from, int /*removed*/, int added) {
                         if (WrapsAtWords(document) &&
                             HoldsLongParagraph(document.findBlock(from), document.findBlock(from + added)))
                             WrapAnywhere(document);
                     });
}

} // namespace tesselmo
