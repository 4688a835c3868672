#include "app/ListCheck.h"

#include "app/LineMarks.h"
#include "app/PreviewDocument.h"
#include "lang/CheckSummary.h"
#include "platform/FreedMemory.h"
#include "platform/PageAllocator.h"
#include "text/TextLines.h"
#include "window/TextConv.h"

#include <QElapsedTimer>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>

namespace tesselmo {

namespace {

using ui::Q;

// The list's text as the check reads it (as ListTextOf makes it: the document's paragraph
// and line separators as line breaks, in UTF-8), in pages of its own that go back to the
// system when the check is done (see PageAllocator.h). It is converted a piece at a time, so
// no second whole copy of the text is made on the way, and raw is freed once it is read.
sys::PageVector<char> CheckedText(sys::PageVector<char16_t> raw) {
    for (char16_t& c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    sys::PageVector<char> text;
    // A UTF-16 unit takes at most three bytes; pages not written to cost nothing.
    text.reserve(raw.size() * 3);
    constexpr std::size_t Piece = std::size_t{1} << 16;
    for (std::size_t at = 0; at < raw.size();) {
        std::size_t size = std::min(Piece, raw.size() - at);
        // A pair of surrogates stays in one piece.
        if (at + size < raw.size() && QChar::isHighSurrogate(raw[at + size - 1]))
            ++size;
        const QByteArray utf8 = QStringView(raw.data() + at, static_cast<qsizetype>(size)).toUtf8();
        text.insert(text.end(), utf8.begin(), utf8.end());
        at += size;
    }
    raw = {};
    return text;
}

// The lines of the text, as SplitListLines splits them, in one table of exactly their number.
sys::PageVector<std::string_view> CheckedLines(std::string_view text) {
    std::size_t count = 0;
    ForEachLine(text, [&](std::size_t, std::size_t, std::size_t) {
        ++count;
        return true;
    });
    sys::PageVector<std::string_view> lines;
    lines.reserve(count);
    ForEachLine(text, [&](std::size_t begin, std::size_t end, std::size_t) {
        lines.push_back(text.substr(begin, end - begin));
        return true;
    });
    return lines;
}

} // namespace

// What a check's thread shares with the window. The thread tells its end through it, and
// hands its outcome to owner while there is one: a window that closed while the disk held
// the check lets go of the thread, which then ends on its own and tells nobody.
struct ListCheck::Job {
    std::string prefix;
    // The document's text as it holds it, paragraph separators and all.
    sys::PageVector<char16_t> rawText;
    std::mutex mutex;
    std::condition_variable endedChanged;
    bool ended = false;
    ListCheck* owner = nullptr;

