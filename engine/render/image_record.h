#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

// What a texture knows of its picture. The loaders fill only the sizes, the
// bytes per pixel and the alpha flag: the pixels themselves stay in the shared
// decode buffer until the texture copies them out.
struct PictureRecord {
    bool ownsPixels = false;
    // Set by the rectangle textures; the loaders never look at it.
    bool rectangle = false;
    bool hasAlpha = false;
    // A pixel copy that another owner hands over (allocated with new[]); the
    // loaders never fill it.
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    // Carried between the picture size cache and the record only.
    int origWidth = 0;
    int origHeight = 0;

    // Frees the pixel copy when the record owns it.
    void FreePixels()
    {
        if (pixels != nullptr && ownsPixels) {
            delete[] pixels;
            pixels = nullptr;
        }
    }
};

// The two scratch buffers every picture is decoded through. Pixels in both:
// rows bottom row first, no gap between rows, four bytes a pixel in the order
// blue, green, red, alpha.
//  - shared: the result of the last decode (and, after padding, the padded
//    picture); textures upload from here;
//  - work: raw decoder output and padding scratch.
// Both hold `size` bytes. The buffers belong to whoever made them.
struct DecodeBuffers {
    uint8_t* shared = nullptr;
    uint8_t* work = nullptr;
    size_t size = 0;

    bool Valid() const { return shared != nullptr && work != nullptr && size > 0; }
};

// The game's buffers: 8 MiB each.
constexpr size_t kDecodeBufferSize = 8388608;

// Two buffers of one size, owned. The application keeps one of these for the
// whole run and hands out its view; a program with other needs makes its own.
// They start zeroed without being written: the system hands out zeroed pages
// as pictures first reach them, so a run of small pictures does not keep
// 16 MiB resident.
class OwnedDecodeBuffers {
public:
    explicit OwnedDecodeBuffers(size_t size = kDecodeBufferSize)
        : m_shared(Allocate(size)), m_work(Allocate(size)), m_size(size)
    {
        if (size > 0 && (!m_shared || !m_work)) {
            throw std::bad_alloc();
        }
    }

    DecodeBuffers View() const
    {
        DecodeBuffers view;
        view.shared = m_shared.get();
        view.work = m_work.get();
        view.size = m_size;
        return view;
    }

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    using Buffer = std::unique_ptr<uint8_t[], Free>;

    static Buffer Allocate(size_t size) { return Buffer(static_cast<uint8_t*>(std::calloc(size, 1))); }

    Buffer m_shared;
    Buffer m_work;
    size_t m_size;
};
