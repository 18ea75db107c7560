/*
 * Runs a fuzz entry over a list of seeds and, right after each seed, over randomly damaged copies
 * of it. Corpus files, the caller's extra seeds and one empty input share a single list, which
 * also serves as the pool that splices draw from. The list has to be complete before the mutator
 * is built, because the mutator holds a reference to it. One random stream serves all seeds in
 * turn, so adding a seed also changes the mutations of others.
 */
#include "tests/support/CorpusReplay.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace tavrill::test {
namespace {

std::vector<std::string> ReadCorpus(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // a fixed order keeps the mutations reproducible
    std::vector<std::string> inputs;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return inputs;
}

class Mutator {
public:
    Mutator(const std::vector<std::string>& pool, std::uint32_t seed) : _pool(pool), _random(seed) {}

    // Works on its own copy, so the seed stays intact; one to four steps pile up on that copy.
    std::string Mutate(std::string input) {
        const int steps = Below(4) + 1;
        for (int i = 0; i < steps; ++i) Step(input);
        return input;
    }

private:
    // Needs n of at least 1: the bounds are inclusive, and for 0 the n - 1 would wrap to the
    // largest size_t.
    int Below(std::size_t n) { return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(_random)); }
    // Gives 0 for empty text, which is a valid place to insert but not a byte to change, so the
    // cases that index check for empty first.
    std::size_t At(const std::string& text) { return text.empty() ? 0 : static_cast<std::size_t>(Below(text.size())); }
    char AnyByte() { return static_cast<char>(Below(256)); }

    void Step(std::string& text) {
        static const char* const kTokens[] = {"{",   "}",   "[",    "]",  "\"",
                                              ":",   ",",   "null", "-",  "1e999",
                                              "\\u", "==",  "\xff", "\0", "9223372036854775808",
                                              "0.1", "true"};
        switch (Below(8)) {
            case 0:
                // Flips a single bit: 'a' (0x61) with bit 1 flipped becomes 'c' (0x63).
                if (!text.empty()) text[At(text)] ^= static_cast<char>(1 << Below(8));
                break;
            case 1:
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(At(text)), AnyByte());
                break;
            case 2:
                if (!text.empty()) text.erase(At(text), static_cast<std::size_t>(Below(8) + 1));
                break;
            case 3:
                // The new length is below the old one, so at least one byte goes unless the text
                // is already empty.
                text.resize(At(text));
                break;
            case 4:
                text.insert(At(text), kTokens[Below(std::size(kTokens))]);
                break;
            case 5: {
                const std::string& other = _pool[static_cast<std::size_t>(Below(_pool.size()))];
                const std::size_t from = At(other);
                text.insert(At(text), other.substr(from, static_cast<std::size_t>(Below(64) + 1)));
                break;
            }
            case 6: {
                const std::size_t from = At(text);
                text.insert(At(text), text.substr(from, static_cast<std::size_t>(Below(16) + 1)));
                break;
            }
            default:
                if (!text.empty()) text[At(text)] = AnyByte();
                break;
        }
    }

    const std::vector<std::string>& _pool;
    std::mt19937 _random;
};

void Run(FuzzEntry entry, const std::string& input) {
    entry(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace

std::size_t ReplayCorpus(FuzzEntry entry, const std::filesystem::path& corpusDir, std::vector<std::string> extraSeeds,
                         int mutationsPerSeed, std::uint32_t randomSeed) {
    std::vector<std::string> seeds = ReadCorpus(corpusDir);
    seeds.insert(seeds.end(), std::make_move_iterator(extraSeeds.begin()), std::make_move_iterator(extraSeeds.end()));
    // The empty seed also keeps the pool from being empty, which the splice step's
    // Below(_pool.size()) relies on.
    seeds.emplace_back();
    Mutator mutator(seeds, randomSeed);
    std::size_t runs = 0;
    for (const std::string& seed : seeds) {
        Run(entry, seed);
        ++runs;
        // Counts the mutated runs too: 5 seeds with 100 mutations each return 505.
        for (int i = 0; i < mutationsPerSeed; ++i, ++runs) Run(entry, mutator.Mutate(seed));
    }
    return runs;
}

}  // namespace tavrill::test
