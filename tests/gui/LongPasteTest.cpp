// Long pastes into the list on the real main window: built off the window's thread and put
// in in one step, with the text, caret, selection and undo of Qt's own paste; Escape; the
// event loop meanwhile; and marks of failed long lines that cost no layout of their line.

#include "GuiFixture.h"
#include "app/LineMarks.h"
#include "app/ListDocumentLayout.h"
#include "app/ListEdit.h"
#include "support/Latch.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tesselmo::testing {
namespace {

constexpr int Bound = 20000;

class LongPasteTest : public GuiTest {
protected:
    void Open() {
        CreateMain();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }

    ListEdit& List() { return *Find<ListEdit>(*main, "memPreview"); }

    void Select(int anchor, int position) {
        QTextCursor cursor(List().document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        List().setTextCursor(cursor);
    }

    // Pastes text with Ctrl+V, as the user would, and waits until the list holds its outcome.
    void Paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        List().setFocus();
        const QTextDocument* before = List().document();
        QTest::keyClick(&List(), Qt::Key_V, Qt::ControlModifier);
        if (ListEdit::IsLongPaste(text)) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return List().document() != before && !main->Busy(); }, Bound));
        }
    }

    struct Seen {
        QString text;
        int anchor;
        int position;
        bool operator==(const Seen&) const = default;
    };
    Seen Now() {
        return {List().toPlainText(), List().textCursor().anchor(), List().textCursor().position()};
    }

    // Qt's own paste of the clipboard, through the list's base class.
    void QtsOwnPaste() {
        std::function<void(const QString&)> taken = std::exchange(List().takeLongPaste, {});
        List().paste();
        List().takeLongPaste = std::move(taken);
    }

    // What the user sees of the list: text, caret and selection, where it is scrolled, the
    // first position shown and the caret on screen.
    struct View {
        Seen seen;
        int scroll;
        int scrollMaximum;
        int firstShown;
        QRect caret;
    };
    View Look() {
        List().viewport()->repaint();
        const QScrollBar& bar = *List().verticalScrollBar();
        const int middle = List().fontMetrics().height() / 2;
        return {Now(), bar.value(), bar.maximum(), List().cursorForPosition(QPoint(0, middle)).position(),
                List().cursorRect()};
    }
    static void ExpectSameViews(const std::vector<View>& list, const std::vector<View>& own) {
        ASSERT_EQ(list.size(), own.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            EXPECT_TRUE(list[i].seen == own[i].seen)
                << "text, caret and selection: " << list[i].seen.anchor << " " << list[i].seen.position
                << " against " << own[i].seen.anchor << " " << own[i].seen.position;
            EXPECT_EQ(list[i].scroll, own[i].scroll);
            EXPECT_EQ(list[i].scrollMaximum, own[i].scrollMaximum);
            EXPECT_EQ(list[i].firstShown, own[i].firstShown);
            // The list keeps the fraction of a pixel it was scrolled by from one document to the
            // next, so a caret may stand a pixel off on the same line.
            EXPECT_LE(std::abs(list[i].caret.top() - own[i].caret.top()), 1)
                << list[i].caret.top() << " " << own[i].caret.top();
            EXPECT_EQ(list[i].caret.height(), own[i].caret.height());
            EXPECT_EQ(list[i].caret.left(), own[i].caret.left());
        }
    }
};

