#include "app/LongLineWrap.h"

#include "app/LineMarks.h"

#include <QPlainTextEdit>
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

} // namespace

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
