#include "app/ListCheck.h"

#include "app/LineMarks.h"
#include "app/PreviewDocument.h"
#include "lang/CheckSummary.h"
#include "platform/FreedMemory.h"
#include "window/TextConv.h"

#include <QElapsedTimer>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace tesselmo {

namespace {

using ui::Q;

} // namespace

struct ListCheck::Job {
    std::string prefix;
    QString rawText;
    std::atomic<bool> ended{false};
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
    if (thread_.joinable())
        thread_.join();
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
        if (!job_->ended.load()) {
            startPending_ = true;
            return;
        }
        thread_.join();
    }
    startPending_ = false;
    copying_ = std::make_shared<Job>();
    copying_->prefix = *target;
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
    QString& text = copying_->rawText;
    for (QTextBlock block = document.findBlockByNumber(nextBlock_); block.isValid(); block = block.next()) {
        if (nextBlock_ > 0)
            text += QChar::ParagraphSeparator;
        text += block.text();
        ++nextBlock_;
        if ((nextBlock_ & 0xFF) == 0 && slice.elapsed() >= SliceMilliseconds && block.next().isValid()) {
            copyTimer_.start();
            return;
        }
    }
    Launch(std::exchange(copying_, {}));
}

void ListCheck::Launch(std::shared_ptr<Job> job) {
    const unsigned generation = generation_;
    const ui::ListChecker check = context_.checkList;
    try {
        thread_ =
            context_.startThread(ui::ThreadJob::Check, [this, job, generation, check](std::stop_token stop) {
                // Stopped until the check says otherwise.
                ListCheckOutcome outcome;
                outcome.total = 1;
                try {
                    // Each step looks at the stop first, so a close never waits for the whole of one.
                    const std::string text = ListTextOf(std::exchange(job->rawText, {}));
                    if (!stop.stop_requested()) {
                        const std::vector<std::string_view> lines = SplitListLines(text);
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
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, outcome = std::move(outcome)]() mutable {
                        Finished(generation, std::move(outcome));
                    },
                    Qt::QueuedConnection);
                job->ended.store(true);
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
