/* Loaded into the game by the title-screen benchmark (LD_PRELOAD): counts
 * the frames the game presents, in a shared counter file that the benchmark
 * reads while the game runs. The game itself is not changed for it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

typedef void (*SwapWindow)(void* window);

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
    void* memory = mmap(NULL, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return memory == MAP_FAILED ? NULL : (volatile uint64_t*)memory;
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
        __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
    }
}