    bool Ended() {
        const std::scoped_lock lock(mutex);
        return ended;
    }
};

ListCheck::ListCheck(QPlainTextEdit& list, LineMarks& marks, ui::AppContext& context,
                     std::function<std::optional<std::string>()> target, std::function<bool()> busy,
                     std::function<MessageLookup()> messages)
    : list_(list), marks_(marks), context_(context), target_(std::move(target)), busy_(std::move(busy)),
      messages_(std::move(messages)) {
    timer_.setSingleShot(true);
    timer_.setInterval(Delay);
    connect(&timer_, &QTimer::timeout, this, [this] { Start(); });
    copyTimer_.setSingleShot(true);
    copyTimer_.setInterval(0);
    connect(&copyTimer_, &QTimer::timeout, this, [this] { CopySlice(); });
    list_.viewport()->installEventFilter(this);
}

ListCheck::~ListCheck() {
    StopAndWait();
}

void ListCheck::ListChanged() {
    Stop();
    ClearShown();
    timer_.start();
}

void ListCheck::CheckNow() {
    Stop();
    Start();
}

void ListCheck::Stop() {
    timer_.stop();
    copyTimer_.stop();
    copying_.reset();
    ++generation_;
    startPending_ = false;
    if (thread_.joinable())
        thread_.request_stop();
}

void ListCheck::StopAndWait() {
    Stop();
    if (thread_.joinable()) {
        // A check looks at its stop before each question to the disk, so it ends at once
        // unless the disk is slow to answer the one in hand; then it is left to end by itself.
        bool ended = false;
        {
            std::unique_lock lock(job_->mutex);
            ended = job_->endedChanged.wait_for(lock, CloseWait, [this] { return job_->ended; });
            if (!ended)
                job_->owner = nullptr;
        }
        if (ended)
            thread_.join();
        else
            thread_.detach();
    }
    thread_ = std::jthread();
    job_.reset();
}

void ListCheck::Start() {
    timer_.stop();
    const std::optional<std::string> target = target_();
    if (busy_() || !target || list_.document()->isEmpty()) {
        ClearShown();
        return;
    }
    if (thread_.joinable()) {
        // A check that was asked to stop ends after the line in hand; its end starts this one,
        // so the window never waits on a slow disk.
        if (!job_->Ended()) {
            startPending_ = true;
            return;
        }
        thread_.join();
    }
    startPending_ = false;
    copying_ = std::make_shared<Job>();
    copying_->prefix = *target;
    // One block for the whole copy, rather than one after another as it grows.
    copying_->rawText.reserve(static_cast<std::size_t>(list_.document()->characterCount()));
    nextBlock_ = 0;
    CopySlice();
}

// The document's text is copied a slice of paragraphs at a time, with the event loop between
// slices, so a long list never holds the window; any change of the list meanwhile stops the
// copy (see Stop). The copy is the raw text, made readable off this thread.
void ListCheck::CopySlice() {
    if (!copying_)
        return;
    QElapsedTimer slice;
    slice.start();
    const QTextDocument& document = *list_.document();
    sys::PageVector<char16_t>& text = copying_->rawText;
    // The clock is read every 256 paragraphs, or sooner when they are long: 64 paragraphs of
    // a million characters take a third of a second to copy.
    constexpr qsizetype ClockCharacters = 256 * 1024;
    qsizetype unclocked = 0;
    for (QTextBlock block = document.findBlockByNumber(nextBlock_); block.isValid(); block = block.next()) {
        if (nextBlock_ > 0)
            text.push_back(QChar::ParagraphSeparator);
        const QString paragraph = block.text();
        text.insert(text.end(), paragraph.utf16(), paragraph.utf16() + paragraph.size());
        ++nextBlock_;
        unclocked += paragraph.size();
        if ((nextBlock_ & 0xFF) != 0 && unclocked < ClockCharacters)
            continue;
        unclocked = 0;
        if (slice.elapsed() >= SliceMilliseconds && block.next().isValid()) {
            copyTimer_.start();
            return;
        }
    }
    Launch(std::exchange(copying_, {}));
}

void ListCheck::Launch(std::shared_ptr<Job> job) {
    const unsigned generation = generation_;
    const ui::ListChecker check = context_.checkList;
    job->owner = this;
    try {
        thread_ = context_.startThread(ui::ThreadJob::Check, [job, generation, check](std::stop_token stop) {
            // Stopped until the check says otherwise.
            ListCheckOutcome outcome;
            outcome.total = 1;
            try {
                // Each step looks at the stop first, so a close never waits for the whole of one.
                const sys::PageVector<char> text = CheckedText(std::exchange(job->rawText, {}));
                if (!stop.stop_requested()) {
                    const sys::PageVector<std::string_view> lines =
                        CheckedLines(std::string_view(text.data(), text.size()));
                    outcome = check(job->prefix, lines, {}, stop);
                    outcome.total = lines.size();
                }
            } catch (...) {
                // A check that cannot be made shows nothing; Create reports for itself.
                outcome = {};
                outcome.total = 1;
            }
            // The copy of a long list and the check's tables were freed into this thread's
            // own heap, which the C library would otherwise keep for good.
            sys::ReturnFreedMemory();
            {
                const std::scoped_lock lock(job->mutex);
                if (ListCheck* owner = job->owner)
                    QMetaObject::invokeMethod(
                        owner,
                        [owner, generation, outcome = std::move(outcome)]() mutable {
                            owner->Finished(generation, std::move(outcome));
                        },
                        Qt::QueuedConnection);
                job->ended = true;
            }
            job->endedChanged.notify_all();
        });
    } catch (const std::system_error&) {
        thread_ = std::jthread();
        return;
    }
    job_ = std::move(job);
}

void ListCheck::Finished(unsigned generation, ListCheckOutcome outcome) {
    if (thread_.joinable())
        thread_.join();
    thread_ = std::jthread();
    job_.reset();
    if (startPending_) {
        Start();
        return;
    }
    if (generation != generation_ || outcome.Stopped() || busy_())
        return;
    shown_ = std::move(outcome);
    Show();
    emit Checked();
}

void ListCheck::Show() {
    if (!shown_)
        return;
    const MessageLookup text = messages_();
    QTextDocument& document = *list_.document();
    std::vector<std::size_t> failing;
    failing.reserve(shown_->failing.size());
    for (const FailedLine& line : shown_->failing)
        failing.push_back(line.index);

    // A run's own marks stay; the check's take the lines they do not already mark.
    marks_.Set(LineMarks::Kind::Check, failing);

    notes_.clear();
    const auto note = [&](const std::vector<std::size_t>& lines, const auto& kindOf) {
        std::size_t k = 0;
        std::vector<std::size_t> sorted = lines;
        for (const auto& [begin, end] : LinePositions(document, sorted)) {
            const auto [meets, fault] = kindOf(k++);
            notes_.push_back({begin, end, meets, fault});
        }
    };
    note(failing, [&](std::size_t k) { return std::pair{LineMeets::WillFail, shown_->failing[k].fault}; });
    note(shown_->there, [](std::size_t) { return std::pair{LineMeets::AlreadyThere, LineFault::Other}; });
    note(shown_->twice, [](std::size_t) { return std::pair{LineMeets::ListedTwice, LineFault::Other}; });
    std::sort(notes_.begin(), notes_.end(), [](const Note& a, const Note& b) { return a.begin < b.begin; });

    summary_ = Q(CheckSummary(*shown_, text, context_.groupSeparator));
    list_.setAccessibleDescription(summary_);
}

void ListCheck::Retranslate() {
    Show();
}

void ListCheck::ClearShown() {
    const bool had = shown_.has_value();
    shown_.reset();
    notes_.clear();
    summary_.clear();
    if (!had)
        return;
    list_.setAccessibleDescription({});
    marks_.Clear(LineMarks::Kind::Check);
}

bool ListCheck::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || watched != list_.viewport() || !shown_)
        return QObject::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    const int at = list_.cursorForPosition(help->pos()).position();
    QString tip;
    const auto found = std::upper_bound(notes_.begin(), notes_.end(), at,
                                        [](int position, const Note& note) { return position < note.begin; });
    if (found != notes_.begin() && at <= std::prev(found)->end)
        tip = Q(CheckedLineNote(std::prev(found)->meets, std::prev(found)->fault, messages_()));
    const QString own = list_.toolTip();
    if (tip.isEmpty())
        tip = own.isEmpty() ? summary_ : summary_.isEmpty() ? own : own + QStringLiteral("\n") + summary_;
    if (tip.isEmpty())
        return QObject::eventFilter(watched, event);
    QToolTip::showText(help->globalPos(), tip, list_.viewport());
    return true;
}

} // namespace tesselmo
