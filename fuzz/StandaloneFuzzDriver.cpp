// Runs a fuzz target without libFuzzer: every seed file once, then seeds changed at random (bytes
// flipped, inserted, dropped, pieces of two seeds spliced) for the given seconds. The random
// source is seeded, so a failing run repeats. A target built with clang's libFuzzer links
// -fsanitize=fuzzer instead of this file.
//
// Usage: fuzz_<target> [--seconds N] SEED_FILE_OR_FOLDER...
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::string mutate(std::string s, const std::vector<std::string>& seeds, std::mt19937_64& rng) {
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 5) {
        case 0: // flip a byte
            if (!s.empty()) s[pick(s.size())] = char(rng());
            break;
        case 1: // insert an interesting byte
            s.insert(s.begin() + long(pick(s.size() + 1)),
                     "\0\n\r{}[]\":,%\\\x7f\xc2\x85\xff"[pick(16)]);
            break;
        case 2: // drop a run
            if (!s.empty()) {
                const size_t at = pick(s.size());
                s.erase(at, 1 + pick(std::min<size_t>(16, s.size() - at)));
            }
            break;
        case 3: { // splice in a piece of another seed
            const std::string& other = seeds[pick(seeds.size())];
            if (!other.empty()) {
                const size_t from = pick(other.size());
                s.insert(pick(s.size() + 1), other.substr(from, 1 + pick(other.size() - from)));
            }
            break;
        }
        default: // repeat a run, for deep nesting and long values
            if (!s.empty()) {
                const size_t at = pick(s.size());
                const std::string run = s.substr(at, 1 + pick(std::min<size_t>(8, s.size() - at)));
                std::string more;
                for (size_t i = 0, n = 1 + pick(64); i < n; ++i)
                    more += run;
                s.insert(at, more);
            }
        }
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 0;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
            continue;
        }
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(a)) {
            for (const auto& f : std::filesystem::directory_iterator(a))
                if (f.is_regular_file()) files.push_back(f.path());
        } else {
            files.push_back(a);
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            seeds.push_back(ss.str());
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "usage: %s [--seconds N] SEED_FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    for (const auto& s : seeds)
        run(s);
    std::mt19937_64 rng(1);
    size_t runs = seeds.size();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        run(mutate(seeds[rng() % seeds.size()], seeds, rng));
        ++runs;
    }
    std::printf("%zu inputs, no failure\n", runs);
    return 0;
}
