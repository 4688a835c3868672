#pragma once

#include "folders/LineCheck.h"
#include "lang/StatusMessage.h"
#include "window/AppContext.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QPlainTextEdit;

namespace tesselmo {

class LineMarks;

// Checks the list against the target while the user edits it, before any Create: on a
// thread of its own, with a copy of the list's text taken on the window's thread. The lines
// that will fail are marked as failed lines are after a run, a marked line's tooltip says
// why, and the list's tooltip and accessible description sum the check up. Lines already
// there or listed twice get no mark, only a note on hover. The status line is not written.
//
// A change of the list restarts the check Delay after the last one; a new target or the end
// of a run restarts it at once. A check still in hand is asked to stop first, and its
// outcome is dropped. No check runs while the window's worker runs a command, nor without a
// target or lines; a thread the system refuses means no check, nothing more.
class ListCheck : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds Delay{300};
    // How long a close waits for a check to end; one the disk holds longer is let go.
    static constexpr std::chrono::milliseconds CloseWait{80};

    // target gives the chosen target's prefix, or nothing; busy tells whether a command of
    // the window runs; messages looks the texts up in the language in force.
    ListCheck(QPlainTextEdit& list, LineMarks& marks, ui::AppContext& context,
              std::function<std::optional<std::string>()> target, std::function<bool()> busy,
              std::function<MessageLookup()> messages);
    ~ListCheck() override;
    ListCheck(const ListCheck&) = delete;
    ListCheck& operator=(const ListCheck&) = delete;

    // After a change of the list: its marks and summary go now, a check follows Delay after
    // the last change.
    void ListChanged();
    // After a new target, or when a run has ended: a check at once.
    void CheckNow();
    // When a run starts or the window closes: the check in hand is asked to stop and its
    // outcome dropped; on close it is also waited for, at most CloseWait: a check held by a
    // disk that does not answer ends by itself later and shows nothing.
    void Stop();
    void StopAndWait();
    // The texts of the outcome shown, again in the language in force.
    void Retranslate();

    // True while a check's thread runs.
    bool Running() const { return thread_.joinable(); }

signals:
    // A check's outcome has been shown (for tests and for whoever follows the list).
    void Checked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Job;
    void Start();
    void CopySlice();
    void Launch(std::shared_ptr<Job> job);
    void Finished(unsigned generation, ListCheckOutcome outcome);
    void Show();
    void ClearShown();

    QPlainTextEdit& list_;
    LineMarks& marks_;
    ui::AppContext& context_;
    std::function<std::optional<std::string>()> target_;
    std::function<bool()> busy_;
    std::function<MessageLookup()> messages_;
    QTimer timer_;
    unsigned generation_ = 0;
    // A start asked for while a stopped check had not ended yet: it starts once it has.
    bool startPending_ = false;
    std::shared_ptr<Job> job_;
    // The copy of the list's text in hand, and the paragraph it goes on with.
    static constexpr qint64 SliceMilliseconds = 8;
    std::shared_ptr<Job> copying_;
    int nextBlock_ = 0;
    QTimer copyTimer_;

    // What the last check found, while the list is as it was checked.
    std::optional<ListCheckOutcome> shown_;
    struct Note {
        int begin;
        int end;
        LineMeets meets;
        LineFault fault;
    };
    std::vector<Note> notes_;
    QString summary_;

    // Declared last, so that it is joined before anything it may use goes.
    std::jthread thread_;
};

} // namespace tesselmo
