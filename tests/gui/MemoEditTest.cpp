// A previewed list edits as the same names pasted in: the same keys, clicks and input-method
// commits on both give the same text, caret, selection and scroll bar, and so do undo and
// redo after them. A preview's names share paragraphs, joined by line separators; a pasted
// list has a paragraph a line.

#include "GuiFixture.h"

#include "app/PreviewDocument.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace tesselmo::testing {
namespace {

struct ListState {
    std::string text;
    int position = 0;
    int anchor = 0;
    int scrollMaximum = 0;
    int scrollValue = 0;
    bool operator==(const ListState&) const = default;
};

void PrintTo(const ListState& state, std::ostream* out) {
    std::string text = state.text;
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
        text.replace(at, 1, "\\n");
    *out << "{caret " << state.position << " anchor " << state.anchor << ", scroll " << state.scrollValue
         << " of " << state.scrollMaximum << ", \"" << text << "\"}";
}

// Drives the list as a user would; positions are character positions, the same in a
// previewed and a pasted list.
class ListDriver {
public:
    explicit ListDriver(QPlainTextEdit& list) : list_(list) {}

    // Where a line (counted from 0) starts, plus column; a column of -1 is the line's end.
    int At(int line, int column) const {
        const auto found = LinePositions(*list_.document(), {static_cast<std::size_t>(line)});
        if (found.empty()) {
            ADD_FAILURE() << "no line " << line;
            return 0;
        }
        return column < 0 ? found[0].second : found[0].first + column;
    }

    void Caret(int position, int anchor = -1) {
        QTextCursor cursor(list_.document());
        cursor.setPosition(anchor < 0 ? position : anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        list_.setTextCursor(cursor);
        Settle();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&list_, key, modifiers);
        Settle();
    }

    void Keys(QKeySequence::StandardKey key) {
        QTest::keySequence(&list_, key);
        Settle();
    }

    void Type(const QString& text) {
        QTest::keyClicks(&list_, text);
        Settle();
    }

    void Click(int position) {
        QTest::mouseClick(list_.viewport(), Qt::LeftButton, {}, Point(position));
        Settle();
    }

    void DoubleClick(int position) {
        const QPoint point = Point(position);
        QTest::mouseDClick(list_.viewport(), Qt::LeftButton, {}, point);
        // As a user lets go after the second press.
        Settle();
    }

