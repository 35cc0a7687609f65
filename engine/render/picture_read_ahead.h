#pragma once

#include "engine/render/image_record.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A picture read ahead: at its decoded size, or padded to power-of-two sides
// (then `pictureWidth` and `pictureHeight` keep the decoded size); bottom row
// first, four bytes a pixel.
struct ReadAheadPicture {
    int width = 0;
    int height = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> pixels;
};

// Picture files read on a thread of their own ahead of their first draw, so
// that a screen's first frame finds its pictures decoded instead of reading
// them itself. The thread decodes (and pads, when asked) into buffers of its
// own and says nothing: a read that fails is left to the drawing thread,
// which reads the file again the usual way and reports why.
//
// Every call but the reading itself comes from one thread, the one that
// draws. Whoever asks names itself by a key that stays valid until it
// forgets it.
class PictureReadAhead {
public:
    using Picture = ReadAheadPicture;
    using Key = const void*;

    PictureReadAhead() = default;
    PictureReadAhead(const PictureReadAhead&) = delete;
    PictureReadAhead& operator=(const PictureReadAhead&) = delete;
    ~PictureReadAhead();

    // Queues the file for the key, last in line; false when the key has one
    // queued, being read or read already.
    bool Ask(Key key, const std::string& path, bool pad);
    bool IsAsked(Key key) const;
    // The picture read for the key, and the key forgotten. Waits while the
    // thread is reading it; a file not yet begun is taken off the queue, for
    // the caller reads it at once more cheaply than it waits for the files
    // before it. Null when the key asked nothing, its file is not begun, or
    // its read failed.
    std::unique_ptr<Picture> Take(Key key);
    // The key's file is no longer wanted; one being read is dropped once read.
    void Forget(Key key);
    // Keys whose pictures are read, oldest first, at most `most`.
    std::vector<Key> Ready(size_t most) const;
    // Blocks until the thread has nothing queued or being read.
    void WaitIdle();

private:
    enum class State { Queued, Reading, Read, Failed };
    struct Job {
        State state = State::Queued;
        uint64_t serial = 0;
        std::string path;
        bool pad = false;
        std::unique_ptr<Picture> picture;
    };

    void Run();
    // Reads one file through the thread's buffers, or null.
    std::unique_ptr<Picture> Read(const std::string& path, bool pad);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<Key, Job> m_jobs;
    // Keys in the order asked; keys no longer queued are skipped.
    std::deque<Key> m_queue;
    // Keys read, in the order read.
    std::deque<Key> m_read;
    uint64_t m_serial = 0;
    // The thread's own decode buffers, made with its first file.
    std::unique_ptr<OwnedDecodeBuffers> m_buffers;
    bool m_reading = false;
    bool m_stop = false;
    std::thread m_thread;
};
