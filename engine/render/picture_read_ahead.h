#pragma once

#include "engine/render/image_record.h"

#include <condition_variable>
#include <cstddef>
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
    ReadAheadPicture() = default;
    ReadAheadPicture(const ReadAheadPicture&) = delete;
    ReadAheadPicture& operator=(const ReadAheadPicture&) = delete;
    ~ReadAheadPicture();

    // Room for `bytes` of pixels; false when there is none.
    bool MakeRoom(size_t bytes);
    const uint8_t* Pixels() const { return m_pixels; }
    uint8_t* Pixels() { return m_pixels; }
    size_t Bytes() const { return m_bytes; }

    int width = 0;
    int height = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool hasAlpha = false;

private:
    // Pages of their own, which go back to the system with the picture.
    uint8_t* m_pixels = nullptr;
    size_t m_bytes = 0;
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
    // queued, being read or read already. Ready lists the key once its
    // picture is read when `uploadWhenRead`; else it waits for Take.
    bool Ask(Key key, const std::string& path, bool pad, bool uploadWhenRead);
    bool IsAsked(Key key) const;
    // The picture read for the key, and the key forgotten. Waits while the
    // thread is reading it; a file not yet begun is taken off the queue, for
    // the caller reads it at once more cheaply than it waits for the files
    // before it. Null when the key asked nothing, its file is not begun, or
    // its read failed.
    std::unique_ptr<Picture> Take(Key key);
    // The key's file is no longer wanted; one being read is dropped once read.
    void Forget(Key key);
    // Keys asked with `uploadWhenRead` whose pictures are read (or failed),
    // oldest first, at most `most`.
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
        bool uploadWhenRead = false;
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