    void TripleClick(int position) {
        const QPoint point = Point(position);
        QTest::mouseDClick(list_.viewport(), Qt::LeftButton, {}, point);
        QTest::mousePress(list_.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(list_.viewport(), Qt::LeftButton, {}, point);
        Settle();
    }

    void Drag(int from, int to) {
        QTest::mousePress(list_.viewport(), Qt::LeftButton, {}, Point(from));
        QTest::mouseMove(list_.viewport(), Point(to));
        QTest::mouseRelease(list_.viewport(), Qt::LeftButton, {}, Point(to));
        Settle();
    }

    // Drops what the list's own copy gives at a position, as a drag of the selection to there
    // with Ctrl held (a copy) does.
    void DropCopy(int at) {
        list_.copy();
        QMimeData data;
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        for (const QString& format : copied->formats())
            data.setData(format, copied->data(format));
        const QPoint point = Point(at);
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(list_.viewport(), &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(list_.viewport(), &move);
        QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(list_.viewport(), &drop);
        Settle();
    }

    // Drags the selection from a place inside it to another and drops it there, which moves
    // it, through the platform's own drag, as a user's mouse does. The drag runs an event loop
    // of its own until the drop, which takes the rest of the gesture from there.
    void DragSelection(int from, int to) {
        QWidget& window = *list_.window();
        const QPoint target = list_.viewport()->mapTo(&window, Point(to));
        QTimer::singleShot(0, &list_, [&window, target] {
            QTest::mouseMove(window.windowHandle(), target);
            QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, target);
        });
        const QPoint start = Point(from);
        QTest::mousePress(list_.viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(list_.viewport(), start + QPoint(QApplication::startDragDistance() + 10, 0));
        Settle();
    }

    // An input method's commit, replacing the given characters around the caret.
    void Commit(const QString& text, int replaceFrom = 0, int replaceLength = 0) {
        QInputMethodEvent preedit(QStringLiteral("x"), {});
        QApplication::sendEvent(&list_, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(text, replaceFrom, replaceLength);
        QApplication::sendEvent(&list_, &commit);
        Settle();
    }

    // A double click far from every place the cases click, so an earlier case's clicks make
    // no later press a triple click; it leaves the caret where it was.
    void ForgetClicks() {
        const QTextCursor caret = list_.textCursor();
        const QRect area = list_.viewport()->rect();
        QTest::mouseDClick(list_.viewport(), Qt::LeftButton, {}, QPoint(area.right() - 2, area.bottom() - 2));
        list_.setTextCursor(caret);
        Settle();
    }

    ListState State() const {
        const QTextCursor cursor = list_.textCursor();
        return {ListText(list_), cursor.position(), cursor.anchor(), list_.verticalScrollBar()->maximum(),
                list_.verticalScrollBar()->value()};
    }

private:
    QPoint Point(int position) const {
        QTextCursor cursor(list_.document());
        cursor.setPosition(position);
        return list_.cursorRect(cursor).center();
    }

    // The events the list posts to itself are handled before the user's next step.
    static void Settle() { QCoreApplication::processEvents(); }

    QPlainTextEdit& list_;
};

struct EditCase {
    std::string what;
    std::function<void(ListDriver&)> steps;
};

class MemoEditTest : public ShownMainTest {
protected:
    void SetUp() override {
        ShownMainTest::SetUp();
        List()->setFocus();
    }

    void Preview(int count, const QString& prefix, const QString& postfix) {
        // The list's old document is deleted on another thread while the box still keeps the
        // cursor of its last double click in it; a double click meanwhile drops that cursor on
        // this thread as the document is being deleted there. That race is the disposal's, not
        // what these cases check, so they wait for the old document to be gone.
        struct Gone {
            std::mutex lock;
            std::condition_variable changed;
            bool gone = false;
        };
        auto old = std::make_shared<Gone>();
        QObject::connect(List()->document(), &QObject::destroyed, [old] {
            const std::scoped_lock hold(old->lock);
            old->gone = true;
            old->changed.notify_all();
        });
        Edit("edPrefix")->setText(prefix);
        Edit("edPostfix")->setText(postfix);
        Edit("edNumber")->setText(QString::number(count));
        Edit("edStartingNumber")->setText("1");
        Find<QCheckBox>(*main, "cbPadZeros")->setChecked(true);
        Click("btnPreview");
        std::unique_lock hold(old->lock);
        // A safety net for a disposal that never comes, not a measure of its speed.
        EXPECT_TRUE(old->changed.wait_for(hold, std::chrono::seconds(60), [&] { return old->gone; }));
        hold.unlock();
        List()->setFocus();
    }

    // Each case on the previewed list and on its text pasted in; the states after the steps,
    // after undo and after redo must agree.
    void ExpectSameAsPasted(int count, const QString& prefix, const QString& postfix,
                            const std::vector<EditCase>& cases) {
        QPlainTextEdit& list = *List();
        ListDriver driver(list);
        Preview(count, prefix, postfix);
        const QString text = QString::fromStdString(ListText(list));
        ASSERT_GT(list.document()->blockCount(), 2) << "the preview shares paragraphs";
        for (const EditCase& c : cases) {
            std::vector<ListState> states[2];
            for (int pasted = 0; pasted < 2; ++pasted) {
                if (pasted) {
                    list.setPlainText(text);
                    ASSERT_EQ(list.document()->blockCount(), count + 1);
                } else {
                    Preview(count, prefix, postfix);
                }
                list.verticalScrollBar()->setValue(0);
                driver.ForgetClicks();
                c.steps(driver);
                states[pasted].push_back(driver.State());
                driver.Keys(QKeySequence::Undo);
                states[pasted].push_back(driver.State());
                driver.Keys(QKeySequence::Redo);
                states[pasted].push_back(driver.State());
            }
            const char* const after[] = {"after the steps", "after undo", "after redo"};
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(states[0][i], states[1][i]) << c.what << ", " << after[i] << " (previewed, pasted)";
            }
        }
    }
};

// Where a line is met: its start, inside its name, its end.
struct Place {
    const char* name;
    int column;
};
constexpr Place Places[] = {{"start", 0}, {"inside", 1}, {"end", -1}};

// The first lines, the fifth, the lines around the ends of the first paragraphs of a preview
// and the last one.
constexpr int Lines[] = {0, 1, 4, 30, 31, 32, 33, 34, 69};

struct WordKey {
    const char* name;
    QKeySequence::StandardKey key;
};
constexpr WordKey WordKeys[] = {
    {"Ctrl+Left", QKeySequence::MoveToPreviousWord},       {"Ctrl+Right", QKeySequence::MoveToNextWord},
    {"Ctrl+Shift+Left", QKeySequence::SelectPreviousWord}, {"Ctrl+Shift+Right", QKeySequence::SelectNextWord},
    {"Ctrl+Backspace", QKeySequence::DeleteStartOfWord},   {"Ctrl+Delete", QKeySequence::DeleteEndOfWord},
};
// Bound only on some platforms (Ctrl+K on X11), so driven where it is bound, below.
constexpr WordKey LineEndKeys[] = {{"delete to the line's end", QKeySequence::DeleteEndOfLine}};

std::string Where(int line, const Place& place) {
    return std::string(" at the ") + place.name + " of line " + std::to_string(line + 1);
}

std::vector<EditCase> WordCases(std::span<const WordKey> keys = WordKeys) {
    std::vector<EditCase> cases;
    for (const WordKey& key : keys) {
        for (const int line : Lines) {
            for (const Place& place : Places) {
                cases.push_back({key.name + Where(line, place), [=](ListDriver& d) {
                                     d.Caret(d.At(line, place.column));
                                     d.Keys(key.key);
                                 }});
            }
        }
        // Pressed again and again, across lines and the end of a paragraph.
        cases.push_back({std::string(key.name) + " five times from inside line 30", [=](ListDriver& d) {
                             d.Caret(d.At(29, 1));
                             for (int i = 0; i < 5; ++i)
                                 d.Keys(key.key);
                         }});
        cases.push_back({std::string(key.name) + " five times from inside line 35", [=](ListDriver& d) {
                             d.Caret(d.At(34, 1));
                             for (int i = 0; i < 5; ++i)
                                 d.Keys(key.key);
                         }});
    }
    return cases;
}

std::vector<EditCase> OtherCases() {
    std::vector<EditCase> cases;
    struct Move {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Move moves[] = {
        {"Home", Qt::Key_Home, Qt::NoModifier},
        {"End", Qt::Key_End, Qt::NoModifier},
        {"Shift+End", Qt::Key_End, Qt::ShiftModifier},
        {"Up", Qt::Key_Up, Qt::NoModifier},
        {"Down", Qt::Key_Down, Qt::NoModifier},
        {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier},
        {"Shift+Page Down", Qt::Key_PageDown, Qt::ShiftModifier},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
        {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier},
        {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier},
        {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
        {"Delete", Qt::Key_Delete, Qt::NoModifier},
    };
    for (const Move& move : moves) {
        for (const int line : {1, 4, 31, 32, 33}) {
            for (const Place& place : Places) {
                cases.push_back({move.name + Where(line, place), [=](ListDriver& d) {
                                     d.Caret(d.At(line, place.column));
                                     d.Key(move.key, move.modifiers);
                                 }});
            }
        }
    }
    cases.push_back({"Page Down four times and Page Up twice", [](ListDriver& d) {
                         d.Caret(d.At(2, 1));
                         for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown,
                                                   Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp})
                             d.Key(key);
                     }});
    cases.push_back({"Down ten times from line 28, then End and Enter", [](ListDriver& d) {
                         d.Caret(d.At(27, 1));
                         for (int i = 0; i < 10; ++i)
                             d.Key(Qt::Key_Down);
                         d.Key(Qt::Key_End);
                         d.Key(Qt::Key_Return);
                     }});
    cases.push_back({"a name typed at the start of line 32", [](ListDriver& d) {
                         d.Caret(d.At(31, 0));
                         d.Type("new");
                     }});
    cases.push_back({"Ctrl+A, Delete", [](ListDriver& d) {
                         d.Keys(QKeySequence::SelectAll);
                         d.Key(Qt::Key_Delete);
                     }});
    cases.push_back({"Ctrl+A and a name typed over it", [](ListDriver& d) {
                         d.Keys(QKeySequence::SelectAll);
                         d.Type("x");
                     }});
    cases.push_back({"a selection over a paragraph's end deleted", [](ListDriver& d) {
                         d.Caret(d.At(33, 1), d.At(29, 1));
                         d.Key(Qt::Key_Delete);
                     }});
    for (const int line : {1, 4, 32, 33}) {
        for (const Place& place : Places) {
            cases.push_back({"a click" + Where(line, place), [=](ListDriver& d) {
                                 d.Caret(d.At(line, place.column));
                                 d.Caret(d.At(line - 1, 0));
                                 d.Click(d.At(line, place.column));
                             }});
            cases.push_back({"a double click" + Where(line, place), [=](ListDriver& d) {
                                 d.Caret(d.At(line, place.column));
                                 d.DoubleClick(d.At(line, place.column));
                             }});
            cases.push_back({"a triple click" + Where(line, place), [=](ListDriver& d) {
                                 d.Caret(d.At(line, place.column));
                                 d.TripleClick(d.At(line, place.column));
                             }});
        }
    }
    cases.push_back({"a double click and Delete", [](ListDriver& d) {
                         d.Caret(d.At(30, 0));
                         d.DoubleClick(d.At(30, 1));
                         d.Key(Qt::Key_Delete);
                     }});
    cases.push_back({"a triple click and Delete", [](ListDriver& d) {
                         d.Caret(d.At(30, 0));
                         d.TripleClick(d.At(30, 1));
                         d.Key(Qt::Key_Delete);
                     }});
    cases.push_back({"a drag from inside line 30 to inside line 34", [](ListDriver& d) {
                         d.Caret(d.At(33, -1));
                         d.Drag(d.At(29, 1), d.At(33, 1));
                     }});
    cases.push_back({"a drag from the end of line 34 back to the start of line 31", [](ListDriver& d) {
                         d.Caret(d.At(33, -1));
                         d.Drag(d.At(33, -1), d.At(30, 0));
                     }});
    cases.push_back({"a selection dropped as a copy inside the list", [](ListDriver& d) {
                         d.Caret(d.At(34, -1));
                         d.Caret(d.At(31, 1), d.At(29, 1));
                         d.DropCopy(d.At(34, 1));
                     }});
    cases.push_back({"a selection cut and pasted further down", [](ListDriver& d) {
                         d.Caret(d.At(32, 1), d.At(30, 1));
                         d.Keys(QKeySequence::Cut);
                         d.Caret(d.At(35, 0));
                         d.Keys(QKeySequence::Paste);
                     }});
    cases.push_back({"a selection copied and pasted over another", [](ListDriver& d) {
                         d.Caret(d.At(33, -1), d.At(31, 0));
                         d.Keys(QKeySequence::Copy);
                         d.Caret(d.At(4, -1), d.At(3, 0));
                         d.Keys(QKeySequence::Paste);
                     }});
    cases.push_back({"lines cut and pasted at a line end", [](ListDriver& d) {
                         d.Caret(d.At(3, 0), d.At(1, 0));
                         d.Keys(QKeySequence::Cut);
                         d.Caret(d.At(30, -1));
                         d.Keys(QKeySequence::Paste);
                     }});
    for (const Place& place : Places) {
        cases.push_back({std::string("an input method's commit at the ") + place.name + " of line 32",
                         [=](ListDriver& d) {
                             d.Caret(d.At(31, place.column));
                             d.Commit(QStringLiteral("ü"));
                         }});
    }
    cases.push_back({"an input method's commit replacing a line end", [](ListDriver& d) {
                         d.Caret(d.At(5, 0));
                         d.Commit(QStringLiteral("-"), -1, 1);
                     }});
    return cases;
}

TEST_F(MemoEditTest, WordKeysOnAPreviewAsOnThePastedNames) {
    ExpectSameAsPasted(70, "", "", WordCases());
}

TEST_F(MemoEditTest, WordKeysOnNamesWithBlanksAndSeparators) {
    ExpectSameAsPasted(70, "Day-", " end", WordCases());
}

TEST_F(MemoEditTest, OtherKeysClicksAndCommitsOnAPreviewAsOnThePastedNames) {
    ExpectSameAsPasted(70, "", "", OtherCases());
}

// What only a real screen's platform does: keys bound on X11 alone, and drag and drop
// through the platform's own drag (the offscreen platform has none, and a drop sent without
// it comes from no one, so the box takes even a move for a copy). The test command runs
// these on a virtual X screen too (TESSELMO_X11_SCREEN set), where a skip is a failure.
#define REQUIRE_X11_SCREEN(needed, why)                                                                      \
    do {                                                                                                     \
        if (!(needed)) {                                                                                     \
            if (!qEnvironmentVariableIsEmpty("TESSELMO_X11_SCREEN"))                                         \
                FAIL() << why << " on the X screen";                                                         \
            GTEST_SKIP() << why << " here";                                                                  \
        }                                                                                                    \
    } while (false)

TEST_F(MemoEditTest, DeleteToTheLineEndOnAPreviewAsOnThePastedNames) {
    REQUIRE_X11_SCREEN(!QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty(),
                       "no key deletes to the line's end");
    ExpectSameAsPasted(70, "", "", WordCases(LineEndKeys));
    ExpectSameAsPasted(70, "Day-", " end", WordCases(LineEndKeys));
    // The cases compare the two lists; the key must also have done what it says.
    ListDriver driver(*List());
    Preview(3, "", "");
    driver.Caret(driver.At(1, 0));
    driver.Keys(QKeySequence::DeleteEndOfLine);
    EXPECT_EQ(ListText(*List()), "1\n\n3\n");
}

TEST_F(MemoEditTest, ASelectionMovedByDragAndDropOnAPreviewAsOnThePastedNames) {
    REQUIRE_X11_SCREEN(QGuiApplication::platformName() == QLatin1String("xcb"), "no platform drag");
    ExpectSameAsPasted(70, "", "",
                       {{"a selection inside a paragraph moved down past a paragraph's end",
                         [](ListDriver& d) {
                             d.Caret(d.At(31, 1), d.At(29, 1));
                             d.DragSelection(d.At(30, 1), d.At(34, 1));
                         }},
                        {"a selection over a paragraph's end moved up",
                         [](ListDriver& d) {
                             d.Caret(d.At(33, 1), d.At(30, 0));
                             d.DragSelection(d.At(32, 1), d.At(3, 1));
                         }},
                        {"whole lines moved to a line's start further down",
                         [](ListDriver& d) {
                             d.Caret(d.At(4, 0), d.At(2, 0));
                             d.DragSelection(d.At(3, 1), d.At(35, 0));
                         }},
                        {"a line's name moved to the end of the line before", [](ListDriver& d) {
                             d.Caret(d.At(32, -1), d.At(32, 0));
                             d.DragSelection(d.At(32, 1), d.At(31, -1));
                         }}});
    // The cases compare the two lists; the drag must also have moved the text.
    ListDriver driver(*List());
    Preview(4, "", "");
    driver.Caret(driver.At(1, -1), driver.At(1, 0));
    driver.DragSelection(driver.At(1, 1), driver.At(3, -1));
    EXPECT_EQ(ListText(*List()), "1\n\n3\n42\n");
}

// A long list emptied and brought back has its whole scroll range at once, as the pasted
// names have.
TEST_F(MemoEditTest, ALongListEmptiedAndBroughtBackScrollsAsThePastedNames) {
    ExpectSameAsPasted(10000, "", "",
                       {{"Ctrl+A, Delete",
                         [](ListDriver& d) {
                             d.Keys(QKeySequence::SelectAll);
                             d.Key(Qt::Key_Delete);
                         }},
                        {"Ctrl+A, Delete, Ctrl+Z, Ctrl+Y, Ctrl+Z",
                         [](ListDriver& d) {
                             d.Keys(QKeySequence::SelectAll);
                             d.Key(Qt::Key_Delete);
                             d.Keys(QKeySequence::Undo);
                             d.Keys(QKeySequence::Redo);
                             d.Keys(QKeySequence::Undo);
                         }},
                        {"lines from the middle cut and pasted at the end",
                         [](ListDriver& d) {
                             d.Caret(d.At(6000, 0), d.At(3000, 0));
                             d.Keys(QKeySequence::Cut);
                             d.Keys(QKeySequence::MoveToEndOfDocument);
                             d.Keys(QKeySequence::Paste);
                         }},
                        {"Ctrl+End and Ctrl+Backspace", [](ListDriver& d) {
                             d.Keys(QKeySequence::MoveToEndOfDocument);
                             d.Keys(QKeySequence::DeleteStartOfWord);
                         }}});
}

} // namespace
} // namespace tesselmo::testing

namespace tesselmo::testing {
namespace {

// Everything assistive technology reads of the list through its text interface, at every
// offset and for every kind of boundary.
std::vector<std::string> AccessibleReading(QPlainTextEdit& list) {
    std::vector<std::string> reading;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list);
    if (!iface || !iface->textInterface()) {
        ADD_FAILURE() << "the list has no text interface";
        return reading;
    }
    QAccessibleTextInterface& text = *iface->textInterface();
    const int count = text.characterCount();
    const auto add = [&](const std::string& what, const QString& read, int start = 0, int end = 0) {
        EXPECT_FALSE(read.contains(QChar::LineSeparator) || read.contains(QChar::ParagraphSeparator))
            << what << ": " << read.toStdString();
        reading.push_back(what + " [" + std::to_string(start) + "," + std::to_string(end) + ") " +
                          read.toStdString());
    };
    add("count " + std::to_string(count), text.text(0, count));
    add("value", iface->text(QAccessible::Value));
    using Boundary = QAccessible::TextBoundaryType;
    const std::pair<Boundary, const char*> boundaries[] = {
        {QAccessible::CharBoundary, "char"},         {QAccessible::WordBoundary, "word"},
        {QAccessible::SentenceBoundary, "sentence"}, {QAccessible::ParagraphBoundary, "paragraph"},
        {QAccessible::LineBoundary, "line"},         {QAccessible::NoBoundary, "all"}};
    for (int offset = 0; offset <= count; ++offset) {
        for (const auto& [boundary, name] : boundaries) {
            int start = 0, end = 0;
            const std::string at = std::string(name) + " at " + std::to_string(offset);
            QString read = text.textAtOffset(offset, boundary, &start, &end);
            add(at, read, start, end);
            read = text.textBeforeOffset(offset, boundary, &start, &end);
            add(std::string(name) + " before " + std::to_string(offset), read, start, end);
            read = text.textAfterOffset(offset, boundary, &start, &end);
            add(std::string(name) + " after " + std::to_string(offset), read, start, end);
        }
        if (offset + 4 <= count)
            add("range from " + std::to_string(offset), text.text(offset, offset + 4));
    }
    // A selection over the end of a paragraph of the preview, read as a screen reader does.
    QTextCursor cursor(list.document());
    cursor.setPosition(3 * 31 + 1);
    cursor.setPosition(3 * 35 + 1, QTextCursor::KeepAnchor);
    list.setTextCursor(cursor);
    int start = 0, end = 0;
    text.selection(0, &start, &end);
    add("selection", text.text(start, end), start, end);
    return reading;
}

TEST_F(MemoEditTest, AssistiveTechnologyReadsAPreviewAsThePastedNames) {
    QPlainTextEdit& list = *List();
    Preview(70, "Day-", ". End");
    const std::string shown = ListText(list);
    const std::vector<std::string> previewed = AccessibleReading(list);
    list.setPlainText(QString::fromStdString(shown));
    const std::vector<std::string> pasted = AccessibleReading(list);
    ASSERT_EQ(previewed.size(), pasted.size());
    for (std::size_t i = 0; i < previewed.size(); ++i)
        EXPECT_EQ(previewed[i], pasted[i]);
    EXPECT_EQ(pasted[0], "count " + std::to_string(shown.size()) + " [0,0) " + shown);

    // Edits through the interface land where they would in the pasted names.
    QAccessibleEditableTextInterface* edit =
        QAccessible::queryAccessibleInterface(&list)->editableTextInterface();
    ASSERT_NE(edit, nullptr);
    std::string edited[2];
    for (int pasted = 0; pasted < 2; ++pasted) {
        if (pasted)
            list.setPlainText(QString::fromStdString(shown));
        else
            Preview(70, "Day-", ". End");
        // Over a line end, and into the first shared paragraph.
        edit->replaceText(9, 14, "x");
        edit->deleteText(3 * 12, 3 * 12 + 12);
        edit->insertText(0, "first\n");
        edited[pasted] = ListText(list);
    }
    EXPECT_EQ(edited[0], edited[1]);
    EXPECT_NE(edited[0], shown);
}

} // namespace
} // namespace tesselmo::testing