// The same paste, long enough for the fast way, padded or not, so one goes through Qt's
// own paste and one through the list's: text, caret and selection, then after Ctrl+Z and
// after Ctrl+Y, are the same.
TEST_F(LongPasteTest, ALongPasteEndsAsQtsOwnPaste) {
    struct Case {
        const char* what;
        QString list;
        int anchor;
        int position;
        QString paste;
    };
    const QString body = QString("line\n").repeated(ListEdit::LongPaste / 5);
    ASSERT_GE(body.count(u'\n'), ListEdit::LongPasteLines);
    const Case cases[] = {
        {"at the caret in a line", "abc\ndef\nghi", 5, 5, "XY\n" + body + "Z"},
        {"over a selection across lines", "abc\ndef\nghi", 6, 2, "XY\n" + body + "Z"},
        {"at the end, CR LF and lone CR", "abc\ndef\nghi", 11, 11, "\nXY\r\n" + body + "Z\rW"},
        {"into an empty list", "", 0, 0, body + "Z"},
        {"ending in a line break, at a line's start", "abc\ndef", 0, 0, body},
        {"beginning with a line break, at the top", "abc\ndef", 0, 0, "\n" + body + "Z"},
        {"over a selection from the top", "abc\ndef", 0, 5, body + "Z"},
        {"a long line among them", "a\nb", 1, 1, QString(20000, u'q') + "\n" + body},
        {"a paragraph separator and a line separator", "a\nb", 2, 3,
         body + QChar::ParagraphSeparator + "x" + QChar::LineSeparator + "y"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Seen> seen[2];
        for (const bool fast : {false, true}) {
            List().setPlainText(c.list);
            Select(c.anchor, c.position);
            if (fast) {
                Paste(c.paste);
            } else {
                QApplication::clipboard()->setText(c.paste);
                QtsOwnPaste();
            }
            seen[fast].push_back(Now());
            QTest::keyClick(&List(), Qt::Key_Z, Qt::ControlModifier);
            seen[fast].push_back(Now());
            QTest::keyClick(&List(), Qt::Key_Y, Qt::ControlModifier);
            seen[fast].push_back(Now());
        }
        ASSERT_EQ(seen[0].size(), seen[1].size());
        for (std::size_t i = 0; i < seen[0].size(); ++i) {
            EXPECT_TRUE(seen[0][i].text == seen[1][i].text) << "text, step " << i;
            EXPECT_EQ(seen[0][i].anchor, seen[1][i].anchor) << "step " << i;
            EXPECT_EQ(seen[0][i].position, seen[1][i].position) << "step " << i;
        }
    }
}

// A paste that makes a line too long to wrap at words has the list wrap anywhere from before
// the text goes in (so the long lines are laid out once; the benchmark shows it), and never
// where Qt's own paste would not: text, caret, wrapping and view are those of Qt's own paste,
// after it, after Ctrl+Z and Ctrl+Y and after paging. Lines that become long only where they
// join the line at the caret wrap anywhere too.
TEST_F(LongPasteTest, APasteOfLongLinesWrapsAnywhereBeforeItGoesIn) {
    struct Case {
        const char* what;
        QString list;
        int caret;
        QString paste;
        bool wrapsAnywhere;
    };
    const int longest = LineMarks::LongParagraph;
    const QString x(5000, u'x');
    const Case cases[] = {
        {"long lines among short ones", "a b\nc d\n", 4,
         "e f\n" + QString("%1\n").arg(QString(60000, u'q')).repeated(4) + "g h", true},
        {"a line just as long as that", "a b\n", 4, "p\n" + QString(longest, u'q') + "\nr", true},
        {"a line one shorter", "a b\n", 4, "p\n" + QString(longest - 1, u'q') + "\nr", false},
        {"a line separator within a line", "a b\n", 0, x + QChar::LineSeparator + x, true},
        {"pieces split by CR LF, a lone CR, a paragraph separator and frame marks", "a b\n", 0,
         x + "\r\n" + x + "\r" + x + QChar::ParagraphSeparator + x + QChar(0xfdd0) + x + QChar(0xfdd1) + x,
         false},
        {"short text that makes the caret's line long", QString(5000, u'y') + "\nz", 2500, x, true},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<View> views[2];
        std::vector<QTextOption::WrapMode> wraps[2];
        for (const bool own : {false, true}) {
            Click("btnClearPreview");
            List().setPlainText(c.list);
            ASSERT_EQ(List().document()->defaultTextOption().wrapMode(),
                      QTextOption::WrapAtWordBoundaryOrAnywhere);
            Select(c.caret, c.caret);
            QApplication::clipboard()->setText(c.paste);
            List().setFocus();
            if (own)
                QtsOwnPaste();
            else
                QTest::keyClick(&List(), Qt::Key_V, Qt::ControlModifier);
            const auto look = [&] {
                views[own].push_back(Look());
                wraps[own].push_back(List().document()->defaultTextOption().wrapMode());
            };
            look();
            QTest::keyClick(&List(), Qt::Key_Z, Qt::ControlModifier);
            look();
            QTest::keyClick(&List(), Qt::Key_Y, Qt::ControlModifier);
            look();
            QTest::keyClick(&List(), Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(&List(), Qt::Key_PageDown);
            QTest::keyClick(&List(), Qt::Key_Down, Qt::ShiftModifier);
            look();
        }
        ExpectSameViews(views[0], views[1]);
        EXPECT_EQ(wraps[0], wraps[1]);
        EXPECT_EQ(wraps[0][0] == QTextOption::WrapAnywhere, c.wrapsAnywhere);
    }
}

// Lines long enough to be laid out a slice at a time after the paste: while that goes on the
// list is not shown and takes no keys, and afterwards text, caret, view and the keys give what
// Qt's own paste gives: Down through a whole long line, End, Ctrl+End, Ctrl+Home, PageDown,
// Ctrl+Z and Ctrl+Y. A change of the document, of the list's width or of the caret while the
// lines are laid out ends as it ends after Qt's own paste. So does a paste of so many
// characters that the list builds its new document off the window's thread.
TEST_F(LongPasteTest, LongLinesLaidOutLaterEndAsQtsOwnPaste) {
    const int length = ListDocumentLayout::SlicedParagraph + 5000;
    const auto line = [&](char16_t c) { return QString(length, QChar(c)); };
    const QString shortLines = QString("name\n").repeated(40);
    // Enough long lines for the paste to be built off the window's thread.
    const qsizetype manyCount = ListEdit::LongPasteCharacters / (length + 1) + 1;
    const auto manyLines = [&](const QString& between) {
        QString text;
        for (qsizetype i = 0; i < manyCount; ++i)
            text += line(static_cast<char16_t>(u'a' + i % 26)) + between;
        return text;
    };
    enum class During { Nothing, Edit, Resize, Caret };
    struct Case {
        const char* what;
        QString list;
        int caret;
        QString paste;
        During during;
        bool downThrough; // Down through the whole first long line, or a few lines of it
    };
    const Case cases[] = {
        {"long lines ending in a line break, at the top", "a\nb", 0,
         line(u'p') + "\n" + line(u'q') + "\n" + line(u'r') + "\n", During::Nothing, true},
        {"the caret ends in a long line", "a\nb", 2, "x\n" + line(u'p') + "\n" + line(u'q'), During::Nothing,
         false},
        {"below short lines scrolled out of view", shortLines + "end", static_cast<int>(shortLines.size()),
         line(u'p') + "\nmid\n" + line(u'q') + "\n", During::Nothing, true},
        {"the document changes meanwhile", "a\nb", 0, line(u'p') + "\n" + line(u'q') + "\n", During::Edit,
         false},
        {"the list's width changes meanwhile", "a\nb", 0, line(u'p') + "\n" + line(u'q') + "\n",
         During::Resize, false},
        {"the caret is put into a long line meanwhile", "a\nb", 0,
         line(u'p') + "\n" + line(u'q') + "\n" + line(u'r') + "\n", During::Caret, false},
        {"many long lines, at the top", "a\nb", 0, manyLines("\n"), During::Nothing, true},
        {"many long lines and short ones below short lines scrolled out of view, the caret ending in one",
         shortLines + "end", static_cast<int>(shortLines.size()), manyLines("\nmid\n") + "x", During::Nothing,
         false},
        {"many long lines, the list's width changes meanwhile", "a\nb", 2, manyLines("\n"), During::Resize,
         false},
        {"many long lines, the caret is put into one meanwhile", "a\nb", 0, manyLines("\n"), During::Caret,
         false},
    };
    Open();
    const QSize size = main->size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<View> views[2];
        for (const bool own : {false, true}) {
            main->resize(size);
            Click("btnClearPreview");
            List().setPlainText(c.list);
            Select(c.caret, c.caret);
            List().ensureCursorVisible();
            QApplication::clipboard()->setText(c.paste);
            List().setFocus();
            if (own) {
                QtsOwnPaste();
            } else if (ListEdit::IsLongPaste(c.paste)) {
                // Taken in when the event loop gets to it; the keys come right after.
                std::function<void(const QString&)> take = List().takeLongPaste;
                bool layingOut = false;
                List().takeLongPaste = [&](const QString& text) {
                    take(text);
                    layingOut = List().LayingOut();
                    QTest::keyClick(&List(), Qt::Key_A);
                };
                const QTextDocument* before = List().document();
                QTest::keyClick(&List(), Qt::Key_V, Qt::ControlModifier);
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return List().document() != before && !main->Busy(); }, Bound));
                List().takeLongPaste = std::move(take);
                EXPECT_TRUE(layingOut) << "the long lines are laid out later";
            } else {
                QTest::keyClick(&List(), Qt::Key_V, Qt::ControlModifier);
                EXPECT_TRUE(List().LayingOut()) << "the long lines are laid out later";
                QTest::keyClick(&List(), Qt::Key_A);
            }
            if (c.during == During::Edit) {
                QTextCursor end(List().document());
                end.movePosition(QTextCursor::End);
                end.insertText("tail\nmore");
            } else if (c.during == During::Resize) {
                main->resize(size + QSize(90, 0));
            } else if (c.during == During::Caret) {
                Select(2 * length + 7, 2 * length + 7);
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return !List().LayingOut(); }, Bound));
            const auto look = [&] {
                // A redo of a paste built off the window's thread lays its long lines out too.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !List().LayingOut(); }, Bound));
                views[own].push_back(Look());
            };
            look();
            const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers, int times) {
                for (int i = 0; i < times; ++i)
                    QTest::keyClick(&List(), k, modifiers);
                look();
            };
            key(Qt::Key_Home, Qt::ControlModifier, 1);
            // Down a line at a time through the first long line and on.
            QTextBlock first = List().document()->firstBlock();
            while (first.length() < length)
                first = first.next();
            key(Qt::Key_Down, Qt::NoModifier,
                c.downThrough ? first.blockNumber() + first.layout()->lineCount() + 2 : 40);
            key(Qt::Key_End, Qt::NoModifier, 1);
            key(Qt::Key_PageDown, Qt::ShiftModifier, 2);
            key(Qt::Key_End, Qt::ControlModifier, 1);
            key(Qt::Key_PageUp, Qt::NoModifier, 3);
            key(Qt::Key_Z, Qt::ControlModifier, 1);
            key(Qt::Key_Y, Qt::ControlModifier, 1);
        }
        ExpectSameViews(views[0], views[1]);
    }
    main->resize(size);
}

