#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace tesselmo {

// Hands out the lines of one window to the threads of a run in list order, a chunk of
// consecutive lines at a time, so that what a run has done is always the first lines of the
// window and a few after them, whenever it is cut short.
//
// Lines of one group must run in list order on one thread. A group is held, for the rest of
// the window, by the thread that was given its first line: the one of the threads that had
// the fewest lines waiting then, the taker first among equals. A thread that takes a chunk
// passes the lines of groups held by others on to them.
//
// A chunk is chunk lines, stretched to the end of a run of consecutive lines of one group: a
// long run (the lines under one parent, one after the other) goes to a thread whole, so the
// next chunk holds another parent, for another thread. A thread takes a chunk only while
// fewer than span chunks are begun from the first one not finished; so every line begun or
// done past the first line not done lies within those span chunks.
//
// Used by the threads of one window at once; the thread that made it reads nothing back.
class ChunkQueue {
public:
    // groupOf[k] is the group (below groups) of line k of the window; threads is how many
    // threads call Next, each with its own index below threads.
    ChunkQueue(std::span<const std::uint32_t> groupOf, std::size_t groups, std::size_t chunk,
               std::size_t span, std::size_t threads);
    ChunkQueue(const ChunkQueue&) = delete;
    ChunkQueue& operator=(const ChunkQueue&) = delete;

    // Notes the lines that thread was given last (in lines) as finished and fills lines with
    // the next ones it is to run, in list order. Waits while every chunk it could take lies
    // too far ahead and none of its groups has a line for it. False once the window has no
    // more lines for it; lines is then empty.
    bool Next(std::size_t thread, std::vector<std::uint32_t>& lines);

private:
    static constexpr std::uint32_t Nobody = UINT32_MAX;

    struct Thread {
        std::vector<std::uint32_t> waiting; // lines passed to it, not yet given
        std::size_t load = 0;               // lines passed to it and not finished
        bool started = false;
        bool asleep = false;
        std::condition_variable wake;
    };

    void TakeChunk(std::size_t taker);
    void Wake(Thread& thread);

    const std::span<const std::uint32_t> groupOf_;
    const std::size_t span_;
    std::vector<std::uint32_t> chunkOf_;    // per line
    std::vector<std::uint32_t> chunkEnd_;   // per chunk, the line after its last
    std::vector<std::uint32_t> unfinished_; // per chunk
    std::vector<std::uint32_t> holder_;     // per group, the thread that holds it, or Nobody
    std::mutex mutex_;
    std::vector<Thread> threads_;
    std::size_t nextChunk_ = 0; // the first chunk not yet taken
    std::size_t firstOpen_ = 0; // the first chunk with a line not finished
};

} // namespace tesselmo
