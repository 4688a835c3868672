#include "app/PreviewDocument.h"

#include "app/LineMarks.h"
#include "app/ListDocumentLayout.h"

#include "window/TextConv.h"

#include <QEvent>
#include <QMetaObject>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>

namespace tesselmo {

// Copies the settings out, so a worker can build a matching document without touching the one on
// screen.
DocumentLook::DocumentLook(const QTextDocument& document)
    : font(document.defaultFont()), option(document.defaultTextOption()), margin(document.documentMargin()),
      designMetrics(document.useDesignMetrics()), undoRedo(document.isUndoRedoEnabled()) {}

std::unique_ptr<QTextDocument> NewListDocument(const DocumentLook& look) {
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentLayout(new ListDocumentLayout(document.get()));
    document->setDefaultFont(look.font);
    document->setDefaultTextOption(look.option);
    document->setDocumentMargin(look.margin);
    document->setUseDesignMetrics(look.designMetrics);
    document->setUndoRedoEnabled(look.undoRedo);
    return document;
}

namespace {

// Makes line breaks line separators but the first, every LinesPerParagraph-th after it and
// the last; counts lines. The first line has a paragraph of its own: the list scrolls a
// caret into view counting the document's top margin above every line of its first
// paragraph, so a shared first paragraph would scroll one line further than a list typed in.
std::size_t JoinIntoParagraphs(QString& text) {
    std::size_t lines = 0;
    QChar* const end = text.data() + text.size();
    QChar* last = nullptr;
    for (QChar* c = text.data(); c != end; ++c) {
        if (*c != u'\n')
            continue;
        ++lines;
        last = c;
        if ((lines - 1) % LinesPerParagraph != 0)
            *c = QChar::LineSeparator;
    }
    if (last)
        *last = u'\n';
    return lines;
}

// As setPlainText fills document, but in slices of paragraphs, so a stop and the progress get
// their turn: false when stopped. Line feeds in text end paragraphs; sliced is told the
// paragraphs put in so far.
bool FillInSlices(QTextDocument& document, const QString& text, std::stop_token stop,
                  const std::function<void(std::size_t paragraphs)>& sliced) {
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    constexpr qsizetype SliceParagraphs = 512;
    qsizetype from = 0;
    std::size_t paragraphs = 0;
    while (from < text.size()) {
        if (stop.stop_requested()) {
            cursor.endEditBlock();
            return false;
        }
        qsizetype to = from;
        for (qsizetype i = 0; i < SliceParagraphs && to < text.size(); ++i, ++paragraphs) {
            const qsizetype next = text.indexOf(u'\n', to);
            to = next < 0 ? text.size() : next + 1;
        }
        cursor.insertText(QStringView(text).sliced(from, to - from).toString());
        from = to;
        sliced(paragraphs);
    }
    cursor.endEditBlock();
    return true;
}

// Readies a filled document for the list and hands it over to the target thread.
void HandOver(QTextDocument& document, const DocumentLook& look, QThread* target) {
    document.setUndoRedoEnabled(look.undoRedo);
    document.setModified(false);
    // Made here, they are not made on the window's thread when the list takes the document.
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        block.layout();
        block.setUserState(1 + static_cast<int>(block.text().count(QChar::LineSeparator)));
    }
    document.moveToThread(target);
}

} // namespace

PreviewBuild BuildPreview(const std::string& prefix, const std::string& postfix, const std::string& count,
                          const std::string& start, bool padZeros, const DocumentLook& look, QThread* target,
                          std::stop_token stop, PreviewProgress& progress) {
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
    build.total = JoinIntoParagraphs(text);
    progress.total.store(build.total);

    std::unique_ptr<QTextDocument> document = NewListDocument(look);
    const bool filled = FillInSlices(*document, text, stop, [&](std::size_t paragraphs) {
        build.done = std::min(build.total, paragraphs == 0 ? 0 : 1 + (paragraphs - 1) * LinesPerParagraph);
        progress.done.store(build.done, std::memory_order_relaxed);
    });
    if (!filled) {
        build.stopped = true;
        return build;
    }
    text = QString();
    build.done = build.total;
    progress.done.store(build.done, std::memory_order_relaxed);
    HandOver(*document, look, target);
    build.document = std::move(document);
    return build;
}

