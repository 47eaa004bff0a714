// A small deterministic stand-in for libFuzzer's main, so that fuzz targets
// run in the ordinary test suite with the host compiler and its sanitizers:
// every file of the given corpus folders first, then inputs mutated from
// them with a fixed seed, as many as --runs= asks or as fit into
// --max_total_time= seconds, whichever ends first: a loaded machine makes a
// run of fewer inputs, not one that outlasts the suite's time limit. Long
// coverage-guided runs use the real libFuzzer (scripts/fuzz).
#include <chrono>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Input = std::vector<uint8_t>;

std::vector<Input> LoadCorpus(const std::vector<std::string>& folders) {
  std::vector<Input> corpus;
  for (const auto& folder : folders) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
      if (!entry.is_regular_file())
        continue;
      std::ifstream file(entry.path(), std::ios::binary);
      corpus.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
  }
  if (corpus.empty())
    corpus.emplace_back();
  return corpus;
}

// Byte-level mutations of the kinds that find parser faults: flips, inserted
// and removed bytes, interesting values, repeated chunks and splices.
Input Mutate(const Input& base, const std::vector<Input>& corpus, std::mt19937& random) {
  Input out = base;
  std::uniform_int_distribution<int> pick_count(1, 6);
  const int steps = pick_count(random);
  for (int step = 0; step < steps; ++step) {
    const auto position = [&](size_t limit) {
      return limit == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, limit - 1)(random);
    };
    switch (std::uniform_int_distribution<int>(0, 6)(random)) {
      case 0:
        if (!out.empty())
          out[position(out.size())] ^= static_cast<uint8_t>(1u << (random() % 8));
        break;
      case 1:
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(position(out.size() + 1)), static_cast<uint8_t>(random()));
        break;
      case 2:
        if (!out.empty())
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(position(out.size())));
        break;
      case 3: {
        static constexpr uint8_t kInteresting[] = {0,   1,   0x7F, 0x80, 0xFF, '0',  '9',  '.',  ',', '-',
                                                   '%', ';', '=',  '[',  ']',  '\n', '\r', 0xC3, 0xA4};
        if (!out.empty())
          out[position(out.size())] = kInteresting[random() % sizeof(kInteresting)];
        break;
      }
      case 4: {
        if (out.empty() || out.size() > 4096)
          break;
        const size_t from = position(out.size());
        const size_t length = 1 + position(std::min<size_t>(out.size() - from, 16));
        Input chunk(out.begin() + static_cast<std::ptrdiff_t>(from),
                    out.begin() + static_cast<std::ptrdiff_t>(from + length));
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(position(out.size() + 1)), chunk.begin(), chunk.end());
        break;
      }
      case 5: {
        const Input& other = corpus[position(corpus.size())];
        const size_t cut = position(out.size() + 1);
        out.resize(cut);
        out.insert(out.end(), other.begin() + static_cast<std::ptrdiff_t>(position(other.size() + 1)), other.end());
        break;
      }
      default:
        if (!out.empty())
          out.resize(position(out.size() + 1));
        break;
    }
  }
  return out;
}

// Hands an input over as libFuzzer does: the bytes of an empty input are
// still somewhere, so targets may pass them on to functions that take no
// null pointer (memcpy), as the empty vector's data would be.
void RunOne(const Input& input) {
  static const uint8_t kNoBytes[1] = {};
  LLVMFuzzerTestOneInput(input.empty() ? kNoBytes : input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  int64_t runs = 10000;
  int64_t max_seconds = 0;  // 0: no bound by time
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.rfind("--runs=", 0) == 0)
      runs = std::stoll(std::string(arg.substr(7)));
    else if (arg.rfind("--max_total_time=", 0) == 0)
      max_seconds = std::stoll(std::string(arg.substr(17)));
    else
      folders.emplace_back(arg);
  }

  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(max_seconds);
  const std::vector<Input> corpus = LoadCorpus(folders);
  for (const Input& input : corpus)
    RunOne(input);

  std::mt19937 random(0x5EED);
  int64_t run = 0;
  for (; run < runs; ++run) {
    if (max_seconds > 0 && Clock::now() >= deadline)
      break;
    const Input& base = corpus[random() % corpus.size()];
    RunOne(Mutate(base, corpus, random));
  }
  std::printf("fuzz: %zu corpus inputs, %" PRId64 " of %" PRId64 " mutated inputs%s, no fault\n", corpus.size(), run,
              runs, run < runs ? " (time bound reached)" : "");
  return 0;
}
