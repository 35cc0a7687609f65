/* Loaded into the game by the title-screen benchmark (LD_PRELOAD): counts
 * the frames the game presents, in a shared counter file that the benchmark
 * reads while the game runs. The game itself is not changed for it. When the
 * file holds a second 64-bit slot, the time of the first frame (the system's
 * monotonic clock, in nanoseconds) goes there; the start-up benchmark reads
 * it, for our game and for the peer engine alike. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

typedef void (*SwapWindow)(void* window);

static int s_slots = 0;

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

void SDL_GL_SwapWindow(void* window)
{
    static SwapWindow real = NULL;
    static volatile uint64_t* counter = NULL;
    static int opened = 0;
    if (real == NULL) {
        real = (SwapWindow)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    }
    if (!opened) {
        counter = OpenCounter();
        opened = 1;
    }
    if (real != NULL) {
        real(window);
    }
    if (counter != NULL) {
        if (s_slots > 1 && counter[1] == 0) {
            struct timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            counter[1] = (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
        }
        __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
    }
}