namespace tesselmo::testing {
namespace {

// What assistive technology is told of the list's changes, one line per event, with what the
// list's text interface reads at the place an inserted text is said to be.
class ListEvents {
public:
    explicit ListEvents(QPlainTextEdit& list) {
        list_ = &list;
        caret_ = list.textCursor().position();
        Seen().clear();
        previous_ = QAccessible::installUpdateHandler(Record);
    }
    ~ListEvents() {
        QAccessible::installUpdateHandler(previous_);
        list_ = nullptr;
    }
    ListEvents(const ListEvents&) = delete;
    ListEvents& operator=(const ListEvents&) = delete;

    static std::vector<std::string>& Seen() {
        static std::vector<std::string> seen;
        return seen;
    }

private:
    static std::string Shown(const QString& text) {
        std::string shown;
        for (const QChar c : text) {
            if (c == QChar::LineSeparator)
                shown += "<LS>";
            else if (c == QChar::ParagraphSeparator)
                shown += "<PS>";
            else if (c == u'\n')
                shown += "\\n";
            else
                shown += QString(c).toStdString();
        }
        return shown;
    }

    // The interface's reading of the characters an event names, taken as the event is told.
    static std::string Read(int from, qsizetype length) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list_);
        if (!iface || !iface->textInterface())
            return "<no text interface>";
        return Shown(iface->textInterface()->text(from, from + static_cast<int>(length)));
    }

