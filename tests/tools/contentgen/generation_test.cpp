// The generator as a whole: repeatable output, a documented file list, and
// clear failures.

#include "tools/contentgen/content.h"

#include "tests/engine/render/image_test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/contentgen/file_readers.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using namespace ContentGenTest;

// A run of the generator that the suite's tests share: a whole run takes a
// quarter of a minute and more under the sanitizers, and only the tests that
// need a run of their own make one.
struct GeneratedContent {
    TempFolder folder;
    std::vector<std::string> written;
};

const GeneratedContent& SharedRun()
{
    static GeneratedContent run;
    static const bool made = [] {
        run.written = ContentGen::GenerateContent(run.folder.Path(), TestPaths::FontFolder());
        return true;
    }();
    (void)made;
    return run;
}

// The files the build's own run of the generator wrote into the build's data
// folder, in the order it wrote them, as its stamp beside that folder keeps
// them.
std::vector<std::string> BuildRunList()
{
    const std::string stamp = ReadWholeFile(
        (std::filesystem::path(TestPaths::BuiltDataFolder()).parent_path() / "contentgen.stamp").string());
    std::vector<std::string> files;
    size_t start = 0;
    while (start < stamp.size()) {
        size_t end = stamp.find('\n', start);
        if (end == std::string::npos) {
            end = stamp.size();
        }
        if (end > start) {
            files.push_back(stamp.substr(start, end - start));
        }
        start = end + 1;
    }
    return files;
}

// Two runs write the same files with the same bytes: the suite's run, and
// the build's run of the generator program that made the build's data folder,
// in a process of its own (so also at other addresses). The build runs the
// generator again whenever the program is newer than what it wrote, and this
// test program is built after it.
TEST(ContentGenerationTest, TwoRunsWriteTheSameBytes)
{
    const TempFolder& first = SharedRun().folder;
    const std::vector<std::string>& written = SharedRun().written;
    const std::string built = TestPaths::BuiltDataFolder();
    ASSERT_EQ(written, BuildRunList()) << "the build's run listed other files (is the target \"content\" built?)";

    // The returned list is exactly what lies on disk.
    std::vector<std::string> sorted = written;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(ListFiles(first.Path()), sorted);

    for (const std::string& file : written) {
        SCOPED_TRACE(file);
        const std::vector<uint8_t> a = imagetest::ReadBytes(first.Path() + "/" + file);
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == imagetest::ReadBytes(built + "/" + file)) << "differs between two runs";
    }
}

TEST(ContentGenerationTest, ReadmeListsEveryGeneratedFile)
{
    const std::string readme = ReadWholeFile(TestPaths::ContentGenReadme());
    ASSERT_FALSE(readme.empty());
    for (const std::string& file : SharedRun().written) {
        EXPECT_NE(readme.find("`" + file + "`"), std::string::npos) << file << " is not in the README";
    }
}

TEST(ContentGenerationTest, TheStampAsksForANewRunWhenAnyFileIsMissingOrOld)
{
    namespace fs = std::filesystem;
    TempFolder out;
    const std::string stamp = out / "content.stamp";
    const std::string input = out / "generator";
    WriteWholeFile(input, "the generator");
    // A copy of a run's output, as the generator wrote it.
    const std::string data = out / "data";
    fs::copy(SharedRun().folder.Path(), data, fs::copy_options::recursive);
    const std::vector<std::string>& written = SharedRun().written;
    ASSERT_GT(written.size(), 2u);

    EXPECT_NE(ContentGen::StaleReason(data, stamp, { input }), "") << "no stamp yet";
    ContentGen::WriteStamp(stamp, written);
    // The generator is older than everything it wrote.
    fs::last_write_time(input, fs::last_write_time(data + "/" + written.front()) - std::chrono::hours(1));
    EXPECT_EQ(ContentGen::StaleReason(data, stamp, { input }), "");

    // Any file of the list counts, not only the first one written.
    const std::string last = data + "/" + written.back();
    const auto lastTime = fs::last_write_time(last);
    fs::last_write_time(last, fs::last_write_time(input) - std::chrono::hours(1));
    EXPECT_NE(ContentGen::StaleReason(data, stamp, { input }).find(written.back()), std::string::npos);
    fs::last_write_time(last, lastTime);

    const std::string middle = written[written.size() / 2];
    fs::remove(data + "/" + middle);
    const std::string reason = ContentGen::StaleReason(data, stamp, { input });
    EXPECT_NE(reason.find(middle), std::string::npos) << reason;
    EXPECT_NE(reason.find("missing"), std::string::npos) << reason;

    // The file back, as a new run writes it (a whole run is the slowest
    // step of the suite; the runs themselves are tested above).
    fs::copy_file(SharedRun().folder / middle, data + "/" + middle);
    EXPECT_EQ(ContentGen::StaleReason(data, stamp, { input }), "");
    EXPECT_NE(ContentGen::StaleReason(data, stamp, { out / "no-such-input" }), "");
}

TEST(ContentGenerationTest, FailuresNameWhatWentWrong)
{
    TempFolder out;
    const std::string blocker = out.Path() + "/not_a_folder";
    WriteWholeFile(blocker, "a file where the output folder should be");
    struct Case {
        const char* name;
        std::string outputDir;
        std::string fontDir;
        std::string expected; // part of the message
    } cases[] = {
        { "no outline fonts", out.Path() + "/a", out.Path() + "/missing", out.Path() + "/missing/DejaVu" },
        { "output blocked by a file", blocker, TestPaths::FontFolder(), "cannot create the folder " + blocker },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ContentGen::GenerateContent(c.outputDir, c.fontDir);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

} // namespace
