#pragma once

#include "lang/Messages.h"
#include "naming/NameList.h"

#include <QFont>
#include <QTextOption>

#include <memory>
#include <string>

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

// A preview as the worker builds it: what BuildNameList decided and, for a list of names,
// the list's whole document, ready to be shown.
struct PreviewBuild {
    NameListResult::Kind kind = NameListResult::Kind::Names;
    MessageDef message;
    std::string error;
    std::unique_ptr<QTextDocument> document;
};

// For any thread: the names, their text and a laid-out document that holds it, handed
// over to the target thread (the window's) when done.
PreviewBuild BuildPreview(const std::string& prefix, const std::string& postfix, const std::string& count,
                          const std::string& start, bool padZeros, const DocumentLook& look, QThread* target);

// The list's text with every character the user sees, one line break between lines;
// no-break spaces stay as they are.
std::string ListText(const QPlainTextEdit& list);

} // namespace tesselmo