// Undo goes back through the edits made after a long paste, then the paste, then the edits
// before it; Redo comes forward the same way. An edit after undoing the paste drops it.
TEST_F(LongPasteTest, UndoAndRedoTakeTheLongPasteAsOneStepAmongEdits) {
    Open();
    List().setFocus();
    QTest::keyClicks(&List(), "ab");
    const QString body = QString("x\n").repeated(ListEdit::LongPaste);
    Paste(body);
    QTest::keyClicks(&List(), "c");
    EXPECT_EQ(List().toPlainText(), "ab" + body + "c");
    const auto key = [&](Qt::Key k) { QTest::keyClick(&List(), k, Qt::ControlModifier); };
    key(Qt::Key_Z);
    EXPECT_EQ(List().toPlainText(), "ab" + body);
    key(Qt::Key_Z);
    EXPECT_EQ(List().toPlainText(), "ab");
    EXPECT_TRUE(List().document()->isRedoAvailable()) << "the menu offers Redo";
    key(Qt::Key_Y);
    EXPECT_EQ(List().toPlainText(), "ab" + body);
    key(Qt::Key_Y);
    EXPECT_EQ(List().toPlainText(), "ab" + body + "c");
    key(Qt::Key_Z);
    key(Qt::Key_Z);
    key(Qt::Key_Z);
    EXPECT_EQ(List().toPlainText(), "");

    // An edit where the paste could have been redone takes its place.
    key(Qt::Key_Y);
    key(Qt::Key_Y);
    key(Qt::Key_Z);
    EXPECT_EQ(List().toPlainText(), "ab");
    QTest::keyClicks(&List(), "d");
    key(Qt::Key_Y);
    EXPECT_EQ(List().toPlainText(), "abd");
    EXPECT_FALSE(List().document()->isRedoAvailable());

    // A new list has nothing to undo.
    Paste(body);
    Click("btnClearPreview");
    EXPECT_FALSE(List().document()->isUndoAvailable());
}

