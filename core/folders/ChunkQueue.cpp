#include "folders/ChunkQueue.h"

#include <algorithm>

namespace tesselmo {

ChunkQueue::ChunkQueue(std::span<const std::uint32_t> groupOf, std::size_t groups, std::size_t chunk,
                       std::size_t span, std::size_t threads)
    : groupOf_(groupOf), span_(std::max<std::size_t>(span, 1)), chunkOf_(groupOf.size()),
      holder_(groups, Nobody), threads_(std::max<std::size_t>(threads, 1)) {
    const std::size_t count = groupOf.size();
    chunk = std::max<std::size_t>(chunk, 1);
    for (std::size_t begin = 0; begin < count;) {
        std::size_t end = std::min(count, begin + chunk);
        while (end < count && groupOf[end] == groupOf[end - 1])
            ++end;
        const auto index = static_cast<std::uint32_t>(chunkEnd_.size());
        std::fill(chunkOf_.begin() + static_cast<std::ptrdiff_t>(begin),
                  chunkOf_.begin() + static_cast<std::ptrdiff_t>(end), index);
        chunkEnd_.push_back(static_cast<std::uint32_t>(end));
        unfinished_.push_back(static_cast<std::uint32_t>(end - begin));
        begin = end;
    }
}

bool ChunkQueue::Next(std::size_t thread, std::vector<std::uint32_t>& lines) {
    std::unique_lock lock(mutex_);
    Thread& me = threads_[thread];
    me.started = true;
    for (const std::uint32_t k : lines)
        --unfinished_[chunkOf_[k]];
    me.load -= lines.size();
    lines.clear();
    const std::size_t wasOpen = firstOpen_;
    while (firstOpen_ < nextChunk_ && unfinished_[firstOpen_] == 0)
        ++firstOpen_;
    // Each chunk finished at the front makes room for one more: a thread asleep may take it.
    for (std::size_t room = firstOpen_ - wasOpen, t = 0; room > 0 && t < threads_.size(); ++t) {
        if (threads_[t].asleep) {
            Wake(threads_[t]);
            --room;
        }
    }
    for (;;) {
        if (!me.waiting.empty()) {
            lines.swap(me.waiting);
            return true;
        }
        if (nextChunk_ == chunkEnd_.size())
            return false;
        if (nextChunk_ < firstOpen_ + span_) {
            TakeChunk(thread);
            continue;
        }
        me.asleep = true;
        me.wake.wait(lock, [&] { return !me.asleep; });
    }
}

void ChunkQueue::TakeChunk(std::size_t taker) {
    const std::size_t chunk = nextChunk_++;
    const std::uint32_t end = chunkEnd_[chunk];
    for (std::uint32_t k = chunk == 0 ? 0 : chunkEnd_[chunk - 1]; k < end; ++k) {
        std::uint32_t& holder = holder_[groupOf_[k]];
        if (holder == Nobody) {
            // Only a thread that has asked for lines is given a group: one that has not asked
            // yet may be slow to come, and lines held for it would hold up the window.
            holder = static_cast<std::uint32_t>(taker);
            for (std::size_t t = 0; t < threads_.size(); ++t)
                if (threads_[t].started && threads_[t].load < threads_[holder].load)
                    holder = static_cast<std::uint32_t>(t);
        }
        Thread& to = threads_[holder];
        to.waiting.push_back(k);
        ++to.load;
        if (to.asleep)
            Wake(to);
    }
    // The last chunk is out: a thread asleep with nothing more to come ends.
    if (nextChunk_ == chunkEnd_.size())
        for (Thread& thread : threads_)
            if (thread.asleep)
                Wake(thread);
}

void ChunkQueue::Wake(Thread& thread) {
    thread.asleep = false;
    thread.wake.notify_one();
}

} // namespace tesselmo
