/*
 * Runs one background thread that decodes queued picture files into pixel pages of their own, for
 * the drawing thread to take or upload later. Ask records a Job under its key in m_jobs and
 * appends the key to m_queue, starting the thread on the first ask. Run pops queued keys, marks
 * each Reading, decodes with the mutex released, then stores the result as Read or Failed and, for
 * uploads, appends the key to m_read. Take and Forget erase jobs, and the queues skip keys whose
 * job is gone or no longer queued. Every change is announced on m_changed, and the serial each Ask
 * gets tells a re-asked key's new job from the one a read began with.
 */
#include "engine/render/picture_read_ahead.h"

#include "engine/render/image_decode.h"
#include "engine/render/image_loader.h"
#include "platform/memory_pages.h"

#include <algorithm>
#include <cstring>

ReadAheadPicture::~ReadAheadPicture()
{
    Platform::UnmapMemoryPages(m_pixels, m_bytes);
}

bool ReadAheadPicture::MakeRoom(size_t bytes)
{
    // The old pages go first, so a picture holds at most one mapping; on failure it is left with
    // no pixels and a size of 0.
    Platform::UnmapMemoryPages(m_pixels, m_bytes);
    m_pixels = static_cast<uint8_t*>(Platform::MapMemoryPages(bytes));
    m_bytes = m_pixels != nullptr ? bytes : 0;
    return m_pixels != nullptr;
}

PictureReadAhead::~PictureReadAhead()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so the thread sees it at its next check, whether it is waiting or
        // between files.
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool PictureReadAhead::Ask(Key key, const std::string& path, bool pad, bool uploadWhenRead)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_jobs.count(key) != 0) {
        return false;
    }
    Job& job = m_jobs[key];
    // Each ask gets a fresh serial, so a read that began for an earlier job of the same key finds
    // a different serial and its result is dropped.
    job.serial = ++m_serial;
    job.path = path;
    job.pad = pad;
    job.uploadWhenRead = uploadWhenRead;
    m_queue.push_back(key);
    // The thread starts with the first ask and lives until the destructor; an object never asked
    // has no thread.
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] { Run(); });
    }
    m_changed.notify_all();
    return true;
}

bool PictureReadAhead::IsAsked(Key key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs.count(key) != 0;
}

std::unique_ptr<PictureReadAhead::Picture> PictureReadAhead::Take(Key key)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto found = m_jobs.find(key);
    if (found == m_jobs.end()) {
        return nullptr;
    }
    const uint64_t serial = found->second.serial;
    // The wait ends when the job is gone, replaced by a newer ask, or not Reading. A Queued job is
    // erased below with its null picture, and Run then skips its place in the queue because the
    // key has no job.
    m_changed.wait(lock, [&] {
        found = m_jobs.find(key);
        return found == m_jobs.end() || found->second.serial != serial || found->second.state != State::Reading;
    });
    if (found == m_jobs.end() || found->second.serial != serial) {
        return nullptr;
    }
    std::unique_ptr<Picture> picture = std::move(found->second.picture);
    m_jobs.erase(found);
    return picture;
}

void PictureReadAhead::Forget(Key key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The queues skip keys whose job is gone; the thread drops a picture
    // whose job went while it read.
    m_jobs.erase(key);
}

std::vector<PictureReadAhead::Key> PictureReadAhead::Ready(size_t most) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Key> ready;
    // A key taken and asked again can appear twice in m_read, or while its new job is still
    // queued; the state and duplicate checks list it once, and only when its newest job is done.
    for (Key key : m_read) {
        if (ready.size() >= most) {
            break;
        }
        const auto found = m_jobs.find(key);
        if (found != m_jobs.end() && found->second.uploadWhenRead
            && (found->second.state == State::Read || found->second.state == State::Failed)
            && std::find(ready.begin(), ready.end(), key) == ready.end()) {
            ready.push_back(key);
        }
    }
    return ready;
}

void PictureReadAhead::WaitIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns at once when nothing was ever asked, since then no job is Queued and nothing is
    // being read.
    m_changed.wait(lock, [this] {
        return !m_reading && std::none_of(m_jobs.begin(), m_jobs.end(), [](const auto& job) {
            return job.second.state == State::Queued;
        });
    });
}

