// The display lost under the program while it writes a request (a frame's
// picture, a question about its window) rather than reads: the write raised
// SIGPIPE, whose default ended the process before the window system's
// library could report the loss, so that nothing was saved. Once the
// program has a handler for the loss, such a write fails instead, and the
// library reports the loss to the handler as it does a loss found by a read.
// Where the display's connection breaks, read or write, is a race with the
// server's end; a socket whose other end is closed stands for it here.
#include "platform/desktop_open.h"
#include "platform/window.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace {

TEST(DisplayLostTest, AWriteToAClosedConnectionFailsWithoutEndingTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Platform::SetDisplayLostHandler([] { std::_Exit(7); });
            int ends[2];
            if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
                std::_Exit(2);
            }
            close(ends[1]);
            const ssize_t written = write(ends[0], "x", 1);
            const bool failed = written < 0 && errno == EPIPE;
            close(ends[0]);
            // The programs the game starts (the desktop's opener and what
            // it runs) still end on SIGPIPE, as programs expect to: the
            // opener's own child is killed by it.
            TempFolder folder;
            const std::string record = folder / "status";
            if (!Platform::StartDetached("/bin/sh",
                    { "sh", "-c", "sh -c 'kill -PIPE $$'; echo $? > \"$0.part\"; mv \"$0.part\" \"$0\"", record })) {
                std::_Exit(2);
            }
            std::string status;
            for (int i = 0; i < 1000 && status.empty(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                std::ifstream(record) >> status;
            }
            std::fprintf(stderr, "%s; the child's child ended with %s\n",
                failed ? "the write failed" : "written", status.c_str());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "the write failed; the child's child ended with 141");
}

} // namespace