PasteBuild BuildPaste(QString rawText, int from, int to, const QString& pasted, const DocumentLook& look,
                      QThread* target, std::stop_token stop, PreviewProgress& progress) {
    PasteBuild build;
    QString text;
    text.reserve(from + pasted.size() + (rawText.size() - to));
    // The list's own paragraphs stay as they are.
    const auto keep = [&](QStringView part) {
        const qsizetype at = text.size();
        text += part;
        for (QChar* c = text.data() + at; c != text.data() + text.size(); ++c) {
            if (*c == QChar::ParagraphSeparator)
                *c = u'\n';
        }
    };
    keep(QStringView(rawText).first(from));
    // The paste's lines end where a paste into the list ends them. They share paragraphs as a
    // preview's names do, but a paragraph takes no line once it is long: a line longer than
    // any name keeps the lines after it out of its paragraph, so they are not laid out with it.
    std::size_t lines = 1;
    std::size_t linesInParagraph = 0;
    qsizetype paragraphStart = text.size();
    qsizetype lastBreak = -1;
    // A long line has a paragraph of its own, as a paste into the list gives it: the line
    // end before it ends a paragraph too.
    const auto ownParagraphIfLong = [&] {
        const qsizetype lineStart = lastBreak < 0 ? paragraphStart : lastBreak + 1;
        if (lastBreak >= 0 && text.size() - lineStart >= LineMarks::LongParagraph &&
            text[lastBreak] == QChar::LineSeparator)
            text[lastBreak] = u'\n';
    };
    const auto lineEnd = [&] {
        ownParagraphIfLong();
        ++lines;
        const bool first = lastBreak < 0;
        lastBreak = text.size();
        if (first || ++linesInParagraph >= LinesPerParagraph ||
            text.size() - paragraphStart >= LineMarks::LongParagraph) {
            text += u'\n';
            linesInParagraph = 0;
            paragraphStart = text.size();
        } else {
            text += QChar::LineSeparator;
        }
    };
    for (qsizetype i = 0; i < pasted.size(); ++i) {
        const QChar c = pasted[i];
        if (c == u'\r') {
            if (i + 1 < pasted.size() && pasted[i + 1] == u'\n')
                ++i;
            lineEnd();
        } else if (EndsParagraphWhenInserted(c)) {
            lineEnd();
        } else {
            text += c;
        }
        if ((i & 0xFFFF) == 0 && stop.stop_requested()) {
            build.stopped = true;
            return build;
        }
    }
    ownParagraphIfLong();
    // As for a preview, the last line end is a paragraph's.
    if (lastBreak >= 0)
        text[lastBreak] = u'\n';
    build.caret = static_cast<int>(text.size());
    keep(QStringView(rawText).sliced(to));
    rawText = QString();
    progress.total.store(lines);

    // A document that holds a paragraph longer than any name wraps anywhere (see
    // LongLineWrap), from before the list first lays it out.
    DocumentLook shown = look;
    for (qsizetype at = 0; at <= text.size();) {
        qsizetype next = text.indexOf(u'\n', at);
        if (next < 0)
            next = text.size();
        if (next - at >= LineMarks::LongParagraph) {
            shown.option.setWrapMode(QTextOption::WrapAnywhere);
            break;
        }
        at = next + 1;
    }
    std::unique_ptr<QTextDocument> document = NewListDocument(shown);
    const qsizetype pastedEnd = build.caret;
    const bool filled = FillInSlices(*document, text, stop, [&](std::size_t) {
        // Lines of the paste in hand, in the share of its text put in.
        const qsizetype put = std::clamp<qsizetype>(document->characterCount() - from, 0, pastedEnd - from);
        progress.done.store(pastedEnd == from ? lines
                                              : static_cast<std::size_t>(lines * put / (pastedEnd - from)),
                            std::memory_order_relaxed);
    });
    if (!filled) {
        build.stopped = true;
        return build;
    }
    text = QString();
    progress.done.store(lines, std::memory_order_relaxed);
    HandOver(*document, shown, target);
    build.document = std::move(document);
    return build;
}