void PictureReadAhead::Run()
{
    // Messages of this thread would race the log's writer; a failed read is
    // read and reported again by the thread that draws.
    SetImageErrorsQuietOnThisThread(true);
    // The mutex is held throughout the loop except around Read, so the drawing thread's calls wait
    // only for bookkeeping, never for a decode.
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
        // Keys forgotten, or asked again, leave stale places in the queues.
        while (!m_queue.empty()) {
            const auto found = m_jobs.find(m_queue.front());
            if (found != m_jobs.end() && found->second.state == State::Queued) {
                break;
            }
            m_queue.pop_front();
        }
        while (!m_read.empty() && m_jobs.count(m_read.front()) == 0) {
            m_read.pop_front();
        }
        // Checked before another key is taken, so a stop leaves queued jobs unread; a file already
        // being read is finished first.
        if (m_stop) {
            return;
        }
        if (m_queue.empty()) {
            // Nothing more to read: the decoded pixels are not read again,
            // so the buffers' pages go back to the system until the next file.
            if (m_buffers) {
                const DecodeBuffers view = m_buffers->View();
                Platform::ReleaseMemoryPages(view.shared, view.size);
                Platform::ReleaseMemoryPages(view.work, view.size);
            }
            // Announcing the empty queue before sleeping is what releases WaitIdle.
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            continue;
        }
        const Key key = m_queue.front();
        m_queue.pop_front();
        Job& job = m_jobs.at(key);
        job.state = State::Reading;
        const uint64_t serial = job.serial;
        // Copied while locked: once the lock is released, Forget may erase the job and the Job
        // reference would dangle.
        const std::string path = job.path;
        const bool pad = job.pad;
        m_reading = true;
        lock.unlock();
        std::unique_ptr<Picture> picture = Read(path, pad);
        lock.lock();
        m_reading = false;
        const auto found = m_jobs.find(key);
        // The result counts only if the key's job is still the one this read began; otherwise the
        // picture is destroyed here and its pages are freed.
        if (found != m_jobs.end() && found->second.serial == serial) {
            found->second.state = picture ? State::Read : State::Failed;
            found->second.picture = std::move(picture);
            if (found->second.uploadWhenRead) {
                m_read.push_back(key);
            }
        }
        m_changed.notify_all();
    }
}

std::unique_ptr<PictureReadAhead::Picture> PictureReadAhead::Read(const std::string& path, bool pad)
{
    if (!m_buffers) {
        // Made on the reading thread with its first file and kept for later ones; Run only
        // releases their pages while the queue is empty.
        m_buffers = std::make_unique<OwnedDecodeBuffers>();
    }
    const DecodeBuffers buffers = m_buffers->View();
    PictureRecord record;
    if (!ImageLoader(record, path, buffers).Load()) {
        return nullptr;
    }
    auto picture = std::make_unique<Picture>();
    // Taken before padding, so these keep the decoded size while width and height below get the
    // padded one.
    picture->pictureWidth = record.width;
    picture->pictureHeight = record.height;
    if (pad && !ImageLoader::PadToPowerOfTwo(record, buffers, path)) {
        return nullptr;
    }
    // Only four-byte pixels that PictureFits accepts are copied; anything else counts as a failed
    // read and is left to the drawing thread.
    if (record.bytesPerPixel != 4 || !PictureFits(record.width, record.height, buffers)) {
        return nullptr;
    }
    picture->width = record.width;
    picture->height = record.height;
    picture->hasAlpha = record.hasAlpha;
    // Multiplied in size_t: 1024 x 512 gives 1024 * 512 * 4 = 2097152 bytes, and large sides
    // cannot overflow an int.
    const size_t bytes = static_cast<size_t>(record.width) * static_cast<size_t>(record.height) * 4;
    if (!picture->MakeRoom(bytes)) {
        return nullptr;
    }
    // The decoded, possibly padded, pixels lie at the start of the shared buffer; after the copy
    // that buffer can take the next file.
    std::memcpy(picture->Pixels(), buffers.shared, bytes);
    return picture;
}