// Escape during a long paste leaves the list as it was, undo included; the window's event
// loop runs all the while.
TEST_F(LongPasteTest, EscapeStopsALongPasteAndTheWindowAnswersMeanwhile) {
    Latch escaped;
    const ui::JobStarter real = context->startThread;
    context->startThread = [&escaped, real](ui::ThreadJob job, ui::ThreadBody body) {
        if (job != ui::ThreadJob::Work)
            return real(job, std::move(body));
        return real(job, [&escaped, body = std::move(body)](std::stop_token stop) {
            EXPECT_TRUE(escaped.WaitWithin(std::chrono::milliseconds(Bound)));
            body(stop);
        });
    };
    Open();
    List().setFocus();
    QTest::keyClicks(&List(), "ab");
    const QTextDocument* before = List().document();
    bool ticked = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!main->Busy() || ticked)
            return;
        // The worker holds until this timer has fired on the window's thread.
        ticked = true;
        QTest::keyClick(&List(), Qt::Key_Escape);
        escaped.Open();
    });
    tick.start(0);
    QApplication::clipboard()->setText(QString("x\n").repeated(ListEdit::LongPaste * 2));
    QTest::keyClick(&List(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticked && !main->Busy(); }, Bound));
    EXPECT_TRUE(ticked) << "the event loop ran during the paste";
    EXPECT_EQ(List().document(), before);
    EXPECT_EQ(List().toPlainText(), "ab");
    QTest::keyClick(&List(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(List().toPlainText(), "") << "the typing before is the next undo step";
}

// A failed line far longer than any name is marked without laying it out while it is out of
// view, for a run's marks; once in view it is marked whole.
TEST_F(LongPasteTest, AFailedLongLineIsMarkedWithoutItsLayoutUntilInView) {
    Open();
    QTemporaryDir target;
    context->pickFolder = [&](const QString&) { return std::optional<QString>(target.path()); };
    Click("btnBrowse");
    const QString longLine(1000000, u'a');
    List().setPlainText(QString("ok\n").repeated(200) + longLine + "\nok2\n");
    Click("btnCreateFolders");
    const QTextBlock block = List().document()->findBlockByNumber(200);
    ASSERT_EQ(block.length(), longLine.size() + 1);
    EXPECT_EQ(block.layout()->lineCount(), 0) << "the failed long line was not laid out";
    const std::vector<std::pair<int, int>> marked = main->Marks().Marked();
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0], (std::pair<int, int>{block.position(), block.position() + longLine.size()}));
    EXPECT_TRUE(List().extraSelections().isEmpty()) << "its mark waits until it is in view";

    QTextCursor caret(block);
    List().setTextCursor(caret);
    List().ensureCursorVisible();
    List().viewport()->repaint();
    ASSERT_EQ(List().extraSelections().size(), 1);
    EXPECT_EQ(List().extraSelections()[0].cursor.selectionStart(), block.position());
    EXPECT_EQ(List().extraSelections()[0].cursor.selectionEnd(), block.position() + longLine.size());
}

} // namespace
} // namespace tesselmo::testing
