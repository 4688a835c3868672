#include "app/PreviewDocument.h"

#include "ui/TextConv.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

namespace tesselmo {

DocumentLook::DocumentLook(const QTextDocument& document)
    : font(document.defaultFont()), option(document.defaultTextOption()), margin(document.documentMargin()),
      designMetrics(document.useDesignMetrics()), undoRedo(document.isUndoRedoEnabled()) {}

std::unique_ptr<QTextDocument> NewListDocument(const DocumentLook& look) {
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    document->setDefaultFont(look.font);
    document->setDefaultTextOption(look.option);
    document->setDocumentMargin(look.margin);
    document->setUseDesignMetrics(look.designMetrics);
    document->setUndoRedoEnabled(look.undoRedo);
    return document;
}

PreviewBuild BuildPreview(const std::string& prefix, const std::string& postfix, const std::string& count,
                          const std::string& start, bool padZeros, const DocumentLook& look,
                          QThread* target) {
    PreviewBuild build;
    QString text;
    {
        NameListResult names = BuildNameList(prefix, postfix, count, start, padZeros);
        build.kind = names.kind;
        build.message = names.message;
        build.error = std::move(names.error);
        if (names.kind != NameListResult::Kind::Names)
            return build;
        text = ui::Q(names.Text());
    }
    std::unique_ptr<QTextDocument> document = NewListDocument(look);
    // One call with the whole text: appending line by line costs ten times as much.
    document->setPlainText(text);
    document->setModified(false);
    // The lines' layouts are most of what the list would otherwise make on the window's thread.
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        block.layout();
    document->moveToThread(target);
    build.document = std::move(document);
    return build;
}

std::string ListText(const QPlainTextEdit& list) {
    // toPlainText would turn no-break spaces into blanks.
    QString text = list.document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return ui::S(text);
}

} // namespace tesselmo