namespace {

const char* const CountsKeptProperty = "tesselmoLineCountsKept";

// Gives each paragraph from first to last (both included) that is not laid out the lines
// its names take unwrapped, and notes them for the next relayout; true when a count changed.
bool CountLines(QTextBlock block, const QTextBlock& last) {
    bool changed = false;
    for (; block.isValid(); block = block.next()) {
        const int lines = 1 + static_cast<int>(block.text().count(QChar::LineSeparator));
        // A paragraph that never held a line separator keeps the state Qt gave it.
        if (lines > 1 || block.userState() > 1)
            block.setUserState(lines);
        if (lines > 1 && block.isVisible() && block.layout()->lineCount() == 0 &&
            block.lineCount() != lines) {
            block.setLineCount(lines);
            changed = true;
        }
        if (block == last)
            break;
    }
    return changed;
}

// An edit, an undo or a redo that brings in paragraphs of shared lines (Delete and Undo of
// the whole list) hands them to the list's layout as one line each, so the scroll bar would
// shrink until the user scrolled through them. The counts are given when the document tells
// of the change, before its layout takes it (the layout keeps every count that is not 0);
// the list hears of its new size only once the layout has taken the change, since it places
// its view by the layout's counts.
void KeepCountsOnEdits(QTextDocument& document) {
    if (document.property(CountsKeptProperty).toBool())
        return;
    document.setProperty(CountsKeptProperty, true);
    auto counted = std::make_shared<bool>(false);
    QObject::connect(&document, &QTextDocument::contentsChange, &document,
                     [&document, counted](int from, int /*removed*/, int added) {
                         if (CountLines(document.findBlock(from), document.findBlock(from + added)))
                             *counted = true;
                     });
    QObject::connect(&document, &QTextDocument::contentsChanged, &document, [&document, counted] {
        if (!*counted)
            return;
        *counted = false;
        if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document.documentLayout()))
            emit layout->documentSizeChanged(layout->documentSize());
    });
}

} // namespace

void ApplyNotedLineCounts(QPlainTextEdit& list) {
    QTextDocument& document = *list.document();
    KeepCountsOnEdits(document);
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document.documentLayout());
    if (!layout)
        return;
    bool changed = false;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        // A paragraph the user typed has no count noted; one laid out has its own.
        const int noted = block.userState();
        if (noted > 1 && block.isVisible() && block.layout()->lineCount() == 0 &&
            block.lineCount() != noted) {
            block.setLineCount(noted);
            changed = true;
        }
    }
    // The list sets its scroll bar's range when its document's size changes.
    if (changed)
        emit layout->documentSizeChanged(layout->documentSize());
}

void KeepNotedLineCounts(QPlainTextEdit& list) {
    class AfterResize : public QObject {
    public:
        explicit AfterResize(QPlainTextEdit& list) : QObject(&list), list_(list) {
            list.viewport()->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            // The list lays its document out anew as it handles the resize, after this filter.
            if (event->type() == QEvent::Resize)
                QMetaObject::invokeMethod(
                    this, [this] { ApplyNotedLineCounts(list_); }, Qt::QueuedConnection);
            // The resize must still reach the list.
            return false;
        }

    private:
        QPlainTextEdit& list_;
    };
    // Owned by the list, and a queued call dies with it.
    new AfterResize(list);
}

std::string ListText(const QPlainTextEdit& list) {
    // toPlainText would turn no-break spaces into blanks.
    return ListTextOf(list.document()->toRawText());
}

std::string ListTextOf(QString text) {
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return ui::S(text);
}

std::vector<std::pair<int, int>> LinePositions(const QTextDocument& document,
                                               const std::vector<std::size_t>& lines) {
    std::vector<std::pair<int, int>> found;
    auto wanted = lines.begin();
    std::size_t line = 0;
    int start = 0;
    // A CR and the break right after it are one line end.
    bool afterCr = false;
    const auto endLine = [&](int end) {
        if (wanted != lines.end() && *wanted == line) {
            found.emplace_back(start, end);
            ++wanted;
        }
        ++line;
    };
    for (QTextBlock block = document.firstBlock(); block.isValid() && wanted != lines.end();
         block = block.next()) {
        const QString text = block.text();
        const int base = block.position();
        // Most paragraphs hold one line; a line of a million characters is then passed over
        // at the speed of a search rather than a character at a time.
        const bool oneLine = !text.contains(QChar::LineSeparator) && !text.contains(u'\r');
        if (oneLine && !text.isEmpty())
            afterCr = false;
        for (int i = 0; !oneLine && i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QChar::LineSeparator || c == u'\r') {
                if (c == u'\r' || !afterCr)
                    endLine(base + i);
                afterCr = c == u'\r';
                start = base + i + 1;
            } else {
                afterCr = false;
            }
        }
        const int end = base + static_cast<int>(text.size());
        if (block.next().isValid()) {
            if (!afterCr)
                endLine(end);
            afterCr = false;
            start = end + 1;
        } else if (start < end) {
            endLine(end);
        }
    }
    return found;
}

} // namespace tesselmo
