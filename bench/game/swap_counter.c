/* Loaded into the game by the title-screen benchmark (LD_PRELOAD): counts
 * the frames the game presents, in a shared counter file that the benchmark
 * reads while the game runs. The game itself is not changed for it. When the
 * file holds a second 64-bit slot, the time of the first frame (the system's
 * monotonic clock, in nanoseconds) goes there; the start-up benchmark reads
 * it, for our game and for the peer engine alike.
 *
 * A frame reaches the window in one of two ways, and each counts once:
 * - a swap (SDL_GL_SwapWindow), as the peer engine and our device on a
 *   graphics card present every frame;
 * - the parts that changed, copied from the back buffer by the driver
 *   (glXCopySubBufferMESA, which the device looks up through
 *   glXGetProcAddressARB), as our device presents frames on a software
 *   renderer since it keeps the last frame in the back buffer: the device
 *   waits for a frame's copies with one XSync of its own after them, and
 *   that XSync counts when copies came before it (the driver's XSync inside
 *   each copy does not).
 * A frame that repeats the one the window shows is not sent again, and is
 * not counted. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

typedef void (*SwapWindow)(void* window);
typedef int (*Sync)(Display*, Bool);
typedef void (*CopySubBuffer)(Display*, unsigned long, int, int, int, int);
typedef void (*(*GetProcAddress)(const unsigned char*))(void);

static int s_slots = 0;
static int s_opened = 0;
static volatile uint64_t* s_counter = NULL;

/* Driver copies made since the last frame counted, and whether one is
 * being made now. */
static __thread int s_copies = 0;
static __thread int s_inCopy = 0;
static CopySubBuffer s_realCopy = NULL;

static volatile uint64_t* OpenCounter(void)
{
    const char* path = getenv("AQN_SWAP_COUNTER");
    if (path == NULL) {
        return NULL;
    }
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return NULL;
    }
    struct stat info;
    const int slots = fstat(fd, &info) == 0 && info.st_size >= 2 * (off_t)sizeof(uint64_t) ? 2 : 1;
    void* memory = mmap(NULL, slots * sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (memory == MAP_FAILED) {
        return NULL;
    }
    s_slots = slots;
    return (volatile uint64_t*)memory;
}

static void CountFrame(void)
{
    if (!s_opened) {
        s_counter = OpenCounter();
        s_opened = 1;
    }
    if (s_counter == NULL) {
        return;
    }
    if (s_slots > 1 && s_counter[1] == 0) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        s_counter[1] = (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
    }
    __atomic_add_fetch(s_counter, 1, __ATOMIC_RELAXED);
}

void SDL_GL_SwapWindow(void* window)
{
    static SwapWindow real = NULL;
    if (real == NULL) {
        real = (SwapWindow)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    }
    if (real != NULL) {
        real(window);
    }
    CountFrame();
}

int XSync(Display* display, Bool discard)
{
    static Sync real = NULL;
    if (real == NULL) {
        real = (Sync)dlsym(RTLD_NEXT, "XSync");
    }
    const int result = real != NULL ? real(display, discard) : 0;
    if (s_inCopy == 0 && s_copies > 0) {
        s_copies = 0;
        CountFrame();
    }
    return result;
}

static void CountedCopySubBuffer(Display* display, unsigned long drawable, int x, int y, int width, int height)
{
    ++s_inCopy;
    if (s_realCopy != NULL) {
        s_realCopy(display, drawable, x, y, width, height);
    }
    --s_inCopy;
    ++s_copies;
}

/* The driver's copies are looked up, not linked: the look-up hands out the
 * counting one. */
static void (*LookUp(const char* name, const unsigned char* procName))(void)
{
    GetProcAddress real = (GetProcAddress)dlsym(RTLD_NEXT, name);
    void (*found)(void) = real != NULL ? real(procName) : NULL;
    if (found != NULL && strcmp((const char*)procName, "glXCopySubBufferMESA") == 0) {
        s_realCopy = (CopySubBuffer)found;
        return (void (*)(void))CountedCopySubBuffer;
    }
    return found;
}

void (*glXGetProcAddressARB(const unsigned char* procName))(void)
{
    return LookUp("glXGetProcAddressARB", procName);
}

void (*glXGetProcAddress(const unsigned char* procName))(void)
{
    return LookUp("glXGetProcAddress", procName);
}