    static void Record(QAccessibleEvent* event) {
        if (!list_ || event->object() != list_)
            return;
        std::string seen;
        switch (event->type()) {
        case QAccessible::TextInserted: {
            const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
            const QString text = insert->textInserted();
            seen = "insert at " + std::to_string(insert->changePosition()) + " \"" + Shown(text) +
                   "\", which reads \"" + Read(insert->changePosition(), text.size()) + "\"";
            break;
        }
        case QAccessible::TextRemoved: {
            const auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
            seen = "remove at " + std::to_string(remove->changePosition()) + " of " +
                   std::to_string(remove->textRemoved().size());
            break;
        }
        case QAccessible::TextUpdated: {
            const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            const QString text = update->textInserted();
            seen = "replace at " + std::to_string(update->changePosition()) + " of " +
                   std::to_string(update->textRemoved().size()) + " by \"" + Shown(text) +
                   "\", which reads \"" + Read(update->changePosition(), text.size()) + "\"";
            break;
        }
        case QAccessible::TextSelectionChanged: {
            const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
            seen = "selection " + std::to_string(selection->selectionStart()) + "-" +
                   std::to_string(selection->selectionEnd());
            break;
        }
        case QAccessible::TextCaretMoved:
            seen =
                "caret " + std::to_string(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
            break;
        default:
            return;
        }
        if (event->type() != QAccessible::TextSelectionChanged) {
            const int caret = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
            // A move to where the caret already is tells nothing: the box says it after its own
            // edits at some times and not at others, and a reader takes it as no move.
            if (event->type() == QAccessible::TextCaretMoved && caret == caret_)
                return;
            caret_ = caret;
            seen += ", caret " + std::to_string(caret);
        }
        Seen().push_back(seen);
    }

    static inline QPlainTextEdit* list_ = nullptr;
    static inline int caret_ = -1;
    QAccessible::UpdateHandler previous_ = nullptr;
};

// A reader told of an edit on a previewed list hears what it hears of the same edit on the
// same names pasted in, a line end as "\n" in both, and each inserted text is where the
// interface reads it. Events are delivered only while accessibility is active, on the
// desktop's accessibility bus: the test command runs this there too.
TEST_F(MemoEditTest, AReaderIsToldOfEditsOnAPreviewAsOnThePastedNames) {
    REQUIRE_ACTIVE_ACCESSIBILITY();
    QPlainTextEdit& list = *List();
    ListDriver driver(list);
    const std::vector<EditCase> cases = {{"Enter inside line 5",
                                          [](ListDriver& d) {
                                              d.Caret(d.At(4, 1));
                                              d.Key(Qt::Key_Return);
                                          }},
                                         {"a name typed at the start of line 32",
                                          [](ListDriver& d) {
                                              d.Caret(d.At(31, 0));
                                              d.Type("ab");
                                          }},
                                         {"Backspace at the start of line 3",
                                          [](ListDriver& d) {
                                              d.Caret(d.At(2, 0));
                                              d.Key(Qt::Key_Backspace);
                                          }},
                                         {"Ctrl+Backspace at the start of line 5",
                                          [](ListDriver& d) {
                                              d.Caret(d.At(4, 0));
                                              d.Keys(QKeySequence::DeleteStartOfWord);
                                          }},
                                         {"a selection over a paragraph's end deleted",
                                          [](ListDriver& d) {
                                              d.Caret(d.At(33, 1), d.At(29, 1));
                                              d.Key(Qt::Key_Delete);
                                          }},
                                         {"two lines pasted inside line 31",
                                          [](ListDriver& d) {
                                              QGuiApplication::clipboard()->setText("x\ny");
                                              d.Caret(d.At(30, 1));
                                              d.Keys(QKeySequence::Paste);
                                          }},
                                         {"lines pasted over a selection",
                                          [](ListDriver& d) {
                                              QGuiApplication::clipboard()->setText("x\ny\n");
                                              d.Caret(d.At(3, 1), d.At(1, 1));
                                              d.Keys(QKeySequence::Paste);
                                          }},
                                         {"lines cut", [](ListDriver& d) {
                                              d.Caret(d.At(3, 0), d.At(1, 0));
                                              d.Keys(QKeySequence::Cut);
                                          }}};
    Preview(70, "Day-", " end");
    const QString text = QString::fromStdString(ListText(list));
    for (const EditCase& c : cases) {
        std::vector<std::string> told[2];
        for (int pasted = 0; pasted < 2; ++pasted) {
            if (pasted)
                list.setPlainText(text);
            else
                Preview(70, "Day-", " end");
            driver.ForgetClicks();
            driver.Caret(0);
            const ListEvents events(list);
            c.steps(driver);
            driver.Keys(QKeySequence::Undo);
            driver.Keys(QKeySequence::Redo);
            told[pasted] = ListEvents::Seen();
        }
        EXPECT_EQ(told[0], told[1]) << c.what << " (previewed, pasted)";
        bool changed = false;
        for (const std::string& seen : told[1]) {
            EXPECT_EQ(seen.find("<"), std::string::npos) << c.what << ": " << seen;
            const std::size_t reads = seen.find("\", which reads \"");
            if (reads != std::string::npos) {
                const std::size_t start = seen.find('"') + 1;
                EXPECT_EQ(seen.substr(start, reads - start),
                          seen.substr(reads + 16, seen.find('"', reads + 16) - reads - 16))
                    << c.what << ": " << seen;
            }
            changed = changed || (seen.rfind("caret", 0) != 0 && seen.rfind("selection", 0) != 0);
        }
        EXPECT_TRUE(changed) << c.what << ": no change was told";
    }
}

} // namespace
} // namespace tesselmo::testing
