// The server's log writer: lines logged on many threads all reach the log, whole and in each
// thread's order, and they do while the server runs, not only when it stops.
#include "ServiceTestSupport.h"

#include "backend/ServiceLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

namespace backend::test {
namespace {

// Opens the file afresh on each call, so a test can poll it while lines are still being added. A
// file that cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// The engine log writing to a file of the test's own, quiet on stderr.
class LogToFile {
public:
    // The engine log is shared by the whole process, so lines captured by earlier tests are
    // dropped first; otherwise count() could include them.
    explicit LogToFile(const std::string& path) {
        eng::Log::clearCapture();
        eng::Log::setEchoEnabled(false);
        EXPECT_TRUE(eng::Log::openFile(path));
    }
    // Tests declare this object before their Writer, so it is destroyed after it and the file is
    // still open for the writer's last lines.
    ~LogToFile() {
        eng::Log::closeFile();
        eng::Log::setEchoEnabled(true);
        eng::Log::clearCapture();
    }
};

TEST(ServiceLog, EveryLineOfManyThreadsIsWrittenWholeAndInEachThreadsOrder) {
    TempDir dir;
    const std::string path = dir.file("log.txt");
    LogToFile file(path);
    constexpr int kThreads = 8;
    constexpr int kLines = 5000;
    {
        ServiceLog::Writer writer;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < kLines; ++i)
                    ServiceLog::write(i % 100 == 0 ? eng::LogLevel::Warning : eng::LogLevel::Info,
                                      "thread " + std::to_string(t) + " line " + std::to_string(i) +
                                          " " + std::string(size_t(i % 97), 'x'));
            });
        for (auto& th : threads)
            th.join();
    } // the writer's end writes out what is still queued

    std::istringstream in(slurp(path));
    // Threads may mix freely in the file; only the order within one is checked. A thread not met
    // before starts at 0, since operator[] adds a zero entry, and a lost, repeated or swapped line
    // then differs from the expected number.
    std::map<int, int> next; // thread -> the line it should write next
    std::string level, word, lineWord, padding;
    int t = 0, i = 0, lines = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        fields >> level >> word >> t >> lineWord >> i;
        // Lines whose number divides by 97 have no padding. The read below then fails and leaves
        // the string alone, so without this the x's of the line before would be compared.
        padding.clear();
        fields >> padding;
        ASSERT_EQ(word, "thread") << line;
        ASSERT_EQ(level, i % 100 == 0 ? "WARN" : "INFO") << line;
        ASSERT_EQ(i, next[t]) << "out of order or lost: " << line;
        ASSERT_EQ(padding, std::string(size_t(i % 97), 'x')) << "a line cut: " << line;
        ++next[t];
        ++lines;
    }
    EXPECT_EQ(lines, kThreads * kLines);
    EXPECT_EQ(eng::Log::count("thread 3 line 4999 " + std::string(4999 % 97, 'x')), 1)
        << "the capture sees the lines too";
}

TEST(ServiceLog, ALineIsWrittenWhileTheWriterRuns) {
    TempDir dir;
    const std::string path = dir.file("log.txt");
    LogToFile file(path);
    ServiceLog::Writer writer;
    ServiceLog::info("first line");
    ServiceLog::info("second line");
    // The writer lives through the whole loop, so its destructor cannot be what brings the lines
    // to the file. The 20 s are used up only when the test fails.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (slurp(path).find("INFO second line\n") == std::string::npos &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(slurp(path), "INFO first line\nINFO second line\n");
}

TEST(ServiceLog, WithoutAWriterALineIsWrittenAtOnce) {
    TempDir dir;
    const std::string path = dir.file("log.txt");
    LogToFile file(path);
    ServiceLog::error("written at once");
    // Read straight after the call with no polling, so a line still waiting in a queue would fail.
    EXPECT_EQ(slurp(path), "ERROR written at once\n");
}

TEST(ServiceLog, OneLineAndABatchAreWrittenAlikeAndInOrder) {
    TempDir dir;
    const std::string path = dir.file("log.txt");
    LogToFile file(path);
    // The length is given because the text would otherwise end at the zero byte: 4 + 1 + 5 = 10
    // characters.
    const std::string withNul("held\0after", 10);
    eng::Log::write(eng::LogLevel::Info, "alone");
    // The empty message still makes a line, a level and a space, while the empty batch further
    // down adds nothing.
    eng::Log::writeAll({{eng::LogLevel::Warning, "first of a batch"},
                        {eng::LogLevel::Error, withNul},
                        {eng::LogLevel::Info, ""}});
    eng::Log::write(eng::LogLevel::Error, withNul);
    eng::Log::writeAll({});
    EXPECT_EQ(slurp(path), "INFO alone\nWARN first of a batch\nERROR " + withNul +
                               "\nINFO \nERROR " + withNul + "\n");
    EXPECT_EQ(eng::Log::count(withNul), 2);
}

} // namespace
} // namespace backend::test
